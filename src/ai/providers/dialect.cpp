/*
 * Builds the parts every dialect's request shares: prepare() turns an address, a JSON body, extra
 * headers and an inactivity limit into a PreparedRequest whose body is compact JSON, and
 * chatMessages() turns the conversation into role and content objects.
 */
#include "dialect.h"

#include "ai/network.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

PreparedRequest DialectParts::prepare(const QString& address, const QJsonObject& body,
    const QList<std::pair<QByteArray, QByteArray>>& headers, int timeoutMs)
{
    PreparedRequest prepared;
    prepared.request = Network::request(QUrl(address), timeoutMs);
    prepared.request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json"_ba);
    for (const auto& [name, value] : headers)
        prepared.request.setRawHeader(name, value);
    // Compact output leaves no whitespace between tokens, so the body carries nothing but the JSON
    // itself.
    prepared.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return prepared;
}

QJsonArray DialectParts::chatMessages(const QList<ChatMessage>& messages)
{
    QJsonArray array;
    for (const auto& message : messages)
        array.append(
            QJsonObject { { u"role"_s, message.role == ChatMessage::Role::assistant ? u"assistant"_s : u"user"_s },
                { u"content"_s, message.text } });
    return array;
}
