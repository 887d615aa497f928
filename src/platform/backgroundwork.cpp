#include "backgroundwork.h"

#include <QMutex>
#include <QThread>
#include <atomic>
#ifdef Q_OS_LINUX
#include <sys/resource.h>
#endif

// What the handle, the work's thread and the calls it posts share. It outlives the handle when the work is let go.
struct BackgroundWork::Control::State {
    std::atomic_bool stopping = false;
    QMutex mutex;
    // Where results go; cleared when nothing is to be handed back any more.
    QObject* context = nullptr;
    // The work's result, waiting to be handed back; set by the work's thread, taken on the context's.
    std::function<void()> handBack;
    std::unique_ptr<QThread> thread;
    Options options;
    // On the handle's thread only.
    bool active = false;
    bool handsBack = false;

    void post(std::function<void()> call)
    {
        const QMutexLocker lock(&mutex);
        if (context)
            QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
    }

    // On the context's thread.
    void deliver()
    {
        std::function<void()> call;
        {
            const QMutexLocker lock(&mutex);
            if (!context || !handBack)
                return;
            call = std::exchange(handBack, {});
            context = nullptr;
        }
        active = false;
        call();
    }

    void forget()
    {
        stopping = true;
        active = false;
        const QMutexLocker lock(&mutex);
        context = nullptr;
        handBack = {};
    }
};

bool BackgroundWork::Control::stopping() const
{
    return m_state->stopping.load(std::memory_order_relaxed);
}

void BackgroundWork::Control::post(std::function<void()> call) const
{
    // Checked again on arrival: a cancel may come between the post and its turn.
    m_state->post([state = m_state, call = std::move(call)] {
        if (state->active && !state->stopping)
            call();
    });
}

BackgroundWork::BackgroundWork(QObject* context, Options options)
    : m_state(std::make_shared<Control::State>())
{
    m_state->context = context;
    m_state->handsBack = context != nullptr;
    m_state->options = std::move(options);
    m_state->active = true;
}

void BackgroundWork::launch(std::function<std::function<void()>(const Control&)> body)
{
    const bool yielding = m_state->options.yielding;
    m_state->thread.reset(QThread::create([state = m_state, yielding, body = std::move(body)]() mutable {
        // Taken out of the thread's function, which lives as long as the thread object the state owns.
        const auto self = std::exchange(state, {});
#ifdef Q_OS_LINUX
        // Qt's priorities do nothing for ordinary threads on Linux; a thread's own niceness does.
        if (yielding)
            setpriority(PRIO_PROCESS, 0, 10);
#endif
        auto handBack = std::exchange(body, {})(Control(self));
        {
            const QMutexLocker lock(&self->mutex);
            if (!self->context)
                return;
            self->handBack = std::move(handBack);
        }
        self->post([self] { self->deliver(); });
    }));
    m_state->thread->setObjectName(m_state->options.name);
    m_state->thread->start(yielding ? QThread::LowPriority : QThread::InheritPriority);
}

BackgroundWork::~BackgroundWork()
{
    if (!m_state)
        return;
    cancel();
    wait();
}

BackgroundWork& BackgroundWork::operator=(BackgroundWork&& other) noexcept
{
    if (this != &other) {
        if (m_state) {
            cancel();
            wait();
        }
        m_state = std::move(other.m_state);
    }
    return *this;
}

bool BackgroundWork::running() const
{
    if (!m_state || !m_state->active)
        return false;
    return m_state->handsBack || !m_state->thread || !m_state->thread->isFinished();
}

void BackgroundWork::stop()
{
    if (m_state)
        m_state->stopping = true;
}

void BackgroundWork::cancel()
{
    if (m_state)
        m_state->forget();
}

void BackgroundWork::wait()
{
    if (m_state && m_state->thread)
        m_state->thread->wait();
}

bool BackgroundWork::wait(std::chrono::milliseconds limit)
{
    return !m_state || !m_state->thread || m_state->thread->wait(QDeadlineTimer(limit));
}

void BackgroundWork::finish()
{
    if (!m_state)
        return;
    wait();
    m_state->deliver();
}

void BackgroundWork::release()
{
    if (!m_state)
        return;
    m_state->forget();
    // The thread holds the state, not the state the thread: the thread object goes by itself once it ends.
    auto* thread = m_state->thread.release();
    m_state.reset();
    if (!thread)
        return;
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    if (thread->isFinished())
        delete thread;
}
