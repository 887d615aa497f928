/*
 * Parses one line of JSON into a flat array of nodes owned by the document, then answers lookups
 * on those nodes without copying the text. Parser walks the line once by recursive descent. A
 * container node points to its first member through child, and each member points to the next
 * through next, so every container is a linked list of indices inside one array. Strings and
 * member names are kept only as byte ranges into the line; Value::toString decodes a string when
 * asked, and Value::value compares names as raw bytes. The line must outlive the document because
 * every range points into it.
 */
#include "eventjson.h"

namespace EventJson {

namespace {

// Deeper nesting than any model's event; the rest is left to Qt's parser and its own limit.
constexpr int maxDepth = 32;
// Up to this many digits a number is read the same by every parser; longer ones are left to Qt's.
constexpr int maxDigits = 15;

// Gives the value of one hex digit in either case, or -1; the parser rejects a -1, so toString
// never folds one into a code point.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}

// A recursive descent over the line that fills the document's nodes and gives up at the first thing it does not
// vouch for.
class Parser {
public:
    // The document's line is the only input, and m_at is the single cursor shared by every step
    // below.
    explicit Parser(Document& document)
        : m_document(document)
        , m_text(document.m_line)
    {
    }

    bool run()
    {
        skipBlanks();
        // Only an object is accepted at the top, so the root is always the first node added, index
        // 0, which is what root() relies on.
        if (m_at >= m_text.size() || m_text[m_at] != '{')
            return false;
        if (parseValue(0) < 0)
            return false;
        skipBlanks();
        // Any text left after the object, even a second object, fails the whole parse.
        return m_at == m_text.size();
    }

private:
    void skipBlanks()
    {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++m_at;
        }
    }

    // On a mismatch or at the end of the line the cursor stays put, which lets optional tokens
    // such as a leading '-' be tried at no cost.
    bool take(char expected)
    {
        if (m_at >= m_text.size() || m_text[m_at] != expected)
            return false;
        ++m_at;
        return true;
    }

    // Nodes are appended in the order their values begin, so a container always gets a lower index
    // than its members.
    int addNode(Value::Type type)
    {
        m_document.m_nodes.append(Document::Node {});
        m_document.m_nodes.back().type = type;
        return int(m_document.m_nodes.size() - 1);
    }

    Document::Node& nodeAt(int index) { return m_document.m_nodes[index]; }

    // The value at the current position as a new node; its index, or -1.
    int parseValue(int depth)
    {
        skipBlanks();
        if (m_at >= m_text.size())
            return -1;
        switch (m_text[m_at]) {
        case '{':
            // The root is parsed at depth 0, so at most 32 levels of containers are accepted; a
            // 33rd makes the parse fail.
            return depth < maxDepth ? parseContainer(Value::object, depth) : -1;
        case '[':
            return depth < maxDepth ? parseContainer(Value::array, depth) : -1;
        case '"': {
            qsizetype start = 0;
            qsizetype length = 0;
            bool needsDecoding = false;
            if (!parseString(start, length, needsDecoding))
                return -1;
            const int index = addNode(Value::string);
            nodeAt(index).start = start;
            nodeAt(index).length = length;
            nodeAt(index).flag = needsDecoding;
            return index;
        }
        case 't':
            return literal("true") ? boolean(true) : -1;
        case 'f':
            return literal("false") ? boolean(false) : -1;
        case 'n':
            return literal("null") ? addNode(Value::null) : -1;
        default:
            // Any other byte is tried as a number; a stray byte such as ']' has no digit, so it
            // fails there.
            return parseNumber() ? addNode(Value::number) : -1;
        }
    }

    int boolean(bool value)
    {
        const int index = addNode(Value::boolean);
        nodeAt(index).flag = value;
        return index;
    }

    // This only matches a prefix, so "truex" passes here; the container loop then finds neither
    // ',' nor the closing bracket and fails.
    bool literal(const char* word)
    {
        const QByteArrayView expected(word);
        if (m_text.sliced(m_at).startsWith(expected)) {
            m_at += expected.size();
            return true;
        }
        return false;
    }

