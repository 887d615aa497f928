#include "snapshotwriter.h"

#include <QMutexLocker>

using namespace Qt::StringLiterals;

SnapshotWriter::SnapshotWriter(Save save, BackUp backUp, std::function<void()> ended)
    : m_save(std::move(save))
    , m_backUp(std::move(backUp))
    , m_ended(std::move(ended))
{
    m_thread.reset(QThread::create([this] { run(); }));
    m_thread->setObjectName(u"snapshot writer"_s);
    m_thread->start(QThread::LowPriority);
}

SnapshotWriter::~SnapshotWriter()
{
    {
        const QMutexLocker lock(&m_mutex);
        m_stopping = true;
        m_changed.wakeAll();
    }
    m_thread->wait();
}

void SnapshotWriter::write(const QString& path, QByteArray data, QDate day)
{
    const QMutexLocker lock(&m_mutex);
    m_next = Job { path, std::move(data), day };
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
        while (!m_next && !m_stopping)
            m_changed.wait(&m_mutex);
        if (!m_next)
            return;
        auto job = std::move(*m_next);
        m_next.reset();
        m_busy = true;
        lock.unlock();
        std::optional<Outcome> backupOutcome;
        if (job.day.isValid() && job.day != m_backupDay) {
            // Tried once a day: a copy that failed is reported once, not with every save of the day.
            m_backupDay = job.day;
            backupOutcome = m_backUp(job.path, job.day);
        }
        auto outcome = m_save(job.path, job.data);
        job.data.clear();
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
