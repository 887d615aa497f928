/*
 * Keeps the user's own text for each card number in memory and stores it as a JSON object whose
 * "cards" array lists number and meaning pairs, in a file beside the journal. Edits bump the
 * revision, emit signals and restart a single-shot timer; when it fires, or when flush() or
 * merge() force it, save() hands an encoded snapshot to a SnapshotWriter that writes on its own
 * thread and first takes a daily copy into the journal's backup folder. The writer reports back
 * through a queued call to takeOutcome(), which turns its results into the error texts. An
 * unreadable file found at load is moved aside, and if that fails, saves are held back.
 */
#include "ownmeanings.h"

#include "cards/cardknowledge.h"
#include "journal.h"
#include "platform/logging.h"
#include "platform/privatefiles.h"
#include "snapshotfiles.h"
#include "snapshotwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// Called by the writer on its own thread: returns no value when the file was written, else a
// sentence for the user.
SnapshotWriter::Outcome writeFile(const QString& path, const QByteArray& data)
{
    const QFileInfo info(path);
    if (!PrivateFiles::makeFolder(info.absolutePath()))
        return OwnMeanings::tr("Der Ordner %1 konnte nicht angelegt werden.")
            .arg(QDir::toNativeSeparators(info.absolutePath()));
    // The user's own thoughts: for the user alone, whatever mode an older file had.
    if (const auto reason = SnapshotFiles::write(path, data)) {
        qCDebug(lcJournal) << "own meanings not saved" << path << *reason;
        return OwnMeanings::tr("Die Datei %1 konnte nicht geschrieben werden (%2).")
            .arg(QDir::toNativeSeparators(path), *reason);
    }
    qCDebug(lcJournal) << "saved own meanings," << data.size() << "bytes";
    return std::nullopt;
}

// Copies the file as it is before the day's first save into the journal's "Sicherungen", and keeps the newest copies.
SnapshotWriter::Outcome copyForToday(const QString& path, QDate day)
{
    // keepDailyCopy returns the path of a copy it could not make, or nothing; such a failure is
    // reported but does not stop the save.
    const auto failed = SnapshotFiles::keepDailyCopy(path, Journal::backupFolder(path), day, Journal::keptBackups);
    if (!failed)
        return std::nullopt;
    return OwnMeanings::tr("Die tägliche Sicherung %1 konnte nicht angelegt werden. Die eigenen Bedeutungen werden "
                           "trotzdem gespeichert.")
        .arg(QDir::toNativeSeparators(*failed));
}

QJsonArray cardsArray(const OwnMeanings::Texts& texts)
{
    QJsonArray array;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        array.append(QJsonObject { { u"number"_s, it.key() }, { u"meaning"_s, it.value() } });
    return array;
}

// One element that is not an object, has no valid card number or has a non-string meaning rejects
// the whole array, so a foreign file is never half taken in. An empty meaning is dropped, and a
// number that comes twice keeps its later text.
std::optional<OwnMeanings::Texts> fromArray(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    OwnMeanings::Texts texts;
    for (const auto& element : value.toArray()) {
        if (!element.isObject())
            return std::nullopt;
        const auto object = element.toObject();
        const auto number = object.value("number"_L1);
        const auto meaning = object.value("meaning"_L1);
        // A whole number of the catalogue (toInt() gives 0 for any other), and words as text; anything else is no
        // file of ours.
        if (!LenormandCard::isValidNumber(number.toInt(0)) || !meaning.isString())
            return std::nullopt;
        if (!meaning.toString().isEmpty())
            texts.insert(number.toInt(), meaning.toString());
    }
    return texts;
}

}

// Loading in the constructor means any error about the file is already set before anything reads
// errorText().
OwnMeanings::OwnMeanings(const QString& path, QObject* parent, Clock now)
    : QObject(parent)
    , m_path(path)
    , m_now(std::move(now))
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(saveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &OwnMeanings::save);
    load();
}

