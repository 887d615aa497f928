#pragma once

#include "cards/lenormandcard.h"
#include "cards/reading.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The card catalogue for the screens: cards by number, in the application's language.
class CardCatalogue : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Cards)
    QML_SINGLETON

public:
    using QObject::QObject;

    // A placeholder card for a number outside 1...36 (only a hand-edited journal holds one).
    Q_INVOKABLE static LenormandCard card(int number) { return LenormandCard::byNumber(number); }
    // Past, present and future, as shown above the drawn cards.
    Q_INVOKABLE static QStringList positions() { return Reading::positions(); }
};
