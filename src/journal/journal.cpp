#include "journal.h"

#include "platform/logging.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <QWaitCondition>
#include <algorithm>
#ifdef Q_OS_LINUX
#include <sys/resource.h>
#endif

using namespace Qt::StringLiterals;

// Encodes and writes snapshots of the readings on a thread of its own, one after the other. A snapshot waiting its
// turn is replaced by a newer one, so the newest state always wins and an older one is never written after it.
class JournalWriter {
public:
    // `ended` is called on the writer's thread after every save.
    explicit JournalWriter(std::function<void()> ended)
        : m_ended(std::move(ended))
    {
        m_thread.reset(QThread::create([this] {
#ifdef Q_OS_LINUX
            // Encoding a large journal keeps a core busy for a while; the window's thread must win it on a machine
            // with few cores. Qt's priorities do nothing for ordinary threads on Linux, a thread's own niceness does.
            setpriority(PRIO_PROCESS, 0, 10);
#endif
            run();
        }));
        m_thread->setObjectName(u"journal writer"_s);
        m_thread->start(QThread::LowPriority);
    }

    ~JournalWriter()
    {
        {
            const QMutexLocker lock(&m_mutex);
            m_stopping = true;
            m_changed.wakeAll();
        }
        m_thread->wait();
    }

    // `day` is the user's calendar day at the change: the first save of a day keeps a copy of the file before it.
    void write(const QString& path, const QList<Reading>& readings, QDate day)
    {
        const QMutexLocker lock(&m_mutex);
        m_next = Job { path, readings, day, ++m_generation };
        m_changed.wakeAll();
    }

    // Blocks until nothing waits and nothing is being written.
    void waitUntilIdle()
    {
        QMutexLocker lock(&m_mutex);
        while (m_next || m_busy)
            m_changed.wait(&m_mutex);
    }

    // The newest outcome not taken yet: nothing, success (an empty text) or the failure's description.
    std::optional<std::optional<QString>> takeOutcome()
    {
        const QMutexLocker lock(&m_mutex);
        return std::exchange(m_outcome, std::nullopt);
    }

    // The outcome of the newest daily copy not taken yet, like takeOutcome().
    std::optional<std::optional<QString>> takeBackupOutcome()
    {
        const QMutexLocker lock(&m_mutex);
        return std::exchange(m_backupOutcome, std::nullopt);
    }

private:
    struct Job {
        QString path;
        QList<Reading> readings;
        QDate day;
        quint64 generation = 0;
    };

    void run()
    {
        QMutexLocker lock(&m_mutex);
        for (;;) {
            while (!m_next && !m_stopping)
                m_changed.wait(&m_mutex);
            if (!m_next)
                return;
            auto job = std::move(*m_next);
            m_next.reset();
            m_busy = true;
            lock.unlock();
            std::optional<std::optional<QString>> backupOutcome;
            if (job.day.isValid() && job.day != m_backupDay) {
                // Tried once a day: a copy that failed is reported once, not with every save of the day.
                m_backupDay = job.day;
                backupOutcome = backUp(job.path, job.day);
            }
            auto outcome = save(job.path, job.readings);
            job.readings.clear(); // the snapshot's memory goes before the next one is taken
            lock.relock();
            m_busy = false;
            m_outcome = std::move(outcome);
            if (backupOutcome)
                m_backupOutcome = std::move(backupOutcome);
            m_changed.wakeAll();
            lock.unlock();
            m_ended();
            lock.relock();
        }
    }

    static std::optional<QString> save(const QString& path, const QList<Reading>& readings)
    {
        const QFileInfo info(path);
        if (!QDir().mkpath(info.absolutePath()))
            return Journal::tr("Der Ordner %1 konnte nicht angelegt werden.")
                .arg(QDir::toNativeSeparators(info.absolutePath()));
        // The platform's description alone ("No such file or directory") does not say where; for a journal that is a
        // symbolic link the place is the link's target, which QSaveFile writes in its stead.
        const auto writeFailed = [&](const QSaveFile& file) {
            return Journal::tr("Die Datei %1 konnte nicht geschrieben werden (%2).")
                .arg(QDir::toNativeSeparators(Journal::writtenPath(path)), file.errorString());
        };
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            qCDebug(lcJournal) << "cannot open for saving" << path << file.errorString();
            return writeFailed(file);
        }
        const auto data = ReadingJson::encode(readings);
        if (file.write(data) != data.size() || !file.commit()) {
            qCDebug(lcJournal) << "save failed" << path << file.errorString();
            return writeFailed(file);
        }
        qCDebug(lcJournal) << "saved" << readings.size() << "readings," << data.size() << "bytes";
        return std::nullopt;
    }

    // Copies the journal as it is before the day's first save into "Sicherungen" beside it, and keeps the newest
    // copies only. Nothing, or the failure's description.
    static std::optional<QString> backUp(const QString& path, QDate day)
    {
        const QFileInfo info(path);
        if (!info.exists())
            return std::nullopt; // nothing saved yet, nothing to lose
        const QDir folder(Journal::backupFolder(path));
        const auto name = info.completeBaseName() + u'-' + day.toString(Qt::ISODate) + u".json"_s;
        // A copy of today is there already when the app ran earlier today: that one holds the day's first state.
        if (!folder.exists(name)) {
            if (!QDir().mkpath(folder.path()) || !QFile::copy(path, folder.filePath(name)))
                return Journal::tr("Die tägliche Sicherung %1 konnte nicht angelegt werden. Das Tagebuch wird "
                                   "trotzdem gespeichert.")
                    .arg(QDir::toNativeSeparators(folder.filePath(name)));
        }
        // The names sort by their dates.
        const QRegularExpression pattern(
            u"^%1-\\d{4}-\\d{2}-\\d{2}\\.json$"_s.arg(QRegularExpression::escape(info.completeBaseName())));
        auto copies = folder.entryList({ info.completeBaseName() + u"-*.json"_s }, QDir::Files, QDir::Name);
        copies.removeIf([&pattern](const QString& copy) { return !pattern.match(copy).hasMatch(); });
        for (qsizetype i = 0; i + Journal::keptBackups < copies.size(); ++i)
            QFile::remove(folder.filePath(copies[i]));
        return std::nullopt;
    }

    std::function<void()> m_ended;
    std::unique_ptr<QThread> m_thread;
    QMutex m_mutex;
    QWaitCondition m_changed; // a job came, a job ended, or the writer is to stop
    std::optional<Job> m_next;
    std::optional<std::optional<QString>> m_outcome;
    std::optional<std::optional<QString>> m_backupOutcome;
    QDate m_backupDay; // only the writer's thread uses it
    quint64 m_generation = 0;
    bool m_busy = false;
    bool m_stopping = false;
};

