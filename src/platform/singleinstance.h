#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

class QDeadlineTimer;
class QLocalServer;

// One running app per journal: the first start holds a lock and listens for later starts, which ask it to bring its
// window forward instead of opening the journal a second time. The lock lives in the user's runtime folder (or, where
// the system has none, the cache folder), named after the journal, so a journal folder the app cannot write still
// keeps a second start away, and nothing beside the journal can lock the user out.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Claim {
        // This start holds the journal and listens for later ones.
        Owner,
        // Another start holds the journal and has been asked to bring its window forward.
        Activated,
        // Another start holds the journal but did not answer in time.
        Unanswered,
        // No lock could be taken, and none of a running start is in the way: blockedText() tells why.
        Blocked,
    };
    Q_ENUM(Claim)

    // Guards the file at `path`; nothing is touched before claim().
    explicit SingleInstance(const QString& path, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Decides which start this is. It returns at once for the owner and waits about two seconds at most for the
    // answer of another start. Call it once, with the application object in place.
    [[nodiscard]] Claim claim();

    // After Blocked: the message for the user, naming the lock file and what to do about it.
    [[nodiscard]] QString blockedText() const;

    // The lock file that guards `path`.
    [[nodiscard]] static QString lockPath(const QString& path);

Q_SIGNALS:
    // A later start asked this one to bring its window forward.
    void activationRequested();

private:
    // Asks the owner to bring its window forward; true once it confirmed that before the deadline.
    bool activateOwner(const QDeadlineTimer& deadline);
    // True when the lock names a process that runs on this machine.
    bool ownerRuns() const;
    // Removes a lock that no running start holds; false when it stays.
    bool removeStale();
    void listen();
    void answerPending();

    QString m_path;
    QString m_lockPath;
    QLockFile m_lock;
    QString m_serverName;
    QLocalServer* m_server = nullptr;
};
