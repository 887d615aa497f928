// Streaming throughput: lines per second through AIService::stream against reading the same body raw through the
// same HTTP client, and the interpreter's cost as the number of pieces grows. Both in one run, on loopback. The stream
// joins the lines that arrive together into one piece, so its lines are counted by the characters delivered.
//   bench_stream [megabytes]   (default 50)

#include "ai/aiservice.h"
#include "ai/interpreter.h"
#include "journal/journal.h"
#include "support/isolation.h"
#include "support/loopbackserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const QByteArray line = R"(data: {"choices":[{"delta":{"content":"Stern "}}]})"
                        "\n";

QList<QByteArray> body(qsizetype pieces)
{
    // Chunks of about 64 KB, as a server would flush them.
    QList<QByteArray> chunks;
    const qsizetype perChunk = 65536 / line.size();
    for (qsizetype done = 0; done < pieces; done += perChunk)
        chunks.append(line.repeated(std::min(perChunk, pieces - done)));
    chunks.append("data: [DONE]\n");
    return chunks;
}

LoopbackServer::Handler serve(const QList<QByteArray>& chunks)
{
    return [chunks](const LoopbackServer::Request& request, LoopbackServer::Exchange& exchange) {
        if (request.path == "/v1/models") {
            exchange.respond(200, R"({"data":[{"id":"bench"}]})");
            return;
        }
        exchange.begin(200);
        for (const auto& chunk : chunks)
            exchange.chunk(chunk);
        exchange.end();
    };
}

// The local servers: only the loopback one, and no Ollama daemon.
AIConfig config(const QString& base)
{
    AIConfig config;
    config.localServers = { { base, u"MLX"_s } };
    config.ollama = u"http://127.0.0.1:1"_s;
    return config;
}

double streamSeconds(const AIConfig& config, qint64& lines)
{
    QElapsedTimer timer;
    timer.start();
    auto* stream = AIService::stream(config, u"S"_s, {}, ProviderKind::Local);
    QEventLoop loop;
    QObject::connect(stream, &AnswerStream::piece, [&](const QString& text) { lines += text.size() / 6; });
    QObject::connect(stream, &AnswerStream::finished, &loop, &QEventLoop::quit);
    QObject::connect(stream, &AnswerStream::failed, &loop, [&](const QString& message) {
        std::fprintf(stderr, "stream failed: %s\n", qPrintable(message));
        loop.quit();
    });
    loop.exec();
    stream->deleteLater();
    return timer.nsecsElapsed() / 1e9;
}

double rawSeconds(const QString& base, qint64& bytes)
{
    QElapsedTimer timer;
    timer.start();
    auto* reply = Network::manager().post(Network::request(QUrl(base + u"/v1/chat/completions"_s), 600000), "{}");
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, [&] { bytes += reply->readAll().size(); });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    bytes += reply->readAll().size();
    reply->deleteLater();
    return timer.nsecsElapsed() / 1e9;
}

double interpreterSeconds(LoopbackServer& server, qsizetype pieces, Journal& journal)
{
    server.setHandler(serve(body(pieces)));
    const auto reading = *Reading::fromDeck({ 1, 2, 3 }, u"Bench"_s);
    journal.add(reading);
    Interpreter interpreter(&journal, config(server.base()));
    QElapsedTimer timer;
    timer.start();
    QEventLoop loop;
    QObject::connect(&interpreter, &Interpreter::runningIDChanged, &loop, [&] {
        if (!interpreter.runningID())
            loop.quit();
    });
    interpreter.start(reading, ProviderKind::Local);
    loop.exec();
    if (interpreter.text().size() != pieces * 6)
        std::fprintf(stderr, "interpreter got %lld characters\n", qlonglong(interpreter.text().size()));
    return timer.nsecsElapsed() / 1e9;
}

}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    auto& dir = TestSupport::isolate();
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 50;
    const auto pieces = megabytes * 1000 * 1000 / line.size();

    LoopbackServer server(serve(body(pieces)));
    const auto local = config(server.base());

    // One unmeasured read first, then both in turn: the first transfer of a process pays for setting up the
    // connection and the allocator, and a slower phase of the machine should weigh on both alike.
    qint64 streamed = 0;
    qint64 raw = 0;
    rawSeconds(server.base(), raw);
    QList<double> rawTimes;
    QList<double> streamTimes;
    for (int run = 0; run < 3; ++run) {
        raw = 0;
        streamed = 0;
        rawTimes.append(rawSeconds(server.base(), raw));
        streamTimes.append(streamSeconds(local, streamed));
    }
    std::sort(rawTimes.begin(), rawTimes.end());
    std::sort(streamTimes.begin(), streamTimes.end());
    const auto rawTime = rawTimes[1];
    const auto streamTime = streamTimes[1];
    std::printf("median of 3 runs each\n");
    std::printf("stream: %lld lines (%.1f MB) in %.2f s = %.0f lines/s\n", streamed, raw / 1e6, streamTime,
        streamed / streamTime);
    std::printf("raw:    the same body in %.2f s = %.0f lines/s\n", rawTime, pieces / rawTime);
    std::printf("stream throughput / raw throughput: %.2f (target >= 0.8)\n", rawTime / streamTime);

    Journal journal(QUrl::fromLocalFile(dir.filePath(u"bench/tagebuch.json"_s)));
    const auto small = interpreterSeconds(server, 5000, journal);
    const auto large = interpreterSeconds(server, 20000, journal);
    std::printf("interpreter: 5000 pieces %.3f s, 20000 pieces %.3f s, ratio %.2f (target <= 5)\n", small, large,
        large / small);
    return 0;
}
