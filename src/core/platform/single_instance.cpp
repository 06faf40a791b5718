#include "core/platform/single_instance.h"

#include "core/platform/private_files.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThread>

#include <utility>

#ifdef Q_OS_UNIX
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcInstance, "zantiro.instance")

namespace zantiro {

namespace {

const QByteArray kShow = QByteArrayLiteral("show\n");
// The running one may hold the lock a moment before it listens: it is asked again until then.
constexpr int kWaitMs = 2000;
constexpr int kRetryMs = 50;
// What a Unix socket's path may hold (sun_path, less its end).
constexpr qsizetype kMaxSocketPath = 100;

#ifdef Q_OS_UNIX
// A listener only the user can have put there: the socket is the user's, and so is its peer.
bool ownedByUs(const QString& path)
{
    const QFileInfo socket(path);
    return !socket.exists() || socket.ownerId() == uint(::geteuid());
}

bool peerIsUs(const QLocalSocket& socket)
{
#ifdef SO_PEERCRED
    ucred peer {};
    socklen_t size = sizeof(peer);
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == ::geteuid();
#else
    Q_UNUSED(socket);
    return true;
#endif
}

// The profile's lock is the kernel's (flock), held as long as the descriptor is open: it ends with
// its process however that ends, so a crashed app's is free at once. Not QLockFile, which writes
// its lock to the disk before going on (fdatasync): on a busy disk that held the window back by
// tens of milliseconds, up to half a second, at every start. QLockFile takes the same lock, so an
// app holding one is seen; the file says who holds it, as QLockFile's does.
enum class Locked { taken, held, failed };

Locked lockProfile(const QString& path, int* descriptor)
{
    *descriptor = -1;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        qCWarning(lcInstance) << "instance lock unavailable:" << qt_error_string(errno);
        return Locked::failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Locked::held;
        qCWarning(lcInstance) << "instance lock unavailable:" << qt_error_string(error);
        return Locked::failed;
    }
    const QByteArray holder = QByteArray::number(QCoreApplication::applicationPid()) + '\n'
        + QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
    if (::ftruncate(fd, 0) != 0 || ::write(fd, holder.constData(), size_t(holder.size())) != holder.size())
        qCWarning(lcInstance) << "instance lock taken, its holder not written";
    *descriptor = fd;
    return Locked::taken;
}
#endif

} // namespace

SingleInstance::SingleInstance(QString profileFolder, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(profileFolder))
{
}

SingleInstance::~SingleInstance()
{
#ifdef Q_OS_UNIX
    // The file stays: one removed while another start opens it would let a third lock a new one.
    if (m_lockFd >= 0)
        ::close(m_lockFd);
#endif
}

QString SingleInstance::serverName(const QString& profileFolder)
{
    const QString cleaned = QDir::cleanPath(QDir(profileFolder).absolutePath());
    const QByteArray digest
        = QCryptographicHash::hash(cleaned.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    const QString name = QStringLiteral("zantiro-") + QString::fromLatin1(digest);
#ifdef Q_OS_UNIX
    // Not the shared temporary folder, where anyone may listen first under a name anyone can work
    // out: the runtime folder is the user's alone (Qt checks its owner and its mode).
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty()) {
        const QString path = QDir(runtime).filePath(name + QStringLiteral(".sock"));
        if (path.toLocal8Bit().size() <= kMaxSocketPath)
            return path;
    }
    const QString inProfile = QDir(cleaned).filePath(QStringLiteral("instance.sock"));
    return inProfile.toLocal8Bit().size() <= kMaxSocketPath ? inProfile : QString();
#else
    // A named pipe of the user's session, its rights the user's alone (UserAccessOption).
    return name;
#endif
}

QString SingleInstance::unansweredWords()
{
    return QStringLiteral("Zantiro est déjà ouvert sur ce profil, mais cette fenêtre ne répond pas. "
                          "Attendez qu'elle réponde ou fermez-la, puis relancez Zantiro.");
}

SingleInstance::Claim SingleInstance::claim()
{
    if (!makePrivateFolder(m_folder)) {
        qCWarning(lcInstance) << "profile folder not writable, no instance lock";
        return Claim::unchecked;
    }
    const QString lockPath = QDir(m_folder).filePath(QStringLiteral("instance.lock"));
#ifdef Q_OS_UNIX
    switch (lockProfile(lockPath, &m_lockFd)) {
    case Locked::taken:
        keepPrivate(lockPath);
        listen();
        return Claim::ours;
    case Locked::failed:
        return Claim::unchecked;
    case Locked::held:
        break;
    }
#else
    m_lock = std::make_unique<QLockFile>(lockPath);
    // A lock is stale only once its process is gone; a live one never expires.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        keepPrivate(lockPath);
        listen();
        return Claim::ours;
    }
    if (m_lock->error() != QLockFile::LockFailedError) {
        qCWarning(lcInstance) << "instance lock unavailable:" << m_lock->error();
        m_lock.reset();
        return Claim::unchecked;
    }
    m_lock.reset();
#endif
    // A socket not there yet fails at once: the tries are spread over the whole wait.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (askTheRunningOne())
            return Claim::handedOver;
        if (waited.elapsed() >= kWaitMs)
            break;
        QThread::msleep(kRetryMs);
    }
    // The lock's holder answers no one (stuck, or starting): still never a second app on it.
    qCWarning(lcInstance) << "the app running on this profile did not answer";
    return Claim::unanswered;
}

bool SingleInstance::askTheRunningOne() const
{
    const QString name = serverName(m_folder);
    if (name.isEmpty())
        return false;
#ifdef Q_OS_UNIX
    if (!ownedByUs(name)) {
        qCWarning(lcInstance) << "a listener of another user on the profile's socket: refused";
        return false;
    }
#endif
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kRetryMs))
        return false;
#ifdef Q_OS_UNIX
    if (!peerIsUs(socket)) {
        qCWarning(lcInstance) << "a listener of another user on the profile's socket: refused";
        socket.abort();
        return false;
    }
#endif
    socket.write(kShow);
    const bool sent = socket.waitForBytesWritten(kWaitMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kWaitMs);
    return sent;
}

void SingleInstance::listen()
{
    const QString name = serverName(m_folder);
    if (name.isEmpty()) {
        qCWarning(lcInstance) << "no private place for the socket: other starts cannot hand over";
        return;
    }
    // The lock is ours: a socket left under the name is a crashed app's.
    QLocalServer::removeServer(name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        qCWarning(lcInstance) << "cannot listen for other starts:" << m_server->errorString();
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains('\n'))
                    Q_EMIT activationRequested();
            });
        }
    });
}

} // namespace zantiro
