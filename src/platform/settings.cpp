/*
 * Opens the app's settings store under organization and application Velamora.
 */
#include "settings.h"

using namespace Qt::StringLiterals;

QSettings Settings::store()
{
    return QSettings(u"Velamora"_s, u"Velamora"_s);
}
