// How a model's Markdown answer is shown: chunked for streaming, the same however the stream is cut, and safe.

#include "ui/reading/markdowntext.h"
#include "ui/settings/readaloud.h"

#include <QAbstractItemModelTester>
#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A document that counts what it is asked to load.
class WatchedDocument : public QTextDocument {
public:
    QStringList loaded;

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        loaded.append(name.toString());
        return QTextDocument::loadResource(type, name);
    }
};

// Styled as the interpretation is.
void attach(MarkdownText& text, QTextDocument& document)
{
    QFont font;
    font.setPixelSize(15);
    text.setFont(font);
    text.setLineSpacing(6);
    text.setTextDocument(&document);
}

// The document once the whole text is in it: a long one takes a few slices.
QString render(const QString& markdown, QTextDocument& document)
{
    MarkdownText text;
    attach(text, document);
    text.setText(markdown);
    return QTest::qWaitFor([&] { return text.rendered(); }) ? document.toHtml() : QString();
}

const QString sampleAnswer = u"## Überblick\n\nDas **Kind** und *frischen Anfang*.\n\n- eins\n- zwei\n\n> Zitat\n\n"
                             "1. erstens\n\n2. zweitens\n\n### Rat\n\nEnde mit `code`."_s;

// The rows a view of the chunks has been given so far, joined.
QString joinedRows(const MarkdownChunks& chunks)
{
    QString joined;
    for (int row = 0; row < chunks.rowCount(); ++row)
        joined += chunks.index(row).data(MarkdownChunks::MarkdownRole).toString();
    return joined;
}

} // namespace

class TestMarkdown : public QObject {
    Q_OBJECT

public:
    QStringList opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url.toString()); }

