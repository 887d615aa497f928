/*
 * Reads the same documents with Json::Parser and with Qt's reader, through TestSupport::qtRead,
 * and checks that both accept the same ones and build the same values. It also checks lookups on a
 * parsed value, and checks that parseLines reports each line of a text as Qt would read that line
 * alone. documentsOfNote feeds both readsAsQt_data and linesReadAsAlone_data, so a row added there
 * is tested as a whole document and again as a line. The single m_parser serves every row and call
 * in turn, so nothing one document leaves behind may change how the next one is read.
 */
#include "platform/json.h"
#include "support/qtjson.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Json::Parser against Qt's JSON reader, which read the journal and the streams before it: the same documents are
// read, and read the same.
class TestJson : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsAsQt_data();
    void readsAsQt();
    void lookups();
    void linesReadAsAlone_data();
    void linesReadAsAlone();

private:
    // One parser for every row, strict and rewritten documents in turn, as a stream uses it.
    Json::Parser m_parser;
};

// Wraps `inner` in `levels` arrays: nested(2, "1") gives [[1]], and an empty `inner` leaves the
// innermost array empty.
static QByteArray nested(int levels, const QByteArray& inner)
{
    return QByteArray(levels, '[') + inner + QByteArray(levels, ']');
}

// Documents of note and whether Qt's reader reads them, each given to `row(name) << json << valid`.
template <typename Row> static void documentsOfNote(Row&& row)
{
    row("plain") << R"({"a":"b","n":[1,-2.5,true,false,null,{}]})"_ba << true;
    row("byte order mark") << "\xEF\xBB\xBF{\"a\":1}"_ba << true;
    row("byte order mark alone") << "\xEF\xBB\xBF"_ba << false;
    // The explicit length of 24 keeps the NUL byte and the bytes behind it, which a plain literal
    // would cut off at the NUL.
    row("raw control characters") << QByteArray("{\"a\":\"x\ty\x01z\0!\",\"b\\n\x1f\":1}", 24) << true;
    row("unknown escapes") << R"({"a":"\x\'\U0041\ "})"_ba << true;
    row("escaped byte above ASCII") << "{\"a\":\"\\\xe9\"}"_ba << true;
    row("escaped lead byte of a character") << "{\"a\":\"\\\xc3\xa4\"}"_ba << false;
    row("lone surrogates") << R"({"a":"\ud800x\udc00","b":"\ud83d\ud83d\ude00\ude00","\udfff":1})"_ba << true;
    row("the mark character, strict") << R"({"a":"\ufdd0D800","b":"\uFDD0"})"_ba << true;
    // Like the other rows named rewritten, this one puts a raw tab inside a string.
    row("the mark character, rewritten") << "{\"a\":\"\\ufdd0D800\tx\",\"b\":\"\xEF\xB7\x90"
                                            "D800\",\"c\":\"\\ud800\"}"_ba
                                         << true;
    row("byte order marks in strings")
        << "{\"a\":\"\xEF\xBB\xBFx\",\"b\":\"\xEF\xBB\xBF\\n\",\"c\":\"\\ufeffx\",\"d\":\"x\xEF\xBB\xBF\","
           "\"e\":\"\xEF\xBB\xBF\xEF\xBB\xBFx\",\"f\":[\"\\uFEFF\"],\"\xEF\xBB\xBFg\":1,\"\\ufeffg\":2}"_ba
        << true;
    row("byte order marks in strings, rewritten")
        << "{\"a\":\"\xEF\xBB\xBFx\",\"b\":\"\xEF\xBB\xBF\\n\",\"c\":\"\\ufeffx\",\"t\":\"\t\",\"\\ufeffg\" :1}"_ba
        << true;
    row("duplicate names") << R"({"a":1,"b":2,"a":"x","\u0062":[3]})"_ba << true;
    row("numbers Qt reads") << R"([.5,-.5,1.,1.e5,-0.0,-0,16.0,1e2,5e-324,0.1])"_ba << true;
    row("integers past 64 bits")
        << R"([9223372036854775807,9223372036854775808,18446744073709551616,-9223372036854775809,123456789012345678901234567890])"_ba
        << true;
    // The one difference: Qt refused the document.
    row("number that rounds to zero") << R"([1e-400,-2e-330,0e-400])"_ba << true;
    // Here the power is 0 and the exponent is 400, and the sum is not below 0, so qtRead keeps
    // Qt's refusal.
    row("number out of range") << R"([1e400])"_ba << false;
    // 1024 is the deepest nesting both readers accept; 1025 is refused even when the innermost
    // array is empty.
    row("1024 levels") << nested(1024, "1") << true;
    row("1024 levels, rewritten") << nested(1024, "\"\t\"") << true;
    row("1025 levels") << nested(1025, "1") << false;
    row("1025 levels, the innermost empty") << nested(1025, {}) << false;
    row("invalid UTF-8") << "{\"a\":\"\xff\"}"_ba << false;
    row("surrogate in UTF-8") << "{\"a\":\"\xed\xa0\x80\"}"_ba << false;
    row("overlong UTF-8") << "{\"a\":\"\xc0\xaf\"}"_ba << false;
    row("invalid UTF-8 beside a raw tab") << "{\"a\":\"\t\xff\"}"_ba << false;
    row("short unicode escape") << R"({"a":"\u12"})"_ba << false;
    row("unicode escape not hex") << R"({"a":"\u12G4"})"_ba << false;
    // Only an object or an array is read as a document, so a scalar at the top is refused.
    row("top-level number") << "1"_ba << false;
    row("top-level string") << "\"a\""_ba << false;
    row("empty") << QByteArray() << false;
    row("blanks") << " \n"_ba << false;
    row("trailing comma") << "[1,]"_ba << false;
    row("garbage behind") << "{} x"_ba << false;
    row("unterminated string") << "[\"a]"_ba << false;
    row("comment") << "[1 /* x */]"_ba << false;
    row("single quotes") << "['a']"_ba << false;
    row("NaN") << "[NaN]"_ba << false;
    row("leading zero") << "[01]"_ba << false;
    row("plus sign") << "[+1]"_ba << false;
    row("lone minus") << "[-]"_ba << false;
    row("exponent without digits") << "[1e]"_ba << false;
    row("two points") << "[1.5.5]"_ba << false;
    row("dot alone, rewritten") << "[\"\t\",.]"_ba << false;
    row("vertical tab between values") << "[1,\v2]"_ba << false;
}

