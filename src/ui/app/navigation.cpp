/*
 * Keeps the main window's place: the selected reading, the page shown when none is selected, the
 * reading a new one deepens and the one awaiting deletion. The view is never set directly but
 * derived by updateView, which picks Reading whenever the selection names a reading in the journal
 * and otherwise the stored page. It reruns whenever the journal reports changed readings. QML
 * hands readings over as QVariant; readingOf keeps only a real Reading value, and variantOf gives
 * none back as null.
 */
#include "navigation.h"

namespace {

std::optional<Reading> readingOf(const QVariant& value)
{
    // Any other type, null included, counts as no reading, so QML clears these properties by
    // assigning null.
    if (value.metaType() != QMetaType::fromType<Reading>())
        return std::nullopt;
    return value.value<Reading>();
}

// QML reads it as null, as it did the window's own properties.
QVariant variantOf(const std::optional<Reading>& reading)
{
    return reading ? QVariant::fromValue(*reading) : QVariant::fromValue(nullptr);
}

}

Navigation::Navigation(QObject* parent)
    : QObject(parent)
{
}

void Navigation::setJournal(Journal* journal)
{
    if (m_journal == journal)
        return;
    // The old journal's changes must no longer rederive this view.
    if (m_journal)
        m_journal->disconnect(this);
    m_journal = journal;
    if (m_journal)
        connect(m_journal, &Journal::readingsChanged, this, &Navigation::updateView);
    Q_EMIT journalChanged();
    // The new journal may or may not hold the selected reading.
    updateView();
}

bool Navigation::contains(const QString& id) const
{
    return m_journal && !id.isEmpty() && m_journal->contains(id);
}

void Navigation::setSelection(const QString& id)
{
    if (m_selection == id)
        return;
    const auto previous = std::exchange(m_selection, id);
    if (previous == m_newID)
        setNewID({});
    if (!id.isEmpty()) {
        setFollowUpTo({});
        // Selecting a reading resets the page, so deselecting it later returns to the form, not to
        // the statistics or the lexicon.
        m_page = View::NewReading;
    }
    updateView();
    Q_EMIT selectionChanged();
}

void Navigation::setNewID(const QString& id)
{
    if (m_newID == id)
        return;
    m_newID = id;
    Q_EMIT newIDChanged();
}

QVariant Navigation::followUpTo() const
{
    return variantOf(m_followUpTo);
}

void Navigation::setFollowUpTo(const QVariant& reading)
{
    auto value = readingOf(reading);
    if (value == m_followUpTo)
        return;
    m_followUpTo = std::move(value);
    Q_EMIT followUpToChanged();
}

QVariant Navigation::toDelete() const
{
    return variantOf(m_toDelete);
}

void Navigation::setToDelete(const QVariant& reading)
{
    auto value = readingOf(reading);
    if (value == m_toDelete)
        return;
    m_toDelete = std::move(value);
    Q_EMIT toDeleteChanged();
}

void Navigation::setPage(View page)
{
    m_page = page;
    updateView();
}

void Navigation::setLexiconCard(int card)
{
    // An invalid number such as 37 or -1 becomes 0, the list of all cards.
    if (!LenormandCard::isValidNumber(card))
        card = 0;
    if (card == m_lexiconCard)
        return;
    m_lexiconCard = card;
    Q_EMIT lexiconCardChanged();
}

void Navigation::updateView()
{
    // A selection the journal lacks (deleted, or not yet added) falls back to the page.
    const auto view = contains(m_selection) ? View::Reading : m_page;
    if (view == m_view)
        return;
    m_view = view;
    Q_EMIT viewChanged();
}

void Navigation::startNewReading()
{
    m_page = View::NewReading;
    setFollowUpTo({});
    setSelection({});
    // Needed when the selection was already empty, since setSelection then returns before updating
    // the view.
    updateView();
}

void Navigation::showStatistics()
{
    setSelection({});
    setFollowUpTo({});
    setPage(View::Statistics);
}

void Navigation::showLexicon(int card)
{
    setSelection({});
    setFollowUpTo({});
    setLexiconCard(card);
    setPage(View::Lexicon);
}

void Navigation::followUp(const QVariant& reading)
{
    m_page = View::NewReading;
    setFollowUpTo(reading);
    setSelection({});
    updateView();
}

void Navigation::finishReading(const QVariant& reading)
{
    const auto value = readingOf(reading);
    if (!value || !m_journal)
        return;
    // Set first: setSelection clears newID only when the reading left behind was the new one, so
    // the reading selected below stays marked.
    setNewID(value->idText());
    m_journal->add(*value);
    setSelection(value->idText());
}

void Navigation::confirmDelete()
{
    // Cleared before removal, so the confirmation closes even without a journal.
    const auto reading = std::exchange(m_toDelete, std::nullopt);
    if (!reading)
        return;
    Q_EMIT toDeleteChanged();
    if (m_journal)
        m_journal->removeReading(reading->idText());
    // The removal takes follow-ups along, so the selection may be gone without being the deleted
    // reading.
    if (!m_selection.isEmpty() && !contains(m_selection))
        setSelection({});
    // An open follow-up form must not store a reading whose base is gone.
    if (m_followUpTo && !contains(m_followUpTo->idText()))
        setFollowUpTo({});
}
