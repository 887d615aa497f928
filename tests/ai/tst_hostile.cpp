// The AI service against servers that misbehave and against the ways an API key could leak.

#include "ai/aiservice.h"
#include "ai/keychain.h"
#include "ai/localmodel.h"
#include "ai/ollama.h"
#include "platform/localization.h"
#include "support/isolation.h"
#include "support/keys.h"
#include "support/loopbackserver.h"
#include "support/streams.h"

#include <QDirIterator>
#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QUuid>

using TestSupport::collect;
using TestSupport::useCloud;

namespace {

// Every message the process produces, whatever else handles it.
QMutex recordedLock;
// Each message text goes in here from recordMessage, and only while recordedLock is held, because
// Qt may call a message handler from any thread.
QStringList recorded;
// Category names of the recorded messages. keyGoesOnlyIntoItsHeader checks this set to prove that
// the app's own network and keychain categories really logged something while the key was in use.
QSet<QByteArray> recordedCategories;
// The handler that was installed before initTestCase. recordMessage forwards to it, and
// cleanupTestCase puts it back; it is checked for null before each call.
QtMessageHandler previousHandler = nullptr;

// Records every message of every type and category first. Only then does it pass a message on: all
// non-debug messages, plus debug messages from the "default" category. For example, a debug line
// in the keychain category is recorded but never printed, while a warning anywhere is both
// recorded and printed.
void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        // The lock covers only the appends, so the previous handler runs without the mutex held.
        QMutexLocker locker(&recordedLock);
        recorded.append(message);
        // The category pointer is copied into a QByteArray here, so the set never points into the
        // logging machinery.
        recordedCategories.insert(context.category);
    }
    // Debug output of every category is switched on while secrets are handled; passing it on would bury the log.
    if (previousHandler && (type != QtDebugMsg || qstrcmp(context.category, "default") == 0))
        previousHandler(type, context, message);
}

// The forms a key could take when written to disk by Qt or by the platform.
QList<QByteArray> encodings(const QString& key)
{
    // Four forms: UTF-8, raw UTF-16 in host byte order (size() code units of two bytes each),
    // Base64 of the UTF-8, and percent-encoding. For the test's key, the "sk-hostile-" prefix plus
    // hex digits, the percent form equals the UTF-8 form because '-' and hex digits are
    // unreserved; the duplicate only costs one more search.
    const auto utf8 = key.toUtf8();
    return { utf8, QByteArray(reinterpret_cast<const char*>(key.utf16()), key.size() * 2), utf8.toBase64(),
        utf8.toPercentEncoding() };
}

// The files below `root` that hold the key in any of its forms.
QStringList filesHolding(const QString& root, const QList<QByteArray>& forms)
{
    // Each file is listed at most once, however many forms it holds.
    QStringList found;
    // Hidden and System bring in dotfiles and special files, NoDotAndDotDot keeps the walk from
    // looping on "." and "..", and Subdirectories makes it recurse through the whole tree.
    QDirIterator it(
        root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const auto path = it.next();
        QFile file(path);
        // A file that cannot be opened is skipped and so counts as not holding the key.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The whole file is read into memory, so a form can be found anywhere in it, even across
        // what would be buffer boundaries.
        const auto bytes = file.readAll();
        for (const auto& form : forms) {
            if (bytes.contains(form)) {
                found.append(path);
                // The first matching form is enough; stop so the path is not appended twice.
                break;
            }
        }
    }
    return found;
}

// A local server that lists one model and answers the chat with `chat`; Ollama is out of reach, so the
// OpenAI-compatible dialect is used.
LoopbackServer::Handler localServer(LoopbackServer::Handler chat)
{
    // The chat handler is captured by value, so the returned handler stays valid after the
    // caller's argument is gone.
    return [chat](const LoopbackServer::Request& request, LoopbackServer::Exchange& exchange) {
        // A model list with the single id "model" lets the local provider pick a model. Every
        // other path, including the chat request, goes to `chat`.
        if (request.path == "/v1/models")
            exchange.respond(200, "{\"data\":[{\"id\":\"model\"}]}");
        else
            chat(request, exchange);
    };
}

