// Where the user is in the main window, without a window: what the detail column shows as readings are chosen,
// finished, deepened and deleted, and as the journal changes beneath it.

#include "support/isolation.h"
#include "ui/app/navigation.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestNavigation : public QObject {
    Q_OBJECT

    static Reading reading(const QString& question, const std::optional<QUuid>& parent = std::nullopt)
    {
        auto made = *Reading::fromDeck({ 1, 2, 3 }, question);
        made.parentID = parent;
        return made;
    }
    static QVariant value(const Reading& reading) { return QVariant::fromValue(reading); }
    static bool isNull(const QVariant& variant) { return variant.metaType() == QMetaType::fromType<std::nullptr_t>(); }

private Q_SLOTS:
    void viewFollowsTheChoices()
    {
        QTemporaryDir dir;
        Journal journal(QUrl::fromLocalFile(dir.filePath(u"tagebuch.json"_s)));
        const auto a = reading(u"A"_s);
        journal.add(a);
        Navigation navigation;
        navigation.setJournal(&journal);
        QCOMPARE(navigation.view(), Navigation::View::NewReading);
        QVERIFY(isNull(navigation.followUpTo()));
        QVERIFY(isNull(navigation.toDelete()));

        navigation.showStatistics();
        QCOMPARE(navigation.view(), Navigation::View::Statistics);
        // Choosing a reading leaves the statistics; a new reading leaves the reading.
        navigation.setSelection(a.idText());
        QVERIFY(navigation.showsReading());
        navigation.startNewReading();
        QCOMPARE(navigation.view(), Navigation::View::NewReading);
        QCOMPARE(navigation.selection(), QString());

        // Deepening opens the form for the base; choosing a reading drops it again.
        navigation.followUp(value(a));
        QCOMPARE(navigation.view(), Navigation::View::NewReading);
        QCOMPARE(navigation.followUpTo().value<Reading>().id, a.id);
        navigation.setSelection(a.idText());
        QVERIFY(isNull(navigation.followUpTo()));

        // A selection the journal does not hold shows the form; the reading shows once it is there.
        const auto later = reading(u"Später"_s);
        navigation.setSelection(later.idText());
        QCOMPARE(navigation.view(), Navigation::View::NewReading);
        QSignalSpy views(&navigation, &Navigation::viewChanged);
        journal.add(later);
        QVERIFY(navigation.showsReading());
        QCOMPARE(views.size(), 1);
        journal.flush();
    }

    // The lexicon is a page like the statistics: it opens at a card or at the list, and a reading leaves it.
    void lexiconIsAPageOfItsOwn()
    {
        QTemporaryDir dir;
        Journal journal(QUrl::fromLocalFile(dir.filePath(u"tagebuch.json"_s)));
        const auto a = reading(u"A"_s);
        journal.add(a);
        Navigation navigation;
        navigation.setJournal(&journal);
        navigation.setSelection(a.idText());
        navigation.showLexicon(7);
        QVERIFY(navigation.showsLexicon());
        QCOMPARE(navigation.selection(), QString());
        QCOMPARE(navigation.lexiconCard(), 7);
        for (const int outside : { 0, 37, -1 }) {
            navigation.setLexiconCard(outside);
            QCOMPARE(navigation.lexiconCard(), 0);
        }
        navigation.showStatistics();
        QCOMPARE(navigation.view(), Navigation::View::Statistics);
        navigation.showLexicon();
        QCOMPARE(navigation.view(), Navigation::View::Lexicon);
        navigation.setSelection(a.idText());
        QVERIFY(navigation.showsReading());
        // Once the reading is gone, the form shows, not the lexicon left before it.
        journal.removeReading(a.idText());
        QCOMPARE(navigation.view(), Navigation::View::NewReading);
        journal.flush();
    }

    void finishedReadingStaysNewUntilLeft()
    {
        QTemporaryDir dir;
        Journal journal(QUrl::fromLocalFile(dir.filePath(u"tagebuch.json"_s)));
        const auto a = reading(u"A"_s);
        journal.add(a);
        Navigation navigation;
        navigation.setJournal(&journal);

        const auto made = reading(u"Neu"_s);
        navigation.finishReading(value(made));
        QVERIFY(journal[made.id]);
        QCOMPARE(navigation.selection(), made.idText());
        QCOMPARE(navigation.newID(), made.idText());
        QVERIFY(navigation.showsReading());
        navigation.setSelection(a.idText());
        QCOMPARE(navigation.newID(), QString());
        // Anything but a reading is no reading.
        navigation.finishReading(u"kein"_s);
        QCOMPARE(journal.count(), 2);
        journal.flush();
    }

    void deletionLeavesWhatShowedOrDeepenedIt()
    {
        QTemporaryDir dir;
        Journal journal(QUrl::fromLocalFile(dir.filePath(u"tagebuch.json"_s)));
        const auto a = reading(u"A"_s);
        const auto a1 = reading(u"A1"_s, a.id);
        const auto b = reading(u"B"_s);
        journal.add(a);
        journal.add(a1);
        journal.add(b);
        Navigation navigation;
        navigation.setJournal(&journal);

        // Nothing waits: nothing happens.
        navigation.confirmDelete();
        QCOMPARE(journal.count(), 3);

        // Another reading's deletion leaves the shown one alone.
        navigation.setSelection(a1.idText());
        navigation.setToDelete(value(b));
        QSignalSpy asked(&navigation, &Navigation::toDeleteChanged);
        navigation.confirmDelete();
        QCOMPARE(asked.size(), 1);
        QVERIFY(isNull(navigation.toDelete()));
        QVERIFY(!journal[b.id]);
        QCOMPARE(navigation.selection(), a1.idText());

        // The base goes with its follow-ups: the shown follow-up is left for the form.
        navigation.setToDelete(value(a));
        navigation.confirmDelete();
        QCOMPARE(journal.count(), 0);
        QCOMPARE(navigation.selection(), QString());
        QCOMPARE(navigation.view(), Navigation::View::NewReading);

        // An open follow-up form does not outlive its base.
        const auto c = reading(u"C"_s);
        journal.add(c);
        navigation.followUp(value(c));
        navigation.setToDelete(value(c));
        navigation.confirmDelete();
        QVERIFY(isNull(navigation.followUpTo()));
        journal.flush();
    }
};

int main(int argc, char* argv[])
{
    TestSupport::isolate();
    QCoreApplication app(argc, argv);
    TestNavigation test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_navigation.moc"
