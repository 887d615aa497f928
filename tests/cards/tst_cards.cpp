/*
 * Exercises the Lenormand card catalogue, the arithmetic that turns six numbers or three drawn
 * cards into a reading, and the JSON journal that stores readings, all through QtTest. Each
 * private slot is one test, and every `_data` slot feeds rows to the slot of the same name.
 * Readings come from Reading::fromNumbers, fromDeck or dailyCard. They are checked for cards,
 * steps, text and title, then encoded with toJson or ReadingJson::encode and read back with
 * Reading::fromJson, ReadingJson::decode or the QtReadingJson reference reader. main stores German
 * as the preferred language before any slot runs, so every expected string is German and
 * storedOverrideWins depends on that order.
 */
#include "cards/cardknowledge.h"
#include "cards/lenormandcard.h"
#include "cards/reading.h"
#include "cards/readingondemand.h"
#include "platform/languages.h"
#include "platform/localization.h"
#include "qtreadingjson.h"
#include "support/isolation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>
#include <functional>

// Holds the test slots; moc output from the included tst_cards.moc lets QTest::qExec find them and
// run them in the order they are declared.
class TestCards : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void catalogue();
    void lookupOutsideRange();
    void languageDecision_data();
    void languageDecision();
    void storedOverrideWins();

    void workedExamples_data();
    void workedExamples();
    void preconditions_data();
    void preconditions();
    void digitSums();
    void rootForEveryQuintessence();
    void cardsTextAndTitle();
    void allCards();
    void screensShowABoundedReading();

    void encodesInKeyOrder();
    void roundTrip();
    void decodingAccepts();
    void decodingFails_data();
    void decodingFails();
    void decodingText_data();
    void decodingText();
    void largeJournals_data();
    void largeJournals();

    void cardCheck_data();
    void cardCheck();

    void lexicon();
    void lexiconSearch_data();
    void lexiconSearch();
    void dailyCard();
    void dailyCardsInTheFile();
    void versions();
    void versionsInTheFile();
};

// Renders text as space-separated "U+" code points so invisible differences such as a variation
// selector show in a failed comparison; toUcs4 merges a surrogate pair into one entry, so a
// character above U+FFFF yields one item, not two.
static QString codePoints(const QString& text)
{
    QStringList list;
    for (const auto c : text.toUcs4())
        list.append(u"U+"_s + u"%1"_s.arg(c, 4, 16, QChar(u'0')).toUpper());
    return list.join(u' ');
}

// Both catalogues must hold 36 cards numbered 1 to 36 in list order, and all() must be the very
// object german() returns, which the test checks by address, not by content.
void TestCards::catalogue()
{
    const auto& german = LenormandCard::german();
    const auto& english = LenormandCard::english();
    QCOMPARE(german.size(), 36);
    QCOMPARE(english.size(), 36);
    QCOMPARE(&LenormandCard::all(), &german);
    for (int i = 0; i < 36; ++i) {
        QCOMPARE(german[i].number, i + 1);
        QCOMPARE(english[i].number, i + 1);
        QCOMPARE(english[i].symbol, german[i].symbol);
        // Number and symbol were just shown equal, so this inequality can only hold if card
        // comparison also looks at the translated texts.
        QVERIFY(english[i] != german[i]);
        // Every name is an article plus one noun, exactly one space, which is what noun() below
        // relies on when it drops the first word.
        QVERIFY(german[i].name.count(u' ') == 1 && english[i].name.count(u' ') == 1);
        QVERIFY(german[i].keywords.size() >= 3 && german[i].keywords.size() <= 4);
        QCOMPARE(english[i].keywords.size(), german[i].keywords.size());
    }
    // Free translations, and symbols with their variation selectors where they have one.
    const QList<std::tuple<int, QString, QString, QString>> expected = {
        { 11, u"Die Ruten"_s, u"The Whip"_s, u"U+1F9F9"_s },
        { 16, u"Die Sterne"_s, u"The Stars"_s, u"U+2728"_s },
        { 17, u"Der Storch"_s, u"The Stork"_s, u"U+1FABD"_s },
        { 20, u"Der Park"_s, u"The Garden"_s, u"U+26F2 U+FE0F"_s },
        { 22, u"Die Wege"_s, u"The Crossroads"_s, u"U+1F6E4 U+FE0F"_s },
        { 28, u"Der Herr"_s, u"The Man"_s, u"U+1F935"_s },
        { 29, u"Die Dame"_s, u"The Woman"_s, u"U+1F478"_s },
        { 36, u"Das Kreuz"_s, u"The Cross"_s, u"U+271D U+FE0F"_s },
    };
    for (const auto& [n, de, en, symbol] : expected) {
        QCOMPARE(german[n - 1].name, de);
        QCOMPARE(english[n - 1].name, en);
        // Compared as code points because U+FE0F after a symbol prints as nothing and would make a
        // plain string mismatch unreadable.
        QCOMPARE(codePoints(german[n - 1].symbol), symbol);
    }
    QCOMPARE(german[0].keywords, QStringList({ u"Nachricht"_s, u"Ankunft"_s, u"Bewegung"_s, u"Impuls"_s }));
    QCOMPARE(english[35].shortMeaning, u"What weighs heavily often carries the deepest meaning."_s);
    QCOMPARE(LenormandCard::byNumber(1).name, u"Der Reiter"_s);
    QCOMPARE(LenormandCard::byNumber(36).name, u"Das Kreuz"_s);
    // A copy must hash like the original, so qHash depends only on the card's value.
    QCOMPARE(qHash(german[4]), qHash(LenormandCard(german[4])));
    // Index 21 is card 22, "Die Wege"; noun() drops the article and keeps "Wege".
    QCOMPARE(german[21].noun(), u"Wege"_s);
}

// byNumber never fails: any number outside 1 to 36, including ones beyond int range, gives a
// placeholder that keeps the asked number, a German "Unbekannte Karte n" name and a non-empty
// symbol.
void TestCards::lookupOutsideRange()
{
    for (const qint64 n : { 0LL, 37LL, -5LL, 999999999999LL }) {
        const auto card = LenormandCard::byNumber(n);
        QCOMPARE(card.number, n);
        QCOMPARE(card.name, u"Unbekannte Karte %1"_s.arg(n));
        QVERIFY(!card.symbol.isEmpty());
    }
    // A reading with such cards still renders as text.
    Reading reading;
    // Fields set by hand skip the factory checks, so card 40 and essence 0 reach cardsText, which
    // must still render them instead of failing.
    reading.cards = { 40, 2 };
    reading.essence = 0;
    QVERIFY(reading.cardsText().contains(u"Unbekannte Karte 40"_s));
}

// Each row gives the platform's preferred list, the list Languages::resolve should make of it and
// whether that means English. The first entry whose language is en or de decides, whatever its
// region, separator or case. Other languages are skipped: "fr-FR", "en-GB" resolves to "en". A
// list with no such entry, an empty list or the "C" locale falls back to "de".
void TestCards::languageDecision_data()
{
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QStringList>("resolved");
    QTest::addColumn<bool>("english");
    QTest::newRow("en-AU") << QStringList { u"en-AU"_s } << QStringList { u"en"_s } << true;
    QTest::newRow("en_US") << QStringList { u"en_US"_s, u"de"_s } << QStringList { u"en"_s } << true;
    QTest::newRow("de-CH") << QStringList { u"de-CH"_s, u"en"_s } << QStringList { u"de"_s } << false;
    QTest::newRow("fr then en") << QStringList { u"fr-FR"_s, u"en-GB"_s } << QStringList { u"en"_s } << true;
    QTest::newRow("fr only") << QStringList { u"fr"_s } << QStringList { u"de"_s } << false;
    QTest::newRow("C locale") << QStringList { u"C"_s } << QStringList { u"de"_s } << false;
    QTest::newRow("empty") << QStringList {} << QStringList { u"de"_s } << false;
    QTest::newRow("upper case") << QStringList { u"EN-us"_s } << QStringList { u"en"_s } << true;
}

void TestCards::languageDecision()
{
    QFETCH(QStringList, preferred);
    QFETCH(QStringList, resolved);
    QFETCH(bool, english);
    QCOMPARE(Languages::resolve(preferred), resolved);
    QCOMPARE(Languages::isEnglish(Languages::resolve(preferred)), english);
    // An empty resolved list counts as German, never English.
    QVERIFY(!Languages::isEnglish({}));
}

