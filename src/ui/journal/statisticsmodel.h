#pragma once

#include "journal/cardstatistics.h"
#include "journal/journal.h"
#include "statisticsrows.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The figures of the statistics view for the chosen period, counted again whenever the journal changes.
class StatisticsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Journal* journal READ journal WRITE setJournal NOTIFY journalChanged)
    // 0 all readings, 1 the last 12 months, 2 the last 30 days.
    Q_PROPERTY(int period READ period WRITE setPeriod NOTIFY periodChanged)
    Q_PROPERTY(int readingCount READ readingCount NOTIFY countsChanged)
    // The 36 cards in catalogue order, each with the roles number, symbol, name, drawn, essence, deeper (as the deeper
    // root), total and spoken, which says the figures in words for screen readers.
    Q_PROPERTY(StatisticsRows* cards READ cards CONSTANT)
    // The highest total of any card, at least 1, to scale the bars.
    Q_PROPERTY(int highest READ highest NOTIFY countsChanged)
    // The cards that came up most, at most three, with the roles number, symbol, name, total, keywords and spoken.
    Q_PROPERTY(StatisticsRows* recurring READ recurring CONSTANT)
    // Each month of the period, with the roles abbreviation, count and spoken.
    Q_PROPERTY(StatisticsRows* months READ months CONSTANT)
    Q_PROPERTY(int busiestMonth READ busiestMonth NOTIFY countsChanged)

public:
    explicit StatisticsModel(QObject* parent = nullptr);

    [[nodiscard]] Journal* journal() const { return m_journal; }
    void setJournal(Journal* journal);
    [[nodiscard]] int period() const { return m_period; }
    void setPeriod(int period);
    [[nodiscard]] int readingCount() const { return m_statistics.readings; }
    [[nodiscard]] StatisticsRows* cards() { return &m_cards; }
    [[nodiscard]] int highest() const { return m_highest; }
    [[nodiscard]] StatisticsRows* recurring() { return &m_recurring; }
    [[nodiscard]] StatisticsRows* months() { return &m_months; }
    [[nodiscard]] int busiestMonth() const { return m_busiestMonth; }

Q_SIGNALS:
    void journalChanged();
    void periodChanged();
    void countsChanged();

private:
    void recount();

    QPointer<Journal> m_journal;
    int m_period = 0;
    CardStatistics m_statistics;
    StatisticsRows m_cards { { "number", "symbol", "name", "drawn", "essence", "deeper", "total", "spoken" } };
    StatisticsRows m_recurring { { "number", "symbol", "name", "total", "keywords", "spoken" } };
    StatisticsRows m_months { { "abbreviation", "count", "spoken" } };
    int m_highest = 1;
    int m_busiestMonth = 1;
};
