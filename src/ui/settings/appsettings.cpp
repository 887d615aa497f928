#include "appsettings.h"

#include "ai/aiprovider.h"
#include "ai/prompt.h"
#include "platform/settings.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

QString AppSettings::language()
{
    return Settings::store().value(QLatin1StringView(SettingsKey::language)).toString();
}

void AppSettings::setLanguage(const QString& language)
{
    if (language == this->language())
        return;
    auto store = Settings::store();
    store.setValue(QLatin1StringView(SettingsKey::language), language);
    // Without the override the system's own language order applies again at the next start.
    if (language.isEmpty())
        store.remove(QLatin1StringView(SettingsKey::appleLanguages));
    else
        store.setValue(QLatin1StringView(SettingsKey::appleLanguages), QStringList { language });
    Q_EMIT languageChanged();
}

QString AppSettings::provider()
{
    return AIProvider::stored().id();
}

void AppSettings::setProvider(const QString& id)
{
    if (!AIProvider::fromId(id) || id == provider())
        return;
    Settings::store().setValue(QLatin1StringView(SettingsKey::provider), id);
    Q_EMIT providerChanged();
}

QVariantList AppSettings::providers()
{
    QVariantList list;
    for (const auto provider : AIProvider::all())
        list.append(QVariantMap { { u"id"_s, provider.id() }, { u"label"_s, provider.label() } });
    return list;
}

QString AppSettings::localModel()
{
    return Settings::store().value(QLatin1StringView(SettingsKey::modelLocal)).toString();
}

void AppSettings::setLocalModel(const QString& id)
{
    if (id == localModel())
        return;
    Settings::store().setValue(QLatin1StringView(SettingsKey::modelLocal), id);
    Q_EMIT localModelChanged();
}

bool AppSettings::shareOwnMeanings()
{
    return Prompt::sharesOwnWords();
}

void AppSettings::setShareOwnMeanings(bool share)
{
    if (share == shareOwnMeanings())
        return;
    Settings::store().setValue(QLatin1StringView(SettingsKey::ownMeaningsToModel), share);
    Q_EMIT shareOwnMeaningsChanged();
}
