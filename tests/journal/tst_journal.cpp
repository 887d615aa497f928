#include "journal/journal.h"
#include "platform/localization.h"
#include "support/isolation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

namespace {

constexpr qint64 fixedSeconds = 1734258600;

QDateTime fixedNow()
{
    return QDateTime::fromSecsSinceEpoch(fixedSeconds, Qt::UTC);
}

Reading reading(const QString& question, const std::optional<QUuid>& parent = std::nullopt)
{
    auto r = *Reading::fromDeck({ 5, 17, 30 }, question);
    r.parentID = parent;
    return r;
}

QStringList questions(const QList<Reading>& readings)
{
    QStringList list;
    for (const auto& r : readings)
        list.append(r.question);
    return list;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// One reading as a hand-edited file may hold it.
QByteArray stored(const QString& id, const QString& question, const QString& parentID = {})
{
    QJsonObject object { { u"id"_s, id }, { u"date"_s, 1 }, { u"question"_s, question },
        { u"mode"_s, u"Mischen & Ziehen"_s }, { u"numbers"_s, QJsonArray {} }, { u"cards"_s, QJsonArray { 5, 17, 30 } },
        { u"essence"_s, 16 }, { u"steps"_s, QJsonArray {} }, { u"interpretation"_s, u""_s } };
    if (!parentID.isEmpty())
        object.insert(u"parentID"_s, parentID);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

}

class TestJournal : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;
    int m_run = 0;

    [[nodiscard]] QUrl url() const { return QUrl::fromLocalFile(m_path); }
    [[nodiscard]] QString backup() const
    {
        return QFileInfo(m_path).dir().filePath(u"tagebuch.defekt-%1.json"_s.arg(fixedSeconds));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(u"%1/Velamora/tagebuch.json"_s.arg(++m_run));
    }

    void defaultLocation()
    {
        QVERIFY(Journal::defaultUrl().toLocalFile().endsWith(u"/Velamora/tagebuch.json"_s));
        QVERIFY(Journal::defaultUrl().isLocalFile());
    }

    void orderSurvivesRestart()
    {
        {
            Journal journal(url());
            QVERIFY(journal.readings().isEmpty());
            QVERIFY(!QFile::exists(m_path)); // nothing is written before the first change
            QSignalSpy changed(&journal, &Journal::readingsChanged);
            for (const auto* q : { "A", "B", "C" })
                journal.add(reading(QString::fromLatin1(q)));
            QCOMPARE(changed.count(), 3);
            QCOMPARE(questions(journal.readings()), QStringList({ u"C"_s, u"B"_s, u"A"_s }));
            QVERIFY(!journal.error());
        }
        const Journal again(url());
        QCOMPARE(questions(again.readings()), QStringList({ u"C"_s, u"B"_s, u"A"_s }));
        QVERIFY(!again.error());
        // Only the journal itself is left in the folder: no temporary files.
        QCOMPARE(QDir(QFileInfo(m_path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
            QStringList { u"tagebuch.json"_s });
        QVERIFY(!contents(m_path).endsWith('\n'));
    }

    void familiesAndDelete()
    {
        const auto b = reading(u"B"_s);
        const auto f1 = reading(u"F1"_s, b.id);
        const auto f2 = reading(u"F2"_s, b.id);
        const auto other = reading(u"X"_s);
        {
            Journal journal(url());
            for (const auto& r : { b, f1, f2, other })
                journal.add(r);
        }
        Journal journal(url());
        QCOMPARE(questions(journal.readings()), QStringList({ u"X"_s, u"F2"_s, u"F1"_s, u"B"_s }));
        QCOMPARE(questions(journal.baseReadings()), QStringList({ u"X"_s, u"B"_s }));
        QCOMPARE(questions(journal.followUps(b.id)), QStringList({ u"F1"_s, u"F2"_s }));
        QCOMPARE(questions(journal.related(b)), QStringList({ u"F1"_s, u"F2"_s }));
        QCOMPARE(questions(journal.related(f1)), QStringList({ u"B"_s, u"F2"_s }));
        QCOMPARE(questions(journal.related(f2)), QStringList({ u"B"_s, u"F1"_s }));
        QVERIFY(journal.related(other).isEmpty());
        QCOMPARE(journal[f1.id]->question, u"F1"_s);
        QVERIFY(!journal[std::nullopt]);
        QVERIFY(!journal[QUuid::createUuid()]);

        journal.remove(f1.id);
        QCOMPARE(questions(journal.readings()), QStringList({ u"X"_s, u"F2"_s, u"B"_s }));
        journal.remove(b.id);
        QCOMPARE(questions(journal.readings()), QStringList({ u"X"_s }));
        journal.flush();
        const auto before = contents(m_path);
        journal.remove(QUuid::createUuid()); // saves the unchanged list
        journal.flush();
        QCOMPARE(contents(m_path), before);
        QCOMPARE(questions(Journal(url()).readings()), QStringList({ u"X"_s }));
    }

    void interpretationAndChat()
    {
        const auto r = reading(u"A"_s);
        Journal journal(url());
        journal.add(r);
        journal.setInterpretation(u"Die Sterne leuchten."_s, r.id);
        journal.appendChat({ { ChatMessage::Role::user, u"Und?"_s } }, r.id);
        journal.appendChat(
            { { ChatMessage::Role::assistant, u"Ja."_s }, { ChatMessage::Role::user, u"Gut."_s } }, r.id);

        journal.flush();
        const Journal again(url());
        const auto stored = again[r.id];
        QCOMPARE(stored->interpretation, u"Die Sterne leuchten."_s);
        QCOMPARE(stored->chat->size(), 3);
        QCOMPARE(stored->chat->at(1).text, u"Ja."_s);

        // The reading was deleted while its answer was running: nothing changes, nothing is written.
        const auto before = QFileInfo(m_path).lastModified();
        const auto bytes = contents(m_path);
        QSignalSpy changed(&journal, &Journal::readingsChanged);
        journal.setInterpretation(u"zu spät"_s, QUuid::createUuid());
        journal.appendChat({ { ChatMessage::Role::user, u"?"_s } }, QUuid::createUuid());
        journal.flush();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(contents(m_path), bytes);
        QCOMPARE(QFileInfo(m_path).lastModified(), before);
    }

    void leftoversOfAKilledSaveAreCleared()
    {
        write(m_path, "[]");
        const auto folder = QFileInfo(m_path).dir();
        write(folder.filePath(u"tagebuch.json.AbC123"_s), "[{\"halb");
        write(folder.filePath(u"tagebuch.json.bak"_s), "mine");
        write(folder.filePath(u"tagebuch.json.alt.txt"_s), "mine too");
        const Journal journal(url());
        QVERIFY(!journal.error());
        QCOMPARE(folder.entryList(QDir::Files, QDir::Name),
            QStringList({ u"tagebuch.json"_s, u"tagebuch.json.alt.txt"_s, u"tagebuch.json.bak"_s }));
    }

    // A hand-edited file repeats an id: each later twin gets an id of its own, so it can be opened and deleted alone.
    // Follow-ups naming the id stay with the first twin, the one every lookup found before.
    void duplicateIDsAreMadeUnique()
    {
        const auto twin = u"3F2504E0-4F89-11D3-9A0C-0305E82C3301"_s;
        const auto followUp = u"3F2504E0-4F89-11D3-9A0C-0305E82C3302"_s;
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
        QCOMPARE(QSet<QUuid>({ first.id, second.id, third.id }).size(), 3);
        QVERIFY(!second.id.isNull() && !third.id.isNull());
        QCOMPARE(contents(m_path), file); // loading alone writes nothing

        QCOMPARE(journal[second.id]->question, u"Zweite"_s);
        QCOMPARE(journal.reading(third.idText()).value<Reading>().question, u"Dritte"_s);
        QCOMPARE(journal[first.id]->question, u"Erste"_s);
        QCOMPARE(questions(journal.followUps(first.id)), QStringList { u"Vertiefung"_s });
        QVERIFY(journal.related(second).isEmpty());

        // The new ids go into the file with the next change, in upper case, and hold after a restart.
        journal.setInterpretation(u"Die Sterne leuchten."_s, second.id);
        journal.flush();
        const auto saved = contents(m_path);
        QVERIFY(saved.contains(second.idText().toLatin1()));
        QVERIFY(saved.contains(third.idText().toLatin1()));
        QCOMPARE(second.idText(), second.idText().toUpper());
        Journal again(url());
        QCOMPARE(again.readings()[2].id, second.id);
        QCOMPARE(again.readings()[2].interpretation, u"Die Sterne leuchten."_s);
        QCOMPARE(again.readings()[3].id, third.id);

        // Deleting a later twin takes only that one.
        again.remove(second.id);
        QCOMPARE(questions(again.readings()), QStringList({ u"Erste"_s, u"Vertiefung"_s, u"Dritte"_s }));
        again.remove(first.id);
        QCOMPARE(questions(again.readings()), QStringList { u"Dritte"_s });
    }

    // A question longer than the form allows, from a hand-edited file: the screens get it cut, the journal and the
    // prompts keep it whole.
    void longQuestionsStayWhole_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("shown");
        const auto a = [](qsizetype n) { return QString(n, u'a'); };
        QTest::newRow("empty") << QString() << u"Offene Legung"_s;
        QTest::newRow("at the limit") << a(2000) << a(2000);
        QTest::newRow("one beyond") << a(2001) << a(2000) + u'…';
        QTest::newRow("an emoji across the cut") << a(1999) + u"😀 und mehr"_s << a(1999) + u'…';
        QTest::newRow("an emoji just before it") << a(1998) + u"😀 und mehr"_s << a(1998) + u"😀…"_s;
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
        QCOMPARE(loaded.displayTitle(), shown);
        QVERIFY(loaded.cardsText().startsWith(u"Thema: "_s + loaded.title() + u'\n'));
        journal.add(reading(u"neu"_s));
        QCOMPARE(Journal(url()).readings().constLast().question, question);
    }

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
        QTest::newRow("zero bytes") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("[{\"id\":");
        QTest::newRow("an object, not an array") << QByteArray("{}");
        QTest::newRow("a reading without steps") << QByteArray(
            R"json([{"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","date":1,"question":"","mode":"Sechs Zahlen",)json"
            R"json("numbers":[],"cards":[1,2,3],"essence":6,"interpretation":""}])json");
        QTest::newRow("an unknown mode") << QByteArray(
            R"json([{"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","date":1,"question":"","mode":"deck",)json"
            R"json("numbers":[],"cards":[1,2,3],"essence":6,"steps":[],"interpretation":""}])json");
    }

    void damagedFileIsMovedAside()
    {
        QFETCH(QByteArray, data);
        write(m_path, data);
        Journal journal(url(), nullptr, fixedNow);
        QVERIFY(journal.readings().isEmpty());
        QCOMPARE(journal.errorText(),
            u"Das Tagebuch war nicht lesbar und wurde als tagebuch.defekt-1734258600.json gesichert."_s);
        QVERIFY(!QFile::exists(m_path));
        QCOMPARE(contents(backup()), data);

        QSignalSpy errorChanged(&journal, &Journal::errorChanged);
        journal.add(reading(u"neu"_s));
        journal.flush();
        QVERIFY(!journal.error());
        QCOMPARE(errorChanged.count(), 1);
        QCOMPARE(questions(Journal(url()).readings()), QStringList { u"neu"_s });
        QCOMPARE(contents(backup()), data);
    }

    void failedSaveKeepsTheChange()
    {
        // The journal's folder cannot be made because a file stands where it belongs.
        const auto folder = QFileInfo(m_path).absolutePath();
        write(folder, "kein Ordner");
        Journal journal(url());
        journal.add(reading(u"A"_s));
        journal.flush();
        QVERIFY(journal.errorText().startsWith(u"Das Tagebuch konnte nicht gespeichert werden: "_s));
        QVERIFY(journal.errorText().size() > 46);
        QCOMPARE(questions(journal.readings()), QStringList { u"A"_s });

        journal.add(reading(u"B"_s));
        journal.flush();
        QVERIFY(journal.error());
        QVERIFY(QFile::remove(folder));
        journal.add(reading(u"C"_s));
        journal.flush();
        QVERIFY(!journal.error());
        QCOMPARE(questions(Journal(url()).readings()), QStringList({ u"C"_s, u"B"_s, u"A"_s }));
    }

    // A journal that is a link to nowhere: the message names the file the save tried to write, the link's target;
    // the link stays, and once the target's folder exists the journal is written through it.
    void danglingLink()
    {
        const auto target = QFileInfo(m_path).dir().filePath(u"../woanders/tagebuch.json"_s);
        QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
        QVERIFY(QFile::link(target, m_path));
        Journal journal(url());
        QVERIFY(journal.readings().isEmpty());
        QVERIFY(!journal.error());

        journal.add(reading(u"A"_s));
        journal.flush();
        const auto message
            = u"Das Tagebuch konnte nicht gespeichert werden: Die Datei %1 konnte nicht geschrieben werden ("_s;
        const auto written = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(target).absoluteFilePath()));
        QVERIFY2(journal.errorText().startsWith(message.arg(written)), qPrintable(journal.errorText()));
        QVERIFY(QFileInfo(m_path).isSymLink());
        QCOMPARE(questions(journal.readings()), QStringList { u"A"_s });

        QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
        journal.add(reading(u"B"_s));
        journal.flush();
        QVERIFY(!journal.error());
        QVERIFY(QFileInfo(m_path).isSymLink());
        QCOMPARE(questions(Journal(url()).readings()), QStringList({ u"B"_s, u"A"_s }));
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
        QVERIFY(QDir(folder).removeRecursively());
        journal.add(reading(u"B"_s));
        journal.flush();
        QVERIFY(!journal.error());
        QCOMPARE(questions(Journal(url()).readings()), QStringList({ u"B"_s, u"A"_s }));

        // Gone with its parent, and a file where the parent was.
        const auto parent = QFileInfo(folder).absolutePath();
        QVERIFY(QDir(parent).removeRecursively());
        write(parent, "kein Ordner");
        journal.add(reading(u"C"_s));
        journal.flush();
        QCOMPARE(journal.errorText(),
            u"Das Tagebuch konnte nicht gespeichert werden: Der Ordner %1 konnte nicht angelegt werden."_s.arg(
                QDir::toNativeSeparators(folder)));
        QVERIFY(QFile::remove(parent));
        journal.add(reading(u"D"_s));
        journal.flush();
        QVERIFY(!journal.error());
        QCOMPARE(questions(Journal(url()).readings()), QStringList({ u"D"_s, u"C"_s, u"B"_s, u"A"_s }));
    }

    void unreadableFileThatCannotMoveIsNeverOverwritten()
    {
        const QByteArray damaged = "[{\"only copy\": true}]";
        write(m_path, damaged);
        // Something already stands under the backup name, so the move fails.
        QVERIFY(QDir().mkpath(backup() + u"/blocker"_s));

        Journal journal(url(), nullptr, fixedNow);
        QVERIFY(journal.readings().isEmpty());
        QVERIFY(journal.errorText().contains(u"konnte nicht beiseitegelegt werden"_s));
        QVERIFY(journal.errorText().contains(QDir::toNativeSeparators(m_path)));
        QCOMPARE(contents(m_path), damaged);

        journal.add(reading(u"A"_s));
        QCOMPARE(contents(m_path), damaged);
        QCOMPARE(questions(journal.readings()), QStringList { u"A"_s });
        QVERIFY(journal.errorText().contains(u"konnte nicht beiseitegelegt werden"_s));

        // Once the way is free, the next change moves it aside and saves everything.
        QVERIFY(QDir(backup()).removeRecursively());
        journal.add(reading(u"B"_s));
        journal.flush();
        QVERIFY(!journal.error());
        QCOMPARE(contents(backup()), damaged);
        QCOMPARE(questions(Journal(url()).readings()), QStringList({ u"B"_s, u"A"_s }));
    }

    void unreadableFileRemovedByTheUser()
    {
        write(m_path, "kaputt");
        QVERIFY(QDir().mkpath(backup() + u"/blocker"_s));
        Journal journal(url(), nullptr, fixedNow);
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
    TestSupport::isolate();
    TestSupport::setPreferredLanguages({ u"de"_s });
    Localization::install(app);
    TestJournal test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_journal.moc"
