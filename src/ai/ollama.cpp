/*
 * Asks an Ollama server on this machine whether it runs, suggests a model by memory size, and
 * downloads a model. A download is a Pull, a LineStream that posts the model name and reads the
 * answer line by line. Each line is passed to progress(), which turns it into a fraction or an
 * error. Those results become progress signals or end the stream with failed().
 */
#include "ollama.h"

#include "aiconfig.h"
#include "aiservice.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

using namespace Qt::StringLiterals;

namespace Ollama {

size_t qHash(const Offer& offer, size_t seed)
{
    return qHashMulti(seed, offer.model, offer.gigabytes);
}

void isRunning(const AIConfig& config, QObject* context, std::function<void(bool)> done)
{
    auto* reply = Network::probe(QUrl(config.ollama + u"/api/version"_s));
    // Owned by the context, so that its going away ends the probe; that connection then goes with it.
    if (context)
        reply->setParent(context);
    // Without a context the reply itself receives the lambda, so the connection lasts as long as
    // the reply.
    QObject::connect(reply, &QNetworkReply::finished, context ? context : reply, [reply, done = std::move(done)] {
        // `done` may destroy the context while the reply is still inside its finished signal.
        reply->setParent(nullptr);
        reply->deleteLater();
        // Only a clean 200 counts; a probe aborted at its deadline or an error status reports
        // false.
        done(reply->error() == QNetworkReply::NoError && Network::status(reply) == 200);
    });
}

// The first threshold the memory reaches wins, e.g. 48 yields the gemma4:26b offer with 19
// gigabytes; anything under 16 gets gemma4:e2b.
Offer recommended(qint64 memoryGB)
{
    if (memoryGB >= 64)
        return { u"gemma4:31b"_s, 20 };
    if (memoryGB >= 32)
        return { u"gemma4:26b"_s, 19 };
    if (memoryGB >= 16)
        return { u"gemma4:12b"_s, 8 };
    return { u"gemma4:e2b"_s, 8 };
}

// Lines that are not a JSON object, or lack a positive total, give an empty optional rather than
// an error. Only a string "error" fails. Total 200 with completed 50 gives 0.25; no completed
// gives 0.
Result<std::optional<double>> progress(const QString& line)
{
    const auto document = QJsonDocument::fromJson(line.toUtf8());
    if (!document.isObject())
        return std::optional<double>();
    const auto object = document.object();
    if (const auto error = object.value(u"error"_s); error.isString())
        return AIError { error.toString() };
    const auto total = object.value(u"total"_s);
    if (!total.isDouble() || total.toDouble() <= 0)
        return std::optional<double>();
    const auto completed = object.value(u"completed"_s);
    return std::optional<double>(completed.isDouble() ? completed.toDouble() / total.toDouble() : 0.0);
}

QUrl downloadPage()
{
    return QUrl(u"https://ollama.com/download"_s);
}

Pull::Pull(const AIConfig& config, const QString& model, QObject* parent)
    : LineStream(parent)
{
    auto request = Network::request(QUrl(config.ollama + u"/api/pull"_s), config.modelTimeoutMs);
    // Without a type Qt would declare the body a form.
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
    const auto body = QJsonDocument(QJsonObject { { u"model"_s, model } }).toJson(QJsonDocument::Compact);
    read(Network::manager().post(request, body));
}

bool Pull::takeLine(QByteArrayView line)
{
    const auto fraction = Ollama::progress(QString::fromUtf8(line));
    if (!fraction.ok()) {
        fail(fraction.error().message);
        return false;
    }
    // An empty optional sends no signal.
    if (fraction.value())
        Q_EMIT progress(*fraction.value());
    // A receiver may have cancelled.
    return !isEnded();
}

QString Pull::explain(int status, const QString& body) const
{
    return AIService::explain(status, body, ProviderKind::Local);
}

Pull* pull(const AIConfig& config, const QString& model, QObject* parent)
{
    return new Pull(config, model, parent);
}

}
