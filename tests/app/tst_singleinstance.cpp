// Real starts of the app on one journal in a throwaway home: a second start brings the first forward and ends, the
// lock of a killed app does not count, and a frozen app is reported without the second start touching the journal.

#include "platform/singleinstance.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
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
    QCOMPARE(before.names, QStringList({ u"tagebuch.json"_s, u"tagebuch.json.lock"_s }));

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

QTEST_GUILESS_MAIN(TestSingleInstance)

#include "tst_singleinstance.moc"
