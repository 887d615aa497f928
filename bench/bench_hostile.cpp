// Readings of absurd size, as a hand-edited or hostile journal may hold them, opened in the real window: for each, the
// longest time the window's thread goes without a frame from choosing the reading until it has settled, and the same
// while a table of 40,000 rows streams in. Run it on a real display (scripts/test-session gives an Xvfb one):
//   bench_hostile

#include "ai/interpreter.h"
#include "ai/localmodel.h"
#include "ai/ollama.h"
#include "journal/journal.h"
#include "platform/localization.h"
#include "support/isolation.h"
#include "support/loopbackserver.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

using namespace Qt::StringLiterals;

// Links in the statically built QML plugin, so the engine can resolve the Velamora module's types
// when Main.qml loads.
Q_IMPORT_QML_PLUGIN(VelamoraPlugin)

namespace {

// Builds a Markdown table: a header row, its separator, then one row per index from 0 to rows - 1.
// For rows = 2 that makes four lines. Both the stored interpretations and the streamed answer use
// it.
QString table(int rows)
{
    QString text = u"| Karte | Bedeutung |\n|---|---|\n"_s;
    for (int i = 0; i < rows; ++i)
        text += u"| %1 | Eine Zeile der Tabelle |\n"_s.arg(i);
    return text;
}

// Pairs the label printed in the report with the reading the window is sent to. Through make, the
// label is also the reading's question.
struct Case {
    const char* name;
    Reading reading;
};

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    auto& dir = TestSupport::isolate();
    TestSupport::setPreferredLanguages({ u"de"_s });
    Localization::install(app);