    int parseContainer(Value::Type type, int depth)
    {
        const int index = addNode(type);
        // parseValue has already seen the bracket, so it is skipped without another check.
        ++m_at; // the opening bracket
        const char close = type == Value::object ? '}' : ']';
        skipBlanks();
        if (take(close))
            return index;
        int previous = -1;
        while (true) {
            qsizetype keyStart = 0;
            qsizetype keyLength = 0;
            if (type == Value::object) {
                skipBlanks();
                bool needsDecoding = false;
                // Names are compared as raw bytes, so a name with escapes is left to Qt's parser.
                if (!parseString(keyStart, keyLength, needsDecoding)
                    || m_text.sliced(keyStart, keyLength).contains('\\'))
                    return -1;
                skipBlanks();
                if (!take(':'))
                    return -1;
            }
            const int element = parseValue(depth + 1);
            if (element < 0)
                return -1;
            // Array elements keep the 0/0 key range, so no array element ever matches a name in
            // value().
            nodeAt(element).keyStart = keyStart;
            nodeAt(element).keyLength = keyLength;
            // The first element hangs from the container; each later one is linked from the one
            // before, which keeps the source order.
            if (previous < 0)
                nodeAt(index).child = element;
            else
                nodeAt(previous).next = element;
            previous = element;
            skipBlanks();
            if (take(close))
                return index;
            // A trailing comma such as [1,] fails: the loop wants another value after the comma,
            // and parseValue finds ']'.
            if (!take(','))
                return -1;
        }
    }

    // A string's text between its quotes; checks escapes and UTF-8 without decoding.
    bool parseString(qsizetype& start, qsizetype& length, bool& needsDecoding)
    {
        if (!take('"'))
            return false;
        start = m_at;
        bool nonAscii = false;
        while (m_at < m_text.size()) {
            const auto c = static_cast<unsigned char>(m_text[m_at]);
            if (c == '"') {
                length = m_at - start;
                ++m_at;
                // UTF-8 is checked only once, at the closing quote, and only when a byte of 0x80
                // or above was seen.
                if (nonAscii && !m_text.sliced(start, length).isValidUtf8())
                    return false;
                return true;
            }
            // Raw control bytes are not allowed inside JSON strings.
            if (c < 0x20)
                return false;
            // The flag is set for any byte of 0x80 or above as well as for escapes, so a string
            // without it is plain ASCII and toString can read it as Latin-1.
            if (c >= 0x80)
                nonAscii = needsDecoding = true;
            if (c == '\\') {
                needsDecoding = true;
                if (++m_at >= m_text.size())
                    return false;
                switch (m_text[m_at]) {
                case '"':
                case '\\':
                case '/':
                case 'b':
                case 'f':
                case 'n':
                case 'r':
                case 't':
                    break;
                case 'u': {
                    // m_at is on the 'u' and the digits lie at m_at+1 to m_at+4; with a size of 10
                    // and m_at at 5, 9 < 10 passes.
                    if (m_at + 4 >= m_text.size())
                        return false;
                    int code = 0;
                    for (int i = 1; i <= 4; ++i) {
                        const int digit = hexValue(m_text[m_at + i]);
                        if (digit < 0)
                            return false;
                        code = code * 16 + digit;
                    }
                    // Pairs and lone halves are Qt's to judge.
                    if (code >= 0xD800 && code <= 0xDFFF)
                        return false;
                    // Together with the step at the end of the loop, this leaves the cursor just
                    // past the fourth digit.
                    m_at += 4;
                    break;
                }
                default:
                    return false;
                }
            }
            ++m_at;
        }
        return false;
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)? with at most maxDigits digits; exponents are left to Qt's parser.
    bool parseNumber()
    {
        // A lone '-' still fails, because the digit run that follows is empty.
        take('-');
        int digits = 0;
        const auto digitsFrom = [&] {
            const auto before = m_at;
            while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9')
                ++m_at;
            digits += int(m_at - before);
            return m_at - before;
        };
        // A leading zero stands alone: for "01" the number ends after the '0', and the container
        // loop then rejects the '1'.
        if (m_at < m_text.size() && m_text[m_at] == '0')
            ++m_at, ++digits;
        else if (digitsFrom() == 0)
            return false;
        if (take('.') && digitsFrom() == 0)
            return false;
        if (m_at < m_text.size() && (m_text[m_at] == 'e' || m_text[m_at] == 'E'))
            return false;
        // Integer and fraction digits are counted together, so "123.456" counts 6, and any number
        // with 16 digits fails.
        return digits <= maxDigits;
    }