// The text is pasted into the JSON without escaping. That lets hostileBodies send raw invalid
// bytes, and it means text with quotes or backslashes would break the JSON. The single '\n' ends
// the event line.
QByteArray contentLine(const QByteArray& text)
{
    return "data: {\"choices\":[{\"delta\":{\"content\":\"" + text + "\"}}]}" + '\n';
}

}

// Runs against loopback servers only. The message recorder stays installed across all test
// functions, so the key check also sees what earlier tests logged.
class TestHostile : public QObject {
    Q_OBJECT

    AIConfig m_config;

private Q_SLOTS:
    void initTestCase()
    {
        // The keychain is reached through the Secret Service on the session bus, so without a bus
        // address the whole case stops here.
        QVERIFY2(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"),
            "needs the throwaway Secret Service: run through scripts/test-session");
        // Installed before the first test so that no message from any test escapes the recorder.
        previousHandler = qInstallMessageHandler(recordMessage);
    }

    void cleanupTestCase()
    {
        // Writing an empty key for "claude" leaves no key readable, as the end of
        // keyGoesOnlyIntoItsHeader checks, so nothing stays in the test keychain.
        qInstallMessageHandler(previousHandler);
        TestSupport::writeKey(QString(), u"claude"_s);
    }

    // Each test starts from a default AIConfig and without a stored "model.local" setting, so a
    // choice from an earlier test cannot carry over.
    void init()
    {
        m_config = AIConfig();
        Settings::store().remove(u"model.local"_s);
    }

    void keyGoesOnlyIntoItsHeader()
    {
        // A fresh UUID makes the key unique to this run, so any match on disk or in the log can
        // only come from this test.
        const auto key = u"sk-hostile-"_s + QUuid::createUuid().toString(QUuid::Id128);
        const auto forms = encodings(key);
        QVERIFY(TestSupport::writeKey(key, u"claude"_s).ok());
        // Every debug category is switched on so that any debug line able to carry the key is
        // actually produced and recorded; recordMessage keeps these lines out of the output.
        QLoggingCategory::setFilterRules(u"*.debug=true"_s);

        // The first answer is one streamed text delta, in the shape of the Claude provider's
        // stream.
        LoopbackServer server([](const LoopbackServer::Request&, LoopbackServer::Exchange& exchange) {
            exchange.begin(200)
                .chunk("data: {\"delta\":{\"type\":\"text_delta\",\"text\":\"Hallo\"}}"
                       "\n")
                .end();
        });
        // All cloud providers are pointed at the loopback server, so the key is sent only there.
        useCloud(m_config, server.base());
        const auto answered = collect(AIService::stream(m_config, u"S"_s, {}, ProviderKind::Claude), 30000);
        QVERIFY(answered.finished);
        QCOMPARE(answered.pieces, QStringList { u"Hallo"_s });

        // The second answer is a refusal whose message mentions the header. The error sentence
        // built from it must still not quote the key.
        server.setHandler([](const LoopbackServer::Request&, LoopbackServer::Exchange& exchange) {
            exchange.respond(401, "{\"error\":{\"type\":\"authentication_error\",\"message\":\"invalid x-api-key\"}}");
        });
        const auto refused = collect(AIService::stream(m_config, u"S"_s, {}, ProviderKind::Claude), 30000);
        QVERIFY(refused.error);
        QVERIFY(!refused.error->contains(key));

        // One request per stream. Each must carry the key exactly in x-api-key and nowhere else:
        // not in another header, the body or the path.
        QCOMPARE(server.requests.size(), 2);
        for (const auto& request : std::as_const(server.requests)) {
            QVERIFY(request.headers.value("x-api-key") == key.toUtf8());
            for (auto it = request.headers.cbegin(); it != request.headers.cend(); ++it) {
                if (it.key() != "x-api-key")
                    QVERIFY2(!it.value().contains(key.toUtf8()), it.key().constData());
            }
            QVERIFY(!request.body.contains(key.toUtf8()));
            QVERIFY(!request.path.contains(key.toUtf8()));
        }

        // Debug output goes back to normal before the disk is scanned.
        QLoggingCategory::setFilterRules(QString());
        // Settings and caches are written when their objects go away or at the next turn of the event loop.
        Settings::store().sync();
        // Runs pending deleteLater calls, so objects that write caches when they go away have done
        // so.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A short turn of the event loop lets writes queued for the next iteration happen before
        // the scan.
        QTest::qWait(50);

        // The isolated test directory, the home directory and every standard data, config and
        // cache location, for both the app and generic use.
        QStringList roots { TestSupport::isolate().path(), QDir::homePath() };
        for (const auto location : { QStandardPaths::AppDataLocation, QStandardPaths::AppLocalDataLocation,
                 QStandardPaths::GenericDataLocation, QStandardPaths::AppConfigLocation,
                 QStandardPaths::GenericConfigLocation, QStandardPaths::CacheLocation,
                 QStandardPaths::GenericCacheLocation })
            roots += QStandardPaths::standardLocations(location);
        // Roots that are the same path are scanned only once.
        roots.removeDuplicates();
        for (const auto& root : std::as_const(roots)) {
            const auto files = filesHolding(root, forms);
            // The failure message names every file that holds the key in any form.
            QVERIFY2(files.isEmpty(), qPrintable(u"the key is in "_s + files.join(u", "_s)));
        }

        // The recorded lists are copied under the lock, so the checks below run without holding it
        // while messages may still arrive.
        QStringList messages;
        QSet<QByteArray> categories;
        {
            QMutexLocker locker(&recordedLock);
            messages = recorded;
            categories = recordedCategories;
        }
        // An empty list would make the leak check below pass vacuously.
        QVERIFY(!messages.isEmpty()); // the recorder is really in place
        // Our own categories spoke while the key was read and sent.
        QVERIFY(categories.contains("velamora.net"));
        // Both categories must have spoken, so the messages searched below include the ones
        // written while the key was read and sent.
        QVERIFY(categories.contains("velamora.keychain"));
        // Every message recorded since initTestCase is searched, not only those of this test.
        for (const auto& message : std::as_const(messages))
            QVERIFY2(!message.contains(key), "a log message carries the key");

        // Removing the key must work, and afterwards readKey must find nothing.
        QVERIFY(TestSupport::writeKey(QString(), u"claude"_s).ok());
        QVERIFY(!TestSupport::readKey(u"claude"_s));
    }

