// What the reading screen shows about one reading, without a window: it follows the journal by itself, and says only
// what changed.

#include "support/isolation.h"
#include "ui/lexicon/lexicon.h"
#include "ui/reading/readingcontroller.h"
#include "ui/reading/spreadlayout.h"

#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Each test builds its own Journal on a file in a QTemporaryDir and calls flush at its end, while
// that directory still exists.
class TestReadingController : public QObject {
    Q_OBJECT

    static Reading reading(
        const QList<qint64>& cards, const QString& question, const std::optional<QUuid>& parent = std::nullopt)
    {
        // The result of fromDeck is dereferenced without a check, so every card list given to this
        // helper must be one that fromDeck accepts.
        auto made = *Reading::fromDeck(cards, question);
        // A set parent makes the reading a follow-up of that reading; the default nullopt leaves
        // it a base reading with no base.
        made.parentID = parent;
        return made;
    }
    // Turns the QVariantList of Reading values into their questions, keeping the order, so lists
    // such as followUps can be compared as plain strings.
    static QStringList questions(const QVariantList& readings)
    {
        QStringList list;
        for (const auto& value : readings)
            list.append(value.value<Reading>().question);
        return list;
    }

private Q_SLOTS:
    // After setup, the controller gets no further calls: every later change it shows comes only
    // from what is done to the journal.
    void followsTheFamily()
    {
        QTemporaryDir dir;
        Journal journal(QUrl::fromLocalFile(dir.filePath(u"tagebuch.json"_s)));
        const auto base = reading({ 1, 2, 3 }, u"Basis"_s);
        journal.add(base);
        ReadingController controller;
        controller.setJournal(&journal);
        // Here the journal is set before the reading ID; shownFollowUp below does the reverse, so
        // both orders have to resolve the reading.
        controller.setReadingID(base.idText());
        QCOMPARE(controller.reading().value<Reading>().id, base.id);
        // A base reading has no base, so baseReading is an invalid QVariant rather than an empty
        // Reading.
        QVERIFY(!controller.baseReading().isValid());
        QVERIFY(controller.followUps().isEmpty());

        QSignalSpy readingChanged(&controller, &ReadingController::readingChanged);
        QSignalSpy followUpsChanged(&controller, &ReadingController::followUpsChanged);
        QSignalSpy warningChanged(&controller, &ReadingController::undrawnWarningChanged);
        const auto first = reading({ 4, 5, 7 }, u"Erste"_s, base.id);
        const auto second = reading({ 8, 9, 10 }, u"Zweite"_s, base.id);
        journal.add(first);
        journal.add(second);
        // A reading with no parent is not part of the family: it must raise no signal, which the
        // counts below check.
        journal.add(reading({ 11, 12, 13 }, u"Fremd"_s));
        QCOMPARE(questions(controller.followUps()), (QStringList { u"Erste"_s, u"Zweite"_s }));
        // Two follow-ups added means two followUpsChanged, and readingChanged stays at 0 because
        // the shown reading itself is untouched.
        QCOMPARE(followUpsChanged.size(), 2);
        QCOMPARE(readingChanged.size(), 0);

        // The interpretation names the Bear (15), which no one of the family drew; a follow-up that draws it ends
        // the warning.
        journal.setInterpretation(u"Der Bär wacht über dem Weg."_s, base.id);
        // Setting the interpretation of the shown reading counts as one change of that reading and
        // one change of the warning.
        QCOMPARE(readingChanged.size(), 1);
        QCOMPARE(warningChanged.size(), 1);
        QVERIFY(controller.undrawnWarning().contains(u"Der Bär"_s));
        journal.add(reading({ 14, 15, 16 }, u"Dritte"_s, base.id));
        QCOMPARE(controller.undrawnWarning(), QString());

        // A follow-up shows its base.
        ReadingController shownFollowUp;
        // The ID comes before any journal exists, so the controller must look the reading up once
        // setJournal is called.
        shownFollowUp.setReadingID(first.idText());
        shownFollowUp.setJournal(&journal);
        QCOMPARE(shownFollowUp.baseReading().value<Reading>().id, base.id);
        QSignalSpy baseChanged(&shownFollowUp, &ReadingController::baseReadingChanged);

        // Removing the base also clears the follow-up shown by shownFollowUp, and that controller
        // reports its base gone exactly once.
        journal.remove(base.id);
        QVERIFY(!controller.reading().isValid());
        QVERIFY(controller.followUps().isEmpty());
        QVERIFY(!shownFollowUp.reading().isValid());
        QCOMPARE(baseChanged.size(), 1);
        journal.flush();
    }

