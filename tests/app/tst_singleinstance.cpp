// Real starts of the app on one journal in a throwaway home: a second start brings the first forward and ends, the
// lock of a killed app does not count, a frozen app is reported without the second start touching the journal, no
// lock that belongs to no running app keeps the user out, and the system's request to end is a close.

#include "platform/singleinstance.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QByteArray journalJson
    = R"json([{"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","date":755951400.25,"question":"Wie wird mein neuer Job?",)json"
      R"json("mode":"Sechs Zahlen","numbers":[12,7,3,45,9,21],"cards":[13,28,10],"essence":16,"root":7,)json"
      R"json("steps":["Karte 1: 12 × 7 = 84 | 84 mod 36 = 12 | + 1 = Karte 13 (Das Kind)"],"interpretation":""}])json";

// What a second start must leave alone: the names in the journal's folder, the journal's bytes and its time.
struct FolderState {
    QStringList names;
    QByteArray journal;
    QDateTime modified;
};

qint64 lockOwner(const QString& lockPath)
{
    qint64 pid = 0;
    QString host;
    QString app;
    return QLockFile(lockPath).getLockInfo(&pid, &host, &app) ? pid : 0;
}

int mode(const QString& path)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Asks as a later start would, and lets go again at once.
SingleInstance::Claim probe(const QString& journal)
{
    SingleInstance instance(journal);
    return instance.claim();
}

}

class TestSingleInstance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void secondStartBringsTheFirstForward();
    void lockOfAKilledAppDoesNotCount();
    void frozenAppIsReported_data();
    void frozenAppIsReported();
    void locksOfNoRunningApp_data();
    void locksOfNoRunningApp();
    void lockOfARunningProcessCounts();
    void lockThatCannotBeReplaced();
    void readOnlyJournalFolder();
    void terminateIsAClose_data();
    void terminateIsAClose();

private:
    [[nodiscard]] QString journal() const { return m_home->filePath(u"share/Velamora/tagebuch.json"_s); }
    [[nodiscard]] QString lock() const { return SingleInstance::lockPath(journal()); }
    void writeJournal() const;
    QProcess& start(const QString& language = u"de"_s);
    void waitUntilAnswering(const QProcess& app) const;
    [[nodiscard]] FolderState folderState() const;
    void compareWith(const FolderState& before) const;

    std::unique_ptr<QTemporaryDir> m_home;
    std::vector<std::unique_ptr<QProcess>> m_apps;
};

void TestSingleInstance::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    // The apps' sockets stay in the throwaway home; this process looks for them there too.
    const auto runtime = m_home->filePath(u"runtime"_s);
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
}

void TestSingleInstance::cleanup()
{
    for (const auto& app : m_apps) {
        if (app->state() == QProcess::NotRunning)
            continue;
        ::kill(pid_t(app->processId()), SIGCONT);
        app->kill();
        app->waitForFinished();
    }
    m_apps.clear();
    m_home.reset();
}

void TestSingleInstance::writeJournal() const
{
    QVERIFY(QDir().mkpath(QFileInfo(journal()).absolutePath()));
    QFile file(journal());
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(journalJson), journalJson.size());
}

QProcess& TestSingleInstance::start(const QString& language)
{
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, m_home->path());
    environment.insert(u"XDG_DATA_HOME"_s, m_home->filePath(u"share"_s));
    environment.insert(u"XDG_CONFIG_HOME"_s, m_home->filePath(u"config"_s));
    environment.insert(u"XDG_CACHE_HOME"_s, m_home->filePath(u"cache"_s));
    environment.insert(u"XDG_RUNTIME_DIR"_s, m_home->filePath(u"runtime"_s));
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"LANGUAGE"_s, language);
    auto& app = *m_apps.emplace_back(std::make_unique<QProcess>());
    app.setProcessEnvironment(environment);
    app.start(QStringLiteral(VELAMORA_BINARY), {});
    return app;
}

