/*
 * Reads and writes each setting straight through Settings::store() without caching anything. Each
 * setter compares with the current stored value and emits its change signal only on a real change.
 * The provider is read through AIProvider::stored and written as the provider's id. The text size
 * is held to the fixed list textScales by nearestScale, which every read, write and step of the
 * size goes through.
 */
#include "appsettings.h"

#include "ai/aiprovider.h"
#include "ai/prompt.h"
#include "platform/settings.h"

#include <QVariantMap>
#include <cmath>

using namespace Qt::StringLiterals;

QString AppSettings::language()
{
    return Settings::store().value(QLatin1StringView(SettingsKey::language)).toString();
}

void AppSettings::setLanguage(const QString& language)
{
    // An unchanged language writes nothing and emits nothing.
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

ProviderKind::Kind AppSettings::provider()
{
    return AIProvider::stored().kind();
}

void AppSettings::setProvider(ProviderKind::Kind kind)
{
    if (kind == provider())
        return;
    // The provider is written as the id of an AIProvider built from the kind, not as the enum's
    // number.
    Settings::store().setValue(QLatin1StringView(SettingsKey::provider), AIProvider(kind).id());
    Q_EMIT providerChanged();
}

QVariantList AppSettings::providers()
{
    QVariantList list;
    for (const auto provider : AIProvider::all())
        list.append(QVariantMap { { u"kind"_s, int(provider.kind()) }, { u"label"_s, provider.label() } });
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

QList<double> AppSettings::textScales()
{
    return { 0.9, 1.0, 1.1, 1.2, 1.3 };
}

namespace {

qsizetype nearestScale(double scale)
{
    const auto scales = AppSettings::textScales();
    // Starts at index 1 (1.0), and only a strictly closer entry replaces it: 1.24 gives index 3
    // (1.2), 5.0 gives index 4 (1.3), and NaN stays at index 1.
    qsizetype nearest = 1;
    for (qsizetype i = 0; i < scales.size(); ++i)
        if (std::abs(scales[i] - scale) < std::abs(scales[nearest] - scale))
            nearest = i;
    return nearest;
}

}

double AppSettings::textScale()
{
    bool ok = false;
    const auto stored = Settings::store().value(QLatin1StringView(SettingsKey::textScale)).toDouble(&ok);
    // A stored value from elsewhere is taken as the offered size nearest to it.
    return textScales().at(ok ? nearestScale(stored) : 1);
}

void AppSettings::setTextScale(double scale)
{
    const auto chosen = textScales().at(nearestScale(scale));
    // Compared after rounding to an offered size, so asking for 1.04 while 1.0 is stored writes
    // nothing.
    if (qFuzzyCompare(chosen, textScale()))
        return;
    Settings::store().setValue(QLatin1StringView(SettingsKey::textScale), chosen);
    Q_EMIT textScaleChanged();
}

QStringList AppSettings::textScaleLabels()
{
    QStringList labels;
    for (const auto scale : textScales())
        labels.append(tr("%1 %").arg(qRound(scale * 100)));
    return labels;
}

int AppSettings::textScaleIndex()
{
    return int(nearestScale(textScale()));
}

void AppSettings::setTextScaleIndex(int index)
{
    // An index outside the list is ignored.
    if (index >= 0 && index < textScales().size())
        setTextScale(textScales().at(index));
}

void AppSettings::enlargeText()
{
    const auto scales = textScales();
    // Clamped at the largest size: from 1.3, enlargeText asks for 1.3 again, and setTextScale then
    // writes nothing.
    setTextScale(scales.at(std::min(nearestScale(textScale()) + 1, scales.size() - 1)));
}

void AppSettings::shrinkText()
{
    // Clamped at index 0, so from 0.9 nothing changes.
    setTextScale(textScales().at(std::max<qsizetype>(nearestScale(textScale()) - 1, 0)));
}

bool AppSettings::shareOwnMeanings()
{
    return Prompt::sharesOwnWords();
}

void AppSettings::setShareOwnMeanings(bool share)
{
    // The current value comes from Prompt::sharesOwnWords, while the write goes directly to the
    // ownMeaningsToModel key.
    if (share == shareOwnMeanings())
        return;
    Settings::store().setValue(QLatin1StringView(SettingsKey::ownMeaningsToModel), share);
    Q_EMIT shareOwnMeaningsChanged();
}
