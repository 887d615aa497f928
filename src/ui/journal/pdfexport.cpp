#include "pdfexport.h"

#include "journal/readingexport.h"
#include "platform/privatefiles.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

using namespace Qt::StringLiterals;

namespace {

// The theme's ink and gold, the gold darkened until it reads on white paper.
const QColor ink(61, 41, 26);
const QColor gold(138, 108, 24);
const QColor paper(250, 240, 214);
const QColor muted(110, 96, 80);

// A model's answer may name images and links: the document never loads anything, so they stay words.
class SealedDocument : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

QFont serif(qreal points, QFont::Weight weight = QFont::Medium)
{
    QFont font;
    font.setFamilies({ u"Georgia"_s, u"DejaVu Serif"_s, u"Noto Serif"_s, u"Liberation Serif"_s, u"serif"_s });
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

QFont sans(qreal points, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

class Composer {
public:
    explicit Composer(QTextDocument& document)
        : m_document(document)
        , m_cursor(&document)
    {
    }

    void reading(const Reading& reading, int level, const std::optional<Reading>& base)
    {
        heading(reading.title(), level == 1 ? 22 : 17, gold);
        line(ReadingExport::dateLine(reading.dateTime()), sans(9.5), muted);
        if (!reading.question.isEmpty() && reading.question != reading.title())
            labelled(ReadingExport::tr("Thema"), reading.question);
        if (base)
            labelled(ReadingExport::tr("Vertiefung zu"), base->title());
        labelled(ReadingExport::tr("Art der Legung"), Reading::modeLabel(reading.mode));
        cards(reading);

        heading(ReadingExport::tr("Rechenweg"), 13, ink);
        QFont mono(u"monospace"_s);
        mono.setStyleHint(QFont::Monospace);
        mono.setPointSizeF(8.5);
        for (const auto& step : reading.steps)
            line(step, mono, ink);

        heading(ReadingExport::tr("Deutung"), 13, ink);
        if (reading.interpretation.isEmpty())
            line(ReadingExport::tr("Noch keine Deutung."), sans(10.5), muted);
        else
            markdown(reading.interpretation);
        // Who wrote it, in small type under the text.
        if (const auto source = reading.sourceLine(); !source.isEmpty())
            line(source, sans(8), muted);

        if (reading.chat && !reading.chat->isEmpty()) {
            heading(ReadingExport::tr("Gespräch"), 13, ink);
            for (const auto& message : *reading.chat) {
                if (message.marksVersion()) {
                    line(message.text, sans(9.5), muted);
                } else if (message.role == ChatMessage::Role::user) {
                    labelled(ReadingExport::tr("Ich"), message.text);
                } else {
                    line(ReadingExport::tr("KI") + u':', sans(10.5, QFont::DemiBold), gold);
                    markdown(message.text);
                    if (const auto source = message.source.line(); !source.isEmpty())
                        line(source, sans(8), muted);
                }
            }
        }
    }

    void heading(const QString& text, qreal points, const QColor& color)
    {
        QTextBlockFormat block;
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

    void markdown(const QString& text)
    {
        QTextBlockFormat block;
        QTextCharFormat chars;
        chars.setFont(sans(10.5));
        chars.setForeground(ink);
        insertBlock(block, chars);
        m_cursor.insertFragment(QTextDocumentFragment::fromMarkdown(text,
            QTextDocument::MarkdownFeatures(QTextDocument::MarkdownNoHTML | QTextDocument::MarkdownDialectGitHub)));
    }

    // The cards side by side on paper-coloured cells, as the reading screen lays them: position, symbol, name.
    void cards(const Reading& reading)
    {
        const auto list = ReadingExport::cards(reading);
        QTextBlockFormat spacer;
        spacer.setTopMargin(8);
        insertBlock(spacer, {});
        QTextTableFormat format;
        format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
        format.setCellSpacing(6);
        format.setCellPadding(6);
        format.setAlignment(Qt::AlignHCenter);
        QList<QTextLength> widths;
        for (qsizetype i = 0; i < list.size(); ++i)
            widths.append(QTextLength(QTextLength::PercentageLength, 100.0 / double(list.size())));
        format.setColumnWidthConstraints(widths);
        auto* table = m_cursor.insertTable(1, int(list.size()), format);
        for (int column = 0; column < int(list.size()); ++column) {
            const auto& card = list[column];
            const auto catalogue = LenormandCard::byNumber(card.number);
            auto cell = table->cellAt(0, column);
            auto cellFormat = cell.format().toTableCellFormat();
            cellFormat.setBackground(paper);
            cellFormat.setBorder(1);
            cellFormat.setBorderBrush(gold);
            cellFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            cell.setFormat(cellFormat);
            auto cursor = cell.firstCursorPosition();
            QTextBlockFormat centred;
            centred.setAlignment(Qt::AlignHCenter);
            cursor.setBlockFormat(centred);
            QTextCharFormat label;
            label.setFont(sans(8, QFont::DemiBold));
            label.setForeground(gold);
            cursor.insertText(card.position, label);
            cursor.insertBlock(centred);
            cursor.insertImage(symbol(catalogue.symbol));
            cursor.insertBlock(centred);
            QTextCharFormat name;
            name.setFont(serif(10.5));
            name.setForeground(ink);
            cursor.insertText(catalogue.name, name);
            cursor.insertBlock(centred);
            QTextCharFormat number;
            number.setFont(sans(8));
            number.setForeground(muted);
            cursor.insertText(QString::number(card.number), number);
        }
        m_cursor.movePosition(QTextCursor::End);
    }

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

QPageSize PdfExport::pageSize(const QLocale& locale)
{
    // Britain measures in inches and prints on A4; Canada measures in metres and prints on Letter.
    const bool letter
        = locale.measurementSystem() == QLocale::ImperialUSSystem || locale.territory() == QLocale::Canada;
    return QPageSize(letter ? QPageSize::Letter : QPageSize::A4);
}

QImage PdfExport::symbolImage(const QString& symbol, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    QFont font;
    font.setFamilies({ u"Apple Color Emoji"_s, u"Segoe UI Emoji"_s, u"Noto Color Emoji"_s });
    font.setPixelSize(int(size * 0.78));
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, symbol);
    return image;
}

namespace {

void compose(QTextDocument& document, const Reading& reading, const QList<Reading>& related)
{
    const auto [base, followUps] = ReadingExport::family(reading, related);
    document.setDefaultFont(sans(10.5));
    Composer composer(document);
    composer.reading(reading, 1, base);
    if (!followUps.isEmpty()) {
        composer.heading(ReadingExport::tr("Vertiefungen"), 18, gold);
        for (const auto& followUp : followUps)
            composer.reading(followUp, 2, std::nullopt);
    }
}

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

    QSaveFile file(path);
    const auto failed = [&] {
        return tr("Die Datei %1 konnte nicht geschrieben werden (%2).")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    // For the user alone, like everything the app writes; sharing it is the user's decision.
    file.setPermissions(PrivateFiles::fileMode);
    {
        QPdfWriter writer(&file);
        writer.setTitle(reading.title());
        writer.setCreator(u"Velamora"_s);
        writer.setPageSize(pageSize(locale));
        writer.setResolution(300);
        document.print(&writer);
    }
    if (!file.commit())
        return failed();
    return std::nullopt;
}
