// Start-up cost of the main window: from loading the window (after the application object exists) to its first frame,
// and the peak memory, either for the real main window over a journal of many readings or for a minimal Qt Quick window
// built alongside as the yardstick.
//   bench_startup app [readings]     the main window over a journal of that many readings (default 1000)
//   bench_startup minimal            a window with one Text
//   bench_startup app 1000 profile   quits at the first frame, for a profiler to see that alone
// Prints "<milliseconds to first frame> <peak RSS in MB>". Run under a display (scripts/test-session).

#include "ai/interpreter.h"
#include "journal/journal.h"
#include "platform/localization.h"
#include "support/isolation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

Q_IMPORT_QML_PLUGIN(VelamoraPlugin)

int main(int argc, char* argv[])
{
    QElapsedTimer clock;
    clock.start();
    const bool minimal = argc > 1 && qstrcmp(argv[1], "minimal") == 0;
    const int count = argc > 2 ? QByteArray(argv[2]).toInt() : 1000;
    const bool profile = argc > 3 && qstrcmp(argv[3], "profile") == 0;

    QGuiApplication app(argc, argv);
    auto& dir = TestSupport::isolate();
    TestSupport::setPreferredLanguages({ u"de"_s });

    // Declared before the engine, so that the window goes first at exit, as in the app.
    std::unique_ptr<Journal> journal;
    std::unique_ptr<Interpreter> interpreter;
    QQmlApplicationEngine engine;
    if (minimal) {
        clock.restart();
        engine.loadData(R"(import QtQuick
Window { width: 1180; height: 900; visible: true; color: "#0f0c1b"
    Text { anchors.centerIn: parent; text: "Velamora"; color: "white" } })");
    } else {
        // The journal file is written before the clock matters: a long-lived journal as the app would find it.
        const auto path = dir.filePath(u"Velamora/tagebuch.json"_s);
        {
            QList<Reading> readings;
            for (int i = 0; i < count; ++i) {
                auto reading = *Reading::fromNumbers({ i + 1, 7, 3, 45, 9, 21 }, u"Frage %1"_s.arg(i));
                reading.interpretation = QString(u"Die Sterne leuchten über deinem Weg. "_s).repeated(80);
                readings.append(reading);
            }
            QDir().mkpath(dir.filePath(u"Velamora"_s));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(ReadingJson::encode(readings));
        }
        clock.restart();
        Localization::install(app);
        journal = std::make_unique<Journal>(QUrl::fromLocalFile(path));
        interpreter = std::make_unique<Interpreter>(journal.get());
        engine.addImportPath(u"qrc:/qt/qml"_s);
        engine.setInitialProperties({ { u"journal"_s, QVariant::fromValue(journal.get()) },
            { u"interpreter"_s, QVariant::fromValue(interpreter.get()) } });
        engine.load(QUrl(u"qrc:/qt/qml/Velamora/app/Main.qml"_s));
    }
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    qint64 firstFrame = -1;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&] {
        if (firstFrame >= 0)
            return;
        firstFrame = clock.elapsed();
        // Let the window settle, then read the peak.
        QTimer::singleShot(profile ? 0 : 1500, &app, &QCoreApplication::quit);
    });
    QGuiApplication::exec();
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%lld %.1f\n", firstFrame, usage.ru_maxrss / 1024.0);
    return 0;
}
