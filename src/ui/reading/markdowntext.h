#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QTextDocument>
#include <QTimer>
#include <QtQml/qqml.h>
#include <QtQml/qqmlparserstatus.h>

// Shows a model's Markdown answer formatted in a TextEdit's document, while the raw text stays the source of truth.
//
// Safe: no HTML is interpreted, an image shows as its alt text (nothing is ever loaded), and only http(s) links stay
// links. Incremental: the text is cut into top-level chunks at blank lines, and a streamed piece re-renders only the
// last, open chunk, so a long answer is never parsed or laid out again as a whole.
class MarkdownText : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The document of the TextEdit that shows the text: `textDocument` of a TextEdit whose own text stays empty.
    Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY documentChanged)
    // The raw Markdown. Setting a text that continues the current one renders only what changed.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // False shows the text as it is, without reading Markdown (what the user typed).
    Q_PROPERTY(bool formatted READ formatted WRITE setFormatted NOTIFY styleChanged)
    // The room below the text's last block. A document leaves it out of its height; a chunk shown above another
    // adds it, so that the chunks of a streaming answer stand as far apart as in the finished one.
    Q_PROPERTY(qreal trailingMargin READ trailingMargin NOTIFY trailingMarginChanged)
    // The TextEdit's font: the base of headings and code.
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY styleChanged)
    // Extra space between the lines of a paragraph, in pixels.
    Q_PROPERTY(qreal lineSpacing READ lineSpacing WRITE setLineSpacing NOTIFY styleChanged)
    // Headings and links.
    Q_PROPERTY(QColor accentColor READ accentColor WRITE setAccentColor NOTIFY styleChanged)
    Q_PROPERTY(QString headingFamily READ headingFamily WRITE setHeadingFamily NOTIFY styleChanged)
    // The text as a screen reader should hear it: formatted, without Markdown's markers. While a text streams in it
    // follows a few times a second rather than with every piece.
    Q_PROPERTY(QString plainText READ plainText NOTIFY plainTextChanged)
    // False while a long text is still being rendered, a slice per frame.
    Q_PROPERTY(bool rendered READ rendered NOTIFY renderedChanged)

public:
    explicit MarkdownText(QObject* parent = nullptr);

    [[nodiscard]] QQuickTextDocument* document() const { return m_document; }
    void setDocument(QQuickTextDocument* document);
    // Renders into a document of one's own instead of a TextEdit's.
    void setTextDocument(QTextDocument* document);
    [[nodiscard]] QString text() const { return m_raw; }
    void setText(const QString& text);
    [[nodiscard]] bool formatted() const { return m_formatted; }
    void setFormatted(bool formatted);
    [[nodiscard]] qreal trailingMargin() const { return m_trailingMargin; }
    [[nodiscard]] QFont font() const { return m_font; }
    void setFont(const QFont& font);
    [[nodiscard]] qreal lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(qreal spacing);
    [[nodiscard]] QColor accentColor() const { return m_accent; }
    void setAccentColor(const QColor& color);
    [[nodiscard]] QString headingFamily() const { return m_headingFamily; }
    void setHeadingFamily(const QString& family);
    [[nodiscard]] QString plainText() const { return m_plain; }
    [[nodiscard]] bool rendered() const { return m_rendered; }

    Q_INVOKABLE void append(const QString& piece);

    void classBegin() override { m_complete = false; }
    void componentComplete() override;

    // Opens a clicked link in the browser, but only an http(s) one; tells whether it did.
    Q_INVOKABLE static bool openLink(const QString& link);

    // Where the top-level chunks of a Markdown text begin: after a blank line, at a line that starts a new block
    // at the left margin, outside a fenced code block, and not inside a loose list. A last line without its line
    // feed is not looked at yet: how it is read can depend on how it ends. Exposed for the tests.
    [[nodiscard]] static QList<qsizetype> chunkStarts(const QString& markdown);

    // The longest line and the most lines of one chunk that a screen shows. Laying out a megabyte-long line or a
    // table of thousands of rows would hold the window's thread for seconds to minutes; the stored, copied and
    // exported text stay whole, and the screen says so where it shows less.
    static constexpr qsizetype longestShownLine = 2000;
    static constexpr qsizetype mostShownLines = 1000;
    // A table's rows cost far more to lay out than lines of text.
    static constexpr qsizetype mostShownTableRows = 100;
    // What the screen shows of a chunk: lines cut to longestShownLine, at most mostShownLines of them and at most
    // mostShownTableRows that begin with "|". `cut` tells whether anything was left out. Exposed for the tests.
    [[nodiscard]] static QString shownPart(QStringView chunk, bool* cut);

    // What the line scanner knows at the start of a line.
    struct Scan {
        bool inFence = false;
        QChar fenceChar;
        qsizetype fenceLength = 0;
        bool previousBlank = false;
        bool hasList = false;
    };
    // Feeds one complete line to the scanner; true when a new chunk begins at it.
    static bool scanLine(Scan& scan, QStringView line);

