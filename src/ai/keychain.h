#pragma once

#include <QString>
#include <optional>

// The user's API keys in the platform's secret store (macOS keychain, Windows credential store, Secret Service on
// Linux), as items of the service "Velamora" whose account is the provider's raw value. Never anywhere else.
namespace Keychain {

// The outcome of a write: code 0 is success; otherwise the secret store's own message, for "Schlüsselbund: …".
struct Status {
    int code = 0;
    QString message;

    [[nodiscard]] bool ok() const { return code == 0; }
};

// Codes of our own, next to the secret store's.
inline constexpr int timedOut = -1;

// The stored key text, or nothing: a missing item, a refusal, data that is not UTF-8 and a store that does not answer
// all read as nothing.
[[nodiscard]] std::optional<QString> read(const QString& account);

// Stores `value`; an empty value deletes the item, and deleting a missing item succeeds.
Status write(const QString& value, const QString& account);

// How long a call may wait for the secret store before it gives up (a locked store may prompt and never answer).
inline constexpr int waitMilliseconds = 10000;

}
