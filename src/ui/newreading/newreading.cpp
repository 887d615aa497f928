#include "newreading.h"

#include "platform/reducemotion.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// ω·t at which (1 + ωt)·e^(−ωt), the distance a critically damped spring still has to go, falls to 0.1 %.
constexpr qreal settledPhase = 9.2335;

bool isBlank(QChar c)
{
    // Line breaks are deliberately not trimmed: a pasted line break makes the field invalid, not silently accepted.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

}

std::optional<qint64> NewReading::parseNumber(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;

    bool negative = false;
    if (begin < end && (text[begin] == u'+' || text[begin] == u'-')) {
        negative = text[begin] == u'-';
        ++begin;
    }
    if (begin == end)
        return std::nullopt;

    // Accumulated on the negative side, which holds one more value than the positive one.
    qint64 value = 0;
    constexpr auto lowest = std::numeric_limits<qint64>::min();
    for (auto i = begin; i < end; ++i) {
        const auto c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    if (value == lowest)
        return std::nullopt;
    return -value;
}

std::optional<QList<qint64>> NewReading::numbers(const QStringList& inputs)
{
    QList<qint64> values;
    for (const auto& text : inputs) {
        if (const auto value = parseNumber(text))
            values.append(*value);
    }
    if (values.size() != 6)
        return std::nullopt;
    for (const auto n : values)
        if (n < 1 || n > largestNumber)
            return std::nullopt;
    return values;
}

bool NewReading::showsMessage(const QStringList& inputs)
{
    return std::none_of(inputs.begin(), inputs.end(), [](const QString& text) { return text.isEmpty(); })
        && !allValid(inputs);
}

bool NewReading::isWrongField(const QString& text)
{
    if (text.isEmpty())
        return false;
    const auto value = parseNumber(text);
    return !value || *value < 1 || *value > largestNumber;
}

QStringList NewReading::randomImpulses()
{
    QStringList texts;
    for (int i = 0; i < 6; ++i)
        texts.append(QString::number(QRandomGenerator::system()->bounded(1, 1000)));
    return texts;
}

QList<int> NewReading::shuffled(QList<int> deck)
{
    std::shuffle(deck.begin(), deck.end(), *QRandomGenerator::system());
    return deck;
}

CardPlacement NewReading::fanPosition(int index, int count, qreal width, bool gathered, bool drawn)
{
    if (gathered)
        return { width * 0.5 - cardWidth / 2, 40, 0 };
    const qreal last = std::max(count - 1, 1);
    const qreal spread = index / last * 2 - 1;
    return { index * (width - cardWidth) / last, 26 * spread * spread + 40 - (drawn ? drawnLift : 0), 12 * spread };
}

void NewReading::stackInOrder(const QVariantList& items)
{
    QQuickItem* previous = nullptr;
    for (const auto& value : items) {
        auto* item = qobject_cast<QQuickItem*>(value.value<QObject*>());
        if (!item)
            continue;
        if (previous && item->parentItem() == previous->parentItem())
            item->stackAfter(previous);
        previous = item;
    }
}

QStringList NewReading::modeLabels()
{
    return { Reading::modeLabel(Reading::Mode::numbers), Reading::modeLabel(Reading::Mode::deck) };
}

QStringList NewReading::formChoices()
{
    return modeLabels() << tr("Eigene Karten");
}

Reading NewReading::linked(Reading reading, const std::optional<Reading>& base)
{
    reading.parentID = base ? std::optional(base->baseID()) : std::nullopt;
    return reading;
}

std::optional<Reading> NewReading::readingOf(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<Reading>())
        return std::nullopt;
    return value.value<Reading>();
}

QVariant NewReading::fromNumbers(const QStringList& inputs, const QString& question, const QVariant& base)
{
    const auto values = numbers(inputs);
    if (!values)
        return {};
    const auto reading = Reading::fromNumbers(*values, question.trimmed());
    return reading ? QVariant::fromValue(linked(*reading, readingOf(base))) : QVariant();
}

QVariant NewReading::fromDeck(const QList<int>& cards, const QString& question, const QVariant& base)
{
    const auto reading = Reading::fromDeck(QList<qint64>(cards.begin(), cards.end()), question.trimmed());
    return reading ? QVariant::fromValue(linked(*reading, readingOf(base))) : QVariant();
}

QVariant NewReading::fromOwnCards(const QList<int>& cards, const QString& question, const QVariant& base)
{
    // Stored as a deck reading ("Mischen & Ziehen"): the journal file knows only the two modes, and older versions of
    // the app reject a reading of any other, which would cost the user the whole journal. The deck rule is also the
    // one that fits: quintessence and root from the card numbers as laid.
    return fromDeck(cards, question, base);
}

int NewReading::springDuration(qreal period)
{
    return qRound(settledPhase * period / (2 * M_PI) * 1000);
}

qreal NewReading::criticallyDamped(qreal progress)
{
    // x(t) = 1 − (1 + ωt)·e^(−ωt) from rest, cut where it has settled and stretched to end exactly at 1, so the
    // animation stops without a visible jump.
    static const qreal end = 1 - (1 + settledPhase) * std::exp(-settledPhase);
    const auto phase = settledPhase * std::clamp(progress, 0.0, 1.0);
    return (1 - (1 + phase) * std::exp(-phase)) / end;
}

QEasingCurve NewReading::springEasing()
{
    QEasingCurve curve;
    curve.setCustomType(&criticallyDamped);
    return curve;
}

bool NewReading::reduceMotion()
{
    return ReduceMotion::requested();
}

void TextLimit::setTarget(QObject* target)
{
    if (m_target == target)
        return;
    if (m_target) {
        m_target->removeEventFilter(this);
        disconnect(m_textChanged);
    }
    m_target = target;
    if (m_target) {
        m_target->installEventFilter(this);
        m_textChanged = connect(m_target, SIGNAL(textChanged()), this, SLOT(enforce()));
        m_lastLength = length();
    }
    Q_EMIT targetChanged();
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
        if (length < m_lastLength && length < m_maximumLength)
            setShortened(false);
        m_lastLength = length;
        return;
    }
    // What went in last, in front of the cursor, goes out again; text that never came by the cursor (set from
    // outside) loses its end.
    const auto excess = length - m_maximumLength;
    int to = m_target->property("cursorPosition").toInt();
    int from = to - excess;
    if (from < 0) {
        from = m_maximumLength;
        to = length;
    }
    if (document->characterAt(from).isLowSurrogate() && from > 0 && document->characterAt(from - 1).isHighSurrogate())
        --from;
    m_lastLength = length - (to - from);
    setShortened(true);
    replace(from, to, QString());
}
