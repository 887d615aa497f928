// The journal column's models over a real journal: the sidebar's rows, their order, the search that narrows them, and
// the statistics' lists, with the models' signals as the journal and the search change checked by Qt's model tester.

#include "cards/readingsearch.h"
#include "support/isolation.h"
#include "ui/journal/sidebarmodel.h"
#include "ui/journal/statisticsmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestSidebar : public QObject {
    Q_OBJECT

    static Reading reading(const QString& question, const std::optional<QUuid>& parent = std::nullopt)
    {
        auto made = *Reading::fromDeck({ 1, 2, 3 }, question);
        made.parentID = parent;
        return made;
    }

    // Each row's title, indented for a follow-up, in brackets when dimmed.
    static QStringList titles(const SidebarModel& model)
    {
        QStringList list;
        for (int row = 0; row < model.rowCount(); ++row) {
            const auto index = model.index(row);
            auto title = model.data(index, SidebarModel::TitleRole).toString();
            if (model.data(index, SidebarModel::DimmedRole).toBool())
                title = u"(%1)"_s.arg(title);
            list.append((model.data(index, SidebarModel::IndentedRole).toBool() ? u"  "_s : QString()) + title);
        }
        return list;
    }

private Q_SLOTS:
    void searchRule_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("interpretation");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("found");

        // The reading's cards are 1, 2 and 3: Der Reiter / The Rider, Der Klee / The Clover, Das Schiff / The Ship.
        const auto none = QString();
        QTest::newRow("case") << u"Wie wird mein JOB?"_s << none << none << false << u"job"_s << true;
        QTest::newRow("diacritics in the text") << u"Der Bär tanzt"_s << none << none << false << u"bar"_s << true;
        QTest::newRow("diacritics in the query") << u"Die Bar"_s << none << none << false << u"BÄR"_s << true;
        QTest::newRow("decomposed umlaut") << none << u"Größe Änderung"_s << none << false << u"große än"_s << true;
        QTest::newRow("ligature") << u"Ein ﬁndiger Plan"_s << none << none << false << u"findig"_s << true;
        QTest::newRow("interpretation") << u"Job"_s << u"Eine Reise naht."_s << none << false << u"reise"_s << true;
        QTest::newRow("conversation") << u"Job"_s << none << u"Geduld zahlt sich aus."_s << false << u"geduld"_s
                                      << true;
        QTest::newRow("title of an open reading") << none << none << none << false << u"offene"_s << true;
        QTest::newRow("card in German") << u"Job"_s << none << none << false << u"reiter"_s << true;
        QTest::newRow("English card in German") << u"Job"_s << none << none << false << u"rider"_s << false;
        QTest::newRow("card in English") << u"Job"_s << none << none << true << u"clover"_s << true;
        QTest::newRow("German card in English") << u"Job"_s << none << none << true << u"Klee"_s << false;
        QTest::newRow("blank query") << u"Job"_s << none << none << false << u"  "_s << true;
        QTest::newRow("blanks around the query") << u"Job"_s << none << none << false << u" job "_s << true;
        QTest::newRow("across two parts") << u"Job"_s << u"Reise"_s << none << false << u"job reise"_s << false;
        QTest::newRow("nowhere") << u"Job"_s << u"Reise"_s << u"Geduld"_s << false << u"Liebe"_s << false;
    }

    void searchRule()
    {
        QFETCH(QString, question);
        QFETCH(QString, interpretation);
        QFETCH(QString, answer);
        QFETCH(bool, english);
        QFETCH(QString, query);
        QFETCH(bool, found);
        auto made = reading(question);
        made.interpretation = interpretation;
        if (!answer.isEmpty())
            made.chat = QList<ChatMessage> { { ChatMessage::Role::user, u"Und?"_s },
                { ChatMessage::Role::assistant, answer } };
        const auto& cards = english ? LenormandCard::english() : LenormandCard::german();
        QCOMPARE(ReadingSearch::matches(made, query, cards), found);
    }

    // The filter keeps a base above its matching follow-ups, dimmed when only they match; it follows changes of the
    // journal while it is on, and clearing it brings every row back, all without a reset.
    void filterNarrowsTheRows()
    {
        QTemporaryDir dir;
        Journal journal(QUrl::fromLocalFile(dir.filePath(u"tagebuch.json"_s)));
        SidebarModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setJournal(&journal);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy filtering(&model, &SidebarModel::filteringChanged);

        const auto a = reading(u"Arbeit"_s);
        auto b = reading(u"Bär"_s);
        b.cards = { 4, 5, 6 };
        b.essence = 30;
        b.root.reset();
        auto c = reading(u"Camping"_s);
        c.cards = { 7, 8, 9 };
        c.essence = 10;
        c.root = 20;
        journal.add(a);
        journal.add(b);
        journal.add(c);
        journal.add(reading(u"Sonnenseite"_s, a.id));
        journal.add(reading(u"Regen"_s, a.id));
        journal.add(reading(u"Sonne ohne Basis"_s, QUuid::createUuid()));
        const QStringList all { u"Sonne ohne Basis"_s, u"Camping"_s, u"Bär"_s, u"Arbeit"_s, u"  Sonnenseite"_s,
            u"  Regen"_s };
        QCOMPARE(titles(model), all);

        model.setQuery(u"SONNE"_s);
        QCOMPARE(titles(model), (QStringList { u"Sonne ohne Basis"_s, u"(Arbeit)"_s, u"  Sonnenseite"_s }));
        QVERIFY(model.filtering());
        model.setQuery(u"arbeit"_s);
        QCOMPARE(titles(model), (QStringList { u"Arbeit"_s }));
        model.setQuery(u"bar"_s);
        QCOMPARE(titles(model), (QStringList { u"Bär"_s }));

        // A change of the journal is searched too.
        journal.setInterpretation(u"Ein Barhocker."_s, c.id);
        QCOMPARE(titles(model), (QStringList { u"Camping"_s, u"Bär"_s }));
        journal.setInterpretation(u"Ein Hocker."_s, c.id);
        QCOMPARE(titles(model), (QStringList { u"Bär"_s }));

        // Notes are searched, and their mark comes and goes with them.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setQuery(u"geklappt"_s);
        QCOMPARE(titles(model), QStringList {});
        journal.setNotes(u"Hat geklappt."_s, b.id);
        QCOMPARE(titles(model), (QStringList { u"Bär"_s }));
        model.setQuery({});
        const auto bRow = model.index(model.rowOf(b.idText()));
        QVERIFY(model.data(bRow, SidebarModel::HasNotesRole).toBool());
        QVERIFY(!model.data(model.index(0), SidebarModel::HasNotesRole).toBool());
        changed.clear();
        journal.setNotes({}, b.id);
        QCOMPARE(changed.count(), 1);
        QVERIFY(!model.data(bRow, SidebarModel::HasNotesRole).toBool());

        // A card counts among the drawn ones, as quintessence and as root; with a query, both must match.
        model.setQuery({});
        for (const auto& [card, expected] :
            { std::pair { 30, QStringList { u"Bär"_s } }, std::pair { 20, QStringList { u"Camping"_s } },
                std::pair { 8, QStringList { u"Camping"_s } }, std::pair { 36, QStringList {} } }) {
            model.setCard(card);
            QCOMPARE(titles(model), expected);
        }
        model.setCard(1);
        QCOMPARE(titles(model), (QStringList { u"Sonne ohne Basis"_s, u"Arbeit"_s, u"  Sonnenseite"_s, u"  Regen"_s }));
        QVERIFY(model.filtering());
        model.setQuery(u"regen"_s);
        QCOMPARE(titles(model), (QStringList { u"(Arbeit)"_s, u"  Regen"_s }));

        model.setCard(0);
        model.setQuery(u"   "_s);
        QCOMPARE(titles(model), all);
        QVERIFY(!model.filtering());
        QCOMPARE(filtering.count(), 4);
        QCOMPARE(resets.count(), 0);
        journal.flush();
    }

    // A tableau holds every card: the card filter finds it only by the cards touching its significator, as the
    // statistics count them; its row names the spread instead of 36 symbols. A line counts all its cards.
    void tableauCountsWhatTouchesTheSignificator()
    {
        QTemporaryDir dir;
        Journal journal(QUrl::fromLocalFile(dir.filePath(u"tagebuch.json"_s)));
        SidebarModel model;
        model.setJournal(&journal);
        QList<qint64> inOrder;
        for (int card = 1; card <= 36; ++card)
            inOrder.append(card);
        // The Woman at 29 (row 4, column 2) touches 19, 20, 21, 28 and 30.
        journal.add(*Reading::fromSpread(Spread::Kind::Tableau9x4, inOrder, u"Tafel"_s, 29));
        journal.add(*Reading::fromSpread(Spread::Kind::Line5, { 14, 3, 36, 2, 8 }, u"Linie"_s));
        for (const auto& [card, expected] : { std::pair { 20, QStringList { u"Tafel"_s } },
                 std::pair { 30, QStringList { u"Tafel"_s } }, std::pair { 36, QStringList { u"Linie"_s } },
                 std::pair { 1, QStringList {} }, std::pair { 29, QStringList {} } }) {
            model.setCard(card);
            QVERIFY2(titles(model) == expected, qPrintable(u"card %1: %2"_s.arg(card).arg(titles(model).join(u", "))));
        }
        model.setCard(0);
        const auto detail
            = model.data(model.index(model.rowOf(journal.readings().last().idText())), SidebarModel::DetailRole)
                  .toString();
        QVERIFY2(detail.startsWith(u"Große Tafel 9 × 4  "_s), qPrintable(detail));
        journal.flush();
    }

    // The texts folded on another thread ahead of the first key find what a fold on demand finds, and a reading that
    // changes while they are folded is searched by what it says now.
    void searchAfterTheFoldAhead()
    {
        QTemporaryDir dir;
        Journal journal(QUrl::fromLocalFile(dir.filePath(u"tagebuch.json"_s)));
        QList<Reading> readings;
        for (int i = 0; i < 300; ++i) {
            auto made = reading(u"Frage %1"_s.arg(i));
            made.interpretation = u"Der Weg führt über den Fluss."_s;
            readings.append(made);
            journal.add(made);
        }
        SidebarModel model;
        model.setJournal(&journal);
        model.prepareSearch();
        journal.setInterpretation(u"Ein Umweg."_s, readings[7].id);
        model.prepareSearch(); // while the first fold may still run
        QTRY_VERIFY(!model.preparingSearch());

        model.setQuery(u"umweg"_s);
        QCOMPARE(titles(model), QStringList { u"Frage 7"_s });
        model.setQuery(u"fuhrt uber"_s);
        QCOMPARE(model.count(), 299);
        QCOMPARE(model.rowOf(readings[7].idText()), -1);

        // Typed before the fold is done: the key waits for it.
        SidebarModel eager;
        eager.setJournal(&journal);
        eager.prepareSearch();
        eager.setQuery(u"Frage 29"_s);
        QCOMPARE(titles(eager),
            (QStringList { u"Frage 299"_s, u"Frage 298"_s, u"Frage 297"_s, u"Frage 296"_s, u"Frage 295"_s,
                u"Frage 294"_s, u"Frage 293"_s, u"Frage 292"_s, u"Frage 291"_s, u"Frage 290"_s, u"Frage 29"_s }));
        journal.flush();
    }

    // Changes move only the rows they concern: no reset, so a view keeps its delegates and its place.
    void rowsFollowTheJournal()
    {
        QTemporaryDir dir;
        Journal journal(QUrl::fromLocalFile(dir.filePath(u"tagebuch.json"_s)));
        SidebarModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setJournal(&journal);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

        const auto a = reading(u"A"_s);
        const auto b = reading(u"B"_s);
        journal.add(a);
        journal.add(b);
        journal.add(reading(u"A1"_s, a.id));
        journal.add(reading(u"A2"_s, a.id));
        journal.add(reading(u"Waise"_s, QUuid::createUuid())); // its base is gone: listed like a base
        QCOMPARE(titles(model), (QStringList { u"Waise"_s, u"B"_s, u"A"_s, u"  A1"_s, u"  A2"_s }));
        QCOMPARE(model.count(), 5);

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        journal.setInterpretation(u"Gedeutet."_s, a.id);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(model.rowOf(a.idText()), 2);

        journal.remove(a.id);
        QCOMPARE(titles(model), (QStringList { u"Waise"_s, u"B"_s }));
        journal.add(reading(u"C"_s));
        QCOMPARE(titles(model), (QStringList { u"C"_s, u"Waise"_s, u"B"_s }));
        QCOMPARE(resets.count(), 0);
        journal.flush();
    }

    // A journal laid out on another thread ends in the rows the window's thread would lay out, through the same
    // signals: the rows stay as they were until the new ones are handed back, and a newer key or change stops an
    // older layout.
    void layoutOnAnotherThread()
    {
        QTemporaryDir dir;
        Journal journal(QUrl::fromLocalFile(dir.filePath(u"tagebuch.json"_s)));
        QList<Reading> bases;
        for (int i = 0; i < 40; ++i) {
            auto made = reading(u"Frage %1"_s.arg(i));
            made.interpretation = i % 3 == 0 ? u"Ein Umweg."_s : u"Der Weg."_s;
            bases.append(made);
            journal.add(made);
        }
        for (int i = 0; i < 40; i += 7)
            journal.add(reading(u"Nachfrage zu %1"_s.arg(i), bases[i].id));
        SidebarModel inlined;
        inlined.setJournal(&journal);
        SidebarModel model;
        model.setInlineLimit(0);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.setJournal(&journal);
        QVERIFY(model.settling());
        QCOMPARE(model.count(), 0);
        QTRY_VERIFY(!model.settling());
        QCOMPARE(titles(model), titles(inlined));

        const auto settled = [&] { return !model.settling() && titles(model) == titles(inlined); };
        for (const auto& query : { u"umweg"_s, u"frage 1"_s, u"nachfrage"_s, QString() }) {
            const auto before = titles(model);
            model.setQuery(query);
            inlined.setQuery(query);
            QCOMPARE(titles(model), before);
            QTRY_VERIFY(settled());
        }

        // Keys typed faster than the layouts: only the last one counts.
        for (const auto& query : { u"f"_s, u"fr"_s, u"fra"_s, u"frage 3"_s }) {
            model.setQuery(query);
            inlined.setQuery(query);
        }
        QTRY_VERIFY(settled());
        model.setCard(2);
        inlined.setCard(2);
        QTRY_VERIFY(settled());

        // Changes of the journal, each while the last layout may still run.
        journal.setInterpretation(u"Ein Umweg."_s, bases[31].id);
        journal.remove(bases[3].id);
        journal.add(reading(u"Frage 3 neu"_s));
        QTRY_VERIFY(settled());
        model.setQuery({});
        inlined.setQuery({});
        QTRY_VERIFY(settled());
        QCOMPARE(model.count(), inlined.count());
        QCOMPARE(resets.count(), 0);
        journal.flush();
    }

    // The statistics' lists are models of their own: the cards' bars change in place, the other lists as they grow.
    void statisticsFollowTheJournal()
    {
        QTemporaryDir dir;
        Journal journal(QUrl::fromLocalFile(dir.filePath(u"tagebuch.json"_s)));
        StatisticsModel statistics;
        QAbstractItemModelTester cards(statistics.cards(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester recurring(
            statistics.recurring(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester months(statistics.months(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        statistics.setJournal(&journal);
        QCOMPARE(statistics.cards()->count(), 36);
        QCOMPARE(statistics.recurring()->count(), 0);
        QSignalSpy resets(statistics.cards(), &QAbstractItemModel::modelReset);

        journal.add(reading(u"A"_s));
        journal.add(reading(u"B"_s));
        QCOMPARE(resets.count(), 0);
        const auto role = [](const QAbstractItemModel* model, int row, const QByteArray& name) {
            return model->index(row, 0).data(model->roleNames().key(name));
        };
        // Both readings drew the Rider (1), the Clover (2) and the Ship (3).
        QCOMPARE(role(statistics.cards(), 0, "drawn").toInt(), 2);
        QCOMPARE(role(statistics.cards(), 0, "spoken").toString(), u"Der Reiter: 2 mal gezogen, 0 mal Quintessenz"_s);
        QCOMPARE(statistics.recurring()->count(), 3);
        QCOMPARE(role(statistics.recurring(), 0, "total").toInt(), 2);
        QVERIFY(statistics.months()->count() >= 1);
        journal.flush();
    }
};

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    TestSupport::isolate();
    TestSidebar test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sidebar.moc"
