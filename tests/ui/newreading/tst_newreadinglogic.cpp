// The rules behind the new-reading form and its deck: number fields, impulses, shuffling, the fan, linking follow-ups
// and the spring curve.

#include "cards/reading.h"
#include "support/isolation.h"
#include "ui/newreading/deckfan.h"
#include "ui/newreading/readingform.h"
#include "ui/style/motion.h"

#include <QSet>
#include <QTest>
#include <algorithm>
#include <limits>

// Each slot is run by QTest in the order declared below. initTestCase runs once before all the
// others, and every `_data` slot feeds its rows to the slot of the same name without the suffix.
class TestNewReadingLogic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void parseNumber_data();
    void parseNumber();
    void numbers_data();
    void numbers();
    void randomImpulsesAreValid();
    void shuffleIsAPermutation();

    void fanPosition_data();
    void fanPosition();

    void followUpsHangOnTheBase();
    void questionIsTrimmedAndInvalidInputMakesNothing();

    void springSettlesWithoutOvershoot();
};

// Runs once before every other slot, so each test sees the isolated environment and German as the
// preferred language.
void TestNewReadingLogic::initTestCase()
{
    TestSupport::isolate();
    TestSupport::setPreferredLanguages({ u"de"_s });
}

// Rows that parse allow blanks around the number, including tab, no-break space and ideographic
// space, a single sign, leading zeros and the full qint64 range. Rejected rows carry a value of 0
// that is never compared.
void TestNewReadingLogic::parseNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<qint64>("value");

    QTest::newRow("plain") << u"12"_s << true << 12LL;
    QTest::newRow("blank before") << u" 7"_s << true << 7LL;
    QTest::newRow("blank after") << u"3 "_s << true << 3LL;
    QTest::newRow("plus") << u"+45"_s << true << 45LL;
    QTest::newRow("leading zeros") << u"009"_s << true << 9LL;
    QTest::newRow("tab and no-break space") << u"\t8\u00a0"_s << true << 8LL;
    QTest::newRow("ideographic space") << u"\u30005"_s << true << 5LL;
    QTest::newRow("negative") << u"-5"_s << true << -5LL;
    QTest::newRow("largest 64-bit") << u"9223372036854775807"_s << true << std::numeric_limits<qint64>::max();
    QTest::newRow("smallest 64-bit") << u"-9223372036854775808"_s << true << std::numeric_limits<qint64>::min();

    QTest::newRow("empty") << QString() << false << 0LL;
    QTest::newRow("only blanks") << u"   "_s << false << 0LL;
    QTest::newRow("sign alone") << u"+"_s << false << 0LL;
    QTest::newRow("two signs") << u"+-1"_s << false << 0LL;
    QTest::newRow("blank after sign") << u"+ 1"_s << false << 0LL;
    QTest::newRow("line break") << u"7\n"_s << false << 0LL;
    QTest::newRow("fraction") << u"1.5"_s << false << 0LL;
    QTest::newRow("grouping") << u"1,000"_s << false << 0LL;
    QTest::newRow("two numbers") << u"1 2"_s << false << 0LL;
    QTest::newRow("letters") << u"zwölf"_s << false << 0LL;
    QTest::newRow("hex") << u"0x1F"_s << false << 0LL;
    QTest::newRow("full-width digit") << u"\uff17"_s << false << 0LL;
    // One past the qint64 maximum, and the next row one past the minimum, must give no value
    // rather than a wrapped one.
    QTest::newRow("above 64-bit") << u"9223372036854775808"_s << false << 0LL;
    QTest::newRow("below 64-bit") << u"-9223372036854775809"_s << false << 0LL;
    QTest::newRow("far too long") << u"99999999999999999999999"_s << false << 0LL;
}

void TestNewReadingLogic::parseNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, parses);
    QFETCH(qint64, value);
    const auto parsed = ReadingForm::parseNumber(text);
    QCOMPARE(parsed.has_value(), parses);
    // The value is checked only for rows that parse, since rejected rows hold a placeholder 0.
    if (parses)
        QCOMPARE(*parsed, value);
}

