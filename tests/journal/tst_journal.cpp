/*
 * Tests the journal of readings and the reader's own card meanings through their files: saving and
 * loading, order, follow-up families, daily copies and their pruning, file modes, damaged or
 * unwritable files, the daily card, and the card statistics. Before each test slot, init gives it
 * a fresh journal path of its own under one temporary folder. The slot then builds a Journal
 * there, often with a clock it controls, makes changes and calls flush so the pending save is
 * finished. Its checks read the file's bytes, a second Journal loaded from the same path, or the
 * folder's listing. The helpers build readings and hand-written JSON records, read whole files,
 * write files with their folders, and read or set file modes and times.
 */
#include "journal/cardstatistics.h"
#include "journal/journal.h"
#include "platform/localization.h"
#include "support/isolation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <sys/stat.h>

namespace {

// The seconds behind fixedNow; a damaged file is moved aside under a name carrying this number,
// which is how backup() and the expected messages find it.
constexpr qint64 fixedSeconds = 1734258600;

// A clock for Journal that never moves, so every name derived from "now" is predictable; UTC keeps
// the instant the same on any machine's time zone.
QDateTime fixedNow()
{
    return QDateTime::fromSecsSinceEpoch(fixedSeconds, Qt::UTC);
}

// fromDeck's result is dereferenced unchecked, so the cards 5, 17 and 30 must stay acceptable to
// it; every reading made here shares these cards, which is what statisticsAtTheExtremes counts.
Reading reading(const QString& question, const std::optional<QUuid>& parent = std::nullopt)
{
    auto r = *Reading::fromDeck({ 5, 17, 30 }, question);
    // A given parent makes the reading a follow-up of that id; nullopt leaves it a reading of its
    // own.
    r.parentID = parent;
    return r;
}

// Reduces readings to their questions in list order, so order checks compare plain string lists.
QStringList questions(const QList<Reading>& readings)
{
    QStringList list;
    for (const auto& r : readings)
        list.append(r.question);
    return list;
}

// Returns an empty array both for a missing file and for an empty one; tests that must tell these
// apart use QFile::exists.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the parent folders first, so a test can place files where the journal has not made its
// folders yet.
void write(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // QVERIFY leaves only this helper on failure; the calling test goes on and fails at its own
    // later checks.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Returns the permission and special bits, or -1 when the path is absent. lstat reports a link's
// own mode rather than its target's. Example: a file readable and writable only by its owner gives
// 0600.
int mode(const QString& path)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// setFileTime needs an open file, hence ReadWrite; tests use this to give copies times that agree
// with their names.
void setModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// One reading as a hand-edited file may hold it.
QByteArray stored(const QString& id, const QString& question, const QString& parentID = {})
{
    // Holds every key the loader expects of a reading; only parentID is optional and added below.
    QJsonObject object { { u"id"_s, id }, { u"date"_s, 1 }, { u"question"_s, question },
        { u"mode"_s, u"Mischen & Ziehen"_s }, { u"numbers"_s, QJsonArray {} }, { u"cards"_s, QJsonArray { 5, 17, 30 } },
        { u"essence"_s, 16 }, { u"steps"_s, QJsonArray {} }, { u"interpretation"_s, u""_s } };
    // An empty parentID leaves the key out altogether, as for a reading that follows none.
    if (!parentID.isEmpty())
        object.insert(u"parentID"_s, parentID);
    // Compact output, so records can be joined with commas inside brackets into a whole journal
    // file.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

}

using Counts = QList<CardStatistics::Count>;

// Qt Test runs the private slots in order of declaration and runs init before each one, so every
// slot gets a journal path no other slot has touched. The temporary folder lives for the whole run
// and is removed with the object.
class TestJournal : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The journal file of the current slot, set by init.
    QString m_path;
    // Counts the slots so each gets its own numbered folder: the first uses folder 1, the second
    // folder 2.
    int m_run = 0;

    // Journal takes its location as a URL, so the local path is wrapped.
    [[nodiscard]] QUrl url() const { return QUrl::fromLocalFile(m_path); }
    // Where a damaged journal lands when the clock is fixedNow: beside the journal, named with
    // fixedSeconds.
    [[nodiscard]] QString backup() const
    {
        return QFileInfo(m_path).dir().filePath(u"tagebuch.defekt-%1.json"_s.arg(fixedSeconds));
    }

private Q_SLOTS:
    // Called by Qt Test before every test function. It creates no folders, and slots that need the
    // journal's folder to be missing rely on that.
    void init()
    {
        QVERIFY(m_dir.isValid());
        // Incremented before use, so the first path lies under folder 1.
        m_path = m_dir.filePath(u"%1/Velamora/tagebuch.json"_s.arg(++m_run));
    }

    // The default location is a local file whose path ends in the app's folder and the journal's
    // name.
    void defaultLocation()
    {
        QVERIFY(Journal::defaultUrl().toLocalFile().endsWith(u"/Velamora/tagebuch.json"_s));
        QVERIFY(Journal::defaultUrl().isLocalFile());
    }

    void orderSurvivesRestart()
    {
        {
            // The inner scope destroys this Journal without a flush; the reload below passes only
            // if destruction leaves the pending save on disk.
            Journal journal(url());
            QVERIFY(journal.readings().isEmpty());
            QVERIFY(!QFile::exists(m_path)); // nothing is written before the first change
            // Counts readingsChanged: one emission per add is expected.
            QSignalSpy changed(&journal, &Journal::readingsChanged);
            for (const auto* q : { "A", "B", "C" })
                journal.add(reading(QString::fromLatin1(q)));
            QCOMPARE(changed.count(), 3);
            // New readings go to the front: adding A, B and C gives C, B, A.
            QCOMPARE(questions(journal.readings()), QStringList({ u"C"_s, u"B"_s, u"A"_s }));
            QVERIFY(!journal.error());
        }
        // Loaded after the first Journal is gone, so it sees only what reached the disk.
        const Journal again(url());
        QCOMPARE(questions(again.readings()), QStringList({ u"C"_s, u"B"_s, u"A"_s }));
        QVERIFY(!again.error());
        // Only the journal itself is left in the folder: no temporary files.
        QCOMPARE(QDir(QFileInfo(m_path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
            QStringList { u"tagebuch.json"_s });
        // The saved file ends without a trailing newline.
        QVERIFY(!contents(m_path).endsWith('\n'));
    }

    void familiesAndDelete()
    {
        // b stands alone, f1 and f2 follow it, and other belongs to no family.
        const auto b = reading(u"B"_s);
        const auto f1 = reading(u"F1"_s, b.id);
        const auto f2 = reading(u"F2"_s, b.id);
        const auto other = reading(u"X"_s);
        {
            Journal journal(url());
            // Added in this order, so after the reload the list reads X, F2, F1, B, newest first.
            for (const auto& r : { b, f1, f2, other })
                journal.add(r);
        }
        Journal journal(url());
        QCOMPARE(questions(journal.readings()), QStringList({ u"X"_s, u"F2"_s, u"F1"_s, u"B"_s }));
        // followUps lists the follow-ups in the order they were added, the reverse of readings().
        QCOMPARE(questions(journal.followUps(b.id)), QStringList({ u"F1"_s, u"F2"_s }));
        // For the first reading, related gives its follow-ups; for a follow-up, its parent first
        // and then its siblings without itself.
        QCOMPARE(questions(journal.related(b)), QStringList({ u"F1"_s, u"F2"_s }));
        QCOMPARE(questions(journal.related(f1)), QStringList({ u"B"_s, u"F2"_s }));
        QCOMPARE(questions(journal.related(f2)), QStringList({ u"B"_s, u"F1"_s }));
        QVERIFY(journal.related(other).isEmpty());
        // Lookup by id: a known id gives the reading, nullopt and an unknown id give an empty
        // result.
        QCOMPARE(journal[f1.id]->question, u"F1"_s);
        QVERIFY(!journal[std::nullopt]);
        QVERIFY(!journal[QUuid::createUuid()]);

        // Removing a follow-up takes only that reading.
        journal.remove(f1.id);
        QCOMPARE(questions(journal.readings()), QStringList({ u"X"_s, u"F2"_s, u"B"_s }));
        // Removing the first reading of a family takes its remaining follow-up F2 with it, leaving
        // only X.
        journal.remove(b.id);
        QCOMPARE(questions(journal.readings()), QStringList({ u"X"_s }));
        // Flushed so the bytes taken as "before" come from a finished save.
        journal.flush();
        const auto before = contents(m_path);
        journal.remove(QUuid::createUuid()); // saves the unchanged list
        journal.flush();
        // The unchanged list is written to the same bytes.
        QCOMPARE(contents(m_path), before);
        QCOMPARE(questions(Journal(url()).readings()), QStringList({ u"X"_s }));
    }

    void interpretationAndChat()
    {
        const auto r = reading(u"A"_s);
        Journal journal(url());
        journal.add(r);
        journal.setInterpretation(u"Die Sterne leuchten."_s, r.id);
        // Each appendChat adds to the chat: one message and then two make three, with the
        // assistant's answer at index 1.
        journal.appendChat({ { ChatMessage::Role::user, u"Und?"_s } }, r.id);
        journal.appendChat(
            { { ChatMessage::Role::assistant, u"Ja."_s }, { ChatMessage::Role::user, u"Gut."_s } }, r.id);

        // Flushed so the reload reads the saved interpretation and chat.
        journal.flush();
        const Journal again(url());
        const auto stored = again[r.id];
        QCOMPARE(stored->interpretation, u"Die Sterne leuchten."_s);
        QCOMPARE(stored->chat->size(), 3);
        QCOMPARE(stored->chat->at(1).text, u"Ja."_s);

        // The reading was deleted while its answer was running: nothing changes, nothing is written.
        const auto before = QFileInfo(m_path).lastModified();
        // Both bytes and modification time are compared, since rewriting the same bytes would
        // still move the time.
        const auto bytes = contents(m_path);
        QSignalSpy changed(&journal, &Journal::readingsChanged);
        // Unknown ids: neither call changes the list or emits readingsChanged.
        journal.setInterpretation(u"zu spät"_s, QUuid::createUuid());
        journal.appendChat({ { ChatMessage::Role::user, u"?"_s } }, QUuid::createUuid());
        journal.flush();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(contents(m_path), bytes);
        QCOMPARE(QFileInfo(m_path).lastModified(), before);
    }

    // Notes reach the file and come back; empty ones leave no key behind.
    void notesThroughTheFile()
    {
        const auto r = reading(u"A"_s);
        Journal journal(url());
        journal.add(r);
        // Notes with a line break must come back through the JSON unchanged.
        journal.setNotes(u"Es kam anders.\nGanz anders."_s, r.id);
        journal.flush();
        QCOMPARE(Journal(url())[r.id]->notes, u"Es kam anders.\nGanz anders."_s);

        // Set up after the first save, so only the calls below are counted.
        QSignalSpy changed(&journal, &Journal::readingsChanged);
        // Setting the same text again, or notes for an unknown id, emits nothing.
        journal.setNotes(u"Es kam anders.\nGanz anders."_s, r.id);
        journal.setNotes(u"verloren"_s, QUuid::createUuid());
        QCOMPARE(changed.count(), 0);
        // Empty notes take the key out of the file entirely, as the byte check below shows.
        journal.setNotes({}, r.id);
        journal.flush();
        QVERIFY(!contents(m_path).contains("notes"));
        QVERIFY(Journal(url())[r.id]->notes.isEmpty());
    }

    // The first save of each day keeps the file as it was before it; a restart on the same day keeps that copy; the
    // newest copies stay, and files that are no copies are left alone.
    void dailyCopies()
    {
        // Read by the journal through the lambda, which captures by reference: moving now forward
        // moves the journal's day too.
        auto now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
        const QDir folder(Journal::backupFolder(m_path));
        const auto copy = [&](const QString& day) { return folder.filePath(u"tagebuch-%1.json"_s.arg(day)); };
        {
            // The third constructor argument is the clock the journal asks for the current time.
            Journal journal(url(), nullptr, [&now] { return now; });
            journal.add(reading(u"A"_s));
            journal.flush();
            // Before the first save there was no file to copy, so the copies' folder is not even
            // made.
            QVERIFY(!folder.exists()); // no file before the first save
            journal.add(reading(u"B"_s));
            journal.flush();
            QVERIFY(!folder.exists()); // not the day's first save
            const auto ab = contents(m_path);

            // A day later, the first save copies the file as it stood with A and B, names the copy
            // after the new day, then writes C and D.
            now = now.addDays(1);
            journal.add(reading(u"C"_s));
            journal.add(reading(u"D"_s));
            journal.flush();
            QCOMPARE(folder.entryList(QDir::Files), QStringList { u"tagebuch-2026-03-02.json"_s });
            QCOMPARE(contents(copy(u"2026-03-02"_s)), ab);
            // The copy holds the old state while the journal itself has all four readings.
            QCOMPARE(questions(Journal(url()).readings()), (QStringList { u"D"_s, u"C"_s, u"B"_s, u"A"_s }));
        }
        {
            // A restart on the same day finds that day's copy and keeps it unchanged.
            Journal journal(url(), nullptr, [&now] { return now; });
            const auto before = contents(copy(u"2026-03-02"_s));
            journal.add(reading(u"E"_s));
            journal.flush();
            QCOMPARE(contents(copy(u"2026-03-02"_s)), before);
        }

        // Fifteen dated copies of an earlier month, plus two files whose names do not follow the
        // copies' pattern.
        QStringList older;
        for (int day = 1; day <= 15; ++day)
            older.append(u"tagebuch-2026-02-%1.json"_s.arg(day, 2, 10, QChar(u'0')));
        for (const auto& name : older + QStringList { u"tagebuch-alt.json"_s, u"andere-2026-01-01.json"_s })
            write(folder.filePath(name), "[]");
        // Copies made on their days: their times agree with their names.
        for (int day = 1; day <= 15; ++day)
            setModified(folder.filePath(older[day - 1]), QDateTime(QDate(2026, 2, day), QTime(12, 0), Qt::UTC));
        // One more day: this save makes a third day's copy and prunes.
        now = now.addDays(1);
        Journal journal(url(), nullptr, [&now] { return now; });
        journal.add(reading(u"F"_s));
        journal.flush();
        // Seventeen dated copies exist after this save: fifteen older ones and those of the second
        // and third days. The three oldest go and fourteen stay; the two files of other names are
        // kept.
        const auto kept = QStringList { u"andere-2026-01-01.json"_s } + older.sliced(3)
            + QStringList { u"tagebuch-2026-03-02.json"_s, u"tagebuch-2026-03-03.json"_s, u"tagebuch-alt.json"_s };
        // Sorted by name, so the file starting with "andere" comes first.
        QCOMPARE(folder.entryList(QDir::Files, QDir::Name), kept);
        QVERIFY(!journal.error());
        QCOMPARE(journal.errorText(), QString());
    }

    // Personal questions are for the user alone: the journal and its folder, the daily copies and theirs, also where an
    // older start wrote the journal for everyone to read.
    void filesAreTheUsers()
    {
        auto now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
        {
            Journal journal(url(), nullptr, [&now] { return now; });
            journal.add(reading(u"A"_s));
            journal.flush();
        }
        const auto folder = QFileInfo(m_path).absolutePath();
        // The journal is readable and writable by its owner alone, and its folder and the folder
        // above it are the owner's alone.
        QCOMPARE(mode(m_path), 0600);
        QCOMPARE(mode(folder), 0700);
        QCOMPARE(mode(QFileInfo(folder).absolutePath()), 0700);

        // Opens the file to group and others, as a start that did not restrict it could have left
        // it.
        QVERIFY(
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        // A new day, so this save also makes a daily copy whose mode is checked.
        now = now.addDays(1);
        Journal journal(url(), nullptr, [&now] { return now; });
        journal.add(reading(u"B"_s));
        journal.flush();
        QVERIFY(!journal.error());
        // The save narrows the file back to the owner alone.
        QCOMPARE(mode(m_path), 0600);
        const auto backups = Journal::backupFolder(m_path);
        QCOMPARE(mode(backups), 0700);
        QCOMPARE(mode(QDir(backups).filePath(u"tagebuch-2026-03-02.json"_s)), 0600);
        // backupFolderUrl leads to the same folder as backupFolder.
        QCOMPARE(mode(journal.backupFolderUrl().toLocalFile()), 0700);
    }

    // A link under the name of the copies' folder leads elsewhere: no copy is written there and nothing there is
    // pruned; the failed copy is told, and the journal is saved.
    void copiesStayInTheirOwnFolder()
    {
        const auto now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
        write(m_path, "[]");
        // A folder outside the journal's, filled with as many dated files as copies are kept, so
        // pruning that followed the link would find files to remove.
        const auto elsewhere = m_dir.filePath(u"%1/anderswo"_s.arg(m_run));
        QStringList names;
        for (int day = 1; day <= Journal::keptBackups; ++day) {
            names.append(u"tagebuch-2026-02-%1.json"_s.arg(day, 2, 10, QChar(u'0')));
            write(QDir(elsewhere).filePath(names.last()), "fremd");
        }
        // The link stands where the copies' folder belongs.
        QVERIFY(QFile::link(elsewhere, Journal::backupFolder(m_path)));

        Journal journal(url(), nullptr, [&now] { return now; });
        journal.add(reading(u"A"_s));
        journal.flush();
        // The failed copy shows in errorText while error() stays false: the journal itself was
        // saved.
        QVERIFY2(journal.errorText().startsWith(u"Die tägliche Sicherung "_s), qPrintable(journal.errorText()));
        QVERIFY(!journal.error());
        // Every foreign file is still there with its content.
        QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), names);
        for (const auto& name : std::as_const(names))
            QCOMPARE(contents(QDir(elsewhere).filePath(name)), QByteArray("fremd"));
        QCOMPARE(questions(Journal(url()).readings()), QStringList { u"A"_s });
    }

    // Copies named and timed relative to the real day; the journal's clock may be wrong. The copy just made is never
    // pruned, the newest copies stay by name as well as by time, and a copy from a clock set forward does not stay for
    // ever. What the app did not make (a link, a folder) is never touched.
    void pruningFollowsTheClock_data()
    {
        // The two bases test the same pruning for the journal's copies and for those of the own
        // words.
        QTest::addColumn<QString>("base"); // the journal's copies, or those of the reader's own words
        QTest::addColumn<int>("clockDays");
        QTest::addColumn<QList<int>>("existing");
        QTest::addColumn<QList<int>>("removed");
        // An inclusive list of day offsets: days(-15, -1) gives fifteen days.
        const auto days = [](int from, int to) {
            QList<int> list;
            for (int day = from; day <= to; ++day)
                list.append(day);
            return list;
        };
        for (const auto* base : { "tagebuch", "karten" }) {
            const auto row = [base](const char* name) { return QByteArray(base) + ", " + name; };
            // Fifteen copies one to fifteen days old, plus today's new one: the two oldest go.
            QTest::newRow(row("clock right"))
                << QString::fromLatin1(base) << 0 << days(-15, -1) << QList<int> { -15, -14 };
            // The new copy is named a year back, earlier than every other. It stays because it was
            // just made, and only the oldest of the fourteen goes.
            QTest::newRow(row("clock set back a year"))
                << QString::fromLatin1(base) << -365 << days(-14, -1) << QList<int> { -14 };
            // A copy named and timed a year ahead is removed instead of a recent one, so a clock
            // once set forward does not keep it.
            QTest::newRow(row("clock was set forward"))
                << QString::fromLatin1(base) << 0 << days(-13, -1) + QList<int> { 365 } << QList<int> { 365 };
        }
    }
    void pruningFollowsTheClock()
    {
        QFETCH(QString, base);
        QFETCH(int, clockDays);
        QFETCH(QList<int>, existing);
        QFETCH(QList<int>, removed);
        // Names and times come from the real clock, not the journal's, so the two can disagree.
        const auto realNow = QDateTime::currentDateTimeUtc();
        const QDir folder(Journal::backupFolder(m_path));
        // A copy's name is the base, a dash and the local date that many days from the real now.
        const auto name = [&realNow, &base](int day) {
            return u"%1-%2.json"_s.arg(base, realNow.addDays(day).toLocalTime().date().toString(Qt::ISODate));
        };
        // Both files exist, so the first save of either one has something to copy.
        write(m_path, "[]");
        write(OwnMeanings::pathBeside(m_path), OwnMeanings::encode({}));
        for (const auto day : std::as_const(existing)) {
            write(folder.filePath(name(day)), "[]");
            // The modification time agrees with the name, as for a copy made on its day.
            setModified(folder.filePath(name(day)), realNow.addDays(day));
        }
        const auto outside = m_dir.filePath(u"%1/fremd.json"_s.arg(m_run));
        write(outside, "fremd");
        // A link and a folder named like very old copies: their names sort oldest, yet pruning
        // leaves them alone.
        QVERIFY(QFile::link(outside, folder.filePath(u"%1-2000-01-01.json"_s.arg(base))));
        QVERIFY(folder.mkdir(u"%1-2000-01-02.json"_s.arg(base)));

        // The journal's clock is off by clockDays from the real time.
        const auto clock = realNow.addDays(clockDays);
        Journal journal(url(), nullptr, [&clock] { return clock; });
        // The journal base exercises the journal's save, the other base the save of the own words
        // through ownMeanings().
        if (base == "tagebuch"_L1) {
            journal.add(reading(u"A"_s));
            journal.flush();
        } else {
            journal.ownMeanings()->setText(1, u"A"_s);
            journal.ownMeanings()->flush();
        }
        QVERIFY2(journal.errorText().isEmpty(), qPrintable(journal.errorText()));
        QVERIFY2(journal.ownMeanings()->errorText().isEmpty(), qPrintable(journal.ownMeanings()->errorText()));

        // Expected in the end: the new copy, the link, the folder and every existing copy not
        // listed for removal.
        QStringList expected { name(clockDays), u"%1-2000-01-01.json"_s.arg(base), u"%1-2000-01-02.json"_s.arg(base) };
        for (const auto day : std::as_const(existing))
            if (!removed.contains(day))
                expected.append(name(day));
        expected.sort();
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name), expected);
        // The link's target keeps its content.
        QCOMPARE(contents(outside), QByteArray("fremd"));
    }

