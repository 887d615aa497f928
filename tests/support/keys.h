#pragma once

#include "ai/aiservice.h"
#include "ai/keychain.h"

#include <QEventLoop>
#include <optional>

namespace TestSupport {

// The keychain's calls run to their answer. Tests may wait for it, the app never does; the keychain's own time limit
// ends every wait.
template <typename Answer, typename Start> Answer awaitAnswer(Start start)
{
    QObject context;
    QEventLoop loop;
    std::optional<Answer> answer;
    start(&context, [&](Answer given) {
        answer = std::move(given);
        loop.quit();
    });
    if (!answer)
        loop.exec();
    return std::move(*answer);
}

inline std::optional<QString> readKey(const QString& account)
{
    return awaitAnswer<std::optional<QString>>([&](QObject* context, auto answer) {
        Keychain::read(account, context,
            [answer](const std::optional<QString>& value, const Keychain::Status&) { answer(value); });
    });
}

inline Keychain::Status writeKey(const QString& value, const QString& account)
{
    return awaitAnswer<Keychain::Status>(
        [&](QObject* context, auto answer) { Keychain::write(value, account, context, answer); });
}

inline Result<QString> apiKey(AIProvider provider)
{
    return awaitAnswer<Result<QString>>(
        [&](QObject* context, auto answer) { AIService::key(provider, context, answer); });
}

}