// Six inputs give a list only when every one parses and lies within 1 to 999,999,999. An empty
// expected list stands for no result.
void TestNewReadingLogic::numbers_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QList<qint64>>("expected"); // empty: no numbers

    QTest::newRow("blanks, plus and zeros") << QStringList { u"12"_s, u" 7"_s, u"3 "_s, u"+45"_s, u"009"_s, u"21"_s }
                                            << QList<qint64> { 12, 7, 3, 45, 9, 21 };
    QTest::newRow("bounds") << QStringList { u"1"_s, u"999999999"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s }
                            << QList<qint64> { 1, 999'999'999, 1, 1, 1, 1 };
    // Zero lies below the lower bound of 1, so one zero among six valid inputs spoils the whole
    // set.
    QTest::newRow("zero") << QStringList { u"0"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s } << QList<qint64>();
    QTest::newRow("negative") << QStringList { u"-1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s } << QList<qint64>();
    // One more than the largest accepted value 999,999,999 is already refused.
    QTest::newRow("a billion") << QStringList { u"1000000000"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s }
                               << QList<qint64>();
    QTest::newRow("one unparsable") << QStringList { u"1"_s, u"x"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s }
                                    << QList<qint64>();
    QTest::newRow("one empty") << QStringList { u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s, QString() } << QList<qint64>();
}

void TestNewReadingLogic::numbers()
{
    QFETCH(QStringList, inputs);
    QFETCH(QList<qint64>, expected);
    const auto numbers = ReadingForm::numbers(inputs);
    // value_or turns a missing result into an empty list, so one comparison covers both cases.
    // allValid must agree, being true exactly when a list came back.
    QCOMPARE(numbers.value_or(QList<qint64>()), expected);
    QCOMPARE(ReadingForm::allValid(inputs), !expected.isEmpty());
}

// The impulses are random, so 200 rounds sample them. Comparing with QString::number(n) also
// rejects leading zeros or a plus sign that toInt would still read, and a failed toInt gives 0,
// which fails the range check.
void TestNewReadingLogic::randomImpulsesAreValid()
{
    for (int round = 0; round < 200; ++round) {
        const auto texts = ReadingForm::randomImpulses();
        QCOMPARE(texts.size(), 6);
        for (const auto& text : texts) {
            const auto n = text.toInt();
            QVERIFY2(n >= 1 && n <= 999 && QString::number(n) == text, qPrintable(text));
        }
        QVERIFY(ReadingForm::allValid(texts));
    }
}

// Sorting each result back to 1 to 36 shows nothing was lost or repeated. Collecting the orders in
// a set makes a shuffle that always returns the same order fail.
void TestNewReadingLogic::shuffleIsAPermutation()
{
    QList<int> ordered;
    for (int n = 1; n <= 36; ++n)
        ordered.append(n);
    QSet<QList<int>> orders;
    for (int round = 0; round < 20; ++round) {
        auto deck = DeckFan::shuffled(ordered);
        orders.insert(deck);
        std::sort(deck.begin(), deck.end());
        QCOMPARE(deck, ordered);
    }
    QVERIFY(orders.size() > 1);
}

void TestNewReadingLogic::fanPosition_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("gathered");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<qreal>("x");
    QTest::addColumn<qreal>("y");
    QTest::addColumn<qreal>("rotation");

    // An area 504 points wide: the fan steps by 12 points.
    QTest::newRow("first") << 0 << false << false << 0.0 << 66.0 << -12.0;
    // With t = (2·index − 35)/35 running from −1 to 1, y is 40 + 26·t² and rotation is 12·t. Index
    // 1 gives t = −33/35, index 17 gives t = −1/35 and index 0 gives t = −1, so y = 66. x steps by
    // 12, so index 35 lies at 420.
    QTest::newRow("second") << 1 << false << false << 12.0 << 26.0 * (33.0 / 35) * (33.0 / 35) + 40 << -12.0 * 33 / 35;
    QTest::newRow("middle left") << 17 << false << false << 204.0 << 26.0 / 35 / 35 + 40 << -12.0 / 35;
    QTest::newRow("last") << 35 << false << false << 420.0 << 66.0 << 12.0;
    // Drawing lifts the last card from 66 to 28, 38 points up, while x and rotation stay as in the
    // fan.
    QTest::newRow("last drawn") << 35 << false << true << 420.0 << 28.0 << 12.0;
    // Gathered, a card sits at 210, the middle of the 420-point span, at height 40 and upright.
    // The next row shows that drawing does not lift a gathered card.
    QTest::newRow("gathered first") << 0 << true << false << 210.0 << 40.0 << 0.0;
    QTest::newRow("gathered last, drawn") << 35 << true << true << 210.0 << 40.0 << 0.0;
}

void TestNewReadingLogic::fanPosition()
{
    QFETCH(int, index);
    QFETCH(bool, gathered);
    QFETCH(bool, drawn);
    QFETCH(qreal, x);
    QFETCH(qreal, y);
    QFETCH(qreal, rotation);
    // Every row uses 36 cards in 504 points. QCOMPARE on qreal compares fuzzily, so the fractions
    // written out in the rows match values computed another way.
    const auto p = DeckFan::fanPosition(index, 36, 504, gathered, drawn);
    QCOMPARE(p.x, x);
    QCOMPARE(p.y, y);
    QCOMPARE(p.rotation, rotation);
}