    // The all-zero id is accepted by the file format but names nothing the screens can open: each reading carrying it
    // gets an id of its own, at loading and when taken in, and follow-ups naming it stay with the first.
    void allZeroID()
    {
        const auto zero = u"00000000-0000-0000-0000-000000000000"_s;
        // Three records: the first and third carry the all-zero id, and the second names it as its
        // parent.
        const auto data = "[" + stored(zero, u"Null"_s) + ","
            + stored(u"3F2504E0-4F89-11D3-9A0C-0305E82C3302"_s, u"Vertiefung"_s, zero) + ","
            + stored(zero, u"Auch null"_s) + "]";
        write(m_path, data);
        Journal journal(url());
        QVERIFY(!journal.error());
        // Loading keeps the file's order.
        QCOMPARE(questions(journal.readings()), QStringList({ u"Null"_s, u"Vertiefung"_s, u"Auch null"_s }));
        const auto first = journal.readings()[0];
        const auto third = journal.readings()[2];
        // Both zero ids are replaced, by ids that differ from each other.
        QVERIFY(!first.id.isNull() && !third.id.isNull() && first.id != third.id);
        QCOMPARE(journal.reading(first.idText()).value<Reading>().question, u"Null"_s);
        // The follow-up that named the zero id goes with the first reading that carried it.
        QCOMPARE(questions(journal.followUps(first.id)), QStringList { u"Vertiefung"_s });
        // Removing the third by its text id takes only that reading.
        journal.removeReading(third.idText());
        QCOMPARE(questions(journal.readings()), QStringList({ u"Null"_s, u"Vertiefung"_s }));

        // decode alone keeps the zero ids; taking the list in with merge must replace them as
        // loading does.
        const auto decoded = ReadingJson::decode(data);
        QVERIFY(decoded);
        Journal other(QUrl::fromLocalFile(m_dir.filePath(u"%1/anderes/tagebuch.json"_s.arg(m_run))));
        // All three readings are taken in.
        QCOMPARE(other.merge(*decoded).added, 3);
        for (const auto& r : other.readings())
            QVERIFY(!r.id.isNull());
        const auto null = *std::find_if(other.readings().cbegin(), other.readings().cend(),
            [](const Reading& r) { return r.question == u"Null"_s; });
        QCOMPARE(questions(other.followUps(null.id)), QStringList { u"Vertiefung"_s });
        QCOMPARE(other.reading(null.idText()).value<Reading>().question, u"Null"_s);
    }

