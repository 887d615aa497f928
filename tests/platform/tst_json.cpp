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

private:
    // One parser for every row, strict and rewritten documents in turn, as a stream uses it.
    Json::Parser m_parser;
};

static QByteArray nested(int levels, const QByteArray& inner)
{
    return QByteArray(levels, '[') + inner + QByteArray(levels, ']');
}

void TestJson::readsAsQt_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("valid");

    QTest::newRow("plain") << R"({"a":"b","n":[1,-2.5,true,false,null,{}]})"_ba << true;
    QTest::newRow("byte order mark") << "\xEF\xBB\xBF{\"a\":1}"_ba << true;
    QTest::newRow("byte order mark alone") << "\xEF\xBB\xBF"_ba << false;
    QTest::newRow("raw control characters") << QByteArray("{\"a\":\"x\ty\x01z\0!\",\"b\\n\x1f\":1}", 24) << true;
    QTest::newRow("unknown escapes") << R"({"a":"\x\'\U0041\ "})"_ba << true;
    QTest::newRow("escaped byte above ASCII") << "{\"a\":\"\\\xe9\"}"_ba << true;
    QTest::newRow("escaped lead byte of a character") << "{\"a\":\"\\\xc3\xa4\"}"_ba << false;
    QTest::newRow("lone surrogates") << R"({"a":"\ud800x\udc00","b":"\ud83d\ud83d\ude00\ude00","\udfff":1})"_ba << true;
    QTest::newRow("the mark character, strict") << R"({"a":"\ufdd0D800","b":"\uFDD0"})"_ba << true;
    QTest::newRow("the mark character, rewritten") << "{\"a\":\"\\ufdd0D800\tx\",\"b\":\"\xEF\xB7\x90"
                                                      "D800\",\"c\":\"\\ud800\"}"_ba
                                                   << true;
    QTest::newRow("byte order marks in strings")
        << "{\"a\":\"\xEF\xBB\xBFx\",\"b\":\"\xEF\xBB\xBF\\n\",\"c\":\"\\ufeffx\",\"d\":\"x\xEF\xBB\xBF\","
           "\"e\":\"\xEF\xBB\xBF\xEF\xBB\xBFx\",\"f\":[\"\\uFEFF\"],\"\xEF\xBB\xBFg\":1,\"\\ufeffg\":2}"_ba
        << true;
    QTest::newRow("byte order marks in strings, rewritten")
        << "{\"a\":\"\xEF\xBB\xBFx\",\"b\":\"\xEF\xBB\xBF\\n\",\"c\":\"\\ufeffx\",\"t\":\"\t\",\"\\ufeffg\" :1}"_ba
        << true;
    QTest::newRow("duplicate names") << R"({"a":1,"b":2,"a":"x","\u0062":[3]})"_ba << true;
    QTest::newRow("numbers Qt reads") << R"([.5,-.5,1.,1.e5,-0.0,-0,16.0,1e2,5e-324,0.1])"_ba << true;
    QTest::newRow("integers past 64 bits")
        << R"([9223372036854775807,9223372036854775808,18446744073709551616,-9223372036854775809,123456789012345678901234567890])"_ba
        << true;
    // The one difference: Qt refused the document.
    QTest::newRow("number that rounds to zero") << R"([1e-400,-2e-330,0e-400])"_ba << true;
    QTest::newRow("number out of range") << R"([1e400])"_ba << false;
    QTest::newRow("1024 levels") << nested(1024, "1") << true;
    QTest::newRow("1024 levels, rewritten") << nested(1024, "\"\t\"") << true;
    QTest::newRow("1025 levels") << nested(1025, "1") << false;
    QTest::newRow("1025 levels, the innermost empty") << nested(1025, {}) << false;
    QTest::newRow("invalid UTF-8") << "{\"a\":\"\xff\"}"_ba << false;
    QTest::newRow("surrogate in UTF-8") << "{\"a\":\"\xed\xa0\x80\"}"_ba << false;
    QTest::newRow("overlong UTF-8") << "{\"a\":\"\xc0\xaf\"}"_ba << false;
    QTest::newRow("invalid UTF-8 beside a raw tab") << "{\"a\":\"\t\xff\"}"_ba << false;
    QTest::newRow("short unicode escape") << R"({"a":"\u12"})"_ba << false;
    QTest::newRow("unicode escape not hex") << R"({"a":"\u12G4"})"_ba << false;
    QTest::newRow("top-level number") << "1"_ba << false;
    QTest::newRow("top-level string") << "\"a\""_ba << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("blanks") << " \n"_ba << false;
    QTest::newRow("trailing comma") << "[1,]"_ba << false;
    QTest::newRow("garbage behind") << "{} x"_ba << false;
    QTest::newRow("unterminated string") << "[\"a]"_ba << false;
    QTest::newRow("comment") << "[1 /* x */]"_ba << false;
    QTest::newRow("single quotes") << "['a']"_ba << false;
    QTest::newRow("NaN") << "[NaN]"_ba << false;
    QTest::newRow("leading zero") << "[01]"_ba << false;
    QTest::newRow("plus sign") << "[+1]"_ba << false;
    QTest::newRow("lone minus") << "[-]"_ba << false;
    QTest::newRow("exponent without digits") << "[1e]"_ba << false;
    QTest::newRow("two points") << "[1.5.5]"_ba << false;
    QTest::newRow("dot alone, rewritten") << "[\"\t\",.]"_ba << false;
    QTest::newRow("vertical tab between values") << "[1,\v2]"_ba << false;
}

void TestJson::readsAsQt()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, valid);
    QJsonParseError error;
    const auto qt = TestSupport::qtRead(json, &error);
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
    QVERIFY(!document->value("big"_L1).toInteger());
    QVERIFY(!document->value("s"_L1).toInteger());
    QCOMPARE(document->value("s"_L1).toString(), u"x"_s);
    QCOMPARE(document->value("n"_L1).toString(), QString());
    QVERIFY(document->value("missing"_L1).isUndefined());
    QVERIFY(document->value("s"_L1).value("k"_L1).isUndefined());
    QVERIFY(document->value("o"_L1).toObject().value("k"_L1).toBool());
    QVERIFY(!document->value("s"_L1).toBool());
    QVERIFY(document->value("a"_L1).toArray().first().toInteger() == 1);
    QVERIFY(document->value("o"_L1).toArray().isEmpty());
}

QTEST_GUILESS_MAIN(TestJson)
#include "tst_json.moc"
