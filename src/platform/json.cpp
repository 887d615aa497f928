#include "json.h"

#include <QByteArray>
#include <QLocale>
#include <atomic>
#include <cstring>

namespace Json {

namespace {

// Qt's reader refuses a document nested deeper than this; simdjson's limit counts one level fewer.
constexpr int nestingLimit = 1024;

// A noncharacter that introduces a marked code unit (four hex digits) in the strings of a document written anew: the
// only way to carry a lone surrogate through UTF-8. The character itself is marked too, so every mark is a mark.
constexpr char32_t mark = 0xFDD0;
constexpr char markUtf8[] = "\xEF\xB7\x90";

std::atomic<quint64> rewrittenCount { 0 };

constexpr char hexDigits[] = "0123456789ABCDEF";

// U+FEFF, the byte order mark, and its marked form.
constexpr char16_t bom = 0xFEFF;
constexpr char bomUtf8[] = "\xEF\xBB\xBF";
constexpr char markedBom[] = "\xEF\xB7\x90"
                             "FEFF";

void appendHex(QByteArray& out, char16_t unit)
{
    out += hexDigits[unit >> 12];
    out += hexDigits[(unit >> 8) & 0xf];
    out += hexDigits[(unit >> 4) & 0xf];
    out += hexDigits[unit & 0xf];
}

void appendEscape(QByteArray& out, char16_t unit)
{
    out += "\\u";
    appendHex(out, unit);
}

void appendMarked(QByteArray& out, char16_t unit)
{
    out += markUtf8;
    appendHex(out, unit);
}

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

int hexUnit(QByteArrayView in, qsizetype at)
{
    if (at + 4 > in.size())
        return -1;
    int unit = 0;
    for (qsizetype i = at; i < at + 4; ++i) {
        const int digit = hexValue(in[i]);
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The length of the UTF-8 sequence at `at` and its code point, or 0 for anything but well-formed UTF-8 (no overlong
// forms, no surrogates, nothing past U+10FFFF), which both readers refuse.
qsizetype utf8Sequence(QByteArrayView in, qsizetype at, char32_t& code)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(in[i]); };
    const auto lead = byte(at);
    qsizetype length = 0;
    unsigned char low = 0x80; // the range of the second byte
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > in.size())
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        const auto next = byte(at + i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
            return 0;
        code = code << 6 | (next & 0x3F);
    }
    return length;
}

// A string as Qt reads it, written as strict JSON; `at` is on the opening quote and ends behind the closing one.
bool rewriteString(QByteArrayView in, qsizetype& at, QByteArray& out, bool& marked)
{
    out += '"';
    ++at;
    const auto begin = out.size();
    bool escapes = false;
    while (at < in.size()) {
        const auto c = static_cast<unsigned char>(in[at]);
        if (c == '"') {
            // Qt drops a byte order mark at the start of a string without escapes (its UTF-8 conversion does, as
            // does toString() here) and keeps it in a string with escapes: there it is marked, so that it stays.
            if (escapes && QByteArrayView(out).sliced(begin).startsWith(bomUtf8)) {
                out.replace(begin, 3, markedBom);
                marked = true;
            }
            out += '"';
            ++at;
            return true;
        }
        if (c < 0x20) {
            appendEscape(out, c);
            ++at;
            continue;
        }
        if (c < 0x80 && c != '\\') {
            out += char(c);
            ++at;
            continue;
        }
        if (c >= 0x80) {
            char32_t code = 0;
            const auto length = utf8Sequence(in, at, code);
            if (length == 0)
                return false;
            if (code == mark) {
                appendMarked(out, char16_t(mark));
                marked = true;
            } else {
                out.append(in.sliced(at, length));
            }
            at += length;
            continue;
        }
        escapes = true;
        if (at + 1 >= in.size())
            return false;
        const auto escaped = static_cast<unsigned char>(in[at + 1]);
        at += 2;
        switch (escaped) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't':
            out += '\\';
            out += char(escaped);
            break;
        case 'u': {
            const int unit = hexUnit(in, at);
            if (unit < 0)
                return false;
            at += 4;
            // Qt takes every escape as one UTF-16 code unit, so a high and a low half in a row make one character
            // and any other half stays alone.
            if (QChar::isHighSurrogate(char32_t(unit)) && at + 6 <= in.size() && in[at] == '\\' && in[at + 1] == 'u') {
                const int next = hexUnit(in, at + 2);
                if (next >= 0 && QChar::isLowSurrogate(char32_t(next))) {
                    appendEscape(out, char16_t(unit));
                    appendEscape(out, char16_t(next));
                    at += 6;
                    break;
                }
            }
            if (QChar::isSurrogate(char32_t(unit)) || unit == int(mark) || (unit == int(bom) && out.size() == begin)) {
                appendMarked(out, char16_t(unit));
                marked = true;
            } else {
                appendEscape(out, char16_t(unit));
            }
            break;
        }
        default:
            // Qt reads any other escaped byte as the Latin-1 character of that value.
            if (escaped < 0x20)
                appendEscape(out, escaped);
            else if (escaped < 0x80)
                out += char(escaped);
            else
                out += QString(QChar(escaped)).toUtf8();
        }
    }
    return false;
}

// A number as Qt reads it, written as strict JSON with the same value. Qt takes the longest run of number characters
// and hands it to QByteArray's conversions, so these decide here too.
bool rewriteNumber(QByteArrayView in, qsizetype& at, QByteArray& out)
{
    const auto start = at;
    const auto digits = [&] {
        const auto from = at;
        while (at < in.size() && isDigit(in[at]))
            ++at;
        return at - from;
    };
    if (at < in.size() && in[at] == '-')
        ++at;
    const auto integerStart = at;
    qsizetype mantissa = 0; // digits before the exponent
    if (at < in.size() && in[at] == '0') {
        ++at;
        mantissa = 1;
    } else {
        mantissa = digits();
    }
    const auto point = at;
    bool whole = true;
    if (at < in.size() && in[at] == '.') {
        ++at;
        for (; at < in.size() && isDigit(in[at]); ++at, ++mantissa)
            whole = whole && in[at] == '0';
    }
    const auto exponent = at;
    if (at < in.size() && (in[at] == 'e' || in[at] == 'E')) {
        whole = false;
        ++at;
        if (at < in.size() && (in[at] == '-' || in[at] == '+'))
            ++at;
        digits();
    }
    if (at >= in.size())
        return false;
    const auto token = QByteArray::fromRawData(in.data() + start, at - start);
    bool ok = false;
    if (whole) {
        const auto integer = token.toLongLong(&ok);
        if (ok) {
            out += QByteArray::number(integer);
            return true;
        }
    }
    const auto number = token.toDouble(&ok);
    if (ok) {
        if (number >= -0x1p63 && number < 0x1p63 && std::trunc(number) == number)
            out += QByteArray::number(qint64(number));
        else // with an exponent: in plain digits, a number past 64 bits would again be one simdjson refuses
            out += QByteArray::number(number, 'e', QLocale::FloatingPointShortest);
        return true;
    }
    if (mantissa == 0)
        return false;
    // Out of range. simdjson decides as it does for strict documents: it refuses a number too large and reads one
    // too small as 0. It gets the number as JSON: "0" before a leading point, "0" after a trailing one.
    out += in.sliced(start, integerStart - start);
    if (point == integerStart)
        out += '0';
    out += in.sliced(integerStart, exponent - integerStart);
    if (exponent == point + 1)
        out += '0';
    out += in.sliced(exponent, at - exponent);
    return true;
}

// Whether some string may begin with U+FEFF and hold an escape, the one case where simdjson's text and Qt's differ
// (see rewriteString()). A string rarely begins with that character at all; ruling it out costs two passes of memchr.
bool mayKeepBom(QByteArrayView json)
{
    const auto* data = json.data();
    const auto* end = data + json.size();
    const auto find
        = [&](const char* from, char c) { return static_cast<const char*>(std::memchr(from, c, size_t(end - from))); };
    for (auto* at = find(data, '\xEF'); at; at = find(at + 1, '\xEF')) {
        if (at > data && at[-1] == '"' && end - at >= 3 && QByteArrayView(at, 3) == bomUtf8)
            return true;
    }
    for (auto* at = find(data, '\\'); at; at = find(at + 1, '\\')) {
        if (at > data && at[-1] == '"' && end - at >= 6 && at[1] == 'u' && hexUnit(json, at - data + 2) == bom)
            return true;
    }
    return false;
}

struct Rewritten {
    QByteArray text;
    bool marked = false;
};

// The document as strict JSON with the meaning Qt's reader gives it, or nothing where Qt's reader refuses one of its
// strings or numbers or its depth. What lies between them is copied; simdjson judges it.
std::optional<Rewritten> rewrite(QByteArrayView in)
{
    Rewritten result;
    auto& out = result.text;
    out.reserve(in.size() + in.size() / 8 + 16);
    int depth = 0;
    char previous = 0; // the last character outside strings that is not white space, '"' for a string
    qsizetype at = 0;
    while (at < in.size()) {
        const char c = in[at];
        if (c == '"') {
            const auto begin = out.size() + 1;
            if (!rewriteString(in, at, out, result.marked))
                return std::nullopt;
            // A member's name is compared as it is written, byte order mark and all: a name keeps it unmarked.
            auto next = at;
            while (next < in.size() && (in[next] == ' ' || in[next] == '\t' || in[next] == '\n' || in[next] == '\r'))
                ++next;
            if (next < in.size() && in[next] == ':' && QByteArrayView(out).sliced(begin).startsWith(markedBom))
                out.replace(begin, qsizetype(sizeof markedBom - 1), bomUtf8);
            previous = '"';
        } else if (c == '-' || c == '.' || isDigit(c)) {
            // Qt reads a number only where a value belongs; anywhere else it refuses the document. Checked here,
            // because a number written anew could otherwise run into the one before it ("1-0" into "10").
            if ((previous != '[' && previous != ',' && previous != ':') || !rewriteNumber(in, at, out))
                return std::nullopt;
            previous = '0';
        } else {
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                previous = c;
            if (c == '[' || c == '{') {
                if (++depth > nestingLimit)
                    return std::nullopt;
            } else if (c == ']' || c == '}') {
                --depth;
            }
            out += c;
            ++at;
        }
    }
    return result;
}

}