    // A copy that cannot be made is told once and stops no save; a later day's copy clears the message.
    void failedCopy()
    {
        auto now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
        const auto folder = Journal::backupFolder(m_path);
        write(m_path, "[]");
        // A plain file stands where the copies' folder belongs, so the copy cannot be made.
        write(folder, "kein Ordner");
        Journal journal(url(), nullptr, [&now] { return now; });
        QSignalSpy errors(&journal, &Journal::errorChanged);
        journal.add(reading(u"A"_s));
        journal.flush();
        QVERIFY2(journal.errorText().startsWith(u"Die tägliche Sicherung "_s), qPrintable(journal.errorText()));
        // The message names the folder with the platform's separators.
        QVERIFY(journal.errorText().contains(QDir::toNativeSeparators(folder)));
        QVERIFY(!journal.error());
        // A second save on the same day tries no copy, so the message is not set again and
        // errorChanged stays at one.
        journal.add(reading(u"B"_s));
        journal.flush();
        QCOMPARE(errors.count(), 1);
        QCOMPARE(questions(Journal(url()).readings()), (QStringList { u"B"_s, u"A"_s }));

        // With the blocker gone, the next day's copy succeeds and clears the message: the second
        // errorChanged.
        QVERIFY(QFile::remove(folder));
        now = now.addDays(1);
        journal.add(reading(u"C"_s));
        journal.flush();
        QCOMPARE(journal.errorText(), QString());
        QCOMPARE(errors.count(), 2);
        QVERIFY(QFileInfo::exists(QDir(folder).filePath(u"tagebuch-2026-03-02.json"_s)));
    }

