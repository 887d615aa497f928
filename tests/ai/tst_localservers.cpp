// Local model servers, the Ollama daemon and the machine's memory, against real HTTP servers on 127.0.0.1.

#include "ai/aiconfig.h"
#include "ai/aiprovider.h"
#include "ai/localmodel.h"
#include "ai/network.h"
#include "ai/ollama.h"
#include "platform/memory.h"
#include "support/isolation.h"
#include "support/loopbackserver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// Defaults that productionAddresses pins down; preferred_data and the labels table also reuse them
// as the server half of model ids, so the ids there look like production ones.
const QString mlx = u"http://127.0.0.1:8090"_s;
const QString lmStudio = u"http://127.0.0.1:1234"_s;
const QString ollama = u"http://127.0.0.1:11434"_s;

// Builds a model-list answer: an object whose "data" array holds one object per id. The extra
// "object" and "owned_by" members in each entry show that discovery reads only "id".
QByteArray modelList(const QStringList& ids)
{
    QJsonArray data;
    for (const auto& id : ids)
        data.append(QJsonObject { { u"id"_s, id }, { u"object"_s, u"model"_s }, { u"owned_by"_s, u"me"_s } });
    return QJsonDocument(QJsonObject { { u"object"_s, u"list"_s }, { u"data"_s, data } }).toJson();
}

// The server gives every request the same status and body, whatever its method or path. Tests that
// need a 404, 302 or 500 only change the status.
std::unique_ptr<LoopbackServer> answering(int status, const QByteArray& body)
{
    return std::make_unique<LoopbackServer>(
        [status, body](
            const LoopbackServer::Request&, LoopbackServer::Exchange& exchange) { exchange.respond(status, body); });
}

// The server reads the request but never answers and leaves the connection open. The client has to
// give up on its own limit, and the test can then count the disconnect.
std::unique_ptr<LoopbackServer> silent()
{
    return std::make_unique<LoopbackServer>(
        [](const LoopbackServer::Request&, LoopbackServer::Exchange& exchange) { exchange.hang(); });
}

// An address where nothing listens: a port that was free a moment ago.
QString deadBase()
{
    LoopbackServer server;
    // The address is read before the stop, while the port is still bound, so the returned base
    // names a port that was just released.
    const auto base = server.base();
    server.stop();
    return base;
}

// Reduces discovered models to their ids, which the labels test shows are the server address, a
// '|' and the model name, so one comparison checks both server and name.
QStringList ids(const QList<LocalModel>& models)
{
    QStringList list;
    for (const auto& model : models)
        list.append(model.id());
    return list;
}

// Reverses id(): everything before the first '|' is the server and everything after it is the
// name. The server name is left empty, because preferred() is only compared by id.
LocalModel model(const QString& id)
{
    const auto bar = id.indexOf(u'|');
    return { id.left(bar), id.mid(bar + 1), {} };
}

// What discovery reported, and how often.
struct Discovered {
    // Counts callbacks, so tests can demand exactly one and none from inside discover() itself.
    int calls = 0;
    QList<LocalModel> models;
};

std::shared_ptr<Discovered> discover(const AIConfig& config, QObject* context)
{
    // The callback holds the shared_ptr, so a callback that comes late still writes into a live
    // object even after the test has dropped its own copy.
    auto discovered = std::make_shared<Discovered>();
    LocalModel::discover(config, context, [discovered](QList<LocalModel> models) {
        ++discovered->calls;
        discovered->models = std::move(models);
    });
    return discovered;
}

// What a pull reported, in order.
struct PullLog {
    QList<double> fractions;
    int finished = 0;
    QStringList failures;
    // A pull's end is either finished or failed; counting both together lets tests check that
    // exactly one end was reported.
    [[nodiscard]] int ends() const { return finished + int(failures.size()); }
};

std::shared_ptr<PullLog> watch(Ollama::Pull* pull)
{
    // The connections have no receiver and so last as long as the pull. The shared log outlives
    // both the pull and the lambdas that write to it.
    auto log = std::make_shared<PullLog>();
    QObject::connect(pull, &Ollama::Pull::progress, [log](double fraction) { log->fractions.append(fraction); });
    QObject::connect(pull, &Ollama::Pull::finished, [log] { ++log->finished; });
    QObject::connect(pull, &Ollama::Pull::failed, [log](const QString& message) { log->failures.append(message); });
    return log;
}

}

// Each slot sets up its own loopback servers and points m_config at them. cleanup() restores the
// default config and removes the stored local-model choice, so no test sees another's settings.
class TestLocalServers : public QObject {
    Q_OBJECT

