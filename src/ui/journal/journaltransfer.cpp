#include "journaltransfer.h"

#include "journal/journalimport.h"
#include "journal/ownmeanings.h"
#include "journal/readingexport.h"
#include "pdfexport.h"
#include "platform/privatefiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

// The failure's description, or nothing when the file was written whole.
std::optional<QString> writeFile(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    // For the user alone, like everything the app writes; sharing it is the user's decision.
    if (file.open(QIODevice::WriteOnly) && file.setPermissions(PrivateFiles::fileMode)
        && file.write(data) == data.size() && file.commit())
        return std::nullopt;
    return JournalTransfer::tr("Die Datei %1 konnte nicht geschrieben werden (%2).")
        .arg(QDir::toNativeSeparators(path), file.errorString());
}

}

JournalTransfer::JournalTransfer(QObject* parent)
    : QObject(parent)
{
}

JournalTransfer::~JournalTransfer()
{
    // An import stops at its next look at the flag, or, stuck in a slow read, whenever that returns; it holds nothing
    // of the app's but its own copy of the work. An export is waited for.
    if (m_detaches)
        m_work.release();
}

void JournalTransfer::setJournal(Journal* journal)
{
    if (m_journal == journal)
        return;
    m_journal = journal;
    Q_EMIT journalChanged();
}

QString JournalTransfer::readingFileName(const QString& readingID, const QString& extension) const
{
    const auto reading = m_journal ? (*m_journal)[QUuid::fromString(readingID)] : std::nullopt;
    if (!reading)
        return ReadingExport::fileName({}, QDate::currentDate(), extension);
    return ReadingExport::fileName(reading->title(), reading->dateTime().toLocalTime().date(), extension);
}

QString JournalTransfer::journalFileName(const QString& extension)
{
    return ReadingExport::fileName(tr("Velamora-Tagebuch"), QDate::currentDate(), extension);
}