    // A hand-made journal around the edges of the periods, with what only a hand-edited file holds: a card number
    // outside the deck and a quintessence of 0, which count nowhere.
    void statistics_data()
    {
        // One of the values of CardStatistics::Period, passed as int.
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("readings");
        QTest::addColumn<Counts>("counts"); // of the cards 1, 10 and 36
        QTest::addColumn<QList<int>>("mostFrequent");
        QTest::addColumn<QStringList>("months");
        QTest::addColumn<int>("dailyCards");

        // The daily cards (card 1 a day ago, card 36 half a year ago) count in a series of their own and leave the
        // counts of the readings, their most frequent cards and their months exactly as they were.
        QTest::newRow("all") << int(CardStatistics::Period::all) << 4
                             << Counts { { 3, 0, 2, 1 }, { 0, 2, 0 }, { 0, 0, 1, 1 } } << QList<int> { 1, 2, 10 }
                             << QStringList { u"2025-06:1"_s, u"2025-07:0"_s, u"2025-08:0"_s, u"2025-09:0"_s,
                                    u"2025-10:0"_s, u"2025-11:0"_s, u"2025-12:0"_s, u"2026-01:0"_s, u"2026-02:0"_s,
                                    u"2026-03:0"_s, u"2026-04:0"_s, u"2026-05:2"_s, u"2026-06:1"_s }
                             << 2;
        // The reading a second before the twelve months drops out, so four readings become three
        // and the first month's count falls from one to zero; the month stays in the list of
        // thirteen.
        QTest::newRow("12 months") << int(CardStatistics::Period::lastYear) << 3
                                   << Counts { { 3, 0, 2, 1 }, { 0, 2, 0 }, { 0, 0, 0, 1 } } << QList<int> { 1, 2, 10 }
                                   << QStringList { u"2025-06:0"_s, u"2025-07:0"_s, u"2025-08:0"_s, u"2025-09:0"_s,
                                          u"2025-10:0"_s, u"2025-11:0"_s, u"2025-12:0"_s, u"2026-01:0"_s,
                                          u"2026-02:0"_s, u"2026-03:0"_s, u"2026-04:0"_s, u"2026-05:2"_s,
                                          u"2026-06:1"_s }
                                   << 2;
        // Only the readings from a day ago and an hour inside the thirty days count, and the
        // months shrink to the two they touch. One daily card remains; the half-year-old one is
        // outside. Card 1 is drawn twice and the tie between 2 and 3 goes by catalogue order.
        QTest::newRow("30 days") << int(CardStatistics::Period::last30Days) << 2
                                 << Counts { { 2, 0, 1, 1 }, { 0, 1, 0 }, { 0, 0, 0 } } << QList<int> { 1, 2, 3 }
                                 << QStringList { u"2026-05:1"_s, u"2026-06:1"_s } << 1;
    }

    void statistics()
    {
        QFETCH(int, period);
        QFETCH(int, readings);
        QFETCH(Counts, counts);
        QFETCH(QList<int>, mostFrequent);
        QFETCH(QStringList, months);
        QFETCH(int, dailyCards);
        const auto now = QDateTime(QDate(2026, 6, 15), QTime(12, 0)); // local time, as the periods are
        // Builds a reading with the given cards, quintessence, root and date, the date in the
        // reading's own reference seconds.
        const auto made
            = [](const QList<qint64>& cards, qint64 essence, std::optional<qint64> root, const QDateTime& at) {
                  auto r = reading(u"x"_s);
                  r.cards = cards;
                  r.essence = essence;
                  r.root = root;
                  r.date = Reading::referenceSeconds(at);
                  return r;
              };
        // The fixture: four readings around the period edges and two daily cards.
        const QList<Reading> journal {
            made({ 1, 2, 3 }, 6, std::nullopt, now.addDays(-1)),
            made({ 1, 4, 5 }, 10, 1, now.addDays(-30).addSecs(3600)), // an hour inside the 30 days
            made({ 1, 2, 7 }, 10, 1, now.addDays(-30).addSecs(-1)), // a second outside them
            made({ 8, 9, 99 }, 0, 36, now.addMonths(-12).addSecs(-1)), // a second before the 12 months
            *Reading::dailyCard(1, now.addDays(-1)),
            *Reading::dailyCard(36, now.addMonths(-6)),
        };
        // now is passed in, so the periods are measured from the fixed moment, not the real time.
        const auto statistics = CardStatistics::count(journal, CardStatistics::Period(period), now);
        QCOMPARE(statistics.readings, readings);
        // cards is indexed by card number minus one: [0] is card 1, [9] card 10, [35] card 36.
        QCOMPARE((Counts { statistics.cards[0], statistics.cards[9], statistics.cards[35] }), counts);
        QCOMPARE(statistics.mostFrequent(3), mostFrequent);
        QStringList perMonth;
        for (const auto& [month, count] : statistics.months)
            perMonth.append(month.toString(u"yyyy-MM"_s) + u':' + QString::number(count));
        QCOMPARE(perMonth, months);
        QCOMPARE(statistics.dailyCards, dailyCards);
    }

