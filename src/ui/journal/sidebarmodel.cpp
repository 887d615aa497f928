#include "sidebarmodel.h"

#include "cards/readingsearch.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

bool showsTheSame(const Reading& row, const Reading& reading)
{
    return row.question == reading.question && row.cards == reading.cards && row.date == reading.date
        && row.spread == reading.spread && row.notes.isEmpty() == reading.notes.isEmpty();
}

// How many entries go between two looks at whether to stop: a few milliseconds' work.
constexpr qsizetype stride = 4096;

}

SidebarModel::~SidebarModel()
{
    // Stopped, not waited for to the end: its result would have nowhere to go.
    m_work.cancel();
}

void SidebarModel::setJournal(Journal* journal)
{
    if (m_journal == journal)
        return;
    if (m_journal)
        m_journal->disconnect(this);
    m_journal = journal;
    if (m_journal)
        connect(m_journal, &Journal::readingsChanged, this, [this] { relayout(true); });
    relayout(true);
    Q_EMIT journalChanged();
}

void SidebarModel::settle(bool inlineNext)
{
    if (!m_work.running())
        return;
    if (m_preparing && inlineNext) {
        // A key typed before the fold of a small journal is done waits for it, rather than folding it all again here.
        m_work.finish();
        return;
    }
    // The texts folded so far stay folded; the next layout folds the rest.
    m_work.cancel();
    m_work.wait();
    m_preparing = false;
    setSettling(false);
}

void SidebarModel::prepareSearch()
{
    if (!m_journal || m_work.running() || m_index->aligned(m_journal->readings()))
        return;
    m_preparing = true;
    // Card names are looked up here: their language is the window's.
    m_index->setCards(LenormandCard::all());
    m_work = BackgroundWork::start(
        this, { u"search fold"_s },
        [index = m_index, readings = m_journal->readings()](const BackgroundWork::Control& control) {
            index->align(readings, [&control] { return control.stopping(); });
        },
        [this] { m_preparing = false; });
}

void SidebarModel::relayout(bool readingsChanged)
{
    if (readingsChanged) {
        m_readingsChanged = true;
        m_order.clear();
    }
    Request request;
    if (m_journal)
        request.readings = m_journal->readings();
    const bool inlined = request.readings.size() <= m_inlineLimit;
    settle(inlined);
    request.order = m_order;
    request.foldedQuery = m_foldedQuery;
    request.card = m_card;
    request.sameScope = !m_scopeChanged;
    request.readingsChanged = m_readingsChanged;
    m_index->setCards(LenormandCard::all());
    if (inlined) {
        if (auto layout = layOut(request, *m_index, m_readings, m_rows, {}))
            apply(std::move(*layout));
        return;
    }
    setSettling(true);
    m_work = BackgroundWork::start(
        this, { u"sidebar layout"_s },
        [request = std::move(request), index = m_index, shownReadings = m_readings, shownRows = m_rows](
            const BackgroundWork::Control& control) {
            return layOut(request, *index, shownReadings, shownRows, [&control] { return control.stopping(); });
        },
        [this](std::optional<Layout> layout) {
            setSettling(false);
            if (layout)
                apply(std::move(*layout));
        });
}