    void cardRows()
    {
        QTemporaryDir dir;
        Journal journal(QUrl::fromLocalFile(dir.filePath(u"tagebuch.json"_s)));
        ReadingController controller;
        controller.setJournal(&journal);
        // Two decks are laid one after the other in the same controller, so the shown flag of the
        // root is checked against whatever rootNumber each deck yields.
        for (const auto& cards : { QList<qint64> { 1, 2, 3 }, QList<qint64> { 20, 30, 36 } }) {
            const auto laid = reading(cards, {});
            journal.add(laid);
            controller.setReadingID(laid.idText());
            const auto rows = controller.cardRows();
            QCOMPARE(rows.size(), 2);
            // The two rows together hold five places: the three drawn cards, then the quintessence
            // and the root.
            const auto places = rows[0].toList() + rows[1].toList();
            QCOMPARE(places.size(), 5);
            QStringList titles;
            QList<int> numbers;
            for (const auto& place : places) {
                titles.append(place.toMap().value(u"title"_s).toString());
                numbers.append(place.toMap().value(u"card"_s).toInt());
            }
            QCOMPARE(titles.mid(0, 3), Reading::positions());
            QCOMPARE(titles.mid(3), (QStringList { u"Quintessenz"_s, u"Tiefere Wurzel"_s }));
            // Numbers follow the same order: the drawn cards as given, then essenceNumber and
            // rootNumber.
            QCOMPARE(numbers,
                (QList<int> { int(cards[0]), int(cards[1]), int(cards[2]), laid.essenceNumber(), laid.rootNumber() }));
            // Only a reading with a deeper root shows its place.
            QCOMPARE(places[4].toMap().value(u"shown"_s).toBool(), laid.rootNumber() > 0);
        }
        journal.flush();
    }

    // The meanings list every card by what its place stands for in its spread, then the quintessence and the root
    // where the spread shows them: a tableau has no quintessence on screen, a daily card is its own.
    void meaningsPlaces()
    {
        // Collects the "place" entry of each map, in order.
        const auto titles = [](const QVariantList& places) {
            QStringList list;
            for (const auto& place : places)
                list.append(place.toMap().value(u"place"_s).toString());
            return list;
        };
        const auto three = *Reading::fromDeck({ 7, 12, 25 }, u"Drei"_s);
        QCOMPARE(titles(Lexicon::places(QVariant::fromValue(three))),
            Reading::positions() + QStringList { u"Quintessenz"_s });

        const auto line = *Reading::fromSpread(Spread::Kind::Line5, { 1, 2, 3, 4, 5 }, u"Linie"_s);
        auto lineTitles = titles(Lexicon::places(QVariant::fromValue(line)));
        // Five positions plus the quintessence, plus the root only when line.root is set: for
        // example seven entries with a root, six without.
        QCOMPARE(lineTitles.size(), 5 + 1 + (line.root ? 1 : 0));
        QCOMPARE(lineTitles[0], u"Position 1"_s);
        QCOMPARE(lineTitles[2], u"Position 3 (Mitte)"_s);
        QCOMPARE(lineTitles[5], u"Quintessenz"_s);

        QList<qint64> all;
        // The cards go from 36 down to 1, so a place's label and its card differ, and the test can
        // tell the house from the drawn card.
        for (qint64 card = 36; card >= 1; --card)
            all.append(card);
        const auto tableau = *Reading::fromSpread(Spread::Kind::Tableau9x4, all, u"Tafel"_s);
        const auto places = Lexicon::places(QVariant::fromValue(tableau));
        // Exactly 36 places, one per house: a tableau adds no quintessence entry.
        QCOMPARE(places.size(), 36);
        QCOMPARE(places[0].toMap().value(u"place"_s).toString(), Spread::houseLabel(1));
        QCOMPARE(places[0].toMap().value(u"card"_s).toInt(), 36);
        QCOMPARE(places[35].toMap().value(u"place"_s).toString(), Spread::houseLabel(36));

        const auto day = *Reading::dailyCard(9);
        const auto daily = Lexicon::places(QVariant::fromValue(day));
        QCOMPARE(titles(daily), QStringList { u"Tageskarte"_s });
        QCOMPARE(daily[0].toMap().value(u"card"_s).toInt(), 9);

        // A QVariant that holds no Reading, or holds nothing, gives an empty list instead of
        // failing.
        QVERIFY(Lexicon::places(QVariant(7)).isEmpty());
        QVERIFY(Lexicon::places({}).isEmpty());
    }

