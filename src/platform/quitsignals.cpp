#include "quitsignals.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
constexpr std::array handled { SIGTERM, SIGHUP };
// The handler may do next to nothing: it hands the signal's number to the event loop through this pair.
std::array<int, 2> pair { -1, -1 };
std::array<struct sigaction, handled.size()> previous {};

void handle(int signal)
{
    const auto saved = errno;
    const auto byte = char(signal);
    // Full only when a flood of signals came, and one of them in the pair is enough.
    [[maybe_unused]] const auto written = ::write(pair[0], &byte, 1);
    errno = saved;
}
#endif

}

QuitSignals::QuitSignals(QObject* parent)
    : QObject(parent)
{
#ifdef Q_OS_UNIX
    if (pair[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair.data()) != 0)
        return;
    ::fcntl(pair[0], F_SETFL, ::fcntl(pair[0], F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(pair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::take);
    for (size_t i = 0; i < handled.size(); ++i) {
        struct sigaction action { };
        action.sa_handler = handle;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(handled[i], &action, &previous[i]);
    }
#endif
}

QuitSignals::~QuitSignals()
{
#ifdef Q_OS_UNIX
    if (!m_notifier)
        return;
    for (size_t i = 0; i < handled.size(); ++i)
        ::sigaction(handled[i], &previous[i], nullptr);
    delete m_notifier;
    ::close(pair[0]);
    ::close(pair[1]);
    pair = { -1, -1 };
#endif
}

void QuitSignals::take()
{
#ifdef Q_OS_UNIX
    char byte = 0;
    if (::read(pair[1], &byte, 1) == 1)
        Q_EMIT quitRequested(int(byte));
#endif
}
