// CPU cost of the star sky: a window that shows only the sky idles with the sky twinkling, while another window is
// the active one, and with reduced motion; for scale, the same window then redraws a flat colour as often as the sky
// does, which is what any animation costs the renderer here. CPU time is the process's (all threads, the renderer's
// included).
//   bench_sky [seconds per phase]   (default 20; needs a display, e.g. under scripts/test-session)

#include "ui/style/starrysky.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGSimpleRectNode>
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

// A window-sized flat colour that changes with every tick of the sky's frame interval.
class FlatColour : public QQuickItem {
public:
    explicit FlatColour(QQuickItem* parent)
        : QQuickItem(parent)
    {
        setFlag(ItemHasContents);
        m_timer.setInterval(StarrySky::frameIntervalMs);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            ++m_tick;
            update();
        });
        m_timer.start();
    }

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override
    {
        auto* node = old ? static_cast<QSGSimpleRectNode*>(old) : new QSGSimpleRectNode;
        node->setRect(boundingRect());
        node->setColor(QColor(m_tick % 2 ? 15 : 16, 12, 27));
        return node;
    }

private:
    QTimer m_timer;
    int m_tick = 0;
};

}

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const int seconds = argc > 1 ? QByteArray(argv[1]).toInt() : 20;

    QQuickWindow window;
    window.resize(1180, 900);
    auto* sky = new StarrySky(window.contentItem());
    sky->setSize(window.size());
    sky->setReduceMotion(false);
    window.show();
    window.requestActivate();

    // Start-up work (shaders, first frames) settles outside the measurement.
    idle(window, 2);
    const auto twinkling = idle(window, seconds);
    // Another window takes the keyboard: the sky's window is no longer the active one.
    QWindow other;
    other.resize(100, 100);
    other.show();
    other.requestActivate();
    idle(window, 1);
    const auto inactive = idle(window, seconds);
    other.close();
    window.requestActivate();
    idle(window, 1);
    sky->setReduceMotion(true);
    idle(window, 1);
    const auto still = idle(window, seconds);
    delete sky;
    auto* flat = new FlatColour(window.contentItem());
    flat->setSize(window.size());
    idle(window, 1);
    const auto redraw = idle(window, seconds);

    std::printf("star sky %dx%d, %s renderer, %d s per phase\n", window.width(), window.height(),
        window.rendererInterface()->graphicsApi() == QSGRendererInterface::Software ? "software" : "hardware", seconds);
    std::printf(
        "twinkling:           %.2f %% of one core, %.1f frames/s\n", twinkling.cpuPercent, twinkling.framesPerSecond);
    std::printf("window not active:   %.2f %% of one core, %.1f frames/s (target 0)\n", inactive.cpuPercent,
        inactive.framesPerSecond);
    std::printf("reduced motion:      %.2f %% of one core, %.1f frames/s\n", still.cpuPercent, still.framesPerSecond);
    std::printf("flat colour redrawn: %.2f %% of one core, %.1f frames/s\n", redraw.cpuPercent, redraw.framesPerSecond);
    std::printf("the sky's cost: %.2f %% of one core (target <= 3), %.2f %% above redrawing a flat colour\n",
        twinkling.cpuPercent - still.cpuPercent, twinkling.cpuPercent - redraw.cpuPercent);
    return 0;
}
