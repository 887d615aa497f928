// A start in English: the stored language override decides, once, for cards, labels and steps.

#include "cards/cardknowledge.h"
#include "cards/lenormandcard.h"
#include "cards/reading.h"
#include "journal/journal.h"
#include "platform/languages.h"
#include "platform/localization.h"
#include "support/isolation.h"

#include <QTest>

// Each slot checks, after main has installed English, that cards, spreads, readings, the lexicon
// and journal messages come out in English while stored data and German input stay usable.
class TestEnglish : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cardsAreEnglish()
    {
        QVERIFY(Lang::isEnglish());
        // Compares addresses, so all() must hand back the English table itself rather than an
        // equal copy.
        QCOMPARE(&LenormandCard::all(), &LenormandCard::english());
        QCOMPARE(LenormandCard::byNumber(20).name, u"The Garden"_s);
        QCOMPARE(LenormandCard::byNumber(1).name, u"The Rider"_s);
        QCOMPARE(LenormandCard::byNumber(36).name, u"The Cross"_s);
    }

    // Spreads and their relations speak English; a list of laid cards may still be typed in German.
    void spreadsSpeakEnglish()
    {
        QCOMPARE(Spread::label(Spread::Kind::Tableau8x4Plus4), u"Grand Tableau 8 × 4 + 4"_s);
        QCOMPARE(Spread::houseLabel(14), u"House 14 (The Fox)"_s);
        const auto relations = Spread::relations(Spread::Kind::Square9, { 1, 2, 3, 4, 5, 6, 7, 8, 9 }, 1);
        QCOMPARE(Spread::describe(relations.groups[2], { 1, 2, 3, 4, 5, 6, 7, 8, 9 }),
            u"Knight's move: The Clouds, The Coffin"_s);
        // Names from both languages are accepted: "Dame" and "Fuchs" pass, and only "Drache" is
        // reported, quoted in the English message.
        QCOMPARE(Spread::parseLaidCards(u"Dame, the Ship, Drache"_s, 3).message, u"“Drache” is not a card."_s);
        // Plain numbers parse too; here two are given where three are asked for, so the count
        // message comes back instead of cards.
        QCOMPARE(Spread::parseLaidCards(u"29 3"_s, 3).message, u"These are 2 cards; this spread needs 3."_s);
        // Mixed input resolves to numbers in order: Dame → 29, the Ship → 3, Fuchs → 14.
        QCOMPARE(Spread::parseLaidCards(u"Dame, the Ship, Fuchs"_s, 3).cards, (QList<qint64> { 29, 3, 14 }));
    }

    void oldGermanReadingSpeaksEnglish()
    {
        // As stored by a German start: only card numbers, and German steps that stay as they are.
        const auto data = QByteArray(
            R"json([{"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","date":755951400.25,"question":"Wie wird mein neuer Job?",)json"
            R"json("mode":"Sechs Zahlen","numbers":[12,7,3,45,9,21],"cards":[13,28,10],"essence":16,"root":7,)json"
            R"json("steps":["Karte 1: 12 × 7 = 84 | 84 mod 36 = 12 | + 1 = Karte 13 (Das Kind)"],"interpretation":""}])json");
        // Decoding keeps the German mode name and steps untouched; only the text built from card
        // numbers follows the language.
        const auto reading = ReadingJson::decode(data)->first();
        QCOMPARE(reading.steps.first(), u"Karte 1: 12 × 7 = 84 | 84 mod 36 = 12 | + 1 = Karte 13 (Das Kind)"_s);
        const auto lines = reading.cardsText().split(u'\n');
        // Eight lines: topic, numbers, the "Cards drawn:" heading, three cards, then two further
        // lines, of which lines[7] is the root.
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines[0], u"Topic: Wie wird mein neuer Job?"_s);
        // Only the tail is checked, so the label before the colon is not pinned here.
        QVERIFY(lines[1].endsWith(u": 12, 7, 3, 45, 9, 21"_s));
        QCOMPARE(lines[2], u"Cards drawn:"_s);
        QCOMPARE(lines[3], u"Past · Impulse: The Child"_s);
        // The stored root 7 is rendered by number as The Snake.
        QCOMPARE(lines[7], u"Deeper root: The Snake"_s);
    }

    void stepsAndTitleInEnglish()
    {
        // Pairs multiply: 2 × 3 gives Card 7, then 1 × 6 also gives 7, so step 1 moves on to Card
        // 8.
        const auto reading = *Reading::fromNumbers({ 2, 3, 1, 6, 6, 7 }, {});
        QCOMPARE(reading.title(), u"Open reading"_s);
        QCOMPARE(reading.steps[1],
            u"Card 2: 1 × 6 = 6 | 6 mod 36 = 6 | + 1 = Card 7 (The Snake) | already drawn, moving on to Card 8 (The Coffin)"_s);
        // The root step reduces 25 to 2 + 5 = 7.
        QCOMPARE(reading.steps[4], u"Deeper root: Digit sum of 25 = 7 | Card 7 (The Snake)"_s);
        QCOMPARE(Reading::modeLabel(Reading::Mode::numbers), u"Six numbers"_s);
        // The stored form never changes with the language.
        QVERIFY(reading.toJson().contains("\"mode\":\"Sechs Zahlen\""));
    }

    void cardCheckAnswersInEnglish()
    {
        // A German card name inside free text is still recognised, and the match is reported under
        // its English name.
        const auto cards = Reading::undrawnCards(u"Der Turm wacht."_s, {}, {});
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards.first().name, u"The Tower"_s);
    }

    void lexiconAndDailyCardInEnglish()
    {
        QCOMPARE(&CardKnowledge::all(), &CardKnowledge::english());
        QCOMPARE(CardKnowledge::byNumber(34).playingCardText(), u"♦ King"_s);
        QCOMPARE(CardSearch::find(u"crossroads"_s), QList<int> { 22 });
        // A German name still finds its card, the rest of the German texts do not.
        QCOMPARE(CardSearch::find(u"wege"_s), QList<int> { 22 });
        // "entscheidung" finds nothing, so German meaning texts are not searched, only names.
        QCOMPARE(CardSearch::find(u"entscheidung"_s), QList<int> {});

        const auto reading = *Reading::dailyCard(20);
        QCOMPARE(reading.steps.first(), u"Daily card: Card 20 (The Garden)"_s);
        QVERIFY(reading.title().startsWith(u"Daily card for "_s));
        // The daily card's text ends with the heading and its single English card line.
        QVERIFY(reading.cardsText().endsWith(u"Cards drawn:\nDaily card: The Garden"_s));
    }

    void journalMessagesInEnglish()
    {
        QTemporaryDir dir;
        const auto path = dir.filePath(u"Velamora/tagebuch.json"_s);
        QDir().mkpath(dir.filePath(u"Velamora"_s));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A lone "{" leaves the journal file unreadable JSON.
        file.write("{");
        file.close();
        const Journal journal(
            QUrl::fromLocalFile(path), nullptr, [] { return QDateTime::fromSecsSinceEpoch(1734258600, Qt::UTC); });
        QCOMPARE(
            journal.errorText(), u"The journal could not be read and was saved as tagebuch.defekt-1734258600.json."_s);
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Isolation comes first so the language preference and journal paths do not touch real user
    // settings.
    TestSupport::isolate();
    TestSupport::setPreferredLanguages({ u"en-GB"_s });
    // Installed after the preferred language is set, since the choice is made once at this point.
    Localization::install(app);
    TestEnglish test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_english.moc"
