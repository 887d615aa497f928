// The body of a failed request, as any server may send it, turned into the sentence the window shows.
#include "ai/aiservice.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    // Two bytes for the status, one for the provider, the rest is the body.
    const int status = data[0] << 8 | data[1];
    static const auto providers = AIProvider::all();
    const auto provider = providers.at(data[2] % providers.size());
    const auto body = QString::fromUtf8(fuzzBytes(data + 3, size - 3));
    const auto sentence = AIService::explain(status, body, provider);
    FUZZ_CHECK(!sentence.isEmpty());
    // The server's message is cut to a length a window can show, however it is built.
    FUZZ_CHECK(sentence.size() <= 2000 * 8 + 200);
    return 0;
}
