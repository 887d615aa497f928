// The reading screen of a Grand Tableau against that of three cards: the open main window at 1280 × 800 over a
// journal of some hundred readings, a stored reading chosen as from the sidebar, and the time until its first frame
// is on screen; then the focus card of the tableau changed again and again, and the time until the frame that shows
// it. One run gives both figures and their ratio.
// An unchanged frame is drawn and timed as well: llvmpipe draws the whole window for any change, so that is the least
// a change can cost there. QT_QUICK_BACKEND=software gives the focus figures of a renderer that redraws only what
// changed (its opening figure means nothing: about 1 ms, so the frame it waits for is not the one that shows the new
// screen).
//   bench_spreadview [rounds]   (default 15; needs a display, e.g. under scripts/test-session)

#include "ai/interpreter.h"
#include "journal/journal.h"
#include "platform/localization.h"
#include "support/isolation.h"
#include "ui/app/navigation.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

Q_IMPORT_QML_PLUGIN(VelamoraPlugin)

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

}

int main(int argc, char* argv[])
{
    // One thread renders and swaps, so a frame's end is seen where the change was made.
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    auto& dir = TestSupport::isolate();
    TestSupport::setPreferredLanguages({ u"de"_s });
    Localization::install(app);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 15;

    Journal journal(QUrl::fromLocalFile(dir.filePath(u"Velamora/tagebuch.json"_s)));
    const auto text = u"Die Sterne leuchten über deinem Weg. "_s.repeated(60);
    for (int i = 0; i < 300; ++i) {
        auto reading = *Reading::fromNumbers({ i + 1, 7, 3, 45, 9, 21 }, u"Frage %1"_s.arg(i));
        reading.interpretation = text;
        journal.add(reading);
    }
    auto three = *Reading::fromDeck({ 5, 17, 30 }, u"Drei Karten"_s);
    three.interpretation = text;
    journal.add(three);
    QList<qint64> cards;
    for (int i = 0; i < 36; ++i)
        cards.append((i * 7) % 36 + 1);
    auto tableau = *Reading::fromSpread(Spread::Kind::Tableau9x4, cards, u"Große Tafel"_s, 29);
    tableau.interpretation = text;
    journal.add(tableau);
    const auto other = journal.readings().first().id;

    Interpreter interpreter(&journal, AIConfig());
    Navigation navigation;
    navigation.setJournal(&journal);
    QQmlApplicationEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    engine.setInitialProperties(
        { { u"journal"_s, QVariant::fromValue(&journal) }, { u"interpreter"_s, QVariant::fromValue(&interpreter) },
            { u"navigation"_s, QVariant::fromValue(&navigation) } });
    engine.load(QUrl(u"qrc:/qt/qml/Velamora/app/Main.qml"_s));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    window->resize(1280, 800);
    window->show();

    const auto nextFrame = [window] {
        QEventLoop loop;
        QObject::connect(window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        window->update();
        loop.exec();
    };
    // The window settles first: its first frames and the sidebar are not what is measured.
    QEventLoop settle;
    QTimer::singleShot(2000, &settle, &QEventLoop::quit);
    settle.exec();

    QElapsedTimer clock;
    const auto open = [&](const QUuid& id) {
        navigation.setSelection(other.toString(QUuid::WithoutBraces).toUpper());
        nextFrame();
        clock.start();
        navigation.setSelection(id.toString(QUuid::WithoutBraces).toUpper());
        nextFrame();
        return clock.nsecsElapsed() / 1e6;
    };
    QList<double> threeTimes;
    QList<double> tableauTimes;
    open(three.id); // the first of each compiles and caches what later ones reuse
    open(tableau.id);
    for (int i = 0; i < rounds; ++i) {
        threeTimes.append(open(three.id));
        tableauTimes.append(open(tableau.id));
    }

    const auto threeMedian = median(threeTimes);
    const auto tableauMedian = median(tableauTimes);
    std::printf("open a stored reading to its first frame, median of %d (1280 x 800, 300 readings):\n", rounds);
    std::printf("  three cards %.1f ms, Grand Tableau 9 x 4 %.1f ms, ratio %.2f (target <= 1.5)\n", threeMedian,
        tableauMedian, threeMedian > 0 ? tableauMedian / threeMedian : 0.0);

    // The tableau stays open; its focus moves from card to card.
    // Looked for through the items, not the objects: the screen's items are not all the window's children.
    const std::function<QQuickItem*(QQuickItem*)> find = [&find](QQuickItem* item) -> QQuickItem* {
        if (item->objectName() == u"spreadGrid"_s)
            return item;
        for (auto* child : item->childItems())
            if (auto* found = find(child))
                return found;
        return nullptr;
    };
    QObject* layout = nullptr;
    if (auto* grid = find(window->contentItem()))
        layout = grid->property("layout").value<QObject*>();
    if (!layout) {
        std::fprintf(stderr, "no spread grid on the reading screen\n");
        return 1;
    }
    QList<double> focusUpdates;
    QList<double> focusFrames;
    QList<double> idleFrames;
    for (int i = 0; i < 4 * rounds; ++i) {
        nextFrame();
        // The same screen drawn again with nothing changed: what any change costs in this renderer, whatever it is.
        clock.start();
        nextFrame();
        idleFrames.append(clock.nsecsElapsed() / 1e6);
        clock.start();
        layout->setProperty("focus", (i * 11) % 36 + 1);
        focusUpdates.append(clock.nsecsElapsed() / 1e6);
        nextFrame();
        focusFrames.append(clock.nsecsElapsed() / 1e6);
    }

    std::printf("focus change in the tableau, median of %lld: bindings %.2f ms, to the frame that shows it %.1f ms"
                " (longest %.1f ms; one frame at 60 Hz: 16.7 ms)\n",
        qlonglong(focusFrames.size()), median(focusUpdates), median(focusFrames),
        *std::max_element(focusFrames.begin(), focusFrames.end()));
    std::printf("  the same frame redrawn without a change: %.1f ms (renderer: %s)\n", median(idleFrames),
        qPrintable(QQuickWindow::sceneGraphBackend().isEmpty() ? u"default"_s : QQuickWindow::sceneGraphBackend()));
    return 0;
}
