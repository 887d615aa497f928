#include "aiservice.h"

#include "keychain.h"
#include "localmodel.h"
#include "ollama.h"
#include "platform/json.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

AIService::Endpoints& currentEndpoints()
{
    static AIService::Endpoints endpoints;
    return endpoints;
}

// The sentences name the settings shortcut the way the Mac writes it; elsewhere the settings open with Ctrl+,.
QString shortcutText()
{
#ifdef Q_OS_MACOS
    return u"⌘,"_s;
#else
    return QCoreApplication::translate("AIService", "Strg+,");
#endif
}

QString roleText(ChatMessage::Role role)
{
    return role == ChatMessage::Role::assistant ? u"assistant"_s : u"user"_s;
}

QJsonArray chatForm(const QList<ChatMessage>& messages)
{
    QJsonArray array;
    for (const auto& message : messages)
        array.append(QJsonObject { { u"role"_s, roleText(message.role) }, { u"content"_s, message.text } });
    return array;
}

QJsonArray geminiForm(const QList<ChatMessage>& messages)
{
    QJsonArray array;
    for (const auto& message : messages)
        array.append(QJsonObject {
            { u"role"_s, message.role == ChatMessage::Role::assistant ? u"model"_s : u"user"_s },
            { u"parts"_s, QJsonArray { QJsonObject { { u"text"_s, message.text } } } },
        });
    return array;
}

// Unicode letters, marks and digits of any script and "-", "." and "_" stay; everything else is sent as UTF-8 escapes.
std::optional<QString> encodeModelName(const QString& name)
{
    QString encoded;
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
            for (const auto byte : name.mid(i, width).toUtf8())
                encoded
                    += u'%' + QString::number(static_cast<unsigned char>(byte), 16).toUpper().rightJustified(2, u'0');
        }
        i += width - 1;
    }
    return encoded;
}

AIService::PreparedRequest finishRequest(
    const QString& address, const QJsonObject& body, const QList<std::pair<QByteArray, QByteArray>>& headers)
{
    AIService::PreparedRequest prepared;
    prepared.request = Network::request(QUrl(address), Network::modelTimeout());
    prepared.request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json"_ba);
    for (const auto& [name, value] : headers)
        prepared.request.setRawHeader(name, value);
    prepared.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return prepared;
}

using Done = std::function<void(Result<AIService::PreparedRequest>)>;

void claudeRequest(const QString& system, const QList<ChatMessage>& messages, QObject* context, Done done)
{
    AIService::key(AIProvider::claude, context, [system, messages, done = std::move(done)](const Result<QString>& key) {
        if (!key) {
            done(key.error());
            return;
        }
        QList<std::pair<QByteArray, QByteArray>> headers { { "x-api-key"_ba, key->toUtf8() },
            { "anthropic-version"_ba, "2026-10-21"_ba } };
        QJsonObject body {
            { u"model"_s, AIProvider(AIProvider::claude).model() },
            { u"stream"_s, true },
            { u"max_tokens"_s, 16000 },
            { u"system"_s, system },
            { u"messages"_s, chatForm(messages) },
        };
        const auto model = AIProvider(AIProvider::claude).model();
        for (const auto* prefix : { "claude-opus-5", "claude-fable-5", "claude-sonnet-5-5" }) {
            if (model.startsWith(QLatin1StringView(prefix))) {
                headers.append({ "anthropic-beta"_ba, "server-side-fallback-2026-07-01"_ba });
                body.insert(u"fallbacks"_s, u"default"_s);
                break;
            }
        }
        done(finishRequest(AIService::endpoints().claude + u"/v1/messages"_s, body, headers));
    });
}

void geminiRequest(const QString& system, const QList<ChatMessage>& messages, QObject* context, Done done)
{
    const auto model = encodeModelName(AIProvider(AIProvider::gemini).model());
    if (!model) {
        // Later all the same: the caller counts on `done` not running inside its own call.
        QTimer::singleShot(0, context, [done = std::move(done)] {
            done(AIError { QCoreApplication::translate("AIService", "Der Gemini-Modellname ist ungültig.") });
        });
        return;
    }
    const auto address
        = AIService::endpoints().gemini + u"/v1beta/models/"_s + *model + u":streamGenerateContent?alt=sse"_s;
    AIService::key(
        AIProvider::gemini, context, [system, messages, address, done = std::move(done)](const Result<QString>& key) {
            if (!key) {
                done(key.error());
                return;
            }
            const QJsonObject body {
                { u"system_instruction"_s,
                    QJsonObject { { u"parts"_s, QJsonArray { QJsonObject { { u"text"_s, system } } } } } },
                { u"contents"_s, geminiForm(messages) },
            };
            done(finishRequest(address, body, { { "x-goog-api-key"_ba, key->toUtf8() } }));
        });
}

