#pragma once

#include "aiprovider.h"
#include "localmodel.h"
#include "network.h"

#include <QString>
#include <map>

// Where the language models are reached and how long they may stay silent. main.cpp makes one with these defaults and
// hands it to whatever talks to a model; a test makes its own, with servers of its own on the loopback interface.
struct AIConfig {
    // Addresses that take the place of a cloud provider's own (Dialect::defaultBase()).
    std::map<ProviderKind::Kind, QString> endpoints;
    // The servers on this machine that are asked for models, in this order.
    QList<LocalModel::Server> localServers = LocalModel::servers();
    // The Ollama daemon: asked by the setup assistant, and spoken to in its own dialect among the local servers.
    QString ollama = QStringLiteral("http://127.0.0.1:11434");
    // The inactivity limit of model requests and model downloads.
    int modelTimeoutMs = Network::modelTimeoutMs;

    // Where a cloud provider is reached.
    [[nodiscard]] QString endpoint(AIProvider provider) const;
};
