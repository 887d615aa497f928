#pragma once

#include "aierror.h"
#include "aiprovider.h"

// Talking to the language models: keys, requests and answer streams.
namespace AIService {

// The provider's API key exactly as stored, or the sentence that tells the user where to enter it.
[[nodiscard]] Result<QString> key(AIProvider provider);

}
