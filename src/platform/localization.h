#pragma once

class QCoreApplication;

namespace Localization {

// Installs the English catalogue when the application speaks English. Call once, right after the application
// object exists and before any text is shown.
void install(QCoreApplication& app);

}
