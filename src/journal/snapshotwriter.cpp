/*
 * Hands saves from any thread to one worker loop. write() and discard() leave work under m_mutex
 * and wake m_changed; run() takes it and calls the backup and save functions unlocked. Outcomes
 * are stored for takeOutcome() and takeBackupOutcome() to collect once.
 */
#include "snapshotwriter.h"

#include <QMutexLocker>

using namespace Qt::StringLiterals;

SnapshotWriter::SnapshotWriter(const QString& name, Save save, BackUp backUp, std::function<void()> ended)
    : m_save(std::move(save))
    , m_backUp(std::move(backUp))
    , m_ended(std::move(ended))
    , m_thread(BackgroundWork::start({ name, true }, [this](const BackgroundWork::Control&) { run(); }))
{
}

SnapshotWriter::~SnapshotWriter()
{
    {
        const QMutexLocker lock(&m_mutex);
        // Set under the mutex, so run() cannot test the flag and start waiting just after the
        // wake.
        m_stopping = true;
        m_changed.wakeAll();
    }
    // run() returns only once no job waits, so a pending snapshot is written before the members
    // go.
    m_thread.wait();
}

void SnapshotWriter::write(const QString& path, Encode encode, QDate day)
{
    const QMutexLocker lock(&m_mutex);
    // Replaces a job not started yet; a job run() has already taken is unaffected.
    m_next = Job { path, std::move(encode), day };
    m_changed.wakeAll();
}

void SnapshotWriter::discard(std::any value)
{
    const QMutexLocker lock(&m_mutex);
    m_discarded.append(std::move(value));
    m_changed.wakeAll();
}

void SnapshotWriter::waitUntilIdle()
{
    QMutexLocker lock(&m_mutex);
    while (m_next || m_busy)
        m_changed.wait(&m_mutex);
}

std::optional<SnapshotWriter::Outcome> SnapshotWriter::takeOutcome()
{
    const QMutexLocker lock(&m_mutex);
    return std::exchange(m_outcome, std::nullopt);
}

std::optional<SnapshotWriter::Outcome> SnapshotWriter::takeBackupOutcome()
{
    const QMutexLocker lock(&m_mutex);
    return std::exchange(m_backupOutcome, std::nullopt);
}

void SnapshotWriter::run()
{
    QMutexLocker lock(&m_mutex);
    for (;;) {
        // A snapshot still waiting when the writer is to stop is written first: it is the user's last change.
        while (!m_next && m_discarded.isEmpty() && !m_stopping)
            m_changed.wait(&m_mutex);
        if (!m_discarded.isEmpty()) {
            auto discarded = std::exchange(m_discarded, {});
            lock.unlock();
            // Large values are freed without the lock, so write() and the take calls do not wait
            // on it.
            discarded.clear();
            lock.relock();
            continue;
        }
        if (!m_next)
            return;
        auto job = std::move(*m_next);
        m_next.reset();
        // Set before unlocking, so waitUntilIdle() cannot see an empty queue while a write runs.
        m_busy = true;
        lock.unlock();
        std::optional<Outcome> backupOutcome;
        if (job.day.isValid() && job.day != m_backupDay) {
            // Tried once a day: a copy that failed is reported once, not with every save of the day.
            m_backupDay = job.day;
            backupOutcome = m_backUp(job.path, job.day);
        }
        auto outcome = m_save(job.path, job.encode());
        job.encode = {}; // the snapshot's memory goes before the next one is taken
        lock.relock();
        m_busy = false;
        m_outcome = std::move(outcome);
        // Replaced only when a copy was tried, so a later save that day leaves a report not yet
        // taken in place.
        if (backupOutcome)
            m_backupOutcome = std::move(backupOutcome);
        m_changed.wakeAll();
        lock.unlock();
        // Called unlocked, so it may call the take functions without deadlocking on the mutex.
        m_ended();
        lock.relock();
    }
}
