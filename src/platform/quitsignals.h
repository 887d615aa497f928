#pragma once

#include <QObject>

class QSocketNotifier;

// The system's requests to end (SIGTERM at a logout or shutdown, SIGHUP when the terminal goes) as a signal on the
// thread that made this object, so that the app ends the way closing its window ends it, its journal saved, instead
// of dying with a save under way. One at a time; the previous handling returns when it goes.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

Q_SIGNALS:
    // The system asked the app to end; `signal` is its number.
    void quitRequested(int signal);

private:
    void take();

    QSocketNotifier* m_notifier = nullptr;
};