Result<AIService::PreparedRequest> localRequest(
    const QString& system, const QList<ChatMessage>& messages, const QList<LocalModel>& models)
{
    const auto model = LocalModel::preferred(models);
    if (!model)
        return AIError { QCoreApplication::translate(
            "AIService", "Kein lokales Modell erreichbar. Starte deinen Modell-Server oder richte ein Modell ein.") };
    auto conversation = chatForm(messages);
    conversation.prepend(QJsonObject { { u"role"_s, u"system"_s }, { u"content"_s, system } });
    if (model->server == Ollama::base()) {
        const QJsonObject body {
            { u"model"_s, model->name },
            { u"stream"_s, true },
            { u"think"_s, false },
            { u"options"_s, QJsonObject { { u"num_ctx"_s, 16384.0 }, { u"temperature"_s, 0.8 } } },
            { u"messages"_s, conversation },
        };
        return finishRequest(model->server + u"/api/chat"_s, body, {});
    }
    const QJsonObject body {
        { u"model"_s, model->name },
        { u"stream"_s, true },
        { u"max_tokens"_s, 4000 },
        { u"temperature"_s, 0.8 },
        { u"chat_template_kwargs"_s, QJsonObject { { u"enable_thinking"_s, false } } },
        { u"messages"_s, conversation },
    };
    return finishRequest(model->server + u"/v1/chat/completions"_s, body, {});
}

// A list whose elements are all objects; nothing otherwise.
template <typename JsonValue> auto objects(const JsonValue& value) -> std::optional<decltype(value.toArray())>
{
    if (!value.isArray())
        return std::nullopt;
    const auto array = value.toArray();
    for (const auto& element : array)
        if (!element.isObject())
            return std::nullopt;
    return array;
}

// Far above any real error message, far below what would stall the window.
constexpr int maxMessageCharacters = 2000;

// The first `count` characters as the reader sees them. A hostile text can stack any number of combining marks onto a
// single character, so the cut also comes after eight code units per character, never inside a surrogate pair.
QString firstCharacters(const QString& text, int count)
{
    const auto ceiling = qsizetype(count) * 8;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int seen = 0; seen < count; ++seen) {
        const auto next = graphemes.toNextBoundary();
        if (next < 0)
            return text;
        if (next > ceiling) {
            end = ceiling;
            if (text.at(end - 1).isHighSurrogate())
                --end;
            break;
        }
        end = next;
    }
    return text.left(end);
}

// Gemini cuts an answer short for these reasons and sends no error; anything else means the answer was stopped.
bool isNormalFinish(const QString& reason)
{
    return reason == u"STOP" || reason == u"MAX_TOKENS" || reason == u"FINISH_REASON_UNSPECIFIED";
}

void appendText(QString& out, const QJsonValue& value)
{
    out += value.toString();
}

// Without a string of its own where the text is ASCII, as nearly every piece of a streamed answer is: a text that is
// ASCII in UTF-8 carries neither a byte order mark nor the marks of a rewritten document (see Json::Value).
void appendText(QString& out, const Json::Value& value)
{
    const auto utf8 = value.utf8();
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        out += QLatin1StringView(utf8.data(), qsizetype(utf8.size()));
    else
        out += value.toString();
}

