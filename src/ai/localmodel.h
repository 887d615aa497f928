#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QObject;
struct AIConfig;

// A model offered by a language-model server on this machine, named by the server's base address and the model's
// identifier as that server reports it.
struct LocalModel {
    // An address that is asked for its models, with the name the user knows the server by.
    struct Server {
        QString base;
        QString name;

        friend bool operator==(const Server&, const Server&) = default;
    };

    QString server;
    QString name;
    // The name the user knows the server by; its address where that is empty.
    QString serverName;

    // What the settings store under "model.local": the server, "|", the name.
    [[nodiscard]] QString id() const;
    // The last piece of the name after any "/" and the server's display name, e.g. "gemma-4-31b-it-8bit (MLX)".
    [[nodiscard]] QString label() const;

    // The addresses the app asks, in the order it asks them (AIConfig::localServers).
    [[nodiscard]] static QList<Server> servers();

    // Asks every server of `config` for its models, in its dialect's way, one after the other, and calls `done` once
    // with what they offer, in server order; servers that are down, silent or answer something else are left out, as
    // are embedding models. `done` runs later on the main thread, never from within this call, and not at all when
    // `context` is destroyed first: then the open request is dropped and no further server is asked.
    static void discover(const AIConfig& config, QObject* context, std::function<void(QList<LocalModel>)> done);

    // The model the local provider uses: the stored choice while it is offered, else the best Gemma 4 31B, else any
    // Gemma, else the first; nothing for an empty list.
    [[nodiscard]] static std::optional<LocalModel> preferred(const QList<LocalModel>& models);

    friend bool operator==(const LocalModel&, const LocalModel&) = default;
};

[[nodiscard]] size_t qHash(const LocalModel& model, size_t seed = 0);
