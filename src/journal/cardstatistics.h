#pragma once

#include "cards/reading.h"

#include <QDate>
#include <QDateTime>
#include <QList>

// How often each card came up in the readings of a period: what the statistics view draws, counted apart from it so
// that the figures can be checked over a hand-made journal.
struct CardStatistics {
    enum class Period { all, lastYear, last30Days };

    struct Count {
        int drawn = 0; // among the cards laid (of a tableau, those touching the significator)
        int essence = 0; // as quintessence
        int root = 0; // as deeper root
        [[nodiscard]] int total() const { return drawn + essence + root; }
        friend bool operator==(const Count&, const Count&) = default;
    };

    // Index 0 is card 1, in catalogue order.
    QList<Count> cards = QList<Count>(36);
    int readings = 0;
    // The first day of each month from the period's first reading (or its start) to the month of `now`, with the
    // readings laid in it; months without readings included.
    QList<std::pair<QDate, int>> months;

    // The counts of the readings within the period before `now`, in the user's time zone. A reading stamped after
    // `now` (a clock that was set ahead) counts too.
    [[nodiscard]] static CardStatistics count(const QList<Reading>& readings, Period period, const QDateTime& now);
    // The first instant of the period, or an invalid time for all readings.
    [[nodiscard]] static QDateTime periodStart(Period period, const QDateTime& now);
    // The numbers of the cards that came up most, most first, at most `n`; ties go by catalogue order, and cards
    // that never came up are left out.
    [[nodiscard]] QList<int> mostFrequent(int n) const;
};
