#pragma once

// Qt's JSON reader as the yardstick of Json::Parser: the tests and the fuzz targets read the same bytes with both and
// compare what they make of them.

#include "platform/json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <cstring>

namespace TestSupport {

// Whether Qt's reader stopped at `end` behind a number it refused because it rounds to zero, which Json::Parser reads
// as 0; `start` is where the number begins. Qt refuses numbers out of range either way; a number below 1 cannot be too
// large, so the position of its first significant digit decides which way it is out of range.
inline bool underflowsBefore(const QByteArray& json, qsizetype end, qsizetype& start)
{
    start = end;
    const auto numberCharacter
        = [](char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; };
    while (start > 0 && numberCharacter(json[start - 1]))
        --start;
    qsizetype at = start;
    if (at < end && json[at] == '-')
        ++at;
    // The power of ten of the first digit that is not 0.
    qint64 integerDigits = 0;
    qint64 fractionDigits = 0;
    qint64 firstInteger = -1;
    qint64 firstFraction = -1;
    bool inFraction = false;
    for (; at < end && json[at] != 'e' && json[at] != 'E'; ++at) {
        const char c = json[at];
        if (c == '.') {
            inFraction = true;
        } else if (!inFraction) {
            if (firstInteger < 0 && c != '0')
                firstInteger = integerDigits;
            ++integerDigits;
        } else {
            if (firstFraction < 0 && c != '0')
                firstFraction = fractionDigits;
            ++fractionDigits;
        }
    }
    qint64 power = 0;
    if (firstInteger >= 0)
        power = integerDigits - 1 - firstInteger;
    else if (firstFraction >= 0)
        power = -(firstFraction + 1);
    else
        return false; // the number is 0
    qint64 exponent = 0;
    bool negative = false;
    if (at < end) {
        ++at;
        if (at < end && (json[at] == '-' || json[at] == '+'))
            negative = json[at++] == '-';
        if (at == end)
            return false; // an exponent without digits: malformed, not small
        for (; at < end; ++at)
            exponent = std::min<qint64>(exponent * 10 + (json[at] - '0'), 1000000000);
    }
    return power + (negative ? -exponent : exponent) < 0;
}

// The document as Qt's reader reads it, less the one documented difference: numbers that round to zero are taken as
// 0 instead of refusing the document.
inline QJsonDocument qtRead(QByteArray json, QJsonParseError* error)
{
    while (true) {
        const auto document = QJsonDocument::fromJson(json, error);
        qsizetype start = 0;
        if (error->error != QJsonParseError::IllegalNumber || !underflowsBefore(json, error->offset, start))
            return document;
        // Spaces may follow a number, so the number can become 0 in place.
        json[start] = '0';
        for (auto i = start + 1; i < error->offset; ++i)
            json[i] = ' ';
    }
}

inline std::optional<qint64> qtInteger(const QJsonValue& value)
{
    if (!value.isDouble() || value.toInteger(0) != value.toInteger(1))
        return std::nullopt;
    return value.toInteger();
}

// Whether both readers made the same of a value: types, texts, numbers to the bit, members (the last of a name) and
// elements.
inline bool sameAsQt(const Json::Value& ours, const QJsonValue& qt)
{
    switch (qt.type()) {
    case QJsonValue::Null:
        return ours.isNull();
    case QJsonValue::Bool:
        return ours.isBool() && ours.toBool() == qt.toBool();
    case QJsonValue::Double: {
        if (!ours.isNumber() || ours.toInteger() != qtInteger(qt))
            return false;
        const double a = ours.toDouble();
        const double b = qt.toDouble();
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    case QJsonValue::String:
        return ours.isString() && ours.toString() == qt.toString();
    case QJsonValue::Array: {
        if (!ours.isArray())
            return false;
        const auto array = qt.toArray();
        qsizetype index = 0;
        for (const auto element : ours.toArray()) {
            if (index >= array.size() || !sameAsQt(element, array.at(index)))
                return false;
            ++index;
        }
        return index == array.size();
    }
    case QJsonValue::Object: {
        if (!ours.isObject())
            return false;
        // Qt lists a name that begins with a byte order mark without it unless the name has an escape, but finds
        // members by the name as written. Names are compared without that mark; where that makes two names one, only
        // the number of members is compared.
        const auto listed = [](QString name) { return name.startsWith(QChar(0xFEFF)) ? name.sliced(1) : name; };
        bool ambiguous = false;
        QMap<QString, Json::Value> members;
        QSet<QByteArray> names; // as written, duplicates once
        for (const auto& member : ours.members()) {
            const auto name = listed(member.nameText());
            const auto written = QByteArray(member.name.data(), qsizetype(member.name.size()));
            ambiguous = ambiguous || (members.contains(name) && !names.contains(written));
            names.insert(written);
            members.insert(name, member.value);
        }
        const auto object = qt.toObject();
        QMap<QString, QJsonValue> theirs;
        for (auto it = object.begin(); it != object.end(); ++it) {
            const auto name = listed(it.key());
            ambiguous = ambiguous || theirs.contains(name);
            theirs.insert(name, it.value());
        }
        if (ambiguous)
            return names.size() == object.size();
        if (members.keys() != theirs.keys())
            return false;
        for (auto it = members.cbegin(); it != members.cend(); ++it)
            if (!sameAsQt(it.value(), theirs.value(it.key())))
                return false;
        return true;
    }
    case QJsonValue::Undefined:
        return ours.isUndefined();
    }
    return false;
}

}