// The rules of every provider, for Qt's JSON values and for the stream reader's: appends the text an event carries
// to `out`, or returns its error and leaves `out` as it was.
template <typename Object> std::optional<AIError> appendTextOf(const Object& event, AIProvider provider, QString& out)
{
    const auto error = event.value("error"_L1);
    if (error.isObject()) {
        const auto message = error.toObject().value("message"_L1);
        return AIError { message.isString() ? message.toString()
                                            : QCoreApplication::translate("AIService", "Unbekannter Fehler der KI.") };
    }
    if (error.isString())
        return AIError { error.toString() };

    switch (provider.kind()) {
    case AIProvider::local: {
        const auto message = event.value("message"_L1);
        if (message.isObject()) {
            appendText(out, message.toObject().value("content"_L1));
            return std::nullopt;
        }
        const auto choices = objects(event.value("choices"_L1));
        if (choices && !choices->isEmpty()) {
            const auto delta = choices->first().toObject().value("delta"_L1);
            if (delta.isObject())
                appendText(out, delta.toObject().value("content"_L1));
        }
        return std::nullopt;
    }
    case AIProvider::claude: {
        const auto deltaValue = event.value("delta"_L1);
        if (!deltaValue.isObject())
            return std::nullopt;
        const auto delta = deltaValue.toObject();
        if (delta.value("stop_reason"_L1).toString() == u"refusal")
            return AIError { QCoreApplication::translate(
                "AIService", "Claude hat diese Deutung abgelehnt. Formuliere dein Thema vielleicht etwas anders.") };
        if (delta.value("type"_L1).toString() == u"text_delta")
            appendText(out, delta.value("text"_L1));
        return std::nullopt;
    }
    case AIProvider::gemini: {
        const auto feedback = event.value("promptFeedback"_L1);
        if (feedback.isObject()) {
            const auto reason = feedback.toObject().value("blockReason"_L1);
            if (reason.isString())
                return AIError { QCoreApplication::translate("AIService", "Gemini hat diese Deutung abgelehnt (%1).")
                                     .arg(reason.toString()) };
        }
        const auto candidates = objects(event.value("candidates"_L1));
        if (!candidates || candidates->isEmpty())
            return std::nullopt;
        const auto candidate = candidates->first().toObject();
        const auto content = candidate.value("content"_L1);
        const auto start = out.size();
        if (content.isObject()) {
            if (const auto parts = objects(content.toObject().value("parts"_L1))) {
                for (const auto& partValue : *parts) {
                    const auto part = partValue.toObject();
                    if (part.value("thought"_L1).isBool() && part.value("thought"_L1).toBool())
                        continue;
                    if (part.value("text"_L1).isString())
                        appendText(out, part.value("text"_L1));
                }
            }
        }
        // A chunk that stops the answer for safety or similar reasons carries no error: without this, the cut
        // answer would be kept as if it were complete.
        const auto finish = candidate.value("finishReason"_L1);
        if (finish.isString() && !finish.toString().isEmpty() && !isNormalFinish(finish.toString())) {
            out.truncate(start);
            return AIError { QCoreApplication::translate("AIService", "Gemini hat diese Deutung abgelehnt (%1).")
                                 .arg(finish.toString()) };
        }
        return std::nullopt;
    }
    }
    return std::nullopt;
}

template <typename Object> Result<QString> textOf(const Object& event, AIProvider provider)
{
    QString text;
    if (auto error = appendTextOf(event, provider, text))
        return std::move(*error);
    return text;
}

}

const AIService::Endpoints& AIService::endpoints()
{
    return currentEndpoints();
}

void AIService::setEndpoints(const Endpoints& endpoints)
{
    currentEndpoints() = endpoints;
}

void AIService::key(AIProvider provider, QObject* context, std::function<void(Result<QString>)> done)
{
    Keychain::read(provider.id(), context,
        [provider, done = std::move(done)](const std::optional<QString>& stored, const Keychain::Status& status) {
            // A keychain that cannot be asked is no reason to send the user looking for a key that may be stored.
            if (status.standsAlone()) {
                done(AIError { status.message });
                return;
            }
            if (!stored || stored->isEmpty()) {
                done(AIError { QCoreApplication::translate("AIService",
                    "Für %1 ist noch kein API-Schlüssel hinterlegt. Du kannst ihn in "
                    "den Einstellungen (⌘,) eintragen.")
                                   .arg(provider.label())
                                   .replace(u"⌘,"_s, shortcutText()) });
                return;
            }
            done(*stored);
        });
}

void AIService::request(const QString& system, const QList<ChatMessage>& messages, AIProvider provider,
    QObject* context, std::function<void(Result<PreparedRequest>)> done)
{
    switch (provider.kind()) {
    case AIProvider::claude:
        claudeRequest(system, messages, context, std::move(done));
        return;
    case AIProvider::gemini:
        geminiRequest(system, messages, context, std::move(done));
        return;
    case AIProvider::local:
        // Asked anew for every request: a server may have started or stopped since the last one.
        LocalModel::discover(context, [system, messages, done = std::move(done)](const QList<LocalModel>& models) {
            done(localRequest(system, messages, models));
        });
        return;
    }
}

AnswerStream* AIService::stream(
    const QString& system, const QList<ChatMessage>& messages, AIProvider provider, QObject* parent)
{
    auto* stream = new AnswerStream(provider, parent);
    QTimer::singleShot(0, stream, [stream, system, messages] { stream->begin(system, messages); });
    return stream;
}

Result<QString> AIService::text(const QJsonObject& event, AIProvider provider)
{
    return textOf(event, provider);
}

Result<QString> AIService::text(const Json::Value& event, AIProvider provider)
{
    return textOf(event, provider);
}