// Until its window is up, an app holds the journal but does not answer yet.
void TestSingleInstance::waitUntilAnswering(const QProcess& app) const
{
    const auto pid = app.processId();
    QVERIFY(pid > 0);
    QTRY_COMPARE_WITH_TIMEOUT(lockOwner(lock()), pid, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(probe(journal()), SingleInstance::Claim::Activated, 60000);
}

FolderState TestSingleInstance::folderState() const
{
    const QFileInfo info(journal());
    QFile file(journal());
    return { QDir(info.absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(),
        info.exists() ? info.fileTime(QFileDevice::FileModificationTime) : QDateTime() };
}

void TestSingleInstance::compareWith(const FolderState& before) const
{
    const auto after = folderState();
    QCOMPARE(after.names, before.names);
    QCOMPARE(after.journal, before.journal);
    QCOMPARE(after.modified, before.modified);
}

void TestSingleInstance::secondStartBringsTheFirstForward()
{
    writeJournal();
    auto& first = start();
    waitUntilAnswering(first);
    if (QTest::currentTestFailed())
        return;
    const auto before = folderState();
    // The lock lives outside the journal's folder, private to the user.
    QCOMPARE(before.names, QStringList { u"tagebuch.json"_s });
    QCOMPARE(mode(lock()), 0600);

    auto& second = start();
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY2(!second.readAllStandardError().contains("Velamora"), "the second start reported a problem");

    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(lockOwner(lock()), first.processId());
    compareWith(before);
}

// A killed app leaves its lock, naming a process that is gone, and its socket behind.
void TestSingleInstance::lockOfAKilledAppDoesNotCount()
{
    writeJournal();
    auto& killed = start();
    waitUntilAnswering(killed);
    if (QTest::currentTestFailed())
        return;
    const auto killedPid = killed.processId();
    killed.kill();
    QVERIFY(killed.waitForFinished());
    QCOMPARE(lockOwner(lock()), killedPid);

    auto& next = start();
    waitUntilAnswering(next);
    if (QTest::currentTestFailed())
        return;

    auto& third = start();
    QVERIFY(third.waitForFinished(30000));
    QCOMPARE(third.exitStatus(), QProcess::NormalExit);
    QCOMPARE(third.exitCode(), 0);
    QCOMPARE(next.state(), QProcess::Running);
}

void TestSingleInstance::frozenAppIsReported_data()
{
    QTest::addColumn<bool>("withJournal");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("message");
    QTest::newRow("journal") << true << u"de"_s << u"Velamora läuft bereits."_s;
    // Not even created: the running app has not saved anything yet.
    QTest::newRow("no journal yet") << false << u"de"_s << u"Velamora läuft bereits."_s;
    QTest::newRow("English") << true << u"en"_s << u"Velamora is already running."_s;
}

void TestSingleInstance::frozenAppIsReported()
{
    QFETCH(bool, withJournal);
    QFETCH(QString, language);
    QFETCH(QString, message);

    if (withJournal)
        writeJournal();
    auto& first = start();
    waitUntilAnswering(first);
    if (QTest::currentTestFailed())
        return;
    const auto before = folderState();
    QCOMPARE(before.names.contains(u"tagebuch.json"_s), withJournal);
    QCOMPARE(::kill(pid_t(first.processId()), SIGSTOP), 0);

    auto& second = start(language);
    QString errors;
    QTRY_VERIFY2_WITH_TIMEOUT(
        (errors += QString::fromUtf8(second.readAllStandardError())).contains(message), qPrintable(errors), 30000);
    // The message waits for the user; whatever the second start did until now is on the disk.
    second.kill();
    QVERIFY(second.waitForFinished());
    compareWith(before);

    // Woken again, the first app is still the one that answers, its lock untouched.
    QCOMPARE(::kill(pid_t(first.processId()), SIGCONT), 0);
    QCOMPARE(lockOwner(lock()), first.processId());
    waitUntilAnswering(first);
}

// Whatever stands under the lock's name without a running app of this machine behind it is replaced: the start owns
// the journal, and its lock is a proper one.
void TestSingleInstance::locksOfNoRunningApp_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("empty") << u"empty"_s;
    QTest::newRow("garbage") << u"garbage"_s;
    QTest::newRow("binary") << u"binary"_s;
    QTest::newRow("directory") << u"directory"_s;
    QTest::newRow("dangling link") << u"dangling link"_s;
    QTest::newRow("link to a file") << u"link to a file"_s;
    QTest::newRow("pipe") << u"pipe"_s;
    QTest::newRow("another host") << u"another host"_s;
    QTest::newRow("process gone") << u"process gone"_s;
    QTest::newRow("process of another program") << u"process of another program"_s;
}

void TestSingleInstance::locksOfNoRunningApp()
{
    QFETCH(QString, kind);
    const auto path = lock();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    const auto writeLock = [&path](const QByteArray& data) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
    };
    const auto host = QSysInfo::machineHostName().toUtf8();
    if (kind == u"empty"_s) {
        QVERIFY(writeLock({}));
    } else if (kind == u"garbage"_s) {
        QVERIFY(writeLock("Velamora läuft\nnicht\n"));
    } else if (kind == u"binary"_s) {
        QVERIFY(writeLock(QByteArray(5000, '\xff')));
    } else if (kind == u"directory"_s) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == u"dangling link"_s) {
        QVERIFY(QFile::link(m_home->filePath(u"nirgends"_s), path));
    } else if (kind == u"link to a file"_s) {
        const auto target = m_home->filePath(u"fremd.txt"_s);
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("fremd") == 5);
        file.close();
        QVERIFY(QFile::link(target, path));
    } else if (kind == u"pipe"_s) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == u"another host"_s) {
        QVERIFY(writeLock(QByteArray::number(QCoreApplication::applicationPid()) + "\nvelamora\nanderer-rechner\n"));
    } else if (kind == u"process gone"_s) {
        QProcess gone;
        gone.start(u"true"_s, {});
        QVERIFY(gone.waitForFinished());
        QVERIFY(writeLock(QByteArray::number(gone.processId()) + "\nvelamora\n" + host + "\n"));
    } else {
        // This test's own process runs, but is no Velamora.
        QVERIFY(writeLock(QByteArray::number(QCoreApplication::applicationPid()) + "\nvelamora\n" + host + "\n"));
    }

    SingleInstance instance(journal());
    QCOMPARE(instance.claim(), SingleInstance::Claim::Owner);
    QCOMPARE(lockOwner(path), QCoreApplication::applicationPid());
    QVERIFY(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
    QCOMPARE(mode(path), 0600);
    // Nothing of it reached beyond the lock's own name.
    QVERIFY(!QFileInfo::exists(m_home->filePath(u"nirgends"_s)));
    if (kind == u"link to a file"_s) {
        QFile file(m_home->filePath(u"fremd.txt"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("fremd"));
    }
}

// A lock that names a process of this machine which still runs is that process's, as long as it runs: the start waits
// for an answer and then says that the app runs already, leaving the lock alone.
void TestSingleInstance::lockOfARunningProcessCounts()
{
    QProcess running;
    running.start(u"sleep"_s, { u"60"_s });
    QVERIFY(running.waitForStarted());
    const auto path = lock();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    const auto data
        = QByteArray::number(running.processId()) + "\n/usr/bin/sleep\n" + QSysInfo::machineHostName().toUtf8() + "\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(data) == data.size());
    }
    QCOMPARE(probe(journal()), SingleInstance::Claim::Unanswered);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), data);
    running.kill();
    running.waitForFinished();
}

