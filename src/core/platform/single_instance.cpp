#include "core/platform/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>

#include <utility>

Q_LOGGING_CATEGORY(lcInstance, "zantiro.instance")

namespace zantiro {

namespace {

const QByteArray kShow = QByteArrayLiteral("show\n");
constexpr int kWaitMs = 2000;
// The running one may hold the lock a moment before it listens: a few tries cover it.
constexpr int kTries = 10;

} // namespace

SingleInstance::SingleInstance(QString profileFolder, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(profileFolder))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName(const QString& profileFolder)
{
    const QByteArray folder = QDir::cleanPath(QDir(profileFolder).absolutePath()).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("zantiro-") + QString::fromLatin1(digest);
}

SingleInstance::Claim SingleInstance::claim()
{
    if (!QDir().mkpath(m_folder)) {
        qCWarning(lcInstance) << "profile folder not writable, no instance lock";
        return Claim::unchecked;
    }
    m_lock = std::make_unique<QLockFile>(QDir(m_folder).filePath(QStringLiteral("instance.lock")));
    // A lock is stale only once its process is gone; a live one never expires.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        listen();
        return Claim::ours;
    }
    if (m_lock->error() != QLockFile::LockFailedError) {
        qCWarning(lcInstance) << "instance lock unavailable:" << m_lock->error();
        m_lock.reset();
        return Claim::unchecked;
    }
    m_lock.reset();
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (askTheRunningOne())
            return Claim::handedOver;
    }
    // The lock's holder answers no one (stuck, or starting): still never a second app on it.
    qCWarning(lcInstance) << "the app running on this profile did not answer";
    return Claim::handedOver;
}

bool SingleInstance::askTheRunningOne() const
{
    QLocalSocket socket;
    socket.connectToServer(serverName(m_folder));
    if (!socket.waitForConnected(kWaitMs / kTries))
        return false;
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
