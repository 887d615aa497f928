// The window's thread while the journal changes: the open main window over 10,000 readings with conversations, a
// reading added and an interpretation stored, again and again. A timer on the window's thread ticks every 2 ms; the
// longest time between two ticks around a change is how long the window could not draw or take input. Then, with a
// third argument, a journal file of that many more readings is imported the way the journal menu does it, and the
// longest stall while it runs is told apart.
//   bench_changes [readings] [changes] [imported]   (defaults 10000, 20 and 0; needs a display, e.g. under
//   scripts/test-session)

#include "ai/interpreter.h"
#include "journal/journal.h"
#include "platform/localization.h"
#include "support/isolation.h"
#include "ui/journal/journaltransfer.h"
#include "ui/journal/sidebarmodel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

Q_IMPORT_QML_PLUGIN(VelamoraPlugin)

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    auto& dir = TestSupport::isolate();
    TestSupport::setPreferredLanguages({ u"de"_s });
    Localization::install(app);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    const int changes = argc > 2 ? QByteArray(argv[2]).toInt() : 20;
    const int imported = argc > 3 ? QByteArray(argv[3]).toInt() : 0;

    const auto path = dir.filePath(u"Velamora/tagebuch.json"_s);
    {
        const auto sentence = u"Die Sterne leuchten über deinem Weg. "_s;
        QList<Reading> readings;
        for (int i = 0; i < count; ++i) {
            auto reading = *Reading::fromNumbers({ i + 1, 7, 3, 45, 9, 21 }, u"Frage %1"_s.arg(i));
            reading.interpretation = sentence.repeated(40);
            reading.chat = QList<ChatMessage> { { ChatMessage::Role::user, u"Und was heißt das für mich?"_s },
                { ChatMessage::Role::assistant, sentence.repeated(20) } };
            readings.append(reading);
        }
        QDir().mkpath(dir.filePath(u"Velamora"_s));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(ReadingJson::encode(readings));
    }
    const auto megabytes = QFile(path).size() / 1e6;
    const auto importPath = dir.filePath(u"import.json"_s);
    if (imported > 0) {
        QList<Reading> readings;
        readings.reserve(imported);
        for (int i = 0; i < imported; ++i) {
            auto reading = *Reading::fromNumbers({ i + 1, 7, 3, 45, 9, 21 }, u"Importiert %1"_s.arg(i));
            reading.date = 1e6 + i;
            readings.append(reading);
        }
        QFile file(importPath);
        file.open(QIODevice::WriteOnly);
        file.write(ReadingJson::encode(readings));
    }

    Journal journal(QUrl::fromLocalFile(path));
    Interpreter interpreter(&journal, AIConfig());
    QQmlApplicationEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    engine.setInitialProperties(
        { { u"journal"_s, QVariant::fromValue(&journal) }, { u"interpreter"_s, QVariant::fromValue(&interpreter) } });
    engine.load(QUrl(u"qrc:/qt/qml/Velamora/app/Main.qml"_s));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window)
        return 1;

    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = -1;
    qint64 longest = 0;
    // When the longest stall ended, and when the import was taken in: which part of it the stall belongs to.
    qint64 longestEnded = 0;
    qint64 takenIn = 0;
    bool measuring = false;
    QTimer ticker;
    ticker.setInterval(2);
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const auto now = clock.elapsed();
        if (measuring && lastTick >= 0 && now - lastTick > longest) {
            longest = now - lastTick;
            longestEnded = now;
        }
        lastTick = now;
    });
    ticker.start();

    JournalTransfer transfer;
    transfer.setJournal(&journal);
    qint64 longestBefore = 0;
    // Measured until the sidebar shows the readings taken in: a large journal's rows are laid out on another thread.
    auto* sidebar = window->findChild<SidebarModel*>();
    QTimer settled;
    settled.setInterval(50);
    QObject::connect(&settled, &QTimer::timeout, &app, [&] {
        if (sidebar && sidebar->settling())
            return;
        settled.stop();
        QTimer::singleShot(400, &app, &QCoreApplication::quit);
    });
    QObject::connect(&transfer, &JournalTransfer::finished, &app, [&] {
        takenIn = clock.elapsed();
        settled.start();
    });

    int done = 0;
    QTimer changer;
    changer.setInterval(400);
    QObject::connect(&changer, &QTimer::timeout, [&] {
        measuring = true;
        if (done % 2 == 0) {
            journal.add(*Reading::fromDeck({ 5, 17, 30 }, u"Neue Frage %1"_s.arg(done)));
        } else {
            const auto id = journal.readings().first().id;
            journal.setInterpretation(u"Die Sterne leuchten. "_s.repeated(200), id);
        }
        if (++done == changes) {
            changer.stop();
            if (imported == 0) {
                QTimer::singleShot(400, &app, &QCoreApplication::quit);
                return;
            }
            QTimer::singleShot(400, &app, [&] {
                longestBefore = std::exchange(longest, 0);
                transfer.importJournal(QUrl::fromLocalFile(importPath));
            });
        }
    });
    // The window settles first: its first frames and the sidebar are not what is measured.
    QTimer::singleShot(3000, &changer, qOverload<>(&QTimer::start));
    QGuiApplication::exec();
    journal.flush();

    std::printf("%d readings with conversations (%.1f MB), %d changes\n", count, megabytes, changes);
    if (imported > 0) {
        std::printf("longest stall of the window's thread around the changes: %lld ms (target <= 50)\n", longestBefore);
        std::printf("import of %d readings: %s\n", imported, qPrintable(transfer.message()));
        std::printf("longest stall of the window's thread during the import: %lld ms (ended %+lld ms from the moment "
                    "the import was taken in)\n",
            longest, longestEnded - takenIn);
    } else {
        std::printf("longest stall of the window's thread around the changes: %lld ms (target <= 50)\n", longest);
    }
    if (sidebar)
        std::printf("sidebar rows after the import: %d\n", sidebar->count());
    return journal.error() ? 1 : 0;
}
