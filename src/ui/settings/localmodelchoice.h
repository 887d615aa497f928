#pragma once

#include "ai/interpreter.h"
#include "ai/localmodel.h"
#include "appsettings.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The local model of the settings screen: the models the local servers offer, found by the last search, and the choice
// among them, kept in the settings (`settings`, AppSettings' localModel) as soon as it is made.
class LocalModelChoice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Where the choice is kept; without it the choice cannot change.
    Q_PROPERTY(AppSettings* settings READ settings WRITE setSettings NOTIFY settingsChanged)
    // Where the models are reached: the configuration of the app's interpreter.
    Q_PROPERTY(Interpreter* interpreter READ interpreter WRITE setInterpreter NOTIFY interpreterChanged)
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
    using QObject::QObject;

    [[nodiscard]] AppSettings* settings() const { return m_settings; }
    void setSettings(AppSettings* settings);
    [[nodiscard]] Interpreter* interpreter() const { return m_interpreter; }
    void setInterpreter(Interpreter* interpreter)
    {
        m_interpreter = interpreter;
        m_config = interpreter ? interpreter->config() : AIConfig();
        Q_EMIT interpreterChanged();
    }
    void setConfig(const AIConfig& config) { m_config = config; }

    [[nodiscard]] bool searching() const { return m_searching; }
    [[nodiscard]] QVariantList models() const;
    [[nodiscard]] QString localModel() const { return m_settings ? m_settings->localModel() : QString(); }
    void setLocalModel(const QString& id);
    [[nodiscard]] QString automaticLabel() const;
    [[nodiscard]] QVariantList choices() const;
    [[nodiscard]] int choiceIndex() const;

    // Asks the local servers again. Searches may overlap; the one that finishes last decides the models.
    Q_INVOKABLE void search();
    // Drops every running search without a result, for a window that went away.
    Q_INVOKABLE void stop();

Q_SIGNALS:
    void interpreterChanged();
    void settingsChanged();
    void searchingChanged();
    void modelsChanged();
    void localModelChanged();
    void choicesChanged();

private:
    void found(QObject* search, const QList<LocalModel>& models);
    void setSearching(bool searching);

    QPointer<AppSettings> m_settings;
    QPointer<Interpreter> m_interpreter;
    AIConfig m_config;
    QList<LocalModel> m_models;
    QList<QObject*> m_searches; // one context per running search; deleting it ends that search silently
    bool m_searching = true;
};
