/*
 * Lists a reading's cards with their places, for the lexicon's screens.
 */
#include "lexicon.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

QVariantList Lexicon::places(const QVariant& value)
{
    // Anything that does not hold a Reading gives an empty list.
    if (value.metaType() != QMetaType::fromType<Reading>())
        return {};
    const auto reading = value.value<Reading>();
    const auto place = [](const QString& title, int card) {
        return QVariantMap { { u"place"_s, title }, { u"card"_s, card } };
    };
    QVariantList list;
    const auto cards = reading.cardNumbers();
    for (qsizetype i = 0; i < cards.size(); ++i)
        list.append(place(reading.positionLabel(i), cards[i]));
    // The quintessence, and the deeper root after it, are added only when the reading shows the
    // quintessence and its number is a valid card.
    if (reading.showsQuintessence() && LenormandCard::isValidNumber(reading.essence)) {
        list.append(place(Reading::tr("Quintessenz"), reading.essenceNumber()));
        // A root of zero adds no entry.
        if (reading.root)
            list.append(place(Reading::tr("Tiefere Wurzel"), reading.rootNumber()));
    }
    return list;
}