// main stored "de", and Lang::isEnglish keeps the answer made at start: after the platform
// preference turns to "en", preferredLocalizations reports the change while Lang::isEnglish stays
// false.
void TestCards::storedOverrideWins()
{
    // main() stored "de"; the process decided once and keeps German.
    QCOMPARE(Languages::preferred(), QStringList { u"de"_s });
    QVERIFY(!Lang::isEnglish());
    TestSupport::setPreferredLanguages({ u"en"_s });
    QCOMPARE(Languages::preferredLocalizations(), QStringList { u"en"_s });
    QVERIFY(!Lang::isEnglish());
    // Puts back the preference main set, so later slots start from the same state.
    TestSupport::setPreferredLanguages({ u"de"_s });
}

// Numbers mode pairs the six inputs as (1,2), (3,4), (5,6); each card is product mod 36 plus 1,
// and a card already drawn moves on to the next number, 36 wrapping to 1. The quintessence is the
// sum of all inputs, digit-summed while it is above 36. When it is 10 or more, the root is its
// digit sum, reduced to one digit. Deck mode takes the three cards as given. A root of 0 in a row
// stands for none.
void TestCards::workedExamples_data()
{
    QTest::addColumn<bool>("deck");
    QTest::addColumn<QList<qint64>>("input");
    QTest::addColumn<QList<qint64>>("cards");
    QTest::addColumn<qint64>("essence");
    QTest::addColumn<qint64>("root"); // 0: none
    QTest::addColumn<QStringList>("steps");

    // Trace: 12 × 7 = 84, 84 mod 36 = 12, card 13; the sum 97 is above 36, its digit sum 16 is the
    // quintessence, and 1 + 6 = 7 is the root.
    QTest::newRow("job")
        << false << QList<qint64> { 12, 7, 3, 45, 9, 21 } << QList<qint64> { 13, 28, 10 } << 16LL << 7LL
        << QStringList {
               u"Karte 1: 12 × 7 = 84 | 84 mod 36 = 12 | + 1 = Karte 13 (Das Kind)"_s,
               u"Karte 2: 3 × 45 = 135 | 135 mod 36 = 27 | + 1 = Karte 28 (Der Herr)"_s,
               u"Karte 3: 9 × 21 = 189 | 189 mod 36 = 9 | + 1 = Karte 10 (Die Sense)"_s,
               u"Quintessenz: 12 + 7 + 3 + 45 + 9 + 21 = 97 | Quersumme von 97 = 16 | Karte 16 (Die Sterne)"_s,
               u"Tiefere Wurzel: Quersumme von 16 = 7 | Karte 7 (Die Schlange)"_s,
           };
    // All three products are 6 and so point at card 7; the second draw moves once to 8, the third
    // moves past 7 and 8 to 9. The sum 25 is at most 36, so it is the quintessence as it stands.
    QTest::newRow("repeated cards")
        << false << QList<qint64> { 2, 3, 1, 6, 6, 7 } << QList<qint64> { 7, 8, 9 } << 25LL << 7LL
        << QStringList {
               u"Karte 1: 2 × 3 = 6 | 6 mod 36 = 6 | + 1 = Karte 7 (Die Schlange)"_s,
               u"Karte 2: 1 × 6 = 6 | 6 mod 36 = 6 | + 1 = Karte 7 (Die Schlange) | schon gezogen, weiter zu Karte 8 (Der Sarg)"_s,
               u"Karte 3: 6 × 7 = 42 | 42 mod 36 = 6 | + 1 = Karte 7 (Die Schlange) | schon gezogen, weiter zu Karte 8 (Der Sarg) | schon gezogen, weiter zu Karte 9 (Der Blumenstrauß)"_s,
               u"Quintessenz: 2 + 3 + 1 + 6 + 6 + 7 = 25 | Karte 25 (Der Ring)"_s,
               u"Tiefere Wurzel: Quersumme von 25 = 7 | Karte 7 (Die Schlange)"_s,
           };
    // The second product also lands on 36 and wraps to card 1. The third has 36 mod 36 = 0, so it
    // is card 1, already taken, and moves to 2. 60 sums to 6, below 10, so no root step follows.
    QTest::newRow("wrap-around")
        << false << QList<qint64> { 5, 7, 1, 35, 6, 6 } << QList<qint64> { 36, 1, 2 } << 6LL << 0LL
        << QStringList {
               u"Karte 1: 5 × 7 = 35 | 35 mod 36 = 35 | + 1 = Karte 36 (Das Kreuz)"_s,
               u"Karte 2: 1 × 35 = 35 | 35 mod 36 = 35 | + 1 = Karte 36 (Das Kreuz) | schon gezogen, weiter zu Karte 1 (Der Reiter)"_s,
               u"Karte 3: 6 × 6 = 36 | 36 mod 36 = 0 | + 1 = Karte 1 (Der Reiter) | schon gezogen, weiter zu Karte 2 (Der Klee)"_s,
               u"Quintessenz: 5 + 7 + 1 + 35 + 6 + 6 = 60 | Quersumme von 60 = 6 | Karte 6 (Die Wolken)"_s,
           };
    // 999999999 is the largest accepted input; its square, about 1e18, still fits in qint64, whose
    // limit is about 9.2e18. 5999999994 needs two digit sums, 81 and then 9, each written as its
    // own part of the step.
    QTest::newRow("largest input")
        << false << QList<qint64>(6, 999'999'999) << QList<qint64> { 10, 11, 12 } << 9LL << 0LL
        << QStringList {
               u"Karte 1: 999999999 × 999999999 = 999999998000000001 | 999999998000000001 mod 36 = 9 | + 1 = Karte 10 (Die Sense)"_s,
               u"Karte 2: 999999999 × 999999999 = 999999998000000001 | 999999998000000001 mod 36 = 9 | + 1 = Karte 10 (Die Sense) | schon gezogen, weiter zu Karte 11 (Die Ruten)"_s,
               u"Karte 3: 999999999 × 999999999 = 999999998000000001 | 999999998000000001 mod 36 = 9 | + 1 = Karte 10 (Die Sense) | schon gezogen, weiter zu Karte 11 (Die Ruten) | schon gezogen, weiter zu Karte 12 (Die Vögel)"_s,
               u"Quintessenz: 999999999 + 999999999 + 999999999 + 999999999 + 999999999 + 999999999 = 5999999994 | Quersumme von 5999999994 = 81 | Quersumme von 81 = 9 | Karte 9 (Der Blumenstrauß)"_s,
           };
    // Deck steps just name each drawn card; 5 + 17 + 30 = 52 sums to 7, below 10, so there is no
    // root.
    QTest::newRow("deck") << true << QList<qint64> { 5, 17, 30 } << QList<qint64> { 5, 17, 30 } << 7LL << 0LL
                          << QStringList {
                                 u"Karte 1: Karte 5 (Der Baum)"_s,
                                 u"Karte 2: Karte 17 (Der Storch)"_s,
                                 u"Karte 3: Karte 30 (Die Lilien)"_s,
                                 u"Quintessenz: 5 + 17 + 30 = 52 | Quersumme von 52 = 7 | Karte 7 (Die Schlange)"_s,
                             };
    // A sum of exactly 36 is a card and is not digit-summed; its root 3 + 6 = 9 is still computed.
    QTest::newRow("sum 36 stays") << true << QList<qint64> { 1, 2, 33 } << QList<qint64> { 1, 2, 33 } << 36LL << 9LL
                                  << QStringList {
                                         u"Karte 1: Karte 1 (Der Reiter)"_s,
                                         u"Karte 2: Karte 2 (Der Klee)"_s,
                                         u"Karte 3: Karte 33 (Der Schlüssel)"_s,
                                         u"Quintessenz: 1 + 2 + 33 = 36 | Karte 36 (Das Kreuz)"_s,
                                         u"Tiefere Wurzel: Quersumme von 36 = 9 | Karte 9 (Der Blumenstrauß)"_s,
                                     };
    // The root of 19 goes 1 + 9 = 10 and then 1, but the step shows only the final 1, and the root
    // may repeat card 1, which was already drawn.
    QTest::newRow("root in two passes hides the 10")
        << true << QList<qint64> { 1, 2, 16 } << QList<qint64> { 1, 2, 16 } << 19LL << 1LL
        << QStringList {
               u"Karte 1: Karte 1 (Der Reiter)"_s,
               u"Karte 2: Karte 2 (Der Klee)"_s,
               u"Karte 3: Karte 16 (Die Sterne)"_s,
               u"Quintessenz: 1 + 2 + 16 = 19 | Karte 19 (Der Turm)"_s,
               u"Tiefere Wurzel: Quersumme von 19 = 1 | Karte 1 (Der Reiter)"_s,
           };
}

