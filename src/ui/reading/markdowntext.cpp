#include "markdowntext.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

constexpr auto markdownFeatures
    = QTextDocument::MarkdownFeatures(QTextDocument::MarkdownNoHTML | QTextDocument::MarkdownDialectGitHub);

// A line that opens a list item at the left margin: "- ", "* ", "+ ", "1. ", "1) ".
bool isListItem(QStringView line)
{
    static const QRegularExpression item(u"^(?:[-*+]|\\d{1,9}[.)])(?:[ \\t]|$)"_s);
    return item.match(line).hasMatch();
}

// A fence of at least three backticks or tildes, indented by at most three blanks; its character and length.
std::pair<QChar, qsizetype> fence(QStringView line)
{
    qsizetype at = 0;
    while (at < line.size() && at < 3 && line[at] == u' ')
        ++at;
    if (at >= line.size() || (line[at] != u'`' && line[at] != u'~'))
        return {};
    const QChar mark = line[at];
    qsizetype length = 0;
    while (at + length < line.size() && line[at + length] == mark)
        ++length;
    if (length < 3)
        return {};
    return { mark, length };
}

bool isWebLink(const QUrl& url)
{
    const auto scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http"_s || scheme == u"https"_s) && !url.host().isEmpty();
}

} // namespace

MarkdownText::MarkdownText(QObject* parent)
    : QObject(parent)
{
    m_renderTimer.setSingleShot(true);
    connect(&m_renderTimer, &QTimer::timeout, this, [this] {
        if (m_target && m_complete)
            catchUp(false);
    });
    m_plainTimer.setSingleShot(true);
    m_plainTimer.setInterval(150);
    connect(&m_plainTimer, &QTimer::timeout, this, [this] {
        const auto plain = m_target ? m_target->toPlainText() : QString();
        if (plain == m_plain)
            return;
        m_plain = plain;
        Q_EMIT plainTextChanged();
    });
}

void MarkdownText::componentComplete()
{
    m_complete = true;
    rerenderAll();
}

void MarkdownText::setDocument(QQuickTextDocument* document)
{
    if (m_document == document)
        return;
    m_document = document;
    setTextDocument(document ? document->textDocument() : nullptr);
    Q_EMIT documentChanged();
}

void MarkdownText::setTextDocument(QTextDocument* document)
{
    m_target = document;
    if (m_target)
        m_target->setUndoRedoEnabled(false);
    rerenderAll();
}

void MarkdownText::setFormatted(bool formatted)
{
    if (m_formatted == formatted)
        return;
    m_formatted = formatted;
    rerenderAll();
    Q_EMIT styleChanged();
}

void MarkdownText::setFont(const QFont& font)
{
    if (m_font == font)
        return;
    m_font = font;
    rerenderAll();
    Q_EMIT styleChanged();
}

void MarkdownText::setLineSpacing(qreal spacing)
{
    if (qFuzzyCompare(m_lineSpacing, spacing))
        return;
    m_lineSpacing = spacing;
    rerenderAll();
    Q_EMIT styleChanged();
}

void MarkdownText::setAccentColor(const QColor& color)
{
    if (m_accent == color)
        return;
    m_accent = color;
    rerenderAll();
    Q_EMIT styleChanged();
}

void MarkdownText::setHeadingFamily(const QString& family)
{
    if (m_headingFamily == family)
        return;
    m_headingFamily = family;
    rerenderAll();
    Q_EMIT styleChanged();
}

void MarkdownText::setText(const QString& text)
{
    if (text == m_raw)
        return;
    if (text.startsWith(m_raw)) {
        // A text that grows is a stream, which a long open chunk may keep waiting; a new one is shown at once.
        grow(text.sliced(m_raw.size()), !m_raw.isEmpty());
        return;
    }
    qsizetype common = 0;
    const auto shorter = std::min(text.size(), m_raw.size());
    while (common < shorter && text[common] == m_raw[common])
        ++common;
    m_raw = text;
    if (m_target && m_complete) {
        // Rendering resumes at the last chunk whose first line lies wholly before the first change: a stored answer
        // that only lost the trailing blanks of its stream re-renders its last chunk, not the whole text.
        qsizetype resume = 0;
        for (auto i = m_chunks.size() - 1; i > 0; --i) {
            const auto lineEnd = text.indexOf(u'\n', m_chunks[i].rawStart);
            if (lineEnd >= 0 && lineEnd < common) {
                resume = i;
                break;
            }
        }
        if (resume > 0) {
            m_chunks.resize(resume + 1);
            m_scan = {};
            m_scanned = m_chunks.last().rawStart;
            catchUp(false);
        } else {
            rerenderAll();
        }
    }
    Q_EMIT textChanged();
}

