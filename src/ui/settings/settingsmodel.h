#pragma once

#include "ai/keychain.h"
#include "ai/localmodel.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

// What the settings screen shows and changes, apart from the keys: the language the next start uses, and the local
// models found by the last search together with the stored local choice. Every choice is written to the settings
// store at once; there is nothing to confirm.
class SettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Empty (follow the system), "de" or "en".
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    // True while a search runs; starts true so the window shows its spinner until the first search returns.
    Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged)
    // The models of the last finished search, as {label, id} in discovery order.
    Q_PROPERTY(QVariantList models READ models NOTIFY modelsChanged)
    // The id of the chosen local model; empty means automatic.
    Q_PROPERTY(QString localModel READ localModel WRITE setLocalModel NOTIFY localModelChanged)
    // "Automatisch (…)" naming the model the automatic rule picks now, with an en dash when it picks none.
    Q_PROPERTY(QString automaticLabel READ automaticLabel NOTIFY choicesChanged)
    // The entries of the model picker as {text, value}: the automatic entry first, then one per model.
    Q_PROPERTY(QVariantList choices READ choices NOTIFY choicesChanged)
    // The entry of `choices` that shows `localModel`.
    Q_PROPERTY(int choiceIndex READ choiceIndex NOTIFY choicesChanged)

public:
    explicit SettingsModel(QObject* parent = nullptr);

    [[nodiscard]] QString language() const { return m_language; }
    // Also writes the override list the language decision reads at the next start; the running texts stay.
    void setLanguage(const QString& language);

    [[nodiscard]] bool searching() const { return m_searching; }
    [[nodiscard]] QVariantList models() const;
    [[nodiscard]] QString localModel() const { return m_localModel; }
    void setLocalModel(const QString& id);
    [[nodiscard]] QString automaticLabel() const;
    [[nodiscard]] QVariantList choices() const;
    [[nodiscard]] int choiceIndex() const;

    // Asks the local servers again. Searches may overlap; the one that finishes last decides the models.
    Q_INVOKABLE void search();
    // Drops every running search without a result, for a window that went away.
    Q_INVOKABLE void stop();

Q_SIGNALS:
    void languageChanged();
    void searchingChanged();
    void modelsChanged();
    void localModelChanged();
    void choicesChanged();

private:
    void found(QObject* search, const QList<LocalModel>& models);
    void setSearching(bool searching);

    QString m_language;
    QString m_localModel;
    QList<LocalModel> m_models;
    QList<QObject*> m_searches; // one context per running search; deleting it ends that search silently
    bool m_searching = true;
};

// One cloud provider's section of the settings: whether a key is stored, the model name, and saving or deleting the
// key. The key text is handed in for one save and not kept anywhere here. The keychain answers later: `stored`,
// `error` and saved() follow when it does, and nothing waits for it.
class ProviderKey : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "claude" or "gemini", set once by the section.
    Q_PROPERTY(QString provider READ provider WRITE setProvider NOTIFY providerChanged)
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

public:
    // Keychain::write or a stand-in with its promise: `done` runs later, and not once `context` is gone.
    using Writer = std::function<void(
        const QString& value, const QString& account, QObject* context, std::function<void(Keychain::Status)> done)>;

    explicit ProviderKey(QObject* parent = nullptr);

    [[nodiscard]] QString provider() const { return m_provider; }
    void setProvider(const QString& provider);
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString defaultModel() const;
    [[nodiscard]] QString model() const { return m_model; }
    void setModel(const QString& model);
    [[nodiscard]] bool stored() const { return m_stored; }
    [[nodiscard]] QString error() const { return m_error; }
    [[nodiscard]] bool busy() const { return m_busy; }

    // The section is shown afresh: forgets an old error and looks into the keychain again; `stored` follows when it
    // answers.
    Q_INVOKABLE void refresh();
    // Stores the key with surrounding blanks and line breaks trimmed; nothing left deletes the stored key. Ignored
    // while `busy`. On success saved() follows, and the caller must forget the text; a failure sets `error` and leaves
    // `stored` as it was.
    Q_INVOKABLE void save(const QString& key);
    // save() with nothing: deletes the stored key; a missing key counts as deleted.
    Q_INVOKABLE void remove() { save({}); }

    // Puts another keychain writer in place of the real one; an empty writer restores it. Only the screen tests do
    // this, because a Secret Service cannot be made to refuse a write from inside the process that uses it.
    static void setWriter(Writer writer);

Q_SIGNALS:
    void providerChanged();
    void modelChanged();
    void storedChanged();
    void errorChanged();
    void busyChanged();
    // A save or delete went through.
    void saved();

private:
    void setStored(bool stored);
    void setError(const QString& error);
    void setBusy(bool busy);

    QString m_provider;
    QString m_model;
    QString m_error;
    bool m_stored = false;
    bool m_busy = false;
    // Only the latest look into the keychain counts, and none started before a write that went through.
    int m_reads = 0;
};
