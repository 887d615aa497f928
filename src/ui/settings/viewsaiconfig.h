#pragma once

#include "ai/aiconfig.h"

// Where the objects that QML makes itself (the settings' model search, the setup assistant) reach the models: no
// constructor can hand them a configuration, so main.cpp sets this one to the configuration the Interpreter gets, and
// the window tests point it at servers of their own. The screens read it when they start a search, a check or a
// download.
namespace ViewsAIConfig {

inline AIConfig& current()
{
    static AIConfig config;
    return config;
}

}