void MarkdownText::append(const QString& piece)
{
    grow(piece, true);
}

void MarkdownText::grow(const QString& piece, bool streamed)
{
    if (piece.isEmpty())
        return;
    m_raw += piece;
    if (m_target && m_complete)
        catchUp(streamed);
    Q_EMIT textChanged();
}

bool MarkdownText::openLink(const QString& link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!isWebLink(url))
        return false;
    return QDesktopServices::openUrl(url);
}

bool MarkdownText::scanLine(Scan& scan, QStringView line)
{
    if (line.endsWith(u'\r'))
        line.chop(1);
    const bool blank = line.trimmed().isEmpty();
    if (scan.inFence) {
        const auto [mark, length] = fence(line);
        if (mark == scan.fenceChar && length >= scan.fenceLength && line.trimmed().size() == length)
            scan.inFence = false;
        scan.previousBlank = false;
        return false;
    }
    const bool atMargin = !blank && !line.front().isSpace();
    const bool listItem = atMargin && isListItem(line);
    // The items of a loose list stay together, so that the list keeps its numbering.
    const bool starts = scan.previousBlank && atMargin && !(listItem && scan.hasList);
    if (starts)
        scan.hasList = false;
    if (listItem)
        scan.hasList = true;
    if (const auto [mark, length] = fence(line); length > 0) {
        scan.inFence = true;
        scan.fenceChar = mark;
        scan.fenceLength = length;
    }
    scan.previousBlank = blank;
    return starts;
}

QList<qsizetype> MarkdownText::chunkStarts(const QString& markdown)
{
    QList<qsizetype> starts { 0 };
    Scan scan;
    qsizetype at = 0;
    for (auto end = markdown.indexOf(u'\n'); end >= 0; end = markdown.indexOf(u'\n', at)) {
        if (scanLine(scan, QStringView(markdown).sliced(at, end - at)) && at > 0)
            starts.append(at);
        at = end + 1;
    }
    return starts;
}

QString MarkdownText::shownPart(QStringView chunk, bool* cut)
{
    *cut = false;
    QString shown;
    qsizetype lines = 0;
    qsizetype rows = 0;
    qsizetype at = 0;
    while (at < chunk.size()) {
        auto end = chunk.indexOf(u'\n', at);
        const bool lastLine = end < 0;
        if (lastLine)
            end = chunk.size();
        auto line = chunk.sliced(at, end - at);
        if (line.trimmed().startsWith(u'|'))
            ++rows;
        if (lines == mostShownLines || rows > mostShownTableRows) {
            *cut = true;
            break;
        }
        if (line.size() > longestShownLine) {
            auto length = longestShownLine;
            if (line[length - 1].isHighSurrogate())
                --length;
            line.truncate(length);
            *cut = true;
        }
        shown += line;
        if (!lastLine)
            shown += u'\n';
        ++lines;
        at = end + 1;
    }
    return *cut ? shown : chunk.toString();
}

void MarkdownText::catchUp(bool streamedPiece)
{
    if (!scanNewLines()) {
        // A long text is rendered a slice at a time, and the window draws between the slices.
        setRendered(false);
        m_renderTimer.start(0);
        return;
    }
    constexpr qsizetype longChunk = 4096;
    if (streamedPiece && m_raw.size() - m_chunks.last().rawStart > longChunk) {
        if (!m_renderTimer.isActive())
            m_renderTimer.start(60);
        return;
    }
    renderOpenChunk();
    setRendered(true);
    schedulePlainText();
}

