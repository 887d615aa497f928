// A long answer streaming into the open reading screen: a loopback server sends 16,000 pieces (about 100,000
// characters) at 200 pieces per second; the longest gap between frames and the lag of the shown text behind the last
// piece are measured. Run it on a real display (scripts/test-session gives an Xvfb one):
//   bench_readingstream [pieces] [per second, 0: all at once] [screenshot.png, and one half way as *-streaming.png]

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
#include <QQuickItem>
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
    bool halfShot = false;
    qint64 lastPiece = -1;
    qint64 lag = -1;
    int frames = 0;
    bool streaming = false;
    const QString screenshot = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    const auto quit = [&] {
        if (!screenshot.isEmpty())
            window->grabWindow().save(screenshot);
        QCoreApplication::quit();
    };
    // After the last piece, until the complete answer has taken the streamed rows' place; an answer cut for its
    // length stays in its rows, which are watched for two seconds.
    qint64 settleGap = 0;
    bool settling = false;
    qint64 settled = -1;
    bool cut = false;
    const auto piecesShown = [&] {
        // Items a view makes have no QObject parent to be found by; the visual tree has them all.
        std::function<QQuickItem*(QQuickItem*)> find = [&](QQuickItem* item) -> QQuickItem* {
            if (item->objectName() == u"interpretation"_s)
                return item;
            for (auto* child : item->childItems())
                if (auto* found = find(child))
                    return found;
            return nullptr;
        };
        auto* text = find(window->contentItem());
        if (!text) {
            std::fprintf(stderr, "the interpretation's item is missing\n");
            std::exit(1);
        }
        cut = text->property("cutNote").toString() != QString();
        return text->property("showsPieces").toBool() && (!cut || clock.elapsed() - lastPiece < 2000);
    };
    QObject::connect(window, &QQuickWindow::frameSwapped, [&] {
        const auto now = clock.elapsed();
        if (settling && lastFrame >= 0) {
            settleGap = std::max(settleGap, now - lastFrame);
            settling = piecesShown();
            if (!settling) {
                settled = now - lastPiece;
                QTimer::singleShot(1000, &app, quit);
            }
        }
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
        // The streaming answer as the window shows it half way through, beside the complete one at the end.
        if (!screenshot.isEmpty() && !halfShot && received >= pieces / 2) {
            halfShot = true;
            QTimer::singleShot(100, &app,
                [&] { window->grabWindow().save(QString(screenshot).replace(u".png"_s, u"-streaming.png"_s)); });
        }
    });
    QObject::connect(&interpreter, &Interpreter::runningIDChanged, [&] {
        streaming = interpreter.isRunning();
        settling = !streaming;
        // A second after the complete answer is shown, or at the latest 20 seconds after the end.
        if (!streaming)
            QTimer::singleShot(20000, &app, quit);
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
    if (cut)
        std::printf("the answer was cut for its length; longest gap between frames in the two seconds after: %lld ms\n",
            settleGap);
    else
        std::printf("longest gap between frames until the complete answer is shown: %lld ms (shown %lld ms after the "
                    "last piece%s)\n",
            settleGap, settled, settling ? "; not yet 20 s after the end" : "");
    return 0;
}