std::optional<SidebarModel::Layout> SidebarModel::layOut(const Request& request, SearchIndex& index,
    const QList<Reading>& shownReadings, const QList<Slot>& shownRows, const SearchIndex::Stopping& stopping)
{
    const auto stopped = [&](qsizetype i) { return stopping && i % stride == 0 && stopping(); };
    Layout layout;
    layout.readings = request.readings;
    const auto& readings = layout.readings;
    if (request.readingsChanged)
        index.readingsChanged(readings);
    index.setFoldedQuery(request.foldedQuery, request.sameScope);

    auto& order = layout.order;
    order = request.order;
    if (order.isEmpty() && !readings.isEmpty()) {
        // One pass to gather the follow-ups of each base, one to order them: the journal may hold thousands. The
        // order stays until the journal changes, so a key of a search only walks it.
        QSet<QUuid> bases;
        for (qsizetype i = 0; i < readings.size(); ++i) {
            if (stopped(i))
                return std::nullopt;
            if (!readings[i].parentID)
                bases.insert(readings[i].id);
        }
        QHash<QUuid, QList<qsizetype>> followUps; // newest first, as the journal holds them
        for (qsizetype i = 0; i < readings.size(); ++i)
            if (const auto& parent = readings[i].parentID; parent && bases.contains(*parent))
                followUps[*parent].append(i);
        order.reserve(readings.size());
        for (qsizetype i = 0; i < readings.size(); ++i) {
            if (stopped(i))
                return std::nullopt;
            const auto& reading = readings[i];
            if (reading.parentID) {
                if (!bases.contains(*reading.parentID))
                    order.append({ i, Entry::orphan });
                continue;
            }
            order.append({ i, Entry::base });
            if (const auto found = followUps.constFind(reading.id); found != followUps.cend())
                for (auto it = found->crbegin(); it != found->crend(); ++it)
                    order.append({ *it, Entry::followUp });
        }
    }

    const bool filter = !request.foldedQuery.isEmpty() || request.card != 0;
    const auto passes = [&](qsizetype i) {
        const auto& reading = readings[i];
        // A tableau holds every card: it counts only the cards that touch its significator, as the statistics do.
        if (request.card != 0 && !reading.countedCards().contains(request.card))
            return false;
        return index.matches(i);
    };
    if (!index.beginPass(readings, stopping))
        return std::nullopt;
    auto& placed = layout.rows;
    placed.reserve(filter ? 64 : order.size());
    for (qsizetype e = 0; e < order.size(); ++e) {
        if (stopped(e)) {
            index.endPass(false);
            return std::nullopt;
        }
        const auto& entry = order[e];
        if (entry.kind == Entry::orphan) {
            if (!filter || passes(entry.index))
                placed.append({ entry.index, false, false });
            continue;
        }
        if (entry.kind == Entry::followUp)
            continue; // taken with its base
        const bool hit = !filter || passes(entry.index);
        placed.append({ entry.index, false, !hit });
        bool anyFollowUp = false;
        for (; e + 1 < order.size() && order[e + 1].kind == Entry::followUp; ++e) {
            const auto followUp = order[e + 1].index;
            if (!filter || passes(followUp)) {
                placed.append({ followUp, true, false });
                anyFollowUp = true;
            }
        }
        if (!hit && !anyFollowUp)
            placed.removeLast();
    }
    index.endPass();

    // A change touches a few rows: the rows before and after it stay, so a view keeps its delegates, its selection
    // and its scroll position instead of making them all anew.
    const auto same = [&](const Slot& shown, const Slot& slot) {
        return shown.indented == slot.indented && shownReadings[shown.index].id == readings[slot.index].id;
    };
    auto& prefix = layout.prefix;
    while (prefix < shownRows.size() && prefix < placed.size() && same(shownRows[prefix], placed[prefix]))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shownRows.size() - prefix && suffix < placed.size() - prefix
        && same(shownRows[shownRows.size() - 1 - suffix], placed[placed.size() - 1 - suffix]))
        ++suffix;
    layout.removed = shownRows.size() - prefix - suffix;
    layout.inserted = placed.size() - prefix - suffix;
    // What a row shows may have changed while it stayed (a hand-edited question, say); while only the filter changed,
    // a row's reading is the same and only its dimming can differ.
    const auto compare = [&](qsizetype shownRow, qsizetype row) {
        const auto& shown = shownRows[shownRow];
        const auto& slot = placed[row];
        if (shown.dimmed != slot.dimmed
            || (request.readingsChanged && !showsTheSame(shownReadings[shown.index], readings[slot.index])))
            layout.changed.append(row);
    };
    for (qsizetype row = 0; row < prefix; ++row)
        compare(row, row);
    for (qsizetype k = suffix; k > 0; --k)
        compare(shownRows.size() - k, placed.size() - k);
    return layout;
}

