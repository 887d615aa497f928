#include "reducemotion.h"

#include <QtGlobal>

#if defined(Q_OS_MACOS)
#include <QSettings>
#elif defined(Q_OS_WIN)
#define NOMINMAX
#include <windows.h>
#else
#include <QProcess>
#include <QStandardPaths>
#endif

using namespace Qt::StringLiterals;

namespace {

bool query()
{
#if defined(Q_OS_MACOS)
    // "apple.com" + "universalaccess" is the preferences domain com.apple.universalaccess, which holds the switch
    // of the accessibility settings; without fallbacks the global domain cannot answer for it.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, u"apple.com"_s, u"universalaccess"_s);
    settings.setFallbacksEnabled(false);
    return settings.value(u"reduceMotion"_s, false).toBool();
#elif defined(Q_OS_WIN)
    BOOL animations = TRUE;
    return SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animations, 0) && !animations;
#else
    // GNOME's switch, which GTK and most other desktops on Linux follow as well. No Qt API reads it; gsettings
    // answers from the local dconf database in a few milliseconds, and a missing tool or schema means "no wish".
    const auto gsettings = QStandardPaths::findExecutable(u"gsettings"_s);
    if (gsettings.isEmpty())
        return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(
        gsettings, { u"get"_s, u"org.gnome.desktop.interface"_s, u"enable-animations"_s }, QIODevice::ReadOnly);
    if (!process.waitForFinished(500)) {
        process.kill();
        process.waitForFinished(100);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
        && process.readAllStandardOutput().trimmed() == "false";
#endif
}

}

bool ReduceMotion::requested()
{
    static const bool value = query();
    return value;
}
