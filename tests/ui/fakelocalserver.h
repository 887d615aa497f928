#pragma once

#include "ai/interpreter.h"
#include "journal/journal.h"
#include "support/loopbackserver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <memory>

// An Ollama daemon on 127.0.0.1 for the settings and setup tests, steered by the test: which models its model list
// offers, whether it answers the version request, how a pull goes, and whether it listens at all. It keeps its port
// while it is down, so a test can start it while the app is looking for it.
class FakeLocalServer : public QObject {
    Q_OBJECT
    // Connections the app closed before the answer was complete, e.g. a pull it cancelled.
    Q_PROPERTY(int disconnects READ disconnects NOTIFY changed)
    // Requests for the model list and the version, i.e. checks.
    Q_PROPERTY(int probes READ probes NOTIFY changed)
    Q_PROPERTY(int pulls READ pulls NOTIFY changed)
    // The model named by the last pull.
    Q_PROPERTY(QString pulledModel READ pulledModel NOTIFY changed)
    // The address the app is pointed at.
    Q_PROPERTY(QString base READ base CONSTANT)
    // An interpreter whose local servers and Ollama daemon are this server, for the screens' searches and checks.
    Q_PROPERTY(Interpreter* interpreter READ interpreter CONSTANT)

public:
    explicit FakeLocalServer(QObject* parent = nullptr)
        : QObject(parent)
    {
        listen(0);
        m_interpreter = new Interpreter(nullptr, config(), this);
    }

    [[nodiscard]] int disconnects() const { return m_disconnects + (m_server ? m_server->disconnects : 0); }
    [[nodiscard]] int probes() const { return m_probes; }
    [[nodiscard]] int pulls() const { return m_pulls; }
    [[nodiscard]] QString pulledModel() const { return m_pulledModel; }
    [[nodiscard]] QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    [[nodiscard]] Interpreter* interpreter() const { return m_interpreter; }
    // An interpreter of `journal` whose models are reached here.
    Q_INVOKABLE Interpreter* interpreterFor(Journal* journal) { return new Interpreter(journal, config(), this); }
    [[nodiscard]] AIConfig config() const
    {
        AIConfig config;
        config.localServers = { { base(), QStringLiteral("Ollama") } };
        config.ollama = base();
        return config;
    }

    // Resets it to a daemon that is up, answers, offers no model and holds every pull open.
    Q_INVOKABLE void install()
    {
        setRunning(true);
        m_models.clear();
        m_daemon = true;
        m_pull = QStringLiteral("hold");
        m_probes = m_pulls = m_disconnects = 0;
        m_pulledModel.clear();
        if (m_server)
            m_server->disconnects = 0;
        Q_EMIT changed();
    }

    // Down: nothing listens on the port, and every connection is refused.
    Q_INVOKABLE void setRunning(bool running)
    {
        if (running == bool(m_server))
            return;
        if (running) {
            listen(m_port);
        } else {
            m_disconnects += m_server->disconnects;
            m_server.reset();
        }
    }
    Q_INVOKABLE void setModels(const QStringList& names) { m_models = names; }
    // False: the version request gets 404, like a model server that is not Ollama.
    Q_INVOKABLE void setDaemon(bool answers) { m_daemon = answers; }
    // "hold": one report of a quarter, then silence until the app leaves; "fail": the daemon's error line;
    // "succeed": a half, then all of it, then the end, and the model is listed from then on.
    Q_INVOKABLE void setPull(const QString& how) { m_pull = how; }

    // The daemon's text in the "fail" pull.
    static inline const QString failure = QStringLiteral("pull model manifest: file does not exist");

Q_SIGNALS:
    void changed();

private:
    void listen(quint16 port)
    {
        m_server
            = std::make_unique<LoopbackServer>([this](const LoopbackServer::Request& request,
                                                   LoopbackServer::Exchange& exchange) { answer(request, exchange); },
                port);
        m_port = m_server->port();
        connect(m_server.get(), &LoopbackServer::clientClosed, this, &FakeLocalServer::changed);
    }

    // One line of the daemon's newline-delimited JSON.
    static QByteArray line(const QJsonObject& object)
    {
        return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
    }
    static QByteArray progress(int completed, int total)
    {
        return line({ { QStringLiteral("status"), QStringLiteral("pulling") }, { QStringLiteral("total"), total },
            { QStringLiteral("completed"), completed } });
    }

    void answer(const LoopbackServer::Request& request, LoopbackServer::Exchange& exchange)
    {
        if (request.path == "/v1/models") {
            ++m_probes;
            QJsonArray data;
            for (const auto& name : std::as_const(m_models))
                data.append(QJsonObject {
                    { QStringLiteral("id"), name }, { QStringLiteral("object"), QStringLiteral("model") } });
            exchange.respond(200,
                QJsonDocument(QJsonObject { { QStringLiteral("object"), QStringLiteral("list") },
                                  { QStringLiteral("data"), data } })
                    .toJson());
        } else if (request.path == "/api/version") {
            ++m_probes;
            if (m_daemon)
                exchange.respond(200, line({ { QStringLiteral("version"), QStringLiteral("0.9.0") } }));
            else
                exchange.respond(404, "404 page not found", "text/plain");
        } else if (request.path == "/api/pull") {
            ++m_pulls;
            m_pulledModel = QJsonDocument::fromJson(request.body).object().value(QStringLiteral("model")).toString();
            exchange.begin(200, "application/x-ndjson")
                .chunk(line({ { QStringLiteral("status"), QStringLiteral("pulling manifest") } }));
            if (m_pull == QStringLiteral("fail")) {
                exchange.chunk(line({ { QStringLiteral("error"), failure } }), 100).end();
            } else if (m_pull == QStringLiteral("succeed")) {
                // Listed at once: the app makes no check while the download runs.
                m_models.append(m_pulledModel);
                exchange.chunk(progress(100, 200), 300)
                    .chunk(progress(200, 200), 300)
                    .chunk(line({ { QStringLiteral("status"), QStringLiteral("success") } }), 100)
                    .end(100);
            } else {
                exchange.chunk(progress(100, 400), 400);
            }
        } else {
            exchange.respond(404, "{}");
        }
        Q_EMIT changed();
    }

    std::unique_ptr<LoopbackServer> m_server;
    quint16 m_port = 0;
    Interpreter* m_interpreter = nullptr;
    QStringList m_models;
    bool m_daemon = true;
    QString m_pull = QStringLiteral("hold");
    int m_probes = 0;
    int m_pulls = 0;
    int m_disconnects = 0;
    QString m_pulledModel;
};
