// VelamoraApp: creates the journal once, at its real place, and hands it to the one main window.

#include "ai/interpreter.h"
#include "journal/journal.h"
#include "platform/localization.h"

#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

using namespace Qt::StringLiterals;

Q_IMPORT_QML_PLUGIN(VelamoraPlugin)

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(u"Velamora"_s);
    QGuiApplication::setApplicationName(u"Velamora"_s);
    QGuiApplication::setDesktopFileName(u"velamora"_s);
    QGuiApplication::setWindowIcon(QIcon(u":/icons/velamora.svg"_s));
    Localization::install(app);

#ifdef Q_OS_MACOS
    // The Mac keeps an application running without windows; the dock brings the main window back.
    QGuiApplication::setQuitOnLastWindowClosed(false);
#endif

    Journal journal(Journal::defaultUrl());
    Interpreter interpreter;

    QQmlApplicationEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    engine.setInitialProperties({ { u"journal"_s, QVariant::fromValue(&journal) },
                                  { u"interpreter"_s, QVariant::fromValue(&interpreter) } });
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(u"qrc:/qt/qml/Velamora/Main.qml"_s));
    return QGuiApplication::exec();
}