    // No readings, and a great many.
    void statisticsAtTheExtremes()
    {
        const auto now = QDateTime::currentDateTime();
        const auto none = CardStatistics::count({}, CardStatistics::Period::all, now);
        QCOMPARE(none.readings, 0);
        QVERIFY(none.mostFrequent(3).isEmpty());
        // Even with no readings the months list holds one entry, with a count of zero.
        QCOMPARE(none.months.size(), 1);
        QCOMPARE(none.months[0].second, 0);

        // Ten thousand copies of the same reading, all with the cards 5, 17 and 30.
        QList<Reading> many(10000, reading(u"x"_s));
        const auto all = CardStatistics::count(many, CardStatistics::Period::all, now);
        QCOMPARE(all.readings, 10000);
        // cards[4] is card 5, drawn once in each reading.
        QCOMPARE(all.cards[4].drawn, 10000);
        QCOMPARE(all.mostFrequent(3), (QList<int> { 5, 7, 17 })); // a tie goes by catalogue order
    }

    void leftoversOfAKilledSaveAreCleared()
    {
        write(m_path, "[]");
        const auto folder = QFileInfo(m_path).dir();
        // A name made of the journal's name, a dot and six letters or digits counts as the
        // leftover of a killed save and is removed at load; other suffixes such as ".bak" or
        // ".alt.txt" belong to the user and stay.
        write(folder.filePath(u"tagebuch.json.AbC123"_s), "[{\"halb");
        write(folder.filePath(u"tagebuch.json.bak"_s), "mine");
        write(folder.filePath(u"tagebuch.json.alt.txt"_s), "mine too");
        // The leftover of the own words' file is cleared at the same load.
        write(folder.filePath(u"karten.json.Zz9876"_s), "{\"ca");
        const Journal journal(url());
        QVERIFY(!journal.error());
        // Only the journal and the user's own files remain.
        QCOMPARE(folder.entryList(QDir::Files, QDir::Name),
            QStringList({ u"tagebuch.json"_s, u"tagebuch.json.alt.txt"_s, u"tagebuch.json.bak"_s }));
        // A journal of another name in the same run clears its own leftovers, not those of the first one's name.
        const auto other = folder.filePath(u"andere.json"_s);
        // A second journal of another name in the same folder, with a leftover of its own.
        write(other, "[]");
        write(other + u".XyZ789"_s, "[{");
        write(folder.filePath(u"tagebuch.json.Qq1234"_s), "[{");
        const Journal second(QUrl::fromLocalFile(other));
        // Its leftover is gone, while the new leftover of the first name stays: each journal
        // clears only what carries its own name.
        QCOMPARE(folder.entryList({ u"andere.json*"_s }, QDir::Files), QStringList { u"andere.json"_s });
        QVERIFY(folder.exists(u"tagebuch.json.Qq1234"_s));
    }

    // A hand-edited file repeats an id: each later twin gets an id of its own, so it can be opened and deleted alone.
    // Follow-ups naming the id stay with the first twin, the one every lookup found before.
    void duplicateIDsAreMadeUnique()
    {
        const auto twin = u"3F2504E0-4F89-11D3-9A0C-0305E82C3301"_s;
        const auto followUp = u"3F2504E0-4F89-11D3-9A0C-0305E82C3302"_s;
        // Erste and Dritte carry the same id text, Zweite the same id in lower case, which parses
        // to the same QUuid; Vertiefung follows that id.
        write(m_path,
            "[" + stored(twin, u"Erste"_s) + "," + stored(followUp, u"Vertiefung"_s, twin) + ","
                + stored(twin.toLower(), u"Zweite"_s) + "," + stored(twin, u"Dritte"_s) + "]");
        const auto file = contents(m_path);

        Journal journal(url());
        QVERIFY(!journal.error());
        QCOMPARE(questions(journal.readings()), QStringList({ u"Erste"_s, u"Vertiefung"_s, u"Zweite"_s, u"Dritte"_s }));
        const auto first = journal.readings()[0];
        const auto second = journal.readings()[2];
        const auto third = journal.readings()[3];
        QCOMPARE(first.idText(), twin);
        // The three twins now hold three different ids, the first keeping the one from the file.
        QCOMPARE(QSet<QUuid>({ first.id, second.id, third.id }).size(), 3);
        QVERIFY(!second.id.isNull() && !third.id.isNull());
        QCOMPARE(contents(m_path), file); // loading alone writes nothing

        QCOMPARE(journal[second.id]->question, u"Zweite"_s);
        QCOMPARE(journal.reading(third.idText()).value<Reading>().question, u"Dritte"_s);
        QCOMPARE(journal[first.id]->question, u"Erste"_s);
        QCOMPARE(questions(journal.followUps(first.id)), QStringList { u"Vertiefung"_s });
        // The second twin has neither parent nor follow-ups.
        QVERIFY(journal.related(second).isEmpty());

        // The new ids go into the file with the next change, in upper case, and hold after a restart.
        journal.setInterpretation(u"Die Sterne leuchten."_s, second.id);
        // The change to the second twin saves the whole list, new ids included.
        journal.flush();
        const auto saved = contents(m_path);
        QVERIFY(saved.contains(second.idText().toLatin1()));
        QVERIFY(saved.contains(third.idText().toLatin1()));
        // Id text is written in upper case.
        QCOMPARE(second.idText(), second.idText().toUpper());
        Journal again(url());
        QCOMPARE(again.readings()[2].id, second.id);
        QCOMPARE(again.readings()[2].interpretation, u"Die Sterne leuchten."_s);
        QCOMPARE(again.readings()[3].id, third.id);

        // Deleting a later twin takes only that one.
        again.remove(second.id);
        QCOMPARE(questions(again.readings()), QStringList({ u"Erste"_s, u"Vertiefung"_s, u"Dritte"_s }));
        // Removing the first twin takes its follow-up Vertiefung too, leaving only Dritte.
        again.remove(first.id);
        QCOMPARE(questions(again.readings()), QStringList { u"Dritte"_s });
    }

