// One event object of a streamed answer, read by the stream's reader and by Qt's JSON reader, which the streams used
// before: both take the same lines, make the same values of them, and give every provider the same text.
#include "ai/aiservice.h"
#include "fuzzinput.h"
#include "platform/json.h"
#include "support/qtjson.h"

namespace {

bool same(const Result<QString>& a, const Result<QString>& b)
{
    if (a.ok() != b.ok())
        return false;
    return a ? *a == *b : a.error().message == b.error().message;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto line = fuzzBytes(data, size);
    static Json::Parser parser;
    const auto ours = parser.parse(line);
    QJsonParseError error;
    const auto document = TestSupport::qtRead(line, &error);
    const bool qtRead = error.error == QJsonParseError::NoError;
    FUZZ_CHECK(ours.has_value() == qtRead);
    if (!ours)
        return 0;
    const auto qtValue = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    FUZZ_CHECK(TestSupport::sameAsQt(*ours, qtValue));
    if (!document.isObject())
        return 0;
    static const auto providers = AIProvider::all();
    for (const auto provider : providers)
        FUZZ_CHECK(same(AIService::text(*ours, provider), AIService::text(document.object(), provider)));
    return 0;
}
