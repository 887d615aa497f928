#include "providerkey.h"

#include "ai/aiprovider.h"
#include "platform/settings.h"

using namespace Qt::StringLiterals;

namespace {

std::optional<AIProvider> cloudProvider(ProviderKind::Kind kind)
{
    const AIProvider provider(kind);
    if (provider.needsKey())
        return provider;
    return std::nullopt;
}

}

void ProviderKey::setProvider(ProviderKind::Kind provider)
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
    Keychain::read(
        AIProvider(m_provider).id(), this, [this, read](const std::optional<QString>& stored, const Keychain::Status&) {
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
    if (m_keyStore)
        m_keyStore->write(value, AIProvider(m_provider).id(), this, std::move(done));
    else
        KeyStore::keychain(value, AIProvider(m_provider).id(), this, std::move(done));
}

void ProviderKey::setKeyStore(KeyStore* store)
{
    if (store == m_keyStore)
        return;
    m_keyStore = store;
    Q_EMIT keyStoreChanged();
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
