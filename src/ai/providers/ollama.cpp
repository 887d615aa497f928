// The Ollama daemon's own chat: newline-delimited JSON, no key. What the setup assistant asks of the daemon is in
// ai/ollama.h.
#include "ai/aiconfig.h"
#include "rules.h"

using namespace Qt::StringLiterals;

namespace {

class Ollama final : public DialectWithRule<Ollama> {
public:
    // The daemon's address; it also answers in OpenAI's dialect, but its own chat takes the options below.
    [[nodiscard]] bool speaksAt(const QString& base, const AIConfig& config) const override
    {
        return base == config.ollama;
    }

    [[nodiscard]] Result<PreparedRequest> request(const RequestParts& parts) const override
    {
        auto conversation = DialectParts::chatMessages(parts.messages);
        conversation.prepend(QJsonObject { { u"role"_s, u"system"_s }, { u"content"_s, parts.system } });
        const QJsonObject body {
            { u"model"_s, parts.model },
            { u"stream"_s, true },
            { u"think"_s, false },
            { u"options"_s, QJsonObject { { u"num_ctx"_s, 16384.0 }, { u"temperature"_s, 0.8 } } },
            { u"messages"_s, conversation },
        };
        return DialectParts::prepare(parts.base + u"/api/chat"_s, body, {}, parts.timeoutMs);
    }

    // An event of another form is left to the next dialect of the local provider.
    template <typename Object> static EventOutcome rule(const Object& event, QString& out)
    {
        const auto message = event.value("message"_L1);
        if (!message.isObject())
            return {};
        DialectParts::appendText(out, message.toObject().value("content"_L1));
        return { true, std::nullopt };
    }

    // The daemon lists its models in OpenAI's form too, so every local server is asked alike.
    [[nodiscard]] QString modelListPath() const override { return Dialects::openAICompatible().modelListPath(); }
    [[nodiscard]] std::optional<QStringList> modelNames(const QByteArray& body) const override
    {
        return Dialects::openAICompatible().modelNames(body);
    }
};

}

const Dialect& Dialects::ollama()
{
    static const Ollama dialect;
    return dialect;
}