void TestJson::readsAsQt_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("valid");
    // Each row(name) opens a QTest row, so the `<<` chain fills the json column and then the valid
    // column.
    documentsOfNote([](const char* name) -> QTestData& { return QTest::newRow(name); });
}

void TestJson::readsAsQt()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, valid);
    QJsonParseError error;
    const auto qt = TestSupport::qtRead(json, &error);
    // Qt's verdict, after qtRead has taken numbers that round to zero as 0, must match the row,
    // and so must ours.
    QCOMPARE(error.error == QJsonParseError::NoError, valid);
    const auto ours = m_parser.parse(json);
    QCOMPARE(ours.has_value(), valid);
    if (valid)
        QVERIFY(TestSupport::sameAsQt(*ours, qt.isArray() ? QJsonValue(qt.array()) : QJsonValue(qt.object())));
}

void TestJson::lookups()
{
    const auto document = m_parser.parse(R"({"n":16.0,"f":16.5,"big":1e19,"s":"x","a":[1,2],"o":{"k":true}})");
    QVERIFY(document);
    QVERIFY(document->value("n"_L1).toInteger() == 16);
    QVERIFY(!document->value("f"_L1).toInteger());
    // toInteger gives a value only for a whole number that fits: 16.0 gives 16, while 16.5 and
    // 1e19, which is above the largest qint64, give none.
    QVERIFY(!document->value("big"_L1).toInteger());
    QVERIFY(!document->value("s"_L1).toInteger());
    QCOMPARE(document->value("s"_L1).toString(), u"x"_s);
    // A number has no text, so toString gives an empty string.
    QCOMPARE(document->value("n"_L1).toString(), QString());
    QVERIFY(document->value("missing"_L1).isUndefined());
    // Looking up a name in a string gives undefined instead of failing; the same holds for toArray
    // on an object, which gives an empty array.
    QVERIFY(document->value("s"_L1).value("k"_L1).isUndefined());
    QVERIFY(document->value("o"_L1).toObject().value("k"_L1).toBool());
    QVERIFY(!document->value("s"_L1).toBool());
    QVERIFY(document->value("a"_L1).toArray().first().toInteger() == 1);
    QVERIFY(document->value("o"_L1).toArray().isEmpty());
}

