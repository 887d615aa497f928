// Gemini: streamGenerateContent with server-sent events, the model in the address, the key in its own header.
#include "rules.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

// Unicode letters, marks and digits of any script and "-", "." and "_" stay; everything else is sent as UTF-8 escapes.
std::optional<QString> encodeModelName(const QString& name)
{
    QString encoded;
    // Walks the UTF-16 units and joins a surrogate pair into one code point, so a character
    // outside the basic plane is judged and escaped whole; width counts the units it took, and i
    // += width - 1 skips its second half.
    for (qsizetype i = 0; i < name.size(); ++i) {
        const auto c = name.at(i);
        char32_t point = c.unicode();
        qsizetype width = 1;
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            point = QChar::surrogateToUcs4(c, name.at(i + 1));
            width = 2;
        } else if (c.isSurrogate()) {
            return std::nullopt; // half a character cannot be encoded
        }
        const bool keep
            = QChar::isLetterOrNumber(point) || QChar::isMark(point) || point == U'-' || point == U'.' || point == U'_';
        if (keep) {
            encoded += name.mid(i, width);
        } else {
            // Each UTF-8 byte of a character that is not kept becomes %XX in upper-case hex,
            // padded to two digits: "/" gives "%2F" and a space "%20", so the name stays one
            // segment of the address.
            for (const auto byte : name.mid(i, width).toUtf8())
                encoded
                    += u'%' + QString::number(static_cast<unsigned char>(byte), 16).toUpper().rightJustified(2, u'0');
        }
        i += width - 1;
    }
    return encoded;
}

QJsonArray contents(const QList<ChatMessage>& messages)
{
    QJsonArray array;
    // Gemini's form of the conversation: the assistant's turns carry the role "model", every other
    // turn "user", and each text is the only part of its message.
    for (const auto& message : messages)
        array.append(QJsonObject {
            { u"role"_s, message.role == ChatMessage::Role::assistant ? u"model"_s : u"user"_s },
            { u"parts"_s, QJsonArray { QJsonObject { { u"text"_s, message.text } } } },
        });
    return array;
}

// Gemini cuts an answer short for these reasons and sends no error; anything else means the answer was stopped.
bool isNormalFinish(const QString& reason)
{
    return reason == u"STOP" || reason == u"MAX_TOKENS" || reason == u"FINISH_REASON_UNSPECIFIED";
}

AIError refused(const QString& reason)
{
    // The reason is put into the sentence exactly as Gemini sent it, whether a block reason or a
    // finish reason.
    return { QCoreApplication::translate("AIService", "Gemini hat diese Deutung abgelehnt (%1).").arg(reason) };
}

class Gemini final : public DialectWithRule<Gemini> {
public:
    [[nodiscard]] QString defaultBase() const override { return u"https://generativelanguage.googleapis.com"_s; }
    [[nodiscard]] QString defaultModel() const override { return u"gemini-3.8-flash"_s; }
    [[nodiscard]] QByteArray keyHeader() const override { return "x-goog-api-key"_ba; }

    [[nodiscard]] Result<PreparedRequest> request(const RequestParts& parts) const override
    {
        // A lone surrogate in the model name ends the request here with an error, so that fault is
        // reported before the key is needed.
        const auto model = encodeModelName(parts.model);
        if (!model)
            return AIError { QCoreApplication::translate("AIService", "Der Gemini-Modellname ist ungültig.") };
        // The system prompt travels apart from the conversation, in system_instruction, instead of
        // as a first message.
        const QJsonObject body {
            { u"system_instruction"_s,
                QJsonObject { { u"parts"_s, QJsonArray { QJsonObject { { u"text"_s, parts.system } } } } } },
            { u"contents"_s, contents(parts.messages) },
        };
        // The model is part of the path, and alt=sse asks for server-sent events; no header is
        // passed because the key goes under keyHeader().
        return DialectParts::prepare(parts.base + u"/v1beta/models/"_s + *model + u":streamGenerateContent?alt=sse"_s,
            body, {}, parts.timeoutMs);
    }

    template <typename Object> static EventOutcome rule(const Object& event, QString& out)
    {
        // A blocked prompt is reported before any candidate is looked at; every outcome of this
        // rule claims the event as its own form.
        const auto feedback = event.value("promptFeedback"_L1);
        if (feedback.isObject()) {
            const auto reason = feedback.toObject().value("blockReason"_L1);
            if (reason.isString())
                return { true, refused(reason.toString()) };
        }
        const auto candidates = DialectParts::objects(event.value("candidates"_L1));
        // An event without a list of candidate objects, or with an empty one, adds no text and is
        // no error.
        if (!candidates || candidates->isEmpty())
            return { true, std::nullopt };
        const auto candidate = candidates->first().toObject();
        const auto content = candidate.value("content"_L1);
        // Only the first candidate is read; start marks where this event's text begins, so that a
        // refusal below removes only what this event appended and keeps the text of earlier
        // events.
        const auto start = out.size();
        if (content.isObject()) {
            if (const auto parts = DialectParts::objects(content.toObject().value("parts"_L1))) {
                for (const auto& partValue : *parts) {
                    const auto part = partValue.toObject();
                    // Parts flagged as thoughts are skipped, so that only answer text reaches out.
                    if (part.value("thought"_L1).isBool() && part.value("thought"_L1).toBool())
                        continue;
                    if (part.value("text"_L1).isString())
                        DialectParts::appendText(out, part.value("text"_L1));
                }
            }
        }
        // A chunk that stops the answer for safety or similar reasons carries no error: without this, the cut
        // answer would be kept as if it were complete.
        const auto finish = candidate.value("finishReason"_L1);
        // An empty finish reason counts as none. A normal one, such as MAX_TOKENS, keeps the text.
        if (finish.isString() && !finish.toString().isEmpty() && !isNormalFinish(finish.toString())) {
            out.truncate(start);
            return { true, refused(finish.toString()) };
        }
        return { true, std::nullopt };
    }
};

}

const Dialect& Dialects::gemini()
{
    static const Gemini dialect;
    return dialect;
}
