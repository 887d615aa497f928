// The reading's JSON form is written by hand: QJsonObject sorts its keys, and the file keeps them in record order.
// It is read with simdjson, which reads a large journal in a fraction of the time Qt's reader needs.

#include "platform/backgroundwork.h"
#include "platform/json.h"
#include "reading.h"
#include "readingondemand.h"

#include <QLocale>
#include <QStringEncoder>
#include <QThread>
#include <algorithm>
#include <atomic>

using namespace Qt::StringLiterals;

namespace {

constexpr char hex[] = "0123456789abcdef";

// UTF-8 text with the characters JSON strings must not hold raw escaped.
void appendEscaped(QByteArray& out, QByteArrayView utf8)
{
    qsizetype clean = 0; // start of the run that needs no escaping
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(utf8.data() + clean, i - clean);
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
    out.append(utf8.data() + clean, utf8.size() - clean);
}

// Half of a surrogate pair without its other half. A text may hold one (the journal reads them from escapes, as Qt's
// reader did); UTF-8 cannot, so it is written as an escape and reads back as itself.
bool isLone(QStringView text, qsizetype i)
{
    if (text[i].isHighSurrogate())
        return i + 1 == text.size() || !text[i + 1].isLowSurrogate();
    return text[i].isLowSurrogate() && (i == 0 || !text[i - 1].isHighSurrogate());
}

// The text as UTF-8, encoded straight into `out`, with what JSON strings must not hold raw escaped. False, and `out`
// as it was, for a text with a lone half of a surrogate pair.
bool appendUtf8(QByteArray& out, QStringView text)
{
    const auto start = out.size();
    out.resize(start + text.size() * 3); // the most UTF-8 that UTF-16 can take
    // Stateless: a high half at the end is a lone one, not the start of a pair that comes with the next text.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    const auto end = encoder.appendToBuffer(out.data() + start, text) - out.constData();
    out.truncate(encoder.hasError() ? start : end);
    if (encoder.hasError())
        return false;
    // Nearly every text has nothing to escape; one that has is escaped from a copy.
    const auto* bytes = reinterpret_cast<const unsigned char*>(out.constData());
    for (auto i = start; i < end; ++i) {
        if (bytes[i] < 0x20 || bytes[i] == '"' || bytes[i] == '\\') {
            const auto raw = out.sliced(start);
            out.truncate(start);
            appendEscaped(out, raw);
            break;
        }
    }
    return true;
}

void appendString(QByteArray& out, QStringView text)
{
    out += '"';
    // Qt's reader drops a byte order mark at the start of a string without escapes; escaped, it stays.
    if (text.startsWith(QChar(0xFEFF))) {
        out += "\\ufeff";
        text = text.sliced(1);
    }
    if (!appendUtf8(out, text)) {
        qsizetype clean = 0; // start of the run without lone halves
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!isLone(text, i))
                continue;
            appendUtf8(out, text.sliced(clean, i - clean));
            clean = i + 1;
            const auto unit = text[i].unicode();
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += hex[(unit >> shift) & 0xf];
        }
        appendUtf8(out, text.sliced(clean));
    }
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

// The members of who wrote an answer that are known, inside an object; `first` tells whether one came before.
void appendSource(QByteArray& out, const AnswerSource& source, bool& first)
{
    const auto member = [&](const char* key) {
        if (!first)
            out += ',';
        first = false;
        out += '"';
        out += key;
        out += "\":";
    };
    if (!source.provider.isEmpty()) {
        member("provider");
        appendString(out, source.provider);
    }
    if (!source.model.isEmpty()) {
        member("model");
        appendString(out, source.model);
    }
    if (source.date) {
        member("date");
        out += QByteArray::number(*source.date, 'f', QLocale::FloatingPointShortest);
    }
}

std::optional<qint64> integer(const Json::Value& value)
{
    return value.toInteger();
}

std::optional<QList<qint64>> integers(const Json::Value& value)
{
    if (!value.isArray())
        return std::nullopt;
    const auto array = value.toArray();
    QList<qint64> list;
    list.reserve(array.sizeHint());
    for (const auto element : array) {
        const auto n = integer(element);
        if (!n)
            return std::nullopt;
        list.append(*n);
    }
    return list;
}

