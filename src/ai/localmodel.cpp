#include "localmodel.h"

#include "aiprovider.h"
#include "network.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QStringList>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

QList<LocalModel::Server>& knownServers()
{
    static QList<LocalModel::Server> servers = {
        { u"http://127.0.0.1:8090"_s, u"MLX"_s },
        { u"http://127.0.0.1:8080"_s, u"MLX"_s },
        { u"http://127.0.0.1:1234"_s, u"LM Studio"_s },
        { u"http://127.0.0.1:11434"_s, u"Ollama"_s },
    };
    return servers;
}

// The model names of a model list; nothing unless the body is exactly {"data": [{"id": text}, …]}.
std::optional<QStringList> modelNames(const QByteArray& body)
{
    QJsonParseError parseError;
    const auto document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const auto data = document.object().value(u"data"_s);
    if (!data.isArray())
        return std::nullopt;
    QStringList names;
    for (const auto entry : data.toArray()) {
        const auto id = entry.toObject().value(u"id"_s);
        if (!entry.isObject() || !id.isString())
            return std::nullopt;
        names.append(id.toString());
    }
    return names;
}

// One run of discovery. It is a child of the caller's context, so the context going away takes the run and its open
// request with it, and nothing is reported.
class Discovery : public QObject {
public:
    Discovery(QObject* context, std::function<void(QList<LocalModel>)> done)
        : QObject(context)
        , m_servers(knownServers())
        , m_done(std::move(done))
    {
        // Even with nothing to ask, the caller hears back later and never from inside discover().
        QMetaObject::invokeMethod(
            this, [this] { askNext(); }, Qt::QueuedConnection);
    }

    ~Discovery() override
    {
        if (m_reply) {
            m_reply->disconnect(this);
            m_reply->abort();
        }
    }

private:
    void askNext()
    {
        if (m_next == m_servers.size()) {
            finish();
            return;
        }
        const auto base = m_servers.at(m_next++).base;
        m_reply = Network::probe(QUrl(base + u"/v1/models"_s));
        m_reply->setParent(this);
        connect(m_reply, &QNetworkReply::finished, this, [this, base] { received(base); });
    }

    void received(const QString& base)
    {
        auto* reply = std::exchange(m_reply, nullptr);
        // Released from this run first: `done` may destroy the context, and with it this run, while the reply is
        // still inside its finished signal.
        reply->setParent(nullptr);
        reply->deleteLater();
        if (Network::answered(reply)) {
            if (const auto names = modelNames(reply->readAll())) {
                for (const auto& name : *names)
                    if (!name.contains(u"embed"_s, Qt::CaseInsensitive))
                        m_models.append({ base, name });
            }
        }
        askNext();
    }

    void finish()
    {
        auto done = std::move(m_done);
        auto models = std::move(m_models);
        deleteLater();
        done(models);
    }

    const QList<LocalModel::Server> m_servers;
    std::function<void(QList<LocalModel>)> m_done;
    QList<LocalModel> m_models;
    qsizetype m_next = 0;
    QNetworkReply* m_reply = nullptr;
};

// Gemma 4 in its 31-billion-parameter size, however the server spells it ("gemma-4-31b-it", "gemma4:31b").
bool isGemma31(const LocalModel& model)
{
    const auto name = model.name.toLower().remove(u'-');
    return name.contains(u"gemma4"_s) && name.contains(u"31b"_s);
}

}

QString LocalModel::id() const
{
    return server + u'|' + name;
}

QString LocalModel::label() const
{
    const auto pieces = name.split(u'/', Qt::SkipEmptyParts);
    auto serverName = server;
    for (const auto& known : knownServers()) {
        if (known.base == server) {
            serverName = known.name;
            break;
        }
    }
    return (pieces.isEmpty() ? QString() : pieces.last()) + u" ("_s + serverName + u')';
}

QList<LocalModel::Server> LocalModel::servers()
{
    return knownServers();
}

void LocalModel::setServers(QList<Server> servers)
{
    knownServers() = std::move(servers);
}

void LocalModel::discover(QObject* context, std::function<void(QList<LocalModel>)> done)
{
    new Discovery(context, std::move(done));
}

std::optional<LocalModel> LocalModel::preferred(const QList<LocalModel>& models)
{
    if (models.isEmpty())
        return std::nullopt;
    // A stored choice whose server or model is gone is passed over but kept, for when it comes back.
    const auto stored = Settings::store().value(QLatin1StringView(SettingsKey::modelLocal)).toString();
    if (!stored.isEmpty()) {
        for (const auto& model : models)
            if (model.id() == stored)
                return model;
    }
    for (const auto& model : models)
        if (isGemma31(model) && model.name.contains(u"8bit"_s))
            return model;
    for (const auto& model : models)
        if (isGemma31(model))
            return model;
    for (const auto& model : models)
        if (model.name.toLower().contains(u"gemma"_s))
            return model;
    return models.first();
}

size_t qHash(const LocalModel& model, size_t seed)
{
    return qHashMulti(seed, model.server, model.name);
}