Parser::Parser()
{
#ifdef SIMDJSON_THREADS_ENABLED
    // The lines of one read are indexed in one go (see parseLines()): a thread of its own would only cost.
    m_parser.threaded = false;
#endif
}

Parser::~Parser() = default;

std::optional<Value> Parser::parse(QByteArrayView json)
{
    return parse(json, false);
}

std::optional<Value> Parser::parseInPlace(QByteArray&& json)
{
    // Growing a large array in place costs no copy: the allocator moves its pages.
    json.reserve(json.size() + qsizetype(simdjson::SIMDJSON_PADDING));
    return parse(json, json.capacity() - json.size() >= qsizetype(simdjson::SIMDJSON_PADDING));
}

std::optional<Value> Parser::parse(QByteArrayView json, bool padded)
{
    // Qt skips a byte order mark in front of the document.
    if (json.size() > 3 && json.startsWith("\xEF\xBB\xBF"))
        json = json.sliced(3);
    if (json.isEmpty())
        return std::nullopt;
    // Qt reads nothing but an object or an array at the top.
    const auto container = [](simdjson::dom::element root) {
        return root.type() == simdjson::dom::element_type::OBJECT || root.type() == simdjson::dom::element_type::ARRAY;
    };
    simdjson::dom::element root;
    if (m_parser.parse(json.data(), size_t(json.size()), !padded).get(root) == simdjson::SUCCESS && !mayKeepBom(json))
        return container(root) ? std::optional(Value(root, false)) : std::nullopt;

    rewrittenCount.fetch_add(1, std::memory_order_relaxed);
    const auto rewritten = rewrite(json);
    if (!rewritten)
        return std::nullopt;
    if (!m_rewritten) {
        m_rewritten = std::make_unique<simdjson::dom::parser>();
        if (m_rewritten->allocate(size_t(rewritten->text.size()), nestingLimit + 1) != simdjson::SUCCESS) {
            m_rewritten.reset();
            return std::nullopt;
        }
    }
    if (m_rewritten->parse(rewritten->text.constData(), size_t(rewritten->text.size())).get(root) != simdjson::SUCCESS
        || !container(root))
        return std::nullopt;
    return Value(root, rewritten->marked);
}

