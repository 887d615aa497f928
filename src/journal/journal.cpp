#include "journal.h"

#include "platform/logging.h"
#include "platform/privatefiles.h"
#include "snapshotfiles.h"
#include "snapshotwriter.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

// What a save of the journal does on the writer's thread: writing the file and keeping the daily copies.
class JournalFiles {
public:
    static std::optional<QString> save(const QString& path, const QByteArray& data)
    {
        const QFileInfo info(path);
        if (!PrivateFiles::makeFolder(info.absolutePath()))
            return Journal::tr("Der Ordner %1 konnte nicht angelegt werden.")
                .arg(QDir::toNativeSeparators(info.absolutePath()));
        // For the user alone, also when an older start wrote the file for everyone to read. The platform's reason
        // alone ("No such file or directory") does not say where; for a journal that is a symbolic link the place is
        // the link's target, which the save writes in its stead.
        if (const auto reason = SnapshotFiles::write(path, data)) {
            qCDebug(lcJournal) << "save failed" << path << *reason;
            return Journal::tr("Die Datei %1 konnte nicht geschrieben werden (%2).")
                .arg(QDir::toNativeSeparators(Journal::writtenPath(path)), *reason);
        }
        qCDebug(lcJournal) << "saved" << data.size() << "bytes";
        return std::nullopt;
    }

    // Copies the journal as it is before the day's first save into "Sicherungen" beside it, and keeps the newest
    // copies only. Nothing, or the failure's description.
    static std::optional<QString> backUp(const QString& path, QDate day)
    {
        const auto failed = SnapshotFiles::keepDailyCopy(path, Journal::backupFolder(path), day, Journal::keptBackups);
        if (!failed)
            return std::nullopt;
        return Journal::tr("Die tägliche Sicherung %1 konnte nicht angelegt werden. Das Tagebuch wird trotzdem "
                           "gespeichert.")
            .arg(QDir::toNativeSeparators(*failed));
    }
};

Journal::Journal(const QUrl& url, QObject* parent, Clock now)
    : QObject(parent)
    , m_url(url)
    , m_now(std::move(now))
{
    load();
    connect(this, &Journal::readingsChanged, this, [this] { ++m_revision; });
    m_ownMeanings = new OwnMeanings(OwnMeanings::pathBeside(url.toLocalFile()), this, m_now);
}

Journal::~Journal()
{
    flush();
    m_writer.reset();
}

void Journal::flush()
{
    m_ownMeanings->flush();
    if (!m_writer)
        return;
    m_writer->waitUntilIdle();
    takeOutcome();
}

void Journal::takeOutcome()
{
    if (const auto backup = m_writer ? m_writer->takeBackupOutcome() : std::nullopt;
        backup && *backup != m_backupError) {
        m_backupError = *backup;
        Q_EMIT errorChanged();
    }
    const auto outcome = m_writer ? m_writer->takeOutcome() : std::nullopt;
    if (!outcome)
        return;
    if (*outcome)
        setError(tr("Das Tagebuch konnte nicht gespeichert werden: ") + **outcome);
    else
        setError(std::nullopt);
}

QString Journal::backupFolder(const QString& path)
{
    return QFileInfo(path).dir().filePath(u"Sicherungen"_s);
}

QUrl Journal::backupFolderUrl() const
{
    const auto folder = backupFolder(m_url.toLocalFile());
    PrivateFiles::makeFolder(folder);
    return QUrl::fromLocalFile(folder);
}

QString Journal::errorText() const
{
    return m_error.value_or(m_backupError.value_or(QString()));
}

QUrl Journal::defaultUrl()
{
    const auto folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QUrl::fromLocalFile(folder + u"/Velamora/tagebuch.json"_s);
}

QList<Reading> Journal::followUps(const QUuid& of) const
{
    QList<Reading> list;
    for (auto it = m_readings.crbegin(); it != m_readings.crend(); ++it)
        if (it->parentID == of)
            list.append(*it);
    return list;
}

QList<Reading> Journal::related(const Reading& to) const
{
    const auto base = to.parentID.value_or(to.id);
    QList<Reading> family;
    if (const auto baseReading = (*this)[base])
        family.append(*baseReading);
    family.append(followUps(base));
    family.removeIf([&](const Reading& r) { return r.id == to.id; });
    return family;
}

