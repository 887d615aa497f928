#include "journal/journal.h"
#include "platform/localization.h"
#include "platform/quitsignals.h"
#include "support/isolation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>

namespace {

const auto writerMode = u"--durability-writer"_s;
const auto fullDiskMode = u"--durability-full-disk"_s;
const auto terminatedMode = u"--durability-terminated"_s;
// Enough readings that their save is still under way when the signal comes.
constexpr qsizetype terminatedReadings = 50000;
const auto failedPrefix = u"Das Tagebuch konnte nicht gespeichert werden: "_s;

// Readings are numbered by their position from the oldest, so the parent can tell from the file alone whether the
// list is complete, in order and made of whole readings.
QString question(qsizetype number)
{
    return u"Legung %1"_s.arg(number);
}

// Varies in length so that saves differ in size and a torn write could not pass as a shorter valid file.
QString interpretation(qsizetype number)
{
    return QString(qsizetype((number % 50) * 40), QChar(char16_t(u'a' + number % 26)));
}

Reading numbered(qsizetype number)
{
    auto r = *Reading::fromDeck({ 1, 2, 3 }, question(number));
    r.interpretation = interpretation(number);
    return r;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList strangers(const QString& folder)
{
    auto names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeAll(u"tagebuch.json"_s);
    names.removeAll(u"karten.json"_s); // the user's own words for the cards
    names.removeAll(u"Sicherungen"_s); // the daily copies belong beside the journal
    return names;
}

int fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return 1;
}

// Changes the journal and the own words for the cards forever until the parent kills it, as a user would, while their
// saves run behind on their own threads; any failed save ends it early so the parent notices.
int runWriter(const QString& path)
{
    Journal journal(QUrl::fromLocalFile(path));
    if (journal.error())
        return fail(u"Laden: "_s + *journal.error());
    for (int change = 1;; ++change) {
        journal.add(numbered(journal.count()));
        journal.ownMeanings()->setText(change % 36 + 1, u"Worte %1"_s.arg(change));
        QThread::usleep(300);
        if (change % 16 == 0)
            journal.flush();
        if (journal.error())
            return fail(u"Speichern: "_s + *journal.error());
        if (!journal.ownMeanings()->errorText().isEmpty())
            return fail(u"Eigene Bedeutungen: "_s + journal.ownMeanings()->errorText());
    }
}

bool setFileSizeLimit(rlim_t soft)
{
    rlimit limit {};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    limit.rlim_cur = soft == RLIM_INFINITY ? limit.rlim_max : soft;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

int runFullDisk(const QString& path)
{
    // Without this the kernel ends the process at the limit instead of failing the write.
    std::signal(SIGXFSZ, SIG_IGN);
    if (!setFileSizeLimit(16 * 1024))
        return fail(u"setrlimit"_s);

    Journal journal(QUrl::fromLocalFile(path));
    qsizetype added = 0;
    while (!journal.error() && added < 500) {
        journal.add(numbered(added++));
        journal.flush();
    }
    if (!journal.error())
        return fail(u"Kein Speichern schlug fehl."_s);
    if (!journal.errorText().startsWith(failedPrefix) || journal.errorText().size() <= failedPrefix.size())
        return fail(u"Fehlertext: "_s + journal.errorText());
    if (journal.count() != added || journal.readings().first().question != question(added - 1))
        return fail(u"Die Änderung fehlt im Speicher."_s);

    // The failed save must leave the last good file, not a truncated one.
    const auto onDisk = ReadingJson::decode(contents(path));
    if (!onDisk || onDisk->size() != added - 1 || *onDisk != journal.readings().mid(1))
        return fail(u"Die Datei nach dem Fehlschlag ist nicht der vorige Stand."_s);

    journal.add(numbered(added++));
    journal.flush();
    if (!journal.errorText().startsWith(failedPrefix))
        return fail(u"Der zweite Fehlschlag blieb unbemerkt."_s);

    if (!setFileSizeLimit(RLIM_INFINITY))
        return fail(u"setrlimit zurück"_s);
    journal.add(numbered(added++));
    journal.flush();
    if (journal.error())
        return fail(u"Fehler nach Platz: "_s + journal.errorText());

    const Journal again(QUrl::fromLocalFile(path));
    if (again.error() || again.readings() != journal.readings() || again.count() != added)
        return fail(u"Neu geladen fehlen Legungen: %1 von %2"_s.arg(again.count()).arg(added));
    return 0;
}

// Takes in many readings at once, as an import does, says so, and waits for the system's request to end while the
// save runs behind.
int runTerminated(const QString& path)
{
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, qApp, [] { QCoreApplication::quit(); });
    Journal journal(QUrl::fromLocalFile(path));
    QList<Reading> many;
    many.reserve(terminatedReadings);
    for (qsizetype i = 0; i < terminatedReadings; ++i) {
        auto r = numbered(i);
        r.date = double(i);
        many.append(std::move(r));
    }
    if (journal.merge(many).added != terminatedReadings)
        return fail(u"Nicht alle übernommen."_s);
    std::fprintf(stdout, "merged\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

}

class TestDurability : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    [[nodiscard]] QProcess* start(const QString& mode, const QString& path)
    {
        auto* child = new QProcess(this);
        child->setProcessChannelMode(QProcess::SeparateChannels);
        child->start(QCoreApplication::applicationFilePath(), { mode, path });
        return child;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void killedWhileSaving()
    {
        const auto folder = m_dir.filePath(u"kill"_s);
        const auto path = folder + u"/tagebuch.json"_s;
        QList<Reading> seen;
        constexpr int rounds = 30;
        QElapsedTimer total;
        total.start();

        for (int round = 0; round < rounds && total.elapsed() < 15000; ++round) {
            const auto sizeBefore = QFileInfo(path).size();
            std::unique_ptr<QProcess> child(start(writerMode, path));
            QVERIFY2(child->waitForStarted(10000), qPrintable(child->errorString()));

            // The kill has to land while saves are under way, so wait for the first one of this child.
            QElapsedTimer waited;
            waited.start();
            while (
                QFileInfo(path).size() == sizeBefore && child->state() == QProcess::Running && waited.elapsed() < 20000)
                QThread::msleep(1);
            QThread::msleep(QRandomGenerator::global()->bounded(5, 61));
            const bool wasRunning = child->state() == QProcess::Running;
            child->kill();
            QVERIFY(child->waitForFinished(10000));
            QVERIFY2(wasRunning && child->exitStatus() == QProcess::CrashExit,
                qPrintable(u"round %1: %2"_s.arg(round).arg(QString::fromLocal8Bit(child->readAllStandardError()))));

            const auto bytes = contents(path);
            const auto decoded = ReadingJson::decode(bytes);
            QVERIFY2(decoded, qPrintable(u"round %1: %2 bytes do not decode"_s.arg(round).arg(bytes.size())));
            const auto n = decoded->size();
            QVERIFY2(n > seen.size(), qPrintable(u"round %1: %2 after %3"_s.arg(round).arg(n).arg(seen.size())));
            for (qsizetype i = 0; i < n; ++i) {
                const auto& r = decoded->at(i);
                QCOMPARE(r.question, question(n - 1 - i));
                QCOMPARE(r.interpretation, interpretation(n - 1 - i));
            }
            // Earlier readings keep their identity, so nothing was rewritten from scratch.
            QCOMPARE(decoded->mid(n - seen.size()), seen);
            seen = *decoded;

            // The own words are whole too: the old state or the new one, never a torn file.
            const auto words = folder + u"/karten.json"_s;
            if (QFileInfo::exists(words)) {
                const auto texts = OwnMeanings::decode(contents(words));
                QVERIFY2(texts, qPrintable(u"round %1: the own words do not decode"_s.arg(round)));
                for (const auto& text : *texts)
                    QVERIFY(text.startsWith(u"Worte "_s));
            }

            const Journal fresh(QUrl::fromLocalFile(path));
            QVERIFY2(!fresh.error(), qPrintable(fresh.errorText()));
            QCOMPARE(fresh.readings(), seen);
            QCOMPARE(fresh.ownMeanings()->errorText(), QString());

            // QSaveFile names its temporary file only for the moment before the rename, so a kill in that gap may
            // leave one behind; the next start clears it away.
            const auto now = strangers(folder);
            QVERIFY2(now.isEmpty(), qPrintable(u"round %1: %2"_s.arg(round).arg(now.join(u", "_s))));
        }
        qInfo("%d readings, %lld bytes, %lld ms", int(seen.size()), qint64(QFileInfo(path).size()), total.elapsed());
    }

    // The system's request to end (SIGTERM, SIGHUP) comes right after a large change: the app ends only once the change
    // is on the disk.
    void terminatedWhileSaving_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void terminatedWhileSaving()
    {
        QFETCH(int, signal);
        const auto path = m_dir.filePath(u"beendet-%1/tagebuch.json"_s.arg(signal));
        std::unique_ptr<QProcess> child(start(terminatedMode, path));
        QVERIFY(child->waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(child->canReadLine() || child->state() != QProcess::Running, 60000);
        QCOMPARE(child->readLine(), QByteArray("merged\n"));
        QCOMPARE(::kill(pid_t(child->processId()), signal), 0);
        QVERIFY(child->waitForFinished(60000));
        QVERIFY2(child->exitStatus() == QProcess::NormalExit && child->exitCode() == 0,
            qPrintable(QString::fromLocal8Bit(child->readAllStandardError())));
        const auto saved = ReadingJson::decode(contents(path));
        QVERIFY(saved);
        QCOMPARE(saved->size(), terminatedReadings);
    }

    void fullDisk()
    {
        const auto path = m_dir.filePath(u"voll/tagebuch.json"_s);
        std::unique_ptr<QProcess> child(start(fullDiskMode, path));
        QVERIFY(child->waitForStarted(10000));
        while (child->state() == QProcess::Running) {
            child->waitForFinished(5);
            // An absent file only means the first save has not happened yet; a torn one is a fault.
            const auto bytes = contents(path);
            QVERIFY2(bytes.isEmpty() || ReadingJson::decode(bytes), "the file was unparseable while the disk was full");
        }
        QVERIFY2(child->exitStatus() == QProcess::NormalExit && child->exitCode() == 0,
            qPrintable(QString::fromLocal8Bit(child->readAllStandardError())));
        const auto final = ReadingJson::decode(contents(path));
        QVERIFY(final);
        QVERIFY(final->size() > 2);
        QCOMPARE(strangers(QFileInfo(path).absolutePath()), QStringList());
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const auto args = QCoreApplication::arguments();
    // A killed child cannot remove an isolation folder, so the writer reads no settings and makes none.
    if (args.size() == 3 && args[1] == writerMode)
        return runWriter(args[2]);
    if (args.size() == 3 && args[1] == terminatedMode)
        return runTerminated(args[2]);
    TestSupport::isolate();
    TestSupport::setPreferredLanguages({ u"de"_s });
    Localization::install(app);
    if (args.size() == 3 && args[1] == fullDiskMode)
        return runFullDisk(args[2]);
    TestDurability test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_durability.moc"
