/*
 * Turns a reading and its related readings into a styled QTextDocument and writes it out as a PDF.
 * compose builds the document through Composer, which appends headings, labelled lines, card
 * tables and a model's Markdown at one cursor that always ends at the document's end. write
 * composes the document, then lets paginate push each heading that would sit alone at a page's
 * foot onto the next page, and paints the single continuous layout page by page, numbering pages
 * only when there is more than one. text composes the same document only for its plain text. The
 * file goes through QSaveFile, so the target changes only once the whole PDF is committed.
 */
#include "pdfexport.h"

#include "journal/readingexport.h"
#include "platform/privatefiles.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

using namespace Qt::StringLiterals;

namespace {

// The theme's ink and gold, the gold darkened until it reads on white paper.
const QColor ink(61, 41, 26);
const QColor gold(138, 108, 24);
// paper is the card cells' background; muted sets dates, source lines, version marks and page
// numbers.
const QColor paper(250, 240, 214);
const QColor muted(110, 96, 80);

// A model's answer may name images and links: the document never loads anything, so they stay words.
class SealedDocument : public QTextDocument {
protected:
    // QTextDocument::resource looks in the resources added with addResource before it asks
    // loadResource, so the card symbols that Composer adds still show while every other name
    // yields nothing.
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// The families are tried in order; the style hint lets the font system pick some serif face when
// none of them is installed.
QFont serif(qreal points, QFont::Weight weight = QFont::Medium)
{
    QFont font;
    font.setFamilies({ u"Georgia"_s, u"DejaVu Serif"_s, u"Noto Serif"_s, u"Liberation Serif"_s, u"serif"_s });
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

// Keeps the application's default family and sets only size and weight.
QFont sans(qreal points, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

// Assumes it starts on an empty document: m_first lets the first block reuse the empty block a new
// document already holds, so the output does not open with a blank paragraph.
class Composer {
public:
    explicit Composer(QTextDocument& document)
        : m_document(document)
        , m_cursor(&document)
    {
    }

    // `level`: the title's heading level; the reading's sections lie one below it.
    void reading(const Reading& reading, int level, const std::optional<Reading>& base)
    {
        // A title at level 1 puts its sections at level 2; a follow-up titled at level 3 puts its
        // sections at level 4.
        const int section = level + 1;
        heading(reading.title(), level == 1 ? 22 : 17, gold, level);
        line(ReadingExport::dateLine(reading.dateTime()), sans(9.5), muted);
        // The title may already be the question, so it is not printed twice.
        if (!reading.question.isEmpty() && reading.question != reading.title())
            labelled(ReadingExport::tr("Thema"), reading.question);
        if (base)
            labelled(ReadingExport::tr("Vertiefung zu"), base->title());
        labelled(ReadingExport::tr("Art der Legung"), reading.howLaidLabel());
        if (!reading.spread.isEmpty())
            labelled(Reading::tr("Legeart"), reading.spreadLabel());
        // The person card is shown only for a tableau, and only when a significator is set.
        if (reading.significator && reading.laidSpread() && Spread::isTableau(*reading.laidSpread()))
            labelled(Reading::tr("Personenkarte"), LenormandCard::byNumber(*reading.significator).name);
        cards(reading);

        heading(ReadingExport::tr("Rechenweg"), 13, ink, section);
        QFont mono(u"monospace"_s);
        mono.setStyleHint(QFont::Monospace);
        mono.setPointSizeF(8.5);
        for (const auto& step : reading.steps)
            line(step, mono, ink);

        heading(ReadingExport::tr("Deutung"), 13, ink, section);
        if (reading.interpretation.isEmpty())
            line(ReadingExport::tr("Noch keine Deutung."), sans(10.5), muted);
        else
            markdown(reading.interpretation, section);
        // Who wrote it, in small type under the text.
        if (const auto source = reading.sourceLine(); !source.isEmpty())
            line(source, sans(8), muted);

        // The chat is optional; lines that mark a version are printed muted, without a speaker.
        if (reading.chat && !reading.chat->isEmpty()) {
            heading(ReadingExport::tr("Gespräch"), 13, ink, section);
            for (const auto& message : *reading.chat) {
                if (message.marksVersion()) {
                    line(message.text, sans(9.5), muted);
                } else if (message.role == ChatMessage::Role::user) {
                    labelled(ReadingExport::tr("Ich"), message.text);
                } else {
                    line(ReadingExport::tr("KI") + u':', sans(10.5, QFont::DemiBold), gold);
                    markdown(message.text, section);
                    if (const auto source = message.source.line(); !source.isEmpty())
                        line(source, sans(8), muted);
                }
            }
        }

        // Notes of only whitespace leave out the whole section.
        if (!reading.notes.trimmed().isEmpty()) {
            heading(ReadingExport::tr("Notizen"), 13, ink, section);
            paragraph(reading.notes.trimmed());
        }
    }

    // Margins grow with the size: a 13-point heading gets 11.7 points above and 3.9 below. The
    // text is flattened because insertText turns a newline into a new block, which would split the
    // heading and carry its heading level only on the first part.
    void heading(const QString& text, qreal points, const QColor& color, int level)
    {
        QTextBlockFormat block;
        block.setHeadingLevel(level);
        block.setTopMargin(points * 0.9);
        block.setBottomMargin(points * 0.3);
        QTextCharFormat chars;
        chars.setFont(serif(points));
        chars.setForeground(color);
        insertBlock(block, chars);
        m_cursor.insertText(flat(text), chars);
    }

private:
    static QString flat(const QString& text)
    {
        QString out = text;
        out.replace(u'\n', u' ');
        return out;
    }

    void insertBlock(const QTextBlockFormat& block, const QTextCharFormat& chars)
    {
        if (m_first) {
            m_cursor.setBlockFormat(block);
            m_cursor.setBlockCharFormat(chars);
            m_first = false;
        } else {
            m_cursor.insertBlock(block, chars);
        }
    }

    void line(const QString& text, const QFont& font, const QColor& color)
    {
        QTextCharFormat chars;
        chars.setFont(font);
        chars.setForeground(color);
        QTextBlockFormat block;
        block.setBottomMargin(3);
        insertBlock(block, chars);
        m_cursor.insertText(text, chars);
    }

    // Label and text share one block; line separators keep the user's breaks without starting new
    // blocks.
    void labelled(const QString& label, const QString& text)
    {
        QTextCharFormat bold;
        bold.setFont(sans(10.5, QFont::DemiBold));
        bold.setForeground(ink);
        QTextBlockFormat block;
        block.setBottomMargin(3);
        insertBlock(block, bold);
        m_cursor.insertText(label + u": "_s, bold);
        QTextCharFormat plain;
        plain.setFont(sans(10.5));
        plain.setForeground(ink);
        // Line breaks of the user's text stay line breaks within the paragraph.
        m_cursor.insertText(QString(text).replace(u'\n', QChar::LineSeparator), plain);
    }

    // The user's own text, its line breaks kept.
    void paragraph(const QString& text)
    {
        QTextCharFormat plain;
        plain.setFont(sans(10.5));
        plain.setForeground(ink);
        QTextBlockFormat block;
        block.setBottomMargin(3);
        insertBlock(block, plain);
        m_cursor.insertText(QString(text).replace(u'\n', QChar::LineSeparator), plain);
    }

    // A model's Markdown, its headings nested below the section's and set smaller than it.
    void markdown(const QString& text, int section)
    {
        // Opens an empty block for the Markdown and records where it starts, so that only the
        // inserted blocks are adjusted afterwards.
        QTextBlockFormat block;
        QTextCharFormat chars;
        chars.setFont(sans(10.5));
        chars.setForeground(ink);
        insertBlock(block, chars);
        const int start = m_cursor.position();
        SealedDocument parsed;
        parsed.setMarkdown(text,
            QTextDocument::MarkdownFeatures(QTextDocument::MarkdownNoHTML | QTextDocument::MarkdownDialectGitHub));
        // The Markdown is parsed with HTML off in a SealedDocument, so links and images in it are
        // never loaded.
        m_cursor.insertFragment(QTextDocumentFragment(&parsed));
        // The first block lands in the one made for it above and takes that one's format: a heading there says so
        // again.
        if (const int level = parsed.firstBlock().blockFormat().headingLevel(); level > 0) {
            QTextCursor first(m_document.findBlock(start));
            auto format = first.blockFormat();
            format.setHeadingLevel(level);
            first.setBlockFormat(format);
        }
        const int end = m_cursor.position();
        // Walks every block from the recorded start to the end of the insert; only blocks with a
        // heading level change.
        for (auto it = m_document.findBlock(start); it.isValid() && it.position() <= end; it = it.next()) {
            auto format = it.blockFormat();
            const int own = format.headingLevel();
            if (own <= 0)
                continue;
            // The Markdown's level is moved below the section and capped at 6: under section 2, a
            // level 1 heading becomes 3 and a level 4 heading becomes 6.
            format.setHeadingLevel(std::min(own + section, 6));
            QTextCursor(it).setBlockFormat(format);
            // The importer sizes headings relative to the text, the largest above the section's own heading: each
            // piece keeps its emphasis and gets the nested heading's size instead.
            const auto font = serif(std::max(10.5, 12.5 - 0.5 * own), QFont::DemiBold);
            // Gathered first: changing a piece's format may join it with the next.
            QList<QTextFragment> pieces;
            for (auto piece = it.begin(); !piece.atEnd(); ++piece)
                pieces.append(piece.fragment());
            // The size comes from the Markdown's own level, not the shifted one: level 1 gets 12.0
            // points, level 2 gets 11.5, level 4 and deeper get 10.5, all below the 13-point
            // section heading.
            for (const auto& fragment : pieces) {
                auto chars = fragment.charFormat();
                // The importer's relative size adjustment is removed so that it cannot scale the
                // point size set next.
                chars.clearProperty(QTextFormat::FontSizeAdjustment);
                chars.setFontFamilies(font.families());
                chars.setFontPointSize(font.pointSizeF());
                chars.setFontWeight(font.weight());
                chars.setForeground(ink);
                // Each fragment is selected with a cursor of its own and given its own format plus
                // the heading font, so bold, italic and links stay as they were.
                QTextCursor cursor(&m_document);
                cursor.setPosition(fragment.position());
                cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
                cursor.setCharFormat(chars);
            }
        }
        // The adjustments moved nothing at m_cursor; this makes sure the next block still goes
        // after everything inserted.
        m_cursor.movePosition(QTextCursor::End);
    }

    // The cards on paper-coloured cells, as the reading screen lays them: position, symbol, name. Three cards lie side
    // by side with their quintessence; a larger spread lies in its grid (the line of four below 8 × 4 under it), its
    // quintessence and root in a row of their own.
    void cards(const Reading& reading)
    {
        auto list = ReadingExport::cards(reading);
        const auto kind = reading.laidSpread();
        // With no known spread, or a three-card or day spread, all cards lie in one row, one
        // column each.
        if (!kind || *kind == Spread::Kind::Three || *kind == Spread::Kind::Day1) {
            cardTable(list, 1, int(list.size()), [](int i) { return Spread::Cell { 0, i, true }; });
            return;
        }
        // Cards past the number laid belong to no cell of the grid, so they go in a row of their
        // own beneath it.
        const auto laid = std::min(int(reading.cards.size()), int(list.size()));
        const auto grid = list.mid(0, laid);
        const auto deeper = list.mid(laid);
        // A spread with positions outside its grid gets one row more than its grid; Spread::cell
        // is asked for 1-based positions.
        const auto extraRow = Spread::outsideGrid(*kind) > 0 ? 1 : 0;
        cardTable(grid, Spread::rows(*kind) + extraRow, Spread::columns(*kind),
            [kind](int i) { return Spread::cell(*kind, i + 1); });
        if (!deeper.isEmpty())
            cardTable(deeper, 1, int(deeper.size()), [](int i) { return Spread::Cell { 0, i, true }; });
    }

    template <typename Place> void cardTable(const QList<ReadingExport::Card>& list, int rows, int columns, Place place)
    {
        // An empty list or a table without rows or columns adds nothing, not even the spacer.
        if (list.isEmpty() || rows < 1 || columns < 1)
            return;
        QTextBlockFormat spacer;
        spacer.setTopMargin(8);
        // An empty block with an 8-point top margin keeps the table apart from the text above it.
        insertBlock(spacer, {});
        QTextTableFormat format;
        format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
        // With more than five columns, spacing and padding drop from 6 to 3.
        format.setCellSpacing(columns > 5 ? 3 : 6);
        format.setCellPadding(columns > 5 ? 3 : 6);
        format.setAlignment(Qt::AlignHCenter);
        QList<QTextLength> widths;
        for (int i = 0; i < columns; ++i)
            widths.append(QTextLength(QTextLength::PercentageLength, 100.0 / double(columns)));
        format.setColumnWidthConstraints(widths);
        auto* table = m_cursor.insertTable(rows, columns, format);
        // Nine to a row leave little room: smaller type, so that the names keep to their cells.
        const qreal scale = columns > 5 ? 0.75 : 1.0;
        for (int i = 0; i < int(list.size()); ++i) {
            const auto at = place(i);
            // A card whose place falls outside the table is left out of it.
            if (at.row < 0 || at.row >= rows || at.column < 0 || at.column >= columns)
                continue;
            const auto& card = list[i];
            const auto catalogue = LenormandCard::byNumber(card.number);
            auto cell = table->cellAt(at.row, at.column);
            auto cellFormat = cell.format().toTableCellFormat();
            cellFormat.setBackground(paper);
            cellFormat.setBorder(1);
            cellFormat.setBorderBrush(gold);
            cellFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            cell.setFormat(cellFormat);
            // Each cell holds four centred blocks: position label, symbol, name, number. At the
            // 0.75 scale the name is 7.875 points and the label 6.
            auto cursor = cell.firstCursorPosition();
            QTextBlockFormat centred;
            centred.setAlignment(Qt::AlignHCenter);
            cursor.setBlockFormat(centred);
            QTextCharFormat label;
            label.setFont(sans(8 * scale, QFont::DemiBold));
            label.setForeground(gold);
            cursor.insertText(card.position, label);
            cursor.insertBlock(centred);
            cursor.insertImage(symbol(catalogue.symbol));
            cursor.insertBlock(centred);
            QTextCharFormat name;
            name.setFont(serif(10.5 * scale));
            name.setForeground(ink);
            cursor.insertText(catalogue.name, name);
            cursor.insertBlock(centred);
            QTextCharFormat number;
            number.setFont(sans(8 * scale));
            number.setForeground(muted);
            cursor.insertText(QString::number(card.number), number);
        }
        // insertTable leaves m_cursor in the first cell; moving it to the end puts the next block
        // after the table.
        m_cursor.movePosition(QTextCursor::End);
    }

    // Each symbol text is drawn once and registered under a "symbol:" name; repeated cards reuse
    // that image. Drawn at 160 pixels and shown at 34, it stays sharp when printed.
    QTextImageFormat symbol(const QString& text)
    {
        const auto name = u"symbol:"_s + text;
        const QUrl url(name);
        if (!m_document.resource(QTextDocument::ImageResource, url).isValid())
            m_document.addResource(QTextDocument::ImageResource, url, PdfExport::symbolImage(text, 160));
        QTextImageFormat format;
        format.setName(name);
        format.setWidth(34);
        format.setHeight(34);
        return format;
    }

    QTextDocument& m_document;
    QTextCursor m_cursor;
    bool m_first = true;
};

}

// Letter for the US measurement system or a Canadian territory; any other locale, a British one
// included, gets A4.
QPageSize PdfExport::pageSize(const QLocale& locale)
{
    // Britain measures in inches and prints on A4; Canada measures in metres and prints on Letter.
    const bool letter
        = locale.measurementSystem() == QLocale::ImperialUSSystem || locale.territory() == QLocale::Canada;
    return QPageSize(letter ? QPageSize::Letter : QPageSize::A4);
}

QImage PdfExport::symbolImage(const QString& symbol, int size)
{
    // A transparent background lets the cell's paper colour show around the glyph. The glyph's
    // pixel size is 78 % of the image: 160 gives 124 pixels.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    QFont font;
    font.setFamilies({ u"Apple Color Emoji"_s, u"Segoe UI Emoji"_s, u"Noto Color Emoji"_s });
    font.setPixelSize(int(size * 0.78));
    painter.setFont(font);
    // The pen colours the glyph when no colour emoji font supplies it.
    painter.setPen(ink);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, symbol);
    return image;
}

void PdfExport::compose(QTextDocument& document, const Reading& reading, const QList<Reading>& related)
{
    const auto [base, followUps] = ReadingExport::family(reading, related);
    document.setDefaultFont(sans(10.5));
    // The page's margins are the printer's.
    document.setDocumentMargin(0);
    Composer composer(document);
    // The reading carries its base; follow-ups come at level 3 under a level-2 heading and get no
    // base, so none of them names the reading above it again.
    composer.reading(reading, 1, base);
    if (!followUps.isEmpty()) {
        composer.heading(ReadingExport::tr("Vertiefungen"), 18, gold, 2);
        for (const auto& followUp : followUps)
            composer.reading(followUp, 3, std::nullopt);
    }
}

int PdfExport::paginate(QTextDocument& document, QPaintDevice* device, const QSizeF& body)
{
    auto* layout = document.documentLayout();
    layout->setPaintDevice(device);
    document.setPageSize(body);
    // Which page a y coordinate falls on: with a body 3000 pixels high, y = 6100 lies on page 2,
    // counted from 0.
    const auto pageOf = [&body](qreal y) { return int(y / body.height()); };
    // In order, since each break moves everything after it: a heading whose first line of text below it would
    // start on the next page goes there with it.
    for (auto block = document.begin(); block.isValid(); block = block.next()) {
        auto format = block.blockFormat();
        const auto next = block.next();
        // Only headings with a block after them, and whose break policy has not been set, are
        // checked.
        if (format.headingLevel() <= 0 || !next.isValid() || format.pageBreakPolicy() != QTextFormat::PageBreak_Auto)
            continue;
        const auto top = layout->blockBoundingRect(block).top();
        const auto nextRect = layout->blockBoundingRect(next);
        const auto* nextLayout = next.layout();
        // The bottom of the next block's first line; when that block has no lines laid out, its
        // whole height stands in for it.
        const auto firstLineBottom = nextRect.top()
            + (nextLayout && nextLayout->lineCount() > 0 ? nextLayout->lineAt(0).rect().bottom() : nextRect.height());
        // The 0.5 keeps a line that ends exactly on the page boundary on the earlier page. A
        // heading already at a page's top stays. Example: height 3000, heading top 2900, first
        // line bottom 3050 gives pages 0 and 1, so a break is set.
        if (pageOf(top) == pageOf(firstLineBottom - 0.5) || pageOf(top) * body.height() == top)
            continue;
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        // Setting the format lays out the rest again, so the blocks after this one are measured
        // where the break has put them.
        QTextCursor(block).setBlockFormat(format);
    }
    return document.pageCount();
}

QString PdfExport::text(const Reading& reading, const QList<Reading>& related)
{
    SealedDocument document;
    compose(document, reading, related);
    return document.toPlainText();
}

std::optional<QString> PdfExport::write(
    const QString& path, const Reading& reading, const QList<Reading>& related, const QLocale& locale)
{
    SealedDocument document;
    compose(document, reading, related);

    // QSaveFile writes somewhere else first; path is replaced only by commit, so a failed write
    // leaves any earlier file as it was.
    QSaveFile file(path);
    // errorString is read when the message is built, so it names the error of the step that
    // failed.
    const auto failed = [&] {
        return tr("Die Datei %1 konnte nicht geschrieben werden (%2).")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    // For the user alone, like everything the app writes; sharing it is the user's decision.
    file.setPermissions(PrivateFiles::fileMode);
    {
        // The painter and the writer end with this scope, which finishes the PDF before it is
        // committed.
        QPdfWriter writer(&file);
        writer.setTitle(reading.title());
        writer.setCreator(u"Velamora"_s);
        writer.setPageSize(pageSize(locale));
        writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        // Coordinates are in 300-dpi pixels: on A4 the body is 210 − 40 = 170 mm, about 2008
        // pixels wide.
        writer.setResolution(300);
        // Laid out and drawn page by page here rather than by the document's own printing, so that the pages drawn are
        // the ones the headings were kept together on.
        const QSizeF body(writer.width(), writer.height());
        const int pages = paginate(document, &writer, body);
        QPainter painter(&writer);
        QFont numberFont = sans(8);
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                writer.newPage();
            painter.save();
            // Every page draws the same layout, moved up by the pages before it and clipped to one
            // page: page index 1 shows y from H to 2H, with H the body height.
            painter.translate(0, -page * body.height());
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = QRectF(0, page * body.height(), body.width(), body.height());
            // Text with no colour of its own is drawn in ink.
            context.palette.setColor(QPalette::Text, ink);
            painter.setClipRect(context.clip);
            document.documentLayout()->draw(&painter, context);
            painter.restore();
            if (pages > 1) {
                // The page's number in the margin below it.
                painter.setFont(QFont(numberFont, &writer));
                painter.setPen(muted);
                // Right-aligned in a band 0.4 inch high just below the body, which is 120 pixels
                // at 300 dpi and falls within the bottom margin.
                painter.drawText(QRectF(0, body.height(), body.width(), writer.logicalDpiY() * 0.4),
                    Qt::AlignRight | Qt::AlignVCenter, QString::number(page + 1));
            }
        }
    }
    if (!file.commit())
        return failed();
    return std::nullopt;
}
