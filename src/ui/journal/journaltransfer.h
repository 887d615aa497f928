#pragma once

#include "journal/journal.h"
#include "platform/backgroundwork.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

// Takes readings out of the app as files and brings journal files in. The work runs on a thread of its own and
// reports its progress, so a journal of thousands of readings never freezes the window; one transfer at a time.
class JournalTransfer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Journal* journal READ journal WRITE setJournal NOTIFY journalChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The share of the running transfer done, 0 to 1.
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    // How the last transfer ended, in a sentence; empty until one has ended.
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY messageChanged)

public:
    // What a file that leaves the app holds. A picture is drawn by the screen itself (ShareCard).
    enum class Format { Markdown, Pdf, Png, Json };
    Q_ENUM(Format)

    explicit JournalTransfer(QObject* parent = nullptr);
    // Stops a running transfer. An export is waited for, so that no half-written file is left; an import, which only
    // reads, is not: a quitting app never waits on a file that is slow to read.
    ~JournalTransfer() override;

    [[nodiscard]] Journal* journal() const { return m_journal; }
    void setJournal(Journal* journal);
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] double progress() const { return m_progress; }
    [[nodiscard]] QString message() const { return m_message; }
    [[nodiscard]] bool failed() const { return m_failed; }

    // The file name a reading's export is offered under, with this extension.
    Q_INVOKABLE [[nodiscard]] QString readingFileName(const QString& readingID, const QString& extension) const;
    Q_INVOKABLE [[nodiscard]] static QString journalFileName(const QString& extension);
    // A dialog's URL as a path; empty for anything but a local file.
    Q_INVOKABLE [[nodiscard]] static QString localPath(const QUrl& url);

    // Writes the reading with its family as Markdown or PDF. False when it cannot start (busy, no such reading, no
    // local file, a format a reading does not go out in).
    Q_INVOKABLE bool exportReading(const QString& readingID, Format format, const QUrl& target);
    // Writes the whole journal as Markdown or as a JSON copy in the journal's own format.
    Q_INVOKABLE bool exportJournal(Format format, const QUrl& target);
    // Takes in the readings of a journal file that the journal does not hold; the file is only read.
    Q_INVOKABLE bool importJournal(const QUrl& source);
    // Tells how a transfer done elsewhere (the share card, which the window draws) ended.
    Q_INVOKABLE void report(bool ok, const QUrl& target);
    // Stops the running transfer soon; it ends without a file written or a reading taken in, and says so.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void journalChanged();
    void busyChanged();
    void progressChanged();
    void messageChanged();
    // A transfer has ended; message() tells how.
    void finished(bool ok);

private:
    // What a job hands back to the window's thread: it runs there once the job's thread is done.
    using Completion = std::function<void()>;
    // Reports the share of the work done, 0 to 1; false once the transfer is to stop. For the job's thread.
    using Advance = std::function<bool(double done)>;
    // Runs `work` on a thread of its own; its result is applied on the window's thread. `waited`: whether this object
    // waits for the work when it goes, or lets it end on its own.
    void start(std::function<Completion(const Advance& advance)> work, bool waited);
    void setProgress(double progress);
    void finish(bool ok, const QString& message);
    [[nodiscard]] static QString written(const QString& path);
    [[nodiscard]] static QString cancelled();

    QPointer<Journal> m_journal;
    bool m_busy = false;
    double m_progress = 0;
    QString m_message;
    bool m_failed = false;
    bool m_detaches = false;
    // Last: it ends the work before the members the work's results use.
    BackgroundWork m_work;
};
