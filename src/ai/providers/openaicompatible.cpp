// The servers on this machine that speak OpenAI's chat completions (MLX, LM Studio and most others): server-sent
// events, no key, and the model list every local server is asked for.
#include "rules.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

class OpenAICompatible final : public DialectWithRule<OpenAICompatible> {
public:
    [[nodiscard]] Result<PreparedRequest> request(const RequestParts& parts) const override
    {
        auto conversation = DialectParts::chatMessages(parts.messages);
        // The system prompt goes first in the message list, with the role "system", ahead of the
        // conversation.
        conversation.prepend(QJsonObject { { u"role"_s, u"system"_s }, { u"content"_s, parts.system } });
        // Asks for a stream of at most 4000 tokens, and passes enable_thinking false through
        // chat_template_kwargs to the server's chat template.
        const QJsonObject body {
            { u"model"_s, parts.model },
            { u"stream"_s, true },
            { u"max_tokens"_s, 4000 },
            { u"temperature"_s, 0.8 },
            { u"chat_template_kwargs"_s, QJsonObject { { u"enable_thinking"_s, false } } },
            { u"messages"_s, conversation },
        };
        return DialectParts::prepare(parts.base + u"/v1/chat/completions"_s, body, {}, parts.timeoutMs);
    }

    template <typename Object> static EventOutcome rule(const Object& event, QString& out)
    {
        // Text comes only from the delta of the first choice. An event without choices, or whose
        // first choice has no delta object, adds nothing. Every event still counts as this
        // dialect's form, with no error.
        const auto choices = DialectParts::objects(event.value("choices"_L1));
        if (choices && !choices->isEmpty()) {
            const auto delta = choices->first().toObject().value("delta"_L1);
            if (delta.isObject())
                DialectParts::appendText(out, delta.toObject().value("content"_L1));
        }
        return { true, std::nullopt };
    }

    // The Ollama dialect asks this same path and reads the answer through modelNames() below.
    [[nodiscard]] QString modelListPath() const override { return u"/v1/models"_s; }

    // Nothing unless the body is exactly {"data": [{"id": text}, …]}.
    [[nodiscard]] std::optional<QStringList> modelNames(const QByteArray& body) const override
    {
        QJsonParseError parseError;
        const auto document = QJsonDocument::fromJson(body, &parseError);
        if (parseError.error != QJsonParseError::NoError || !document.isObject())
            return std::nullopt;
        const auto data = document.object().value(u"data"_s);
        if (!data.isArray())
            return std::nullopt;
        QStringList names;
        // A single entry that is not an object or lacks a string id rejects the whole list instead
        // of being skipped. An empty data array gives an empty list, not nothing.
        for (const auto entry : data.toArray()) {
            const auto id = entry.toObject().value(u"id"_s);
            if (!entry.isObject() || !id.isString())
                return std::nullopt;
            names.append(id.toString());
        }
        return names;
    }
};

}

const Dialect& Dialects::openAICompatible()
{
    static const OpenAICompatible dialect;
    return dialect;
}
