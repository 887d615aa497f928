#include "ollama.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

QString& daemonBase()
{
    static QString base = u"http://127.0.0.1:11434"_s;
    return base;
}

}

namespace Ollama {

size_t qHash(const Offer& offer, size_t seed)
{
    return qHashMulti(seed, offer.model, offer.gigabytes);
}

QString base()
{
    return daemonBase();
}

void setBase(const QString& base)
{
    daemonBase() = base;
}

void isRunning(QObject* context, std::function<void(bool)> done)
{
    auto* reply = Network::probe(QUrl(base() + u"/api/version"_s));
    // Owned by the context, so that its going away ends the probe; that connection then goes with it.
    if (context)
        reply->setParent(context);
    QObject::connect(reply, &QNetworkReply::finished, context ? context : reply, [reply, done = std::move(done)] {
        // `done` may destroy the context while the reply is still inside its finished signal.
        reply->setParent(nullptr);
        reply->deleteLater();
        done(reply->error() == QNetworkReply::NoError && Network::status(reply) == 200);
    });
}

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

Pull::Pull(const QString& model, QObject* parent)
    : QObject(parent)
{
    auto request = Network::request(QUrl(base() + u"/api/pull"_s), Network::modelTimeout());
    // Without a type Qt would declare the body a form.
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
    const auto body = QJsonDocument(QJsonObject { { u"model"_s, model } }).toJson(QJsonDocument::Compact);
    m_reply = Network::manager().post(request, body);
    m_reply->setParent(this);
    connect(m_reply, &QIODevice::readyRead, this, &Pull::read);
    connect(m_reply, &QNetworkReply::finished, this, &Pull::end);
}

Pull::~Pull()
{
    release();
}

void Pull::cancel()
{
    release();
}

void Pull::read()
{
    m_lines.feed(m_reply->readAll(), [this](const QString& line) { return take(line); });
    if (m_failure && !m_over)
        fail(*m_failure);
}

void Pull::end()
{
    // Bytes that came with the end of the transfer have not been seen by read().
    read();
    if (m_over)
        return;
    if (!Network::answered(m_reply)) {
        // Qt reports a transfer that fell silent like a cancellation; ours never reaches here.
        fail(m_reply->error() == QNetworkReply::OperationCanceledError ? Network::timeoutMessage()
                                                                       : m_reply->errorString());
        return;
    }
    // The daemon need not end its last line with a line feed.
    if (const auto rest = m_lines.rest(); !rest.isEmpty() && !take(rest)) {
        if (m_failure && !m_over)
            fail(*m_failure);
        return;
    }
    if (m_over)
        return;
    release();
    Q_EMIT finished();
}

bool Pull::take(const QString& line)
{
    if (m_over)
        return false;
    const auto fraction = Ollama::progress(line);
    if (!fraction.ok()) {
        m_failure = fraction.error().message;
        return false;
    }
    if (fraction.value())
        Q_EMIT progress(*fraction.value());
    // A receiver may have cancelled.
    return !m_over;
}

void Pull::fail(const QString& message)
{
    release();
    Q_EMIT failed(message);
}

void Pull::release()
{
    m_over = true;
    if (auto* reply = std::exchange(m_reply, nullptr)) {
        reply->disconnect(this);
        reply->abort();
        // Possibly inside one of the reply's own signals, so it is not deleted here.
        reply->setParent(nullptr);
        reply->deleteLater();
    }
}

Pull* pull(const QString& model, QObject* parent)
{
    return new Pull(model, parent);
}

}
