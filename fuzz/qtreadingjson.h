#pragma once

// The journal's decoding rules as they were written for Qt's JSON reader, kept as the yardstick of ReadingJson::decode.

#include "cards/reading.h"
#include "support/qtjson.h"

#include <QJsonArray>
#include <QJsonObject>

namespace QtReadingJson {

using namespace Qt::StringLiterals;

// Integers must be whole numbers in range; a fractional number where an integer belongs fails.
inline std::optional<qint64> integer(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const auto a = value.toInteger(0);
    const auto b = value.toInteger(1);
    if (a != b)
        return std::nullopt;
    return a;
}

inline std::optional<QList<qint64>> integers(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<qint64> list;
    for (const auto& element : value.toArray()) {
        const auto n = integer(element);
        if (!n)
            return std::nullopt;
        list.append(*n);
    }
    return list;
}

inline std::optional<QString> string(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

inline std::optional<QUuid> uuid(const QJsonValue& value)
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

inline std::optional<QList<ChatMessage>> decodeChat(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<ChatMessage> messages;
    for (const auto& element : value.toArray()) {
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

inline bool isAbsent(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull();
}

inline std::optional<Reading> fromJson(const QJsonValue& value)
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
    const auto mode = Reading::modeFrom(*modeText);
    if (!mode)
        return std::nullopt;

    for (const auto& step : stepsValue.toArray()) {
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

// An optional text member: absent or null leaves `into` as it is, a wrong type fails.
inline bool optionalText(const QJsonObject& object, QLatin1StringView key, QString& into)
{
    const auto value = object.value(key);
    if (isAbsent(value))
        return true;
    const auto read = string(value);
    if (read)
        into = *read;
    return read.has_value();
}

// Who wrote an answer: "provider", "model" (texts) and "date" (a number), each optional.
inline bool readSource(const QJsonObject& object, AnswerSource& source)
{
    if (!optionalText(object, "provider"_L1, source.provider) || !optionalText(object, "model"_L1, source.model))
        return false;
    const auto date = object.value("date"_L1);
    if (isAbsent(date))
        return true;
    if (!date.isDouble())
        return false;
    source.date = date.toDouble();
    return true;
}

// "versions": a list of {text, provider, model, date}, exactly one of them without a text (the shown one, which is
// "interpretation"); an empty list is no versions.
inline bool readVersions(const QJsonValue& value, Reading& r)
{
    if (isAbsent(value))
        return true;
    if (!value.isArray())
        return false;
    std::optional<qsizetype> shown;
    for (const auto& element : value.toArray()) {
        if (!element.isObject())
            return false;
        const auto object = element.toObject();
        InterpretationVersion version;
        if (isAbsent(object.value("text"_L1))) {
            if (shown)
                return false;
            shown = r.versions.size();
            version.text = r.interpretation;
        } else if (!optionalText(object, "text"_L1, version.text)) {
            return false;
        }
        if (!readSource(object, version.source))
            return false;
        r.versions.append(version);
    }
    if (r.versions.isEmpty())
        return true;
    if (!shown)
        return false;
    r.shownVersion = *shown;
    return true;
}

// The keys this application added to the format (notes; the spread, significator and source of spreads other than
// three cards; the versions of an interpretation, and who wrote an answer and the marks of new versions in the
// conversation), under the same rules as the optional keys of the format: absent or null is absent, a wrong type
// fails. decode() reads the format alone, as a reader that knows nothing of them.
inline bool readAdditions(const QJsonObject& object, Reading& r)
{
    if (!readVersions(object.value("versions"_L1), r))
        return false;
    if (r.chat) {
        const auto messages = object.value("chat"_L1).toArray();
        for (qsizetype i = 0; i < r.chat->size(); ++i) {
            const auto message = messages.at(i).toObject();
            auto& into = (*r.chat)[i];
            if (!readSource(message, into.source) || !optionalText(message, "kind"_L1, into.kind))
                return false;
        }
    }
    const auto text = [&](const char* key, QString& into) {
        const auto value = object.value(QLatin1StringView(key));
        if (isAbsent(value))
            return true;
        const auto read = string(value);
        if (read)
            into = *read;
        return read.has_value();
    };
    if (!text("notes", r.notes) || !text("spread", r.spread) || !text("source", r.source))
        return false;
    const auto significator = object.value("significator"_L1);
    if (!isAbsent(significator)) {
        r.significator = integer(significator);
        if (!r.significator)
            return false;
    }
    return true;
}

inline std::optional<QList<Reading>> decode(const QByteArray& data, bool additions = false)
{
    QJsonParseError error;
    const auto document = TestSupport::qtRead(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<Reading> readings;
    for (const auto& element : document.array()) {
        auto reading = fromJson(element);
        if (!reading || (additions && !readAdditions(element.toObject(), *reading)))
            return std::nullopt;
        readings.append(std::move(*reading));
    }
    return readings;
}

}
