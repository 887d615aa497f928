#pragma once

#include <QLocale>
#include <QStringList>

// How the application finds its language: the stored override list first, then the system's preferred languages,
// resolved against the localizations we ship.
namespace Languages {

// The localizations the application ships, the development language first.
[[nodiscard]] QStringList shipped();

// The user's preferred languages: the override list stored under "AppleLanguages" when present, otherwise the
// system's preferred UI languages.
[[nodiscard]] QStringList preferred();

// Resolves a preference list against the shipped localizations the way the platform does: the first preferred
// language whose primary tag we ship wins, so fr then en gives en; no match at all gives the development language.
[[nodiscard]] QStringList resolve(const QStringList& preferred);

// resolve(preferred()).
[[nodiscard]] QStringList preferredLocalizations();

// True when the first resolved localization begins with "en".
[[nodiscard]] bool isEnglish(const QStringList& localizations);

}

// The application's language decision, made once per process.
namespace Lang {
[[nodiscard]] bool isEnglish();
// The locale that dates, month names and numbers are written in: the system's where it speaks the app's language,
// else the app's language with the system's region (paper, measures, first day of the week).
[[nodiscard]] QLocale locale();
[[nodiscard]] QLocale locale(const QLocale& system, bool english);
}
