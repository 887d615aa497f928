#pragma once

#include <QByteArray>
#include <QDate>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>
#include <functional>
#include <memory>
#include <optional>

// Writes snapshots of one file on a thread of its own, one after the other. A snapshot waiting its turn is replaced by
// a newer one, so the newest state always wins and an older one is never written after it. The first snapshot of each
// calendar day first keeps a copy of the file as it was.
class SnapshotWriter {
public:
    // Nothing on success, else the failure's description for the user.
    using Outcome = std::optional<QString>;
    using Save = std::function<Outcome(const QString& path, const QByteArray& data)>;
    using BackUp = std::function<Outcome(const QString& path, QDate day)>;

    // `save` and `backUp` run on the writer's thread; `ended` is called there after every save.
    SnapshotWriter(Save save, BackUp backUp, std::function<void()> ended);
    // Writes what is still waiting, then ends the thread.
    ~SnapshotWriter();
    SnapshotWriter(const SnapshotWriter&) = delete;
    SnapshotWriter& operator=(const SnapshotWriter&) = delete;

    // `day` is the user's calendar day at the change.
    void write(const QString& path, QByteArray data, QDate day);
    // Blocks until nothing waits and nothing is being written.
    void waitUntilIdle();
    // The newest outcome not taken yet: nothing, or the outcome.
    std::optional<Outcome> takeOutcome();
    // The outcome of the newest daily copy not taken yet.
    std::optional<Outcome> takeBackupOutcome();

private:
    struct Job {
        QString path;
        QByteArray data;
        QDate day;
    };

    void run();

    Save m_save;
    BackUp m_backUp;
    std::function<void()> m_ended;
    std::unique_ptr<QThread> m_thread;
    QMutex m_mutex;
    QWaitCondition m_changed; // a job came, a job ended, or the writer is to stop
    std::optional<Job> m_next;
    std::optional<Outcome> m_outcome;
    std::optional<Outcome> m_backupOutcome;
    QDate m_backupDay; // only the writer's thread uses it
    bool m_busy = false;
    bool m_stopping = false;
};