void SidebarModel::apply(Layout layout)
{
    const auto before = m_rows.size();
    m_readingsChanged = false;
    m_scopeChanged = false;
    m_order = std::move(layout.order);
    const auto prefix = layout.prefix;
    if (layout.removed > 0) {
        beginRemoveRows({}, int(prefix), int(prefix + layout.removed - 1));
        m_rows.remove(prefix, layout.removed);
        endRemoveRows();
    }
    // The rows left over still name readings by their place in the list before: both change in one step.
    QList<Reading> previous;
    if (layout.inserted > 0) {
        beginInsertRows({}, int(prefix), int(prefix + layout.inserted - 1));
        previous = std::exchange(m_readings, std::move(layout.readings));
        m_rows = std::move(layout.rows);
        endInsertRows();
    } else {
        previous = std::exchange(m_readings, std::move(layout.readings));
        m_rows = std::move(layout.rows);
    }
    for (qsizetype i = 0; i < layout.changed.size();) {
        // Neighbouring rows in one signal.
        qsizetype end = i + 1;
        while (end < layout.changed.size() && layout.changed[end] == layout.changed[end - 1] + 1)
            ++end;
        Q_EMIT dataChanged(index(int(layout.changed[i])), index(int(layout.changed[end - 1])));
        i = end;
    }
    if (previous.size() > m_inlineLimit) {
        // Were it the last reference to a large journal, letting it go here would cost a frame or more.
        BackgroundWork::start({ u"sidebar release"_s }, [previous = std::move(previous)](const auto&) {}).release();
    }
    if (before != m_rows.size())
        Q_EMIT countChanged();
}

void SidebarModel::setSettling(bool settling)
{
    if (m_settling == settling)
        return;
    m_settling = settling;
    Q_EMIT settlingChanged();
}

void SidebarModel::setQuery(const QString& query)
{
    if (m_query == query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    setFilter(ReadingSearch::fold(query.trimmed()), m_card);
}

void SidebarModel::setCard(int card)
{
    if (m_card == card)
        return;
    setFilter(m_foldedQuery, card);
    Q_EMIT cardChanged();
}

void SidebarModel::setFilter(const QString& foldedQuery, int card)
{
    if (m_foldedQuery == foldedQuery && m_card == card)
        return;
    const bool was = filtering();
    m_scopeChanged |= card != m_card;
    m_foldedQuery = foldedQuery;
    m_card = card;
    relayout(false);
    if (was != filtering())
        Q_EMIT filteringChanged();
}

int SidebarModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SidebarModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto& row = m_rows.at(index.row());
    const auto& reading = m_readings.at(row.index);
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return reading.displayTitle();
    case ReadingIDRole:
        return reading.idText();
    case DetailRole:
        return detail(reading);
    case IndentedRole:
        return row.indented;
    case DimmedRole:
        return row.dimmed;
    case HasNotesRole:
        return !reading.notes.isEmpty();
    }
    return {};
}

QHash<int, QByteArray> SidebarModel::roleNames() const
{
    return {
        { ReadingIDRole, "readingID" },
        { TitleRole, "title" },
        { DetailRole, "detail" },
        { IndentedRole, "indented" },
        { DimmedRole, "dimmed" },
        { HasNotesRole, "hasNotes" },
    };
}

int SidebarModel::rowOf(const QString& readingID) const
{
    if (readingID.isEmpty())
        return -1;
    const auto id = QUuid::fromString(readingID);
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_readings[m_rows[i].index].id == id)
            return int(i);
    return -1;
}

QString SidebarModel::detail(const Reading& reading)
{
    // A tableau's 36 symbols would not fit a row, and every tableau holds the same cards: its name says more.
    QStringList symbols;
    if (const auto kind = reading.laidSpread(); kind && Spread::isTableau(*kind))
        symbols.append(reading.spreadLabel());
    else
        for (const auto card : reading.cardNumbers())
            symbols.append(LenormandCard::byNumber(card).symbol);
    return symbols.join(u' ') + u"  "_s
        + QLocale().toString(reading.dateTime().toLocalTime().date(), QLocale::ShortFormat);
}