    Document& m_document;
    QByteArrayView m_text;
    qsizetype m_at = 0;
};

// The parser fills the document in place inside the optional; on any failure the partly filled
// nodes are dropped with it.
std::optional<Document> Document::parse(QByteArrayView line)
{
    std::optional<Document> document(Document { line });
    if (!Parser(*document).run())
        return std::nullopt;
    return document;
}

Value::Type Value::type() const
{
    // A node index of -1 stands for a missing member and reads as undefined.
    return m_node < 0 ? undefined : m_document->node(m_node).type;
}

bool Value::toBool() const
{
    // Any value that is not a boolean reads as false.
    return isBool() && m_document->node(m_node).flag;
}

QString Value::toString() const
{
    if (!isString())
        return {};
    const auto& node = m_document->node(m_node);
    const auto raw = m_document->m_line.sliced(node.start, node.length);
    // Without the flag the bytes are ASCII without escapes, so Latin-1 gives the same text.
    if (!node.flag)
        return QString::fromLatin1(raw);
    // Non-ASCII text without escapes is decoded in one step.
    if (!raw.contains('\\'))
        return QString::fromUtf8(raw);
    QString text;
    text.reserve(raw.size());
    qsizetype run = 0; // start of the bytes without escapes
    // The runs between escapes are decoded as UTF-8 and each escape is replaced; for the raw bytes
    // a\nb this gives "a", a newline, then "b" from run 3. The parser already checked every
    // escape, so the reads after the backslash stay in range.
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\')
            continue;
        text += QString::fromUtf8(raw.sliced(run, i - run));
        const char escape = raw[++i];
        switch (escape) {
        case 'b':
            text += u'\b';
            break;
        case 'f':
            text += u'\f';
            break;
        case 'n':
            text += u'\n';
            break;
        case 'r':
            text += u'\r';
            break;
        case 't':
            text += u'\t';
            break;
        case 'u': {
            int code = 0;
            for (int k = 1; k <= 4; ++k)
                code = code * 16 + hexValue(raw[i + k]);
            text += QChar(char16_t(code));
            i += 4;
            break;
        }
        default: // " \ /
            text += QLatin1Char(escape);
        }
        run = i + 1;
    }
    text += QString::fromUtf8(raw.sliced(run));
    return text;
}

Value Value::value(QLatin1StringView key) const
{
    if (!isObject())
        return Value(m_document, -1);
    int found = -1;
    const QByteArrayView wanted(key.data(), key.size());
    // The whole list is scanned and a later match overwrites an earlier one, so a repeated name
    // yields its last member.
    for (int child = m_document->node(m_node).child; child >= 0; child = m_document->node(child).next) {
        const auto& member = m_document->node(child);
        if (m_document->m_line.sliced(member.keyStart, member.keyLength) == wanted)
            found = child;
    }
    return Value(m_document, found);
}

Array Value::toArray() const
{
    // An empty array or any other value gives -1, so isEmpty() is true and begin() equals end().
    return Array(m_document, isArray() ? m_document->node(m_node).child : -1);
}

Array::Iterator& Array::Iterator::operator++()
{
    // The last element's next is -1, which equals end().
    m_node = m_document->node(m_node).next;
    return *this;
}

}
