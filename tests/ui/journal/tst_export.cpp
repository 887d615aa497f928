/*
 * Tests how single readings become PDF pages and how whole journals are copied out and taken in by
 * a transfer that works off the window's thread. The PDF tests check the paper size chosen for a
 * locale, the card symbols drawn as coloured images, the heading levels and the page breaks of the
 * composed document. The transfer tests start an export or an import, wait for its finished signal
 * and then compare the message, the progress, the journal and the file. Before each test function,
 * init raises m_run, so each function works on its own file names inside one shared temporary
 * folder.
 */
#include "journal/journalimport.h"
#include "journal/ownmeanings.h"
#include "journal/readingexport.h"
#include "platform/localization.h"
#include "support/isolation.h"
#include "ui/journal/journaltransfer.h"
#include "ui/journal/pdfexport.h"
#include "ui/journal/sidebarmodel.h"

#include <QAbstractItemModelTester>
#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <sys/stat.h>

namespace {

// Every reading made here holds the cards 1, 2 and 3; only the question, the date and the base
// differ. The journal lists later dates first, as largeImport shows.
Reading reading(const QString& question, double date, const std::optional<QUuid>& parent = std::nullopt)
{
    auto r = *Reading::fromDeck({ 1, 2, 3 }, question);
    r.date = date;
    r.parentID = parent;
    return r;
}

// Gives an empty array when the file cannot be opened, so a missing file fails the comparison that
// follows rather than this helper.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Masks off the file-type bits and keeps only the permission bits, so a private file reads as
// 0600; a failed stat gives -1, which matches no expected mode.
int mode(const QString& path)
{
    struct stat info { };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Questions "Legung 0" to "Legung n-1" with falling dates: for count 3 the dates are 3, 2, 1, so
// the first reading is also the latest.
QList<Reading> numbered(int count)
{
    QList<Reading> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(reading(u"Legung %1"_s.arg(i), count - i));
    return list;
}

}

// m_dir lives as long as the test object, so the files of every test function share one folder and
// differ only by their run prefix.
class TestExport : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Also raised by hand in ownMeaningsTravelWithTheCopy, so that a second journal gets a path of
    // its own.
    int m_run = 0;

    // With m_run 2, "bait.png" becomes "<dir>/2-bait.png"; "Velamora/tagebuch.json" becomes a
    // subfolder "2-Velamora" holding the journal.
    QString path(const QString& name) { return m_dir.filePath(u"%1-%2"_s.arg(m_run).arg(name)); }
    QUrl url(const QString& name) { return QUrl::fromLocalFile(path(name)); }
    // A fresh journal at this run's path; the unique_ptr lets a test decide when the journal goes.
    std::unique_ptr<Journal> journal() { return std::make_unique<Journal>(url(u"Velamora/tagebuch.json"_s)); }

private Q_SLOTS:
    // QtTest calls init before every test function and before every data row, so each row also
    // gets fresh paths.
    void init() { ++m_run; }