void MarkdownText::setRendered(bool rendered)
{
    if (m_rendered == rendered)
        return;
    m_rendered = rendered;
    Q_EMIT renderedChanged();
}

bool MarkdownText::scanNewLines()
{
    // Plain text has no blocks to keep apart: it is one chunk, as short as a typed question.
    if (!m_formatted)
        return true;
    constexpr qsizetype slice = 4000;
    const auto first = m_scanned;
    // Only complete lines are looked at: how a line ends up being read can depend on its last character.
    for (auto end = m_raw.indexOf(u'\n', m_scanned); end >= 0; end = m_raw.indexOf(u'\n', m_scanned)) {
        if (m_scanned - first > slice)
            return false;
        if (scanLine(m_scan, QStringView(m_raw).sliced(m_scanned, end - m_scanned)) && m_scanned > 0) {
            // The open chunk is complete: render it once more in its final form and open the next one.
            const auto& open = m_chunks.last();
            renderChunk(open, m_raw.sliced(open.rawStart, m_scanned - open.rawStart));
            QTextCursor cursor(m_target);
            cursor.movePosition(QTextCursor::End);
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
            m_chunks.append({ m_scanned, cursor.position() });
        }
        m_scanned = end + 1;
    }
    return true;
}

void MarkdownText::rerenderAll()
{
    if (!m_target || !m_complete)
        return;
    m_chunks = { Chunk {} };
    m_scan = {};
    m_scanned = 0;
    catchUp(false);
}

void MarkdownText::renderOpenChunk()
{
    const auto& open = m_chunks.last();
    renderChunk(open, m_raw.sliced(open.rawStart));
    updateTrailingMargin();
}

void MarkdownText::updateTrailingMargin()
{
    const auto margin = m_target ? m_target->lastBlock().blockFormat().bottomMargin() : 0;
    if (qFuzzyCompare(margin + 1, m_trailingMargin + 1))
        return;
    m_trailingMargin = margin;
    Q_EMIT trailingMarginChanged();
}

void MarkdownText::renderChunk(const Chunk& chunk, const QString& markdown) const
{
    QTextCursor cursor(m_target);
    // One change for the view to lay out, not one per inserted piece.
    cursor.beginEditBlock();
    cursor.setPosition(chunk.docStart);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    if (auto* list = cursor.currentList())
        list->remove(cursor.block());
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(QTextCharFormat());
    cursor.setCharFormat(QTextCharFormat());

    // A document of its own that is never laid out or shown: whatever the text names is never loaded from here,
    // and the images are gone before anything reaches the shown document.
    QTextDocument part;
    part.setDefaultFont(m_font);
    bool cut = false;
    const auto shown = shownPart(markdown, &cut);
    if (m_formatted)
        part.setMarkdown(shown, markdownFeatures);
    else
        part.setPlainText(shown);
    polish(part);
    if (cut) {
        QTextCursor end(&part);
        end.movePosition(QTextCursor::End);
        QTextBlockFormat block;
        block.setLineHeight(m_lineSpacing, QTextBlockFormat::LineDistanceHeight);
        block.setBottomMargin(std::round(m_font.pixelSize() > 0 ? m_font.pixelSize() * 0.8 : 12));
        QTextCharFormat note;
        note.setFontItalic(true);
        note.setForeground(QColor(255, 255, 255, 170));
        end.insertBlock(block, note);
        end.insertText(tr("Hier gekürzt angezeigt: vollständig im kopierten und exportierten Text."), note);
    }

    if (!part.rootFrame()->childFrames().isEmpty()) {
        // Tables live in frames of their own, which only a fragment carries over.
        cursor.insertFragment(QTextDocumentFragment(&part));
    } else {
        // Block by block, so the first block keeps its own format (a fragment would merge it into the block it
        // lands in) and lists keep their items.
        bool first = true;
        QHash<QTextList*, QTextList*> lists;
        for (auto block = part.begin(); block.isValid(); block = block.next()) {
            if (first) {
                cursor.setBlockFormat(block.blockFormat());
                cursor.setBlockCharFormat(block.charFormat());
                first = false;
            } else {
                cursor.insertBlock(block.blockFormat(), block.charFormat());
            }
            if (auto* source = block.textList()) {
                auto*& target = lists[source];
                if (target)
                    target->add(cursor.block());
                else
                    target = cursor.createList(source->format());
            }
            for (auto it = block.begin(); !it.atEnd(); ++it)
                cursor.insertText(it.fragment().text(), it.fragment().charFormat());
        }
    }
    cursor.endEditBlock();
}