std::optional<Reading> Journal::operator[](const std::optional<QUuid>& id) const
{
    if (!id)
        return std::nullopt;
    const auto index = indexOf(*id);
    if (index < 0)
        return std::nullopt;
    return m_readings[index];
}

static QVariantList variants(const QList<Reading>& readings)
{
    QVariantList list;
    list.reserve(readings.size());
    for (const auto& reading : readings)
        list.append(QVariant::fromValue(reading));
    return list;
}

QVariant Journal::reading(const QString& id) const
{
    const auto uuid = QUuid::fromString(id);
    if (uuid.isNull())
        return {};
    const auto found = (*this)[uuid];
    return found ? QVariant::fromValue(*found) : QVariant();
}

void Journal::removeReading(const QString& id)
{
    const auto uuid = QUuid::fromString(id);
    if (!uuid.isNull())
        remove(uuid);
}

QVariantList Journal::relatedReadings(const QString& id) const
{
    const auto found = (*this)[QUuid::fromString(id)];
    return found ? variants(related(*found)) : QVariantList();
}

QVariantList Journal::followUpReadings(const QString& id) const
{
    return variants(followUps(QUuid::fromString(id)));
}

qsizetype Journal::indexOf(const QUuid& id) const
{
    for (qsizetype i = 0; i < m_readings.size(); ++i)
        if (m_readings[i].id == id)
            return i;
    return -1;
}

void Journal::add(const Reading& reading)
{
    m_readings.prepend(reading);
    if (reading.isDailyCard())
        m_dailyCards.prepend({ reading.id, reading.dateTime() });
    Q_EMIT readingsChanged();
    save();
}

void Journal::remove(const QUuid& id)
{
    const auto removed = m_readings.removeIf([&](const Reading& r) { return r.id == id || r.parentID == id; });
    if (removed > 0) {
        // A daily card's follow-ups may go with it; a removed follow-up that was one is passed over where it is looked
        // up.
        m_dailyCards.removeIf([&](const auto& card) { return card.first == id; });
        Q_EMIT readingsChanged();
    }
    save();
}

void Journal::setInterpretation(const QString& text, const QUuid& id)
{
    const auto index = indexOf(id);
    if (index < 0)
        return;
    auto& reading = m_readings[index];
    reading.interpretation = text;
    if (!reading.versions.isEmpty())
        reading.versions[reading.shownVersion].text = text;
    Q_EMIT readingsChanged();
    save();
}

void Journal::addVersion(const QString& text, const AnswerSource& source, const QUuid& id, const QString& mark)
{
    const auto index = indexOf(id);
    if (index < 0)
        return;
    auto& reading = m_readings[index];
    const bool talkedAbout = reading.versionCount() > 0 && reading.chat && !reading.chat->isEmpty();
    reading.addVersion(text, source);
    if (talkedAbout && !mark.isEmpty())
        reading.chat->append({ ChatMessage::Role::assistant, mark, source, ChatMessage::versionKind() });
    Q_EMIT readingsChanged();
    save();
}

void Journal::showVersion(qsizetype index, const QUuid& id)
{
    const auto at = indexOf(id);
    if (at < 0 || m_readings[at].shownVersion == index || !m_readings[at].showVersion(index))
        return;
    Q_EMIT readingsChanged();
    save();
}

void Journal::removeVersion(qsizetype index, const QUuid& id)
{
    const auto at = indexOf(id);
    if (at < 0 || !m_readings[at].removeVersion(index))
        return;
    Q_EMIT readingsChanged();
    save();
}

void Journal::appendChat(const QList<ChatMessage>& messages, const QUuid& id)
{
    const auto index = indexOf(id);
    if (index < 0)
        return;
    auto& chat = m_readings[index].chat;
    if (!chat)
        chat.emplace();
    chat->append(messages);
    Q_EMIT readingsChanged();
    save();
}

Journal::Merge Journal::merge(const QList<Reading>& readings)
{
    return apply(prepareMerge(m_readings, m_revision, readings));
}

