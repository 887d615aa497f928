#pragma once

#include <QString>
#include <functional>
#include <optional>

class QObject;

// The user's API keys in the platform's secret store (macOS keychain, Windows credential store, Secret Service on
// Linux), as items of the service "Velamora" whose account is the provider's raw value. Never anywhere else.
//
// The store may take its time (a locked store prompts, a Secret Service is started on demand), so every call answers
// later through `done`, on the main thread, and never once `context` is gone. Nothing waits for it.
namespace Keychain {

// Codes of our own, next to the secret store's.
inline constexpr int timedOut = -1;
// No secret store to talk to: none installed, none running, or no session bus to find one on.
inline constexpr int unreachable = -2;

// The outcome of a call: code 0 is success; otherwise the secret store's own message, or one of our own sentences.
struct Status {
    int code = 0;
    QString message;

    [[nodiscard]] bool ok() const { return code == 0; }
    // Our own sentences say what happened by themselves; the store's messages need "Schlüsselbund: " before them.
    [[nodiscard]] bool standsAlone() const { return code == timedOut || code == unreachable; }
};

// The stored key text, or nothing: a missing item and data that is not UTF-8 read as nothing with an ok status; a
// refusal, a store that does not answer in time and a store that cannot be reached read as nothing with their status.
void read(const QString& account, QObject* context, std::function<void(std::optional<QString>, Status)> done);

// Stores `value`; an empty value deletes the item, and deleting a missing item succeeds.
void write(const QString& value, const QString& account, QObject* context, std::function<void(Status)> done);

// How long a call may take before it counts as failed (a locked store may prompt and never answer). Its late answer
// is dropped.
inline constexpr int waitMilliseconds = 10000;

}
