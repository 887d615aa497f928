#pragma once

#include <QLocale>

class QCoreApplication;

namespace Localization {

// Installs the English catalogue when the application speaks English, and makes the default locale speak the
// interface's language. Call once, right after the application object exists and before any text is shown.
void install(QCoreApplication& app);
// The locale that dates and numbers are written in: the system's, in the interface's language.
[[nodiscard]] QLocale locale(const QLocale& system, bool english);

}
