#pragma once

#include "aiconfig.h"
#include "aierror.h"
#include "aiprovider.h"
#include "cards/reading.h"
#include "network.h"
#include "providers/dialect.h"

#include <QJsonObject>
#include <QObject>
#include <functional>

namespace Json {
class Value;
}

// One streamed answer of a language model. It delivers the text of the lines that arrived the moment they are
// complete, as one piece, and ends exactly once, with finished() or failed(); after cancel() it delivers nothing more
// and its transfer is aborted.
class AnswerStream : public LineStream {
    Q_OBJECT

public:
    AnswerStream(const AIConfig& config, AIProvider provider, QObject* parent = nullptr);

    // Builds the request and sends it; AIService::stream() calls this on the next turn of the event loop.
    void begin(const QString& system, const QList<ChatMessage>& messages);

    // Who writes the answer (PreparedRequest::writer) and the model; empty until the request is sent.
    [[nodiscard]] QString writer() const { return m_writer; }
    [[nodiscard]] QString model() const { return m_model; }

Q_SIGNALS:
    void piece(const QString& text);

protected:
    bool takeLine(QByteArrayView line) override;
    [[nodiscard]] QString explain(int status, const QString& body) const override;
    [[nodiscard]] QString explainOverlongLine(const QString& start) const override;
    void linesTaken() override;

private:
    void readWaiting();
    void deliverPending();

    const AIConfig m_config;
    AIProvider m_provider;
    QString m_writer;
    QString m_model;
    // The JSON of the lines of this read not yet read, each ended by a line feed: read together when the read is
    // through or some 64 KB have gathered, which costs a fraction of reading them one by one.
    QByteArray m_waiting;
    // The text of the lines that arrived together, delivered as one piece: a burst of thousands of lines would
    // otherwise cost the screen thousands of renderings in one go.
    QString m_pending;
};

// Talking to the language models: keys, requests and answer streams.
namespace AIService {

// The provider's API key exactly as stored, or the sentence for the user: where to enter a missing key, or why the
// keychain could not be asked. Arrives through `done`, on the main thread, unless `context` is gone by then.
void key(AIProvider provider, QObject* context, std::function<void(Result<QString>)> done);

using PreparedRequest = ::PreparedRequest;

// Builds the provider's wire request in its dialect. The cloud providers ask the keychain for their key and the local
// provider looks for running servers, so the result arrives later through `done`, on the main thread, unless
// `context` is gone by then.
void request(const AIConfig& config, const QString& system, const QList<ChatMessage>& messages, AIProvider provider,
    QObject* context, std::function<void(Result<PreparedRequest>)> done);

// Sends the request and streams the answer. A request that cannot be built ends the stream with its sentence; the
// stream starts on the next turn of the event loop, so connect its signals right away.
[[nodiscard]] AnswerStream* stream(const AIConfig& config, const QString& system, const QList<ChatMessage>& messages,
    AIProvider provider, QObject* parent = nullptr);

// What one line of a streamed answer means: nothing (a comment, an event name, a blank or broken line), the end,
// a piece of text (possibly empty), or the provider's error as the sentence for the user.
struct StreamLine {
    enum Kind { skip, done, text, error } kind = skip;
    QString value;
};
[[nodiscard]] StreamLine readLine(QByteArrayView line, AIProvider provider);

// The text an event object carries for this provider (possibly empty), or the error it reports: the error members
// every provider shares, then the event rule of the first of its dialects whose form the event has.
[[nodiscard]] Result<QString> text(const QJsonObject& event, AIProvider provider);
// The same from the reader that streams use.
[[nodiscard]] Result<QString> text(const Json::Value& event, AIProvider provider);

// One sentence for an unsuccessful answer.
[[nodiscard]] QString explain(int status, const QString& body, AIProvider provider);

}
