#include "network.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>

QNetworkAccessManager& Network::manager()
{
    static QNetworkAccessManager* shared = [] {
        auto* manager = new QNetworkAccessManager(QCoreApplication::instance());
        // Every request sets its own inactivity limit.
        manager->setTransferTimeout(modelTimeoutMs);
        return manager;
    }();
    return *shared;
}

QNetworkRequest Network::request(const QUrl& url, int timeoutMs)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    return request;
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
