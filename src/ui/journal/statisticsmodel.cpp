/*
 * Turns the journal's readings into the figures of the statistics view. recount asks
 * CardStatistics for the counts of the chosen period as of the current time, then builds the rows
 * of the three lists and the figures their bars are scaled by. setJournal and setPeriod each
 * change their input and then recount, and while a journal is set, its readingsChanged signal also
 * triggers a recount.
 */
#include "statisticsmodel.h"

#include <QLocale>

using namespace Qt::StringLiterals;

StatisticsModel::StatisticsModel(QObject* parent)
    : QObject(parent)
{
    recount();
}

void StatisticsModel::setJournal(Journal* journal)
{
    // Setting the same journal again returns here, so no second connection is made and no recount
    // runs.
    if (m_journal == journal)
        return;
    // Drops every connection from the old journal to this model, so its changes no longer trigger
    // a recount.
    if (m_journal)
        m_journal->disconnect(this);
    m_journal = journal;
    if (m_journal)
        connect(m_journal, &Journal::readingsChanged, this, &StatisticsModel::recount);
    recount();
    Q_EMIT journalChanged();
}

void StatisticsModel::setPeriod(int period)
{
    // Clamping keeps the period a valid index into the periods table in recount: 5 becomes 2 (the
    // last 30 days) and -1 becomes 0.
    period = std::clamp(period, 0, 2);
    if (m_period == period)
        return;
    m_period = period;
    recount();
    Q_EMIT periodChanged();
}

void StatisticsModel::recount()
{
    // Ordered to match the period property's numbering: 0, 1, 2.
    static const CardStatistics::Period periods[]
        = { CardStatistics::Period::all, CardStatistics::Period::lastYear, CardStatistics::Period::last30Days };
    // Without a journal, an empty list is counted, so every figure drops to zero rather than
    // keeping the old journal's counts.
    m_statistics = CardStatistics::count(
        m_journal ? m_journal->readings() : QList<Reading>(), periods[m_period], QDateTime::currentDateTime());

    QList<QVariantMap> cards;
    // Starts at 1 so the bars' scale is never zero: if no card was drawn, every total is 0 and
    // highest stays 1.
    m_highest = 1;
    // Card numbers run from 1 to 36, while the counts are indexed from 0 to 35.
    for (int number = 1; number <= 36; ++number) {
        const auto& count = m_statistics.cards[number - 1];
        const auto card = LenormandCard::byNumber(number);
        auto text = tr("%1: %2 mal gezogen, %3 mal Quintessenz").arg(card.name).arg(count.drawn).arg(count.essence);
        if (count.root > 0)
            text += tr(", %1 mal tiefere Wurzel").arg(count.root);
        cards.append({ { u"number"_s, number }, { u"symbol"_s, card.symbol }, { u"name"_s, card.name },
            { u"drawn"_s, count.drawn }, { u"essence"_s, count.essence }, { u"deeper"_s, count.root },
            { u"total"_s, count.total() }, { u"spoken"_s, text } });
        m_highest = std::max(m_highest, count.total());
    }

    QList<QVariantMap> recurring;
    // Each number from mostFrequent(3) looks up its total in the same statistics.
    for (const auto number : m_statistics.mostFrequent(3)) {
        const auto card = LenormandCard::byNumber(number);
        const auto total = m_statistics.cards[number - 1].total();
        recurring.append({ { u"number"_s, number }, { u"symbol"_s, card.symbol }, { u"name"_s, card.name },
            { u"total"_s, total }, { u"keywords"_s, card.keywords.join(u" · "_s) },
            { u"spoken"_s, tr("%1: %2 mal").arg(card.name).arg(total) } });
    }

    QList<QVariantMap> months;
    // Starts at 1 for the same reason as m_highest: a period without readings still gives a
    // nonzero scale.
    m_busiestMonth = 1;
    const QLocale locale;
    for (const auto& [month, count] : m_statistics.months) {
        // The bar gets the short month and year, and the spoken text gets the full ones, both in
        // the default locale.
        const auto label = locale.toString(month, u"MMM yy"_s);
        months.append({ { u"abbreviation"_s, label }, { u"count"_s, count },
            { u"spoken"_s, tr("Legungen im %1: %2").arg(locale.toString(month, u"MMMM yyyy"_s)).arg(count) } });
        m_busiestMonth = std::max(m_busiestMonth, count);
    }
    // The figures the bars are scaled by first, so that no bar is drawn against the old scale.
    Q_EMIT countsChanged();
    m_cards.setRows(std::move(cards));
    m_recurring.setRows(std::move(recurring));
    m_months.setRows(std::move(months));
}
