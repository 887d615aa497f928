#pragma once

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QVarLengthArray>
#include <optional>

// A lean reader for the small JSON objects a model streams, one per piece of text. Qt's JSON parser builds a full
// document for each of them and dominates the cost of a stream; this one records where each value lies in the line
// and decodes only the strings that are asked for.
//
// It reads plain JSON and nothing else. Anything it does not handle the way Qt's parser would for certain (numbers
// with exponents or many digits, surrogate escapes, escaped keys, very deep nesting, invalid UTF-8, any syntax
// error) makes parse() give nothing, and the caller falls back to Qt's parser.
namespace EventJson {

class Document;
class Array;

// One value of a parsed line, or the undefined value of a missing member; valid as long as its document.
class Value {
public:
    enum Type : unsigned char { undefined, null, boolean, number, string, array, object };

    [[nodiscard]] bool isObject() const { return type() == object; }
    [[nodiscard]] bool isArray() const { return type() == array; }
    [[nodiscard]] bool isString() const { return type() == string; }
    [[nodiscard]] bool isBool() const { return type() == boolean; }
    [[nodiscard]] bool toBool() const;
    // The text of a string; empty for any other value.
    [[nodiscard]] QString toString() const;
    // A member of an object (the last one of that name, as in Qt); undefined for a missing member or a non-object.
    [[nodiscard]] Value value(QLatin1StringView key) const;
    // The same value: objects and their values share one type here.
    [[nodiscard]] const Value& toObject() const { return *this; }
    // The elements of an array; none for anything else.
    [[nodiscard]] Array toArray() const;

private:
    friend class Document;
    friend class Array;

    Value(const Document* document, int node)
        : m_document(document)
        , m_node(node)
    {
    }
    [[nodiscard]] Type type() const;

    const Document* m_document;
    int m_node; // -1: undefined
};

// The elements of an array, in order.
class Array {
public:
    class Iterator {
    public:
        Iterator(const Document* document, int node)
            : m_document(document)
            , m_node(node)
        {
        }
        Value operator*() const { return Value(m_document, m_node); }
        Iterator& operator++();
        bool operator!=(const Iterator& other) const { return m_node != other.m_node; }

    private:
        const Document* m_document;
        int m_node;
    };

    [[nodiscard]] bool isEmpty() const { return m_first < 0; }
    [[nodiscard]] Value first() const { return Value(m_document, m_first); }
    [[nodiscard]] Iterator begin() const { return Iterator(m_document, m_first); }
    [[nodiscard]] Iterator end() const { return Iterator(m_document, -1); }

private:
    friend class Value;
    Array(const Document* document, int first)
        : m_document(document)
        , m_first(first)
    {
    }

    const Document* m_document;
    int m_first;
};

// One parsed line. It points into the line, which must outlive it.
class Document {
public:
    // The line as a JSON object, or nothing when it is not a plain JSON object this reader vouches for.
    [[nodiscard]] static std::optional<Document> parse(QByteArrayView line);
    [[nodiscard]] Value root() const { return Value(this, 0); }

    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    Document(Document&&) = default;

private:
    friend class Value;
    friend class Array;
    friend class Parser;

    struct Node {
        Value::Type type = Value::undefined;
        bool flag = false; // a boolean's value; for a string, whether its text needs decoding beyond ASCII
        int next = -1; // the next member or element of the same container
        int child = -1; // the first member or element of a container
        qsizetype start = 0; // a string's text between its quotes, as raw bytes
        qsizetype length = 0;
        qsizetype keyStart = 0; // a member's name between its quotes, as raw bytes without escapes
        qsizetype keyLength = 0;
    };

    explicit Document(QByteArrayView line)
        : m_line(line)
    {
    }
    [[nodiscard]] const Node& node(int index) const { return m_nodes[index]; }

    QByteArrayView m_line;
    QVarLengthArray<Node, 24> m_nodes; // a typical event has a handful of values: no allocation for it
};

}