namespace {

// The JSON of a line, blanks and tabs around it trimmed (other white space may belong to the JSON); nothing for a line
// that carries none (a comment, an event name, a blank line). Lines stay UTF-8 bytes: JSON is parsed from them
// directly, which decodes each complete line once.
std::optional<QByteArrayView> payloadOf(QByteArrayView line)
{
    QByteArrayView payload;
    if (line.startsWith('{'))
        payload = line;
    else if (line.startsWith("data:"))
        payload = line.sliced(5);
    else
        return std::nullopt;
    while (!payload.isEmpty() && (payload.front() == ' ' || payload.front() == '\t'))
        payload = payload.sliced(1);
    while (!payload.isEmpty() && (payload.back() == ' ' || payload.back() == '\t'))
        payload.chop(1);
    return payload;
}

bool isDone(QByteArrayView payload)
{
    return payload == "[DONE]";
}

AIService::StreamLine readEvent(const std::optional<Json::Value>& event, AIProvider provider)
{
    using AIService::StreamLine;
    if (!event || !event->isObject())
        return {};
    auto text = textOf(*event, provider);
    if (!text)
        return { StreamLine::error, text.error().message };
    return { StreamLine::text, std::move(text.value()) };
}

// One parser for every stream of the thread: its buffers, grown to the longest line or read so far, serve the next.
Json::Parser& streamParser()
{
    thread_local Json::Parser parser;
    return parser;
}

}

AIService::StreamLine AIService::readLine(QByteArrayView line, AIProvider provider)
{
    const auto payload = payloadOf(line);
    if (!payload)
        return {};
    if (isDone(*payload))
        return { StreamLine::done, {} };
    return readEvent(streamParser().parse(*payload), provider);
}

QString AIService::explain(int status, const QString& body, AIProvider provider)
{
    QString detail = firstCharacters(body, 200);
    const auto document = QJsonDocument::fromJson(body.toUtf8());
    if (document.isObject()) {
        const auto error = document.object().value("error"_L1);
        if (error.isObject() && error.toObject().value("message"_L1).isString())
            detail = error.toObject().value("message"_L1).toString();
        else if (error.isString())
            detail = error.toString();
    }
    // The server's own message stays whole as long as a message can sensibly be; a hostile one can be megabytes
    // long, and the sentence lands in the window.
    detail = firstCharacters(detail, maxMessageCharacters);
    const auto label = provider.label();
    if (status == 401 || status == 403)
        return QCoreApplication::translate("AIService", "%1 hat den API-Schlüssel nicht akzeptiert. %2")
            .arg(label, detail);
    if (status == 429)
        return QCoreApplication::translate(
            "AIService", "%1 meldet zu viele Anfragen oder ein aufgebrauchtes Guthaben. %2")
            .arg(label, detail);
    return QCoreApplication::translate("AIService", "%1 antwortet mit Fehler %2. %3")
        .arg(label, QString::number(status), detail);
}

AnswerStream::AnswerStream(AIProvider provider, QObject* parent)
    : LineStream(parent)
    , m_provider(provider)
{
}

void AnswerStream::begin(const QString& system, const QList<ChatMessage>& messages)
{
    if (isEnded())
        return;
    AIService::request(system, messages, m_provider, this, [this](const Result<AIService::PreparedRequest>& request) {
        if (isEnded())
            return;
        if (!request)
            fail(request.error().message);
        else
            read(Network::manager().post(request->request, request->body));
    });
}

bool AnswerStream::takeLine(QByteArrayView line)
{
    if (isEnded())
        return false;
    const auto payload = payloadOf(line);
    if (!payload)
        return true;
    if (isDone(*payload)) {
        // What came before the end is delivered first.
        linesTaken();
        finish();
        return false;
    }
    // Read together with the other lines of this read (see readWaiting()); an empty one means nothing anyway. A read
    // can bring megabytes when the window was busy: they are read in parts that stay in the processor's cache.
    if (!payload->isEmpty()) {
        m_waiting += *payload;
        m_waiting += '\n';
        if (m_waiting.size() >= 64 * 1024)
            readWaiting();
    }
    return !isEnded();
}

void AnswerStream::readWaiting()
{
    if (m_waiting.isEmpty())
        return;
    std::optional<AIError> error;
    streamParser().parseLines(m_waiting, [&](const std::optional<Json::Value>& event) {
        if (!event || !event->isObject())
            return true;
        error = appendTextOf(*event, m_provider, m_pending);
        return !error;
    });
    m_waiting.truncate(0); // keeps its room for the next read
    if (error) {
        deliverPending();
        fail(error->message);
    }
}

void AnswerStream::linesTaken()
{
    readWaiting();
    deliverPending();
}

void AnswerStream::deliverPending()
{
    if (m_pending.isEmpty() || isEnded())
        return;
    Q_EMIT piece(std::exchange(m_pending, QString()));
}

QString AnswerStream::explain(int status, const QString& body) const
{
    return AIService::explain(status, body, m_provider);
}
