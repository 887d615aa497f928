#include "settingsmodel.h"

#include "ai/aiprovider.h"
#include "viewsaiconfig.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

ProviderKey::Writer& writerOverride()
{
    static ProviderKey::Writer writer;
    return writer;
}

std::optional<AIProvider> cloudProvider(const QString& id)
{
    const auto provider = AIProvider::fromId(id);
    if (provider && provider->needsKey())
        return provider;
    return std::nullopt;
}

}

SettingsModel::SettingsModel(QObject* parent)
    : QObject(parent)
{
    auto store = Settings::store();
    m_language = store.value(QLatin1StringView(SettingsKey::language)).toString();
    m_localModel = store.value(QLatin1StringView(SettingsKey::modelLocal)).toString();
}

void SettingsModel::setLanguage(const QString& language)
{
    if (language == m_language)
        return;
    m_language = language;
    auto store = Settings::store();
    store.setValue(QLatin1StringView(SettingsKey::language), language);
    // Without the override the system's own language order applies again at the next start.
    if (language.isEmpty())
        store.remove(QLatin1StringView(SettingsKey::appleLanguages));
    else
        store.setValue(QLatin1StringView(SettingsKey::appleLanguages), QStringList { language });
    Q_EMIT languageChanged();
}

QVariantList SettingsModel::models() const
{
    QVariantList list;
    for (const auto& model : m_models)
        list.append(QVariantMap { { u"label"_s, model.label() }, { u"id"_s, model.id() } });
    return list;
}

void SettingsModel::setLocalModel(const QString& id)
{
    if (id == m_localModel)
        return;
    m_localModel = id;
    Settings::store().setValue(QLatin1StringView(SettingsKey::modelLocal), id);
    Q_EMIT localModelChanged();
    // The automatic rule prefers the stored choice, so the automatic entry may name another model now.
    Q_EMIT choicesChanged();
}

QString SettingsModel::automaticLabel() const
{
    const auto preferred = LocalModel::preferred(m_models);
    return tr("Automatisch (%1)").arg(preferred ? preferred->label() : u"–"_s);
}

QVariantList SettingsModel::choices() const
{
    QVariantList list { QVariantMap { { u"text"_s, automaticLabel() }, { u"value"_s, QString() } } };
    for (const auto& model : m_models)
        list.append(QVariantMap { { u"text"_s, model.label() }, { u"value"_s, model.id() } });
    return list;
}

int SettingsModel::choiceIndex() const
{
    for (qsizetype i = 0; i < m_models.size(); ++i)
        if (m_models.at(i).id() == m_localModel)
            return int(i) + 1;
    return 0;
}

void SettingsModel::search()
{
    setSearching(true);
    auto* search = new QObject(this);
    m_searches.append(search);
    LocalModel::discover(
        ViewsAIConfig::current(), search, [this, search](QList<LocalModel> models) { found(search, models); });
}

void SettingsModel::stop()
{
    // Each context takes its discovery and open request with it, and nothing is reported.
    qDeleteAll(std::exchange(m_searches, {}));
}

void SettingsModel::found(QObject* search, const QList<LocalModel>& models)
{
    m_searches.removeOne(search);
    // Discovery is still on the stack of its context.
    search->deleteLater();
    m_models = models;
    // A choice that no reachable server offers falls back to automatic only while other models are there; with no
    // server at all it is kept for when the server comes back.
    if (!m_models.isEmpty() && choiceIndex() == 0)
        setLocalModel({});
    Q_EMIT modelsChanged();
    Q_EMIT choicesChanged();
    setSearching(false);
}

void SettingsModel::setSearching(bool searching)
{
    if (searching == m_searching)
        return;
    m_searching = searching;
    Q_EMIT searchingChanged();
}

ProviderKey::ProviderKey(QObject* parent)
    : QObject(parent)
{
}

void ProviderKey::setProvider(const QString& provider)
{
    if (provider == m_provider)
        return;
    m_provider = provider;
    const auto cloud = cloudProvider(provider);
    m_model = cloud ? Settings::store().value(cloud->modelKey()).toString() : QString();
    Q_EMIT providerChanged();
    Q_EMIT modelChanged();
}

QString ProviderKey::title() const
{
    const auto cloud = cloudProvider(m_provider);
    return cloud ? tr("%1 (eigener API-Schlüssel)").arg(cloud->label()) : QString();
}

QString ProviderKey::defaultModel() const
{
    const auto cloud = cloudProvider(m_provider);
    return cloud ? cloud->defaultModel() : QString();
}

void ProviderKey::setModel(const QString& model)
{
    const auto cloud = cloudProvider(m_provider);
    if (!cloud || model == m_model)
        return;
    m_model = model;
    // Stored as typed: the provider uses the name exactly, and the empty text means its default model.
    Settings::store().setValue(cloud->modelKey(), model);
    Q_EMIT modelChanged();
}

void ProviderKey::refresh()
{
    if (!cloudProvider(m_provider))
        return;
    setError({});
    const int read = ++m_reads;
    Keychain::read(m_provider, this, [this, read](const std::optional<QString>& stored, const Keychain::Status&) {
        // Only whether there is a key matters; the text is dropped at once. A keychain that cannot be asked shows
        // no key, and says why when a save is tried.
        if (read == m_reads)
            setStored(stored.has_value());
    });
}

void ProviderKey::save(const QString& key)
{
    if (!cloudProvider(m_provider) || m_busy)
        return;
    const auto value = key.trimmed();
    setBusy(true);
    const auto& writer = writerOverride();
    // The answer needs to know only whether this was a delete; the text stays with the writer.
    auto done = [this, deletes = value.isEmpty()](const Keychain::Status& status) {
        // The section's state first, so whoever sees the write end sees its outcome.
        if (status.ok()) {
            ++m_reads;
            setError({});
            setStored(!deletes);
        } else if (status.standsAlone()) {
            setError(status.message);
        } else {
            setError(tr("Schlüsselbund:") + u' '
                + (status.message.isEmpty() ? QString::number(status.code) : status.message));
        }
        setBusy(false);
        if (status.ok())
            Q_EMIT saved();
    };
    if (writer)
        writer(value, m_provider, this, std::move(done));
    else
        Keychain::write(value, m_provider, this, std::move(done));
}

void ProviderKey::setWriter(Writer writer)
{
    writerOverride() = std::move(writer);
}

void ProviderKey::setStored(bool stored)
{
    if (stored == m_stored)
        return;
    m_stored = stored;
    Q_EMIT storedChanged();
}

void ProviderKey::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void ProviderKey::setError(const QString& error)
{
    if (error == m_error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}