std::optional<QString> string(const Json::Value& value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QUuid> uuid(const Json::Value& value)
{
    if (!value.isString())
        return std::nullopt;
    // Read from the bytes: text of 36 characters with any beyond ASCII is no UUID either.
    const auto utf8 = value.utf8();
    if (utf8.size() != 36)
        return std::nullopt;
    const QLatin1StringView text(utf8.data(), qsizetype(utf8.size()));
    const auto parsed = QUuid::fromString(text);
    if (parsed.isNull() && text != "00000000-0000-0000-0000-000000000000"_L1)
        return std::nullopt;
    return parsed;
}

bool isText(const Json::Value& value, const QByteArray& utf8)
{
    return value.utf8() == std::string_view(utf8.constData(), size_t(utf8.size()));
}

// The fixed texts are compared as bytes, which spares a string for every reading and every message.
std::optional<Reading::Mode> mode(const Json::Value& value)
{
    static const auto numbers = Reading::modeText(Reading::Mode::numbers).toUtf8();
    static const auto deck = Reading::modeText(Reading::Mode::deck).toUtf8();
    if (isText(value, numbers))
        return Reading::Mode::numbers;
    if (isText(value, deck))
        return Reading::Mode::deck;
    return std::nullopt;
}

std::optional<ChatMessage::Role> role(const Json::Value& value)
{
    static const auto user = ChatMessage::roleText(ChatMessage::Role::user).toUtf8();
    static const auto assistant = ChatMessage::roleText(ChatMessage::Role::assistant).toUtf8();
    if (isText(value, user))
        return ChatMessage::Role::user;
    if (isText(value, assistant))
        return ChatMessage::Role::assistant;
    return std::nullopt;
}

bool isAbsent(const Json::Value& value)
{
    return value.isUndefined() || value.isNull();
}

// An optional text: absent or null leaves `into` as it is, a wrong type fails.
bool optionalText(const Json::Value& value, QString& into)
{
    if (isAbsent(value))
        return true;
    if (!value.isString())
        return false;
    into = value.toString();
    return true;
}

// Who wrote an answer, from the members of its object; each is optional.
bool decodeSource(const Json::Value& object, AnswerSource& source)
{
    if (!optionalText(object.value("provider"_L1), source.provider)
        || !optionalText(object.value("model"_L1), source.model))
        return false;
    const auto date = object.value("date"_L1);
    if (isAbsent(date))
        return true;
    if (!date.isNumber())
        return false;
    source.date = date.toDouble();
    return true;
}

// The versions of an interpretation: objects of "text", "provider", "model" and "date", all optional, except that
// exactly one has no text: the shown one, whose text is the interpretation.
bool decodeVersions(const Json::Value& value, const QString& interpretation, Reading& r)
{
    if (!value.isArray())
        return false;
    const auto array = value.toArray();
    std::optional<qsizetype> shown;
    for (const auto element : array) {
        if (!element.isObject())
            return false;
        InterpretationVersion version;
        const auto text = element.value("text"_L1);
        if (isAbsent(text)) {
            if (shown)
                return false;
            shown = r.versions.size();
            version.text = interpretation;
        } else if (!optionalText(text, version.text)) {
            return false;
        }
        if (!decodeSource(element, version.source))
            return false;
        r.versions.append(std::move(version));
    }
    if (r.versions.isEmpty())
        return true;
    if (!shown)
        return false;
    r.shownVersion = *shown;
    return true;
}

std::optional<QList<ChatMessage>> decodeChat(const Json::Value& value)
{
    if (!value.isArray())
        return std::nullopt;
    const auto array = value.toArray();
    QList<ChatMessage> messages;
    messages.reserve(array.sizeHint());
    for (const auto element : array) {
        if (!element.isObject())
            return std::nullopt;
        const auto messageRole = role(element.value("role"_L1));
        const auto text = string(element.value("text"_L1));
        if (!messageRole || !text)
            return std::nullopt;
        ChatMessage message { *messageRole, *text };
        if (!decodeSource(element, message.source) || !optionalText(element.value("kind"_L1), message.kind))
            return std::nullopt;
        messages.append(std::move(message));
    }
    return messages;
}

// The members a reading knows, the last of each name; the others are ignored.
struct ReadingMembers {
    Json::Value id, date, question, mode, numbers, cards, essence, root, steps, interpretation, parentID, chat, notes,
        spread, significator, source, versions;

    explicit ReadingMembers(const Json::Value& object)
    {
        // One pass over the members instead of a search per name: a journal holds thousands of readings.
        for (const auto& member : object.members()) {
            const auto name = member.name;
            Json::Value* slot = nullptr;
            if (name == "id")
                slot = &id;
            else if (name == "date")
                slot = &date;
            else if (name == "question")
                slot = &question;
            else if (name == "mode")
                slot = &mode;
            else if (name == "numbers")
                slot = &numbers;
            else if (name == "cards")
                slot = &cards;
            else if (name == "essence")
                slot = &essence;
            else if (name == "root")
                slot = &root;
            else if (name == "steps")
                slot = &steps;
            else if (name == "interpretation")
                slot = &interpretation;
            else if (name == "parentID")
                slot = &parentID;
            else if (name == "chat")
                slot = &chat;
            else if (name == "notes")
                slot = &notes;
            else if (name == "spread")
                slot = &spread;
            else if (name == "significator")
                slot = &significator;
            else if (name == "source")
                slot = &source;
            else if (name == "versions")
                slot = &versions;
            if (slot)
                *slot = member.value;
        }
    }
};

std::optional<Reading> decodeReading(const Json::Value& value)
{
    if (!value.isObject())
        return std::nullopt;
    const ReadingMembers object(value);

    Reading r;
    const auto id = uuid(object.id);
    const auto question = string(object.question);
    const auto readingMode = mode(object.mode);
    const auto numbers = integers(object.numbers);
    const auto cards = integers(object.cards);
    const auto essence = integer(object.essence);
    const auto interpretation = string(object.interpretation);
    if (!id || !object.date.isNumber() || !question || !readingMode || !numbers || !cards || !essence || !interpretation
        || !object.steps.isArray())
        return std::nullopt;

    const auto steps = object.steps.toArray();
    r.steps.reserve(steps.sizeHint());
    for (const auto step : steps) {
        if (!step.isString())
            return std::nullopt;
        r.steps.append(step.toString());
    }

    if (!isAbsent(object.root)) {
        r.root = integer(object.root);
        if (!r.root)
            return std::nullopt;
    }
    if (!isAbsent(object.parentID)) {
        r.parentID = uuid(object.parentID);
        if (!r.parentID)
            return std::nullopt;
    }
    if (!isAbsent(object.chat)) {
        r.chat = decodeChat(object.chat);
        if (!r.chat)
            return std::nullopt;
    }
    if (!isAbsent(object.notes)) {
        auto notes = string(object.notes);
        if (!notes)
            return std::nullopt;
        r.notes = std::move(*notes);
    }
    // The keys of the spreads follow the same rules: absent or null is absent, a wrong type fails. A value this
    // version does not know (a newer spread, another source) is kept as read and shown as far as it goes.
    if (!isAbsent(object.spread)) {
        auto spread = string(object.spread);
        if (!spread)
            return std::nullopt;
        r.spread = std::move(*spread);
    }
    if (!isAbsent(object.significator)) {
        r.significator = integer(object.significator);
        if (!r.significator)
            return std::nullopt;
    }
    if (!isAbsent(object.source)) {
        auto source = string(object.source);
        if (!source)
            return std::nullopt;
        r.source = std::move(*source);
    }

    r.id = *id;
    r.date = object.date.toDouble();
    r.question = *question;
    r.mode = *readingMode;
    r.numbers = *numbers;
    r.cards = *cards;
    r.essence = *essence;
    r.interpretation = *interpretation;
    if (!isAbsent(object.versions) && !decodeVersions(object.versions, r.interpretation, r))
        return std::nullopt;
    return r;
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
    // Left out for three cards drawn here, so those readings are written exactly as before spreads existed.
    if (!spread.isEmpty()) {
        appendKey(out, "spread");
        appendString(out, spread);
    }
    if (significator) {
        appendKey(out, "significator");
        out += QByteArray::number(*significator);
    }
    if (!source.isEmpty()) {
        appendKey(out, "source");
        appendString(out, source);
    }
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
    // The shown version carries no text of its own: it is the interpretation, which is not written twice.
    if (!versions.isEmpty()) {
        appendKey(out, "versions");
        out += '[';
        for (qsizetype i = 0; i < versions.size(); ++i) {
            if (i > 0)
                out += ',';
            out += '{';
            bool first = true;
            if (i != shownVersion) {
                out += "\"text\":";
                appendString(out, versions[i].text);
                first = false;
            }
            appendSource(out, versions[i].source, first);
            out += '}';
        }
        out += ']';
    }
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
            bool first = false;
            appendSource(out, message.source, first);
            if (!message.kind.isEmpty()) {
                out += ",\"kind\":";
                appendString(out, message.kind);
            }
            out += '}';
        }
        out += ']';
    }
    // Left out when empty, so a journal without notes is written exactly as before they existed.
    if (!notes.isEmpty()) {
        appendKey(out, "notes");
        appendString(out, notes);
    }
    out += '}';
}