void MarkdownText::polish(QTextDocument& part) const
{
    const int size = m_font.pixelSize() > 0 ? m_font.pixelSize() : qRound(m_font.pointSizeF() * 4 / 3);
    const qreal gap = std::round(size * 0.8);

    struct Edit {
        int position;
        int length;
        QTextCharFormat format;
        // An image, replaced by its description.
        bool replace = false;
        QString replacement;
    };
    QList<Edit> edits;
    QList<std::pair<int, QTextBlockFormat>> blocks;

    for (auto block = part.begin(); block.isValid(); block = block.next()) {
        auto format = block.blockFormat();
        format.setLineHeight(m_lineSpacing, QTextBlockFormat::LineDistanceHeight);
        if (!m_formatted) {
            blocks.append({ block.position(), format });
            continue;
        }
        format.setTopMargin(0);
        const int level = format.headingLevel();
        const int quote = format.intProperty(QTextFormat::BlockQuoteLevel);
        const auto* list = block.textList();
        const bool listContinues = list && block.next().isValid() && block.next().textList() == list;
        format.setBottomMargin(level > 0 ? gap / 2 : listContinues ? gap / 3 : gap);
        if (level > 0)
            // A chunk's first heading has none: the block above it, in this document or in the chunk shown above,
            // ends with at least as much room, and the two collapse into the larger.
            format.setTopMargin(block.position() > 0 ? gap / 2 : 0);
        if (quote > 0) {
            format.setLeftMargin(14 * quote);
            format.setRightMargin(0);
        }
        if (format.hasProperty(QTextFormat::BlockCodeFence))
            format.setBackground(QColor(255, 255, 255, 16));
        blocks.append({ block.position(), format });

        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const auto fragment = it.fragment();
            auto chars = fragment.charFormat();
            Edit edit { fragment.position(), fragment.length(), {}, false, {} };
            bool changed = false;
            if (chars.isImageFormat()) {
                // Shown by its description alone: an image would have to be fetched from wherever it points.
                edit.replace = true;
                edit.replacement = chars.property(QTextFormat::ImageAltText).toString();
                chars = QTextCharFormat();
                changed = true;
            }
            if (level > 0) {
                static constexpr qreal scale[] = { 1.45, 1.3, 1.15, 1.05, 1.0, 1.0 };
                if (!m_headingFamily.isEmpty())
                    chars.setFontFamilies(QStringList { m_headingFamily });
                chars.setFontWeight(QFont::Medium);
                chars.setProperty(QTextFormat::FontPixelSize, qRound(size * scale[std::clamp(level, 1, 6) - 1]));
                chars.clearProperty(QTextFormat::FontSizeAdjustment);
                chars.setForeground(m_accent);
                changed = true;
            }
            if (chars.isAnchor()) {
                if (isWebLink(QUrl(chars.anchorHref(), QUrl::StrictMode))) {
                    chars.setForeground(m_accent);
                    chars.setFontUnderline(true);
                } else {
                    // Anything else stays plain text: nothing to click that could open a file or run a scheme.
                    chars.setAnchor(false);
                    chars.clearProperty(QTextFormat::AnchorHref);
                    chars.clearProperty(QTextFormat::AnchorName);
                    chars.clearForeground();
                    chars.setFontUnderline(false);
                }
                changed = true;
            }
            if (level == 0 && chars.hasProperty(QTextFormat::FontFamilies)) {
                // Code is set in the monospaced face a little smaller, as it looks larger at the same size.
                chars.setProperty(QTextFormat::FontPixelSize, qRound(size * 0.9));
                changed = true;
            }
            if (quote > 0) {
                chars.setForeground(QColor(255, 255, 255, 215));
                chars.setFontItalic(true);
                changed = true;
            }
            if (changed) {
                edit.format = chars;
                edits.append(edit);
            }
        }
    }

    // Tables: a single thin rule between the cells, and room around each cell's text.
    for (auto* frame : part.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table || !m_formatted)
            continue;
        auto format = table->format();
        format.setBorderCollapse(true);
        format.setBorder(1);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderBrush(QColor(255, 255, 255, 70));
        format.setCellSpacing(0);
        format.setCellPadding(std::round(size * 0.4));
        format.setTopMargin(0);
        format.setBottomMargin(gap);
        table->setFormat(format);
    }

    QTextCursor cursor(&part);
    for (const auto& [position, format] : blocks) {
        cursor.setPosition(position);
        cursor.setBlockFormat(format);
    }
    // From the back, so that a replaced image does not move the places of the edits before it.
    for (auto edit = edits.crbegin(); edit != edits.crend(); ++edit) {
        cursor.setPosition(edit->position);
        cursor.setPosition(edit->position + edit->length, QTextCursor::KeepAnchor);
        if (edit->replace)
            cursor.insertText(edit->replacement, edit->format);
        else
            cursor.setCharFormat(edit->format);
    }
}

