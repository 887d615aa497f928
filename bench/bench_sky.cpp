// CPU cost of the star sky: a window that shows only the sky idles first with the sky twinkling, then with reduced
// motion, and the process's CPU time (all threads, the renderer's included) is compared per phase.
//   bench_sky [seconds per phase]   (default 20; needs a display, e.g. under scripts/test-session)

#include "ui/starrysky.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGSimpleRectNode>
class Flat : public QQuickItem { public: int n = 0; Flat(QQuickItem* p) : QQuickItem(p) { setFlag(ItemHasContents); } QSGNode* updatePaintNode(QSGNode* o, UpdatePaintNodeData*) override { auto* r = static_cast<QSGSimpleRectNode*>(o); if (!r) r = new QSGSimpleRectNode; r->setRect(boundingRect()); r->setColor(QColor(n % 2 ? 10 : 11, 12, 27)); return r; } };
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& tv) { return double(tv.tv_sec) + tv.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Phase {
    double cpuPercent;
    double framesPerSecond;
};

Phase idle(QQuickWindow& window, int seconds)
{
    int frames = 0;
    const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    QElapsedTimer wall;
    const double cpuBefore = cpuSeconds();
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double elapsed = wall.elapsed() / 1000.0;
    const double cpu = cpuSeconds() - cpuBefore;
    QObject::disconnect(connection);
    return { 100 * cpu / elapsed, frames / elapsed };
}

}

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const int seconds = argc > 1 ? QByteArray(argv[1]).toInt() : 20;

    QQuickWindow window;
    window.resize(qEnvironmentVariableIntValue("W") ?: 1180, qEnvironmentVariableIntValue("H") ?: 900);
    auto* sky = new StarrySky(window.contentItem());
    if (qEnvironmentVariableIsSet("RECT")) { sky->setVisible(false); auto* r = new Flat(window.contentItem()); r->setSize(window.size()); auto* t = new QTimer(r); t->setInterval(84); QObject::connect(t,&QTimer::timeout,[r]{ ++r->n; r->update();}); t->start(); }
    sky->setSize(window.size());
    sky->setReduceMotion(false);
    window.show();

    // Let start-up work (shader compilation, first frames) settle outside the measurement.
    idle(window, 2);
    const auto moving = idle(window, seconds);
    sky->setReduceMotion(true);
    idle(window, 1);
    const auto still = idle(window, seconds);

    std::printf("star sky %dx%d, %s renderer, %d s per phase\n", window.width(), window.height(),
        window.rendererInterface()->graphicsApi() == QSGRendererInterface::Software ? "software" : "hardware",
        seconds);
    std::printf("twinkling:      %.2f %% of one core, %.1f frames/s\n", moving.cpuPercent, moving.framesPerSecond);
    std::printf("reduced motion: %.2f %% of one core, %.1f frames/s\n", still.cpuPercent, still.framesPerSecond);
    std::printf("the sky's cost: %.2f %% of one core (target <= 3)\n", moving.cpuPercent - still.cpuPercent);
    return 0;
}
