/*
 * Joins the symbols of the given card numbers with single spaces.
 */
#include "cardcatalogue.h"

QString CardCatalogue::symbols(const QList<int>& numbers)
{
    QStringList list;
    for (const auto n : numbers)
        list.append(LenormandCard::byNumber(n).symbol);
    return list.join(u' ');
}