void MarkdownText::schedulePlainText()
{
    if (!m_plainTimer.isActive())
        m_plainTimer.start();
}

MarkdownChunks::MarkdownChunks(QObject* parent)
    : QAbstractListModel(parent)
{
    m_revealTimer.setTimerType(Qt::PreciseTimer);
    m_revealTimer.setInterval(16);
    connect(&m_revealTimer, &QTimer::timeout, this, &MarkdownChunks::revealNext);
}

void MarkdownChunks::setText(const QString& text)
{
    if (text == m_raw)
        return;
    if (text.startsWith(m_raw)) {
        append(text.sliced(m_raw.size()));
        return;
    }
    beginResetModel();
    m_raw.clear();
    m_starts.clear();
    m_shown = 0;
    m_revealTimer.stop();
    m_scan = {};
    m_scanned = 0;
    endResetModel();
    append(text);
    if (text.isEmpty())
        Q_EMIT textChanged();
}

void MarkdownChunks::append(const QString& piece)
{
    if (piece.isEmpty())
        return;
    if (m_starts.isEmpty())
        m_starts.append(0);
    // The last row on show is the open one, which this piece makes longer or closes.
    const bool openShown = m_shown == m_starts.size();
    m_raw += piece;
    for (auto end = m_raw.indexOf(u'\n', m_scanned); end >= 0; end = m_raw.indexOf(u'\n', m_scanned)) {
        if (MarkdownText::scanLine(m_scan, QStringView(m_raw).sliced(m_scanned, end - m_scanned)) && m_scanned > 0
            && m_scanned - m_starts.last() >= m_rowLength)
            m_starts.append(m_scanned);
        m_scanned = end + 1;
    }
    if (openShown && m_shown > 0) {
        const auto last = index(int(m_shown) - 1);
        Q_EMIT dataChanged(last, last, { MarkdownRole });
    }
    // Rows still waiting keep their pace: the new ones queue behind them.
    if (!m_revealTimer.isActive())
        revealNext();
    Q_EMIT textChanged();
}

void MarkdownChunks::revealNext()
{
    if (m_shown < m_starts.size()) {
        const auto row = int(m_shown);
        beginInsertRows({}, row, row);
        ++m_shown;
        endInsertRows();
    }
    if (m_shown < m_starts.size())
        m_revealTimer.start();
    else
        m_revealTimer.stop();
}

int MarkdownChunks::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_shown);
}

QVariant MarkdownChunks::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)
        || (role != MarkdownRole && role != Qt::DisplayRole))
        return {};
    const auto start = m_starts.at(index.row());
    const auto end = index.row() + 1 < m_starts.size() ? m_starts.at(index.row() + 1) : m_raw.size();
    return m_raw.sliced(start, end - start);
}

QHash<int, QByteArray> MarkdownChunks::roleNames() const
{
    return { { MarkdownRole, "markdown" } };
}
