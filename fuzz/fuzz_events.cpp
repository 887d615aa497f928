// One event object of a streamed answer, read by the lean reader the stream uses first and by Qt's JSON parser: where
// the lean reader answers, it must answer exactly as Qt's parser would, for every provider.
#include "ai/aiservice.h"
#include "ai/eventjson.h"
#include "fuzzinput.h"

#include <QJsonDocument>
#include <QJsonObject>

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
    const auto lean = EventJson::Document::parse(line);
    if (!lean)
        return 0;
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(line, &error);
    FUZZ_CHECK(error.error == QJsonParseError::NoError && document.isObject());
    for (const auto provider : { AIProvider::local, AIProvider::claude, AIProvider::gemini })
        FUZZ_CHECK(same(AIService::text(lean->root(), provider), AIService::text(document.object(), provider)));
    return 0;
}