    AIConfig m_config;

private Q_SLOTS:
    // Clears any stored choice before the first test, because preferred() would otherwise pick up
    // a value that the test did not set.
    void initTestCase() { Settings::store().remove(QLatin1StringView(SettingsKey::modelLocal)); }

    void cleanup()
    {
        m_config = AIConfig();
        Settings::store().remove(QLatin1StringView(SettingsKey::modelLocal));
    }

    void productionAddresses()
    {
        // The order counts: discovery asks servers and reports models in list order, as
        // discoveryAcrossServers shows. Two MLX entries cover ports 8090 and 8080.
        const QList<LocalModel::Server> expected = {
            { mlx, u"MLX"_s },
            { u"http://127.0.0.1:8080"_s, u"MLX"_s },
            { lmStudio, u"LM Studio"_s },
            { ollama, u"Ollama"_s },
        };
        QCOMPARE(AIConfig().localServers, expected);
        QCOMPARE(AIConfig().ollama, ollama);
        QCOMPARE(Ollama::downloadPage(), QUrl(u"https://ollama.com/download"_s));
    }

    void discoveryAcrossServers()
    {
        // The embedding models are dropped without regard to case: "nomic/Nomic-Embed-Text" here,
        // "text-EMBEDDING-bge" below and "embeddinggemma" from the last server never appear in the
        // result. Everything else keeps its server order and its list order.
        auto first = answering(
            200, modelList({ u"mlx-community/gemma-4-31b-it-8bit"_s, u"nomic/Nomic-Embed-Text"_s, u"qwen3"_s }));
        auto second = answering(200, modelList({ u"llama-3"_s }));
        // The status is not consulted: a valid list is a valid list.
        auto notFound = answering(404, modelList({ u"text-EMBEDDING-bge"_s, u"lm/model"_s }));
        // Nor is a redirect followed, not even one without a place to go.
        auto moved = answering(302, modelList({ u"moved"_s }));
        auto last = answering(200, modelList({ u"gemma4:31b"_s, u"embeddinggemma"_s }));
        // A refused connection counts like any other failed probe: it adds nothing and does not
        // stop the servers after it.
        const auto dead = deadBase();
        m_config.localServers
            = { { first->base(), u"MLX"_s }, { second->base(), u"MLX"_s }, { notFound->base(), u"LM Studio"_s },
                  { moved->base(), u"LM Studio"_s }, { dead, u"Nobody"_s }, { last->base(), u"Ollama"_s } };

        QObject context;
        const auto discovered = discover(m_config, &context);
        QCOMPARE(discovered->calls, 0); // never from inside discover()
        // Discovery answers once, after the last server has been probed, so this waits for the
        // whole run to finish.
        QTRY_COMPARE_WITH_TIMEOUT(discovered->calls, 1, 10'000);

        QCOMPARE(ids(discovered->models),
            (QStringList { first->base() + u"|mlx-community/gemma-4-31b-it-8bit"_s, first->base() + u"|qwen3"_s,
                second->base() + u"|llama-3"_s, notFound->base() + u"|lm/model"_s, moved->base() + u"|moved"_s,
                last->base() + u"|gemma4:31b"_s }));
        QStringList labels;
        for (const auto& model : discovered->models)
            labels.append(model.label());
        QCOMPARE(labels,
            (QStringList { u"gemma-4-31b-it-8bit (MLX)"_s, u"qwen3 (MLX)"_s, u"llama-3 (MLX)"_s, u"model (LM Studio)"_s,
                u"moved (LM Studio)"_s, u"gemma4:31b (Ollama)"_s }));
        // The dead address is left out because it has no server object; each live server is asked
        // exactly once with GET /v1/models.
        for (const auto* server : { first.get(), second.get(), notFound.get(), moved.get(), last.get() }) {
            QCOMPARE(server->requests.size(), 1);
            QCOMPARE(server->requests.first().method, "GET");
            QCOMPARE(server->requests.first().path, "/v1/models");
        }
        // A short wait catches a second, late callback, which would break the exactly-once rule.
        QTest::qWait(100);
        QCOMPARE(discovered->calls, 1);
    }

    void brokenModelListIsNoAnswer_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("names"); // what the server contributes

        QTest::newRow("html") << "<html>Not Found</html>"_ba << QStringList();
        QTest::newRow("empty body") << QByteArray() << QStringList();
        QTest::newRow("truncated") << R"({"data":[{"id":"a"})"_ba << QStringList();
        QTest::newRow("bare list") << R"([{"id":"a"}])"_ba << QStringList();
        QTest::newRow("no data") << R"({"models":[{"id":"a"}]})"_ba << QStringList();
        QTest::newRow("data not a list") << R"({"data":{"id":"a"}})"_ba << QStringList();
        QTest::newRow("entry not an object") << R"({"data":["a"]})"_ba << QStringList();
        QTest::newRow("id missing") << R"({"data":[{"name":"a"}]})"_ba << QStringList();
        QTest::newRow("id a number") << R"({"data":[{"id":7}]})"_ba << QStringList();
        QTest::newRow("one bad entry spoils the list") << R"({"data":[{"id":"a"},{"id":null}]})"_ba << QStringList();
        QTest::newRow("empty list") << R"({"data":[]})"_ba << QStringList();
        QTest::newRow("other members ignored")
            << R"({"object":"list","data":[{"id":"a","created":1},{"id":"b/c"}],"more":true})"_ba
            << QStringList { u"a"_s, u"b/c"_s };
    }

