#pragma once

#include <QCoreApplication>
#include <QList>
#include <QSettings>
#include <QString>
#include <optional>

// Every key of the settings store, in one place so that the screens that write them and the services that read them
// agree on names and defaults.
namespace SettingsKey {
// Raw value of the provider chosen on the reading screen; default "local".
inline constexpr char provider[] = "provider";
inline constexpr char providerDefault[] = "local";
// Model names entered in the settings; empty means the provider's default model.
inline constexpr char modelClaude[] = "model.claude";
inline constexpr char modelGemini[] = "model.gemini";
// The id of the chosen local model ("<server>|<name>"); empty means automatic choice.
inline constexpr char modelLocal[] = "model.local";
// The language picked in the settings: empty (follow the system), "de" or "en".
inline constexpr char language[] = "language";
// A one-element list holding the picked language; absent when following the system. Read once at start.
inline constexpr char appleLanguages[] = "AppleLanguages";
}

namespace Settings {
// The application's own settings store (organization and application "Velamora").
[[nodiscard]] QSettings store();
}

// The language-model providers, in the order the provider picker offers them.
class AIProvider {
    Q_DECLARE_TR_FUNCTIONS(AIProvider)

public:
    enum Kind { local, claude, gemini };

    constexpr AIProvider(Kind kind)
        : m_kind(kind)
    {
    }

    [[nodiscard]] static QList<AIProvider> all() { return { local, claude, gemini }; }
    // The provider whose raw value is exactly `id`; nothing for any other text.
    [[nodiscard]] static std::optional<AIProvider> fromId(const QString& id);
    // The provider stored under "provider", or the local one.
    [[nodiscard]] static AIProvider stored();

    [[nodiscard]] constexpr Kind kind() const { return m_kind; }
    // The raw value: stored under "provider" and used as the keychain account.
    [[nodiscard]] QString id() const;
    [[nodiscard]] QString label() const;
    [[nodiscard]] QString modelKey() const { return QStringLiteral("model.") + id(); }
    [[nodiscard]] QString defaultModel() const;
    // The effective model name, read afresh from the settings on every call.
    [[nodiscard]] QString model() const;
    [[nodiscard]] bool needsKey() const { return m_kind != local; }

    friend constexpr bool operator==(AIProvider, AIProvider) = default;

private:
    Kind m_kind;
};
