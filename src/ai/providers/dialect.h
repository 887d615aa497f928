#pragma once

#include "ai/aierror.h"
#include "cards/reading.h"

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QNetworkRequest>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

struct AIConfig;
class QJsonObject;
namespace Json {
class Value;
}

// A request as it goes on the wire.
struct PreparedRequest {
    QNetworkRequest request;
    QByteArray body;
    // Who will write the answer: the provider's name as the user knows it (a local server's own), and the model.
    QString writer {};
    QString model {};
};

// What every request is made of, whatever the dialect.
struct RequestParts {
    QString base; // the server's address, without a slash at the end
    QString model;
    QString system;
    QList<ChatMessage> messages;
    int timeoutMs = 0;
};

// What a dialect's event rule made of one event object of a streamed answer.
struct EventOutcome {
    // The event has this dialect's form; the local provider reads an event in the first of its dialects that says so.
    bool ownForm = false;
    std::optional<AIError> error;
};

// How one kind of server is spoken to: its request, its event rule (how a streamed event yields text), the sentences
// of its own errors and its model list. Each lives in a file of its own in this folder and has a row in the registry
// of providers (aiprovider.cpp). The members every answer shares (the "error" of an event, the HTTP status) are read
// by the service before a dialect is asked.
class Dialect {
public:
    Dialect() = default;
    Dialect(const Dialect&) = delete;
    Dialect& operator=(const Dialect&) = delete;
    virtual ~Dialect() = default;

    // The wire request without the user's key, or the sentence why it cannot be made (a model name it cannot send,
    // say). Asked before the keychain, so that such a fault is reported first.
    [[nodiscard]] virtual Result<PreparedRequest> request(const RequestParts& parts) const = 0;
    // The header that carries the user's key; empty for a server that takes none.
    [[nodiscard]] virtual QByteArray keyHeader() const { return {}; }
    // The address of a cloud service; empty for servers on this machine.
    [[nodiscard]] virtual QString defaultBase() const { return {}; }
    // Whether a server on this machine at `base` speaks this dialect.
    [[nodiscard]] virtual bool speaksAt(const QString& base, const AIConfig& config) const
    {
        Q_UNUSED(base)
        Q_UNUSED(config)
        return true;
    }

    // The event rule, once for Qt's JSON values and once for the stream reader's, which must agree (fuzz/fuzz_events):
    // appends the text an event carries to `out` (possibly none), or returns its error and leaves `out` as it was.
    [[nodiscard]] virtual EventOutcome read(const QJsonObject& event, QString& out) const = 0;
    [[nodiscard]] virtual EventOutcome read(const Json::Value& event, QString& out) const = 0;

    // The model used when the settings name none; empty where the server's model list decides.
    [[nodiscard]] virtual QString defaultModel() const { return {}; }
    // Where a server of this dialect lists its models, and the names in such a list; nothing for an answer that is
    // not one.
    [[nodiscard]] virtual QString modelListPath() const { return {}; }
    [[nodiscard]] virtual std::optional<QStringList> modelNames(const QByteArray& body) const
    {
        Q_UNUSED(body)
        return std::nullopt;
    }
};

// The dialects, one file each.
namespace Dialects {
[[nodiscard]] const Dialect& claude();
[[nodiscard]] const Dialect& gemini();
[[nodiscard]] const Dialect& openAICompatible();
[[nodiscard]] const Dialect& ollama();
}

// What the dialects' files share.
namespace DialectParts {

// A JSON request with the inactivity limit of model requests.
[[nodiscard]] PreparedRequest prepare(const QString& address, const QJsonObject& body,
    const QList<std::pair<QByteArray, QByteArray>>& headers, int timeoutMs);

// The conversation as most servers take it: [{"role": "user" or "assistant", "content": text}, …].
[[nodiscard]] QJsonArray chatMessages(const QList<ChatMessage>& messages);

}