    void brokenModelListIsNoAnswer()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, names);
        auto broken = answering(200, body);
        auto good = answering(200, modelList({ u"kept"_s }));
        m_config.localServers = { { broken->base(), u"MLX"_s }, { good->base(), u"MLX"_s } };

        // A null context is accepted; discovery then runs with nothing that can cut it short.
        const auto discovered = discover(m_config, nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(discovered->calls, 1, 10'000);
        QStringList expected;
        for (const auto& name : names)
            expected.append(broken->base() + u'|' + name);
        expected.append(good->base() + u"|kept"_s);
        QCOMPARE(ids(discovered->models), expected);
    }

    void silentServerIsSkipped()
    {
        auto hanging = silent();
        auto good = std::make_unique<LoopbackServer>();
        QElapsedTimer timer;
        // -1 marks "never asked", so a skipped server would fail the timing check below instead of
        // passing it by accident.
        qint64 askedAfter = -1;
        good->setHandler([&](const LoopbackServer::Request&, LoopbackServer::Exchange& exchange) {
            askedAfter = timer.elapsed();
            exchange.respond(200, modelList({ u"m"_s }));
        });
        m_config.localServers = { { hanging->base(), u"MLX"_s }, { good->base(), u"LM Studio"_s } };

        // The timer starts before discover(), so askedAfter measures how long the silent server
        // held up the next one.
        timer.start();
        const auto discovered = discover(m_config, nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(discovered->calls, 1, 10'000);
        // Together with the lower bound below, this needs the probe limit to be well under 5 s. A
        // limit of 2,000 ms, say, requires the good server to be asked no earlier than 1,900 ms.
        QVERIFY2(timer.elapsed() < 5'000, qPrintable(u"took %1 ms"_s.arg(timer.elapsed())));
        QCOMPARE(ids(discovered->models), QStringList { good->base() + u"|m"_s });
        QCOMPARE(hanging->requests.size(), 1);
        // One server after the other: the next is asked only once the silent one has been given up (the limit's
        // timer is a coarse one, which may fire up to 5 % early), and that one's connection is closed; when its server
        // notices is a matter of its events, so that is waited for.
        QVERIFY2(askedAfter >= Network::probeTimeoutMs * 95 / 100, qPrintable(u"asked after %1 ms"_s.arg(askedAfter)));
        QTRY_COMPARE(hanging->disconnects, 1);
    }

    // A server that sends a byte now and then holds neither the model list nor the daemon check for longer than
    // the probe's limit: it counts as not answering.
    void dribblingServerIsGivenUp()
    {
        LoopbackServer dribbling([](const LoopbackServer::Request&, LoopbackServer::Exchange& exchange) {
            // The body is 24 bytes at 1.5 s each, about 36 s in all, far beyond the 10 s wait.
            // Giving up therefore has to depend on total time, not on the gap between bytes.
            const QByteArray body = "{\"data\":[{\"id\":\"slow\"}]}";
            exchange.raw("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n");
            for (const char byte : body)
                exchange.raw(QByteArray(1, byte), 1'500);
        });
        auto good = answering(200, modelList({ u"m"_s }));
        m_config.localServers = { { dribbling.base(), u"MLX"_s }, { good->base(), u"LM Studio"_s } };
        const auto discovered = discover(m_config, nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(discovered->calls, 1, 10'000);
        QCOMPARE(ids(discovered->models), QStringList { good->base() + u"|m"_s });

        // The same dribbling server answers the daemon check's request, so Ollama::isRunning must
        // hit the same overall limit and report false.
        m_config.ollama = dribbling.base();
        std::optional<bool> running;
        Ollama::isRunning(m_config, nullptr, [&](bool value) { running = value; });
        QTRY_VERIFY_WITH_TIMEOUT(running.has_value(), 10'000);
        QVERIFY(!*running);
    }

    void nothingAnswers()
    {
        m_config.localServers = { { deadBase(), u"MLX"_s }, { deadBase(), u"Ollama"_s } };
        auto discovered = discover(m_config, nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(discovered->calls, 1, 10'000);
        QVERIFY(discovered->models.isEmpty());
        // With no models, preferred() returns nothing rather than falling back to some default.
        QVERIFY(!LocalModel::preferred(discovered->models));

        // An empty server list still calls back exactly once, and still not from inside
        // discover(), as the zero count right after the call shows.
        m_config.localServers = {};
        discovered = discover(m_config, nullptr);
        QCOMPARE(discovered->calls, 0);
        QTRY_COMPARE(discovered->calls, 1);
        QVERIFY(discovered->models.isEmpty());
    }

    void destroyedContextEndsDiscovery()
    {
        auto hanging = silent();
        auto next = answering(200, modelList({ u"m"_s }));
        m_config.localServers = { { hanging->base(), u"MLX"_s }, { next->base(), u"MLX"_s } };

        auto* context = new QObject;
        const auto discovered = discover(m_config, context);
        // Waiting until the request has arrived makes sure the context is deleted while a probe is
        // in flight.
        QTRY_COMPARE(hanging->requests.size(), 1);
        // Deleting the context must close the open probe, never ask the next server and never run
        // the callback.
        delete context;
        QTRY_COMPARE(hanging->disconnects, 1);
        // Going on after the probe's timeout would ask the next server right after this disconnect.
        QTest::qWait(200);
        QCOMPARE(next->requests.size(), 0);
        QCOMPARE(discovered->calls, 0);
    }

    void preferred_data()
    {
        QTest::addColumn<QStringList>("models");
        // A null string and an empty one differ here: the "stored empty text" row does store ""
        // and expects the rules to decide.
        QTest::addColumn<QString>("stored"); // null: nothing stored
        QTest::addColumn<QString>("expected"); // empty: none

        const auto m = [](const QString& name) { return mlx + u'|' + name; };
        const auto o = [](const QString& name) { return ollama + u'|' + name; };

        QTest::newRow("no models") << QStringList() << QString() << QString();
        QTest::newRow("stored choice beats the rules") << QStringList { m(u"gemma-4-31b-it-8bit"_s), m(u"qwen3"_s),
            o(u"llama3"_s) } << o(u"llama3"_s) << o(u"llama3"_s);
        QTest::newRow("stored choice no longer offered")
            << QStringList { m(u"qwen3"_s), o(u"gemma4:31b"_s) } << (lmStudio + u"|gone"_s) << o(u"gemma4:31b"_s);
        QTest::newRow("stored choice must match exactly")
            << QStringList { o(u"llama3"_s), o(u"gemma4:31b"_s) } << o(u"LLAMA3"_s) << o(u"gemma4:31b"_s);
        QTest::newRow("stored empty text")
            << QStringList { o(u"llama3"_s), o(u"gemma4:31b"_s) } << u""_s << o(u"gemma4:31b"_s);
        QTest::newRow("8bit beats an earlier 31b")
            << QStringList { m(u"mlx-community/gemma-4-31b-it-4bit"_s), m(u"mlx-community/gemma-4-31b-it-8bit"_s) }
            << QString() << m(u"mlx-community/gemma-4-31b-it-8bit"_s);
        QTest::newRow("8bit only as written") << QStringList { m(u"gemma-4-31b-it"_s), m(u"gemma-4-31b-it-8BIT"_s) }
                                              << QString() << m(u"gemma-4-31b-it"_s);
        QTest::newRow("8bit counts only for a 31b")
            << QStringList { m(u"gemma-4-26b-it-8bit"_s), m(u"gemma-4-31b-it-4bit"_s) } << QString()
            << m(u"gemma-4-31b-it-4bit"_s);
        QTest::newRow("gemma4:31b beats an earlier gemma4:26b")
            << QStringList { o(u"gemma4:26b"_s), o(u"gemma4:31b"_s) } << QString() << o(u"gemma4:31b"_s);
        QTest::newRow("31b test ignores case and dashes") << QStringList { m(u"llama-4-31b"_s), m(u"gemma-3-27b"_s),
            m(u"Google/Gemma-4-31B-IT"_s) } << QString() << m(u"Google/Gemma-4-31B-IT"_s);
        QTest::newRow("any gemma without a 31b")
            << QStringList { o(u"llama3"_s), o(u"gemma4:26b"_s), o(u"Gemma3"_s) } << QString() << o(u"gemma4:26b"_s);
        QTest::newRow("no gemma at all") << QStringList { m(u"qwen3"_s), o(u"llama3"_s) } << QString() << m(u"qwen3"_s);
    }

    void preferred()
    {
        QFETCH(QStringList, models);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        // A null stored value writes nothing, so the setting stays removed from cleanup().
        if (!stored.isNull())
            Settings::store().setValue(QLatin1StringView(SettingsKey::modelLocal), stored);
        QList<LocalModel> list;
        for (const auto& id : models)
            list.append(model(id));
        // Only the id is compared; the server name that model() leaves empty plays no part in
        // choosing.
        const auto chosen = LocalModel::preferred(list);
        QCOMPARE(chosen ? chosen->id() : QString(), expected);
        // A stale choice stays stored for when its server returns.
        QCOMPARE(Settings::store().value(QLatin1StringView(SettingsKey::modelLocal)).toString(), stored);
    }

    void labels()
    {
        // The server's name comes with the model from discovery; a model without one names its server's address.
        const QList<std::tuple<QString, QString, QString, QString>> table = {
            { mlx, u"mlx-community/gemma-4-31b-it-8bit"_s, u"MLX"_s, u"gemma-4-31b-it-8bit (MLX)"_s },
            { u"http://127.0.0.1:8080"_s, u"a//b/"_s, u"MLX"_s, u"b (MLX)"_s },
            { lmStudio, u"google/gemma-3-12b"_s, u"LM Studio"_s, u"gemma-3-12b (LM Studio)"_s },
            { ollama, u"gemma4:31b"_s, u"Ollama"_s, u"gemma4:31b (Ollama)"_s },
            { ollama, u"/"_s, u"Ollama"_s, u" (Ollama)"_s },
            { u"http://127.0.0.1:9"_s, u"x/y"_s, QString(), u"y (http://127.0.0.1:9)"_s },
            { u"http://127.0.0.1:8090/"_s, u"y"_s, QString(), u"y (http://127.0.0.1:8090/)"_s },
        };
        for (const auto& [server, name, serverName, label] : table) {
            const LocalModel model { server, name, serverName };
            QCOMPARE(model.label(), label);
            QCOMPARE(model.id(), server + u'|' + name);
        }
    }

    void isRunning_data()
    {
        QTest::addColumn<int>("status"); // 0: accepts and never answers; -1: nothing listens
        QTest::addColumn<bool>("running");
        QTest::newRow("200") << 200 << true;
        QTest::newRow("404") << 404 << false;
        QTest::newRow("500") << 500 << false;
        QTest::newRow("silent") << 0 << false;
        QTest::newRow("nothing listens") << -1 << false;
    }

    void isRunning()
    {
        QFETCH(int, status);
        QFETCH(bool, running);
        // For status 0 the handler returns without answering, which leaves the exchange open like
        // silent().
        LoopbackServer server([status](const LoopbackServer::Request&, LoopbackServer::Exchange& exchange) {
            if (status > 0)
                exchange.respond(status, R"({"version":"0.9.1"})");
        });
        // Stopping right after construction leaves an address where the connection is refused.
        if (status < 0)
            server.stop();
        m_config.ollama = server.base();

        QObject context;
        std::optional<bool> answer;
        int calls = 0;
        QElapsedTimer timer;
        timer.start();
        Ollama::isRunning(m_config, &context, [&](bool value) {
            answer = value;
            ++calls;
        });
        QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 10'000);
        // Both the silent server and the refused address must end within 5 s, so neither waits for
        // the 10 s test limit.
        QVERIFY2(timer.elapsed() < 5'000, qPrintable(u"took %1 ms"_s.arg(timer.elapsed())));
        QCOMPARE(*answer, running);
        // Every outcome, including failures, calls back exactly once.
        QCOMPARE(calls, 1);
        // With nothing listening, no request ever arrives, so the request is only checked for the
        // other rows.
        if (status >= 0) {
            QCOMPARE(server.requests.size(), 1);
            QCOMPARE(server.requests.first().method, "GET");
            QCOMPARE(server.requests.first().path, "/api/version");
        }
    }

    void isRunningAfterContextIsGone()
    {
        auto hanging = silent();
        m_config.ollama = hanging->base();
        auto* context = new QObject;
        int calls = 0;
        // The context is destroyed while the silent server holds the request. The connection must
        // then close and the callback must never run, which the 100 ms wait below checks.
        Ollama::isRunning(m_config, context, [&](bool) { ++calls; });
        QTRY_COMPARE(hanging->requests.size(), 1);
        delete context;
        QTRY_COMPARE(hanging->disconnects, 1);
        QTest::qWait(100);
        QCOMPARE(calls, 0);
    }

    void recommended()
    {
        // Thresholds in GB of memory: below 16 gets e2b, 16 to 31 gets 12b, 32 to 63 gets 26b, and
        // 64 or more gets 31b. Each row checks both sides of a step: 31 still gets 12b at 8 GB,
        // while 32 gets 26b at 19 GB.
        const QList<std::tuple<qint64, Ollama::Offer>> table = {
            { 0, { u"gemma4:e2b"_s, 8 } },
            { 15, { u"gemma4:e2b"_s, 8 } },
            { 16, { u"gemma4:12b"_s, 8 } },
            { 31, { u"gemma4:12b"_s, 8 } },
            { 32, { u"gemma4:26b"_s, 19 } },
            { 63, { u"gemma4:26b"_s, 19 } },
            { 64, { u"gemma4:31b"_s, 20 } },
            { 512, { u"gemma4:31b"_s, 20 } },
        };
        for (const auto& [memory, offer] : table) {
            const auto got = Ollama::recommended(memory);
            QVERIFY2(got == offer, qPrintable(u"%1 GB: %2, %3"_s.arg(memory).arg(got.model).arg(got.gigabytes)));
        }
    }

    void progressLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("fraction"); // -1: nothing
        QTest::addColumn<QString>("error"); // null: no error

        QTest::newRow("half") << uR"({"status":"pulling abc","total":100,"completed":50})"_s << 0.5 << QString();
        QTest::newRow("no completed yet") << uR"({"total":100})"_s << 0.0 << QString();
        QTest::newRow("completed not a number") << uR"({"total":100,"completed":"50"})"_s << 0.0 << QString();
        QTest::newRow("large sizes") << uR"({"total":19327352832,"completed":4831838208})"_s << 0.25 << QString();
        QTest::newRow("not clamped") << uR"({"total":100,"completed":150})"_s << 1.5 << QString();
        QTest::newRow("total 0") << uR"({"total":0,"completed":0})"_s << -1.0 << QString();
        QTest::newRow("negative total") << uR"({"total":-5,"completed":1})"_s << -1.0 << QString();
        QTest::newRow("total as text") << uR"({"total":"100","completed":50})"_s << -1.0 << QString();
        QTest::newRow("status only") << uR"({"status":"success"})"_s << -1.0 << QString();
        QTest::newRow("not JSON") << u"pulling manifest"_s << -1.0 << QString();
        QTest::newRow("empty line") << QString() << -1.0 << QString();
        QTest::newRow("JSON list") << uR"([{"total":100,"completed":50}])"_s << -1.0 << QString();
        QTest::newRow("error") << uR"({"error":"pull model manifest: file does not exist"})"_s << -1.0
                               << u"pull model manifest: file does not exist"_s;
        QTest::newRow("error beats progress")
            << uR"({"error":"Platte voll","total":100,"completed":50})"_s << -1.0 << u"Platte voll"_s;
        QTest::newRow("error not a text")
            << uR"({"error":{"code":1},"total":100,"completed":50})"_s << 0.5 << QString();
    }

    void progressLines()
    {
        QFETCH(QString, line);
        QFETCH(double, fraction);
        QFETCH(QString, error);
        // The result either holds an error message or holds an optional fraction; an empty
        // optional means "a valid line with nothing to report".
        const auto result = Ollama::progress(line);
        if (!error.isNull()) {
            QVERIFY(!result.ok());
            QCOMPARE(result.error().message, error);
            return;
        }
        QVERIFY(result.ok());
        // -1 in the table stands for the empty optional, so a present value is expected exactly
        // when the fraction is not negative.
        QCOMPARE(result.value().has_value(), fraction >= 0);
        if (fraction >= 0)
            QCOMPARE(*result.value(), fraction);
    }

    void pullOutcomes()
    {
        using Script = std::function<void(LoopbackServer::Exchange&)>;
        struct Case {
            const char* name;
            Script script;
            QList<double> fractions;
            // "*" accepts any non-empty message other than the timeout one, since the platform's
            // wording for a broken transfer is not fixed.
            QString failure; // null: finished; "*": the platform's description of a broken transfer
            int abandoned; // connections the client closed before the server was done
        };
        const QList<Case> cases = {
            { "progress among noise, a line split across packets, no final line feed",
                [](LoopbackServer::Exchange& exchange) {
                    // Trace: the manifest line reports nothing, and 100/400 gives 0.25. The line
                    // cut after "com" must be joined with the next chunk to give 200/400 = 0.5,
                    // despite its "\r\n". The text "not json at all" and the "verifying" line are
                    // skipped. The last line has no line feed but is still read when the body
                    // ends, giving 1.0 and then finished.
                    exchange.begin(200, "application/x-ndjson")
                        .chunk(R"({"status":"pulling manifest"})"
                               "\n")
                        .chunk(R"({"status":"pulling 1a2b","total":400,"completed":100})"
                               "\n"
                               R"({"status":"pulling 1a2b","total":400,"com)",
                            50)
                        .chunk(R"(pleted":200})"
                               "\r\nnot json at all\n",
                            50)
                        .chunk(R"({"status":"verifying sha256 digest"})"
                               "\n"
                               R"({"total":400,"completed":400})",
                            50)
                        .end(50);
                },
                { 0.25, 0.5, 1.0 }, QString(), 0 },
            { "an error line ends the pull and nothing after it is read",
                [](LoopbackServer::Exchange& exchange) {
                    // The error line comes after 0.5 and ends the pull there. The 100/100 line in
                    // the same chunk is never reported. The server still means to send for 6 s, so
                    // the client hangs up early, which is the one abandoned connection.
                    exchange.begin(200, "application/x-ndjson")
                        .chunk(R"({"total":100,"completed":50})"
                               "\n"
                               R"({"error":"pull model manifest: file does not exist"})"
                               "\n"
                               R"({"total":100,"completed":100})"
                               "\n")
                        .chunk(R"({"total":100,"completed":100})"
                               "\n",
                            3'000)
                        .end(3'000);
                },
                { 0.5 }, u"pull model manifest: file does not exist"_s, 1 },
            { "an error status carries the daemon's text",
                [](LoopbackServer::Exchange& exchange) {
                    // An error status turns into a failure made of the fixed prefix, the status
                    // and the daemon's "error" text.
                    exchange.respond(500, R"({"error":"model \"nope\" not found"})");
                },
                {}, u"Lokales Modell antwortet mit Fehler 500. model \"nope\" not found"_s, 0 },
            { "an error status with a page of HTML is no finished download",
                [](LoopbackServer::Exchange& exchange) {
                    // The expected message shows the line break taken out of a non-JSON body:
                    // "Internal\r\nServer Error" becomes "InternalServer Error".
                    exchange.respond(500, "<html><body>Internal\r\nServer Error</body></html>", "text/html");
                },
                {}, u"Lokales Modell antwortet mit Fehler 500. <html><body>InternalServer Error</body></html>"_s, 0 },
            { "an empty 404 is no finished download",
                [](LoopbackServer::Exchange& exchange) { exchange.respond(404, ""); }, {},
                u"Lokales Modell antwortet mit Fehler 404. "_s, 0 },
            { "a redirect is not followed",
                [](LoopbackServer::Exchange& exchange) {
                    // The Location points to port 9; the pull reports the 307 instead of going
                    // there.
                    exchange
                        .raw("HTTP/1.1 307 Temporary Redirect\r\nLocation: http://127.0.0.1:9/api/pull\r\n"
                             "Content-Length: 0\r\nConnection: close\r\n\r\n")
                        .close();
                },
                {}, u"Lokales Modell antwortet mit Fehler 307. "_s, 0 },
            { "the connection breaks",
                [](LoopbackServer::Exchange& exchange) {
                    // One progress line is read before the connection breaks, so 0.1 is reported
                    // and then a failure that must not be the timeout message.
                    exchange.begin(200, "application/x-ndjson")
                        .chunk(R"({"total":100,"completed":10})"
                               "\n")
                        .close(50);
                },
                { 0.1 }, u"*"_s, 0 },
        };
        for (const auto& c : cases) {
            // Each case gets its own server and parent, so the pull is destroyed at the end of
            // each turn of the loop and cannot report into the next case.
            LoopbackServer server(
                [&c](const LoopbackServer::Request&, LoopbackServer::Exchange& exchange) { c.script(exchange); });
            m_config.ollama = server.base();
            QObject parent;
            const auto log = watch(Ollama::pull(m_config, u"gemma4:12b"_s, &parent));
            QTRY_VERIFY2_WITH_TIMEOUT(log->ends() > 0, c.name, 10'000);
            // The wait catches extra signals after the first end, such as a finished coming after
            // a failure.
            QTest::qWait(100);
            QVERIFY2(log->fractions == c.fractions, c.name);
            QVERIFY2(log->ends() == 1, c.name);
            if (c.failure.isNull()) {
                QVERIFY2(log->finished == 1, c.name);
            } else if (c.failure == u"*"_s) {
                QVERIFY2(log->failures.size() == 1 && !log->failures.first().isEmpty(), c.name);
                QVERIFY2(log->failures.first() != Network::timeoutMessage(), c.name);
            } else {
                QCOMPARE(log->failures, QStringList { c.failure });
            }
            // After an error line the rest of the answer is not waited for.
            QTRY_COMPARE(server.disconnects, c.abandoned);

            QCOMPARE(server.requests.size(), 1);
            const auto& request = server.requests.first();
            QCOMPARE(request.method, "POST");
            QCOMPARE(request.path, "/api/pull");
            const auto body = QJsonDocument::fromJson(request.body);
            // The body holds exactly the model name; any further member would break the equality.
            QCOMPARE(body.object(), (QJsonObject { { u"model"_s, u"gemma4:12b"_s } }));
            QCOMPARE(request.headers.value("content-type"), "application/json");
            // Nothing of ours beyond the body's type; the rest is what Qt sends with every request.
            const QList<QByteArray> qtHeaders = { "host", "content-type", "content-length", "connection",
                "accept-encoding", "accept-language", "user-agent" };
            for (const auto& name : request.headers.keys())
                QVERIFY2(qtHeaders.contains(name), name.constData());
        }
    }

    void silentPullEndsWithAMessage()
    {
        // A 1 s model timeout makes the stalled download give up quickly. The pull then ends with
        // the timeout message after the one progress line it got.
        m_config.modelTimeoutMs = 1000;
        LoopbackServer server([](const LoopbackServer::Request&, LoopbackServer::Exchange& exchange) {
            exchange.begin(200, "application/x-ndjson")
                .chunk(R"({"total":100,"completed":10})"
                       "\n")
                .hang();
        });
        m_config.ollama = server.base();
        QObject parent;
        const auto log = watch(Ollama::pull(m_config, u"gemma4:e2b"_s, &parent));
        QTRY_COMPARE_WITH_TIMEOUT(log->ends(), 1, 10'000);
        QCOMPARE(log->fractions, QList<double> { 0.1 });
        QCOMPARE(log->failures, QStringList { Network::timeoutMessage() });
    }

    void pullWithoutDaemon()
    {
        m_config.ollama = deadBase();
        QObject parent;
        // A refused connection gives a single non-empty failure and no progress at all.
        const auto log = watch(Ollama::pull(m_config, u"gemma4:e2b"_s, &parent));
        QTRY_COMPARE_WITH_TIMEOUT(log->ends(), 1, 10'000);
        QCOMPARE(log->failures.size(), 1);
        QVERIFY(!log->failures.first().isEmpty());
        QVERIFY(log->fractions.isEmpty());
    }

    void pullCancelAndDestroy()
    {
        LoopbackServer server([](const LoopbackServer::Request&, LoopbackServer::Exchange& exchange) {
            // The second line comes only after 3 s, leaving time to cancel while the body is still
            // open.
            exchange.begin(200, "application/x-ndjson")
                .chunk(R"({"total":100,"completed":25})"
                       "\n")
                .chunk(R"({"total":100,"completed":100})"
                       "\n",
                    3'000)
                .end(3'000);
        });
        m_config.ollama = server.base();

        QObject parent;
        auto* pull = Ollama::pull(m_config, u"gemma4:31b"_s, &parent);
        const auto log = watch(pull);
        // Progress arrives with its line, long before the body ends.
        QTRY_COMPARE(log->fractions, QList<double> { 0.25 });
        QCOMPARE(log->ends(), 0);
        // cancel() closes the connection but reports no end: no finished and no failure, and no
        // further progress, as the checks after the 100 ms wait confirm.
        pull->cancel();
        QTRY_COMPARE(server.disconnects, 1);
        QTest::qWait(100);
        QCOMPARE(log->fractions, QList<double> { 0.25 });
        QCOMPARE(log->ends(), 0);

        // Destroying a running pull stops its transfer as well.
        auto* second = Ollama::pull(m_config, u"gemma4:31b"_s, &parent);
        // Waiting until the server holds the second request makes sure the delete hits a transfer
        // that is running.
        QTRY_COMPARE(server.requests.size(), 2);
        delete second;
        QTRY_COMPARE(server.disconnects, 2);
    }

    void physicalMemory()
    {
        const auto bytes = Memory::physicalBytes();
        QVERIFY(bytes > 0);
        // The gigabyte count is rounded down to whole GiB, so 17179869184 bytes give 16, and a
        // machine just under 16 GiB reports 15.
        QCOMPARE(Memory::gigabytes(), bytes / (qint64(1) << 30));
#ifdef Q_OS_LINUX
        QFile meminfo(u"/proc/meminfo"_s);
        QVERIFY(meminfo.open(QIODevice::ReadOnly));
        const auto first = meminfo.readLine().simplified().split(' '); // MemTotal: <n> kB
        QCOMPARE(first.value(0), "MemTotal:");
        // MemTotal is given in kB, so the value times 1024 has to match the bytes reported
        // exactly.
        QCOMPARE(bytes, first.value(1).toLongLong() * 1024);
#endif
    }
};

int main(int argc, char* argv[])
{
    // The application object provides the event loop that the network replies, timers and QTRY
    // waits depend on.
    QCoreApplication app(argc, argv);
    // Isolation is set up before the test object exists, so every slot's Settings use the isolated
    // store.
    TestSupport::isolate();
    TestLocalServers test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_localservers.moc"
