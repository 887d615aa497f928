#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// A later start sends the request; the owner answers once it has told its window to come forward.
constexpr QByteArrayView request = "velamora activate\n";
constexpr QByteArrayView answer = "velamora activated\n";
// How long a later start waits for the owner. A frozen owner accepts the connection (the system does that for it)
// but never answers, and the user should not wait long to hear about it.
constexpr int answerWaitMs = 2000;
// The pause between attempts: the lock may just be released, or the owner may not listen yet.
constexpr int retryMs = 50;

QByteArray user()
{
#ifdef Q_OS_UNIX
    return QByteArray::number(qint64(::getuid()));
#else
    return qgetenv("USERNAME");
#endif
}

// Named after the lock and the user, so that other journals and other users each have their own.
QString serverName(const QString& lockPath)
{
    const QFileInfo lock(lockPath);
    // The same journal reached through a symbolic link must find the same owner.
    auto folder = lock.dir().canonicalPath();
    if (folder.isEmpty())
        folder = lock.absolutePath();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QFile::encodeName(QDir(folder).filePath(lock.fileName())));
    hash.addData("\n");
    hash.addData(user());
    const auto name = u"velamora-"_s + QString::fromLatin1(hash.result().toHex().left(32));
#ifdef Q_OS_LINUX
    // The user's own runtime folder keeps the socket out of the shared temporary folder, where anyone could take its
    // name first. A socket's path is short on every system; a very deep runtime folder falls back to Qt's place.
    const auto runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        const auto path = QDir(runtime).filePath(name);
        if (QFile::encodeName(path).size() < 100)
            return path;
    }
#endif
    return name;
}

}

SingleInstance::SingleInstance(const QString& path, QObject* parent)
    : QObject(parent)
    , m_path(path)
    , m_lock(lockPath(path))
{
    // The lock is held as long as the app runs, so its age says nothing: it is stale only when its owner is gone,
    // which QLockFile tells by the process id, the host and the program written into it.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockPath(const QString& path)
{
    return path + u".lock"_s;
}

SingleInstance::Claim SingleInstance::claim()
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    m_serverName = serverName(lockPath(m_path));

    const QDeadlineTimer deadline(answerWaitMs);
    for (;;) {
        // The short wait doubles as the pause between attempts.
        if (m_lock.tryLock(retryMs)) {
            listen();
            return Claim::Owner;
        }
        // No lock can be made here (a read-only folder, say). The journal cannot be saved there either, and tells
        // the user so itself; refusing to start would only hide that.
        if (m_lock.error() != QLockFile::LockFailedError)
            return Claim::Owner;
        if (activateOwner(deadline))
            return Claim::Activated;
        if (deadline.hasExpired())
            return Claim::Unanswered;
    }
}

bool SingleInstance::activateOwner(const QDeadlineTimer& deadline)
{
    const auto remaining = [&deadline] { return int(qMax<qint64>(0, deadline.remainingTime())); };
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(remaining()))
        return false;
    socket.write(request.data(), request.size());
    if (socket.bytesToWrite() > 0 && !socket.waitForBytesWritten(remaining()))
        return false;
    QByteArray reply;
    while (!reply.contains('\n') && reply.size() <= answer.size()) {
        if (!socket.waitForReadyRead(remaining()))
            return false;
        reply += socket.readAll();
    }
    return reply == answer;
}

void SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left behind by an owner that was killed would refuse the name. Holding the lock, this start is the
    // only one that may listen under it.
    QLocalServer::removeServer(m_serverName);
    // Without the server, later starts still find the lock and tell the user that the app runs already.
    if (!m_server->listen(m_serverName))
        return;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::answerPending);
}

void SingleInstance::answerPending()
{
    while (auto* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto read = [this, socket] {
            if (!socket->canReadLine()) {
                // Whatever talks at length without a line break is not a start of this app.
                if (socket->bytesAvailable() > 2 * request.size()) {
                    socket->abort();
                    socket->deleteLater();
                }
                return;
            }
            if (socket->readLine() == request) {
                Q_EMIT activationRequested();
                socket->write(answer.data(), answer.size());
            }
            socket->disconnectFromServer();
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        read();
    }
}
