// Reading aloud with the speech engines this machine has, as they are: none of their calls may hold the window's
// thread. Where speech-dispatcher's server cannot speak (no sound device, as in the test session), its client waits
// for ever; the window goes on, and says that the engine does not answer.

#include "support/isolation.h"
#include "ui/settings/readaloud.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTextToSpeech>
#include <QTimer>

using namespace Qt::StringLiterals;

class TestReadAloud : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void engineCallsNeverHoldTheWindow_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("speech-dispatcher") << u"speechd"_s;
        QTest::newRow("flite") << u"flite"_s;
    }

    void engineCallsNeverHoldTheWindow()
    {
        QFETCH(QString, engine);
        if (!QTextToSpeech::availableEngines().contains(engine))
            QSKIP("this engine is not installed here");
        qputenv("VELAMORA_SPEECH_ENGINE", engine.toUtf8());
        {
            // Ticks of the window's thread while the engine starts, reads and stops: were any call to wait for the
            // engine, they would stop.
            int ticks = 0;
            QTimer ticker;
            ticker.setInterval(10);
            connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
            ticker.start();

            ReadAloud readAloud;
            QVERIFY(readAloud.starting());
            QVERIFY(!readAloud.available());
            QCOMPARE(readAloud.unavailableReason(), u"Die Sprachausgabe wird gestartet."_s);
            // An engine that hangs counts as silent after the limit; one that starts is ready or says why it is not.
            QTRY_VERIFY_WITH_TIMEOUT(!readAloud.starting(), int(ReadAloud::answerLimit.count()) + 10000);
            QVERIFY(ticks > 0);
            qInfo() << engine << "after start:" << readAloud.available() << readAloud.unavailableReason();
            if (!readAloud.available()) {
                QVERIFY(!readAloud.unavailableReason().isEmpty());
                // Nothing is sent to an engine that cannot take it.
                readAloud.read(u"Das **Kind**."_s, u"interpretation"_s);
                QVERIFY(!readAloud.speaking());
            } else {
                QSignalSpy speaking(&readAloud, &ReadAloud::speakingChanged);
                readAloud.read(u"## Überblick\n\nDas **Kind** beginnt."_s, u"interpretation"_s);
                QCOMPARE(readAloud.speakingKey(), u"interpretation"_s);
                // The engine speaks, or finds only now that it has no sound device and says so.
                QTRY_VERIFY_WITH_TIMEOUT(readAloud.engineSpeaking() || !readAloud.available(), 10000);
                if (!readAloud.available()) {
                    QVERIFY(!readAloud.unavailableReason().isEmpty());
                    QVERIFY(!readAloud.speaking());
                } else {
                    // Stopped on the window's thread at once, whatever the engine does with it meanwhile.
                    bool posted = false;
                    QTimer::singleShot(0, this, [&] { posted = true; });
                    readAloud.stop();
                    QVERIFY(!readAloud.speaking());
                    QVERIFY(!readAloud.engineSpeaking());
                    QTRY_VERIFY(posted);
                }
            }
            const int before = ticks;
            QTRY_VERIFY(ticks > before);
        }
        // The engine's thread was asked to end and, if it hangs in its library, left to end with the process.
        qunsetenv("VELAMORA_SPEECH_ENGINE");
    }
};

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    TestSupport::isolate();
    TestReadAloud test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_readaloud.moc"
