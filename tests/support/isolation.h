#pragma once

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace TestSupport {

// Points the settings store and the standard folders at a throwaway place, so a test never reads or writes the
// user's own. Call first thing in main, before anything reads a setting.
inline QTemporaryDir& isolate()
{
    static QTemporaryDir dir;
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    return dir;
}

// Stores the override list the app's language decision reads at start.
inline void setPreferredLanguages(const QStringList& languages)
{
    QSettings(u"Velamora"_s, u"Velamora"_s).setValue(u"AppleLanguages"_s, languages);
}

}
