// A long answer streaming into the open reading screen: a loopback server sends 16,000 pieces (about 100,000
// characters) at 200 pieces per second; the longest gap between frames and the lag of the shown text behind the last
// piece are measured. Run it on a real display (scripts/test-session gives an Xvfb one):
//   bench_readingstream [pieces] [per second, 0: all at once] [screenshot.png]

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

Q_IMPORT_QML_PLUGIN(VelamoraPlugin)

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    auto& dir = TestSupport::isolate();
    TestSupport::setPreferredLanguages({ u"de"_s });
    Localization::install(app);
    const int pieces = argc > 1 ? QByteArray(argv[1]).toInt() : 16000;
    const int perSecond = argc > 2 ? QByteArray(argv[2]).toInt() : 200;

    const QStringList words { u"Die "_s, u"Sterne "_s, u"leuchten "_s, u"über "_s, u"deinem "_s, u"Weg, "_s, u"und "_s,
        u"der "_s, u"Reiter "_s, u"bringt "_s, u"Bewegung.\n\n"_s };
    // The server runs on a thread of its own, so it keeps its pace however busy the window is.
    QString base;
    QSemaphore ready;
    QEventLoop* serverLoop = nullptr;
    std::unique_ptr<QThread> serverThread(QThread::create([&] {
        LoopbackServer server([&](const LoopbackServer::Request& request, LoopbackServer::Exchange& exchange) {
            if (request.path == "/v1/models") {
                exchange.respond(200, R"({"data":[{"id":"bench"}]})");
                return;
            }
            exchange.begin(200);
            QByteArray burst;
            for (int i = 0; i < pieces; ++i) {
                const QJsonObject delta { { u"content"_s, words[i % words.size()] } };
                const QJsonObject chunk { { u"choices"_s, QJsonArray { QJsonObject { { u"delta"_s, delta } } } } };
                const auto event = "data: " + QJsonDocument(chunk).toJson(QJsonDocument::Compact) + "\n\n";
                if (perSecond > 0)
                    exchange.chunk(event, 1000 / perSecond);
                else
                    burst += event;
            }
            exchange.chunk(burst + "data: [DONE]\n\n").end();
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
    config.localServers = { { base, u"MLX"_s } };
    config.ollama = u"http://127.0.0.1:1"_s;

    Journal journal(QUrl::fromLocalFile(dir.filePath(u"bench/tagebuch.json"_s)));
    const auto reading = *Reading::fromDeck({ 5, 17, 30 }, u"Wohin führt mein Weg?"_s);
    journal.add(reading);
    Interpreter interpreter(&journal, config);

    QQmlApplicationEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    engine.setInitialProperties(
        { { u"journal"_s, QVariant::fromValue(&journal) }, { u"interpreter"_s, QVariant::fromValue(&interpreter) } });
    engine.load(QUrl(u"qrc:/qt/qml/Velamora/app/Main.qml"_s));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    window->findChild<QObject*>(u"content"_s)
        ->property("navigation")
        .value<QObject*>()
        ->setProperty("selection", reading.idText());

    QElapsedTimer clock;
    clock.start();
    qint64 lastFrame = -1;
    qint64 longestGap = 0;
    // The longest gaps while the first and the last quarter of the pieces arrive: a view whose frames grow with the
    // answer shows it here.
    qint64 earlyGap = 0;
    qint64 lateGap = 0;
    int received = 0;
    qint64 lastPiece = -1;
    qint64 lag = -1;
    int frames = 0;
    bool streaming = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, [&] {
        const auto now = clock.elapsed();
        if (streaming && lastFrame >= 0) {
            const auto gap = now - lastFrame;
            longestGap = std::max(longestGap, gap);
            if (received < pieces / 4)
                earlyGap = std::max(earlyGap, gap);
            else if (received >= pieces * 3 / 4)
                lateGap = std::max(lateGap, gap);
        }
        lastFrame = now;
        ++frames;
        if (!streaming && lastPiece >= 0 && lag < 0)
            lag = now - lastPiece;
    });
    QObject::connect(&interpreter, &Interpreter::textChanged, [&] { lastPiece = clock.elapsed(); });
    QObject::connect(&interpreter, &Interpreter::appended, [&](const QString& piece) {
        // Pieces that arrive together come as one.
        received += int(piece.count(u' ') + piece.count(u'\n') / 2);
    });
    const QString screenshot = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    QObject::connect(&interpreter, &Interpreter::runningIDChanged, [&] {
        streaming = interpreter.isRunning();
        if (!streaming)
            QTimer::singleShot(1000, &app, [&] {
                if (!screenshot.isEmpty())
                    window->grabWindow().save(screenshot);
                QCoreApplication::quit();
            });
    });

    QTimer::singleShot(1500, [&] {
        lastFrame = -1;
        interpreter.startReading(reading.idText(), ProviderKind::Local);
    });
    QGuiApplication::exec();
    QMetaObject::invokeMethod(serverLoop, &QEventLoop::quit);
    serverThread->wait();

    std::printf("%d pieces at %d/s, %lld characters shown, %d frames\n", pieces, perSecond,
        qlonglong(interpreter.text().size()), frames);
    std::printf(
        "longest gap between frames while streaming: %lld ms (target <= %d)\n", longestGap, perSecond > 0 ? 50 : 100);
    if (perSecond > 0)
        std::printf("  in the first quarter of the pieces %lld ms, in the last quarter %lld ms\n", earlyGap, lateGap);
    std::printf("lag of the shown text behind the last piece: %lld ms (target <= 50)\n", lag);
    return 0;
}