OwnMeanings::~OwnMeanings()
{
    // A save the timer still holds is sent now and waited for, so the last edit reaches the disk;
    // the writer goes next because its callback refers to this object.
    flush();
    m_writer.reset();
}

QString OwnMeanings::pathBeside(const QString& journalPath)
{
    return QFileInfo(journalPath).dir().filePath(u"karten.json"_s);
}

QString OwnMeanings::errorText() const
{
    // A failed save is told before a failed daily copy.
    return m_error.value_or(m_backupError.value_or(QString()));
}

void OwnMeanings::setText(int card, const QString& text)
{
    // m_texts.value() gives an empty string for a card with no text, so clearing a card that has
    // none changes nothing and starts no save.
    if (!LenormandCard::isValidNumber(card) || m_texts.value(card) == text)
        return;
    if (text.isEmpty())
        m_texts.remove(card);
    else
        m_texts.insert(card, text);
    changed(card);
    // Restarting the timer turns a burst of typing into one save, saveDelayMs after the last
    // change.
    m_saveTimer.start();
}

void OwnMeanings::changed(int card)
{
    ++m_revision;
    Q_EMIT textChanged(card);
    Q_EMIT textsChanged();
}

QList<int> OwnMeanings::findCards(const QString& query) const
{
    return CardSearch::find(query, m_texts);
}

void OwnMeanings::flush()
{
    // Only a pending save is sent; with none, flush() just waits for what the writer already has.
    if (m_saveTimer.isActive()) {
        m_saveTimer.stop();
        save();
    }
    if (!m_writer)
        return;
    m_writer->waitUntilIdle();
    // Read here directly, since the queued call from the writer's thread may not have run yet.
    takeOutcome();
}

OwnMeanings::Merge OwnMeanings::merge(const Texts& texts)
{
    Merge result;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        if (!LenormandCard::isValidNumber(it.key()) || it.value().isEmpty())
            continue;
        const auto present = m_texts.value(it.key());
        // Example: with "Glück" stored, an incoming "Freude" becomes "Glück\n\nFreude", while an
        // incoming "Glück" is skipped, so merging the same file twice adds nothing the second
        // time.
        if (present.isEmpty()) {
            m_texts.insert(it.key(), it.value());
            ++result.added;
        } else if (!present.contains(it.value())) {
            // The user's words stay as they are, and the others follow: merging never loses either.
            m_texts.insert(it.key(), present + u"\n\n"_s + it.value());
            ++result.extended;
        } else {
            continue;
        }
        changed(it.key());
    }
    // Merged texts are saved at once rather than after the typing delay.
    if (result.added + result.extended > 0) {
        m_saveTimer.stop();
        save();
    }
    return result;
}

QString OwnMeanings::summary(const Merge& merge)
{
    // Whole sentences per count rather than numerus forms: German has no catalogue of its own to hold them.
    const QLocale locale;
    QStringList parts;
    if (merge.added == 1)
        parts.append(tr("Eigene Bedeutung zu 1 Karte übernommen."));
    else if (merge.added > 1)
        parts.append(tr("Eigene Bedeutungen zu %1 Karten übernommen.").arg(locale.toString(merge.added)));
    if (merge.extended == 1)
        parts.append(tr("Bei 1 Karte standen schon andere Worte; die übernommenen stehen nun darunter."));
    else if (merge.extended > 1)
        parts.append(tr("Bei %1 Karten standen schon andere Worte; die übernommenen stehen nun darunter.")
                         .arg(locale.toString(merge.extended)));
    // Empty when nothing was added or extended.
    return parts.join(u' ');
}

QByteArray OwnMeanings::encodeCards(const Texts& texts)
{
    // A bare array, unlike encode(), which wraps it in the file's object.
    return QJsonDocument(cardsArray(texts)).toJson(QJsonDocument::Compact);
}

QByteArray OwnMeanings::encode(const Texts& texts)
{
    return QJsonDocument(QJsonObject { { u"cards"_s, cardsArray(texts) } }).toJson(QJsonDocument::Compact);
}

