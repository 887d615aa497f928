#include "journaltransfer.h"

#include "journal/journalimport.h"
#include "journal/readingexport.h"
#include "pdfexport.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

// The failure's description, or nothing when the file was written whole.
std::optional<QString> writeFile(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit())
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
    m_stopping = true;
    if (m_thread)
        m_thread->wait();
}

void JournalTransfer::setJournal(Journal* journal)
{
    if (m_journal == journal)
        return;
    m_journal = journal;
    Q_EMIT journalChanged();
}

QUrl JournalTransfer::documentsFolder()
{
    return QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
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

bool JournalTransfer::exportReading(const QString& readingID, Format format, const QUrl& target)
{
    const auto path = localPath(target);
    const auto reading = m_journal ? (*m_journal)[QUuid::fromString(readingID)] : std::nullopt;
    if (m_busy || !reading || path.isEmpty() || (format != Format::Markdown && format != Format::Pdf))
        return false;
    // Values, not the journal: the journal goes on changing on the window's thread meanwhile.
    const auto related = m_journal->related(*reading);
    start([this, reading = *reading, related, path, format, locale = QLocale()]() -> Completion {
        const auto failure = format == Format::Pdf
            ? PdfExport::write(path, reading, related, locale)
            : writeFile(path, ReadingExport::markdown(reading, related).toUtf8());
        return [this, failure, path] { finish(!failure, failure.value_or(written(path))); };
    });
    return true;
}

bool JournalTransfer::exportJournal(Format format, const QUrl& target)
{
    const auto path = localPath(target);
    if (m_busy || !m_journal || path.isEmpty() || (format != Format::Markdown && format != Format::Json))
        return false;
    // Shared, not copied: the journal copies its list on its next change instead.
    const auto readings = m_journal->readings();
    const auto now = QDateTime::currentDateTime();
    start([this, readings, now, path, format]() -> Completion {
        QByteArray data;
        if (format == Format::Json) {
            data = ReadingJson::encode(readings);
        } else {
            const auto total = std::max<qsizetype>(readings.size(), 1);
            // Writing the file is the last tenth of the work.
            data = ReadingExport::journalMarkdown(readings, now, [this, total](qsizetype done) {
                return advance(0.9 * double(done) / double(total));
            }).toUtf8();
        }
        if (m_stopping)
            return {};
        const auto failure = writeFile(path, data);
        return [this, failure, path] { finish(!failure, failure.value_or(written(path))); };
    });
    return true;
}

bool JournalTransfer::importJournal(const QUrl& source)
{
    const auto path = localPath(source);
    if (m_busy || !m_journal || path.isEmpty())
        return false;
    start([this, path]() -> Completion {
        auto result = JournalImport::read(path, [this](double done) { return advance(done); });
        if (result.stopped)
            return {};
        return [this, result = std::move(result)] {
            if (result.failure) {
                finish(false, *result.failure);
                return;
            }
            // Added on the window's thread, where the journal lives, and saved once.
            const auto merge = m_journal ? m_journal->merge(result.readings) : Journal::Merge {};
            finish(true, JournalImport::summary(merge.added, merge.known, result.unreadable));
        };
    });
    return true;
}

void JournalTransfer::report(bool ok, const QUrl& target)
{
    const auto path = localPath(target);
    finish(ok,
        ok ? written(path) : tr("Die Datei %1 konnte nicht geschrieben werden.").arg(QDir::toNativeSeparators(path)));
}

void JournalTransfer::start(std::function<Completion()> work)
{
    if (m_thread)
        m_thread->wait();
    m_busy = true;
    m_reported = -1;
    Q_EMIT busyChanged();
    setProgress(0);
    m_thread.reset(QThread::create([this, work = std::move(work)] {
        auto completion = work();
        if (!completion)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, completion = std::move(completion)] {
                // The thread has handed over its result and ends now; waiting for it costs nothing.
                m_thread->wait();
                completion();
            },
            Qt::QueuedConnection);
    }));
    m_thread->setObjectName(u"journal transfer"_s);
    m_thread->start();
}

bool JournalTransfer::advance(double done)
{
    // Reported in steps of a percent: a queued call per reading would flood the window's thread.
    const int percent = int(done * 100);
    if (m_reported.exchange(percent) != percent)
        QMetaObject::invokeMethod(
            this, [this, percent] { setProgress(percent / 100.0); }, Qt::QueuedConnection);
    return !m_stopping;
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