// Besides the worked steps, checks a fresh reading's other fields: numbers kept only in numbers
// mode, no interpretation, parent or chat yet, a non-null id, and a time stamp taken at creation.
void TestCards::workedExamples()
{
    QFETCH(bool, deck);
    QFETCH(QList<qint64>, input);
    QFETCH(QList<qint64>, cards);
    QFETCH(qint64, essence);
    QFETCH(qint64, root);
    QFETCH(QStringList, steps);

    // Taken before creation; the 5000 ms tolerance below leaves room for a slow run.
    const auto before = QDateTime::currentDateTimeUtc();
    const auto reading = deck ? Reading::fromDeck(input, u"Thema"_s) : Reading::fromNumbers(input, u"Thema"_s);
    QVERIFY(reading);
    QCOMPARE(reading->steps, steps);
    QCOMPARE(reading->cards, cards);
    QCOMPARE(reading->essence, essence);
    QCOMPARE(reading->root, root ? std::optional<qint64>(root) : std::nullopt);
    QCOMPARE(reading->mode, deck ? Reading::Mode::deck : Reading::Mode::numbers);
    QCOMPARE(reading->numbers, deck ? QList<qint64>() : input);
    QCOMPARE(reading->question, u"Thema"_s);
    QVERIFY(reading->interpretation.isEmpty() && !reading->parentID && !reading->chat);
    QVERIFY(!reading->id.isNull());
    QVERIFY(qAbs(before.msecsTo(reading->dateTime())) < 5000);
}

