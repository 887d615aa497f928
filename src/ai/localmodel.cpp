#include "localmodel.h"

#include "aiconfig.h"
#include "network.h"
#include "platform/settings.h"
#include "providers/dialect.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QStringList>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// One run of discovery. It is a child of the caller's context, so the context going away takes the run and its open
// request with it, and nothing is reported.
class Discovery : public QObject {
public:
    Discovery(const AIConfig& config, QObject* context, std::function<void(QList<LocalModel>)> done)
        : QObject(context)
        , m_config(config)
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
        if (m_next == m_config.localServers.size()) {
            finish();
            return;
        }
        const auto server = m_config.localServers.at(m_next++);
        const auto& dialect = AIProvider(ProviderKind::Local).dialectAt(server.base, m_config);
        m_reply = Network::probe(QUrl(server.base + dialect.modelListPath()));
        m_reply->setParent(this);
        connect(m_reply, &QNetworkReply::finished, this, [this, server, &dialect] { received(server, dialect); });
    }

    void received(const LocalModel::Server& server, const Dialect& dialect)
    {
        auto* reply = std::exchange(m_reply, nullptr);
        // Released from this run first: `done` may destroy the context, and with it this run, while the reply is
        // still inside its finished signal.
        reply->setParent(nullptr);
        reply->deleteLater();
        if (Network::answered(reply)) {
            if (const auto names = dialect.modelNames(reply->readAll())) {
                for (const auto& name : *names)
                    if (!name.contains(u"embed"_s, Qt::CaseInsensitive))
                        m_models.append({ server.base, name, server.name });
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

    const AIConfig m_config;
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
    return (pieces.isEmpty() ? QString() : pieces.last()) + u" ("_s + (serverName.isEmpty() ? server : serverName)
        + u')';
}

QList<LocalModel::Server> LocalModel::servers()
{
    return {
        { u"http://127.0.0.1:8090"_s, u"MLX"_s },
        { u"http://127.0.0.1:8080"_s, u"MLX"_s },
        { u"http://127.0.0.1:1234"_s, u"LM Studio"_s },
        { u"http://127.0.0.1:11434"_s, u"Ollama"_s },
    };
}

void LocalModel::discover(const AIConfig& config, QObject* context, std::function<void(QList<LocalModel>)> done)
{
    new Discovery(config, context, std::move(done));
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