Q_SIGNALS:
    void documentChanged();
    void textChanged();
    void styleChanged();
    void plainTextChanged();
    void renderedChanged();
    void trailingMarginChanged();

private:
    struct Chunk {
        qsizetype rawStart = 0;
        int docStart = 0;
    };

    // Adds to the text; a piece of a stream may wait for the next render of a long chunk, a new text never does.
    void grow(const QString& piece, bool streamed);
    // Renders what is not shown yet: the chunks completed since, then the open one.
    void catchUp(bool streamedPiece);
    // Renders the chunks that complete lines have closed; false when it stopped after a slice of a long text.
    bool scanNewLines();
    void setRendered(bool rendered);
    void rerenderAll();
    void renderOpenChunk();
    void renderChunk(const Chunk& chunk, const QString& markdown) const;
    void polish(QTextDocument& part) const;
    void updateTrailingMargin();
    void schedulePlainText();

    QPointer<QQuickTextDocument> m_document;
    QPointer<QTextDocument> m_target;
    QString m_raw;
    QList<Chunk> m_chunks;
    Scan m_scan;
    qsizetype m_scanned = 0;
    // Nothing is rendered while QML is still setting the properties one by one.
    bool m_complete = true;
    bool m_formatted = true;
    qreal m_trailingMargin = 0;
    QFont m_font;
    qreal m_lineSpacing = 0;
    QColor m_accent { 212, 175, 55 };
    QString m_headingFamily;
    QString m_plain;
    bool m_rendered = true;
    QTimer m_plainTimer;
    // Continues rendering later: the next slice of a long text, or a long open chunk (a list or a paragraph that
    // never ends), which is rendered a few times a second rather than with every piece, so that its cost does not
    // grow with the square of its length.
    QTimer m_renderTimer;
};

// A streaming answer as rows of whole chunks, for a view that shows each row in an item of its own: a growing answer
// then changes only its last item, and the view never lays out or syncs the whole answer again. A row is closed at
// the first chunk boundary once it holds rowLength characters, so that a long answer makes a few items, which a view
// can leave undrawn while they lie out of sight. Rows that come together (a long answer arriving at once) are handed
// to the view one per frame, so that making and laying out their items never holds the window for long; the view
// shows the complete answer in one text of its own anyway.
class MarkdownChunks : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    enum Role { MarkdownRole = Qt::UserRole + 1 };

    explicit MarkdownChunks(QObject* parent = nullptr);

    [[nodiscard]] QString text() const { return m_raw; }
    void setText(const QString& text);
    Q_INVOKABLE void append(const QString& piece);
    // The fewest characters of a row before the next chunk opens another: 0 gives every chunk a row of its own.
    [[nodiscard]] qsizetype rowLength() const { return m_rowLength; }
    void setRowLength(qsizetype length) { m_rowLength = length; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void textChanged();

private:
    // Gives the view the next row, and comes back a frame later while more wait.
    void revealNext();

    QString m_raw;
    QList<qsizetype> m_starts;
    // The rows the view has been given so far.
    qsizetype m_shown = 0;
    QTimer m_revealTimer;
    MarkdownText::Scan m_scan;
    qsizetype m_scanned = 0;
    // About a screenful of text at the interpretation's width.
    qsizetype m_rowLength = 3000;
};
