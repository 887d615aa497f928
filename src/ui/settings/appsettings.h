#pragma once

#include "ai/providerkind.h"

#include <QObject>
#include <QString>
#include <QStringList>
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
    // The provider the reading screen asks; the local one when nothing valid is stored.
    Q_PROPERTY(ProviderKind::Kind provider READ provider WRITE setProvider NOTIFY providerChanged)
    // The providers in picker order, as { kind, label }.
    Q_PROPERTY(QVariantList providers READ providers CONSTANT)
    // The id of the chosen local model; empty means automatic.
    Q_PROPERTY(QString localModel READ localModel WRITE setLocalModel NOTIFY localModelChanged)
    // How much larger than normal all text is drawn: one of textScales, 1 by default.
    Q_PROPERTY(double textScale READ textScale WRITE setTextScale NOTIFY textScaleChanged)
    // The sizes offered, smallest first; the largest is the one every screen is laid out to hold.
    Q_PROPERTY(QList<double> textScales READ textScales CONSTANT)
    // The same as the settings offer them ("110 %"), and the place of the chosen one among them.
    Q_PROPERTY(QStringList textScaleLabels READ textScaleLabels CONSTANT)
    Q_PROPERTY(int textScaleIndex READ textScaleIndex WRITE setTextScaleIndex NOTIFY textScaleChanged)
    // "Meine Bedeutungen an die KI geben": the user's own words for the cards of a reading go into its prompts.
    Q_PROPERTY(bool shareOwnMeanings READ shareOwnMeanings WRITE setShareOwnMeanings NOTIFY shareOwnMeaningsChanged)

public:
    using QObject::QObject;

    [[nodiscard]] static QString language();
    // Also writes the override list the language decision reads at the next start; the running texts stay.
    void setLanguage(const QString& language);
    [[nodiscard]] static ProviderKind::Kind provider();
    // Stored by the provider's id text, which never changes its meaning.
    void setProvider(ProviderKind::Kind kind);
    [[nodiscard]] static QVariantList providers();
    [[nodiscard]] static QString localModel();
    void setLocalModel(const QString& id);
    [[nodiscard]] static double textScale();
    // Takes the offered size nearest to `scale`.
    void setTextScale(double scale);
    [[nodiscard]] static QList<double> textScales();
    [[nodiscard]] static QStringList textScaleLabels();
    [[nodiscard]] static int textScaleIndex();
    void setTextScaleIndex(int index);
    // A step larger or smaller, and back to normal: Ctrl++, Ctrl+- and Ctrl+0.
    Q_INVOKABLE void enlargeText();
    Q_INVOKABLE void shrinkText();
    Q_INVOKABLE void resetText() { setTextScale(1); }
    [[nodiscard]] static bool shareOwnMeanings();
    void setShareOwnMeanings(bool share);

Q_SIGNALS:
    void languageChanged();
    void providerChanged();
    void localModelChanged();
    void textScaleChanged();
    void shareOwnMeaningsChanged();
};
