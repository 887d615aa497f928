// The reading's JSON form is written by hand: QJsonObject sorts its keys, and the file keeps them in record order.

#include "reading.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

void appendString(QByteArray& out, const QString& text)
{
    static constexpr char hex[] = "0123456789abcdef";
    const auto utf8 = text.toUtf8();
    out += '"';
    qsizetype clean = 0; // start of the run that needs no escaping
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(utf8.constData() + clean, i - clean);
        clean = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 0xf];
        }
    }
    out.append(utf8.constData() + clean, utf8.size() - clean);
    out += '"';
}

void appendUuid(QByteArray& out, const QUuid& uuid)
{
    out += '"';
    out += uuid.toByteArray(QUuid::WithoutBraces).toUpper();
    out += '"';
}

void appendIntegers(QByteArray& out, const QList<qint64>& list)
{
    out += '[';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            out += ',';
        out += QByteArray::number(list[i]);
    }
    out += ']';
}

// Every key but the first ("id") follows a value.
void appendKey(QByteArray& out, const char* key)
{
    out += ",\"";
    out += key;
    out += "\":";
}

// Integers must be whole numbers in range; a fractional number where an integer belongs fails.
std::optional<qint64> integer(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const auto a = value.toInteger(0);
    const auto b = value.toInteger(1);
    if (a != b)
        return std::nullopt;
    return a;
}

std::optional<QList<qint64>> integers(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    const auto array = value.toArray();
    QList<qint64> list;
    list.reserve(array.size());
    for (const auto& element : array) {
        const auto n = integer(element);
        if (!n)
            return std::nullopt;
        list.append(*n);
    }
    return list;
}

std::optional<QString> string(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QUuid> uuid(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const auto text = value.toString();
    if (text.size() != 36)
        return std::nullopt;
    const auto parsed = QUuid::fromString(text);
    if (parsed.isNull() && text != u"00000000-0000-0000-0000-000000000000")
        return std::nullopt;
    return parsed;
}

std::optional<QList<ChatMessage>> decodeChat(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    const auto array = value.toArray();
    QList<ChatMessage> messages;
    messages.reserve(array.size());
    for (const auto& element : array) {
        if (!element.isObject())
            return std::nullopt;
        const auto object = element.toObject();
        const auto roleText = string(object.value("role"_L1));
        const auto text = string(object.value("text"_L1));
        if (!roleText || !text)
            return std::nullopt;
        const auto role = ChatMessage::roleFrom(*roleText);
        if (!role)
            return std::nullopt;
        messages.append({ *role, *text });
    }
    return messages;
}

bool isAbsent(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull();
}

}

void Reading::appendJson(QByteArray& out) const
{
    out += "{\"id\":";
    appendUuid(out, id);
    appendKey(out, "date");
    out += QByteArray::number(date, 'f', QLocale::FloatingPointShortest);
    appendKey(out, "question");
    appendString(out, question);
    appendKey(out, "mode");
    appendString(out, modeText(mode));
    appendKey(out, "numbers");
    appendIntegers(out, numbers);
    appendKey(out, "cards");
    appendIntegers(out, cards);
    appendKey(out, "essence");
    out += QByteArray::number(essence);
    if (root) {
        appendKey(out, "root");
        out += QByteArray::number(*root);
    }
    appendKey(out, "steps");
    out += '[';
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (i > 0)
            out += ',';
        appendString(out, steps[i]);
    }
    out += ']';
    appendKey(out, "interpretation");
    appendString(out, interpretation);
    if (parentID) {
        appendKey(out, "parentID");
        appendUuid(out, *parentID);
    }
    if (chat) {
        appendKey(out, "chat");
        out += '[';
        for (qsizetype i = 0; i < chat->size(); ++i) {
            const auto& message = chat->at(i);
            if (i > 0)
                out += ',';
            out += "{\"role\":";
            appendString(out, ChatMessage::roleText(message.role));
            out += ",\"text\":";
            appendString(out, message.text);
            out += '}';
        }
        out += ']';
    }
    out += '}';
}

QByteArray Reading::toJson() const
{
    QByteArray out;
    appendJson(out);
    return out;
}

std::optional<Reading> Reading::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const auto object = value.toObject();

    Reading r;
    const auto id = uuid(object.value("id"_L1));
    const auto date = object.value("date"_L1);
    const auto question = string(object.value("question"_L1));
    const auto modeText = string(object.value("mode"_L1));
    const auto numbers = integers(object.value("numbers"_L1));
    const auto cards = integers(object.value("cards"_L1));
    const auto essence = integer(object.value("essence"_L1));
    const auto interpretation = string(object.value("interpretation"_L1));
    const auto stepsValue = object.value("steps"_L1);
    if (!id || !date.isDouble() || !question || !modeText || !numbers || !cards || !essence || !interpretation
        || !stepsValue.isArray())
        return std::nullopt;
    const auto mode = modeFrom(*modeText);
    if (!mode)
        return std::nullopt;

    const auto stepsArray = stepsValue.toArray();
    r.steps.reserve(stepsArray.size());
    for (const auto& step : stepsArray) {
        if (!step.isString())
            return std::nullopt;
        r.steps.append(step.toString());
    }

    const auto rootValue = object.value("root"_L1);
    if (!isAbsent(rootValue)) {
        r.root = integer(rootValue);
        if (!r.root)
            return std::nullopt;
    }
    const auto parentValue = object.value("parentID"_L1);
    if (!isAbsent(parentValue)) {
        r.parentID = uuid(parentValue);
        if (!r.parentID)
            return std::nullopt;
    }
    const auto chatValue = object.value("chat"_L1);
    if (!isAbsent(chatValue)) {
        r.chat = decodeChat(chatValue);
        if (!r.chat)
            return std::nullopt;
    }

    r.id = *id;
    r.date = date.toDouble();
    r.question = *question;
    r.mode = *mode;
    r.numbers = *numbers;
    r.cards = *cards;
    r.essence = *essence;
    r.interpretation = *interpretation;
    return r;
}

QByteArray ReadingJson::encode(const QList<Reading>& readings)
{
    QByteArray out;
    out += '[';
    for (qsizetype i = 0; i < readings.size(); ++i) {
        if (i > 0)
            out += ',';
        readings[i].appendJson(out);
    }
    out += ']';
    return out;
}

std::optional<QList<Reading>> ReadingJson::decode(const QByteArray& data)
{
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    const auto array = document.array();
    QList<Reading> readings;
    readings.reserve(array.size());
    for (const auto& element : array) {
        auto reading = Reading::fromJson(element);
        if (!reading)
            return std::nullopt;
        readings.append(std::move(*reading));
    }
    return readings;
}