Journal::PreparedMerge Journal::prepareMerge(
    const QList<Reading>& current, int revision, const QList<Reading>& readings)
{
    PreparedMerge prepared;
    prepared.revision = revision;
    auto& result = prepared.counts;
    QSet<QUuid> known;
    known.reserve(current.size() + readings.size());
    for (const auto& reading : current)
        known.insert(reading.id);
    auto& fresh = prepared.fresh;
    // The all-zero id names no reading the screens can open: it is given a fresh one, as at loading.
    std::optional<QUuid> forNull;
    for (const auto& reading : readings) {
        if (!reading.id.isNull()) {
            if (known.contains(reading.id)) {
                ++result.known;
                continue;
            }
            known.insert(reading.id);
        }
        fresh.append(reading);
    }
    for (auto& reading : fresh) {
        if (!reading.id.isNull())
            continue;
        do
            reading.id = QUuid::createUuid();
        while (known.contains(reading.id));
        known.insert(reading.id);
        if (!forNull)
            forNull = reading.id;
    }
    if (forNull)
        for (auto& reading : fresh)
            if (reading.parentID && reading.parentID->isNull())
                reading.parentID = forNull;
    if (fresh.isEmpty())
        return prepared;

    // The list carries the order, not the dates; but readings from elsewhere have no place in it but their date's.
    // Merged like two sorted lists, so the journal's own order stays exactly as it was.
    std::stable_sort(fresh.begin(), fresh.end(), [](const Reading& a, const Reading& b) { return a.date > b.date; });
    auto& merged = prepared.readings;
    merged.reserve(current.size() + fresh.size());
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < current.size() || j < fresh.size()) {
        if (j < fresh.size() && (i == current.size() || fresh[j].date > current[i].date))
            merged.append(fresh[j++]);
        else
            merged.append(current[i++]);
    }
    result.added = fresh.size();
    prepared.dailyCards = findDailyCards(merged);
    return prepared;
}

QList<std::pair<QUuid, QDateTime>> Journal::findDailyCards(const QList<Reading>& readings)
{
    QList<std::pair<QUuid, QDateTime>> found;
    for (const auto& reading : readings)
        if (reading.isDailyCard())
            found.append({ reading.id, reading.dateTime() });
    return found;
}

Journal::Merge Journal::apply(PreparedMerge prepared)
{
    if (prepared.fresh.isEmpty())
        return prepared.counts;
    if (prepared.revision != m_revision) {
        // Changed meanwhile: the new readings go in again, against the readings as they are now.
        auto again = prepareMerge(m_readings, m_revision, prepared.fresh);
        again.counts.known += prepared.counts.known;
        prepared = std::move(again);
        if (prepared.fresh.isEmpty())
            return prepared.counts;
    }
    auto previous = std::exchange(m_readings, std::move(prepared.readings));
    m_dailyCards = std::move(prepared.dailyCards);
    Q_EMIT readingsChanged();
    save();
    if (m_writer) {
        m_writer->discard(std::move(previous));
        m_writer->discard(std::move(prepared.fresh));
    }
    return prepared.counts;
}

std::optional<Reading> Journal::dailyCard(QDate day) const
{
    for (const auto& [id, time] : m_dailyCards) {
        if (time.toLocalTime().date() != day)
            continue;
        if (const auto index = indexOf(id); index >= 0)
            return m_readings[index];
    }
    return std::nullopt;
}

QVariant Journal::todaysCard() const
{
    const auto found = dailyCard(m_now().toLocalTime().date());
    return found ? QVariant::fromValue(*found) : QVariant();
}

QString Journal::drawDailyCard(int card, bool own)
{
    const auto now = m_now();
    auto reading = Reading::dailyCard(card, now);
    if (!reading || dailyCard(now.toLocalTime().date()))
        return {};
    if (own)
        reading->source = Reading::ownSource();
    add(*reading);
    return reading->idText();
}

void Journal::setNotes(const QString& text, const QUuid& id)
{
    const auto index = indexOf(id);
    if (index < 0 || m_readings[index].notes == text)
        return;
    m_readings[index].notes = text;
    Q_EMIT readingsChanged();
    save();
}