    // The expected size is stored as an int because the column is an int, and pageSizes compares
    // the id the same way.
    void pageSizes_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("size");
        QTest::newRow("Germany") << u"de_DE"_s << int(QPageSize::A4);
        QTest::newRow("Britain") << u"en_GB"_s << int(QPageSize::A4);
        QTest::newRow("United States") << u"en_US"_s << int(QPageSize::Letter);
        QTest::newRow("Canada") << u"fr_CA"_s << int(QPageSize::Letter);
    }
    void pageSizes()
    {
        QFETCH(QString, locale);
        QFETCH(int, size);
        QCOMPARE(int(PdfExport::pageSize(QLocale(locale)).id()), size);
    }

    // The symbol is drawn in its own colours, not left to the viewer's fonts.
    void symbolsArePictures()
    {
        // Card 2's symbol at 64 pixels has 4096 pixels. The test passes when more than 64 of them
        // are mostly opaque (alpha above 128) and clearly coloured (saturation above 80 of 255),
        // which grey text from a font would not give.
        const auto image = PdfExport::symbolImage(LenormandCard::byNumber(2).symbol, 64);
        int coloured = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const auto pixel = image.pixelColor(x, y);
                if (pixel.alpha() > 128 && pixel.hsvSaturation() > 80)
                    ++coloured;
            }
        // On failure the message prints the count of coloured pixels.
        QVERIFY2(coloured > 64, qPrintable(QString::number(coloured)));
    }

    // A printable file on the locale's paper, its card symbols embedded as images, and nothing the model's answer
    // names is loaded into it.
    void pdfOfAFamily_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("mediaBox");
        // The media box width is in points: A4 is 595 points wide and Letter is 612, so a prefix
        // of that number names the paper.
        QTest::newRow("A4") << u"de_DE"_s << u"/MediaBox [0 0 595"_s;
        QTest::newRow("Letter") << u"en_US"_s << u"/MediaBox [0 0 612"_s;
    }
    void pdfOfAFamily()
    {
        QFETCH(QString, locale);
        QFETCH(QString, mediaBox);
        // A 7 by 13 red picture that the interpretation links to; the check that no image 7 pixels
        // wide ends up in the PDF shows that the link was never loaded.
        QImage bait(7, 13, QImage::Format_RGB32);
        bait.fill(Qt::red);
        const auto baitPath = path(u"bait.png"_s);
        QVERIFY(bait.save(baitPath));

        auto base = *Reading::fromNumbers({ 12, 7, 3, 45, 9, 21 }, u"Wie wird mein Job?"_s);
        base.interpretation
            = u"## Überblick\n\n![Bild](%1) Das **Kind** beginnt."_s.arg(QUrl::fromLocalFile(baitPath).toString());
        base.chat = QList<ChatMessage> { { ChatMessage::Role::user, u"Und dann?"_s },
            { ChatMessage::Role::assistant, u"Die *Sense*."_s } };
        const auto followUp = reading(u"Vertiefung"_s, base.date + 1, base.id);
        const auto file = path(u"legung.pdf"_s);
        // write returns nothing on success and an error text on failure, so the negation tests for
        // success.
        QVERIFY(!PdfExport::write(file, base, { followUp }, QLocale(locale)));

        const auto pdf = contents(file);
        QVERIFY(pdf.startsWith("%PDF-"));
        QVERIFY2(QString::fromLatin1(pdf).contains(mediaBox), pdf.left(2000).constData());
        // Five cards of the base, three more of the follow-up, each distinct symbol once.
        const auto images = QString::fromLatin1(pdf).count(QRegularExpression(u"/Subtype\\s*/Image"_s));
        // Symbols shared between the base and the follow-up need only one image each, so the bound
        // is seven rather than one image per card.
        QVERIFY2(images >= 7, qPrintable(QString::number(images)));
        QVERIFY(!QString::fromLatin1(pdf).contains(QRegularExpression(u"/Width 7\\b"_s)));
        // A folder that does not exist makes the write fail, and the error names that folder; this
        // call uses write's default locale.
        QVERIFY(PdfExport::write(m_dir.filePath(u"fehlt/legung.pdf"_s), base, {})->contains(u"fehlt"_s));
        // Who wrote the interpretation and each answer stands under it; an answer of unknown origin names nobody.
        auto versioned = base;
        // The version and the chat answer both carry a source of provider, model and a number;
        // sourceLine prints them joined by " · ", starting with the provider and the model.
        versioned.addVersion(u"Neu gedeutet."_s, { u"Claude"_s, u"claude-sonnet-4-5"_s, 787654321 });
        versioned.chat->append({ ChatMessage::Role::assistant, u"Neue Deutung mit Claude · claude-sonnet-4-5"_s,
            { u"Claude"_s, u"claude-sonnet-4-5"_s, 787654321 }, ChatMessage::versionKind() });
        // text gives the export as plain text, so sources can be checked without opening a PDF.
        const auto printed = PdfExport::text(versioned, {});
        const auto line = versioned.sourceLine();
        QVERIFY(line.startsWith(u"Claude · claude-sonnet-4-5 · "_s));
        QVERIFY2(printed.contains(u"Neu gedeutet.\n"_s + line), qPrintable(printed));
        // Any source line printed in the wrong place, twice or not at all changes this count of
        // two.
        QCOMPARE(printed.count(u"claude-sonnet-4-5"_s), 2);
        // Exports are for the user alone, like the journal; sharing one is the user's decision.
        QCOMPARE(mode(file), 0600);
    }

    // The notes are in the PDF, and the model's headings lie below the section's, smaller than its heading.
    void pdfStructure()
    {
        // The interpretation holds a top-level "# Überblick", and the notes hold two lines, to
        // check that both keep their place inside the composed sections.
        auto r = reading(u"Frage"_s, 1);
        r.interpretation = u"# Überblick\n\nDas *Kind*."_s;
        r.notes = u"Es kam anders.\nGanz anders."_s;
        QTextDocument document;
        PdfExport::compose(document, r, {});
        const auto text = document.toPlainText();
        QVERIFY2(text.contains(u"Notizen\nEs kam anders.\nGanz anders."_s), qPrintable(text));
        // Gives the first block whose whole text is content, or an invalid block when there is
        // none, which the isValid check below catches.
        const auto find = [&document](const QString& content) {
            for (auto block = document.begin(); block.isValid(); block = block.next())
                if (block.text() == content)
                    return block;
            return QTextBlock();
        };
        const auto section = find(u"Deutung"_s);
        const auto nested = find(u"Überblick"_s);
        QVERIFY(section.isValid() && nested.isValid());
        // The section heading is level 2, and the model's level-1 heading is pushed down to level
        // 3, so the model's headings never rank above the export's own sections.
        QCOMPARE(section.blockFormat().headingLevel(), 2);
        QCOMPARE(nested.blockFormat().headingLevel(), 3);
        QCOMPARE(find(u"Notizen"_s).blockFormat().headingLevel(), 2);
        // The size is read from the first fragment, where a heading's characters carry their
        // format.
        const auto sectionSize = section.begin().fragment().charFormat().font().pointSizeF();
        const auto nestedSize = nested.begin().fragment().charFormat().font().pointSizeF();
        QVERIFY2(nestedSize < sectionSize, qPrintable(u"%1 %2"_s.arg(nestedSize).arg(sectionSize)));
    }

    // Whatever the length of what comes before it, a heading stands on the page of the first line below it.
    void pdfHeadingsKeepWithTheirText()
    {
        // The PDF goes into memory; A4 at 300 dpi with 20 mm margins fixes the body, the printable
        // area in device pixels, that pagination works with.
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        writer.setResolution(300);
        const QSizeF body(writer.width(), writer.height());
        int moved = 0;
        // Interpretations of 0, 2, … up to 68 paragraphs move the later headings to every position
        // on a page, including its foot.
        for (int paragraphs = 0; paragraphs < 70; paragraphs += 2) {
            auto r = reading(u"Frage"_s, 1);
            QStringList parts;
            for (int i = 0; i < paragraphs; ++i)
                parts.append(u"Absatz %1."_s.arg(i));
            r.interpretation = parts.join(u"\n\n"_s);
            r.chat = QList<ChatMessage> { { ChatMessage::Role::user, u"Und?"_s },
                { ChatMessage::Role::assistant, u"## Weiter\n\nSo."_s } };
            r.notes = u"Notiz."_s;
            QTextDocument document;
            PdfExport::compose(document, r, {});
            // paginate gives the number of pages and must give at least one for any document.
            QVERIFY(PdfExport::paginate(document, &writer, body) >= 1);
            auto* layout = document.documentLayout();
            for (auto block = document.begin(); block.isValid(); block = block.next()) {
                // Only headings with a block after them are checked; a heading at the very end has
                // no text to keep with.
                if (block.blockFormat().headingLevel() <= 0 || !block.next().isValid())
                    continue;
                // Counts the headings that pagination moved by forcing a page break before them.
                moved += block.blockFormat().pageBreakPolicy() == QTextFormat::PageBreak_AlwaysBefore;
                const auto top = layout->blockBoundingRect(block).top();
                const auto next = block.next();
                // below is the bottom of the first line under the heading. With a body 3000 pixels
                // high, a heading at 2950 is on page 0 and a line ending at 3050 on page 1, which
                // fails. The -0.5 keeps a line that ends exactly at 3000 on page 0.
                const auto below = layout->blockBoundingRect(next).top() + next.layout()->lineAt(0).rect().bottom();
                QVERIFY2(int(top / body.height()) == int((below - 0.5) / body.height()),
                    qPrintable(u"%1 after %2 paragraphs"_s.arg(block.text()).arg(paragraphs)));
            }
        }
        // The lengths tried put some heading at a page's foot.
        QVERIFY(moved > 0);
    }

    // A tableau goes on paper as its grid, every card with its symbol, and a line below it as a follow-up.
    void pdfOfSpreads()
    {
        // Because 5 and 36 share no factor, (i * 5) % 36 + 1 gives each card from 1 to 36 exactly
        // once: i = 0 gives 1, i = 1 gives 6, i = 7 gives 36.
        QList<qint64> cards;
        for (int i = 0; i < 36; ++i)
            cards.append((i * 5) % 36 + 1);
        const auto base = *Reading::fromSpread(Spread::Kind::Tableau8x4Plus4, cards, u"Tafel"_s, 28, true);
        auto followUp = *Reading::fromSpread(Spread::Kind::Line5, { 1, 2, 3, 4, 5 }, u"Linie"_s);
        followUp.parentID = base.id;
        const auto file = path(u"tafel.pdf"_s);
        QVERIFY(!PdfExport::write(file, base, { followUp }, QLocale(u"de_DE"_s)));
        const auto pdf = QString::fromLatin1(contents(file));
        QVERIFY(pdf.startsWith(u"%PDF-"_s));
        const auto images = pdf.count(QRegularExpression(u"/Subtype\\s*/Image"_s));
        // All 36 cards differ, so the PDF needs at least 36 image objects.
        QVERIFY2(images >= 36, qPrintable(QString::number(images)));
    }

    // Ten thousand readings go out on a thread of their own: the call returns at once, progress climbs to the end,
    // and the file holds them all.
    void journalExports_data()
    {
        QTest::addColumn<JournalTransfer::Format>("format");
        QTest::newRow("markdown") << JournalTransfer::Format::Markdown;
        QTest::newRow("json") << JournalTransfer::Format::Json;
    }
    void journalExports()
    {
        QFETCH(JournalTransfer::Format, format);
        // 10000 readings with dates 10000 down to 1, merged in one call.
        auto source = journal();
        QList<Reading> many;
        for (int i = 0; i < 10000; ++i)
            many.append(reading(u"Legung %1"_s.arg(i), 10000 - i));
        source->merge(many);

        JournalTransfer transfer;
        transfer.setJournal(source.get());
        QSignalSpy finished(&transfer, &JournalTransfer::finished);
        QSignalSpy progress(&transfer, &JournalTransfer::progressChanged);
        const auto target = url(format == JournalTransfer::Format::Json ? u"tagebuch.json"_s : u"tagebuch.md"_s);
        // true means the export started; busy right after it shows the work runs off this thread,
        // and a second start while busy is refused.
        QVERIFY(transfer.exportJournal(format, target));
        QVERIFY(transfer.busy());
        QVERIFY(!transfer.exportJournal(format, target));
        // finished carries a success flag as its first argument; the wait allows up to 60 seconds
        // for the thread.
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(!transfer.busy());
        QCOMPARE(transfer.progress(), 1.0);
        QVERIFY(transfer.message().contains(target.fileName()));

        const auto written = contents(target.toLocalFile());
        QCOMPARE(mode(target.toLocalFile()), 0600);
        if (format == JournalTransfer::Format::Json) {
            // No own meanings are set here, and the JSON copy is expected to equal the bare
            // encoding of the readings, byte for byte.
            QCOMPARE(written, ReadingJson::encode(source->readings()));
        } else {
            QVERIFY(progress.count() > 10);
            QVERIFY(written.startsWith("# Tagebuch"));
            // Each reading is expected to open a section "## Legung …" on a new line, so 10000
            // readings give 10000 matches.
            QCOMPARE(written.count("\n## Legung "), 10000);
        }
    }

    // The JSON copy carries the user's own words for the cards; importing it takes them in beside any already there,
    // and the summary says so.
    void ownMeaningsTravelWithTheCopy()
    {
        auto source = journal();
        source->add(reading(u"Mit Worten"_s, 1));
        // The source has words for cards 7 and 12. The target below has different words for 7 and
        // the same words for 12, so only card 7 counts as a clash in the summary.
        source->ownMeanings()->setText(7, u"Meine Schlange"_s);
        source->ownMeanings()->setText(12, u"Telefonate"_s);
        JournalTransfer transfer;
        transfer.setJournal(source.get());
        QSignalSpy finished(&transfer, &JournalTransfer::finished);
        const auto copy = url(u"kopie.json"_s);
        QVERIFY(transfer.exportJournal(JournalTransfer::Format::Json, copy));
        QVERIFY(finished.wait());
        QCOMPARE(contents(copy.toLocalFile()),
            ReadingExport::journalCopy(source->readings(), source->ownMeanings()->texts()));

        // A new run prefix gives the target journal a path other than the source's, although both
        // use the same name.
        ++m_run;
        auto target = journal();
        target->ownMeanings()->setText(7, u"Schon da"_s);
        target->ownMeanings()->setText(12, u"Telefonate"_s);
        JournalTransfer into;
        into.setJournal(target.get());
        QSignalSpy done(&into, &JournalTransfer::finished);
        QVERIFY(into.importJournal(copy));
        QVERIFY(done.wait());
        QCOMPARE(into.message(),
            u"1 Legung übernommen. Bei 1 Karte standen schon andere Worte; die übernommenen stehen nun darunter."_s);
        // The words already there stay on top, and the imported words follow after a blank line;
        // the identical words on card 12 are not doubled.
        QCOMPARE(target->ownMeanings()->text(7), u"Schon da\n\nMeine Schlange"_s);
        QCOMPARE(target->ownMeanings()->text(12), u"Telefonate"_s);

        // Words that do not decode leave the readings to come in, and the summary tells it.
        const auto damaged = path(u"kaputt.json"_s);
        // Card 99 is no card, so the words part fails to decode while the reading in the same file
        // still comes in; the count of 2 is the earlier reading plus this one.
        const auto data = "{\"cards\":[{\"number\":99,\"meaning\":\"x\"}],\"readings\":["
            + reading(u"Noch eine"_s, 2).toJson() + "]}";
        QFile out(damaged);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(data) == data.size());
        out.close();
        QVERIFY(into.importJournal(QUrl::fromLocalFile(damaged)));
        QVERIFY(done.wait());
        QCOMPARE(into.message(), JournalImport::summary(1, 0, 0) + u' ' + JournalImport::unreadableOwnMeaningsText());
        QCOMPARE(target->count(), 2);
        target->flush();
        source->flush();
    }

    // The summary tells what happened; a file that is no journal fails with its reason, and is never changed.
    void imports()
    {
        auto target = journal();
        const auto known = reading(u"Bekannt"_s, 1);
        target->add(known);
        JournalTransfer transfer;
        transfer.setJournal(target.get());
        QSignalSpy finished(&transfer, &JournalTransfer::finished);

        const auto file = path(u"import.json"_s);
        // Two new readings, a copy of the known one and an entry holding only an id, which is
        // expected to count as unreadable; the summary gives 2, 1 and 1, and the journal grows by
        // two.
        const auto data = "[" + reading(u"Neu"_s, 2).toJson() + "," + known.toJson() + ",{\"id\":1},"
            + reading(u"Auch neu"_s, 3).toJson() + "]";
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(data) == data.size());
        out.close();
        QVERIFY(transfer.importJournal(QUrl::fromLocalFile(file)));
        QVERIFY(finished.wait());
        QCOMPARE(transfer.message(), u"2 Legungen übernommen, 1 war schon da, 1 war nicht lesbar."_s);
        QVERIFY(!transfer.failed());
        QCOMPARE(target->count(), 3);
        // The import reads the file and leaves it byte for byte as it was.
        QCOMPARE(contents(file), data);

        // Nine bytes of text that are no JSON: the import still starts, but ends as failed and
        // leaves the three readings alone.
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write("kein json") == 9);
        out.close();
        QVERIFY(transfer.importJournal(QUrl::fromLocalFile(file)));
        QVERIFY(finished.wait());
        QVERIFY(transfer.failed());
        QVERIFY(transfer.message().startsWith(u"Die Datei enthält keine Legungen"_s));
        QCOMPARE(target->count(), 3);
    }

    // A pipe or a device is refused at once, with a message; the menu is free again.
    void importOfNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("pipe") << u"pipe"_s;
        QTest::newRow("link to /dev/zero") << u"zero"_s;
    }
    void importOfNoFile()
    {
        QFETCH(QString, kind);
        auto target = journal();
        JournalTransfer transfer;
        transfer.setJournal(target.get());
        QSignalSpy finished(&transfer, &JournalTransfer::finished);
        const auto file = path(u"import.json"_s);
        // Opening a named pipe for reading waits until a writer opens it, and a link to /dev/zero
        // never ends, so neither is read like a file.
        if (kind == u"pipe"_s)
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        else
            QVERIFY(QFile::link(u"/dev/zero"_s, file));
        QVERIFY(transfer.importJournal(QUrl::fromLocalFile(file)));
        // If the import stays held in open() on the pipe, opening the pipe for writing below lets
        // it go on, so the test can fail without hanging.
        const bool ended = finished.wait(20000);
        if (!ended && kind == u"pipe"_s) {
            // Frees the import held in open(), so that the test can end.
            QFile writer(file);
            if (writer.open(QIODevice::WriteOnly))
                writer.close();
        }
        QVERIFY(ended);
        QVERIFY(transfer.failed());
        QVERIFY2(transfer.message().contains(u"keine Datei"_s), qPrintable(transfer.message()));
        QVERIFY(!transfer.busy());
        QCOMPARE(target->count(), 0);
    }

    // A cancelled transfer ends at once, says so, and leaves the journal and the target as they were.
    void cancelled_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("import") << u"import"_s;
        QTest::newRow("export") << u"export"_s;
    }
    void cancelled()
    {
        QFETCH(QString, kind);
        auto target = journal();
        const auto file = path(u"gross.json"_s);
        // For an export the 5000 readings are in the journal; for an import they are in a file,
        // closed at the end of this block before the import reads it.
        if (kind == u"export"_s) {
            target->merge(numbered(5000));
        } else {
            QFile out(file);
            const auto data = ReadingJson::encode(numbered(5000));
            QVERIFY(out.open(QIODevice::WriteOnly) && out.write(data) == data.size());
        }
        JournalTransfer transfer;
        transfer.setJournal(target.get());
        QSignalSpy finished(&transfer, &JournalTransfer::finished);
        const auto before = target->count();
        QVERIFY(kind == u"import"_s ? transfer.importJournal(QUrl::fromLocalFile(file))
                                    : transfer.exportJournal(JournalTransfer::Format::Markdown, url(u"weg.md"_s)));
        // Cancelling right after the start must stop the work before it has changed anything.
        transfer.cancel();
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(transfer.message(), u"Abgebrochen."_s);
        QVERIFY(!transfer.busy());
        QCOMPARE(target->count(), before);
        // A cancelled export leaves no partial Markdown file behind; in the import row this file
        // is never written at all.
        QVERIFY(!QFileInfo::exists(path(u"weg.md"_s)));
    }

    // A large import comes in whole, worked out off the window's thread, and is saved once; its progress climbs to the
    // end while it runs, and the sidebar lays out its rows off the window's thread too.
    void largeImport()
    {
        auto target = journal();
        // The own reading's date of 0.5 is below every imported date, from 50000 down to 1, so it
        // is listed last.
        target->add(reading(u"Eigene"_s, 0.5));
        const auto file = path(u"gross.json"_s);
        {
            QFile out(file);
            const auto data = ReadingJson::encode(numbered(50000));
            QVERIFY(out.open(QIODevice::WriteOnly) && out.write(data) == data.size());
        }
        JournalTransfer transfer;
        transfer.setJournal(target.get());
        SidebarModel sidebar;
        // The tester checks the sidebar model's signals and rows for consistency while it changes,
        // and reports any breach as a QtTest failure.
        QAbstractItemModelTester tester(&sidebar, QAbstractItemModelTester::FailureReportingMode::QtTest);
        sidebar.setJournal(target.get());
        QSignalSpy finished(&transfer, &JournalTransfer::finished);
        QSignalSpy changed(target.get(), &Journal::readingsChanged);
        QList<double> progress;
        connect(&transfer, &JournalTransfer::progressChanged, this, [&] { progress.append(transfer.progress()); });
        QVERIFY(transfer.importJournal(QUrl::fromLocalFile(file)));
        QVERIFY(finished.wait(60000));
        QCOMPARE(transfer.message(), JournalImport::summary(50000, 0, 0));
        // One readingsChanged signal shows that the 50000 readings went in as one change and were
        // saved once.
        QCOMPARE(changed.count(), 1);
        QVERIFY(progress.size() > 2);
        QVERIFY(std::is_sorted(progress.cbegin(), progress.cend()));
        QCOMPARE(progress.last(), 1.0);
        // Right after the import the sidebar is still laying out rows off this thread and shows
        // only the one reading it had, until all 50001 arrive.
        QVERIFY(sidebar.settling());
        QCOMPARE(sidebar.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(sidebar.count(), 50001, 60000);
        QVERIFY(!sidebar.settling());
        QCOMPARE(target->count(), 50001);
        QCOMPARE(target->readings().last().question, u"Eigene"_s);

        // A change while the import runs is kept: the import goes in again on top of it.
        auto other = std::make_unique<Journal>(url(u"Zweites/tagebuch.json"_s));
        // A second journal and transfer, so that a reading can be added while the same file is
        // imported.
        other->add(reading(u"Neu"_s, 1e9));
        JournalTransfer again;
        again.setJournal(other.get());
        QSignalSpy againFinished(&again, &JournalTransfer::finished);
        QVERIFY(again.importJournal(QUrl::fromLocalFile(file)));
        // Added after the import started; with its date of 2e9 it ends up first, and 50002 counts
        // both own readings plus the 50000 imported, so the change is kept.
        other->add(reading(u"Während"_s, 2e9));
        QVERIFY(againFinished.wait(60000));
        QCOMPARE(other->count(), 50002);
        QCOMPARE(other->readings().first().question, u"Während"_s);
    }

    // Closing the window while an import reads does not wait for it: the transfer goes at once, and its thread ends
    // on its own without reaching the transfer.
    void goesWhileImporting()
    {
        auto target = journal();
        const auto file = path(u"gross.json"_s);
        {
            QFile out(file);
            const auto data = ReadingJson::encode(numbered(50000));
            QVERIFY(out.open(QIODevice::WriteOnly) && out.write(data) == data.size());
        }
        auto transfer = std::make_unique<JournalTransfer>();
        transfer->setJournal(target.get());
        QVERIFY(transfer->importJournal(QUrl::fromLocalFile(file)));
        // The transfer is destroyed while its thread is still reading the file.
        transfer.reset();
        // Whatever it would have handed over never arrives.
        QTest::qWait(2000);
        QCOMPARE(target->count(), 0);
    }

    // A transfer still running when its owner goes stops without harm.
    void goesWhileRunning()
    {
        auto source = journal();
        QList<Reading> many;
        for (int i = 0; i < 5000; ++i)
            many.append(reading(QString::number(i), i));
        source->merge(many);
        auto transfer = std::make_unique<JournalTransfer>();
        transfer->setJournal(source.get());
        QVERIFY(transfer->exportJournal(JournalTransfer::Format::Markdown, url(u"weg.md"_s)));
        // The test passes if destroying a transfer in the middle of its export neither crashes nor
        // hangs.
        transfer.reset();
    }
};

int main(int argc, char* argv[])
{
    // A QGuiApplication is needed for the fonts, images and PDF writer used above; German as the
    // preferred language makes the messages match the German texts compared in the tests.
    QGuiApplication app(argc, argv);
    TestSupport::isolate();
    TestSupport::setPreferredLanguages({ u"de"_s });
    Localization::install(app);
    TestExport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_export.moc"