// Numbers mode needs exactly six inputs, each from 1 to 999999999; deck mode needs three different
// cards from 1 to 36. Each row breaks exactly one of these rules, and the factory must then return
// an empty optional.
void TestCards::preconditions_data()
{
    QTest::addColumn<bool>("deck");
    QTest::addColumn<QList<qint64>>("input");
    QTest::newRow("five numbers") << false << QList<qint64> { 1, 2, 3, 4, 5 };
    QTest::newRow("seven numbers") << false << QList<qint64> { 1, 2, 3, 4, 5, 6, 7 };
    QTest::newRow("zero") << false << QList<qint64> { 1, 2, 0, 4, 5, 6 };
    QTest::newRow("negative") << false << QList<qint64> { 1, 2, 3, -4, 5, 6 };
    QTest::newRow("a billion") << false << QList<qint64> { 1, 2, 3, 4, 5, 1'000'000'000 };
    QTest::newRow("empty deck") << true << QList<qint64> {};
    QTest::newRow("two cards") << true << QList<qint64> { 1, 2 };
    QTest::newRow("card 37") << true << QList<qint64> { 1, 2, 37 };
    QTest::newRow("card 0") << true << QList<qint64> { 0, 2, 3 };
    QTest::newRow("twice the same card") << true << QList<qint64> { 4, 9, 4 };
}

void TestCards::preconditions()
{
    QFETCH(bool, deck);
    QFETCH(QList<qint64>, input);
    // Only the empty result is checked; the question is empty because it plays no part in the
    // preconditions.
    QVERIFY(!(deck ? Reading::fromDeck(input, {}) : Reading::fromNumbers(input, {})));
}

// Digit sums are single passes: 5999999994 gives 81, not 9. A negative value uses its magnitude,
// so -97 gives 16, and 0 gives 0.
void TestCards::digitSums()
{
    QCOMPARE(Reading::digitSum(97), 16);
    QCOMPARE(Reading::digitSum(5'999'999'994), 81);
    QCOMPARE(Reading::digitSum(81), 9);
    QCOMPARE(Reading::digitSum(-97), 16);
    QCOMPARE(Reading::digitSum(0), 0);
    // A product that is a multiple of 36 gives card 1; swapping within a pair keeps the card, not the step.
    const auto a = Reading::fromNumbers({ 4, 9, 7, 3, 2, 2 }, {});
    const auto b = Reading::fromNumbers({ 9, 4, 3, 7, 2, 2 }, {});
    QCOMPARE(a->cards, b->cards);
    QCOMPARE(a->cards.first(), 1);
    QVERIFY(a->steps.first() != b->steps.first());
    // Swapping between pairs changes the cards but not the quintessence.
    const auto c = Reading::fromNumbers({ 4, 7, 9, 3, 2, 2 }, {});
    QVERIFY(c->cards != a->cards);
    QCOMPARE(c->essence, a->essence);
}

// For each sum from 6 (1+2+3) to 105 (34+35+36), finds a < b < c with that sum and draws them. A
// quintessence below 10 has no root and four steps; from 10 up there is a root and a fifth step.
void TestCards::rootForEveryQuintessence()
{
    // Deck sums 6...105 reach every quintessence from 6 to 36; the root follows the fixed table.
    for (qint64 sum = 6; sum <= 105; ++sum) {
        QList<qint64> drawn;
        // The loops stop at the first triple found; the `drawn.isEmpty()` conditions end both
        // loops once it is set.
        for (qint64 a = 1; a <= 34 && drawn.isEmpty(); ++a)
            for (qint64 b = a + 1; b <= 35 && drawn.isEmpty(); ++b) {
                const auto c = sum - a - b;
                if (c > b && c <= 36)
                    drawn = { a, b, c };
            }
        QVERIFY2(!drawn.isEmpty(), qPrintable(QString::number(sum)));
        const auto reading = Reading::fromDeck(drawn, {});
        QVERIFY(reading->essence >= 1 && reading->essence <= 36);
        if (reading->essence < 10) {
            QVERIFY(!reading->root);
            QCOMPARE(reading->steps.size(), 4);
        } else {
            // (e − 1) % 9 + 1 is the repeated digit sum: 27 gives 26 % 9 + 1 = 9, and 19 gives 18
            // % 9 + 1 = 1.
            QCOMPARE(*reading->root, (reading->essence - 1) % 9 + 1);
            QCOMPARE(reading->steps.size(), 5);
        }
    }
    // 1 + 2 + 34 = 37 is above 36, so the quintessence is 3 + 7 = 10, and its root 1 + 0 = 1.
    QCOMPARE(Reading::fromDeck({ 1, 2, 34 }, {})->root, 1); // 37 → 10 → 1
}

// cardsText lists the topic, then in numbers mode the six inputs with a note that they are not
// card numbers, one line per position, the quintessence and the root if there is one.
void TestCards::cardsTextAndTitle()
{
    const auto job = *Reading::fromNumbers({ 12, 7, 3, 45, 9, 21 }, u"Wie wird mein neuer Job?"_s);
    QCOMPARE(job.cardsText(),
        u"Thema: Wie wird mein neuer Job?\n"
        "Sechs Zahlen als Impuls (daraus wurden die Karten berechnet, es sind keine Kartennummern): 12, 7, 3, 45, 9, "
        "21\n"
        "Gezogene Karten:\n"
        "Vergangenheit · Impuls: Das Kind\n"
        "Gegenwart · Fokus: Der Herr\n"
        "Zukunft · Tendenz: Die Sense\n"
        "Quintessenz: Die Sterne\n"
        "Tiefere Wurzel: Die Schlange"_s);

    // With an empty question the title falls back to "Offene Legung". The six lines are: topic,
    // header, three positions and quintessence. There is no numbers line in deck mode and no root
    // line, since 52 sums to 7.
    const auto deck = *Reading::fromDeck({ 5, 17, 30 }, {});
    QCOMPARE(deck.title(), u"Offene Legung"_s);
    const auto lines = deck.cardsText().split(u'\n');
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0], u"Thema: Offene Legung"_s);
    QCOMPARE(lines[1], u"Gezogene Karten:"_s);
    QCOMPARE(lines.last(), u"Quintessenz: Die Schlange"_s);

    // A question of only whitespace is kept as the title; only an empty one falls back.
    QCOMPARE(Reading::fromDeck({ 5, 17, 30 }, u" "_s)->title(), u" "_s);
    QCOMPARE(Reading::modeLabel(Reading::Mode::deck), u"Mischen & Ziehen"_s);
    QCOMPARE(Reading::positions().at(1), u"Gegenwart · Fokus"_s);
}

// A hand-edited reading of a million cards and steps is shown with what a screen can hold; the record keeps all.
void TestCards::screensShowABoundedReading()
{
    // An untouched reading shows every step; cardNumbers converts the qint64 cards to int.
    auto reading = *Reading::fromNumbers({ 12, 7, 3, 45, 9, 21 }, {});
    QCOMPARE(reading.cardNumbers(), (QList<int> { 13, 28, 10 }));
    QCOMPARE(reading.shownSteps(), reading.steps);

    // A million cards and a hundred thousand steps set by hand: cardNumbers keeps only the first
    // mostCards, and shownSteps keeps mostShownSteps steps plus one line that counts the rest.
    reading.cards = QList<qint64>(1'000'000, 7);
    reading.steps = QStringList(100'000, u"Schritt"_s);
    QCOMPARE(reading.cardNumbers(), QList<int>(Reading::mostCards, 7));
    const auto steps = reading.shownSteps();
    QCOMPARE(steps.size(), Reading::mostShownSteps + 1);
    QCOMPARE(steps.last(),
        u"… und %1 weitere Schritte, vollständig im exportierten Text."_s.arg(100'000 - Reading::mostShownSteps));
    // Trimming happens only in what is shown; the stored list is unchanged.
    QCOMPARE(reading.cards.size(), 1'000'000);
}

// allCards is the set of drawn cards, quintessence and root; for the job reading that is 13, 28,
// 10, then 16 and 7.
void TestCards::allCards()
{
    const auto job = *Reading::fromNumbers({ 12, 7, 3, 45, 9, 21 }, {});
    QCOMPARE(job.allCards(), (QSet<qint64> { 7, 10, 13, 16, 28 }));
    // Below 10 there is no root; an essence that is also a drawn card counts once.
    const auto deck = *Reading::fromDeck({ 5, 17, 30 }, {});
    QCOMPARE(deck.allCards(), (QSet<qint64> { 5, 17, 30, 7 }));
    // 1 + 4 + 5 = 10 gives quintessence 10 and root 1 + 0 = 1, which is also drawn card 1, so the
    // set has four members, not five.
    const auto repeated = *Reading::fromDeck({ 1, 4, 5 }, {});
    QCOMPARE(repeated.essence, 10);
    QCOMPARE(repeated.allCards(), (QSet<qint64> { 1, 4, 5, 10 }));
}

// The job reading with a fixed id and date, so its encoded text is the same on every run.
static Reading exampleReading()
{
    auto reading = *Reading::fromNumbers({ 12, 7, 3, 45, 9, 21 }, u"Wie wird mein neuer Job?"_s);
    reading.id = QUuid::fromString(u"3f2504e0-4f89-11d3-9a0c-0305e82c3301"_s);
    // referenceSeconds turns this UTC moment into seconds with a fraction; the test below expects
    // 755951400.25, the quarter coming from the 250 ms.
    reading.date = Reading::referenceSeconds(QDateTime(QDate(2024, 12, 15), QTime(10, 30, 0, 250), Qt::UTC));
    return reading;
}

// toJson writes keys in one fixed order: id, date, question, mode, numbers, cards, essence, root,
// steps, interpretation, and then any of parentID, chat and notes that are present. Ids are upper
// case and the mode is written as its German label.
void TestCards::encodesInKeyOrder()
{
    auto reading = exampleReading();
    QCOMPARE(reading.date, 755951400.25);
    const auto json = QString::fromUtf8(reading.toJson());
    QVERIFY2(json.startsWith(u"{\"id\":\"3F2504E0-4F89-11D3-9A0C-0305E82C3301\",\"date\":755951400.25,"
                             "\"question\":\"Wie wird mein neuer Job?\",\"mode\":\"Sechs Zahlen\","
                             "\"numbers\":[12,7,3,45,9,21],\"cards\":[13,28,10],\"essence\":16,\"root\":7,"
                             "\"steps\":[\"Karte 1: 12 × 7 = 84"_s),
        qPrintable(json));
    QVERIFY(json.endsWith(u"(Die Schlange)\"],\"interpretation\":\"\"}"_s));

    // Clearing the root must drop the key entirely, not write null; the check for "null" covers
    // every optional key at once.
    reading.root.reset();
    reading.mode = Reading::Mode::deck;
    reading.parentID = QUuid::fromString(u"00000000-0000-0000-0000-00000000000a"_s);
    reading.chat = QList<ChatMessage> { { ChatMessage::Role::user, u"Und \"jetzt\"?\n\t\\ \u0001"_s } };
    const auto json2 = QString::fromUtf8(reading.toJson());
    QVERIFY(!json2.contains(u"\"root\""_s));
    QVERIFY(!json2.contains(u"null"_s));
    QVERIFY2(json2.endsWith(u"\"interpretation\":\"\",\"parentID\":\"00000000-0000-0000-0000-00000000000A\","
                            "\"chat\":[{\"role\":\"user\",\"text\":\"Und \\\"jetzt\\\"?\\n\\t\\\\ \\u0001\"}]}"_s),
        qPrintable(json2));
    QVERIFY(json2.contains(u"\"mode\":\"Mischen & Ziehen\""_s));

    // Notes come last and only when there are any: the rest of the object is what a reader without notes knows.
    reading.notes = u"Job bekommen \"endlich\""_s;
    const auto json3 = QString::fromUtf8(reading.toJson());
    // chopped(1) removes the closing brace, so the notes member must be the only addition, placed
    // last.
    QCOMPARE(json3, json2.chopped(1) + u",\"notes\":\"Job bekommen \\\"endlich\\\"\"}"_s);
}

// A date with more digits than a double holds, text outside the Basic Multilingual Plane, U+2028
// and multi-line notes must come back equal. The journal is one line in brackets, and an empty
// journal is "[]" both ways.
void TestCards::roundTrip()
{
    auto reading = exampleReading();
    reading.date = 755951400.123456789;
    reading.interpretation = u"Ein Stern 🌟, Umlaute äöüß und\nZeilen. \u2028"_s;
    reading.parentID = QUuid::createUuid();
    reading.chat = QList<ChatMessage> { { ChatMessage::Role::user, u"Frage"_s },
        { ChatMessage::Role::assistant, u"Antwort"_s } };
    reading.notes = u"Hat sich erfüllt.\nZweite Zeile 🌙"_s;
    const auto list = QList<Reading> { reading, *Reading::fromDeck({ 1, 2, 3 }, {}) };
    const auto data = ReadingJson::encode(list);
    QVERIFY(data.startsWith('[') && data.endsWith(']') && !data.contains('\n'));
    const auto decoded = ReadingJson::decode(data);
    QVERIFY(decoded);
    QCOMPARE(decoded->size(), 2);
    QVERIFY(decoded->at(0) == reading);
    // Compared on its own as well, so a failure prints both dates, which the == check above cannot
    // do.
    QCOMPARE(decoded->at(0).date, reading.date);
    QCOMPARE(qHash(decoded->at(0)), qHash(reading));
    QVERIFY(decoded->at(1) == list[1]);
    QCOMPARE(ReadingJson::encode({}), QByteArray("[]"));
    QCOMPARE(ReadingJson::decode("[]")->size(), 0);
}

// The example's own JSON parsed into an object, so tests can add, change or remove single keys.
static QJsonObject exampleObject()
{
    return QJsonDocument::fromJson(exampleReading().toJson()).object();
}

// Writes the edited object back to compact text and reads it with Reading::fromJson, so each edit
// goes through the text decoder.
static std::optional<Reading> decodeObject(const QJsonObject& object)
{
    return Reading::fromJson(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Null for root, parentID, chat or notes reads as absent; an unknown key is skipped; 16.0 is taken
// as the whole number 16; a lower-case id parses to the same UUID.
void TestCards::decodingAccepts()
{
    const auto reference = decodeObject(exampleObject());
    QVERIFY(reference);
    QVERIFY(*reference == exampleReading());

    auto object = exampleObject();
    object.insert(u"root"_s, QJsonValue::Null);
    object.insert(u"parentID"_s, QJsonValue::Null);
    object.insert(u"chat"_s, QJsonValue::Null);
    object.insert(u"notes"_s, QJsonValue::Null);
    object.insert(u"mood"_s, u"unknown keys are ignored"_s);
    object.insert(u"essence"_s, 16.0); // whole numbers may carry a fraction of zero
    const auto withNulls = decodeObject(object);
    QVERIFY(withNulls);
    QVERIFY(!withNulls->root && !withNulls->parentID && !withNulls->chat && withNulls->notes.isEmpty());

    object = exampleObject();
    object.remove(u"root"_s);
    object.insert(u"id"_s, u"3f2504e0-4f89-11d3-9a0c-0305e82c3301"_s);
    // An empty chat array stays present and empty, unlike a missing or null chat, which becomes no
    // chat at all.
    object.insert(u"chat"_s, QJsonArray {});
    const auto lower = decodeObject(object);
    QVERIFY(lower);
    QCOMPARE(lower->id, exampleReading().id);
    QVERIFY(!lower->root);
    QVERIFY(lower->chat && lower->chat->isEmpty());
}

// Each row either removes a required key, marked by an Undefined value, or puts a wrongly typed
// value under a key. Optional keys such as root, notes, spread, versions or chat must still have
// the right shape when present. A versions array must hold exactly one object without "text", the
// shown one; "none shown" and "two shown" break that.
void TestCards::decodingFails_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value"); // undefined: the key is removed

    // The nine keys that must always be present; removing any one must fail.
    for (const auto* key :
        { "id", "date", "question", "mode", "numbers", "cards", "essence", "steps", "interpretation" })
        QTest::addRow("missing %s", key) << QString::fromLatin1(key) << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("null required") << u"question"_s << QJsonValue(QJsonValue::Null);
    QTest::newRow("id not a UUID") << u"id"_s << QJsonValue(u"not-a-uuid"_s);
    QTest::newRow("id in braces") << u"id"_s << QJsonValue(u"{3f2504e0-4f89-11d3-9a0c-0305e82c3301}"_s);
    QTest::newRow("date as text") << u"date"_s << QJsonValue(u"755951400"_s);
    QTest::newRow("mode as case name") << u"mode"_s << QJsonValue(u"deck"_s);
    QTest::newRow("question a number") << u"question"_s << QJsonValue(5);
    QTest::newRow("fractional essence") << u"essence"_s << QJsonValue(16.5);
    QTest::newRow("essence as text") << u"essence"_s << QJsonValue(u"16"_s);
    QTest::newRow("fractional card") << u"cards"_s << QJsonValue(QJsonArray { 13, 28.5, 10 });
    QTest::newRow("card as text") << u"cards"_s << QJsonValue(QJsonArray { 13, u"28"_s, 10 });
    QTest::newRow("numbers an object") << u"numbers"_s << QJsonValue(QJsonObject {});
    QTest::newRow("step a number") << u"steps"_s << QJsonValue(QJsonArray { 1 });
    QTest::newRow("root as text") << u"root"_s << QJsonValue(u"7"_s);
    QTest::newRow("parentID not a UUID") << u"parentID"_s << QJsonValue(u"x"_s);
    QTest::newRow("chat an object") << u"chat"_s << QJsonValue(QJsonObject {});
    QTest::newRow("notes a number") << u"notes"_s << QJsonValue(3);
    QTest::newRow("notes a list") << u"notes"_s << QJsonValue(QJsonArray { u"x"_s });
    QTest::newRow("spread a number") << u"spread"_s << QJsonValue(1);
    const QJsonObject shown { { u"model"_s, u"m"_s } };
    const QJsonObject other { { u"text"_s, u"Alt"_s } };
    QTest::newRow("versions an object") << u"versions"_s << QJsonValue(shown);
    QTest::newRow("versions, none shown") << u"versions"_s << QJsonValue(QJsonArray { other, other });
    QTest::newRow("versions, two shown") << u"versions"_s << QJsonValue(QJsonArray { shown, other, shown });
    QTest::newRow("version a text") << u"versions"_s << QJsonValue(QJsonArray { shown, u"Alt"_s });
    QTest::newRow("version's text a number")
        << u"versions"_s << QJsonValue(QJsonArray { shown, QJsonObject { { u"text"_s, 3 } } });
    QTest::newRow("version's date as text")
        << u"versions"_s << QJsonValue(QJsonArray { QJsonObject { { u"date"_s, u"gestern"_s } } });
    QTest::newRow("message's provider a number") << u"chat"_s
                                                 << QJsonValue(QJsonArray { QJsonObject { { u"role"_s, u"assistant"_s },
                                                        { u"text"_s, u"x"_s }, { u"provider"_s, 1 } } });
    QTest::newRow("message's kind a list") << u"chat"_s
                                           << QJsonValue(QJsonArray { QJsonObject { { u"role"_s, u"assistant"_s },
                                                  { u"text"_s, u"x"_s }, { u"kind"_s, QJsonArray {} } } });
    QTest::newRow("unknown role") << u"chat"_s
                                  << QJsonValue(QJsonArray {
                                         QJsonObject { { u"role"_s, u"system"_s }, { u"text"_s, u"x"_s } } });
    QTest::newRow("message without text")
        << u"chat"_s << QJsonValue(QJsonArray { QJsonObject { { u"role"_s, u"user"_s } } });
}

// The edited object must fail alone, and also as the second element after a good reading, where it
// must fail the whole journal.
void TestCards::decodingFails()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    auto object = exampleObject();
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    QVERIFY(!decodeObject(object));
    // One bad element fails the whole array.
    const auto array = QJsonArray { exampleObject(), object };
    QVERIFY(!ReadingJson::decode(QJsonDocument(array).toJson()));
}

// The journal as text: what Qt's reader made of it, which is how journals were read before.
void TestCards::decodingText_data()
{
    QTest::addColumn<QByteArray>("json"); // a journal of one reading
    QTest::addColumn<bool>("loads");
    QTest::addColumn<Reading>("expected");

    const auto example = exampleReading();
    const auto text = example.toJson();
    // The example with one more member at its end, which overrides the one of the same name before it.
    const auto with = [&](const QByteArray& member) { return '[' + text.chopped(1) + ',' + member + "}]"; };
    const auto changed = [&](const std::function<void(Reading&)>& change) {
        auto reading = example;
        change(reading);
        return reading;
    };

    QTest::newRow("the last member of a name counts")
        << with(R"("essence":17)") << true << changed([](Reading& r) { r.essence = 17; });
    // The last member decides, so a wrongly typed last "essence" fails even though the earlier one
    // is valid.
    QTest::newRow("a wrong last member fails") << with(R"("essence":"16")") << false << Reading();
    // Here the bad value comes first and the example's valid essence later replaces it, so the
    // reading loads.
    QTest::newRow("a wrong earlier member is overridden")
        << "[{\"essence\":\"16\"," + text.mid(1) + ']' << true << example;
    // 13.0, 2.8e1 = 28, 1E1 = 10 and 7.000 all read as whole numbers equal to the example's.
    QTest::newRow("whole numbers written in any form")
        << with(R"("cards":[13.0,2.8e1,1E1],"root":7.000)") << true << example;
    // 9223372036854775808 is one more than the largest qint64; it must be refused, not wrapped or
    // rounded.
    QTest::newRow("integer past 64 bits") << with(R"("essence":9223372036854775808)") << false << Reading();
    // The date is a double, so a long integer literal is read as a double, not refused as too
    // large.
    QTest::newRow("far date as a long integer") << with(R"("date":787654321333333300000)") << true
                                                << changed([](Reading& r) { r.date = 787654321333333300000.0; });
    // .25e1 = 2.5 is accepted even without a leading digit.
    QTest::newRow("date without a leading digit")
        << with(R"("date":.25e1)") << true << changed([](Reading& r) { r.date = 2.5; });
    // A byte order mark before the whole journal is skipped.
    QTest::newRow("byte order mark") << "\xEF\xBB\xBF[" + text + ']' << true << example;
    // A raw tab inside a string is kept, and the unknown escape \x yields a plain x.
    QTest::newRow("raw tab and unknown escape")
        << with("\"question\":\"a\tb\\x\"") << true << changed([](Reading& r) { r.question = u"a\tbx"_s; });
    // Lone surrogate escapes stay as single UTF-16 units, while the adjacent pair that follows
    // combines into one character.
    QTest::newRow("halves of surrogate pairs")
        << with(R"("interpretation":"\ud83c \udf19\ud83c\udf19")") << true << changed([](Reading& r) {
               r.interpretation = QString(QChar(0xd83c)) + u' ' + QChar(0xdf19) + u"\U0001F319"_s;
           });
    QTest::newRow("half of a pair at the end") << with(R"("question":"Wohin?\ud83c")") << true
                                               << changed([](Reading& r) { r.question = u"Wohin?"_s + QChar(0xd83c); });
    // Qt's reader dropped a byte order mark at the start of a text without escapes, and kept an escaped one.
    QTest::newRow("byte order mark in a text") << with("\"question\":\"\xEF\xBB\xBFWie?\",\"id\":\"\xEF\xBB\xBF"
                                                       "3f2504e0-4f89-11d3-9a0c-0305e82c3301\"")
                                               << true << changed([](Reading& r) { r.question = u"Wie?"_s; });
    QTest::newRow("escaped byte order mark in a text")
        << with(R"("question":"\ufeffWie?")") << true << changed([](Reading& r) { r.question = u"\uFEFFWie?"_s; });
    // A byte that is not valid UTF-8 fails the journal.
    QTest::newRow("invalid UTF-8") << with("\"question\":\"\xff\"") << false << Reading();
    // The question in place of the example's, so that no name comes twice.
    const auto question = [&](const QByteArray& value) {
        auto json = '[' + text + ']';
        const auto at = json.indexOf("\"question\":") + 11;
        // The length runs from the value's opening quote through its closing quote, the one right
        // before the next ","" separator.
        return json.replace(at, json.indexOf("\",\"", at) + 1 - at, value);
    };
    QTest::newRow("every escape") << question(R"("\"\\\/\b\f\n\r\t\u00e4\ud83c\udf19\u0000x")") << true
                                  << changed([](Reading& r) {
                                         r.question = u"\"\\/\b\f\n\r\t\u00e4\U0001F319"_s + QChar(0) + u'x';
                                     });
    QTest::newRow("half of a pair alone")
        << question(R"("\udf19\ud83c")") << true
        << changed([](Reading& r) { r.question = QString(QChar(0xdf19)) + QChar(0xd83c); });
    QTest::newRow("raw tab") << question("\"a\tb\"") << true << changed([](Reading& r) { r.question = u"a\tb"_s; });
    // A member name written with an escaped first letter must match like the plain name.
    QTest::newRow("escaped name") << '[' + QByteArray(text).replace("\"question\":", "\"\\u0071uestion\":") + ']'
                                  << true << example;
    // Unknown members of any JSON shape are skipped, but they must still be well-formed JSON: an
    // empty array element or a cut-off object fails.
    QTest::newRow("unknown members of every kind")
        << with(R"("x":{"a":[1,-2.5e3,true,false,null,"s\n",{"b":[]}],"c":"\u00e4"},"y":null)") << true << example;
    QTest::newRow("an unknown member that is no JSON") << with(R"("x":[1,,2])") << false << Reading();
    QTest::newRow("an unknown member cut off") << with(R"("x":{"a":1)") << false << Reading();
    // Whitespace after the closing bracket is allowed; any other content fails.
    QTest::newRow("space after the journal") << '[' + text + "]\n  " << true << example;
    QTest::newRow("more after the journal") << '[' + text + "] []" << false << Reading();
}

// Rows that load must give the expected first reading, and encoding it again then decoding must
// give the same journal.
void TestCards::decodingText()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, loads);
    QFETCH(Reading, expected);
    const auto decoded = ReadingJson::decode(json);
    QCOMPARE(decoded.has_value(), loads);
    if (!loads)
        return;
    QVERIFY(decoded->first() == expected);
    QCOMPARE(decoded->first().date, expected.date);
    // The next save keeps what was read.
    const auto again = ReadingJson::decode(ReadingJson::encode(*decoded));
    QVERIFY(again && *again == *decoded);
}

// A journal large enough to be decoded by more than one thread: the readings keep their order, and one bad reading
// anywhere, at either end or beside the middle, fails the whole journal.
void TestCards::largeJournals_data()
{
    QTest::addColumn<int>("bad"); // the index of the reading that does not decode; -1 for none

    const int count = 400;
    QTest::newRow("all good") << -1;
    for (const int bad : { 0, count / 2 - 1, count / 2, count / 2 + 1, count - 1 })
        QTest::addRow("bad reading %d of %d", bad, count) << bad;
}

// Builds 400 distinct readings and joins their JSON by hand so one element can be corrupted. The
// corruption turns "essence":16 into "essence":0.5,"x":16, a fractional essence with the real
// value moved to an unknown key.
void TestCards::largeJournals()
{
    QFETCH(int, bad);
    const int count = 400;
    QList<Reading> readings;
    for (int i = 0; i < count; ++i) {
        // i % 90 + 1 varies the first input from 1 to 90, so neighbouring readings differ in their
        // first card.
        auto reading = *Reading::fromNumbers({ i % 90 + 1, 7, 3, 45, 9, 21 }, u"Frage %1"_s.arg(i));
        reading.id = QUuid::createUuid();
        reading.interpretation = QString(1000, QChar(u'a' + i % 26)) + u" äöü 🌙"_s;
        reading.chat = QList<ChatMessage> { { ChatMessage::Role::user, u"Frage %1"_s.arg(i) } };
        readings.append(reading);
    }
    QByteArray json = "[";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            json += ',';
        auto element = readings[i].toJson();
        if (i == bad)
            element.replace("\"essence\":", "\"essence\":0.5,\"x\":");
        json += element;
    }
    json += ']';
    QVERIFY(json.size() > 400 * 1000);

    // The counter is sampled before decoding; for a good journal it must not rise.
    const auto refused = ReadingJson::refusedOnDemand();
    const auto decoded = ReadingJson::decode(json);
    // A second decode of a separate copy passed as a temporary must agree with the first.
    const auto inPlace = ReadingJson::decode(QByteArray(json));
    // A journal as the app writes it is read in one walk, never the full way.
    if (bad < 0)
        QCOMPARE(ReadingJson::refusedOnDemand(), refused);
    QCOMPARE(decoded.has_value(), bad < 0);
    QCOMPARE(inPlace.has_value(), bad < 0);
    if (bad >= 0) {
        // The corrupted reading alone must fail too, which shows the journal failed because of
        // that element.
        QVERIFY(!Reading::fromJson(readings[bad].toJson().replace("\"essence\":", "\"essence\":0.5,\"x\":")));
        return;
    }
    QCOMPARE(decoded->size(), count);
    for (int i = 0; i < count; ++i)
        QVERIFY2(decoded->at(i) == readings[i], qPrintable(QString::number(i)));
    QVERIFY(*inPlace == *decoded);
}

// undrawnCards names the cards a text mentions that are not among the drawn ones, here 13, 28, 10,
// 16 and 7. The rows show the rules: English counts "the" plus a capitalised noun; German counts a
// case-correct article or "Karte" plus a capitalised noun. "Das Herz" and all-capital text are not
// counted, nor is a longer word that starts with a noun. Words of the topic exempt a noun in their
// own language, whatever the case. Results come once each, in card number order.
void TestCards::cardCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QList<qint64>>("flagged");

    // Drawn in every row: 13, 28, 10, essence 16, root 7.
    QTest::newRow("only drawn cards") << u"Das Kind, der Herr, die Sense, die Sterne und die Schlange."_s << QString()
                                      << QList<qint64> {};
    QTest::newRow("empty text") << QString() << QString() << QList<qint64> {};
    QTest::newRow("the Rider") << u"Then the Rider comes. The Rider again."_s << QString() << QList<qint64> { 1 };
    QTest::newRow("rider without article or capital")
        << u"the rider, Rider, therider"_s << QString() << QList<qint64> {};
    QTest::newRow("des Fuchses") << u"Die List des Fuchses."_s << QString() << QList<qint64> { 14 };
    QTest::newRow("den Füchsen") << u"Mit den Füchsen."_s << QString() << QList<qint64> {};
    QTest::newRow("Karte Fuchs") << u"Die Karte Fuchs mahnt."_s << QString() << QList<qint64> { 14 };
    QTest::newRow("dem Bären, ß at the end")
        << u"Mit dem Bären und dem Blumenstrauß."_s << QString() << QList<qint64> { 9, 15 };
    QTest::newRow("den Vögeln") << u"Von den Vögeln"_s << QString() << QList<qint64> { 12 };
    QTest::newRow("das Herz is everyday German") << u"Das Herz spricht."_s << QString() << QList<qint64> {};
    QTest::newRow("the Heart") << u"the Heart speaks"_s << QString() << QList<qint64> { 24 };
    QTest::newRow("the Heart, topic says heart") << u"the Heart speaks"_s << u"My HEART?"_s << QList<qint64> {};
    // "Hund" in the topic exempts only the German noun, so "the Dog" is still flagged as card 18.
    QTest::newRow("topic exempts per language")
        << u"Der Hund bellt, the Dog barks."_s << u"Soll ich mit meinem Hund umziehen?"_s << QList<qint64> { 18 };
    QTest::newRow("topic exempts German only")
        << u"der Hund"_s << u"Soll ich mit meinem Hund umziehen?"_s << QList<qint64> {};
    QTest::newRow("topic in capitals, umlaut and all")
        << u"Mit dem Bären."_s << u"WAS SAGT DER BÄR?"_s << QList<qint64> {};
    // A topic word that merely begins with "Bär" still exempts the German bear, while "the Bear"
    // is still flagged as card 15.
    QTest::newRow("Bärbel exempts the German bear") << u"dem Bären, the Bear"_s << u"Bärbel"_s << QList<qint64> { 15 };
    // Card 10 is drawn; a capital "Die" at the start of a sentence counts as the article, and the
    // all-capital repeat is not counted.
    QTest::newRow("capital D at a sentence start")
        << u"Die Sense schneidet. DIE SENSE."_s << QString() << QList<qint64> {};
    QTest::newRow("capital D, undrawn") << u"Die Ruten schlagen."_s << QString() << QList<qint64> { 11 };
    QTest::newRow("shouted") << u"DIE RUTEN"_s << QString() << QList<qint64> {};
    QTest::newRow("number order, once each")
        << u"The Tower, der Turm, the Clover, the Tower."_s << QString() << QList<qint64> { 2, 19 };
    QTest::newRow("a longer noun is another word")
        << u"the Riders' guild, der Hundertste"_s << QString() << QList<qint64> {};
}

