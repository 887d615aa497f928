// VelamoraApp: the only app on its journal; creates the journal once, at its real place, and hands it to the one
// main window.

#include "ai/interpreter.h"
#include "journal/journal.h"
#include "platform/localization.h"
#include "platform/privatefiles.h"
#include "platform/quitsignals.h"
#include "platform/singleinstance.h"
#include "ui/app/navigation.h"

#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QStyleHints>
#include <QWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

using namespace Qt::StringLiterals;

Q_IMPORT_QML_PLUGIN(VelamoraPlugin)

namespace {

// Brings the main window in front of the user's other windows, from wherever it is: minimized, behind others or, on
// the Mac, closed.
void bringForward(const QQmlApplicationEngine& engine)
{
    const auto roots = engine.rootObjects();
    auto* window = roots.isEmpty() ? nullptr : qobject_cast<QWindow*>(roots.constFirst());
    if (!window)
        return;
    window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->requestActivate();
}

// Tells the user of a second start why it ends (another start holds the journal but did not answer, or no lock could
// be taken), and returns once the message is closed. The journal stays untouched: this start never opens it.
int tellWhyNot(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::fflush(stderr);

    QQmlApplicationEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    engine.setInitialProperties({ { u"message"_s, message } });
    engine.load(QUrl(u"qrc:/qt/qml/Velamora/app/AlreadyRunning.qml"_s));
    if (!engine.rootObjects().isEmpty())
        QGuiApplication::exec();
    // This start did not do what it was asked for.
    return 1;
}

// A caret blinking in a window nobody looks at would keep the app drawing twice a second: while none of its windows is
// active, carets stand still.
void restCaretsWhileInactive(QGuiApplication& app)
{
    auto* hints = QGuiApplication::styleHints();
    const int flashTime = hints->cursorFlashTime();
    const auto follow = [hints, flashTime](Qt::ApplicationState state) {
        hints->setCursorFlashTime(state == Qt::ApplicationActive ? flashTime : 0);
    };
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &app, follow);
    follow(QGuiApplication::applicationState());
}

}

int main(int argc, char* argv[])
{
    // The journal, its copies, the settings and the exports hold personal questions.
    PrivateFiles::restrictNewFiles();
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(u"Velamora"_s);
    QGuiApplication::setApplicationName(u"Velamora"_s);
    QGuiApplication::setDesktopFileName(u"velamora"_s);
    QGuiApplication::setWindowIcon(QIcon(u":/icons/velamora.svg"_s));
    Localization::install(app);
    restCaretsWhileInactive(app);

    // Two apps on one journal would each save their own copy over the other's readings.
    const auto journalUrl = Journal::defaultUrl();
    SingleInstance instance(journalUrl.toLocalFile());
    switch (instance.claim()) {
    case SingleInstance::Claim::Owner:
        break;
    case SingleInstance::Claim::Activated:
        return 0;
    case SingleInstance::Claim::Unanswered:
        return tellWhyNot(QCoreApplication::translate("VelamoraApp", "Velamora läuft bereits."));
    case SingleInstance::Claim::Blocked:
        return tellWhyNot(instance.blockedText());
    }

    // A logout or shutdown ends the app as closing its window does: what the journal has not written yet is written
    // before it goes. Made before the journal, so that it still holds while the journal writes.
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &app, [] { QCoreApplication::quit(); });

#ifdef Q_OS_MACOS
    // The Mac keeps an application running without windows; the dock brings the main window back.
    QGuiApplication::setQuitOnLastWindowClosed(false);
#endif

    Journal journal(journalUrl);
    // Where the models are reached: the built-in addresses, for the interpreter and, through it, the screens that look
    // for models.
    const AIConfig aiConfig;
    Interpreter interpreter(&journal, aiConfig);
    Navigation navigation;
    navigation.setJournal(&journal);

    QQmlApplicationEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    engine.setInitialProperties(
        { { u"journal"_s, QVariant::fromValue(&journal) }, { u"interpreter"_s, QVariant::fromValue(&interpreter) },
            { u"navigation"_s, QVariant::fromValue(&navigation) } });
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    QObject::connect(&instance, &SingleInstance::activationRequested, &engine, [&engine] { bringForward(engine); });
    engine.load(QUrl(u"qrc:/qt/qml/Velamora/app/Main.qml"_s));
    return QGuiApplication::exec();
}