    // The streamed table: 40,000 rows in pieces of 20 rows, 200 pieces a second, from a thread of its own.
    QString base;
    // The main thread waits on this until the server thread has set base, so the config below
    // never gets the server's address before it exists.
    QSemaphore ready;
    QEventLoop* serverLoop = nullptr;
    // The server and its event loop live inside the thread's function, so the window's stalls
    // cannot slow the stream down.
    std::unique_ptr<QThread> serverThread(QThread::create([&] {
        LoopbackServer server([&](const LoopbackServer::Request& request, LoopbackServer::Exchange& exchange) {
            // The model list names one model, which gives the local provider something to pick.
            // Every other path gets the streamed table.
            if (request.path == "/v1/models") {
                exchange.respond(200, R"({"data":[{"id":"bench"}]})");
                return;
            }
            exchange.begin(200);
            const auto rows = table(40'000);
            // Steps of 20 * 30 = 600 characters, which is roughly 20 rows at about 30 characters a
            // row.
            for (qsizetype at = 0; at < rows.size(); at += 20 * 30) {
                const QJsonObject delta { { u"content"_s, rows.mid(at, 20 * 30) } };
                const QJsonObject chunk { { u"choices"_s, QJsonArray { QJsonObject { { u"delta"_s, delta } } } } };
                // Each piece is a "data:" event carrying choices[0].delta.content. The pause of 5
                // gives the 200 pieces a second named above, as 1000 / 200.
                exchange.chunk("data: " + QJsonDocument(chunk).toJson(QJsonDocument::Compact) + "\n\n", 5);
            }
            // "[DONE]" after the last piece ends the answer, and end closes the exchange.
            exchange.chunk("data: [DONE]\n\n").end();
        });
        QEventLoop loop;
        serverLoop = &loop;
        base = server.base();
        ready.release();
        loop.exec();
    }));
    serverThread->start();
    ready.acquire();
    AIConfig config;
    // The local provider points at the loopback server. Ollama is aimed at port 1, not at the
    // bench's server.
    config.localServers = { { base, u"MLX"_s } };
    config.ollama = u"http://127.0.0.1:1"_s;

    QList<Case> cases;
    // Every case starts from the same three-card reading with its name as the question. The lambda
    // then changes it, and the result is stored by copy.
    const auto make = [&cases](const char* name, auto change) {
        auto reading = *Reading::fromDeck({ 5, 17, 30 }, QString::fromLatin1(name));
        change(reading);
        cases.append({ name, reading });
    };
    make("an ordinary reading", [](Reading& r) {
        r.interpretation = u"## Überblick\n\nDer **Reiter** bringt Bewegung.\n\n- eins\n- zwei\n"_s.repeated(20);
    });
    make("stored table of 10,000 rows", [](Reading& r) { r.interpretation = table(10'000); });
    make("stored table of 50,000 rows", [](Reading& r) { r.interpretation = table(50'000); });
    make("heading of 1 MB", [](Reading& r) { r.interpretation = u"# "_s + QString(1'000'000, u'x'); });
    // One million zero-width spaces: a single line with nothing visible to wrap at.
    make("zero-width line of 1 MB", [](Reading& r) { r.interpretation = QString(1'000'000, QChar(0x200b)); });
    make("1,000,000 cards", [](Reading& r) { r.cards = QList<qint64>(1'000'000, 7); });
    make("100,000 steps", [](Reading& r) { r.steps = QStringList(100'000, u"Schritt"_s); });
    make("20,000 messages", [](Reading& r) {
        QList<ChatMessage> chat;
        for (int i = 0; i < 10'000; ++i)
            chat << ChatMessage { ChatMessage::Role::user, u"Frage %1"_s.arg(i) }
                 << ChatMessage { ChatMessage::Role::assistant, u"Antwort **%1**"_s.arg(i) };
        r.chat = chat;
    });
    // Left unchanged: the answer for this case comes from the server while the case is timed.
    make("a table streaming in", [](Reading&) {});

    // All cases are added before the window loads, so the sidebar holds every one of them from the
    // start.
    Journal journal(QUrl::fromLocalFile(dir.filePath(u"bench/tagebuch.json"_s)));
    for (const auto& one : std::as_const(cases))
        journal.add(one.reading);
    Interpreter interpreter(&journal, config);

    QQmlApplicationEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    engine.setInitialProperties(
        { { u"journal"_s, QVariant::fromValue(&journal) }, { u"interpreter"_s, QVariant::fromValue(&interpreter) } });
    engine.load(QUrl(u"qrc:/qt/qml/Velamora/app/Main.qml"_s));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    // Its navigation object's selection is what opens a reading below.
    auto* content = window->findChild<QObject*>(u"content"_s);

    QElapsedTimer clock;
    clock.start();
    qint64 lastFrame = -1;
    qint64 longestGap = 0;
    // A gap is measured from one swapped frame to the next, so a thread held busy shows up as one
    // long gap.
    QObject::connect(window, &QQuickWindow::frameSwapped, [&] {
        const auto now = clock.elapsed();
        if (lastFrame >= 0)
            longestGap = std::max(longestGap, now - lastFrame);
        lastFrame = now;
    });

    int current = -1;
    // Held in a std::function so it can schedule itself again through QTimer::singleShot.
    std::function<void()> next;
    next = [&] {
        if (current >= 0)
            std::printf("%-28s longest gap between frames: %lld ms\n", cases[current].name, longestGap);
        if (++current == cases.size()) {
            QCoreApplication::quit();
            return;
        }
        // The gap counts from the choice, so a choice that holds the thread shows as one long gap.
        lastFrame = clock.elapsed();
        longestGap = 0;
        // Setting the selection to the reading's id text opens that reading in the window.
        content->property("navigation").value<QObject*>()->setProperty("selection", cases[current].reading.idText());
        // Only the last case streams. It moves on one second after the run stops; every other case
        // moves on after a fixed two seconds.
        if (current == cases.size() - 1) {
            interpreter.startReading(cases[current].reading.idText(), ProviderKind::Local);
            // Connected only once, for the last case. When this calls next, current reaches
            // cases.size() and the application quits.
            QObject::connect(&interpreter, &Interpreter::runningIDChanged, &app, [&] {
                if (!interpreter.isRunning())
                    QTimer::singleShot(1000, &app, next);
            });
        } else {
            QTimer::singleShot(2000, &app, next);
        }
    };
    // The first choice waits 1.5 s, so the window's first frames are not counted in any case.
    QTimer::singleShot(1500, &app, next);
    QGuiApplication::exec();
    // Queues quit to the server thread's loop, then waits for the thread, so the server is gone
    // before main returns.
    QMetaObject::invokeMethod(serverLoop, &QEventLoop::quit);
    serverThread->wait();
    std::printf("(target: a fraction of a second; a frame every 16.7 ms on a 60 Hz screen)\n");
    return 0;
}