// Whatever language matched, every returned card must equal the German catalogue entry for its
// number.
void TestCards::cardCheck()
{
    QFETCH(QString, text);
    QFETCH(QString, topic);
    QFETCH(QList<qint64>, flagged);
    const auto drawn = QSet<qint64> { 13, 28, 10, 16, 7 };
    QList<qint64> numbers;
    for (const auto& card : Reading::undrawnCards(text, drawn, topic)) {
        numbers.append(card.number);
        QCOMPARE(card, LenormandCard::german()[card.number - 1]);
    }
    QCOMPARE(numbers, flagged);
}

// CardKnowledge gives each card texts for meaning, person, time and house, plus its playing-card
// insert. Each text must be longer than 10 characters and end with a period. A German meaning must
// hold at least two sentences and mention the card's noun.
void TestCards::lexicon()
{
    const auto& german = CardKnowledge::german();
    const auto& english = CardKnowledge::english();
    QCOMPARE(german.size(), 36);
    QCOMPARE(english.size(), 36);
    QCOMPARE(&CardKnowledge::all(), &german);
    // The traditional inserts, card by card.
    const QStringList inserts { u"♥9"_s, u"♦6"_s, u"♠10"_s, u"♥K"_s, u"♥7"_s, u"♣K"_s, u"♣Q"_s, u"♦9"_s, u"♠Q"_s,
        u"♦J"_s, u"♣J"_s, u"♦7"_s, u"♠J"_s, u"♣9"_s, u"♣10"_s, u"♥6"_s, u"♥Q"_s, u"♥10"_s, u"♠6"_s, u"♠8"_s, u"♣8"_s,
        u"♦Q"_s, u"♣7"_s, u"♥J"_s, u"♣A"_s, u"♦10"_s, u"♠7"_s, u"♥A"_s, u"♠A"_s, u"♠K"_s, u"♦A"_s, u"♥8"_s, u"♦8"_s,
        u"♦K"_s, u"♠9"_s, u"♣6"_s };
    const QHash<QString, QString> englishRanks { { u"Bube"_s, u"J"_s }, { u"Dame"_s, u"Q"_s }, { u"König"_s, u"K"_s },
        { u"Ass"_s, u"A"_s } };
    QSet<QString> seen;
    for (int i = 0; i < 36; ++i) {
        const auto& de = german[i];
        const auto& en = english[i];
        QCOMPARE(de.number, i + 1);
        QCOMPARE(en.number, i + 1);
        for (const auto& text : { de.meaning, de.person, de.time, de.house, en.meaning, en.person, en.time, en.house })
            QVERIFY2(text.size() > 10 && text.endsWith(u'.'), qPrintable(u"card %1: %2"_s.arg(i + 1).arg(text)));
        // Translated, not copied; and a meaning of a few sentences, longer than the catalogue's one.
        QVERIFY(de.meaning != en.meaning && de.house != en.house);
        QVERIFY(de.meaning.count(u". "_s) >= 1);
        QVERIFY(de.meaning.contains(LenormandCard::german()[i].noun()));
        QVERIFY(en.meaning.contains(LenormandCard::english()[i].noun()));
        // playingCardText is suit symbol, space, rank, so mid(2) is the rank: "♥ König" gives
        // "König", then "K", then "♥K" to compare with the table.
        const auto rank = de.playingCardText().mid(2);
        QCOMPARE(de.playingCardText().first(1) + englishRanks.value(rank, rank), inserts[i]);
        QCOMPARE(en.playingCardText().first(1), de.playingCardText().first(1));
        seen.insert(inserts[i]);
    }
    // 36 distinct inserts mean each playing card is used exactly once.
    QCOMPARE(seen.size(), 36); // a whole deck of 36, every card once

    QCOMPARE(german[3].playingCardText(), u"♥ König"_s);
    QCOMPARE(german[3].playingCardName(), u"Herz König"_s);
    QCOMPARE(english[3].playingCardText(), u"♥ King"_s);
    QCOMPARE(english[3].playingCardName(), u"King of Hearts"_s);
    QCOMPARE(german[24].playingCardName(), u"Kreuz Ass"_s);
    QCOMPARE(english[24].playingCardName(), u"Ace of Clubs"_s);
    QCOMPARE(german[9].playingCardName(), u"Karo Bube"_s);
    QCOMPARE(english[8].playingCardName(), u"Queen of Spades"_s);
    QCOMPARE(german[2].playingCardName(), u"Pik 10"_s);
    QCOMPARE(english[35].playingCardName(), u"6 of Clubs"_s);
    QCOMPARE(CardKnowledge::byNumber(28), german[27]);
    // Numbers outside 1 to 36 give empty knowledge, not a failure.
    QVERIFY(CardKnowledge::byNumber(37).meaning.isEmpty() && CardKnowledge::byNumber(0).playingCardText().isEmpty());
}

