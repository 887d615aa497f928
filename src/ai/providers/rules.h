#pragma once

// What the event rules of the dialects share; only the dialects' files include it.

#include "dialect.h"
#include "platform/json.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>

namespace DialectParts {

// A list whose elements are all objects; nothing otherwise.
template <typename JsonValue> auto objects(const JsonValue& value) -> std::optional<decltype(value.toArray())>
{
    if (!value.isArray())
        return std::nullopt;
    const auto array = value.toArray();
    for (const auto& element : array)
        if (!element.isObject())
            return std::nullopt;
    return array;
}

inline void appendText(QString& out, const QJsonValue& value)
{
    out += value.toString();
}

// Without a string of its own where the text is ASCII, as nearly every piece of a streamed answer is: a text that is
// ASCII in UTF-8 carries neither a byte order mark nor the marks of a rewritten document (see Json::Value).
inline void appendText(QString& out, const Json::Value& value)
{
    const auto utf8 = value.utf8();
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        out += QLatin1StringView(utf8.data(), qsizetype(utf8.size()));
    else
        out += value.toString();
}

}

// Gives a dialect its event rule for both kinds of JSON value from one template, `static EventOutcome rule(const
// Object& event, QString& out)` of the dialect.
template <typename Self> class DialectWithRule : public Dialect {
public:
    [[nodiscard]] EventOutcome read(const QJsonObject& event, QString& out) const final
    {
        return Self::rule(event, out);
    }
    [[nodiscard]] EventOutcome read(const Json::Value& event, QString& out) const final
    {
        return Self::rule(event, out);
    }
};
