#include "reducemotion.h"

#include <QString>
#include <QtGlobal>

#if defined(Q_OS_MACOS)
#include <QSettings>
#elif defined(Q_OS_WIN)
#define NOMINMAX
#include <windows.h>
#elif defined(VELAMORA_HAVE_GIO)
#include <gio/gio.h>
#endif

using namespace Qt::StringLiterals;

namespace {

bool query()
{
#if defined(Q_OS_MACOS)
    // "apple.com" + "universalaccess" is the preferences domain com.apple.universalaccess, which holds the switch
    // of the accessibility settings; without fallbacks the global domain cannot answer for it.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, u"apple.com"_s, u"universalaccess"_s);
    settings.setFallbacksEnabled(false);
    return settings.value(u"reduceMotion"_s, false).toBool();
#elif defined(Q_OS_WIN)
    BOOL animations = TRUE;
    return SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animations, 0) && !animations;
#elif defined(VELAMORA_HAVE_GIO)
    // GNOME's switch, which GTK and most other desktops on Linux follow as well. No Qt API reads it; GSettings reads
    // it in-process from the desktop's settings database. A desktop without the schema or the key has no wish.
    auto* source = g_settings_schema_source_get_default();
    if (!source)
        return false;
    auto* schema = g_settings_schema_source_lookup(source, "org.gnome.desktop.interface", TRUE);
    if (!schema)
        return false;
    bool reduce = false;
    if (g_settings_schema_has_key(schema, "enable-animations")) {
        auto* key = g_settings_schema_get_key(schema, "enable-animations");
        if (g_variant_type_equal(g_settings_schema_key_get_value_type(key), G_VARIANT_TYPE_BOOLEAN)) {
            auto* settings = g_settings_new_full(schema, nullptr, nullptr);
            reduce = !g_settings_get_boolean(settings, "enable-animations");
            g_object_unref(settings);
        }
        g_settings_schema_key_unref(key);
    }
    g_settings_schema_unref(schema);
    return reduce;
#else
    return false;
#endif
}

}

bool ReduceMotion::requested()
{
    static const bool value = query();
    return value;
}
