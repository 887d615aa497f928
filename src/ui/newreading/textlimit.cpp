/*
 * Keeps a text area's document at or below maximumLength characters by watching the target through
 * an event filter and its textChanged signal. Pastes, middle-click selection pastes and
 * input-method commits are cut before the area takes them (takeIn and the InputMethod branch).
 * Whatever still lands over the limit is removed by enforce() just before the cursor. Undo and
 * redo keys are run by step(), whose m_stepping flag keeps enforce() out until the walk through
 * the history ends. m_lastLength lets enforce() tell a shrinking text from a growing one when it
 * clears shortened.
 */
#include "textlimit.h"

#include "cards/reading.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QQuickTextDocument>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

void TextLimit::setTarget(QObject* target)
{
    if (m_target == target)
        return;
    // The old target loses both the filter and the connection, so it is no longer limited once it
    // has been replaced.
    if (m_target) {
        m_target->removeEventFilter(this);
        disconnect(m_textChanged);
    }
    m_target = target;
    if (m_target) {
        m_target->installEventFilter(this);
        // This is a string-based connect, since the target is a plain QObject. It yields no
        // connection if the target has no textChanged().
        m_textChanged = connect(m_target, SIGNAL(textChanged()), this, SLOT(enforce()));
        m_lastLength = length();
    }
    Q_EMIT targetChanged();
    // A target that already holds too much is cut at once.
    enforce();
}

void TextLimit::setMaximumLength(int length)
{
    if (m_maximumLength == length)
        return;
    m_maximumLength = std::max(length, 0);
    Q_EMIT maximumLengthChanged();
    enforce();
}

void TextLimit::setShortened(bool shortened)
{
    if (m_shortened == shortened)
        return;
    m_shortened = shortened;
    Q_EMIT shortenedChanged();
}

QTextDocument* TextLimit::document() const
{
    if (!m_target)
        return nullptr;
    const auto* document = qobject_cast<QQuickTextDocument*>(m_target->property("textDocument").value<QObject*>());
    return document ? document->textDocument() : nullptr;
}

int TextLimit::length() const
{
    const auto* document = this->document();
    // Without the paragraph separator every document ends in.
    return document ? document->characterCount() - 1 : 0;
}

int TextLimit::positionAt(const QPointF& point) const
{
    // The position stays -1 if the call fails, and takeIn() then falls back to the cursor
    // position.
    int position = -1;
    QMetaObject::invokeMethod(
        m_target, "positionAt", Q_RETURN_ARG(int, position), Q_ARG(qreal, point.x()), Q_ARG(qreal, point.y()));
    return position;
}

void TextLimit::replace(int from, int to, const QString& text)
{
    QTextCursor cursor(document());
    // One step to undo, as the text area's own paste is.
    cursor.beginEditBlock();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.insertText(text);
    cursor.endEditBlock();
}

bool TextLimit::editable() const
{
    return document() && !m_target->property("readOnly").toBool();
}

bool TextLimit::takeIn(const QString& text, std::optional<int> position)
{
    auto from = m_target->property("selectionStart").toInt();
    auto to = m_target->property("selectionEnd").toInt();
    if (position)
        from = to = *position >= 0 ? *position : m_target->property("cursorPosition").toInt();
    // Room is the limit less the text that stays once the selection is replaced. With a limit of
    // 10, a length of 8 and 3 characters selected, room is 5. A 4-character paste returns false
    // and the area pastes it itself, while a 7-character paste is cut here.
    const auto room = m_maximumLength - (length() - (to - from));
    if (text.size() <= room)
        return false;
    const auto fitting = text.left(Reading::cutPosition(text, room));
    replace(from, to, fitting);
    m_target->setProperty("cursorPosition", from + int(fitting.size()));
    setShortened(true);
    return true;
}

bool TextLimit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_target)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!editable())
            break;
        // The key is consumed only when the text was cut; otherwise the area pastes as usual.
        if (key->matches(QKeySequence::Paste))
            return takeIn(QGuiApplication::clipboard()->text(QClipboard::Clipboard), std::nullopt);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
            step(key->matches(QKeySequence::Undo) ? "undo" : "redo");
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        // X11 pastes its selection on a middle click.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() && editable())
            return takeIn(QGuiApplication::clipboard()->text(QClipboard::Selection), positionAt(mouse->position()));
        break;
    }
    case QEvent::InputMethod: {
        auto* input = static_cast<QInputMethodEvent*>(event);
        if (input->commitString().isEmpty() || !editable())
            break;
        const auto selected = m_target->property("selectionEnd").toInt() - m_target->property("selectionStart").toInt();
        // The commit replaces the selection and replacementLength characters, so both are given
        // back as room.
        const auto room = m_maximumLength - (length() - selected - input->replacementLength());
        if (input->commitString().size() > room) {
            input->setCommitString(input->commitString().left(Reading::cutPosition(input->commitString(), room)),
                input->replacementStart(), input->replacementLength());
            setShortened(true);
        }
        break;
    }
    default:
        break;
    }
    return false;
}

void TextLimit::step(const char* method)
{
    // A keystroke into a full field leaves two steps in the history: the keystroke and its removal. Undo and redo go
    // past both; stopping in between would bring back what did not fit, remove it again as a new edit, and never get
    // any further back.
    auto* document = this->document();
    const auto available
        = qstrcmp(method, "undo") == 0 ? &QTextDocument::isUndoAvailable : &QTextDocument::isRedoAvailable;
    m_stepping = true;
    do
        QMetaObject::invokeMethod(m_target, method);
    while (length() > m_maximumLength && (document->*available)());
    m_stepping = false;
    enforce();
}

void TextLimit::enforce()
{
    auto* document = this->document();
    if (!document || m_stepping)
        return;
    const auto length = this->length();
    if (length <= m_maximumLength) {
        // Shortened is cleared only when the text shrank and is below the limit, so a field
        // exactly at the limit keeps it.
        if (length < m_lastLength && length < m_maximumLength)
            setShortened(false);
        m_lastLength = length;
        return;
    }
    // What went in last, in front of the cursor, goes out again; text that never came by the cursor (set from
    // outside) loses its end.
    const auto excess = length - m_maximumLength;
    int to = m_target->property("cursorPosition").toInt();
    // With a limit of 10, a length of 13 and the cursor at 12, characters 9 to 12 go. With the
    // cursor at 1, from would be -2, so the last three characters go instead.
    int from = to - excess;
    if (from < 0) {
        from = m_maximumLength;
        to = length;
    }
    // A cut that would start inside a surrogate pair starts one earlier and takes the whole
    // character.
    if (document->characterAt(from).isLowSurrogate() && from > 0 && document->characterAt(from - 1).isHighSurrogate())
        --from;
    // This is set before replace(). If the edit's textChanged runs enforce() again, it finds the
    // length not below m_lastLength and leaves shortened set.
    m_lastLength = length - (to - from);
    setShortened(true);
    replace(from, to, QString());
}