void TestJson::linesReadAsAlone_data()
{
    QTest::addColumn<QByteArrayList>("lines");

    // Every document above that fits on a line, strict and rewritten ones mixed, each one between plain lines.
    struct Collect {
        QByteArrayList& documents;
        // Receives each row's chain: the json bytes become a line followed by a plain document,
        // unless they hold a newline, which would split them across two lines. Only the blanks row
        // holds one. The bool is dropped.
        Collect& operator<<(const QByteArray& json)
        {
            if (!json.contains('\n'))
                documents += { json, R"({"plain":[1,"x"]})"_ba };
            return *this;
        }
        Collect& operator<<(bool) { return *this; }
    };
    QByteArrayList documents;
    // Every row makes a new Collect that appends to the same list.
    documentsOfNote([&](const char*) { return Collect { documents }; });
    QTest::newRow("one document a line") << documents;

    const auto plain = R"({"choices":[{"delta":{"content":"Stern "}}]})"_ba;
    QTest::newRow("plain lines") << QByteArrayList { plain, plain, R"([1,2])"_ba, plain };
    // Each of these lines holds two documents, and Qt refuses the line as a whole, as in the
    // garbage behind row.
    QTest::newRow("two documents on a line")
        << QByteArrayList { plain, R"({"a":1} {"b":2})"_ba, plain, R"({"a":1}{})"_ba };
    // Each of these lines is broken when read alone, and the parser must not join it with its
    // neighbour.
    QTest::newRow("a string across lines") << QByteArrayList { R"({"a":"x)"_ba, R"(y"} {"b":")"_ba, plain, R"("})"_ba };
    QTest::newRow("an object across lines") << QByteArrayList { R"({"a":[1,)"_ba, R"(2]})"_ba, plain };
    QTest::newRow("an escape at the end of a line") << QByteArrayList { R"({"a":"\)"_ba, R"("})"_ba, plain };
    QTest::newRow("white space around") << QByteArrayList { plain + "\r", " " + plain, plain + "\t", plain };
    QTest::newRow("empty and scalar lines") << QByteArrayList { {}, plain, "1"_ba, "\"x\""_ba, "null"_ba, {}, plain };
    QTest::newRow("byte order marks") << QByteArrayList { plain, "\xEF\xBB\xBF" + plain, "{\"a\":\"\xEF\xBB\xBFx\"}"_ba,
        plain };
    QTest::newRow("invalid UTF-8 on one line") << QByteArrayList { plain, "{\"a\":\"\xff\"}"_ba, plain };
    QTest::newRow("a raw control character on one line") << QByteArrayList { plain, "{\"a\":\"\t\"}"_ba, plain };
    QTest::newRow("a broken last line") << QByteArrayList { plain, plain, R"({"a":)"_ba };
    QByteArrayList many(1500, plain);
    many += "{\"long\":\"" + QByteArray(70000, 'x') + "\"}";
    // The lone "{" is broken, and the 1500 plain lines after it must still each be read on their
    // own.
    many += QByteArrayList(10, plain) + QByteArrayList { "{"_ba } + QByteArrayList(1500, plain);
    QTest::newRow("more lines than one window holds") << many;
    // The 1025-deep line is refused and the 1024-deep line after it is accepted, so the nesting
    // limit starts afresh on each line.
    QTest::newRow("too deep on one line") << QByteArrayList { plain, nested(1025, "1"), nested(1024, "1"), plain };
}

void TestJson::linesReadAsAlone()
{
    QFETCH(QByteArrayList, lines);
    QByteArray text;
    // Every line, the last included, ends with a newline.
    for (const auto& line : lines)
        text += line + '\n';
    qsizetype at = 0;
    // The callback runs once per line, in order, with no value when the line is refused. Returning
    // false stops the run.
    m_parser.parseLines(text, [&](const std::optional<Json::Value>& value) {
        const auto& line = lines[at++];
        QJsonParseError error;
        const auto qt = TestSupport::qtRead(line, &error);
        if (value.has_value() != (error.error == QJsonParseError::NoError)) {
            qWarning() << "line" << at << line;
            // Returning false ends the run early, so `at` stays below the number of lines and the
            // check after the loop fails.
            return false;
        }
        if (value && !TestSupport::sameAsQt(*value, qt.isArray() ? QJsonValue(qt.array()) : QJsonValue(qt.object()))) {
            qWarning() << "line" << at << line << "read otherwise";
            return false;
        }
        return true;
    });
    // One call per line, empty lines included; the newline after the last line does not start
    // another one.
    QCOMPARE(at, lines.size());

    // Stopped after the second line: no further line is read.
    at = 0;
    // The first call gives at = 1 and returns true; the second gives at = 2 and returns false,
    // which is the last call.
    m_parser.parseLines(text, [&](const std::optional<Json::Value>&) { return ++at < 2; });
    QCOMPARE(at, std::min<qsizetype>(2, lines.size()));
}

QTEST_GUILESS_MAIN(TestJson)
#include "tst_json.moc"
