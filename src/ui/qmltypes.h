#pragma once

// The core's types as QML sees them. The core itself stays free of QML.

#include "ai/interpreter.h"
#include "ai/providerkind.h"
#include "cards/cardknowledge.h"
#include "cards/lenormandcard.h"
#include "cards/reading.h"
#include "journal/journal.h"
#include "journal/ownmeanings.h"

#include <QtQml/qqml.h>

struct JournalForeign {
    Q_GADGET
    QML_FOREIGN(Journal)
    QML_NAMED_ELEMENT(Journal)
    QML_UNCREATABLE("The application creates the one journal.")
};

struct InterpreterForeign {
    Q_GADGET
    QML_FOREIGN(Interpreter)
    QML_NAMED_ELEMENT(Interpreter)
    QML_UNCREATABLE("The application creates the one interpreter.")
};

// The providers by kind: a typo in a screen is an error qmllint reports, not a provider that silently is none.
namespace ProviderKindForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(ProviderKind)
QML_NAMED_ELEMENT(ProviderKind)
}

struct ReadingForeign {
    Q_GADGET
    QML_FOREIGN(Reading)
    QML_VALUE_TYPE(reading)
};

struct LenormandCardForeign {
    Q_GADGET
    QML_FOREIGN(LenormandCard)
    QML_VALUE_TYPE(lenormandCard)
};

// The spreads and their relations: QML names them by these enums, never by their stored text.
namespace SpreadForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(Spread)
QML_NAMED_ELEMENT(Spread)
}

struct OwnMeaningsForeign {
    Q_GADGET
    QML_FOREIGN(OwnMeanings)
    QML_NAMED_ELEMENT(OwnMeanings)
    QML_UNCREATABLE("The journal keeps the user's own words for the cards.")
};

struct CardKnowledgeForeign {
    Q_GADGET
    QML_FOREIGN(CardKnowledge)
    QML_VALUE_TYPE(cardKnowledge)
};
