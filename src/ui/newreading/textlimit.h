#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <limits>
#include <optional>

class QTextDocument;

// Holds a text area to a number of characters. A text area lays out everything it is given before any change signal
// reaches QML, and a megabyte laid out with word wrap takes minutes: a cut in onTextChanged comes too late. So what
// brings much text at once (a paste, the X11 selection, an input method) is cut on its way in, and whatever else goes
// beyond the limit (typing in a full field) is taken back at the cursor, where it went in. (Qt Quick's text areas
// take no drops.)
class TextLimit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A TextEdit or TextArea.
    Q_PROPERTY(QObject* target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(int maximumLength READ maximumLength WRITE setMaximumLength NOTIFY maximumLengthChanged)
    // Something was cut; false again once the user edits the text below the limit, or after reset().
    Q_PROPERTY(bool shortened READ shortened NOTIFY shortenedChanged)

public:
    using QObject::QObject;

    [[nodiscard]] QObject* target() const { return m_target; }
    void setTarget(QObject* target);
    [[nodiscard]] int maximumLength() const { return m_maximumLength; }
    void setMaximumLength(int length);
    [[nodiscard]] bool shortened() const { return m_shortened; }
    Q_INVOKABLE void reset() { setShortened(false); }

Q_SIGNALS:
    void targetChanged();
    void maximumLengthChanged();
    void shortenedChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void enforce();

private:
    // Puts what fits of `text` in place of the selection, or at `position` (as a middle click does, which leaves the
    // selection alone). False when all of it fits: the text area then takes it in itself.
    bool takeIn(const QString& text, std::optional<int> position);
    [[nodiscard]] bool editable() const;
    void replace(int from, int to, const QString& text);
    // Undoes or redoes (`method` of the text area) until the text fits again.
    void step(const char* method);
    [[nodiscard]] QTextDocument* document() const;
    [[nodiscard]] int length() const;
    [[nodiscard]] int positionAt(const QPointF& point) const;
    void setShortened(bool shortened);

    QPointer<QObject> m_target;
    QMetaObject::Connection m_textChanged;
    int m_maximumLength = std::numeric_limits<int>::max();
    int m_lastLength = 0;
    bool m_shortened = false;
    bool m_stepping = false;
};
