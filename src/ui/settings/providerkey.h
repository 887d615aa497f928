#pragma once

#include "ai/providerkind.h"
#include "keystore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One cloud provider's section of the settings: whether a key is stored, the model name, and saving or deleting the
// key. The key text is handed in for one save and not kept anywhere here. The keychain answers later: `stored`,
// `error` and saved() follow when it does, and nothing waits for it.
class ProviderKey : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A cloud provider, set once by the section; the local one has no key.
    Q_PROPERTY(ProviderKind::Kind provider READ provider WRITE setProvider NOTIFY providerChanged)
    // The section title, e.g. "Claude (eigener API-Schlüssel)".
    Q_PROPERTY(QString title READ title NOTIFY providerChanged)
    // The model used when the model field is empty; the field's placeholder.
    Q_PROPERTY(QString defaultModel READ defaultModel NOTIFY providerChanged)
    // The stored model name, written at every change; empty stands for the default model.
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY modelChanged)
    // A key for this provider is in the keychain, as last seen by refresh() or a save.
    Q_PROPERTY(bool stored READ stored NOTIFY storedChanged)
    // After a failed write: "Schlüsselbund: " and the keychain's message, or our own sentence when the keychain could
    // not be asked at all. Empty otherwise.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    // A save or delete is on its way to the keychain; another one waits until it has been answered.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // Where keys are written; null for the system keychain.
    Q_PROPERTY(KeyStore* keyStore READ keyStore WRITE setKeyStore NOTIFY keyStoreChanged)

public:
    using QObject::QObject;

    [[nodiscard]] ProviderKind::Kind provider() const { return m_provider; }
    void setProvider(ProviderKind::Kind provider);
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString defaultModel() const;
    [[nodiscard]] QString model() const { return m_model; }
    void setModel(const QString& model);
    [[nodiscard]] bool stored() const { return m_stored; }
    [[nodiscard]] QString error() const { return m_error; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] KeyStore* keyStore() const { return m_keyStore; }
    void setKeyStore(KeyStore* store);

    // The section is shown afresh: forgets an old error and looks into the keychain again; `stored` follows when it
    // answers.
    Q_INVOKABLE void refresh();
    // Stores the key with surrounding blanks and line breaks trimmed; nothing left deletes the stored key. Ignored
    // while `busy`. On success saved() follows, and the caller must forget the text; a failure sets `error` and leaves
    // `stored` as it was.
    Q_INVOKABLE void save(const QString& key);
    // save() with nothing: deletes the stored key; a missing key counts as deleted.
    Q_INVOKABLE void remove() { save({}); }

Q_SIGNALS:
    void providerChanged();
    void modelChanged();
    void storedChanged();
    void errorChanged();
    void busyChanged();
    void keyStoreChanged();
    // A save or delete went through.
    void saved();

private:
    void setStored(bool stored);
    void setError(const QString& error);
    void setBusy(bool busy);

    ProviderKind::Kind m_provider = ProviderKind::Local;
    QString m_model;
    QString m_error;
    bool m_stored = false;
    bool m_busy = false;
    QPointer<KeyStore> m_keyStore;
    // Only the latest look into the keychain counts, and none started before a write that went through.
    int m_reads = 0;
};