    // A server that answers with a redirect gets nothing sent anywhere else: not the prompt, not a key.
    void redirectsAreNotFollowed_data()
    {
        // The provider kind travels as an int and is turned back into an AIProvider::Kind in the
        // test.
        QTest::addColumn<int>("provider");
        QTest::addColumn<QString>("speaker");
        // The expected start of the error sentence. The local provider's name is German because
        // main prefers German.
        QTest::newRow("local") << int(ProviderKind::Local) << u"Lokales Modell"_s;
        QTest::newRow("claude") << int(ProviderKind::Claude) << u"Claude"_s;
        QTest::newRow("gemini") << int(ProviderKind::Gemini) << u"Gemini"_s;
    }
    void redirectsAreNotFollowed()
    {
        // Each row uses the same redirecting server for its provider.
        QFETCH(int, provider);
        QFETCH(QString, speaker);
        // The redirect's target. It would answer like a model server if it were reached, so a
        // request count of zero shows the redirect was not followed.
        LoopbackServer elsewhere([](const LoopbackServer::Request&, LoopbackServer::Exchange& exchange) {
            exchange.respond(200, "{\"data\":[{\"id\":\"model\"}]}");
        });
        // A hand-written 307 whose Location points at the other server's chat path. Content-Length
        // 0 and Connection: close make it a complete response with nothing after it.
        const QByteArray redirect = "HTTP/1.1 307 Temporary Redirect\r\nLocation: " + elsewhere.base().toUtf8()
            + "/v1/chat/completions\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        // The model list is answered normally, so the local provider gets as far as the chat
        // request; that request gets the raw redirect, and the connection closes.
        LoopbackServer server(localServer([redirect](const LoopbackServer::Request&,
                                              LoopbackServer::Exchange& exchange) { exchange.raw(redirect).close(); }));
        // This server is the only local server, and Ollama is put out of reach, as localServer's
        // comment says.
        m_config.localServers = { { server.base(), u"MLX"_s } };
        m_config.ollama = u"http://127.0.0.1:1"_s;
        // The cloud providers use the same redirecting server, so all three rows meet the same
        // 307.
        useCloud(m_config, server.base());
        // Keys are stored so that the cloud providers have a key they could carry to the redirect
        // target.
        QVERIFY(TestSupport::writeKey(u"sk-redirected"_s, u"claude"_s).ok());
        QVERIFY(TestSupport::writeKey(u"gm-redirected"_s, u"gemini"_s).ok());

        // The row's int is turned back into an AIProvider for the stream.
        const auto result
            = collect(AIService::stream(m_config, u"S"_s, {}, AIProvider(AIProvider::Kind(provider))), 30000);
        QVERIFY(result.error);
        // The error must name the provider and the status 307; the failure message prints the
        // whole sentence.
        QVERIFY2(result.error->startsWith(speaker) && result.error->contains(u"307"_s), qPrintable(*result.error));
        // Not the prompt, not a key: the other server saw no request at all.
        QCOMPARE(elsewhere.requests.size(), 0);
        // Both keys are cleared again so that later tests start without them.
        QVERIFY(TestSupport::writeKey(QString(), u"claude"_s).ok());
        QVERIFY(TestSupport::writeKey(QString(), u"gemini"_s).ok());
    }

