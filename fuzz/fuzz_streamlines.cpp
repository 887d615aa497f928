// A model server's streamed answer, cut into packets anywhere, read as each provider reads it, and its lines read
// together as a stream reads the lines of one packet.
#include "ai/aiservice.h"
#include "fuzzinput.h"
#include "platform/json.h"
#include "support/qtjson.h"

namespace {

struct Outcome {
    QStringList pieces;
    std::optional<QString> error;
    bool done = false;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

Outcome read(const QByteArray& body, AIProvider provider, qsizetype packet)
{
    Outcome outcome;
    const auto take = [&](QByteArrayView line) {
        const auto event = AIService::readLine(line, provider);
        switch (event.kind) {
        case AIService::StreamLine::skip:
            return true;
        case AIService::StreamLine::done:
            outcome.done = true;
            return false;
        case AIService::StreamLine::error:
            outcome.error = event.value;
            return false;
        case AIService::StreamLine::text:
            if (!event.value.isEmpty())
                outcome.pieces.append(event.value);
            return true;
        }
        return true;
    };
    Network::LineSplitter lines;
    for (qsizetype at = 0; at < body.size() && !lines.stopped(); at += packet)
        lines.feedBytes(body.mid(at, packet), take);
    if (!lines.stopped() && !lines.restBytes().isEmpty())
        take(lines.restBytes());
    return outcome;
}

// The lines of one read are parsed together; each must come out as Qt's reader reads that line alone.
void readTogether(const QByteArray& body)
{
    auto lines = body.split('\n');
    auto text = body;
    if (!text.endsWith('\n'))
        text += '\n';
    static Json::Parser parser;
    qsizetype at = 0;
    parser.parseLines(text, [&](const std::optional<Json::Value>& value) {
        QJsonParseError error;
        const auto qt = TestSupport::qtRead(lines[at++], &error);
        FUZZ_CHECK(value.has_value() == (error.error == QJsonParseError::NoError));
        if (value)
            FUZZ_CHECK(TestSupport::sameAsQt(*value, qt.isArray() ? QJsonValue(qt.array()) : QJsonValue(qt.object())));
        return true;
    });
    FUZZ_CHECK(at == lines.size() - (body.endsWith('\n') ? 1 : 0));
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the packet size; the rest is the body.
    const auto packet = qsizetype(data[0] % 64) + 1;
    const auto body = fuzzBytes(data + 1, size - 1);
    static const auto providers = AIProvider::all();
    for (const auto provider : providers) {
        const auto whole = read(body, provider, qMax<qsizetype>(body.size(), 1));
        // Where the network cuts the body must never change what the user reads.
        FUZZ_CHECK(read(body, provider, packet) == whole);
    }
    readTogether(body);
    return 0;
}