// What stands under the lock's name and cannot be removed is named in the message, with what to do; the app does not
// claim to run already.
void TestSingleInstance::lockThatCannotBeReplaced()
{
    writeJournal();
    const auto path = lock();
    QVERIFY(QDir().mkpath(path + u"/Inhalt"_s));
    {
        SingleInstance instance(journal());
        QCOMPARE(instance.claim(), SingleInstance::Claim::Blocked);
        QVERIFY2(instance.blockedText().contains(path), qPrintable(instance.blockedText()));
    }
    const auto before = folderState();
    auto& app = start();
    QString errors;
    QTRY_VERIFY2_WITH_TIMEOUT(
        (errors += QString::fromUtf8(app.readAllStandardError())).contains(path), qPrintable(errors), 30000);
    QVERIFY2(errors.contains(u"Velamora kann nicht starten"_s), qPrintable(errors));
    QVERIFY2(!errors.contains(u"läuft bereits"_s), qPrintable(errors));
    app.kill();
    QVERIFY(app.waitForFinished());
    compareWith(before);

    // Once it is gone, the app starts.
    QVERIFY(QDir(path).removeRecursively());
    auto& next = start();
    waitUntilAnswering(next);
}

// A journal folder the app may not write still keeps a second start away, and neither start writes into it.
void TestSingleInstance::readOnlyJournalFolder()
{
    writeJournal();
    const auto folder = QFileInfo(journal()).absolutePath();
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const auto restore = qScopeGuard(
        [&folder] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
    const auto before = folderState();
    auto& first = start();
    waitUntilAnswering(first);
    if (QTest::currentTestFailed())
        return;
    auto& second = start();
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    compareWith(before);
}

// The system's request to end (a logout, a shutdown, a closed terminal) ends the app as closing its window does: in
// order, its lock given back.
void TestSingleInstance::terminateIsAClose_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestSingleInstance::terminateIsAClose()
{
    QFETCH(int, signal);
    writeJournal();
    auto& app = start();
    waitUntilAnswering(app);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(::kill(pid_t(app.processId()), signal), 0);
    QVERIFY(app.waitForFinished(30000));
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(lock()));
}

QTEST_GUILESS_MAIN(TestSingleInstance)

#include "tst_singleinstance.moc"