std::optional<OwnMeanings::Texts> OwnMeanings::decodeCards(QByteArrayView data)
{
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(data.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    return fromArray(document.array());
}

std::optional<OwnMeanings::Texts> OwnMeanings::decode(QByteArrayView data)
{
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(data.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const auto cards = document.object().value("cards"_L1);
    // An object without "cards" is read as no texts at all rather than as unreadable.
    if (cards.isUndefined())
        return Texts();
    return fromArray(cards);
}

void OwnMeanings::load()
{
    // Clears what an interrupted earlier save may have left beside the file.
    SnapshotFiles::removeLeftovers(m_path);
    if (!QFileInfo::exists(m_path))
        return;
    QFile file(m_path);
    std::optional<Texts> decoded;
    // A file that exists but will not open leaves `decoded` empty and is treated like one that
    // does not parse.
    if (file.open(QIODevice::ReadOnly))
        decoded = decode(file.readAll());
    file.close();
    if (decoded) {
        m_texts = std::move(*decoded);
        qCDebug(lcJournal) << "loaded own meanings of" << m_texts.size() << "cards";
        return;
    }
    qCDebug(lcJournal) << "own meanings unreadable" << m_path;
    if (moveAside())
        return;
    // Saving now would replace the only copy of the user's words.
    m_guardUnreadable = true;
    setError(tr("Die eigenen Bedeutungen der Karten waren nicht lesbar und konnten nicht beiseitegelegt werden. Sie "
                "bleiben unverändert unter %1, und Änderungen werden erst gespeichert, wenn die Datei dort nicht mehr "
                "liegt.")
                 .arg(QDir::toNativeSeparators(m_path)));
}

bool OwnMeanings::moveAside()
{
    // The clock names the moved-aside copy.
    const auto backup = SnapshotFiles::asidePath(m_path, m_now());
    if (!QFile::rename(m_path, backup))
        return false;
    setError(tr("Die eigenen Bedeutungen der Karten waren nicht lesbar und wurden als %1 gesichert.")
                 .arg(QFileInfo(backup).fileName()));
    return true;
}

void OwnMeanings::save()
{
    // While the guard is set, a save only goes ahead once the file is gone or can be moved aside
    // now.
    if (m_guardUnreadable) {
        // The unreadable file may have been removed or may move now; until then it stays untouched.
        if (QFileInfo::exists(m_path) && !moveAside())
            return;
        m_guardUnreadable = false;
    }
    if (!m_writer) {
        // Made on the first save, so a session without edits starts no writer.
        m_writer = std::make_unique<SnapshotWriter>(u"own meanings writer"_s, &writeFile, &copyForToday, [this] {
            // From the writer's thread; these words outlive their writer, which they wait for.
            QMetaObject::invokeMethod(this, &OwnMeanings::takeOutcome, Qt::QueuedConnection);
        });
    }
    // The texts are encoded here on the window's thread, and the writer receives a function
    // returning that copy; the local date decides which day's copy is kept.
    m_writer->write(
        m_path, [data = encode(m_texts)] { return data; }, m_now().toLocalTime().date());
}

void OwnMeanings::takeOutcome()
{
    if (!m_writer)
        return;
    // The backup error changes only when the writer reports a different one, so it stays until a
    // later copy succeeds.
    if (const auto backup = m_writer->takeBackupOutcome(); backup && *backup != m_backupError) {
        m_backupError = *backup;
        Q_EMIT errorChanged();
    }
    const auto outcome = m_writer->takeOutcome();
    // No outcome means no save has ended since the last call.
    if (!outcome)
        return;
    if (*outcome)
        setError(tr("Die eigenen Bedeutungen der Karten konnten nicht gespeichert werden: ") + **outcome);
    else
        setError(std::nullopt);
}

void OwnMeanings::setError(const std::optional<QString>& error)
{
    // Signals only on a real change, so repeated reports of the same failure do not re-notify
    // bindings.
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}
