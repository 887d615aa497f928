#include "aiservice.h"

#include "keychain.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

// The sentences name the settings shortcut the way the Mac writes it; elsewhere the settings open with Ctrl+,.
QString shortcutText()
{
#ifdef Q_OS_MACOS
    return u"⌘,"_s;
#else
    return QCoreApplication::translate("AIService", "Strg+,");
#endif
}

}

Result<QString> AIService::key(AIProvider provider)
{
    const auto stored = Keychain::read(provider.id());
    if (!stored || stored->isEmpty())
        return AIError { QCoreApplication::translate("AIService",
                                                     "Für %1 ist noch kein API-Schlüssel hinterlegt. Du kannst ihn in "
                                                     "den Einstellungen (⌘,) eintragen.")
                             .arg(provider.label())
                             .replace(u"⌘,"_s, shortcutText()) };
    return *stored;
}
