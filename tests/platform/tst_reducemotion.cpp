// The desktop's wish for less motion, read from GSettings as a real desktop stores it. The answer is fixed per
// process, so every case is a child process of this test with its own settings.

#include "platform/reducemotion.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

using namespace Qt::StringLiterals;

class TestReduceMotion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void followsTheDesktop_data()
    {
        QTest::addColumn<QByteArray>("keyfile"); // empty: nothing stored
        QTest::addColumn<bool>("hideSchemas");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("animations off") << QByteArray("[org/gnome/desktop/interface]\nenable-animations=false\n")
                                        << false << QByteArray("reduce");
        QTest::newRow("animations on") << QByteArray("[org/gnome/desktop/interface]\nenable-animations=true\n") << false
                                       << QByteArray("move");
        QTest::newRow("nothing stored") << QByteArray() << false << QByteArray("move");
        // A string stored where a boolean belongs is not taken as false, so the answer stays move.
        QTest::newRow("a wrong type stored")
            << QByteArray("[org/gnome/desktop/interface]\nenable-animations='no'\n") << false << QByteArray("move");
        // The schema folders point at a folder that is never created, so the stored false is not
        // read and the answer is move.
        QTest::newRow("no desktop schema")
            << QByteArray("[org/gnome/desktop/interface]\nenable-animations=false\n") << true << QByteArray("move");
    }

    void followsTheDesktop()
    {
        QFETCH(QByteArray, keyfile);
        QFETCH(bool, hideSchemas);
        QFETCH(QByteArray, expected);
        QTemporaryDir config;
        QVERIFY(config.isValid());
        // For nothing stored, no keyfile is written, and the keyfile backend finds an empty store.
        if (!keyfile.isEmpty()) {
            QVERIFY(QDir().mkpath(config.filePath(u"glib-2.0/settings"_s)));
            QFile file(config.filePath(u"glib-2.0/settings/keyfile"_s));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(keyfile);
        }
        auto environment = QProcessEnvironment::systemEnvironment();
        // With the keyfile backend, GSettings reads glib-2.0/settings/keyfile under
        // XDG_CONFIG_HOME, which is the temporary folder set up above.
        environment.insert(u"GSETTINGS_BACKEND"_s, u"keyfile"_s);
        environment.insert(u"XDG_CONFIG_HOME"_s, config.path());
        if (hideSchemas) {
            environment.insert(u"XDG_DATA_DIRS"_s, config.filePath(u"none"_s));
            environment.insert(u"XDG_DATA_HOME"_s, config.filePath(u"none"_s));
        }
        QProcess child;
        child.setProcessEnvironment(environment);
        // The test runs its own program with --answer, so each case gets a fresh process that
        // decides the answer once, with this environment.
        child.start(QCoreApplication::applicationFilePath(), { u"--answer"_s });
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitCode(), 0);
        // trimmed drops the newline that puts writes after the answer.
        QCOMPARE(child.readAllStandardOutput().trimmed(), expected);
    }
};

int main(int argc, char* argv[])
{
    // In the child, main prints the answer and exits with 0 before any application object or test
    // is made.
    if (argc == 2 && qstrcmp(argv[1], "--answer") == 0) {
        std::puts(ReduceMotion::requested() ? "reduce" : "move");
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestReduceMotion test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reducemotion.moc"
