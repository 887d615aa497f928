// Work away from the window's thread: where it runs, what comes back and when nothing does.

#include "platform/backgroundwork.h"

#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>

using namespace Qt::StringLiterals;

namespace {

// Tells on which thread the work's captures are let go.
struct Witness {
    std::shared_ptr<std::atomic<QThread*>> goneOn = std::make_shared<std::atomic<QThread*>>(nullptr);
    Witness() = default;
    Witness(const Witness&) = default;
    Witness& operator=(const Witness&) = default;
    ~Witness()
    {
        if (goneOn.use_count() == 2)
            goneOn->store(QThread::currentThread());
    }
};

}

class TestBackgroundWork : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void handsBackOnTheContextsThread()
    {
        QObject context;
        QThread* workedOn = nullptr;
        QThread* handedBackOn = nullptr;
        QList<int> seen;
        Witness witness;
        const auto goneOn = witness.goneOn;
        auto work = BackgroundWork::start(
            &context, { u"test"_s, true },
            [&workedOn, &seen, witness](const BackgroundWork::Control& control) {
                workedOn = QThread::currentThread();
                for (int step = 1; step <= 3; ++step)
                    control.post([step, &seen] { seen.append(step); });
                return 42;
            },
            [&](int result) {
                handedBackOn = QThread::currentThread();
                seen.append(result);
            });
        witness = {};
        QVERIFY(work.running());
        QTRY_VERIFY(!work.running());
        QVERIFY(workedOn && workedOn != QThread::currentThread());
        QCOMPARE(handedBackOn, QThread::currentThread());
        // Progress arrives in order, before the result.
        QCOMPARE(seen, QList<int>({ 1, 2, 3, 42 }));
        QCOMPARE(goneOn->load(), workedOn);
    }

    void finishHandsBackAtOnceAndOnce()
    {
        QObject context;
        int handedBack = 0;
        auto work = BackgroundWork::start(
            &context, {}, [](const BackgroundWork::Control&) { return u"done"_s; },
            [&](const QString& text) { handedBack += text == u"done"_s; });
        work.finish();
        QCOMPARE(handedBack, 1);
        QVERIFY(!work.running());
        QCoreApplication::processEvents();
        QCOMPARE(handedBack, 1);
    }

    // A work asked to stop still says how it ended.
    void stoppedWorkSaysSo()
    {
        QObject context;
        std::optional<bool> stopped;
        auto work = BackgroundWork::start(
            &context, {},
            [](const BackgroundWork::Control& control) {
                while (!control.stopping()) { }
                return true;
            },
            [&](bool result) { stopped = result; });
        work.stop();
        QTRY_VERIFY(stopped.has_value());
        QVERIFY(*stopped);
    }

    // Nothing comes back once the work is cancelled, its handle or its context is gone, or it was let go; a cancelled
    // or dropped work is asked to stop, and a dropped handle waits for it.
    void nothingComesBackAfterItsEnd_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("cancelled") << u"cancel"_s;
        QTest::newRow("handle gone") << u"handle"_s;
        QTest::newRow("context gone") << u"context"_s;
        QTest::newRow("let go") << u"release"_s;
    }

    void nothingComesBackAfterItsEnd()
    {
        QFETCH(QString, end);
        auto context = std::make_unique<QObject>();
        QSemaphore started;
        QSemaphore proceed;
        auto stopped = std::make_shared<std::atomic_bool>(false);
        int handedBack = 0;
        auto work = std::make_unique<BackgroundWork>(BackgroundWork::start(
            context.get(), {},
            [&started, &proceed, stopped](const BackgroundWork::Control& control) {
                started.release();
                // Busy until it is asked to stop or let on.
                while (!control.stopping() && !proceed.tryAcquire(1, 5)) { }
                stopped->store(control.stopping());
                control.post([] { QFAIL("posted after the end"); });
                return 1;
            },
            [&](int) { ++handedBack; }));
        started.acquire();
        if (end == u"cancel"_s) {
            work->cancel();
            QVERIFY(!work->running());
            work->wait();
        } else if (end == u"handle"_s) {
            work.reset(); // cancels and waits
        } else if (end == u"context"_s) {
            proceed.release();
            work->wait();
            context.reset();
        } else {
            work->release();
            QVERIFY(!work->running());
            work.reset(); // waits for nothing
            QTRY_VERIFY(stopped->load());
        }
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(handedBack, 0);
        QCOMPARE(stopped->load(), end != u"context"_s);
    }

    // Without a context, the caller waits and reads what the work wrote.
    void joinsWithoutAContext()
    {
        int written = 0;
        auto work = BackgroundWork::start({}, [&written](const BackgroundWork::Control&) { written = 7; });
        work.wait();
        QCOMPARE(written, 7);
        QVERIFY(!work.running());
    }
};

QTEST_GUILESS_MAIN(TestBackgroundWork)
#include "tst_backgroundwork.moc"
