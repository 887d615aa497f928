#pragma once

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <simdjson.h>
#include <string_view>

// JSON read with simdjson, value for value as Qt's JSON reader reads it: files and servers that Qt's reader accepted
// must go on working, and the rules of what counts as a whole number or a missing member stay the same.
//
// Qt's reader accepts more than JSON: raw control characters and unknown escapes ("\x" reads as "x") in strings, lone
// UTF-16 surrogates written as escapes, numbers such as ".5", "1." or integers past 64 bits, 1024 nested levels and a
// UTF-8 byte order mark. A document that simdjson refuses is written anew as strict JSON of the same meaning, where
// Qt's reader would have read it, and parsed again; that costs time only for such documents. Of members with the same
// name, the last one counts, as in Qt.
//
// One difference is left: a number so small that it rounds to zero (1e-400) reads as 0, where Qt's reader refused the
// whole document.
//
// Texts come out as Qt's did, down to its quirk of dropping a byte order mark (U+FEFF) at the start of a string
// without escapes and keeping it in one with escapes.
namespace Json {

// The four hex digits at `at` of `in` as a UTF-16 code unit (as after "\u" in a string); -1 when fewer are left or one
// is no hex digit.
[[nodiscard]] int hexUnit(QByteArrayView in, qsizetype at);

class Array;
class Members;
class Parser;

// One value of a parsed document, or the undefined value of a missing member. Valid until its parser reads the next
// document.
class Value {
public:
    // Undefined.
    Value() = default;

    [[nodiscard]] bool isUndefined() const { return !m_defined; }
    [[nodiscard]] bool isNull() const { return is(simdjson::dom::element_type::NULL_VALUE); }
    [[nodiscard]] bool isBool() const { return is(simdjson::dom::element_type::BOOL); }
    [[nodiscard]] bool isNumber() const
    {
        return is(simdjson::dom::element_type::INT64) || is(simdjson::dom::element_type::UINT64)
            || is(simdjson::dom::element_type::DOUBLE);
    }
    [[nodiscard]] bool isString() const { return is(simdjson::dom::element_type::STRING); }
    [[nodiscard]] bool isArray() const { return is(simdjson::dom::element_type::ARRAY); }
    [[nodiscard]] bool isObject() const { return is(simdjson::dom::element_type::OBJECT); }

    // False for anything but true.
    [[nodiscard]] bool toBool() const { return isBool() && m_element.get_bool().value_unsafe(); }
    // A number as Qt gives it (never -0); 0 for anything else.
    [[nodiscard]] double toDouble() const;
    // A number whose value is whole and within 64 bits, however it is written ("16", "16.0", "1.6e1"); nothing for
    // fractions, numbers out of range and anything else.
    [[nodiscard]] std::optional<qint64> toInteger() const;
    // The text of a string; empty for anything else. Like Qt, it leaves out a byte order mark (U+FEFF) at the start
    // of a string without escapes.
    [[nodiscard]] QString toString() const;
    // The UTF-8 bytes of toString(), without a copy; empty for anything else. Compare them with ASCII text only: in a
    // document written anew they may carry marks (see Parser).
    [[nodiscard]] std::string_view utf8() const;

    // The member of that name, the last one if there are several; undefined for a missing member or a non-object.
    [[nodiscard]] Value value(QLatin1StringView name) const;
    // The same value: objects and their values share one type here, for users that read Qt's values and these with one
    // template.
    [[nodiscard]] const Value& toObject() const { return *this; }
    // The elements of an array; none for anything else.
    [[nodiscard]] Array toArray() const;
    // The members of an object in document order, duplicates included; none for anything else.
    [[nodiscard]] Members members() const;

private:
    friend class Array;
    friend class Members;
    friend class Parser;

    Value(simdjson::dom::element element, bool marked)
        : m_element(element)
        , m_defined(true)
        , m_marked(marked)
    {
    }
    [[nodiscard]] bool is(simdjson::dom::element_type type) const { return m_defined && m_element.type() == type; }

    simdjson::dom::element m_element;
    bool m_defined = false;
    // The document was written anew and its strings mark the code units that UTF-8 cannot hold.
    bool m_marked = false;
};

// The elements of an array, in order.
class Array {
public:
    class Iterator {
    public:
        Value operator*() const { return Value(*m_at, m_marked); }
        Iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_at != other.m_at; }

    private:
        friend class Array;
        Iterator(simdjson::dom::array::iterator at, bool marked)
            : m_at(at)
            , m_marked(marked)
        {
        }
        simdjson::dom::array::iterator m_at;
        bool m_marked;
    };

    [[nodiscard]] bool isEmpty() const { return !(begin() != end()); }
    // The number of elements, or at least 16,777,215 (simdjson counts no further without walking the array): enough
    // to reserve space.
    [[nodiscard]] qsizetype sizeHint() const { return m_valid ? qsizetype(m_array.size()) : 0; }
    // The first element; only for a non-empty array.
    [[nodiscard]] Value first() const { return *begin(); }
    [[nodiscard]] Iterator begin() const
    {
        return { m_valid ? m_array.begin() : simdjson::dom::array::iterator(), m_marked };
    }
    [[nodiscard]] Iterator end() const
    {
        return { m_valid ? m_array.end() : simdjson::dom::array::iterator(), m_marked };
    }

private:
    friend class Value;
    Array() = default;
    Array(simdjson::dom::array array, bool marked)
        : m_array(array)
        , m_valid(true)
        , m_marked(marked)
    {
    }