    void hostileBodies_data()
    {
        // The raw body pieces, sent one after another.
        QTest::addColumn<QList<QByteArray>>("chunks");
        // The text pieces the stream must deliver, in order.
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QString>("failure"); // how the sentence starts; empty when the answer must finish

        // Held up to its first mebibyte, the line ends the stream with a sentence that says what happened.
        QTest::newRow("10 MB without a line feed") << QList<QByteArray> {
            "data: {\"choices\":[{\"delta\":{\"content\":\"" + QByteArray(10 * 1024 * 1024, 'x')
        } << QStringList {} << u"Die Antwort des Modells enthielt eine zu lange Zeile."_s;
        // Lines that are not JSON, or that carry invalid UTF-8 in their content, must give no
        // piece and must not end the stream. Only "ok" comes through, and [DONE] then finishes the
        // answer normally.
        QTest::newRow("invalid UTF-8") << QList<QByteArray> { "data: \xff\xfe\xfd\n", contentLine("\xc3\x28\xa0\xa1"),
            contentLine("\xed\xa0\x80"), contentLine("ok"), "data: [DONE]\n" }
                                       << QStringList { u"ok"_s } << QString();
        // A top-level array is not taken as a chunk, so its "nein" never shows. The object line
        // after it still counts.
        QTest::newRow("an array instead of an object")
            << QList<QByteArray> { "data: [{\"choices\":[{\"delta\":{\"content\":\"nein\"}}]}]"
                                   "\n",
                   contentLine("ja"), "data: [DONE]\n" }
            << QStringList { u"ja"_s } << QString();
    }