// The parent is the base's id. When the chosen base is itself a follow-up, the parent is that
// follow-up's parentID instead, so a chain never goes deeper than one level. An empty QVariant and
// a QML null both give no parent.
void TestNewReadingLogic::followUpsHangOnTheBase()
{
    const auto base = *Reading::fromDeck({ 1, 2, 3 }, u"Grund"_s);
    auto followUp = *Reading::fromDeck({ 4, 5, 6 }, u"Vertiefung"_s);
    followUp.parentID = base.id;
    const QStringList inputs { u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s };

    struct Case {
        const char* name;
        QVariant base;
        std::optional<QUuid> parent;
    };
    const Case cases[] = {
        { "fresh", QVariant(), std::nullopt },
        { "fresh from QML null", QVariant::fromValue(nullptr), std::nullopt },
        { "follow-up of a base", QVariant::fromValue(base), base.id },
        { "follow-up of a follow-up", QVariant::fromValue(followUp), base.id },
    };
    for (const auto& c : cases) {
        const auto numbers = ReadingForm::fromNumbers(inputs, {}, c.base);
        const auto deck = ReadingForm::fromDeck({ 7, 8, 9 }, {}, c.base);
        // Both builders must hand back a Reading inside the QVariant, whichever base they are
        // given.
        QVERIFY2(numbers.metaType() == QMetaType::fromType<Reading>(), c.name);
        QVERIFY2(deck.metaType() == QMetaType::fromType<Reading>(), c.name);
        QVERIFY2(numbers.value<Reading>().parentID == c.parent, c.name);
        QVERIFY2(deck.value<Reading>().parentID == c.parent, c.name);
        QCOMPARE(deck.value<Reading>().cards, (QList<qint64> { 7, 8, 9 }));
        QVERIFY(deck.value<Reading>().isDeck());
    }
}

// Whitespace around the question is stripped, including the U+2028 line separator. A question that
// is only whitespace becomes empty.
void TestNewReadingLogic::questionIsTrimmedAndInvalidInputMakesNothing()
{
    const QStringList inputs { u"12"_s, u" 7"_s, u"3 "_s, u"+45"_s, u"009"_s, u"21"_s };
    const auto reading = ReadingForm::fromNumbers(inputs, u" \n\tWohin führt mein Weg?\u2028 "_s, {}).value<Reading>();
    QCOMPARE(reading.question, u"Wohin führt mein Weg?"_s);
    QCOMPARE(reading.numbers, (QList<qint64> { 12, 7, 3, 45, 9, 21 }));
    // These are the cards the six impulses above lead to, pinned so that a change in the
    // derivation shows here.
    QCOMPARE(reading.cards, (QList<qint64> { 13, 28, 10 }));
    QCOMPARE(ReadingForm::fromNumbers(inputs, u"  \n "_s, {}).value<Reading>().question, QString());

    // A zero impulse, only two cards, a repeated card or card 37 each yield an invalid QVariant
    // instead of a reading.
    QVERIFY(!ReadingForm::fromNumbers({ u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"0"_s }, {}, {}).isValid());
    QVERIFY(!ReadingForm::fromDeck({ 1, 2 }, {}, {}).isValid());
    QVERIFY(!ReadingForm::fromDeck({ 1, 1, 2 }, {}, {}).isValid());
    QVERIFY(!ReadingForm::fromDeck({ 1, 2, 37 }, {}, {}).isValid());
}

// The curve starts at exactly 0 and ends at exactly 1. Across 1000 steps it never falls and never
// exceeds 1, so the motion settles without overshoot.
void TestNewReadingLogic::springSettlesWithoutOvershoot()
{
    const auto curve = Motion::springEasing();
    QCOMPARE(curve.valueForProgress(0), 0.0);
    QCOMPARE(curve.valueForProgress(1), 1.0);
    qreal previous = 0;
    for (int step = 1; step <= 1000; ++step) {
        const auto value = curve.valueForProgress(step / 1000.0);
        QVERIFY2(value >= previous && value <= 1, qPrintable(QString::number(step)));
        previous = value;
    }
    // Close to the end the motion is already imperceptible, so stopping there shows no jump.
    QVERIFY(curve.valueForProgress(0.95) > 0.998);
    // About one and a half undamped periods until it rests.
    QCOMPARE(Motion::springDuration(0.6), 882);
    // The two durations stand in about the ratio of their arguments: 882/0.6 ≈ 514/0.35 ≈ 1470.
    // The resting time therefore grows almost linearly with the argument.
    QCOMPARE(Motion::springDuration(0.35), 514);
}

QTEST_GUILESS_MAIN(TestNewReadingLogic)

#include "tst_newreadinglogic.moc"
