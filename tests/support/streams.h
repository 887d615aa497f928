#pragma once

#include "ai/aiservice.h"

#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>

namespace TestSupport {

// Points every cloud provider of `config` at one server.
inline void useCloud(AIConfig& config, const QString& base)
{
    for (const auto provider : AIProvider::all())
        if (provider.needsKey())
            config.endpoints[provider.kind()] = base;
}

// What a stream delivered until it ended (or the wait ran out).
struct Collected {
    QStringList pieces;
    std::optional<QString> error;
    bool finished = false;
    bool ended() const { return finished || error.has_value(); }
};

// Takes the stream over and deletes it once read.
inline Collected collect(AnswerStream* stream, int waitMs = 15000)
{
    const std::unique_ptr<AnswerStream> owned(stream);
    Collected result;
    QEventLoop loop;
    QObject::connect(stream, &AnswerStream::piece, &loop, [&](const QString& piece) { result.pieces.append(piece); });
    QObject::connect(stream, &AnswerStream::finished, &loop, [&] {
        result.finished = true;
        loop.quit();
    });
    QObject::connect(stream, &AnswerStream::failed, &loop, [&](const QString& message) {
        result.error = message;
        loop.quit();
    });
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    loop.exec();
    return result;
}

}