QByteArray Reading::toJson() const
{
    QByteArray out;
    appendJson(out);
    return out;
}

std::optional<Reading> Reading::fromJson(QByteArrayView json)
{
    Json::Parser parser;
    const auto value = parser.parse(json);
    if (!value)
        return std::nullopt;
    return decodeReading(*value);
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

namespace {

// A journal this large is decoded by two threads; below it, starting the second costs more than it saves.
constexpr qsizetype parallelBytes = 256 * 1024;

// Decodes the elements [from, to) into `readings`; false as soon as one fails or `failed` tells that another slice did.
bool decodeSlice(
    const QList<Json::Value>& elements, qsizetype from, qsizetype to, Reading* readings, std::atomic<bool>& failed)
{
    for (auto i = from; i < to; ++i) {
        auto reading = decodeReading(elements[i]);
        if (!reading || failed.load(std::memory_order_relaxed)) {
            failed.store(true, std::memory_order_relaxed);
            return false;
        }
        readings[i] = std::move(*reading);
    }
    return true;
}

std::optional<QList<Reading>> decodeReadings(const std::optional<Json::Value>& document, qsizetype bytes)
{
    if (!document || !document->isArray())
        return std::nullopt;
    const auto array = document->toArray();
    // No reading takes fewer than 128 bytes: a file of millions of tiny elements reserves no gigabytes, and it fails
    // at its first element anyway.
    const auto count = std::min(array.sizeHint(), bytes / 128);
    if (bytes < parallelBytes || array.sizeHint() > count || QThread::idealThreadCount() < 2) {
        QList<Reading> readings;
        readings.reserve(count);
        for (const auto element : array) {
            auto reading = decodeReading(element);
            if (!reading)
                return std::nullopt;
            readings.append(std::move(*reading));
        }
        return readings;
    }

    // Building the texts and lists of thousands of readings costs more than parsing the file. The parsed document is
    // only read from here on, so a second thread decodes the later half while this one decodes the first; one bad
    // element fails the whole array either way.
    QList<Json::Value> elements;
    elements.reserve(count);
    for (const auto element : array)
        elements.append(element);
    QList<Reading> readings(elements.size());
    auto* slots = readings.data();
    const auto middle = elements.size() / 2;
    std::atomic<bool> failed { false };
    bool later = false;
    auto helper = BackgroundWork::start({ u"journal decoder"_s },
        [&](const BackgroundWork::Control&) { later = decodeSlice(elements, middle, elements.size(), slots, failed); });
    const bool earlier = decodeSlice(elements, 0, middle, slots, failed);
    helper.wait();
    if (!earlier || !later)
        return std::nullopt;
    return readings;
}

}

// A journal as this app writes it is walked once (readingondemand.cpp); anything else goes the full way, with a parser
// of its own for each journal: a journal is read once, and the parser's buffers, as large as the file, go with it.

std::optional<QList<Reading>> ReadingJson::decode(const QByteArray& data)
{
    // Without room to read past its end, the walk needs a copy that has it, as simdjson's full parse would make.
    if (data.capacity() - data.size() < readAhead)
        return decode(QByteArray(data));
    if (auto readings = decodeOnDemand(data, data.capacity()))
        return readings;
    Json::Parser parser;
    return decodeReadings(parser.parse(data), data.size());
}

std::optional<QList<Reading>> ReadingJson::decode(QByteArray&& data)
{
    static_assert(readAhead >= qsizetype(simdjson::SIMDJSON_PADDING));
    data.reserve(data.size() + readAhead);
    if (auto readings = decodeOnDemand(data, data.capacity()))
        return readings;
    Json::Parser parser;
    const auto bytes = data.size();
    return decodeReadings(parser.parseInPlace(std::move(data)), bytes);
}
