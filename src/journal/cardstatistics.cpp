/*
 * Counts how often each card came up in the readings of a period, and how many readings fell in
 * each month. count gets the lower bound from periodStart and skips earlier readings. It adds each
 * reading's drawn, quintessence and root cards into the 36 counts and tallies the reading under
 * the first day of its local month. It then lists every month from the earliest to the latest,
 * with zero for months without readings. mostFrequent ranks the filled counts.
 */
#include "cardstatistics.h"

#include <QMap>
#include <algorithm>

QDateTime CardStatistics::periodStart(Period period, const QDateTime& now)
{
    const auto local = now.toLocalTime();
    switch (period) {
    case Period::all:
        // The break reaches the invalid return, which count treats as no lower bound.
        break;
    case Period::lastYear:
        return local.addMonths(-12);
    case Period::last30Days:
        return local.addDays(-30);
    }
    return {};
}

CardStatistics CardStatistics::count(const QList<Reading>& readings, Period period, const QDateTime& now)
{
    CardStatistics statistics;
    const auto start = periodStart(period, now);
    // Seconds since 2001, as the readings store them: no date object per reading of a large journal.
    const double from = start.isValid() ? Reading::referenceSeconds(start) : -std::numeric_limits<double>::infinity();
    QMap<QDate, int> perMonth;
    // Numbers rejected by isValidNumber are skipped, so card - 1 stays within the 36 counts; the
    // member pointer picks which count rises.
    const auto add = [&](qint64 card, int Count::*field) {
        if (LenormandCard::isValidNumber(card))
            ++(statistics.cards[card - 1].*field);
    };
    for (const auto& reading : readings) {
        if (reading.date < from)
            continue;
        ++statistics.readings;
        // A tableau holds every card: only what touches its significator says something about it.
        const auto counted = reading.countedCards();
        for (const auto card : counted.drawn)
            add(card, &Count::drawn);
        if (counted.essence)
            add(*counted.essence, &Count::essence);
        if (counted.root)
            add(*counted.root, &Count::root);
        const auto day = reading.dateTime().toLocalTime().date();
        ++perMonth[QDate(day.year(), day.month(), 1)];
    }

    const auto today = now.toLocalTime().date();
    const QDate last(today.year(), today.month(), 1);
    // The list starts at the period's start month, or for all readings at the first reading's
    // month, or at the current month when nothing was counted.
    QDate month = start.isValid() ? QDate(start.date().year(), start.date().month(), 1)
        : perMonth.isEmpty()      ? last
                                  : perMonth.firstKey();
    month = std::min(month, perMonth.isEmpty() ? month : perMonth.firstKey());
    // A reading stamped after now pushes the end past the current month.
    const auto end = std::max(last, perMonth.isEmpty() ? last : perMonth.lastKey());
    for (; month <= end; month = month.addMonths(1))
        statistics.months.append({ month, perMonth.value(month) });
    return statistics;
}

QList<int> CardStatistics::mostFrequent(int n) const
{
    QList<int> numbers;
    for (int i = 0; i < cards.size(); ++i)
        if (cards[i].total() > 0)
            numbers.append(i + 1);
    // Being stable, the sort keeps equal totals in ascending card order.
    std::stable_sort(
        numbers.begin(), numbers.end(), [this](int a, int b) { return cards[a - 1].total() > cards[b - 1].total(); });
    return numbers.mid(0, n);
}
