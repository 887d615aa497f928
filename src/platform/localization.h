#pragma once

#include <QLocale>

class QCoreApplication;

namespace Localization {

// Installs the English catalogue when the application speaks English, and makes Lang::locale() the default locale,
// so that QLocale() and Qt.locale() write as the interface speaks. Call once, right after the application object
// exists and before any text is shown.
void install(QCoreApplication& app);

}
