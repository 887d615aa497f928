// The star sky: the stars every sky shares, their twinkle, and how often a sky draws.

#include "ui/style/starrysky.h"

#include <QElapsedTimer>
#include <QImage>
#include <QQuickWindow>
#include <QTest>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

class TestSky : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void starsAreMadeOnceInTheirRanges();
    void alpha_data();
    void alpha();
    void alphaStaysBetweenFaintAndBright();
    void frames_data();
    void frames();
    void restsWhileNobodyWatches();
};

void TestSky::starsAreMadeOnceInTheirRanges()
{
    const auto& stars = StarrySky::stars();
    QCOMPARE(stars.size(), 140);
    // Every sky of the process shows these very stars.
    QCOMPARE(&StarrySky::stars(), &stars);

    bool allEqual = true;
    for (const auto& star : stars) {
        QVERIFY(star.x >= 0 && star.x <= 1);
        QVERIFY(star.y >= 0 && star.y <= 1);
        QVERIFY(star.size >= 0.8 && star.size <= 2.4);
        QVERIFY(star.phase >= 0 && star.phase <= 6.3);
        QVERIFY(star.speed >= 0.3 && star.speed <= 1.1);
        allEqual = allEqual && star.x == stars.first().x && star.size == stars.first().size;
    }
    QVERIFY2(!allEqual, "the stars are all alike");
}

void TestSky::alpha_data()
{
    QTest::addColumn<double>("phase");
    QTest::addColumn<double>("speed");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("expected");
    const double pi = std::numbers::pi;
    QTest::newRow("start") << 0.0 << 1.0 << 0.0 << 0.35;
    QTest::newRow("brightest") << 0.0 << 1.0 << pi / 2 << 0.65;
    QTest::newRow("faintest") << 0.0 << 1.0 << 3 * pi / 2 << 0.05;
    QTest::newRow("phase shifts") << pi / 2 << 1.0 << 0.0 << 0.65;
    QTest::newRow("speed scales time") << 0.0 << 0.5 << pi << 0.65;
}

void TestSky::alpha()
{
    QFETCH(double, phase);
    QFETCH(double, speed);
    QFETCH(double, t);
    QFETCH(double, expected);
    StarrySky::Star star;
    star.phase = phase;
    star.speed = speed;
    QVERIFY(std::abs(StarrySky::alpha(star, t) - expected) < 1e-12);
}

void TestSky::alphaStaysBetweenFaintAndBright()
{
    // Times like today's, about 7.8e8 seconds after 2001, where large arguments of sin() could lose precision.
    double lowest = 1;
    double highest = 0;
    const double now = StarrySky::now();
    QVERIFY(now > 7e8);
    for (const auto& star : StarrySky::stars()) {
        for (int step = 0; step < 200; ++step) {
            const double a = StarrySky::alpha(star, now + step * 0.37);
            lowest = std::min(lowest, a);
            highest = std::max(highest, a);
        }
    }
    QVERIFY(lowest >= 0.05 - 1e-12);
    QVERIFY(highest <= 0.65 + 1e-12);
    // The sweep covers the whole twinkle, not a sliver of it.
    QVERIFY(lowest < 0.1 && highest > 0.6);
}

void TestSky::frames_data()
{
    QTest::addColumn<bool>("reduceMotion");
    QTest::newRow("moving") << false;
    QTest::newRow("reduced motion") << true;
}

// A second in the life of a sky: with motion it redraws, at most 12 times a second; with reduced motion it keeps its
// last frame and draws nothing new.
void TestSky::frames()
{
    QFETCH(bool, reduceMotion);

    QQuickWindow window;
    window.resize(400, 300);
    auto* sky = new StarrySky(window.contentItem());
    sky->setReduceMotion(reduceMotion);
    sky->setSize(window.size());
    window.show();
    window.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    int frames = 0;
    connect(&window, &QQuickWindow::frameSwapped, this, [&frames] { ++frames; });
    QElapsedTimer clock;
    clock.start();
    const QImage before = window.grabWindow();
    QTest::qWait(1000);
    const QImage after = window.grabWindow();
    const int framesInASecond = frames;
    const double seconds = clock.elapsed() / 1000.0;

    QVERIFY(!before.isNull());
    QCOMPARE(before.size(), after.size());
    // Something was drawn: the sky is not one flat colour.
    QVERIFY(before.pixel(0, 0) != before.pixel(before.width() / 2, before.height() / 2));
    if (reduceMotion) {
        QVERIFY(before == after);
        QVERIFY2(framesInASecond <= 1, qPrintable(QString::number(framesInASecond)));
        // Turning reduced motion off again brings the twinkle back.
        sky->setReduceMotion(false);
        QTest::qWait(400);
        QVERIFY(window.grabWindow() != after);
    } else {
        QVERIFY(before != after);
        // Generous bounds: a busy machine may delay frames, but no more than 12 a second may come, plus the
        // first one at either end of the measured span.
        QVERIFY2(framesInASecond >= 2 && framesInASecond <= 12 * seconds + 2,
            qPrintable(u"%1 frames in %2 s"_s.arg(framesInASecond).arg(seconds)));
    }
}

// The sky rests while its window is not the active one, and twinkles again the moment it is.
void TestSky::restsWhileNobodyWatches()
{
    QQuickWindow window;
    window.resize(400, 300);
    auto* sky = new StarrySky(window.contentItem());
    sky->setReduceMotion(false);
    sky->setSize(window.size());
    window.show();
    window.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QWindow other;
    other.resize(100, 100);
    other.show();
    other.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTest::qWait(200); // a frame already asked for may still come
    int frames = 0;
    connect(&window, &QQuickWindow::frameSwapped, this, [&frames] { ++frames; });
    QTest::qWait(1000);
    QCOMPARE(frames, 0);

    window.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_VERIFY(frames >= 2);

    frames = 0;
    window.showMinimized();
    QTest::qWait(200);
    frames = 0;
    QTest::qWait(1000);
    QCOMPARE(frames, 0);
}

QTEST_MAIN(TestSky)

#include "tst_sky.moc"
