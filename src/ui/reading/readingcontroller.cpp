/*
 * Keeps a snapshot of one reading, looked up in the journal by its ID, together with its base
 * reading, its follow-ups, the warning about undrawn cards and the card rows. Setting the journal
 * or the ID, and every readingsChanged of the journal, runs update. Update rebuilds all of these
 * values, compares each with the stored one and emits only the signals of those that differ. The
 * getters wrap the stored values as QVariants for QML, and copyPrompt builds the clipboard prompt
 * from the same reading.
 */
#include "readingcontroller.h"

#include "ai/prompt.h"
#include "journal/readingexport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>

using namespace Qt::StringLiterals;

ReadingController::ReadingController(QObject* parent)
    : QObject(parent)
{
}

void ReadingController::setJournal(Journal* journal)
{
    if (m_journal == journal)
        return;
    // Drops every connection from the old journal to this object, so a replaced journal no longer
    // triggers update.
    if (m_journal)
        m_journal->disconnect(this);
    m_journal = journal;
    if (m_journal)
        connect(m_journal, &Journal::readingsChanged, this, &ReadingController::update);
    Q_EMIT journalChanged();
    update();
}

void ReadingController::setReadingID(const QString& id)
{
    if (m_readingID == id)
        return;
    m_readingID = id;
    Q_EMIT readingIDChanged();
    update();
}

void ReadingController::update()
{
    std::optional<Reading> reading;
    std::optional<Reading> base;
    QList<Reading> followUps;
    QString warning;
    if (m_journal && !m_readingID.isEmpty())
        reading = (*m_journal)[QUuid::fromString(m_readingID)];
    if (reading) {
        base = (*m_journal)[reading->parentID];
        followUps = m_journal->followUps(reading->id);
        warning = warningFor(*reading, m_journal->related(*reading));
    }
    // The comparisons must come before the moves below, which overwrite the old values. Signals go
    // out only after every member is stored, so a slot that reads another property already sees
    // the new state.
    const bool readingChanged = reading != m_reading;
    const bool baseChanged = base != m_base;
    const bool followUpsChanged = followUps != m_followUps;
    const bool warningChanged = warning != m_undrawnWarning;
    auto rows = rowsOf(reading);
    const bool rowsChanged = rows != m_cardRows;
    m_cardRows = std::move(rows);
    m_reading = std::move(reading);
    m_base = std::move(base);
    m_followUps = std::move(followUps);
    m_undrawnWarning = std::move(warning);
    if (readingChanged)
        Q_EMIT this->readingChanged();
    if (baseChanged)
        Q_EMIT baseReadingChanged();
    if (followUpsChanged)
        Q_EMIT this->followUpsChanged();
    if (warningChanged)
        Q_EMIT undrawnWarningChanged();
    if (rowsChanged)
        Q_EMIT cardRowsChanged();
}

QVariant ReadingController::reading() const
{
    return m_reading ? QVariant::fromValue(*m_reading) : QVariant();
}

QVariant ReadingController::baseReading() const
{
    return m_base ? QVariant::fromValue(*m_base) : QVariant();
}

QVariantList ReadingController::followUps() const
{
    QVariantList list;
    for (const auto& reading : m_followUps)
        list.append(QVariant::fromValue(reading));
    return list;
}

QString ReadingController::warningFor(const Reading& reading, const QList<Reading>& related) const
{
    // Without an interpretation there is nothing to check, so there is no warning.
    if (reading.interpretation.isEmpty())
        return {};
    auto drawn = reading.allCards();
    QStringList topics { reading.question };
    // Cards drawn in any related reading count as drawn, and their questions join the topics
    // passed to undrawnCards.
    for (const auto& other : related) {
        drawn.unite(other.allCards());
        topics.append(other.question);
    }
    const auto cards = Reading::undrawnCards(reading.interpretation, drawn, topics.join(u' '));
    if (cards.isEmpty())
        return {};
    QStringList names;
    for (const auto& card : cards)
        names.append(card.name);
    // Names such as "A", "B", "C" are joined in the locale's own way, for example "A, B and C" in
    // an English locale.
    return tr("Diese Deutung nennt Karten, die nicht gezogen wurden: %1").arg(QLocale().createSeparatedList(names));
}

QString ReadingController::dateLine() const
{
    return m_reading ? ReadingExport::dateLine(m_reading->dateTime()) : QString();
}

QVariantList ReadingController::rowsOf(const std::optional<Reading>& reading) const
{
    const auto place = [](const QString& title, int card, bool shown) {
        return QVariantMap { { u"title"_s, title }, { u"card"_s, card }, { u"shown"_s, shown } };
    };
    QVariantList drawn;
    const auto cards = reading ? reading->cardNumbers() : QList<int>();
    // At most three drawn places; a reading with fewer cards gives a shorter first row.
    for (qsizetype i = 0; i < 3 && i < cards.size(); ++i)
        drawn.append(place(reading->positionLabel(i), cards[i], true));
    // A daily card is its own quintessence: it is shown once.
    const bool deeperShown = !reading || reading->showsQuintessence();
    // With no reading, both numbers are 0 and deeperShown is true, so the quintessence place shows
    // card 0 while the root place stays hidden.
    const int essence = reading ? reading->essenceNumber() : 0;
    const int root = reading ? reading->rootNumber() : 0;
    const QVariantList deeper { place(tr("Quintessenz"), essence, deeperShown),
        place(tr("Tiefere Wurzel"), root, deeperShown && root > 0) };
    return QVariantList { QVariant(drawn), QVariant(deeper) };
}

QString ReadingController::copyPrompt() const
{
    // Without a reading or a journal it returns an empty string and leaves the clipboard
    // untouched.
    if (!m_reading || !m_journal)
        return {};
    const auto text = Prompt::forClipboard(*m_reading, m_journal->related(*m_reading),
        Prompt::ownWordsToShare(*m_reading, m_journal->ownMeanings()->texts()));
    QGuiApplication::clipboard()->setText(text);
    return text;
}
