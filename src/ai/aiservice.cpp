#include "aiservice.h"

#include "keychain.h"
#include "localmodel.h"
#include "platform/json.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The sentences name the settings shortcut the way the Mac writes it; elsewhere the settings open with Ctrl+,.
QString shortcutText()
{
#ifdef Q_OS_MACOS
    return u"⌘,"_s;
#else
    return QCoreApplication::translate("AIService", "Strg+,");
#endif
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

using Done = std::function<void(Result<AIService::PreparedRequest>)>;

// A cloud provider: the request in its dialect first, then the key from the keychain into the dialect's header.
void cloudRequest(const AIConfig& config, RequestParts parts, AIProvider provider, QObject* context, Done done)
{
    const auto& dialect = *provider.dialects().first();
    parts.base = config.endpoint(provider);
    parts.model = provider.model();
    auto prepared = dialect.request(parts);
    if (prepared) {
        prepared.value().writer = provider.label();
        prepared.value().model = parts.model;
    }
    if (!prepared) {
        // Later all the same: the caller counts on `done` not running inside its own call.
        QTimer::singleShot(0, context, [done = std::move(done), error = prepared.error()] { done(error); });
        return;
    }
    AIService::key(provider, context,
        [prepared = std::move(prepared.value()), header = dialect.keyHeader(), done = std::move(done)](
            const Result<QString>& key) mutable {
            if (!key) {
                done(key.error());
                return;
            }
            prepared.request.setRawHeader(header, key->toUtf8());
            done(std::move(prepared));
        });
}

// The local provider: the preferred model among those the servers on this machine offer, in its server's dialect.
Result<AIService::PreparedRequest> localRequest(
    const AIConfig& config, RequestParts parts, const QList<LocalModel>& models)
{
    const auto model = LocalModel::preferred(models);
    if (!model)
        return AIError { QCoreApplication::translate(
            "AIService", "Kein lokales Modell erreichbar. Starte deinen Modell-Server oder richte ein Modell ein.") };
    parts.base = model->server;
    parts.model = model->name;
    auto prepared = AIProvider(ProviderKind::Local).dialectAt(model->server, config).request(parts);
    if (prepared) {
        prepared.value().writer
            = model->serverName.isEmpty() ? AIProvider(ProviderKind::Local).label() : model->serverName;
        prepared.value().model = model->name;
    }
    return prepared;
}

// The members every provider's events share, then the rule of the first of its dialects whose form the event has:
// appends the text the event carries to `out`, or returns its error and leaves `out` as it was.
template <typename Object>
std::optional<AIError> appendTextOf(const Object& event, const QList<const Dialect*>& dialects, QString& out)
{
    const auto error = event.value("error"_L1);
    if (error.isObject()) {
        const auto message = error.toObject().value("message"_L1);
        return AIError { message.isString() ? message.toString()
                                            : QCoreApplication::translate("AIService", "Unbekannter Fehler der KI.") };
    }
    if (error.isString())
        return AIError { error.toString() };

    for (const auto* dialect : dialects) {
        auto outcome = dialect->read(event, out);
        if (outcome.error)
            return std::move(outcome.error);
        if (outcome.ownForm)
            break;
    }
    return std::nullopt;
}

template <typename Object> Result<QString> textOf(const Object& event, AIProvider provider)
{
    QString text;
    if (auto error = appendTextOf(event, provider.dialects(), text))
        return std::move(*error);
    return text;
}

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

void AIService::request(const AIConfig& config, const QString& system, const QList<ChatMessage>& messages,
    AIProvider provider, QObject* context, std::function<void(Result<PreparedRequest>)> done)
{
    RequestParts parts { {}, {}, system, messages, config.modelTimeoutMs };
    if (provider.needsKey()) {
        cloudRequest(config, std::move(parts), provider, context, std::move(done));
        return;
    }
    // Asked anew for every request: a server may have started or stopped since the last one.
    LocalModel::discover(
        config, context, [config, parts = std::move(parts), done = std::move(done)](const QList<LocalModel>& models) {
            done(localRequest(config, parts, models));
        });
}

AnswerStream* AIService::stream(const AIConfig& config, const QString& system, const QList<ChatMessage>& messages,
    AIProvider provider, QObject* parent)
{
    auto* stream = new AnswerStream(config, provider, parent);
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

AnswerStream::AnswerStream(const AIConfig& config, AIProvider provider, QObject* parent)
    : LineStream(parent)
    , m_config(config)
    , m_provider(provider)
{
}

void AnswerStream::begin(const QString& system, const QList<ChatMessage>& messages)
{
    if (isEnded())
        return;
    AIService::request(
        m_config, system, messages, m_provider, this, [this](const Result<AIService::PreparedRequest>& request) {
            if (isEnded())
                return;
            if (!request) {
                fail(request.error().message);
                return;
            }
            m_writer = request->writer;
            m_model = request->model;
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
    const auto& dialects = m_provider.dialects();
    streamParser().parseLines(m_waiting, [&](const std::optional<Json::Value>& event) {
        if (!event || !event->isObject())
            return true;
        error = appendTextOf(*event, dialects, m_pending);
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

QString AnswerStream::explainOverlongLine(const QString& start) const
{
    Q_UNUSED(start) // a line of that length is no message to quote
    return QCoreApplication::translate("AIService", "Die Antwort des Modells enthielt eine zu lange Zeile.");
}
