/*
 * Settles the interface language and the locale that text is written in. preferred() takes the
 * stored list when it is non-empty, else the system's UI languages; resolve() keeps the first
 * whose lowercase primary tag is shipped, falling back to the first shipped entry, "de".
 * Lang::isEnglish() fixes that answer in a static on its first call, so later changes to the
 * stored list count only in a new process.
 */
#include "languages.h"

#include "settings.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace Languages {

QStringList shipped()
{
    return { u"de"_s, u"en"_s };
}

QStringList preferred()
{
    const auto stored = Settings::store().value(QLatin1StringView(SettingsKey::appleLanguages));
    if (stored.isValid()) {
        const auto list = stored.toStringList();
        if (!list.isEmpty())
            return list;
    }
    return QLocale::system().uiLanguages();
}

// Cuts at whichever of '-' or '_' comes first, so "EN_us" and "en-GB" both give "en"; without
// either, the whole tag is lowercased.
static QString primaryTag(const QString& language)
{
    auto end = language.indexOf(u'-');
    const auto underscore = language.indexOf(u'_');
    if (end < 0 || (underscore >= 0 && underscore < end))
        end = underscore;
    return (end < 0 ? language : language.left(end)).toLower();
}

QStringList resolve(const QStringList& preferred)
{
    const auto ours = shipped();
    for (const auto& language : preferred) {
        const auto tag = primaryTag(language);
        if (ours.contains(tag))
            return { tag };
    }
    return { ours.first() };
}

QStringList preferredLocalizations()
{
    return resolve(preferred());
}

bool isEnglish(const QStringList& localizations)
{
    return !localizations.isEmpty() && localizations.first().startsWith(u"en"_s);
}

}

bool Lang::isEnglish()
{
    static const bool english = Languages::isEnglish(Languages::preferredLocalizations());
    return english;
}

QLocale Lang::locale(const QLocale& system, bool english)
{
    const auto language = english ? QLocale::English : QLocale::German;
    if (system.language() == language)
        return system;
    // German settings under an English interface give "17 December 2026" on A4; a German text never carries an
    // American date.
    return QLocale(language, system.territory());
}

QLocale Lang::locale()
{
    return locale(QLocale::system(), isEnglish());
}