    // A question longer than the form allows, from a hand-edited file: the screens get it cut, the journal and the
    // prompts keep it whole.
    void longQuestionsStayWhole_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("shown");
        // a(n) is a string of n letters a.
        const auto a = [](qsizetype n) { return QString(n, u'a'); };
        // An empty question shows a fixed title instead.
        QTest::newRow("empty") << QString() << u"Offene Legung"_s;
        QTest::newRow("at the limit") << a(2000) << a(2000);
        // One character beyond the limit: 2000 kept, then an ellipsis.
        QTest::newRow("one beyond") << a(2001) << a(2000) + u'…';
        // The emoji takes two UTF-16 units; starting at position 1999 it would be split by the cut
        // at 2000, so it is dropped whole.
        QTest::newRow("an emoji across the cut") << a(1999) + u"😀 und mehr"_s << a(1999) + u'…';
        // Starting at 1998 both units fit within 2000, so the emoji stays before the ellipsis.
        QTest::newRow("an emoji just before it") << a(1998) + u"😀 und mehr"_s << a(1998) + u"😀…"_s;
        // 25 characters repeated 40000 times: a million UTF-16 units.
        const auto megabyte = u"Wird mein neuer Job gut? "_s.repeated(40000);
        QTest::newRow("a megabyte") << megabyte << megabyte.left(2000) + u'…';
    }

    void longQuestionsStayWhole()
    {
        QFETCH(QString, question);
        QFETCH(QString, shown);
        write(m_path, "[" + stored(u"3F2504E0-4F89-11D3-9A0C-0305E82C3301"_s, question) + "]");
        Journal journal(url());
        QVERIFY(!journal.error());
        const auto loaded = journal.readings().constFirst();
        QCOMPARE(loaded.question, question);
        // displayTitle is the cut form the screens show; question itself is unchanged.
        QCOMPARE(loaded.displayTitle(), shown);
        QVERIFY(loaded.cardsText().startsWith(u"Thema: "_s + loaded.title() + u'\n'));
        // After a change and a reload the long question is still whole; the new reading is first,
        // so the old one is last.
        journal.add(reading(u"neu"_s));
        QCOMPARE(Journal(url()).readings().constLast().question, question);
    }

    // An empty array is a valid empty journal: no error, and the file is neither moved nor
    // rewritten.
    void emptyArrayLoadsQuietly()
    {
        write(m_path, "[]");
        const Journal journal(url());
        QVERIFY(journal.readings().isEmpty());
        QVERIFY(!journal.error());
        QCOMPARE(contents(m_path), QByteArray("[]"));
    }

    void damagedFileIsMovedAside_data()
    {
        QTest::addColumn<QByteArray>("data");
        // Zero bytes count as damaged, unlike "[]".
        QTest::newRow("zero bytes") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("[{\"id\":");
        QTest::newRow("an object, not an array") << QByteArray("{}");
        // A reading without the steps key fails to load.
        QTest::newRow("a reading without steps") << QByteArray(
            R"json([{"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","date":1,"question":"","mode":"Sechs Zahlen",)json"
            R"json("numbers":[],"cards":[1,2,3],"essence":6,"interpretation":""}])json");
        // A mode value the format does not know fails to load.
        QTest::newRow("an unknown mode") << QByteArray(
            R"json([{"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","date":1,"question":"","mode":"deck",)json"
            R"json("numbers":[],"cards":[1,2,3],"essence":6,"steps":[],"interpretation":""}])json");
    }

    void damagedFileIsMovedAside()
    {
        QFETCH(QByteArray, data);
        write(m_path, data);
        // With fixedNow the moved-aside name is known in advance.
        Journal journal(url(), nullptr, fixedNow);
        QVERIFY(journal.readings().isEmpty());
        QCOMPARE(journal.errorText(),
            u"Das Tagebuch war nicht lesbar und wurde als tagebuch.defekt-1734258600.json gesichert."_s);
        // The damaged file is moved, not copied: nothing remains under the journal's name.
        QVERIFY(!QFile::exists(m_path));
        QCOMPARE(contents(backup()), data);

        // Set up after the load, so only the clearing is counted: the first good save clears the
        // message once.
        QSignalSpy errorChanged(&journal, &Journal::errorChanged);
        journal.add(reading(u"neu"_s));
        journal.flush();
        QVERIFY(!journal.error());
        QCOMPARE(errorChanged.count(), 1);
        QCOMPARE(questions(Journal(url()).readings()), QStringList { u"neu"_s });
        // Later saves leave the moved-aside file untouched.
        QCOMPARE(contents(backup()), data);
    }

    void failedSaveKeepsTheChange()
    {
        // The journal's folder cannot be made because a file stands where it belongs.
        const auto folder = QFileInfo(m_path).absolutePath();
        // A file where the journal's folder belongs makes every save fail.
        write(folder, "kein Ordner");
        Journal journal(url());
        journal.add(reading(u"A"_s));
        journal.flush();
        QVERIFY(journal.errorText().startsWith(u"Das Tagebuch konnte nicht gespeichert werden: "_s));
        // The prefix alone is 46 characters, so a longer text carries a reason after it.
        QVERIFY(journal.errorText().size() > 46);
        // The failed save keeps the change in memory.
        QCOMPARE(questions(journal.readings()), QStringList { u"A"_s });

        journal.add(reading(u"B"_s));
        journal.flush();
        // The error stays while the folder is still blocked.
        QVERIFY(journal.error());
        QVERIFY(QFile::remove(folder));
        journal.add(reading(u"C"_s));
        journal.flush();
        QVERIFY(!journal.error());
        // Once the way is free, one save writes all three readings.
        QCOMPARE(questions(Journal(url()).readings()), QStringList({ u"C"_s, u"B"_s, u"A"_s }));
    }

    // A journal that is a link to nowhere: the message names the file the save tried to write, the link's target;
    // the link stays, and once the target's folder exists the journal is written through it.
    void danglingLink()
    {
        // The target lies in a sibling folder that does not exist yet.
        const auto target = QFileInfo(m_path).dir().filePath(u"../woanders/tagebuch.json"_s);
        QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
        QVERIFY(QFile::link(target, m_path));
        Journal journal(url());
        QVERIFY(journal.readings().isEmpty());
        // A link to nowhere loads as an empty journal without error.
        QVERIFY(!journal.error());

        journal.add(reading(u"A"_s));
        journal.flush();
        const auto message
            = u"Das Tagebuch konnte nicht gespeichert werden: Die Datei %1 konnte nicht geschrieben werden ("_s;
        // The message names the cleaned, absolute path of the target with the platform's
        // separators, not the link.
        const auto written = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(target).absoluteFilePath()));
        QVERIFY2(journal.errorText().startsWith(message.arg(written)), qPrintable(journal.errorText()));
        // The failed save leaves the link in place rather than putting a file there.
        QVERIFY(QFileInfo(m_path).isSymLink());
        QCOMPARE(questions(journal.readings()), QStringList { u"A"_s });

        QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
        journal.add(reading(u"B"_s));
        journal.flush();
        QVERIFY(!journal.error());
        QVERIFY(QFileInfo(m_path).isSymLink());
        QCOMPARE(questions(Journal(url()).readings()), QStringList({ u"B"_s, u"A"_s }));
        // The target holds the journal, and reading through the link gives the same bytes.
        QCOMPARE(contents(target), contents(m_path));
    }

    // The journal's folder vanishes while the app runs: it is made again and nothing is lost. When it cannot be made,
    // the message names it.
    void vanishedFolder()
    {
        const auto folder = QFileInfo(m_path).absolutePath();
        Journal journal(url());
        journal.add(reading(u"A"_s));
        journal.flush();
        // The folder vanishes under the running journal; the next save makes it again.
        QVERIFY(QDir(folder).removeRecursively());
        journal.add(reading(u"B"_s));
        journal.flush();
        QVERIFY(!journal.error());
        QCOMPARE(questions(Journal(url()).readings()), QStringList({ u"B"_s, u"A"_s }));

        // Gone with its parent, and a file where the parent was.
        const auto parent = QFileInfo(folder).absolutePath();
        QVERIFY(QDir(parent).removeRecursively());
        // With a file standing where the parent was, the folder cannot be made.
        write(parent, "kein Ordner");
        journal.add(reading(u"C"_s));
        journal.flush();
        // The message names exactly the folder that could not be made.
        QCOMPARE(journal.errorText(),
            u"Das Tagebuch konnte nicht gespeichert werden: Der Ordner %1 konnte nicht angelegt werden."_s.arg(
                QDir::toNativeSeparators(folder)));
        QVERIFY(QFile::remove(parent));
        journal.add(reading(u"D"_s));
        journal.flush();
        QVERIFY(!journal.error());
        // Nothing was lost: all four readings are in the file.
        QCOMPARE(questions(Journal(url()).readings()), QStringList({ u"D"_s, u"C"_s, u"B"_s, u"A"_s }));
    }

    void unreadableFileThatCannotMoveIsNeverOverwritten()
    {
        const QByteArray damaged = "[{\"only copy\": true}]";
        write(m_path, damaged);
        // Something already stands under the backup name, so the move fails.
        QVERIFY(QDir().mkpath(backup() + u"/blocker"_s));

        // The damaged file cannot be moved aside, so the journal starts empty and must leave it
        // where it is.
        Journal journal(url(), nullptr, fixedNow);
        QVERIFY(journal.readings().isEmpty());
        // The message says the file could not be moved aside and names it.
        QVERIFY(journal.errorText().contains(u"konnte nicht beiseitegelegt werden"_s));
        QVERIFY(journal.errorText().contains(QDir::toNativeSeparators(m_path)));
        QCOMPARE(contents(m_path), damaged);

        // The change stays in memory while the damaged file keeps its bytes.
        journal.add(reading(u"A"_s));
        QCOMPARE(contents(m_path), damaged);
        QCOMPARE(questions(journal.readings()), QStringList { u"A"_s });
        QVERIFY(journal.errorText().contains(u"konnte nicht beiseitegelegt werden"_s));

        // Once the way is free, the next change moves it aside and saves everything.
        QVERIFY(QDir(backup()).removeRecursively());
        // The way is free again: the damaged file is moved aside under the expected name, then
        // both readings are written.
        journal.add(reading(u"B"_s));
        journal.flush();
        QVERIFY(!journal.error());
        QCOMPARE(contents(backup()), damaged);
        QCOMPARE(questions(Journal(url()).readings()), QStringList({ u"B"_s, u"A"_s }));
    }

    // One daily card per calendar day of the user: drawn once, found again after a restart, and a new one the next
    // day, however late in the evening the first was drawn.
    void dailyCardOncePerDay()
    {
        // Two minutes before midnight in the local time zone, so three minutes later is the next
        // calendar day.
        auto now = QDateTime(QDate(2026, 12, 17), QTime(23, 58), QTimeZone::systemTimeZone());
        const auto clock = [&now] { return now; };
        QString id;
        {
            Journal journal(url(), nullptr, clock);
            journal.add(reading(u"Vorher"_s));
            QVERIFY(!journal.todaysCard().isValid());
            // Card 37 is refused with an empty id; card 14 is accepted.
            QCOMPARE(journal.drawDailyCard(37), QString());
            id = journal.drawDailyCard(14);
            QVERIFY(!id.isEmpty());
            QCOMPARE(journal.todaysCard().value<Reading>().idText(), id);
            QCOMPARE(journal.todaysCard().value<Reading>().cards, QList<qint64> { 14 });
            // A second draw on the same day is refused; the journal holds the earlier reading and
            // the daily card.
            QCOMPARE(journal.drawDailyCard(2), QString());
            QCOMPARE(journal.count(), 2);
        }
        Journal journal(url(), nullptr, clock);
        QCOMPARE(journal.todaysCard().value<Reading>().idText(), id);
        // 180 seconds later it is the next day, and no card is drawn for it yet.
        now = now.addSecs(180);
        QVERIFY(!journal.todaysCard().isValid());
        // With true as the second argument, the drawn card reports isOwnCards, unlike the first
        // day's.
        const auto next = journal.drawDailyCard(2, true);
        QVERIFY(!next.isEmpty() && next != id);
        QVERIFY(journal.todaysCard().value<Reading>().isOwnCards());
        QVERIFY(!journal.dailyCard(QDate(2026, 12, 17))->isOwnCards());
        QCOMPARE(journal.dailyCard(QDate(2026, 12, 17))->idText(), id);
        QCOMPARE(journal.dailyCard(QDate(2026, 12, 18))->idText(), next);
        // No card was drawn the day before.
        QVERIFY(!journal.dailyCard(QDate(2026, 12, 16)));
        // A reading of one card without the key is no daily card.
        auto single = reading(u"Eine Karte"_s);
        single.cards = { 3 };
        // A one-card reading made by hand does not become today's card.
        journal.add(single);
        QCOMPARE(journal.todaysCard().value<Reading>().idText(), next);
        // Taken in by an import, and gone with its removal.
        const auto imported = *Reading::dailyCard(5, now.addDays(-3));
        // A daily card taken in by merge is found by its date.
        QCOMPARE(journal.merge({ imported }).added, 1);
        QCOMPARE(journal.dailyCard(now.addDays(-3).date())->idText(), imported.idText());
        // Removing today's card leaves today without one; the previous day's card stays.
        journal.remove(QUuid::fromString(next));
        QVERIFY(!journal.todaysCard().isValid());
        QCOMPARE(journal.dailyCard(QDate(2026, 12, 17))->idText(), id);
    }

    // The user's words are kept at once, written shortly after the typing stops, beside the journal and for the
    // user alone, and read back at the next start.
    void ownMeaningsThroughTheFile()
    {
        const auto file = OwnMeanings::pathBeside(m_path);
        // The own words live in karten.json beside the journal.
        QCOMPARE(QFileInfo(file).fileName(), u"karten.json"_s);
        QCOMPARE(QFileInfo(file).dir(), QFileInfo(m_path).dir());
        const auto words = u"Bei mir: \"Umwege\" über die Familie.\nZweite Zeile 🐍"_s;
        {
            Journal journal(url(), nullptr, fixedNow);
            auto* own = journal.ownMeanings();
            QSignalSpy changed(own, &OwnMeanings::textChanged);
            // Card 7 is set twice, card 37 is refused and card 12 is set: three textChanged and
            // two cards.
            own->setText(7, u"Bei"_s);
            own->setText(7, words);
            own->setText(37, u"keine Karte"_s);
            own->setText(12, u"Telefon"_s);
            QCOMPARE(own->text(7), words);
            QCOMPARE(changed.count(), 3);
            QCOMPARE(own->count(), 2);
            QVERIFY(!QFileInfo::exists(file)); // still typing
            // QTRY_VERIFY waits for the delayed write after typing stops.
            QTRY_VERIFY(QFileInfo::exists(file));
            // Flushed so the file holds the final state before the byte comparison.
            own->flush();
            QCOMPARE(contents(file), OwnMeanings::encode({ { 7, words }, { 12, u"Telefon"_s } }));
            // Quotes in the words are escaped in the JSON, and each entry starts with its meaning.
            QVERIFY(contents(file).startsWith("{\"cards\":[{\"meaning\":\"Bei mir: \\\"Umwege\\\""));
            // Owner, group and others; the user's own bits only repeat one of them.
            const auto modeOf
                = [](const QString& path) { return QFile::permissions(path) & QFileDevice::Permissions(0x7077); };
            // Only the owner may read and write the file, and only the owner may enter and use its
            // folder.
            QCOMPARE(modeOf(file), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QCOMPARE(modeOf(QFileInfo(file).absolutePath()),
                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            // findCards ignores case: "TELEFON" finds card 12.
            QCOMPARE(own->findCards(u"TELEFON"_s), QList<int> { 12 });
            // Empty words remove the card, and the last change goes with the journal without waiting.
            own->setText(12, QString());
        }
        // The removal of card 12 reached the file when the journal was destroyed, without waiting
        // or a flush.
        Journal journal(url(), nullptr, fixedNow);
        QCOMPARE(journal.ownMeanings()->texts(), (OwnMeanings::Texts { { 7, words } }));
        QCOMPARE(journal.ownMeanings()->errorText(), QString());
        QVERIFY(!journal.error());
    }

    // The first save of a day keeps the words as they were before it in "Sicherungen", beside the journal's copies.
    void ownMeaningsDailyCopy()
    {
        auto now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
        Journal journal(url(), nullptr, [&now] { return now; });
        auto* own = journal.ownMeanings();
        own->setText(1, u"Montag"_s);
        own->flush();
        // The words after the first save of the first day.
        const auto first = contents(own->path());
        own->setText(1, u"Montag, später"_s);
        own->flush();
        const QDir folder(Journal::backupFolder(m_path));
        // Saves within one day make no copy.
        QVERIFY(!folder.exists());
        now = now.addDays(1);
        own->setText(2, u"Dienstag"_s);
        own->flush();
        // The next day's first save copies the state just before it, the later text of the first
        // day.
        QCOMPARE(folder.entryList(QDir::Files), QStringList { u"karten-2026-03-02.json"_s });
        QCOMPARE(contents(folder.filePath(u"karten-2026-03-02.json"_s)),
            OwnMeanings::encode({ { 1, u"Montag, später"_s } }));
        // So the copy holds the last state before the new day, not the first of the old one.
        QVERIFY(first != contents(folder.filePath(u"karten-2026-03-02.json"_s)));
        QCOMPARE(own->errorText(), QString());
    }

    void damagedOwnMeaningsAreMovedAside_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("not JSON") << QByteArray("{\"cards\":[");
        QTest::newRow("zero bytes") << QByteArray();
        // A JSON array where an object is expected.
        QTest::newRow("a list") << QByteArray("[]");
        QTest::newRow("cards an object") << QByteArray(R"({"cards":{"7":"x"}})");
        // 37 is no card.
        QTest::newRow("no card") << QByteArray(R"({"cards":[{"number":37,"meaning":"x"}]})");
        // A fractional card number is refused, not rounded.
        QTest::newRow("fractional card") << QByteArray(R"({"cards":[{"number":7.5,"meaning":"x"}]})");
        QTest::newRow("words a number") << QByteArray(R"({"cards":[{"number":7,"meaning":5}]})");
        QTest::newRow("words missing") << QByteArray(R"({"cards":[{"number":7}]})");
    }
    void damagedOwnMeaningsAreMovedAside()
    {
        QFETCH(QByteArray, data);
        const auto file = OwnMeanings::pathBeside(m_path);
        const auto aside = QFileInfo(file).dir().filePath(u"karten.defekt-%1.json"_s.arg(fixedSeconds));
        // A valid journal, so only the words are damaged: the journal loads its reading without
        // error.
        write(m_path, ReadingJson::encode({ reading(u"A"_s) }));
        write(file, data);
        Journal journal(url(), nullptr, fixedNow);
        QCOMPARE(journal.count(), 1);
        QVERIFY(!journal.error());
        auto* own = journal.ownMeanings();
        QCOMPARE(own->count(), 0);
        // The message names the moved-aside file.
        QCOMPARE(own->errorText(),
            u"Die eigenen Bedeutungen der Karten waren nicht lesbar und wurden als karten.defekt-%1.json gesichert."_s
                .arg(fixedSeconds));
        QCOMPARE(contents(aside), data);
        QVERIFY(!QFileInfo::exists(file));
        own->setText(3, u"neu"_s);
        own->flush();
        // The next good save clears the message and leaves the moved-aside file as it was.
        QCOMPARE(own->errorText(), QString());
        QCOMPARE(contents(aside), data);
        QCOMPARE(OwnMeanings::decode(contents(file)), (OwnMeanings::Texts { { 3, u"neu"_s } }));
    }

    // What a later version may add is passed over; empty words are no words.
    void ownMeaningsDecoding()
    {
        // An empty object gives no words without error, unlike "[]", which is damaged.
        QCOMPARE(OwnMeanings::decode("{}"), OwnMeanings::Texts());
        // Unknown keys are passed over, and a card with empty words is dropped.
        QCOMPARE(OwnMeanings::decode(
                     R"({"version":2,"cards":[{"number":7,"meaning":"x","colour":"grün"},{"number":8,"meaning":""}]})"),
            (OwnMeanings::Texts { { 7, u"x"_s } }));
        // A line separator, backslash, quote and emoji survive encoding and decoding.
        QCOMPARE(OwnMeanings::decode(OwnMeanings::encode({ { 36, u"\u2028 \\ \" 🌙"_s } })),
            (OwnMeanings::Texts { { 36, u"\u2028 \\ \" 🌙"_s } }));
        // No words encode as an empty cards array.
        QCOMPARE(OwnMeanings::encode({}), QByteArray(R"({"cards":[]})"));
    }

    void unreadableOwnMeaningsThatCannotMoveAreNeverOverwritten()
    {
        const auto file = OwnMeanings::pathBeside(m_path);
        const auto aside = QFileInfo(file).dir().filePath(u"karten.defekt-%1.json"_s.arg(fixedSeconds));
        // A card number given as text makes the file damaged.
        const QByteArray damaged = R"({"cards":[{"number":"sieben"}]})";
        write(file, damaged);
        // A folder under the moved-aside name blocks the move.
        QVERIFY(QDir().mkpath(aside + u"/blocker"_s));
        Journal journal(url(), nullptr, fixedNow);
        auto* own = journal.ownMeanings();
        QVERIFY(own->errorText().contains(u"konnten nicht beiseitegelegt werden"_s));
        QVERIFY(own->errorText().contains(QDir::toNativeSeparators(file)));
        own->setText(1, u"A"_s);
        own->flush();
        // The damaged file keeps its bytes while the new words stay in memory.
        QCOMPARE(contents(file), damaged);
        QCOMPARE(own->text(1), u"A"_s);

        QVERIFY(QDir(aside).removeRecursively());
        own->setText(2, u"B"_s);
        own->flush();
        QCOMPARE(own->errorText(), QString());
        QCOMPARE(contents(aside), damaged);
        // Once the blocker is gone, the damaged file is moved aside and both words are written.
        QCOMPARE(OwnMeanings::decode(contents(file)), (OwnMeanings::Texts { { 1, u"A"_s }, { 2, u"B"_s } }));
    }

    // A failed save keeps the words and says so; the next change that can be written clears the message.
    void ownMeaningsFailedSave()
    {
        // The folder cannot be made because a file stands where it belongs.
        const auto file = OwnMeanings::pathBeside(m_path);
        const auto folder = QFileInfo(file).absolutePath();
        write(folder, "kein Ordner");
        // The folder is blocked, so saving the words must fail.
        Journal journal(url(), nullptr, fixedNow);
        auto* own = journal.ownMeanings();
        QSignalSpy errors(own, &OwnMeanings::errorChanged);
        own->setText(5, u"Geduld"_s);
        own->flush();
        QVERIFY2(
            own->errorText().startsWith(u"Die eigenen Bedeutungen der Karten konnten nicht gespeichert werden: "_s),
            qPrintable(own->errorText()));
        QVERIFY(own->errorText().contains(QDir::toNativeSeparators(folder)));
        QCOMPARE(own->text(5), u"Geduld"_s);
        QVERIFY(QFile::remove(folder));
        own->setText(5, u"Geduld!"_s);
        own->flush();
        QCOMPARE(own->errorText(), QString());
        // errorChanged fires twice: once when the save fails, once when it is cleared.
        QCOMPARE(errors.count(), 2);
        QCOMPARE(OwnMeanings::decode(contents(file)), (OwnMeanings::Texts { { 5, u"Geduld!"_s } }));
    }

    // Words from a copy join the user's own without losing either, and are not repeated on a second import.
    void ownMeaningsMerge()
    {
        Journal journal(url(), nullptr, fixedNow);
        auto* own = journal.ownMeanings();
        own->setText(1, u"Meine Worte"_s);
        own->setText(2, u"Gleich"_s);
        const OwnMeanings::Texts imported { { 1, u"Andere Worte"_s }, { 2, u"Gleich"_s }, { 3, u"Neu"_s },
            { 40, u"keine Karte"_s } };
        // Card 1 holds other words, so the imported ones go below a blank line; card 2 is the same
        // and left alone; card 3 is new; card 40 is no card. That gives one added and one
        // extended.
        const auto merge = own->merge(imported);
        QCOMPARE(merge.added, 1);
        QCOMPARE(merge.extended, 1);
        QCOMPARE(own->text(1), u"Meine Worte\n\nAndere Worte"_s);
        QCOMPARE(own->text(2), u"Gleich"_s);
        QCOMPARE(own->text(3), u"Neu"_s);
        QCOMPARE(OwnMeanings::summary(merge),
            u"Eigene Bedeutung zu 1 Karte übernommen. Bei 1 Karte standen schon andere Worte; die übernommenen stehen "
            "nun darunter."_s);
        // Importing the same words again changes nothing and gives an empty summary.
        const auto again = own->merge(imported);
        QCOMPARE(again.added + again.extended, 0);
        QCOMPARE(OwnMeanings::summary(again), QString());
        // Three cards give the plural form of the summary.
        QCOMPARE(OwnMeanings::summary({ 3, 0 }), u"Eigene Bedeutungen zu 3 Karten übernommen."_s);
        own->flush();
        // A reload shows the merged words as saved.
        QCOMPARE(Journal(url()).ownMeanings()->texts(), own->texts());
    }

    void unreadableFileRemovedByTheUser()
    {
        write(m_path, "kaputt");
        // The blocker keeps the damaged file from being moved aside.
        QVERIFY(QDir().mkpath(backup() + u"/blocker"_s));
        Journal journal(url(), nullptr, fixedNow);
        // Removing the damaged file by hand leaves nothing to protect, so the next save writes a
        // fresh journal without error.
        QVERIFY(QFile::remove(m_path));
        journal.add(reading(u"A"_s));
        journal.flush();
        QVERIFY(!journal.error());
        QCOMPARE(questions(Journal(url()).readings()), QStringList { u"A"_s });
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The environment is isolated and German preferred before any Journal is made, since many
    // checks compare exact German messages.
    TestSupport::isolate();
    TestSupport::setPreferredLanguages({ u"de"_s });
    Localization::install(app);
    TestJournal test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_journal.moc"