Journal::Journal(const QUrl& url, QObject* parent, Clock now)
    : QObject(parent)
    , m_url(url)
    , m_now(std::move(now))
{
    load();
    connect(this, &Journal::readingsChanged, this, [this] { ++m_revision; });
}

Journal::~Journal()
{
    flush();
    m_writer.reset();
}

void Journal::flush()
{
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
    QDir().mkpath(folder);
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
    Q_EMIT readingsChanged();
    save();
}

void Journal::remove(const QUuid& id)
{
    const auto removed = m_readings.removeIf([&](const Reading& r) { return r.id == id || r.parentID == id; });
    if (removed > 0)
        Q_EMIT readingsChanged();
    save();
}

void Journal::setInterpretation(const QString& text, const QUuid& id)
{
    const auto index = indexOf(id);
    if (index < 0)
        return;
    m_readings[index].interpretation = text;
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
    Merge result;
    QSet<QUuid> known;
    known.reserve(m_readings.size() + readings.size());
    for (const auto& reading : std::as_const(m_readings))
        known.insert(reading.id);
    QList<Reading> fresh;
    for (const auto& reading : readings) {
        if (known.contains(reading.id)) {
            ++result.known;
            continue;
        }
        known.insert(reading.id);
        fresh.append(reading);
    }
    if (fresh.isEmpty())
        return result;

    // The list carries the order, not the dates; but readings from elsewhere have no place in it but their date's.
    // Merged like two sorted lists, so the journal's own order stays exactly as it was.
    std::stable_sort(fresh.begin(), fresh.end(), [](const Reading& a, const Reading& b) { return a.date > b.date; });
    QList<Reading> merged;
    merged.reserve(m_readings.size() + fresh.size());
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < m_readings.size() || j < fresh.size()) {
        if (j < fresh.size() && (i == m_readings.size() || fresh[j].date > m_readings[i].date))
            merged.append(fresh[j++]);
        else
            merged.append(m_readings[i++]);
    }
    m_readings = std::move(merged);
    result.added = fresh.size();
    Q_EMIT readingsChanged();
    save();
    return result;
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

void Journal::removeStaleTemporaries() const
{
    // A save that was killed between naming its temporary file and renaming it over the journal leaves
    // "tagebuch.json.XXXXXX" behind. Nothing reads those, but they would pile up with every crash.
    const QFileInfo info(m_url.toLocalFile());
    static const QRegularExpression pattern(
        u"^%1\\.[A-Za-z0-9]{6}$"_s.arg(QRegularExpression::escape(info.fileName())));
    const QDir folder = info.dir();
    for (const auto& name : folder.entryList({ info.fileName() + u".??????"_s }, QDir::Files | QDir::Hidden))
        if (pattern.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
}

void Journal::load()
{
    const auto path = m_url.toLocalFile();
    removeStaleTemporaries();
    if (!QFileInfo::exists(path))
        return;

    QFile file(path);
    std::optional<QList<Reading>> decoded;
    if (file.open(QIODevice::ReadOnly))
        decoded = ReadingJson::decode(file.readAll());
    file.close();
    if (decoded) {
        m_readings = std::move(*decoded);
        qCDebug(lcJournal) << "loaded" << m_readings.size() << "readings from" << path;
        giveDuplicatesNewIDs();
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
    // with the first reading that carries it, the one every lookup has always found.
    QSet<QUuid> seen;
    for (auto& reading : m_readings) {
        while (seen.contains(reading.id))
            reading.id = QUuid::createUuid();
        seen.insert(reading.id);
    }
}

QString Journal::backupPath() const
{
    const QFileInfo info(m_url.toLocalFile());
    const auto seconds = m_now().toSecsSinceEpoch();
    return info.dir().filePath(info.completeBaseName() + u".defekt-"_s + QString::number(seconds) + u".json"_s);
}

bool Journal::moveAside()
{
    const auto backup = backupPath();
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
        m_writer = std::make_unique<JournalWriter>([this] {
            // From the writer's thread; the journal outlives its writer, which it waits for.
            QMetaObject::invokeMethod(this, &Journal::takeOutcome, Qt::QueuedConnection);
        });
    }
    // The list is shared, not copied: the next change copies it instead.
    m_writer->write(path, m_readings, m_now().toLocalTime().date());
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
