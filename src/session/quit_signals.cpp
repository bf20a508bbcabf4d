/*
 * Turns signals into a Qt signal through a socket pair: the handler writes a byte to one end, and
 * a notifier on the other wakes the event loop, which drains it and emits quit_requested. The pair
 * is file-wide because a signal handler gets no object pointer.
 */
#include "session/quit_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler may only write to a descriptor; the event loop reads the other end.
int signal_pipe[2] = {-1, -1};
constexpr int HANDLED[] = {SIGTERM, SIGINT, SIGHUP};

void on_signal(int)
{
    const char byte = 1;
    // write may change errno under the code that was interrupted, so it is put back.
    const int saved = errno;
    [[maybe_unused]] const ssize_t n = ::write(signal_pipe[0], &byte, 1);
    errno = saved;
}

}  // namespace

QuitSignals::QuitSignals(QObject* parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signal_pipe) != 0)
        return;  // without it the signals keep their default: the process ends
    ::fcntl(signal_pipe[0], F_SETFL, O_NONBLOCK);
    ::fcntl(signal_pipe[1], F_SETFL, O_NONBLOCK);
    _notifier = new QSocketNotifier(signal_pipe[1], QSocketNotifier::Read, this);
    connect(_notifier, &QSocketNotifier::activated, this, &QuitSignals::_drain);
    struct sigaction action = {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : HANDLED)
        ::sigaction(signal, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    if (signal_pipe[0] < 0)
        return;
    // Default actions return before the descriptors close, so no handler writes to a closed one.
    for (int signal : HANDLED)
        ::signal(signal, SIG_DFL);
    delete _notifier;
    ::close(signal_pipe[0]);
    ::close(signal_pipe[1]);
    signal_pipe[0] = signal_pipe[1] = -1;
}

void QuitSignals::_drain()
{
    char bytes[16];
    // The non-blocking end makes read fail once empty, ending the loop. Twenty waiting bytes take
    // reads of 16 and 4, then emit once.
    while (::read(signal_pipe[1], bytes, sizeof bytes) > 0) {
    }
    emit quit_requested();
}
