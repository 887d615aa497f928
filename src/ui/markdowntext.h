#pragma once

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
    [[nodiscard]] QFont font() const { return m_font; }
    void setFont(const QFont& font);
    [[nodiscard]] qreal lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(qreal spacing);
    [[nodiscard]] QColor accentColor() const { return m_accent; }
    void setAccentColor(const QColor& color);
    [[nodiscard]] QString headingFamily() const { return m_headingFamily; }
    void setHeadingFamily(const QString& family);
    [[nodiscard]] QString plainText() const { return m_plain; }

    Q_INVOKABLE void append(const QString& piece);

    void classBegin() override { m_complete = false; }
    void componentComplete() override;

    // Opens a clicked link in the browser, but only an http(s) one; tells whether it did.
    Q_INVOKABLE static bool openLink(const QString& link);

    // Where the top-level chunks of a Markdown text begin: after a blank line, at a line that starts a new block
    // at the left margin, outside a fenced code block, and not inside a loose list. Exposed for the tests.
    [[nodiscard]] static QList<qsizetype> chunkStarts(const QString& markdown);

Q_SIGNALS:
    void documentChanged();
    void textChanged();
    void styleChanged();
    void plainTextChanged();

private:
    // What the line scanner knows at the start of a line.
    struct Scan {
        bool inFence = false;
        QChar fenceChar;
        qsizetype fenceLength = 0;
        bool previousBlank = false;
        bool hasList = false;
    };
    struct Chunk {
        qsizetype rawStart = 0;
        int docStart = 0;
    };

    // Feeds one complete line to the scanner; true when a new chunk begins at it.
    static bool scanLine(Scan& scan, QStringView line);
    // Adds to the text; a piece of a stream may wait for the next render of a long chunk, a whole text never does.
    void grow(const QString& piece, bool whole);
    void scanNewLines();
    void rerenderAll();
    void renderOpenChunk();
    void renderChunk(const Chunk& chunk, const QString& markdown) const;
    void polish(QTextDocument& part, bool atStart) const;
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
    QFont m_font;
    qreal m_lineSpacing = 0;
    QColor m_accent { 212, 175, 55 };
    QString m_headingFamily;
    QString m_plain;
    QTimer m_plainTimer;
    // A long open chunk (a list or a paragraph that never ends) is rendered a few times a second rather than with
    // every piece, so its cost does not grow with the square of its length.
    QTimer m_renderTimer;
};
