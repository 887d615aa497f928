#include "singleinstance.h"

#include "privatefiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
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

// The journal's path with every link resolved, also before its folder exists: the same journal reached through a
// symbolic link must find the same owner, and the first start, which makes the folder, must find the same key as
// later ones.
QString canonicalJournal(const QString& path)
{
    const QFileInfo info(path);
    QStringList rest { info.fileName() };
    auto folder = QDir::cleanPath(info.absolutePath());
    for (;;) {
        const auto canonical = QFileInfo(folder).canonicalFilePath();
        if (!canonical.isEmpty()) {
            rest.prepend(canonical);
            break;
        }
        const QFileInfo missing(folder);
        if (missing.absolutePath() == folder) {
            rest.prepend(folder);
            break;
        }
        rest.prepend(missing.fileName());
        folder = missing.absolutePath();
    }
    return rest.join(u'/');
}

// Named after the journal and the user, so that other journals and other users each have their own lock and socket.
QString key(const QString& journal)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QFile::encodeName(canonicalJournal(journal)));
    hash.addData("\n");
    hash.addData(user());
    return u"velamora-"_s + QString::fromLatin1(hash.result().toHex().left(32));
}

// The user's own runtime folder: private, on the local machine, and emptied at every boot, so a lock there never
// outlives the system it was taken on.
QString runtimeFolder()
{
#ifdef Q_OS_LINUX
    const auto runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir::cleanPath(runtime);
#endif
    return {};
}

QString serverName(const QString& journal)
{
    const auto name = key(journal);
    // The runtime folder keeps the socket out of the shared temporary folder, where anyone could take its name first.
    // A socket's path is short on every system; a very deep runtime folder falls back to Qt's place.
    if (const auto runtime = runtimeFolder(); !runtime.isEmpty()) {
        const auto path = QDir(runtime).filePath(name);
        if (QFile::encodeName(path).size() < 100)
            return path;
    }
    return name;
}

QString lockFolder()
{
    if (const auto runtime = runtimeFolder(); !runtime.isEmpty())
        return runtime;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)).filePath(u"Velamora"_s);
}

}

SingleInstance::SingleInstance(const QString& path, QObject* parent)
    : QObject(parent)
    , m_path(path)
    , m_lockPath(lockPath(path))
    , m_lock(m_lockPath)
{
    // The lock is held as long as the app runs, so its age says nothing: it is stale only when its owner is gone,
    // which QLockFile tells by the process id, the host and the program written into it.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockPath(const QString& path)
{
    return QDir(lockFolder()).filePath(key(path) + u".lock"_s);
}

QString SingleInstance::blockedText() const
{
    return QCoreApplication::translate("VelamoraApp",
        "Velamora kann nicht starten, weil die Sperrdatei %1 nicht ersetzt werden kann. Lösche sie und starte "
        "Velamora noch einmal.")
        .arg(QDir::toNativeSeparators(m_lockPath));
}

SingleInstance::Claim SingleInstance::claim()
{
    m_serverName = serverName(m_path);
    PrivateFiles::makeFolder(QFileInfo(m_lockPath).absolutePath());

    const QDeadlineTimer deadline(answerWaitMs);
    for (;;) {
        // A lock that stays although no running start holds it.
        bool stuck = false;
        bool replaced = false;
        const auto replace = [&] { (removeStale() ? replaced : stuck) = true; };
        // QLockFile reads what stands under the lock's name: a pipe there would block it, and only a regular file can
        // be a lock at all. Whatever else stands there was never made by a start of the app.
        const QFileInfo existing(m_lockPath);
        if (existing.isSymLink() || (existing.exists() && !existing.isFile())) {
            replace();
        } else if (m_lock.tryLock(0)) {
            PrivateFiles::restrict(m_lockPath);
            listen();
            return Claim::Owner;
        } else if (m_lock.error() != QLockFile::LockFailedError) {
            // No lock can be made at all (a folder the app may not write, say).
            stuck = true;
        } else {
            if (activateOwner(deadline))
                return Claim::Activated;
            if (!ownerRuns())
                replace();
        }
        if (deadline.hasExpired())
            return stuck ? Claim::Blocked : Claim::Unanswered;
        if (!replaced)
            QThread::msleep(retryMs);
    }
}

bool SingleInstance::ownerRuns() const
{
    // QLockFile has judged the lock fresh. That holds for a lock it can read and that names a process of this program
    // that runs here, and also for a lock it cannot read or that names another machine; only the first counts.
    qint64 pid = 0;
    QString host;
    QString app;
    if (!m_lock.getLockInfo(&pid, &host, &app) || pid <= 0 || host.isEmpty() || host != QSysInfo::machineHostName())
        return false;
#ifdef Q_OS_UNIX
    // A lock QLockFile could not clear away may still name a process that has ended.
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
#endif
    return true;
}

bool SingleInstance::removeStale()
{
    const QFileInfo existing(m_lockPath);
    if (existing.isSymLink())
        return QFile::remove(m_lockPath);
    if (existing.isDir())
        return QDir().rmdir(m_lockPath);
    if (!existing.isFile())
        return QFile::remove(m_lockPath) || !QFileInfo(m_lockPath).exists();
    // QLockFile removes it only while no start holds it, so a start that has just made its lock and is still writing
    // it keeps it.
    return m_lock.removeStaleLockFile() || !QFileInfo::exists(m_lockPath);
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