void Parser::parseLines(QByteArray& lines, const std::function<bool(const std::optional<Value>&)>& take)
{
    lines.reserve(lines.size() + qsizetype(simdjson::SIMDJSON_PADDING));
    const QByteArrayView text(lines);
    const bool together = lines.capacity() - lines.size() >= qsizetype(simdjson::SIMDJSON_PADDING) && !mayKeepBom(text);
    // Read in windows of whole lines: the parser's buffers stay the size of a window, however much arrived at once.
    constexpr qsizetype window = 64 * 1024;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = text.size();
        if (end - at > window) {
            end = text.lastIndexOf('\n', at + window - 1);
            if (end < at)
                end = text.indexOf('\n', at + window);
            end = end < 0 ? text.size() : end + 1;
        }
        if (!parseWindow(text, at, end, together, take))
            return;
        at = end;
    }
}

bool Parser::parseWindow(QByteArrayView text, qsizetype from, qsizetype to, bool together,
    const std::function<bool(const std::optional<Value>&)>& take)
{
    // All lines are indexed at once and their documents read one after the other. A document is taken from there only
    // where it is exactly its line and as parse() would have read it. Up to such a line, every line before it was one
    // whole document, so no string runs across a line's end and the line is indexed exactly as if it stood alone.
    // From the first line that differs on, each line is read alone: a broken line ends the shortcut for the rest of
    // the window.
    simdjson::dom::document_stream documents;
    together = together
        && m_parser.parse_many(text.data() + from, size_t(to - from), size_t(to - from)).get(documents)
            == simdjson::SUCCESS;
    simdjson::dom::document_stream::iterator document;
    simdjson::dom::document_stream::iterator end;
    if (together) {
        document = documents.begin();
        end = documents.end();
    }
    qsizetype at = from;
    while (at < to) {
        auto next = text.indexOf('\n', at);
        if (next < 0 || next > to)
            next = to;
        const auto line = text.sliced(at, next - at);
        std::optional<Value> value;
        if (together) {
            simdjson::dom::element root;
            // Only a container's source ends at its last character: tested first.
            together = document != end && (*document).get(root) == simdjson::SUCCESS
                && (root.type() == simdjson::dom::element_type::OBJECT
                    || root.type() == simdjson::dom::element_type::ARRAY)
                && document.current_index() == size_t(at - from) && document.source().size() == size_t(line.size());
            if (together)
                value = Value(root, false);
        }
        if (!together)
            value = parse(line, false);
        if (!take(value))
            return false;
        // Only now: the next document takes the place of this one.
        if (together)
            ++document;
        at = next + 1;
    }
    return true;
}

quint64 rewrittenDocuments()
{
    return rewrittenCount.load(std::memory_order_relaxed);
}

QString unmarked(std::string_view utf8)
{
    auto text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    auto at = text.indexOf(QChar(mark));
    if (at < 0)
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype done = 0;
    for (; at >= 0; at = text.indexOf(QChar(mark), done)) {
        result += QStringView(text).sliced(done, at - done);
        char16_t unit = 0;
        for (qsizetype i = at + 1; i < at + 5; ++i)
            unit = char16_t(unit * 16 + hexValue(char(text[i].unicode())));
        result += QChar(unit);
        done = at + 5;
    }
    result += QStringView(text).sliced(done);
    return result;
}

}