void Journal::load()
{
    const auto path = m_url.toLocalFile();
    SnapshotFiles::removeLeftovers(path);
    if (!QFileInfo::exists(path))
        return;

    QFile file(path);
    std::optional<QList<Reading>> decoded;
    if (file.open(QIODevice::ReadOnly)) {
        // Read with room for the parser's look past the end, so that no copy of the whole file is made for it.
        QByteArray data;
        const auto size = file.size();
        data.reserve(size + ReadingJson::readAhead);
        data.resize(size);
        if (file.read(data.data(), size) != size || !file.atEnd())
            data = file.seek(0) ? file.readAll() : QByteArray();
        decoded = ReadingJson::decode(std::move(data));
    }
    file.close();
    if (decoded) {
        m_readings = std::move(*decoded);
        qCDebug(lcJournal) << "loaded" << m_readings.size() << "readings from" << path;
        giveDuplicatesNewIDs();
        m_dailyCards = findDailyCards(m_readings);
        return;
    }
    qCDebug(lcJournal) << "unreadable" << path;

    if (moveAside())
        return;
    // Saving now would replace the only copy of the user's readings.
    m_guardUnreadable = true;
    setError(tr("Das Tagebuch war nicht lesbar und konnte nicht beiseitegelegt werden. Es bleibt unverändert unter "
                "%1, und Änderungen werden erst gespeichert, wenn es dort nicht mehr liegt.")
                 .arg(QDir::toNativeSeparators(path)));
}

void Journal::giveDuplicatesNewIDs()
{
    // Only a hand-edited file repeats an id. Every lookup and delete goes by id, so the later twin could neither be
    // opened nor deleted alone. It gets an id of its own, written with the next save; follow-ups naming the id stay
    // with the first reading that carries it, the one every lookup has always found. The all-zero id is no id to the
    // screens at all: its first carrier gets a fresh one too, and takes its follow-ups along.
    QSet<QUuid> seen;
    std::optional<QUuid> forNull;
    for (auto& reading : m_readings) {
        if (reading.id.isNull()) {
            reading.id = QUuid::createUuid();
            if (!forNull)
                forNull = reading.id;
        }
        while (seen.contains(reading.id))
            reading.id = QUuid::createUuid();
        seen.insert(reading.id);
    }
    if (forNull)
        for (auto& reading : m_readings)
            if (reading.parentID && reading.parentID->isNull())
                reading.parentID = forNull;
}

bool Journal::moveAside()
{
    const auto backup = SnapshotFiles::asidePath(m_url.toLocalFile(), m_now());
    if (!QFile::rename(m_url.toLocalFile(), backup))
        return false;
    setError(tr("Das Tagebuch war nicht lesbar und wurde als %1 gesichert.").arg(QFileInfo(backup).fileName()));
    m_movedAside = QUrl::fromLocalFile(backup);
    Q_EMIT errorChanged();
    return true;
}

void Journal::save()
{
    const auto path = m_url.toLocalFile();
    if (m_guardUnreadable) {
        // The unreadable file may have been removed or may move now; until then it stays untouched.
        if (QFileInfo::exists(path) && !moveAside())
            return;
        m_guardUnreadable = false;
    }

    if (!m_writer) {
        m_writer
            = std::make_unique<SnapshotWriter>(u"journal writer"_s, &JournalFiles::save, &JournalFiles::backUp, [this] {
                  // From the writer's thread; the journal outlives its writer, which it waits for.
                  QMetaObject::invokeMethod(this, &Journal::takeOutcome, Qt::QueuedConnection);
              });
    }
    // The list is shared, not copied: the next change copies it instead.
    m_writer->write(
        path, [readings = m_readings] { return ReadingJson::encode(readings); }, m_now().toLocalTime().date());
}

QString Journal::writtenPath(const QString& path)
{
    // Followed the way QSaveFile follows it, so that the message names the file the save really tried to write.
    QFileInfo info(path);
    int depth = 128;
    while (--depth > 0 && info.isSymLink())
        info.setFile(info.symLinkTarget());
    return QDir::cleanPath(depth > 0 ? info.absoluteFilePath() : path);
}

void Journal::setError(const std::optional<QString>& error)
{
    if (m_error == error)
        return;
    m_error = error;
    // The offer to take in the moved file's readings goes with the message about it.
    m_movedAside.clear();
    Q_EMIT errorChanged();
}
