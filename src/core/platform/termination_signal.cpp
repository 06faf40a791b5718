#include "core/platform/termination_signal.h"

#include <QCoreApplication>
#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace zantiro {

#if defined(Q_OS_UNIX)

namespace {

// [0] is written by the handler, [1] read by the event loop.
int wakeSockets[2] = { -1, -1 };
std::atomic_flag terminationPending = ATOMIC_FLAG_INIT;

// Only async-signal-safe calls here: no Qt, no allocation, no I/O but one write.
extern "C" void onTerminationSignal(int signalNumber)
{
    const int savedErrno = errno;
    if (terminationPending.test_and_set()) {
        std::signal(signalNumber, SIG_DFL);
        std::raise(signalNumber);
    } else {
        const char byte = static_cast<char>(signalNumber);
        [[maybe_unused]] const ssize_t written = ::write(wakeSockets[0], &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

void exitEventLoopOnTermination()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || wakeSockets[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, wakeSockets) != 0) {
        qWarning("Termination signals keep their default action: no socket pair");
        wakeSockets[0] = wakeSockets[1] = -1;
        return;
    }
    for (const int socket : wakeSockets)
        ::fcntl(socket, F_SETFD, FD_CLOEXEC);
    // A full socket must never block the handler: the first byte is all the loop needs.
    ::fcntl(wakeSockets[0], F_SETFL, ::fcntl(wakeSockets[0], F_GETFL) | O_NONBLOCK);

    auto* notifier = new QSocketNotifier(wakeSockets[1], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [notifier] {
        notifier->setEnabled(false);
        char signalNumber = 0;
        if (::read(wakeSockets[1], &signalNumber, 1) != 1)
            signalNumber = SIGTERM;
        // exit(), not quit(): a window refusing to close must not keep the process alive.
        QCoreApplication::exit(128 + signalNumber);
    });

    struct sigaction action { };
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : { SIGTERM, SIGINT })
        ::sigaction(signalNumber, &action, nullptr);
}

#else

void exitEventLoopOnTermination() { }

#endif

} // namespace zantiro