    simdjson::dom::array m_array;
    bool m_valid = false;
    bool m_marked = false;
};

// One member of an object.
struct Member {
    // The name as UTF-8 without escapes, to compare with names of plain ASCII.
    std::string_view name;
    Value value;
    // The name as Qt reads it.
    [[nodiscard]] QString nameText() const;
    // Set by Members: whether the name carries marks (see Value).
    bool marked = false;
};

// The members of an object, in document order.
class Members {
public:
    class Iterator {
    public:
        Member operator*() const { return { m_at.key(), Value(m_at.value(), m_marked), m_marked }; }
        Iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_at != other.m_at; }

    private:
        friend class Members;
        Iterator(simdjson::dom::object::iterator at, bool marked)
            : m_at(at)
            , m_marked(marked)
        {
        }
        simdjson::dom::object::iterator m_at;
        bool m_marked;
    };

    [[nodiscard]] Iterator begin() const
    {
        return { m_valid ? m_object.begin() : simdjson::dom::object::iterator(), m_marked };
    }
    [[nodiscard]] Iterator end() const
    {
        return { m_valid ? m_object.end() : simdjson::dom::object::iterator(), m_marked };
    }

private:
    friend class Value;
    Members() = default;
    Members(simdjson::dom::object object, bool marked)
        : m_object(object)
        , m_valid(true)
        , m_marked(marked)
    {
    }

    simdjson::dom::object m_object;
    bool m_valid = false;
    bool m_marked = false;
};

// Reads one document after the other; each document ends the values of the one before. Its buffers grow to the largest
// document read and are kept for the next one, so one parser per stream or per thread reads fastest. Never used by two
// threads at once.
class Parser {
public:
    Parser();
    ~Parser();
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // The document's top-level value, or nothing where Qt's reader would not have read the document either.
    [[nodiscard]] std::optional<Value> parse(QByteArrayView json);
    // The same for bytes that are not needed afterwards: they are read where they lie, not copied first (simdjson
    // reads a little beyond the end, so they make room for that).
    [[nodiscard]] std::optional<Value> parseInPlace(QByteArray&& json);
    // Each line of `lines`, every one ended by a line feed, read as parse() reads it alone and handed to `take` in
    // order; `take` returns false to stop. A value is valid until `take` returns. Read together, many small documents
    // cost a fraction of reading them one by one; `lines` is given room at its end for that.
    void parseLines(QByteArray& lines, const std::function<bool(const std::optional<Value>&)>& take);

private:
    [[nodiscard]] std::optional<Value> parse(QByteArrayView json, bool padded);
    [[nodiscard]] bool parseWindow(QByteArrayView text, qsizetype from, qsizetype to, bool together,
        const std::function<bool(const std::optional<Value>&)>& take);

    simdjson::dom::parser m_parser;
    // For documents written anew; made when the first one comes.
    std::unique_ptr<simdjson::dom::parser> m_rewritten;
};

// Text from a string of a document written anew: marked code units become themselves again.
[[nodiscard]] QString unmarked(std::string_view utf8);

// How many documents this process has written anew before reading them. Ordinary input never is; a test watches this
// so that a change sending everything the slow way cannot pass unnoticed, since the results would be the same.
[[nodiscard]] quint64 rewrittenDocuments();

inline double Value::toDouble() const
{
    if (!isNumber())
        return 0;
    const double number = m_element.get_double().value_unsafe();
    // Qt keeps a number that is whole as an integer, and so "-0.0" as 0.
    return number == 0 ? 0 : number;
}

inline std::optional<qint64> Value::toInteger() const
{
    if (is(simdjson::dom::element_type::INT64))
        return m_element.get_int64().value_unsafe();
    if (!is(simdjson::dom::element_type::DOUBLE))
        return std::nullopt; // not a number, or an integer past qint64
    const double number = m_element.get_double().value_unsafe();
    if (!(number >= -0x1p63 && number < 0x1p63) || std::trunc(number) != number)
        return std::nullopt;
    return qint64(number);
}

inline QString Value::toString() const
{
    std::string_view utf8;
    if (!m_defined || m_element.get_string().get(utf8) != simdjson::SUCCESS)
        return {};
    if (m_marked)
        return unmarked(utf8);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

inline std::string_view Value::utf8() const
{
    std::string_view utf8;
    if (!m_defined || m_element.get_string().get(utf8) != simdjson::SUCCESS)
        return {};
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF")
        utf8.remove_prefix(3); // as QString::fromUtf8() does
    return utf8;
}

inline Value Value::value(QLatin1StringView name) const
{
    Value found;
    if (!isObject())
        return found;
    const auto object = m_element.get_object().value_unsafe();
    for (auto member = object.begin(); member != object.end(); ++member) {
        // Names are short: compared here rather than by a call to memcmp for each, which costs more than the
        // comparison itself in a stream of small events.
        const auto key = member.key();
        if (key.size() == size_t(name.size()) && std::equal(key.begin(), key.end(), name.data()))
            found = Value(member.value(), m_marked);
    }
    return found;
}

inline Array Value::toArray() const
{
    if (!isArray())
        return {};
    return { m_element.get_array().value_unsafe(), m_marked };
}

inline Members Value::members() const
{
    if (!isObject())
        return {};
    return { m_element.get_object().value_unsafe(), m_marked };
}

inline QString Member::nameText() const
{
    if (marked)
        return unmarked(name);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

}