private Q_SLOTS:
    void initTestCase()
    {
        QDesktopServices::setUrlHandler(u"http"_s, this, "open");
        QDesktopServices::setUrlHandler(u"https"_s, this, "open");
    }
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(u"http"_s);
        QDesktopServices::unsetUrlHandler(u"https"_s);
    }

    void chunks_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QList<qsizetype>>("starts");
        QTest::newRow("paragraphs") << u"a\n\nb\n"_s << QList<qsizetype> { 0, 3 };
        QTest::newRow("heading glued to its paragraph") << u"# H\nText\n\nMehr\n"_s << QList<qsizetype> { 0, 10 };
        QTest::newRow("loose list stays whole") << u"- x\n\n- y\n\nz\n"_s << QList<qsizetype> { 0, 10 };
        QTest::newRow("numbered loose list") << u"1. x\n\n2. y\n"_s << QList<qsizetype> { 0 };
        QTest::newRow("blank lines inside a fence") << u"```\na\n\nb\n```\n\nc\n"_s << QList<qsizetype> { 0, 14 };
        QTest::newRow("tilde fence closed by a longer one") << u"~~~\n\nx\n~~~~\n\ny\n"_s << QList<qsizetype> { 0, 13 };
        QTest::newRow("indented continuation") << u"a\n\n  b\n\nc\n"_s << QList<qsizetype> { 0, 8 };
        QTest::newRow("last line waits for its line feed") << u"a\n\nb"_s << QList<qsizetype> { 0 };
        QTest::newRow("windows line ends") << u"a\r\n\r\nb\r\n"_s << QList<qsizetype> { 0, 5 };
    }
    void chunks()
    {
        QFETCH(QString, markdown);
        QFETCH(QList<qsizetype>, starts);
        QCOMPARE(MarkdownText::chunkStarts(markdown), starts);
    }

    // However the stream is cut into pieces, the shown document ends up as if the whole text had come at once.
    void streamingMatchesWhole_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::newRow("answer") << sampleAnswer;
        QTest::newRow("fenced code with a blank line") << u"Text\n\n```\ncode\n\nmehr\n```\n\nNach dem Code.\n"_s;
        QTest::newRow("table then text") << u"| a | b |\n|---|---|\n| 1 | 2 |\n\nDanach *mehr*.\n\n- x\n"_s;
        QTest::newRow("list with a continuation") << u"- eins\n\n  weiter\n- zwei\n\nText\n"_s;
        QTest::newRow("heading first, list last") << u"# Eins\n\nText\n\n- a\n- b"_s;
    }
    void streamingMatchesWhole()
    {
        QFETCH(QString, markdown);
        QTextDocument whole;
        const auto expected = render(markdown, whole);
        for (int size = 1; size <= 9; ++size) {
            QTextDocument streamed;
            MarkdownText text;
            attach(text, streamed);
            for (qsizetype at = 0; at < markdown.size(); at += size)
                text.append(markdown.mid(at, size));
            QCOMPARE(streamed.toHtml(), expected);
            QCOMPARE(text.text(), markdown);
        }
    }

    // While an answer streams in, each chunk is shown in a document of its own, one below the other: together they
    // take the room the finished answer takes in one document, so that nothing moves when it completes.
    void piecesSpacedAsWhole_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::newRow("answer") << sampleAnswer;
        QTest::newRow("headings and paragraphs") << u"# Eins\n\nText eins.\n\n## Zwei\n\nText zwei.\n\nNoch einer.\n"_s;
        QTest::newRow("table between paragraphs") << u"Davor.\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\nDanach.\n"_s;
    }
    void piecesSpacedAsWhole()
    {
        QFETCH(QString, markdown);
        constexpr qreal width = 600;
        QTextDocument whole;
        whole.setDocumentMargin(0);
        render(markdown, whole);
        whole.setTextWidth(width);

        auto starts = MarkdownText::chunkStarts(markdown);
        if (starts.isEmpty() || starts.first() != 0)
            starts.prepend(0);
        qreal stacked = 0;
        for (qsizetype i = 0; i < starts.size(); ++i) {
            const auto end = i + 1 < starts.size() ? starts[i + 1] : markdown.size();
            QTextDocument piece;
            piece.setDocumentMargin(0);
            MarkdownText text;
            attach(text, piece);
            text.setText(markdown.mid(starts[i], end - starts[i]));
            piece.setTextWidth(width);
            // Each chunk but the last shows the room below it, as InterpretationText does.
            stacked += piece.size().height() + (i + 1 < starts.size() ? text.trailingMargin() : 0);
        }
        QVERIFY2(starts.size() > 2, "the text comes in several pieces");
        QVERIFY2(std::abs(stacked - whole.size().height()) < 2,
            qPrintable(u"pieces %1, whole %2"_s.arg(stacked).arg(whole.size().height())));
    }

    // A list that never ends is rendered a few times a second while it grows, and whole once it has come.
    void longChunkCatchesUp()
    {
        QString markdown;
        for (int i = 1; i <= 300; ++i)
            markdown += u"- Punkt %1 mit etwas Text\n"_s.arg(i);
        QTextDocument whole;
        const auto expected = render(markdown, whole);
        QTextDocument streamed;
        MarkdownText text;
        attach(text, streamed);
        // As a view's chunk receives it: the whole text so far, each time a little longer.
        for (qsizetype at = 0; at < markdown.size(); at += 40)
            text.setText(markdown.left(at + 40));
        QVERIFY(streamed.toHtml() != expected);
        QTRY_COMPARE(streamed.toHtml(), expected);
    }

    // A long text is rendered a slice at a time, so the window keeps drawing, and ends up as a short one would.
    void longTextInSlices()
    {
        QString markdown;
        for (int i = 1; i <= 800; ++i)
            markdown += u"Absatz %1 mit **etwas** Text, der sich zieht und zieht.\n\n"_s.arg(i);
        QTextDocument document;
        MarkdownText text;
        attach(text, document);
        QSignalSpy rendered(&text, &MarkdownText::renderedChanged);
        text.setText(markdown);
        QVERIFY(!text.rendered());
        QVERIFY(document.blockCount() > 1 && document.blockCount() < 800);
        QTRY_VERIFY(text.rendered());
        QCOMPARE(rendered.size(), 2);
        QCOMPARE(document.blockCount(), 800);
        QVERIFY(document.lastBlock().text().startsWith(u"Absatz 800 mit etwas"_s));
    }

    // A streamed answer as rows of chunks: only the last row changes, and the rows always add up to the text.
    void chunksModel()
    {
        for (int size : { 1, 4, 13 }) {
            MarkdownChunks chunks;
            chunks.setRowLength(0);
            QAbstractItemModelTester tester(&chunks, QAbstractItemModelTester::FailureReportingMode::QtTest);
            for (qsizetype at = 0; at < sampleAnswer.size(); at += size) {
                chunks.append(sampleAnswer.mid(at, size));
                // A piece that closes two rows hands the second to the view a frame later.
                QVERIFY(sampleAnswer.startsWith(joinedRows(chunks)));
                QTRY_COMPARE(joinedRows(chunks), sampleAnswer.left(at + size));
            }
            QList<qsizetype> starts;
            qsizetype at = 0;
            for (int row = 0; row < chunks.rowCount(); ++row) {
                starts.append(at);
                at += chunks.index(row).data(MarkdownChunks::MarkdownRole).toString().size();
            }
            QCOMPARE(starts, MarkdownText::chunkStarts(sampleAnswer));
            chunks.setText(u"Neu"_s);
            QCOMPARE(chunks.rowCount(), 1);
            chunks.setText({});
            QCOMPARE(chunks.rowCount(), 0);
        }
    }

    // A long answer makes a few rows of whole chunks, each at least as long as asked, streamed or set at once; rows
    // that arrive together reach the view one at a time, and in the end all of them.
    void chunksGatheredIntoRows()
    {
        QString answer;
        for (int i = 0; i < 40; ++i)
            answer += sampleAnswer + u"\n\n"_s;
        const auto chunkStarts = MarkdownText::chunkStarts(answer);
        for (int size : { 7, int(answer.size()) }) {
            MarkdownChunks chunks;
            QAbstractItemModelTester tester(&chunks, QAbstractItemModelTester::FailureReportingMode::QtTest);
            chunks.setRowLength(500);
            for (qsizetype at = 0; at < answer.size(); at += size)
                chunks.append(answer.mid(at, size));
            if (size == answer.size())
                QCOMPARE(chunks.rowCount(), 1);
            QTRY_COMPARE(joinedRows(chunks), answer);
            QString joined;
            for (int row = 0; row < chunks.rowCount(); ++row) {
                const auto markdown = chunks.index(row).data(MarkdownChunks::MarkdownRole).toString();
                QVERIFY(chunkStarts.contains(joined.size()));
                if (row + 1 < chunks.rowCount())
                    QVERIFY(markdown.size() >= 500);
                joined += markdown;
            }
            QCOMPARE(joined, answer);
            QVERIFY(chunks.rowCount() > 5 && chunks.rowCount() < chunkStarts.size() / 5);
        }
    }

    // The stored answer is the stream trimmed, or something else altogether: either way it replaces what is shown.
    void replacingTheText()
    {
        QTextDocument document;
        MarkdownText text;
        attach(text, document);
        QTextDocument fresh;
        const auto expected = render(sampleAnswer, fresh);
        // Trailing blanks dropped: only the last chunk is rendered again.
        text.setText(sampleAnswer + u"\n\n  "_s);
        text.setText(sampleAnswer);
        QCOMPARE(document.toHtml(), expected);
        // A change in the middle, and a leading line feed dropped.
        text.setText(QString(sampleAnswer).replace(u"Zitat"_s, u"Spruch\n\nNeu"_s));
        text.setText(u"\n"_s + sampleAnswer);
        text.setText(sampleAnswer);
        QCOMPARE(document.toHtml(), expected);
        text.setText(u"Nur noch das."_s);
        QCOMPARE(document.toPlainText(), u"Nur noch das."_s);
        text.setText({});
        QCOMPARE(document.toPlainText(), QString());
    }

    void formattedWithoutMarkers()
    {
        QTextDocument document;
        render(sampleAnswer, document);
        QCOMPARE(document.toPlainText(),
            u"Überblick\nDas Kind und frischen Anfang.\neins\nzwei\nZitat\nerstens\nzweitens\nRat\nEnde mit code."_s);
        const auto heading = document.begin();
        QCOMPARE(heading.blockFormat().headingLevel(), 2);
        QVERIFY(heading.begin().fragment().charFormat().fontPointSize() == 0);
        QCOMPARE(heading.begin().fragment().charFormat().property(QTextFormat::FontPixelSize).toInt(), 20);
        QCOMPARE(heading.next().blockFormat().lineHeight(), 6.0);
        QCOMPARE(heading.next().blockFormat().lineHeightType(), int(QTextBlockFormat::LineDistanceHeight));
    }

    // No HTML is interpreted, no image is loaded, and only web links stay links.
    void safe()
    {
        WatchedDocument document;
        render(
            u"<img src=\"http://127.0.0.1:1/a.png\"> <b>fett</b>\n\n![Mond über dem Meer](http://127.0.0.1:1/mond.png) "
            "![](file:///etc/passwd)\n\n[Web](https://example.org/a) [Datei](file:///etc/passwd) "
            "[Skript](javascript:alert(1)) <https://example.org/b>\n\n| ![im](x.png) |\n|---|\n| [t](data:,x) |\n"_s,
            document);
        document.setTextWidth(400);
        QVERIFY(document.documentLayout()->documentSize().height() > 0);
        QCOMPARE(document.loaded, QStringList());
        QVERIFY(document.toPlainText().contains(u"<b>fett</b>"_s));
        QVERIFY(document.toPlainText().contains(u"Mond über dem Meer"_s));
        QStringList links;
        for (auto block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const auto format = it.fragment().charFormat();
                QVERIFY2(!format.isImageFormat(), qPrintable(block.text()));
                if (format.isAnchor())
                    links.append(format.anchorHref());
            }
        }
        QCOMPARE(links, (QStringList { u"https://example.org/a"_s, u"https://example.org/b"_s }));
    }

    // What a screen shows of a chunk: whole when it is of a sensible size, else cut where a screen would stall.
    void shownPart_data()
    {
        QTest::addColumn<QString>("chunk");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("cut");
        const auto longest = MarkdownText::longestShownLine;
        const QString emoji = u"🌙"_s;
        QString table = u"| a | b |\n|---|---|\n"_s;
        for (int i = 0; i < 200; ++i)
            table += u"| %1 | x |\n"_s.arg(i);
        QString list;
        for (int i = 0; i < 2000; ++i)
            list += u"- %1\n"_s.arg(i);

        QTest::newRow("short") << sampleAnswer << sampleAnswer << false;
        QTest::newRow("line at the limit") << QString(longest, u'x') << QString(longest, u'x') << false;
        QTest::newRow("long heading") << u"# "_s + QString(1'000'000, u'x') << u"# "_s + QString(longest - 2, u'x')
                                      << true;
        QTest::newRow("long line then more")
            << QString(longest + 5, u'\u200b') + u"\nweiter"_s << QString(longest, u'\u200b') + u"\nweiter"_s << true;
        // A cut never splits a character outside the basic plane.
        QTest::newRow("surrogate at the cut")
            << QString(longest - 1, u'x') + emoji << QString(longest - 1, u'x') << true;
        QTest::newRow("table") << table << table.left(table.indexOf(u"| 98 |"_s)) << true;
        QTest::newRow("long list") << list << list.left(list.indexOf(u"- 1000\n"_s)) << true;
    }

    void shownPart()
    {
        QFETCH(QString, chunk);
        QFETCH(QString, shown);
        QFETCH(bool, cut);
        bool wasCut = !cut;
        QCOMPARE(MarkdownText::shownPart(chunk, &wasCut), shown);
        QCOMPARE(wasCut, cut);
    }

    // A table of 40,000 rows and a heading of a megabyte, stored or streamed, are shown as far as a screen can lay
    // them out, with a note where the rest is; the text itself stays whole.
    void hugeChunksShownInPart()
    {
        QString table = u"| Karte | Bedeutung |\n|---|---|\n"_s;
        for (int i = 0; i < 40'000; ++i)
            table += u"| %1 | Zeile |\n"_s.arg(i);
        const auto heading = u"# "_s + QString(1'000'000, u'Ü');
        const auto note = u"Hier gekürzt angezeigt: vollständig im kopierten und exportierten Text."_s;
        for (const auto& markdown : { table, heading, u"Vorweg\n\n"_s + table + u"\nDanach"_s }) {
            QTextDocument document;
            MarkdownText text;
            attach(text, document);
            text.setText(markdown);
            QTRY_VERIFY(text.rendered());
            QCOMPARE(text.text(), markdown);
            QVERIFY(document.characterCount() < 10'000);
            QVERIFY(document.toPlainText().contains(note));

            QTextDocument streamed;
            MarkdownText stream;
            attach(stream, streamed);
            for (qsizetype at = 0; at < markdown.size(); at += 5000)
                stream.append(markdown.mid(at, 5000));
            QTRY_VERIFY(stream.rendered() && streamed.toPlainText().contains(note));
            QVERIFY(streamed.characterCount() < 10'000);
        }
    }

    void openLink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << u"https://example.org/weg"_s << true;
        QTest::newRow("http") << u"HTTP://example.org"_s << true;
        QTest::newRow("file") << u"file:///etc/passwd"_s << false;
        QTest::newRow("javascript") << u"javascript:alert(1)"_s << false;
        QTest::newRow("data") << u"data:text/html,<b>x</b>"_s << false;
        QTest::newRow("relative") << u"mond.png"_s << false;
        QTest::newRow("no host") << u"https:///etc/passwd"_s << false;
    }
    void openLink()
    {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        opened.clear();
        QCOMPARE(MarkdownText::openLink(link), opens);
        QCOMPARE(opened.size(), opens ? 1 : 0);
    }

    // What is read aloud of an answer: its words without Markdown's markers, a heading ended so that the voice pauses.
    void spokenText_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("heading and emphasis")
            << u"## Überblick\n\nDas **Kind** und die *Sense*."_s << u"Überblick.\n\nDas Kind und die Sense."_s;
        QTest::newRow("heading with its own stop") << u"# Was nun?\nWeiter."_s << u"Was nun?\n\nWeiter."_s;
        QTest::newRow("list and link") << u"- Der `Reiter`\n- [Quelle](https://example.org)"_s
                                       << u"Der Reiter\nQuelle"_s;
        QTest::newRow("html and image stay words") << u"<b>fett</b> ![Mond](mond.png)"_s << u"<b>fett</b> Mond"_s;
        QTest::newRow("nothing") << u"  \n"_s << QString();
    }
    void spokenText()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, spoken);
        QCOMPARE(ReadAloud::spokenText(markdown), spoken);
    }
};

QTEST_MAIN(TestMarkdown)
#include "tst_markdown.moc"