    void hostileBodies()
    {
        // Each row's body is sent with its chunks 5 ms apart, and then the stream ends.
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QStringList, pieces);
        QFETCH(QString, failure);
        LoopbackServer server(localServer([chunks](const LoopbackServer::Request&, LoopbackServer::Exchange& exchange) {
            exchange.begin(200);
            for (const auto& chunk : chunks)
                exchange.chunk(chunk, 5);
            exchange.end(5);
        }));
        // A single local server; Ollama is made unreachable the same way as in the redirect test.
        m_config.localServers = { { server.base(), u"LM Studio"_s } };
        m_config.ollama = u"http://127.0.0.1:1"_s;
        const auto result = collect(AIService::stream(m_config, u"S"_s, {}, ProviderKind::Local), 30000);
        // Every row must end one way or the other, either finished or failed, within the 30 s that
        // collect waits.
        QVERIFY(result.ended());
        // With no expected failure the answer must finish; any error that came instead is printed.
        if (failure.isEmpty())
            QVERIFY2(result.finished, qPrintable(result.error.value_or(QString())));
        else
            QVERIFY2(result.error && result.error->startsWith(failure), qPrintable(result.error.value_or(QString())));
        // The pieces are checked in both cases. For the 10 MB row none come, because the single
        // line never ends before the limit.
        QCOMPARE(result.pieces, pieces);
    }

    void endlessKeepAliveEndsWithCancel()
    {
        LoopbackServer server(localServer([](const LoopbackServer::Request&, LoopbackServer::Exchange& exchange) {
            exchange.begin(200).chunk(contentLine("los"));
            // Far longer than the test runs: to the client, a body that never ends.
            for (int i = 0; i < 200'000; ++i)
                exchange.chunk(": ping\n", 3);
            exchange.end();
        }));
        m_config.localServers = { { server.base(), u"LM Studio"_s } };
        m_config.ollama = u"http://127.0.0.1:1"_s;
        // The stream is parented to the test object and deleted explicitly at the end, after the
        // cancel has been checked.
        auto* stream = AIService::stream(m_config, u"S"_s, {}, ProviderKind::Local, this);
        QSignalSpy pieces(stream, &AnswerStream::piece);
        QSignalSpy finished(stream, &AnswerStream::finished);
        QSignalSpy failed(stream, &AnswerStream::failed);
        // The first piece shows that the stream is live before the pings start to count.
        QTRY_COMPARE_WITH_TIMEOUT(pieces.count(), 1, 30000);
        // The ping lines are stream comments: they add no piece and neither finish nor fail the
        // stream.
        QTest::qWait(200); // the pings keep coming and end nothing
        QCOMPARE(finished.count() + failed.count(), 0);
        // After the cancel, the server must see its client go, and the stream still emits neither
        // finished nor failed.
        stream->cancel();
        QTRY_COMPARE_WITH_TIMEOUT(server.disconnects, 1, 30000);
        QCOMPARE(finished.count() + failed.count(), 0);
        delete stream;
    }

    void hugeErrorBody_data()
    {
        // The body of a 500 answer, sent as JSON.
        QTest::addColumn<QByteArray>("body");
        // Counted as the error's length minus the length of the bare sentence from explain().
        QTest::addColumn<int>("detail"); // characters of the body in the sentence
        // 5 MiB is past the first mebibyte that is read; 900 KiB stays within it.
        const QByteArray huge(5 * 1024 * 1024, 'x');
        const QByteArray large(900 * 1024, 'x');
        // A plain text body adds 200 characters to the sentence.
        QTest::newRow("text") << huge << 200;
        // A readable JSON error message adds 2000 characters, even though 900 KiB of it were
        // available.
        QTest::newRow("error message") << "{\"error\":{\"message\":\"" + large + "\"}}" << 2000;
        // An error given as a plain string in the JSON is handled like a message: 2000 characters.
        QTest::newRow("error string") << "{\"error\":\"" + large + "\"}" << 2000;
        // Read only up to its first mebibyte, the JSON is cut off: the sentence quotes the body as text.
        QTest::newRow("error message past what is read") << "{\"error\":{\"message\":\"" + huge + "\"}}" << 200;
        // One character with a hundred thousand combining marks stacked on it.
        const auto stacked = "a" + QString(100'000, QChar(0x0345)).toUtf8();
        // One base letter followed by 100,000 copies of the same combining mark adds 16,000
        // characters here.
        QTest::newRow("one stacked character") << "{\"error\":\"" + stacked + "\"}" << 16000;
    }

    void hugeErrorBody()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, detail);
        // The whole body goes out in one chunk behind a 500 status and a JSON content type.
        LoopbackServer server(localServer([body](const LoopbackServer::Request&, LoopbackServer::Exchange& exchange) {
            exchange.begin(500, "application/json").chunk(body).end();
        }));
        m_config.localServers = { { server.base(), u"LM Studio"_s } };
        m_config.ollama = u"http://127.0.0.1:1"_s;
        const auto result = collect(AIService::stream(m_config, u"S"_s, {}, ProviderKind::Local), 30000);
        QVERIFY(result.error);
        // explain() with an empty detail gives the bare sentence. The result must start with it,
        // and the rest must be exactly `detail` characters long.
        const auto prefix = AIService::explain(500, QString(), ProviderKind::Local);
        QVERIFY(result.error->startsWith(prefix));
        QCOMPARE(result.error->size() - prefix.size(), detail);
    }
};

int main(int argc, char* argv[])
{
    // The isolated directories are set up before anything touches settings or the keychain, and
    // German is preferred so that the expected German sentences match.
    QCoreApplication app(argc, argv);
    TestSupport::isolate();
    TestSupport::setPreferredLanguages({ u"de"_s });
    Localization::install(app);
    TestHostile test;
    // qExec runs every private slot of TestHostile, with init before each one.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hostile.moc"
