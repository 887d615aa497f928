#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <type_traits>

// The one way the app runs work away from the window's thread: on a thread of its own, asked to stop by cancel(), its
// result handed back to the thread of a context object (the window's thread for everything the screens own). A result
// is never handed back once the work is cancelled or let go, or its handle or context is gone, so the work holds
// copies and never the objects that asked for it.
//
// The handle belongs to the thread that started the work; when it goes, it cancels the work and waits for its thread,
// unless the work was let go (release()).
class BackgroundWork {
public:
    struct Options {
        // The thread's name, as a debugger shows it.
        QString name;
        // The window's thread wins the core: on a machine with few cores, a long encoding must not take frames away.
        bool yielding = false;
    };

    // What the work sees of its handle, on the work's thread.
    class Control {
    public:
        // True once the work is to stop: it returns soon, with whatever it has.
        [[nodiscard]] bool stopping() const;
        // Runs `call` on the context's thread, unless the work is cancelled or let go by the time it gets there.
        void post(std::function<void()> call) const;

    private:
        friend class BackgroundWork;
        struct State;
        explicit Control(std::shared_ptr<State> state)
            : m_state(std::move(state))
        {
        }
        std::shared_ptr<State> m_state;
    };

    BackgroundWork() = default;
    ~BackgroundWork();
    BackgroundWork(BackgroundWork&& other) noexcept = default;
    // Ends the work held before as the destructor does.
    BackgroundWork& operator=(BackgroundWork&& other) noexcept;
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Runs `work(const Control&)` and hands what it returns to `done` on `context`'s thread (`done()` for a work that
    // returns nothing). What `work` captures is let go on the work's thread.
    template <typename Work, typename Done>
    [[nodiscard]] static BackgroundWork start(QObject* context, Options options, Work work, Done done)
    {
        BackgroundWork handle(context, std::move(options));
        handle.launch([work = std::move(work), done = std::move(done)](const Control& control) mutable {
            using Result = std::invoke_result_t<Work&, const Control&>;
            auto local = std::move(work);
            if constexpr (std::is_void_v<Result>) {
                local(control);
                return std::function<void()>(std::move(done));
            } else {
                return std::function<void()>(
                    [done = std::move(done), result = local(control)]() mutable { done(std::move(result)); });
            }
        });
        return handle;
    }

    // Runs `work(const Control&)` without handing anything back: wait() for it, and read what it wrote.
    template <typename Work> [[nodiscard]] static BackgroundWork start(Options options, Work work)
    {
        return start(nullptr, std::move(options), std::move(work), [] {});
    }

    // Started, and neither handed back nor cancelled nor let go yet.
    [[nodiscard]] bool running() const;
    // Asks the work to stop; what it returns then (that it stopped, say) is still handed back. Does not wait.
    void stop();
    // Asks the work to stop; nothing is handed back after this. Does not wait.
    void cancel();
    // Blocks until the work's thread has ended.
    void wait();
    // Blocks until the work's thread has ended or `limit` has passed; true when it ended. For work that may hang in a
    // call of a library: wait a moment, then release() it.
    bool wait(std::chrono::milliseconds limit);
    // Blocks until the work has ended, then hands its result back at once instead of later; on the context's thread.
    void finish();
    // Leaves the work to end on its own, asked to stop and with nothing handed back, and forgets it: for work stuck in
    // a read that no one should wait for. Its thread goes once it ends.
    void release();

private:
    BackgroundWork(QObject* context, Options options);
    void launch(std::function<std::function<void()>(const Control&)> body);

    std::shared_ptr<Control::State> m_state;
};