QString JournalTransfer::localPath(const QUrl& url)
{
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

QString JournalTransfer::written(const QString& path)
{
    return tr("Gespeichert als %1.").arg(QFileInfo(path).fileName());
}

QString JournalTransfer::cancelled()
{
    return tr("Abgebrochen.");
}

bool JournalTransfer::exportReading(const QString& readingID, Format format, const QUrl& target)
{
    const auto path = localPath(target);
    const auto reading = m_journal ? (*m_journal)[QUuid::fromString(readingID)] : std::nullopt;
    if (m_busy || !reading || path.isEmpty() || (format != Format::Markdown && format != Format::Pdf))
        return false;
    // Values, not the journal: the journal goes on changing on the window's thread meanwhile.
    const auto related = m_journal->related(*reading);
    start(
        [this, reading = *reading, related, path, format, locale = QLocale()](const Advance&) -> Completion {
            const auto failure = format == Format::Pdf
                ? PdfExport::write(path, reading, related, locale)
                : writeFile(path, ReadingExport::markdown(reading, related).toUtf8());
            return [this, failure, path] { finish(!failure, failure.value_or(written(path))); };
        },
        true);
    return true;
}

bool JournalTransfer::exportJournal(Format format, const QUrl& target)
{
    const auto path = localPath(target);
    if (m_busy || !m_journal || path.isEmpty() || (format != Format::Markdown && format != Format::Json))
        return false;
    // Shared, not copied: the journal copies its list on its next change instead.
    const auto readings = m_journal->readings();
    // The user's own words for the cards travel with the readings in the JSON copy.
    const auto ownMeanings = format == Format::Json ? m_journal->ownMeanings()->texts() : OwnMeanings::Texts();
    const auto now = QDateTime::currentDateTime();
    start(
        [this, readings, ownMeanings, now, path, format](const Advance& advance) -> Completion {
            QByteArray data;
            if (format == Format::Json) {
                data = ReadingExport::journalCopy(readings, ownMeanings);
            } else {
                const auto total = std::max<qsizetype>(readings.size(), 1);
                // Writing the file is the last tenth of the work.
                data = ReadingExport::journalMarkdown(readings, now, [&advance, total](qsizetype done) {
                    return advance(0.9 * double(done) / double(total));
                }).toUtf8();
            }
            if (!advance(0.9))
                return [this] { finish(false, cancelled()); };
            const auto failure = writeFile(path, data);
            return [this, failure, path] { finish(!failure, failure.value_or(written(path))); };
        },
        true);
    return true;
}

bool JournalTransfer::importJournal(const QUrl& source)
{
    const auto path = localPath(source);
    if (m_busy || !m_journal || path.isEmpty())
        return false;
    // The journal as it is now, shared rather than copied: the merge is worked out against it on the import's thread,
    // and the window's thread only takes the result in.
    auto current = m_journal->readings();
    const auto revision = m_journal->revision();
    start(
        [this, path, current, revision](const Advance& advance) mutable -> Completion {
            auto result = JournalImport::read(path, advance);
            if (result.stopped)
                return [this] { finish(false, cancelled()); };
            if (result.failure)
                return [this, failure = *result.failure] { finish(false, failure); };
            auto prepared = Journal::prepareMerge(current, revision, result.readings);
            // Let go here: were this the last reference once the journal has moved on, the window's thread would pay
            // for it.
            current = {};
            result.readings = {};
            if (!advance(1))
                return [this] { finish(false, cancelled()); };
            return [this, prepared = std::move(prepared), unreadable = result.unreadable,
                       ownMeanings = std::move(result.ownMeanings),
                       unreadableOwnMeanings = result.unreadableOwnMeanings]() mutable {
                // Taken in on the window's thread, where the journal lives, and saved once.
                const auto merge = m_journal ? m_journal->apply(std::move(prepared)) : Journal::Merge {};
                QStringList summary { JournalImport::summary(merge.added, merge.known, unreadable) };
                if (m_journal && ownMeanings)
                    summary.append(OwnMeanings::summary(m_journal->ownMeanings()->merge(*ownMeanings)));
                if (unreadableOwnMeanings)
                    summary.append(JournalImport::unreadableOwnMeaningsText());
                summary.removeAll(QString());
                finish(true, summary.join(u' '));
            };
        },
        false);
    return true;
}

void JournalTransfer::report(bool ok, const QUrl& target)
{
    const auto path = localPath(target);
    finish(ok,
        ok ? written(path) : tr("Die Datei %1 konnte nicht geschrieben werden.").arg(QDir::toNativeSeparators(path)));
}

void JournalTransfer::cancel()
{
    m_work.stop();
}

void JournalTransfer::start(std::function<Completion(const Advance& advance)> work, bool waited)
{
    m_detaches = !waited;
    m_busy = true;
    Q_EMIT busyChanged();
    setProgress(0);
    m_work = BackgroundWork::start(
        this, { u"journal transfer"_s, true },
        [this, work = std::move(work)](const BackgroundWork::Control& control) {
            // Reported in steps of a percent: a queued call per reading would flood the window's thread.
            int reported = -1;
            const Advance advance = [this, &control, &reported](double done) {
                const int percent = int(done * 100);
                if (std::exchange(reported, percent) != percent)
                    control.post([this, percent] { setProgress(percent / 100.0); });
                return !control.stopping();
            };
            return work(advance);
        },
        [](const Completion& completion) { completion(); });
}

void JournalTransfer::setProgress(double progress)
{
    if (!m_busy || qFuzzyCompare(m_progress + 1, progress + 1))
        return;
    m_progress = progress;
    Q_EMIT progressChanged();
}

void JournalTransfer::finish(bool ok, const QString& message)
{
    setProgress(1);
    m_failed = !ok;
    m_message = message;
    Q_EMIT messageChanged();
    if (m_busy) {
        m_busy = false;
        Q_EMIT busyChanged();
    }
    Q_EMIT finished(ok);
}