    // The grid's two models follow a focus change in place, with the same lights and lines as the layout says, and
    // are made anew only when the spread itself changes.
    void spreadModelsChangeInPlace()
    {
        SpreadLayout layout;
        auto* cards = layout.cards();
        auto* lines = layout.relations();
        QAbstractItemModelTester cardsTester(cards, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester linesTester(lines, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // On failure, a QCOMPARE inside the lambda only returns from the lambda, but QtTest still
        // marks the test failed; value(row) gives 0 when lights has fewer entries than there are
        // rows.
        const auto agrees = [&] {
            QCOMPARE(cards->rowCount(), int(layout.places().size()));
            for (int row = 0; row < cards->rowCount(); ++row)
                QCOMPARE(cards->index(row).data(SpreadPlaces::LightRole).toInt(), layout.lights().value(row));
            QStringList shown;
            for (int row = 0; row < lines->rowCount(); ++row)
                shown.append(lines->index(row).data(Qt::DisplayRole).toString());
            QCOMPARE(shown, layout.relationTexts());
        };

        QList<qint64> all;
        for (qint64 card = 1; card <= 36; ++card)
            all.append(card);
        // Only resets of the card model are counted; the five focus changes below must add none.
        QSignalSpy resets(cards, &QAbstractItemModel::modelReset);
        layout.setReading(QVariant::fromValue(*Reading::fromSpread(Spread::Kind::Tableau9x4, all, u"Tafel"_s)));
        QCOMPARE(resets.size(), 1);
        // Right after the tableau is set, row 28 already carries the Focus light, before any
        // setFocus call.
        QCOMPARE(cards->index(28).data(SpreadPlaces::LightRole).toInt(), int(SpreadLayout::Focus));
        agrees();

        QSignalSpy lightChanges(cards, &QAbstractItemModel::dataChanged);
        QSignalSpy lineRemovals(lines, &QAbstractItemModel::rowsRemoved);
        QSignalSpy lineInsertions(lines, &QAbstractItemModel::rowsInserted);
        // The list includes both corners, 1 and 36, and the value 0; each of the five changes must
        // give exactly one dataChanged on the cards.
        for (const int focus : { 14, 1, 36, 5, 0 }) {
            layout.setFocus(focus);
            agrees();
        }
        QCOMPARE(resets.size(), 1);
        QCOMPARE(lightChanges.size(), 5);
        // A corner has fewer relations than a card in the middle: lines go and come at the end, the rest stay.
        QVERIFY(lineRemovals.size() + lineInsertions.size() > 0);

        // A different spread is the only case that resets the card model, which brings the count
        // to two.
        layout.setReading(
            QVariant::fromValue(*Reading::fromSpread(Spread::Kind::Line5, { 1, 2, 3, 4, 5 }, u"Linie"_s)));
        QCOMPARE(resets.size(), 2);
        agrees();
        // An empty QVariant empties both models.
        layout.setReading(QVariant());
        QCOMPARE(cards->rowCount(), 0);
        QCOMPARE(lines->rowCount(), 0);
    }
};

int main(int argc, char* argv[])
{
    TestSupport::isolate();
    // The prompt goes to the clipboard, which needs a GUI application.
    QGuiApplication app(argc, argv);
    // qExec gets argc and argv, so the usual QtTest command-line options, such as naming single
    // test functions, still apply.
    TestReadingController test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_readingcontroller.moc"
