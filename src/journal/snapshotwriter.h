#pragma once

#include "platform/backgroundwork.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMutex>
#include <QString>
#include <QWaitCondition>
#include <any>
#include <functional>
#include <memory>
#include <optional>

// Writes snapshots of one file on a thread of its own, one after the other. A snapshot waiting its turn is replaced by
// a newer one, so the newest state always wins and an older one is never written after it. The first snapshot of each
// calendar day first keeps a copy of the file as it was. The journal and the reader's own words each write theirs so.
class SnapshotWriter {
public:
    // Nothing on success, else the failure's description for the user.
    using Outcome = std::optional<QString>;
    // Makes a snapshot's bytes, on the writer's thread: encoding a large journal is most of the work of a save.
    using Encode = std::function<QByteArray()>;
    using Save = std::function<Outcome(const QString& path, const QByteArray& data)>;
    using BackUp = std::function<Outcome(const QString& path, QDate day)>;

    // `save` and `backUp` run on the writer's thread, named `name`; `ended` is called there after every save.
    SnapshotWriter(const QString& name, Save save, BackUp backUp, std::function<void()> ended);
    // Writes what is still waiting, then ends the thread.
    ~SnapshotWriter();
    SnapshotWriter(const SnapshotWriter&) = delete;
    SnapshotWriter& operator=(const SnapshotWriter&) = delete;

    // `day` is the user's calendar day at the change.
    void write(const QString& path, Encode encode, QDate day);
    // Lets go of `value` on the writer's thread: the last reference to a large list costs the window's thread a
    // reference count per element.
    void discard(std::any value);
    // Blocks until nothing waits and nothing is being written.
    void waitUntilIdle();
    // The newest outcome not taken yet: nothing, or the outcome.
    std::optional<Outcome> takeOutcome();
    // The outcome of the newest daily copy not taken yet.
    std::optional<Outcome> takeBackupOutcome();

private:
    struct Job {
        QString path;
        Encode encode;
        QDate day;
    };

    void run();

    Save m_save;
    BackUp m_backUp;
    std::function<void()> m_ended;
    QMutex m_mutex;
    QWaitCondition m_changed; // a job came, a job ended, or the writer is to stop
    std::optional<Job> m_next;
    QList<std::any> m_discarded;
    std::optional<Outcome> m_outcome;
    std::optional<Outcome> m_backupOutcome;
    QDate m_backupDay; // only the writer's thread uses it
    bool m_busy = false;
    bool m_stopping = false;
    // Last: it waits for the thread, which uses everything above.
    BackgroundWork m_thread;
};
