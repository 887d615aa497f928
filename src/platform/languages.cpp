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

QLocale Lang::locale()
{
    // The system's own conventions where it speaks the app's language (British English keeps its day first), the
    // language's defaults elsewhere: a German text never carries an American date.
    const auto language = isEnglish() ? QLocale::English : QLocale::German;
    const auto system = QLocale::system();
    return system.language() == language ? system : QLocale(language);
}