// The search ignores case and diacritics, looks at name, keywords, short and traditional meaning
// and the user's own notes, and finds a number only within 1 to 36. A query must match inside a
// single text, not span two parts: "Reiter Nachricht" finds nothing.
void TestCards::lexiconSearch_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<int>>("found");

    QTest::newRow("name") << u"reiter"_s << QList<int> { 1 };
    QTest::newRow("without diacritics") << u"MAUSE"_s << QList<int> { 23 };
    QTest::newRow("diacritics in the query") << u"Füchs"_s << QList<int> { 14 };
    QTest::newRow("keyword") << u"umzug"_s << QList<int> { 17 };
    QTest::newRow("short meaning") << u"Horizont"_s << QList<int> { 3 };
    QTest::newRow("traditional meaning") << u"Rivalin"_s << QList<int> { 7 };
    QTest::newRow("own words") << u"tante erna"_s << QList<int> { 4, 30 };
    QTest::newRow("number") << u" 12 "_s << QList<int> { 12 };
    QTest::newRow("number outside") << u"37"_s << QList<int> {};
    QTest::newRow("nothing") << u"xylophon"_s << QList<int> {};
    QTest::newRow("across two parts") << u"Reiter Nachricht"_s << QList<int> {};
    QTest::newRow("English name") << u"crossroads"_s << QList<int> { 22 };
    // Without English texts passed in, the search uses the German ones, so an English keyword
    // finds nothing.
    QTest::newRow("English keyword") << u"decision"_s << QList<int> {};
}

