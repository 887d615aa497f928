#include "localization.h"

#include "languages.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

QLocale Localization::locale(const QLocale& system, bool english)
{
    const auto language = english ? QLocale::English : QLocale::German;
    if (system.language() == language)
        return system;
    // Dates and month names in the interface's language, the rest (paper, measures, first day of the week) as the
    // user's region has it: German settings under an English interface give "17 December 2026" on A4.
    return QLocale(language, system.territory());
}

void Localization::install(QCoreApplication& app)
{
    QLocale::setDefault(locale(QLocale::system(), Lang::isEnglish()));
    if (!Lang::isEnglish())
        return;
    // German is the source language, so it needs no catalogue.
    auto* translator = new QTranslator(&app);
    if (translator->load(u":/i18n/velamora_en.qm"_s))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
