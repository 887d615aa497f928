#pragma once

#include "platform/settings.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <optional>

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