void TestCards::lexiconSearch()
{
    QFETCH(QString, query);
    QFETCH(QList<int>, found);
    // The umlaut in the second note is ignored too, so "tante erna" matches both cards 4 and 30.
    const QMap<int, QString> own { { 4, u"Bei mir: das Haus von Tante Erna."_s }, { 30, u"Tante Ërna im Alter"_s } };
    QCOMPARE(CardSearch::find(query, own), found);
    // A query of only spaces returns all 36 cards.
    QCOMPARE(CardSearch::find(u"  "_s).size(), 36);
    // The search speaks the language of the texts it is given.
    QCOMPARE(CardSearch::find(u"garden"_s, {}, LenormandCard::english(), CardKnowledge::english()), QList<int> { 20 });
}

void TestCards::dailyCard()
{
    // 23:30 local time, late in the day, so localDay must use the local date rather than the UTC
    // one.
    const auto now = QDateTime(QDate(2026, 12, 17), QTime(23, 30), QTimeZone::systemTimeZone());
    // Only cards 1 to 36 give a daily card; 0 and 37 give none.
    QVERIFY(!Reading::dailyCard(0, now) && !Reading::dailyCard(37, now));
    const auto reading = *Reading::dailyCard(7, now);
    QVERIFY(reading.isDailyCard());
    QCOMPARE(reading.localDay(), QDate(2026, 12, 17));
    QCOMPARE(reading.cards, QList<qint64> { 7 });
    QCOMPARE(reading.essence, 7);
    QVERIFY(!reading.root && reading.numbers.isEmpty() && reading.question.isEmpty());
    QCOMPARE(reading.allCards(), QSet<qint64> { 7 });
    QCOMPARE(reading.steps, QStringList { u"Tageskarte: Karte 7 (Die Schlange)"_s });
    QCOMPARE(reading.title(), u"Tageskarte vom %1"_s.arg(QLocale().toString(QDate(2026, 12, 17), QLocale::LongFormat)));
    // One card, named once: no positions, no quintessence that repeats it.
    QCOMPARE(reading.cardsText(), u"Thema: "_s + reading.title() + u"\nGezogene Karten:\nTageskarte: Die Schlange"_s);
    // A question of its own, as a hand-edited file might hold, is its title.
    auto titled = reading;
    titled.question = u"Was bringt der Tag?"_s;
    QCOMPARE(titled.title(), u"Was bringt der Tag?"_s);

    // The key of the spreads, and only for such a spread: the three cards are written as they always were.
    const auto json = reading.toJson();
    QVERIFY2(json.contains(",\"mode\":\"Mischen & Ziehen\",\"spread\":\"day1\",\"numbers\":[],"), json.constData());
    QVERIFY(!Reading::fromDeck({ 1, 2, 3 }, {})->toJson().contains("spread"));
    QCOMPARE(*Reading::fromJson(json), reading);
    // A kind of spread this version does not know is no daily card, and it survives a save.
    auto other = reading;
    other.spread = u"day7"_s;
    const auto again = Reading::fromJson(other.toJson());
    QVERIFY(again && again->spread == u"day7"_s && !again->isDailyCard());
    QVERIFY(qHash(other) != qHash(reading));
}

