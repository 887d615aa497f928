// The journal walked once with simdjson's On-Demand reader. Every value of the document is visited, so that a document
// is only taken here when it is strict JSON throughout; what it takes decodes by the same rules as the full way in
// readingjson.cpp, and what it refuses goes that way. A member it does not know refuses the document: a key added to
// the reading's JSON form without its place here only makes journals holding it take the slower full way.

#include "readingondemand.h"

#include "platform/json.h"

#include <QUuid>
#include <atomic>
#include <cmath>
#include <cstring>
#include <simdjson.h>

namespace ReadingJson {

namespace {

namespace od = simdjson::ondemand;
using simdjson::SUCCESS;

// The end of the document being walked, as far as it may be read.
thread_local const char* inputEnd = nullptr;

void appendUtf8(QByteArray& out, char32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// The escapes of a string from `at` (on its first backslash) to its closing quote, written out as UTF-8 into `out`;
// false for an escape that strict JSON does not know or a half of a surrogate pair alone, which the full way reads
// as Qt did.
bool unescape(const char* at, QByteArray& out)
{
    const auto unitAt = [](const char* from) {
        return from < inputEnd ? Json::hexUnit(QByteArrayView(from, inputEnd - from), 0) : -1;
    };
    for (;;) {
        const auto* quote = static_cast<const char*>(std::memchr(at, '"', size_t(inputEnd - at)));
        if (!quote)
            return false;
        const auto* slash = static_cast<const char*>(std::memchr(at, '\\', size_t(quote - at)));
        if (!slash) {
            out.append(at, quote - at);
            return true;
        }
        out.append(at, slash - at);
        at = slash + 2;
        switch (slash[1]) {
        case '"':
        case '\\':
        case '/':
            out += slash[1];
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
            const int unit = unitAt(at);
            if (unit < 0)
                return false;
            at += 4;
            char32_t code = char32_t(unit);
            if (unit >= 0xDC00 && unit <= 0xDFFF)
                return false;
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                const int low = at[0] == '\\' && at[1] == 'u' ? unitAt(at + 2) : -1;
                if (low < 0xDC00 || low > 0xDFFF)
                    return false;
                at += 6;
                code = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
            }
            appendUtf8(out, code);
            break;
        }
        default:
            return false;
        }
    }
}

// A string read from where it lies in the document: no copy into simdjson's buffer of strings, which would grow as
// large as all texts of the journal together.
bool text(od::value value, QString& into)
{
    od::raw_json_string raw;
    if (value.get_raw_json_string().get(raw) != SUCCESS)
        return false;
    const char* at = raw.raw();
    const auto* quote = static_cast<const char*>(std::memchr(at, '"', size_t(inputEnd - at)));
    if (!quote)
        return false;
    QByteArrayView utf8(at, quote - at);
    thread_local QByteArray unescaped;
    if (utf8.contains('\\')) {
        unescaped.clear();
        if (!unescape(at, unescaped))
            return false;
        utf8 = unescaped;
    }
    // A byte order mark at the start is kept or dropped by whether it was escaped: the full way knows.
    if (utf8.startsWith("\xEF\xBB\xBF"))
        return false;
    into = QString::fromUtf8(utf8);
    return true;
}

// Absent stays absent: null leaves `into` as it is.
bool optionalText(od::value value, QString& into)
{
    bool null = false;
    if (value.is_null().get(null) != SUCCESS)
        return false;
    return null || text(value, into);
}

bool number(od::value value, double& into)
{
    od::number n;
    if (value.get_number().get(n) != SUCCESS)
        return false;
    const double d = n.as_double();
    into = d == 0 ? 0 : d; // never -0, as Qt keeps a whole number
    return true;
}

// A whole number within 64 bits, however it is written.
bool integer(od::value value, qint64& into)
{
    od::number n;
    if (value.get_number().get(n) != SUCCESS)
        return false;
    if (n.is_int64()) {
        into = n.get_int64();
        return true;
    }
    if (!n.is_double())
        return false;
    const double d = n.get_double();
    if (!(d >= -0x1p63 && d < 0x1p63) || std::trunc(d) != d)
        return false;
    into = qint64(d);
    return true;
}

bool integers(od::value value, QList<qint64>& into)
{
    od::array array;
    if (value.get_array().get(array) != SUCCESS)
        return false;
    for (auto element : array) {
        od::value v;
        qint64 n = 0;
        if (element.get(v) != SUCCESS || !integer(v, n))
            return false;
        into.append(n);
    }
    return true;
}

bool uuid(od::value value, QUuid& into)
{
    std::string_view utf8;
    if (value.get_string().get(utf8) != SUCCESS || utf8.size() != 36)
        return false;
    const QLatin1StringView text(utf8.data(), qsizetype(utf8.size()));
    into = QUuid::fromString(text);
    return !into.isNull() || text == QLatin1StringView("00000000-0000-0000-0000-000000000000");
}

// One of the fixed texts of a mode or a role, as its index in `texts`.
bool fixed(od::value value, std::initializer_list<std::string_view> texts, int& into)
{
    std::string_view utf8;
    if (value.get_string().get(utf8) != SUCCESS)
        return false;
    int i = 0;
    for (const auto candidate : texts) {
        if (utf8 == candidate) {
            into = i;
            return true;
        }
        ++i;
    }
    return false;
}

// The members of an object, each of a name in `names` and at most once: `take` is given each member's index in
// `names` and its value and says whether it decoded. A member named twice or of another name refuses the object: the
// full way knows which one counts, and what a newer version wrote that this walk does not know.
template <typename Take> bool members(od::value value, std::initializer_list<std::string_view> names, Take&& take)
{
    od::object object;
    if (value.get_object().get(object) != SUCCESS)
        return false;
    quint32 seen = 0;
    for (auto member : object) {
        od::field field;
        std::string_view key;
        if (std::move(member).get(field) != SUCCESS || field.unescaped_key().get(key) != SUCCESS)
            return false;
        int index = 0;
        for (const auto name : names) {
            if (key == name)
                break;
            ++index;
        }
        if (index == int(names.size()) || (seen & (1u << index)))
            return false;
        seen |= 1u << index;
        if (!take(index, field.value()))
            return false;
    }
    return true;
}

// "provider", "model" and "date" of who wrote an answer, the first three names of its object.
bool source(int member, od::value value, AnswerSource& into)
{
    switch (member) {
    case 0:
        return optionalText(value, into.provider);
    case 1:
        return optionalText(value, into.model);
    default: {
        bool null = false;
        if (value.is_null().get(null) != SUCCESS)
            return false;
        if (null)
            return true;
        double date = 0;
        if (!number(value, date))
            return false;
        into.date = date;
        return true;
    }
    }
}

bool chat(od::value value, QList<ChatMessage>& into)
{
    od::array array;
    if (value.get_array().get(array) != SUCCESS)
        return false;
    for (auto element : array) {
        od::value v;
        if (element.get(v) != SUCCESS)
            return false;
        ChatMessage message;
        bool hasRole = false;
        bool hasText = false;
        const bool decoded
            = members(v, { "provider", "model", "date", "role", "text", "kind" }, [&](int member, od::value m) {
                  switch (member) {
                  case 3: {
                      int role = 0;
                      hasRole = fixed(m, { "user", "assistant" }, role);
                      message.role = role ? ChatMessage::Role::assistant : ChatMessage::Role::user;
                      return hasRole;
                  }
                  case 4:
                      return hasText = text(m, message.text);
                  case 5:
                      return optionalText(m, message.kind);
                  default:
                      return source(member, m, message.source);
                  }
              });
        if (!decoded || !hasRole || !hasText)
            return false;
        into.append(std::move(message));
    }
    return true;
}

// The versions, the shown one without its text; nothing shown when there are none.
bool versions(od::value value, QList<InterpretationVersion>& into, std::optional<qsizetype>& shown)
{
    od::array array;
    if (value.get_array().get(array) != SUCCESS)
        return false;
    for (auto element : array) {
        od::value v;
        if (element.get(v) != SUCCESS)
            return false;
        InterpretationVersion version;
        bool hasText = false;
        const bool decoded = members(v, { "provider", "model", "date", "text" }, [&](int member, od::value m) {
            if (member != 3)
                return source(member, m, version.source);
            bool null = false;
            if (m.is_null().get(null) != SUCCESS)
                return false;
            hasText = !null;
            return null || text(m, version.text);
        });
        if (!decoded)
            return false;
        if (!hasText) {
            if (shown)
                return false;
            shown = into.size();
        }
        into.append(std::move(version));
    }
    return into.isEmpty() || shown.has_value();
}

enum Member : quint8 {
    id,
    date,
    question,
    mode,
    numbers,
    cards,
    essence,
    root,
    steps,
    interpretation,
    parentID,
    chatMember,
    notes,
    spread,
    significator,
    sourceMember,
    versionsMember,
};

bool reading(od::value value, Reading& r)
{
    static const auto numbersMode = Reading::modeText(Reading::Mode::numbers).toUtf8();
    static const auto deckMode = Reading::modeText(Reading::Mode::deck).toUtf8();
    quint32 present = 0;
    std::optional<qsizetype> shown;
    const bool decoded = members(value,
        { "id", "date", "question", "mode", "numbers", "cards", "essence", "root", "steps", "interpretation",
            "parentID", "chat", "notes", "spread", "significator", "source", "versions" },
        [&](int member, od::value m) {
            // Optional members: null is absent.
            if (member == root || member == parentID || member == chatMember || member == notes || member == spread
                || member == significator || member == sourceMember || member == versionsMember) {
                bool null = false;
                if (m.is_null().get(null) != SUCCESS)
                    return false;
                if (null)
                    return true;
            }
            present |= 1u << member;
            switch (Member(member)) {
            case id:
                return uuid(m, r.id);
            case date:
                return number(m, r.date);
            case question:
                return text(m, r.question);
            case mode: {
                int index = 0;
                if (!fixed(m,
                        { std::string_view(numbersMode.constData(), size_t(numbersMode.size())),
                            std::string_view(deckMode.constData(), size_t(deckMode.size())) },
                        index))
                    return false;
                r.mode = index ? Reading::Mode::deck : Reading::Mode::numbers;
                return true;
            }
            case numbers:
                return integers(m, r.numbers);
            case cards:
                return integers(m, r.cards);
            case essence:
                return integer(m, r.essence);
            case root: {
                qint64 n = 0;
                if (!integer(m, n))
                    return false;
                r.root = n;
                return true;
            }
            case steps: {
                od::array array;
                if (m.get_array().get(array) != SUCCESS)
                    return false;
                for (auto element : array) {
                    od::value v;
                    QString step;
                    if (element.get(v) != SUCCESS || !text(v, step))
                        return false;
                    r.steps.append(std::move(step));
                }
                return true;
            }
            case interpretation:
                return text(m, r.interpretation);
            case parentID: {
                QUuid parent;
                if (!uuid(m, parent))
                    return false;
                r.parentID = parent;
                return true;
            }
            case chatMember: {
                QList<ChatMessage> messages;
                if (!chat(m, messages))
                    return false;
                r.chat = std::move(messages);
                return true;
            }
            case notes:
                return text(m, r.notes);
            case spread:
                return text(m, r.spread);
            case significator: {
                qint64 n = 0;
                if (!integer(m, n))
                    return false;
                r.significator = n;
                return true;
            }
            case sourceMember:
                return text(m, r.source);
            case versionsMember:
                return versions(m, r.versions, shown);
            }
            return false;
        });
    constexpr quint32 required = 1u << id | 1u << date | 1u << question | 1u << mode | 1u << numbers | 1u << cards
        | 1u << essence | 1u << steps | 1u << interpretation;
    if (!decoded || (present & required) != required)
        return false;
    if (shown) {
        r.shownVersion = *shown;
        r.versions[*shown].text = r.interpretation;
    }
    return true;
}

std::atomic<quint64> refusedCount { 0 };

std::optional<QList<Reading>> walk(QByteArrayView json, qsizetype capacity)
{
    static_assert(simdjson::SIMDJSON_PADDING <= 64);
    // Qt skips a byte order mark in front of the document.
    if (json.size() > 3 && json.startsWith("\xEF\xBB\xBF")) {
        json = json.sliced(3);
        capacity -= 3;
    }
    if (json.isEmpty() || capacity - json.size() < qsizetype(simdjson::SIMDJSON_PADDING))
        return std::nullopt;
    inputEnd = json.data() + capacity;
    od::parser parser(size_t(json.size()));
    od::document document;
    od::array array;
    if (parser.iterate(json.data(), size_t(json.size()), size_t(capacity)).get(document) != SUCCESS
        || document.get_array().get(array) != SUCCESS)
        return std::nullopt;
    QList<Reading> readings;
    // Room for readings of a kilobyte each; smaller ones only make the list grow.
    readings.reserve(json.size() / 1024);
    for (auto element : array) {
        od::value value;
        Reading r;
        if (element.get(value) != SUCCESS || !reading(value, r))
            return std::nullopt;
        readings.append(std::move(r));
    }
    // Nothing may follow the array: the document has been walked to its end.
    const char* rest = nullptr;
    if (document.current_location().get(rest) != simdjson::OUT_OF_BOUNDS)
        return std::nullopt;
    return readings;
}

}

quint64 refusedOnDemand()
{
    return refusedCount.load(std::memory_order_relaxed);
}

std::optional<QList<Reading>> decodeOnDemand(QByteArrayView json, qsizetype capacity)
{
    auto readings = walk(json, capacity);
    if (!readings)
        refusedCount.fetch_add(1, std::memory_order_relaxed);
    return readings;
}

}
