#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The settings the screens show and change, typed, each written to the settings store at once: there is nothing to
// confirm. Every read looks into the store, so a value stored elsewhere (another window, a test) is seen at once.
class AppSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Empty (follow the system), "de" or "en"; the next start takes it.
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    // The id of the provider the reading screen asks; the local one when nothing valid is stored.
    Q_PROPERTY(QString provider READ provider WRITE setProvider NOTIFY providerChanged)
    // The providers in picker order, as { id, label }.
    Q_PROPERTY(QVariantList providers READ providers CONSTANT)
    // The id of the chosen local model; empty means automatic.
    Q_PROPERTY(QString localModel READ localModel WRITE setLocalModel NOTIFY localModelChanged)
    // "Meine Bedeutungen an die KI geben": the user's own words for the cards of a reading go into its prompts.
    Q_PROPERTY(bool shareOwnMeanings READ shareOwnMeanings WRITE setShareOwnMeanings NOTIFY shareOwnMeaningsChanged)

public:
    using QObject::QObject;

    [[nodiscard]] static QString language();
    // Also writes the override list the language decision reads at the next start; the running texts stay.
    void setLanguage(const QString& language);
    [[nodiscard]] static QString provider();
    // An id no provider has is not stored.
    void setProvider(const QString& id);
    [[nodiscard]] static QVariantList providers();
    [[nodiscard]] static QString localModel();
    void setLocalModel(const QString& id);
    [[nodiscard]] static bool shareOwnMeanings();
    void setShareOwnMeanings(bool share);

Q_SIGNALS:
    void languageChanged();
    void providerChanged();
    void localModelChanged();
    void shareOwnMeaningsChanged();
};