// A reader that knows no "spread" key must still read daily cards as one-card readings with their
// steps, while ReadingJson::decode must restore the daily cards exactly.
void TestCards::dailyCardsInTheFile()
{
    // A journal with daily cards among other readings, as a version before them read it: the reference decoder of
    // the fuzz tree, which knows no "spread", decodes it, and sees readings of one card.
    const auto now = QDateTime::currentDateTimeUtc();
    const QList<Reading> journal { *Reading::dailyCard(36, now), *Reading::fromDeck({ 4, 5, 6 }, u"Umzug?"_s),
        *Reading::dailyCard(1, now.addDays(-1)) };
    const auto data = ReadingJson::encode(journal);
    const auto reference = QtReadingJson::decode(data);
    QVERIFY(reference);
    QCOMPARE(reference->size(), 3);
    QCOMPARE(reference->at(0).cards, QList<qint64> { 36 });
    QCOMPARE(reference->at(0).essence, 36);
    QCOMPARE(reference->at(2).steps, journal[2].steps);
    const auto decoded = ReadingJson::decode(data);
    QVERIFY(decoded && *decoded == journal);
    QVERIFY(decoded->at(0).isDailyCard() && !decoded->at(1).isDailyCard());
}

// Running again keeps every version; the shown one is the interpretation; the last one left stays.
void TestCards::versions()
{
    auto reading = exampleReading();
    reading.interpretation = u"Von früher"_s;
    QCOMPARE(reading.versionCount(), 1);
    QCOMPARE(reading.sourceLine(), QString());

    // An answer source is provider, model and reference seconds; a local-time moment makes
    // sourceLine print 14:03 in any time zone.
    const AnswerSource claude { u"Claude"_s, u"claude-sonnet-4-5"_s,
        Reading::referenceSeconds(QDateTime(QDate(2026, 12, 17), QTime(14, 3), Qt::LocalTime)) };
    reading.addVersion(u"Zweite"_s, claude);
    reading.addVersion(u"Dritte"_s, { u"MLX"_s, u"gemma"_s, {} });
    QCOMPARE(reading.versionCount(), 3);
    QCOMPARE(reading.shownVersionIndex(), 2);
    QCOMPARE(reading.interpretation, u"Dritte"_s);
    QCOMPARE(reading.sourceLine(), u"MLX · gemma"_s);
    QCOMPARE(reading.versions[0].text, u"Von früher"_s);
    QVERIFY(reading.versions[0].source.isEmpty());

    QVERIFY(reading.showVersion(1));
    QCOMPARE(reading.interpretation, u"Zweite"_s);
    QCOMPARE(reading.sourceLine(), u"Claude · claude-sonnet-4-5 · 17.12.2026 14:03"_s);
    // Index 3 is past the three versions, so showVersion refuses and leaves the shown one
    // unchanged.
    QVERIFY(!reading.showVersion(3));

    // Removing the shown one shows the one before it; removing another keeps the shown one.
    QVERIFY(reading.removeVersion(1));
    QCOMPARE(reading.interpretation, u"Von früher"_s);
    QCOMPARE(reading.shownVersionIndex(), 0);
    QVERIFY(reading.showVersion(1));
    // Versions are now "Von früher" and "Dritte" with index 1 shown; removing index 0 keeps
    // "Dritte" shown, which becomes index 0.
    QVERIFY(reading.removeVersion(0));
    QCOMPARE(reading.interpretation, u"Dritte"_s);
    QCOMPARE(reading.shownVersionIndex(), 0);
    // The last remaining version cannot be removed.
    QVERIFY(!reading.removeVersion(0));
    QCOMPARE(reading.versionCount(), 1);
}

// A journal with versions and with who wrote each answer: read back whole, and read by a reader of the format as the
// shown interpretation and the conversation's texts.
void TestCards::versionsInTheFile()
{
    auto reading = exampleReading();
    reading.addVersion(u"Erste Deutung"_s, { u"Claude"_s, u"claude-sonnet-4-5"_s, 787654321.5 });
    reading.addVersion(u"Zweite \"Deutung\""_s, { u"MLX"_s, u"gemma-4"_s, 787654400 });
    reading.chat = QList<ChatMessage> { { ChatMessage::Role::user, u"Frage"_s },
        { ChatMessage::Role::assistant, u"Antwort"_s, { u"Gemini"_s, u"gemini-2.5"_s, 787654333 } },
        { ChatMessage::Role::assistant, u"Neue Deutung mit MLX · gemma-4"_s, { u"MLX"_s, u"gemma-4"_s, 787654400 },
            ChatMessage::versionKind() } };
    auto older = *Reading::fromNumbers({ 1, 2, 3, 4, 5, 6 }, u"Alt"_s);
    older.interpretation = u"Ohne Fassungen"_s;
    older.chat = QList<ChatMessage> { { ChatMessage::Role::user, u"F"_s }, { ChatMessage::Role::assistant, u"A"_s } };
    const QList<Reading> journal { reading, older };

    const auto json = reading.toJson();
    // The shown version's text is the interpretation, not written twice.
    QCOMPARE(json.count("Zweite"), 1);
    QVERIFY2(json.contains(R"("versions":[{"text":"Erste Deutung","provider":"Claude","model":"claude-sonnet-4-5",)"
                           R"("date":787654321.5},{"provider":"MLX","model":"gemma-4","date":787654400}])"),
        json.constData());
    // A reading without versions or sources writes neither key.
    QVERIFY(!older.toJson().contains("versions") && !older.toJson().contains("provider"));

    const auto data = ReadingJson::encode(journal);
    const auto decoded = ReadingJson::decode(data);
    QVERIFY(decoded && *decoded == journal);
    QCOMPARE(decoded->at(0).shownVersionIndex(), 1);

    const auto reference = QtReadingJson::decode(data);
    QVERIFY(reference);
    QCOMPARE(reference->at(0).interpretation, u"Zweite \"Deutung\""_s);
    QCOMPARE(reference->at(0).chat->size(), 3);
    QCOMPARE(reference->at(0).chat->at(1).text, u"Antwort"_s);
    QVERIFY(reference->at(0).versions.isEmpty() && reference->at(0).chat->at(1).source.isEmpty());
    QVERIFY(reference->at(1) == older);
    // What the fuzz target compares with: the same reader, told of the added keys.
    const auto withAdditions = QtReadingJson::decode(data, true);
    QVERIFY(withAdditions && *withAdditions == journal);

    // Another version shown is what a reader of the format then sees.
    auto switched = reading;
    switched.showVersion(0);
    const auto again = QtReadingJson::decode(ReadingJson::encode({ switched }));
    QCOMPARE(again->at(0).interpretation, u"Erste Deutung"_s);
    QCOMPARE(ReadingJson::decode(ReadingJson::encode({ switched }))->at(0), switched);
}

// Creates the application, sets up isolation, stores German as the preferred language and installs
// localization, all before any test slot runs through qExec.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    TestSupport::isolate();
    TestSupport::setPreferredLanguages({ u"de"_s });
    Localization::install(app);
    TestCards test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cards.moc"
