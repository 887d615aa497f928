// One line of the local model daemon's download answer.
#include "ai/ollama.h"
#include "fuzzinput.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto result = Ollama::progress(QString::fromUtf8(fuzzBytes(data, size)));
    if (!result)
        (void)result.error().message.size();
    else if (*result)
        (void)std::isfinite(**result);
    return 0;
}
