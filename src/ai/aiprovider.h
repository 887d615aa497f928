#pragma once

#include "platform/settings.h"
#include "providerkind.h"

#include <QList>
#include <QString>
#include <optional>

class Dialect;
struct AIConfig;

// A language-model provider the user can choose: one row of the registry in aiprovider.cpp, whose dialects (the
// files in providers/) say how its servers are spoken to.
class AIProvider {
public:
    using Kind = ProviderKind::Kind;

    constexpr AIProvider(Kind kind)
        : m_kind(kind)
    {
    }

    // In the order the provider picker offers them.
    [[nodiscard]] static QList<AIProvider> all();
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
    // A cloud provider: one address, the user's key and the model named in the settings. The local provider asks the
    // servers on this machine for their models instead.
    [[nodiscard]] bool needsKey() const;

    // The dialects its servers speak; an event of a streamed answer is read in the first whose form it has.
    [[nodiscard]] const QList<const Dialect*>& dialects() const;
    // The dialect of the server at `base`: a cloud provider's own; for the local provider the first that speaks there.
    [[nodiscard]] const Dialect& dialectAt(const QString& base, const AIConfig& config) const;

    friend constexpr bool operator==(AIProvider, AIProvider) = default;

private:
    Kind m_kind;
};
