#pragma once

#include <QObject>

// The language-model providers the user chooses between, in the order the provider picker offers them. The settings
// and the keychain name a provider by its id text (AIProvider::id()), never by these numbers, so the order may change.
namespace ProviderKind {
Q_NAMESPACE

enum Kind { Local, Claude, Gemini };
Q_ENUM_NS(Kind)

}
