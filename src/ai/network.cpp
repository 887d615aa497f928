#include "network.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

QNetworkAccessManager& Network::manager()
{
    static QNetworkAccessManager* shared = [] {
        auto* manager = new QNetworkAccessManager(QCoreApplication::instance());
        // Every request sets its own inactivity limit.
        manager->setTransferTimeout(modelTimeoutMs);
        // A redirect is an answer like any other, never followed: it would take the prompt, and a cloud key in its
        // header, to a host nobody chose.
        manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        return manager;
    }();
    return *shared;
}

static int& currentModelTimeout()
{
    static int timeout = Network::modelTimeoutMs;
    return timeout;
}

int Network::modelTimeout()
{
    return currentModelTimeout();
}

void Network::setModelTimeout(int milliseconds)
{
    currentModelTimeout() = milliseconds;
}

QNetworkRequest Network::request(const QUrl& url, int timeoutMs)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    return request;
}

QNetworkReply* Network::probe(const QUrl& url)
{
    auto* reply = manager().get(request(url, probeTimeoutMs));
    // The limit holds for the whole answer, not only for the silence between its bytes: a server that sends a byte
    // now and then would otherwise hold a probe for minutes.
    QTimer::singleShot(probeTimeoutMs, reply, [reply] {
        if (reply->isRunning())
            reply->abort();
    });
    return reply;
}

int Network::status(const QNetworkReply* reply)
{
    const auto code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return code.isValid() ? code.toInt() : 0;
}

QString Network::timeoutMessage()
{
    return QCoreApplication::translate("Network", "Der Server hat nicht rechtzeitig geantwortet.");
}

bool Network::answered(const QNetworkReply* reply)
{
    const auto error = reply->error();
    if (error == QNetworkReply::NoError)
        return true;
    return status(reply) >= 400 && error > QNetworkReply::UnknownNetworkError
        && error != QNetworkReply::ProtocolFailure;
}
