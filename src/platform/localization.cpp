#include "localization.h"

#include "languages.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

void Localization::install(QCoreApplication& app)
{
    QLocale::setDefault(Lang::locale());
    if (!Lang::isEnglish())
        return;
    // German is the source language, so it needs no catalogue.
    auto* translator = new QTranslator(&app);
    if (translator->load(u":/i18n/velamora_en.qm"_s))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
