// The interpreter against a local model server on 127.0.0.1: what lands in the journal, in errors and in drafts.

#include "ai/interpreter.h"
#include "ai/localmodel.h"
#include "ai/ollama.h"
#include "journal/journal.h"
#include "platform/localization.h"
#include "support/isolation.h"
#include "support/loopbackserver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace {

// Built with QJsonDocument, so quotes, newlines and non-ASCII text are escaped properly. The blank
// line after the data line ends the event.
QByteArray chunkFor(const QString& text)
{
    const QJsonObject delta { { u"content"_s, text } };
    const QJsonObject chunk { { u"choices"_s, QJsonArray { QJsonObject { { u"delta"_s, delta } } } } };
    return "data: " + QJsonDocument(chunk).toJson(QJsonDocument::Compact) + "\n\n";
}

}

// A fresh journal file and a fresh loopback model server for every test function. Tests shape the
// next answer by changing the fields below before they start a run.
class TestInterpreter : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Recreated in init, so each test starts with an empty journal and a server whose request list
    // and disconnect count start from zero.
    std::unique_ptr<Journal> m_journal;
    std::unique_ptr<LoopbackServer> m_server;
    AIConfig m_config;
    // What the fake model answers next: its pieces, or an HTTP status with a body.
    QStringList m_pieces;
    // Any value other than 200 makes the server answer with that status and the error message
    // "kaputt" instead of streaming.
    int m_status = 200;
    // The pause before each piece. Raising it keeps a run going long enough to cancel it or start
    // another.
    int m_delayMs = 5;
    bool m_endless = false; // 100 MB of answer, 20 KB every millisecond

    // Adds the reading and flushes it at once, so the journal file exists on disk and its
    // modification time can serve as a baseline.
    Reading addReading(const QString& question = u"Wie wird mein neuer Job?"_s)
    {
        // The same six numbers every time. Only the question differs between readings, and each
        // reading gets its own id.
        const auto reading = *Reading::fromNumbers({ 12, 7, 3, 45, 9, 21 }, question);
        m_journal->add(reading);
        m_journal->flush();
        return reading;
    }

    // Waits until the interpreter is idle again.
    static void settle(Interpreter& interpreter) { QTRY_VERIFY_WITH_TIMEOUT(!interpreter.runningID(), 15000); }

private Q_SLOTS:
    void init()
    {
        // The file is named after the current test function, so the tests share the temporary
        // directory but never share a journal.
        m_journal = std::make_unique<Journal>(
            QUrl::fromLocalFile(m_dir.filePath(u"%1/tagebuch.json"_s.arg(QTest::currentTestFunction()))));
        // Leading and trailing newlines let interpretationIsStoredTrimmed tell the stored text
        // from the shown text.
        m_pieces = { u"\n\nDie Sterne "_s, u"leuchten.\n"_s };
        m_status = 200;
        m_delayMs = 5;
        m_endless = false;
        // The handler reads the fields when a request arrives, not when it is created, so changes
        // made between runs apply to the next request.
        m_server = std::make_unique<LoopbackServer>(
            [this](const LoopbackServer::Request& request, LoopbackServer::Exchange& exchange) {
                // The model id listed here comes back in the stored sources that
                // versionsAreKeptAndMarked checks.
                if (request.path == "/v1/models") {
                    exchange.respond(200, R"({"data":[{"id":"mlx-community/gemma-4-31b-it-8bit"}]})");
                    return;
                }
                if (m_status != 200) {
                    exchange.respond(m_status, R"({"error":{"message":"kaputt"}})");
                    return;
                }
                exchange.begin(200);
                if (m_endless) {
                    QByteArray block; // 20 KB of pieces, one of them ending in half a character
                    for (int i = 0; i < 160; ++i)
                        block += chunkFor(i == 7 ? u"Sterne 🌙"_s : u"Die Sterne stehen gut. "_s);
                    // As many 20 KB blocks as fit into 100 MiB, one every millisecond: far more
                    // than the answer limit lets through.
                    for (int i = 0; i < 100 * 1024 * 1024 / block.size(); ++i)
                        exchange.chunk(block, 1);
                    exchange.end();
                    return;
                }
                for (const auto& piece : m_pieces)
                    exchange.chunk(chunkFor(piece), m_delayMs);
                // [DONE] ends the answer normally after the last piece.
                exchange.chunk("data: [DONE]\n\n").end();
            });
        // This server is the only local model server; Ollama is set to an unreachable address.
        m_config.localServers = { { m_server->base(), u"MLX"_s } };
        m_config.ollama = u"http://127.0.0.1:1"_s;
    }

    void interpretationIsStoredTrimmed()
    {
        const auto reading = addReading();
        Interpreter interpreter(m_journal.get(), m_config);
        QSignalSpy running(&interpreter, &Interpreter::runningIDChanged);
        QSignalSpy text(&interpreter, &Interpreter::textChanged);
        interpreter.start(reading, ProviderKind::Local);
        // start() sets the running id at once, before any answer has arrived.
        QCOMPARE(interpreter.runningID(), reading.id);
        // An interpretation run has no question; only ask() sets one.
        QVERIFY(!interpreter.question());
        settle(interpreter);

        // The journal stores the trimmed text, while text() keeps what arrived, newlines included.
        QCOMPARE((*m_journal)[reading.id]->interpretation, u"Die Sterne leuchten."_s);
        QCOMPARE(interpreter.text(), u"\n\nDie Sterne leuchten.\n"_s);
        QVERIFY(interpreter.errors().isEmpty());
        // One change when the run starts and one when it ends.
        QCOMPARE(running.count(), 2);
        QVERIFY(text.count() >= 2); // one per piece
        // The model saw the reading's context as the one user message.
        const auto body = QJsonDocument::fromJson(m_server->requests.last().body).object();
        const auto messages = body.value("messages"_L1).toArray();
        QCOMPARE(messages.size(), 2);
        QCOMPARE(
            messages.at(1).toObject().value("content"_L1).toString(), u"AKTUELLE LEGUNG\n"_s + reading.cardsText());
    }

    // A run started while another is in progress cancels that one first: none of its pieces reach the new answer,
    // and it stores nothing.
    void newRunCancelsTheRunningOne()
    {
        const auto first = addReading(u"Erste"_s);
        const auto second = addReading(u"Zweite"_s);
        Interpreter interpreter(m_journal.get(), m_config);
        // 40 pieces 50 ms apart keep the first run busy for about 2 s.
        m_pieces = QStringList(40, u"alt "_s);
        m_delayMs = 50;
        interpreter.start(first, ProviderKind::Local);
        // Waiting for a piece of the old answer makes sure the first run is really streaming when
        // the second one starts.
        QTRY_VERIFY_WITH_TIMEOUT(interpreter.text().contains(u"alt"_s), 10000);
        m_pieces = { u"Neu "_s, u"und klar."_s };
        m_delayMs = 5;
        // The switch happens at once: the new run's id, and the old text cleared.
        interpreter.start(second, ProviderKind::Local);
        QCOMPARE(interpreter.runningID(), second.id);
        QCOMPARE(interpreter.text(), QString());
        settle(interpreter);
        QCOMPARE((*m_journal)[second.id]->interpretation, u"Neu und klar."_s);
        // One disconnect, for the cancelled first transfer.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->disconnects, 1, 5000);
        // Gives any late piece of the first run time to arrive. It must still store nothing.
        QTest::qWait(200);
        QCOMPARE((*m_journal)[first.id]->interpretation, QString());
        QVERIFY(interpreter.errors().isEmpty());
    }

    void failuresLeaveTheJournalAlone_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QString>("error");
        // An answer of nothing but whitespace counts as empty.
        QTest::newRow("empty answer") << 200 << QStringList { u"  "_s, u"\n"_s }
                                      << u"Das Modell hat keinen Text geliefert. Versuche es noch einmal."_s;
        QTest::newRow("server error") << 500 << QStringList {} << u"Lokales Modell antwortet mit Fehler 500. kaputt"_s;
    }

    void failuresLeaveTheJournalAlone()
    {
        QFETCH(int, status);
        QFETCH(QStringList, pieces);
        QFETCH(QString, error);
        m_status = status;
        m_pieces = pieces;
        const auto reading = addReading();
        // The modification time before the runs. The same time after a final flush shows that
        // neither failure rewrote the journal.
        const auto stored = QFileInfo(m_journal->url().toLocalFile()).lastModified();
        Interpreter interpreter(m_journal.get(), m_config);

        // An interpretation run: the error is kept, drafts stay untouched.
        interpreter.start(reading, ProviderKind::Local);
        settle(interpreter);
        // Errors are kept per reading id.
        QCOMPARE(interpreter.error(reading.id), error);
        QVERIFY(interpreter.drafts().isEmpty());
        QVERIFY((*m_journal)[reading.id]->interpretation.isEmpty());

        // A chat run: the question comes back into the empty input field.
        interpreter.ask(u"  Und die Sense?  "_s, reading, ProviderKind::Local);
        QCOMPARE(interpreter.question(), u"Und die Sense?"_s);
        // Starting the run clears the error left by the interpretation run.
        QVERIFY(interpreter.error(reading.id).isEmpty()); // cleared the moment the run starts
        settle(interpreter);
        QCOMPARE(interpreter.error(reading.id), error);
        // With the input field empty, the failed question comes back as the reading's draft.
        QCOMPARE(interpreter.draft(reading.id), u"Und die Sense?"_s);
        QVERIFY(!(*m_journal)[reading.id]->chat);
        QVERIFY(!interpreter.question());
        m_journal->flush();
        QCOMPARE(QFileInfo(m_journal->url().toLocalFile()).lastModified(), stored);
    }

    // An answer that goes on and on is stopped at its limit: the text so far stays on show, nothing is stored, and
    // the transfer ends there.
    void endlessAnswerIsCut()
    {
        m_endless = true;
        const auto reading = addReading();
        const auto stored = QFileInfo(m_journal->url().toLocalFile()).lastModified();
        const auto sentence = u"Die Antwort war ungewöhnlich lang und wurde abgebrochen."_s;
        Interpreter interpreter(m_journal.get(), m_config);
        // It fires three times: when the first run is cut, when ask() clears the cut, and when the
        // chat run is cut again.
        QSignalSpy cut(&interpreter, &Interpreter::cutChanged);

        interpreter.start(reading, ProviderKind::Local);
        settle(interpreter);
        QCOMPARE(interpreter.error(reading.id), sentence);
        // Cut to exactly the limit, counted in QString characters.
        QCOMPARE(interpreter.text().size(), Interpreter::maxAnswerCharacters);
        QVERIFY(interpreter.text().startsWith(u"Die Sterne stehen gut. "_s));
        // The cut run is identified by the reading's UUID, without braces and upper-cased.
        QCOMPARE(interpreter.cutIDText(), reading.id.toString(QUuid::WithoutBraces).toUpper());
        QCOMPARE(interpreter.cutQuestion(), QString());
        QVERIFY((*m_journal)[reading.id]->interpretation.isEmpty());
        // Cutting also closes the transfer, so the server sees one disconnect.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->disconnects, 1, 10000);

        interpreter.ask(u"Und weiter?"_s, reading, ProviderKind::Local);
        QVERIFY(interpreter.cutIDText().isEmpty()); // a new run starts afresh
        settle(interpreter);
        QCOMPARE(interpreter.error(reading.id), sentence);
        // After a cut chat run, the question is kept both as the cut question and as the draft.
        QCOMPARE(interpreter.cutQuestion(), u"Und weiter?"_s);
        QCOMPARE(interpreter.draft(reading.id), u"Und weiter?"_s);
        QVERIFY(!(*m_journal)[reading.id]->chat);
        m_journal->flush();
        QCOMPARE(QFileInfo(m_journal->url().toLocalFile()).lastModified(), stored);
        QCOMPARE(cut.count(), 3);
    }

    void answerIsAppendedToTheConversation()
    {
        auto reading = addReading();
        // The interpretation is stored first and the reading read back, so the chat request
        // carries it as its own message.
        m_journal->setInterpretation(u"Die Sterne leuchten."_s, reading.id);
        reading = *(*m_journal)[reading.id];
        m_pieces = { u"Die Sense "_s, u"schneidet klar."_s };
        Interpreter interpreter(m_journal.get(), m_config);
        interpreter.setDraft(reading.id, u"  Und die Sense?\n"_s);
        // Asking takes the draft: the question is trimmed and the draft is removed at once.
        interpreter.ask(interpreter.draft(reading.id), reading, ProviderKind::Local);
        QVERIFY(interpreter.drafts().isEmpty());
        settle(interpreter);

        auto chat = (*m_journal)[reading.id]->chat.value_or(QList<ChatMessage>());
        // The source is compared here and then cleared, so the list comparison below covers only
        // roles and texts.
        QCOMPARE(chat.value(1).source.provider, u"MLX"_s); // the rest of who wrote it: versionsAreKeptAndMarked
        chat[1].source = {};
        QCOMPARE(chat,
            (QList<ChatMessage> { { ChatMessage::Role::user, u"Und die Sense?"_s },
                { ChatMessage::Role::assistant, u"Die Sense schneidet klar."_s } }));
        const auto messages
            = QJsonDocument::fromJson(m_server->requests.last().body).object().value("messages"_L1).toArray();
        // The interpretation goes in as an earlier answer, before the question.
        QCOMPARE(messages.size(), 4); // system, context, interpretation, question
        QCOMPARE(messages.at(3).toObject().value("content"_L1).toString(), u"Und die Sense?"_s);
        QVERIFY(interpreter.drafts().isEmpty());
    }

    void cancellingAChat()
    {
        auto reading = addReading();
        m_pieces.clear();
        // 40 pieces 100 ms apart keep the chat run going for about 4 s.
        for (int i = 0; i < 40; ++i)
            m_pieces.append(u"Wort "_s);
        m_delayMs = 100;
        Interpreter interpreter(m_journal.get(), m_config);

        // With an empty field the question comes back; no error is shown.
        interpreter.ask(u"Erste Frage"_s, reading, ProviderKind::Local);
        QTRY_VERIFY_WITH_TIMEOUT(!interpreter.text().isEmpty(), 10000);
        // Cancelling resets the run at once: no running id and no question.
        interpreter.cancel();
        QVERIFY(!interpreter.runningID() && !interpreter.question());
        // The field was empty, so the cancelled question becomes the draft, and a cancel shows no
        // error.
        QCOMPARE(interpreter.draft(reading.id), u"Erste Frage"_s);
        QVERIFY(interpreter.errors().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(m_server->disconnects, 1, 5000);
        // After the disconnect, the shown text must stay frozen; no late piece may be added to it.
        const auto textAfterCancel = interpreter.text();
        QTest::qWait(300);
        QCOMPARE(interpreter.text(), textAfterCancel);

        // A draft typed meanwhile stays.
        interpreter.ask(u"Zweite Frage"_s, reading, ProviderKind::Local);
        // A draft typed during the run wins over the question, which is not put back.
        interpreter.setDraft(reading.id, u"Schon neu getippt"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!interpreter.text().isEmpty(), 10000);
        interpreter.cancel();
        QCOMPARE(interpreter.draft(reading.id), u"Schon neu getippt"_s);
        QVERIFY(interpreter.errors().isEmpty());
        // Neither cancelled chat left a conversation in the journal.
        QVERIFY(!(*m_journal)[reading.id]->chat);
    }

    // Interpreting again keeps every version with who wrote it; a conversation about an earlier one gets a line that
    // marks the change, which the model then sees with the answer before it.
    void versionsAreKeptAndMarked()
    {
        const auto reading = addReading();
        Interpreter interpreter(m_journal.get(), m_config);
        const auto model = u"mlx-community/gemma-4-31b-it-8bit"_s;
        // Taken before the run, on the same time scale that the stored source date uses.
        const auto before = Reading::referenceSeconds(QDateTime::currentDateTimeUtc());
        interpreter.start(reading, ProviderKind::Local);
        settle(interpreter);
        auto stored = *(*m_journal)[reading.id];
        QCOMPARE(stored.versionCount(), 1);
        QCOMPARE(stored.versions[0].source.provider, u"MLX"_s);
        QCOMPARE(stored.versions[0].source.model, model);
        QVERIFY(stored.versions[0].source.date >= before);

        m_pieces = { u"Die Sense schneidet."_s };
        interpreter.ask(u"Und die Sense?"_s, stored, ProviderKind::Local);
        settle(interpreter);
        stored = *(*m_journal)[reading.id];
        QCOMPARE(stored.chat->at(1).source.provider, u"MLX"_s);
        QCOMPARE(stored.chat->at(1).source.model, model);
        // The user's question carries no source.
        QVERIFY(stored.chat->at(0).source.isEmpty());

        m_pieces = { u"Ganz neu gedeutet."_s };
        interpreter.start(stored, ProviderKind::Local);
        settle(interpreter);
        stored = *(*m_journal)[reading.id];
        QCOMPARE(stored.versionCount(), 2);
        // The new version is added last and becomes the shown one.
        QCOMPARE(stored.shownVersionIndex(), 1);
        QCOMPARE(stored.interpretation, u"Ganz neu gedeutet."_s);
        QCOMPARE(stored.versions[0].text, u"Die Sterne leuchten."_s);
        // The question, the answer, and a mark for the new version.
        QCOMPARE(stored.chat->size(), 3);
        QVERIFY(stored.chat->at(2).marksVersion());
        QCOMPARE(stored.chat->at(2).text, u"Neue Deutung mit MLX · "_s + model);
        // A run again with the conversation: the new version first, the mark joined to the answer before it.
        const auto prompt = QJsonDocument::fromJson(m_server->requests.last().body).object();
        // Only the system message and the context: an interpretation run does not send the
        // conversation.
        QCOMPARE(prompt.value("messages"_L1).toArray().size(), 2);

        interpreter.ask(u"Und jetzt?"_s, stored, ProviderKind::Local);
        settle(interpreter);
        const auto messages
            = QJsonDocument::fromJson(m_server->requests.last().body).object().value("messages"_L1).toArray();
        // The mark is not a message of its own, so six messages remain.
        QCOMPARE(messages.size(), 6); // system, context, interpretation, question, answer with the mark, question
        QCOMPARE(messages.at(2).toObject().value("content"_L1).toString(), u"Ganz neu gedeutet."_s);
        // The mark is joined to the assistant answer before it, in brackets after a blank line.
        QCOMPARE(messages.at(4).toObject().value("content"_L1).toString(),
            u"Die Sense schneidet.\n\n[Neue Deutung mit MLX · "_s + model + u']');
    }

    // A run that fails, is cancelled or is cut leaves the stored versions exactly as they were.
    void unfinishedRunsLeaveTheVersions_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("endless");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("server error") << 500 << false << false;
        QTest::newRow("cut") << 200 << true << false;
        QTest::newRow("cancelled") << 200 << false << true;
    }

    void unfinishedRunsLeaveTheVersions()
    {
        QFETCH(int, status);
        QFETCH(bool, endless);
        QFETCH(bool, cancel);
        const auto reading = addReading();
        // Two versions with known sources. Showing the first makes the shown index differ from the
        // newest, so any change to either would show.
        m_journal->addVersion(u"Eins"_s, { u"Claude"_s, u"c"_s, 1.0 }, reading.id, {});
        m_journal->addVersion(u"Zwei"_s, { u"Gemini"_s, u"g"_s, 2.0 }, reading.id, {});
        m_journal->showVersion(0, reading.id);
        // A full copy of the reading, compared field for field at the end.
        const auto stored = *(*m_journal)[reading.id];
        m_status = status;
        m_endless = endless;
        m_pieces = QStringList(40, u"Wort "_s);
        m_delayMs = 50;
        Interpreter interpreter(m_journal.get(), m_config);
        interpreter.start(stored, ProviderKind::Local);
        if (cancel) {
            QTRY_VERIFY_WITH_TIMEOUT(interpreter.hasText(), 10000);
            interpreter.cancel();
        }
        settle(interpreter);
        // A cancel shows no error; a server error and a cut both do.
        QVERIFY(interpreter.errors().isEmpty() == cancel);
        QVERIFY(*(*m_journal)[reading.id] == stored);
    }

    // "Abbrechen" closes the transfer: the server sees its client go within a second, and can stop generating.
    void cancelClosesTheTransfer()
    {
        const auto reading = addReading();
        // 200 pieces 50 ms apart would take about 10 s, far longer than the wait for the close.
        m_pieces = QStringList(200, u"Wort "_s);
        m_delayMs = 50;
        Interpreter interpreter(m_journal.get(), m_config);
        interpreter.start(reading, ProviderKind::Local);
        QTRY_VERIFY_WITH_TIMEOUT(interpreter.hasText(), 10000);
        // -1 means the server has not yet seen its client close.
        QCOMPARE(m_server->clientClosedAt, -1);
        // Taken on the server's own clock, so the difference below compares like with like.
        const auto cancelledAt = m_server->now();
        interpreter.cancel();
        QTRY_VERIFY_WITH_TIMEOUT(m_server->clientClosedAt >= 0, 5000);
        QVERIFY2(m_server->clientClosedAt - cancelledAt < 1000,
            qPrintable(QString::number(m_server->clientClosedAt - cancelledAt)));
    }

    void paceLine_data()
    {
        QTest::addColumn<qint64>("firstPieceMs");
        QTest::addColumn<qint64>("words");
        QTest::addColumn<qint64>("writingMs");
        QTest::addColumn<QString>("line");
        // -1 means no piece yet. 3999 ms shows as 3 s, so the seconds are rounded down.
        QTest::newRow("thinking") << qint64(-1) << qint64(0) << qint64(3999) << u"Das Modell denkt nach … 3 s"_s;
        // 1234 ms shows as 1,2 s, with the German decimal comma. Two words in 100 ms add no rate
        // yet.
        QTest::newRow("just begun") << qint64(1234) << qint64(2) << qint64(100) << u"erste Antwort nach 1,2 s"_s;
        // 76 words in 2000 ms give 38 words per second.
        QTest::newRow("writing") << qint64(1234) << qint64(76) << qint64(2000)
                                 << u"erste Antwort nach 1,2 s · 38 Wörter/s"_s;
    }

    void paceLine()
    {
        QFETCH(qint64, firstPieceMs);
        QFETCH(qint64, words);
        QFETCH(qint64, writingMs);
        QFETCH(QString, line);
        QCOMPARE(Interpreter::paceLine(firstPieceMs, words, writingMs), line);
    }

    // The live line: thinking before the first piece, its time once it came, nothing when the run is over.
    void paceOfARun()
    {
        const auto reading = addReading();
        m_pieces = { u"Eins zwei "_s, u"drei."_s };
        // 300 ms before each piece leaves time to see the thinking line right after start.
        m_delayMs = 300;
        Interpreter interpreter(m_journal.get(), m_config);
        interpreter.start(reading, ProviderKind::Local);
        QVERIFY(!interpreter.hasFirstPiece());
        QVERIFY(interpreter.paceText().startsWith(u"Das Modell denkt nach …"_s));
        QTRY_VERIFY_WITH_TIMEOUT(interpreter.hasFirstPiece(), 10000);
        QVERIFY(interpreter.paceText().startsWith(u"erste Antwort nach "_s));
        settle(interpreter);
        QCOMPARE(interpreter.paceText(), QString());
    }

    void deletedWhileRunning()
    {
        const auto reading = addReading();
        const auto other = addReading(u"Andere Frage"_s);
        Interpreter interpreter(m_journal.get(), m_config);
        interpreter.start(reading, ProviderKind::Local);
        // The reading is removed while its run is going on.
        m_journal->remove(reading.id);
        settle(interpreter);
        // The run's end must not bring the removed reading back or write into the other one.
        QCOMPARE(m_journal->readings().size(), 1);
        QCOMPARE(m_journal->readings().first().id, other.id);
        QVERIFY(m_journal->readings().first().interpretation.isEmpty());
    }
};

int main(int argc, char* argv[])
{
    // The same setup as the hostile test: isolated directories first, then German, so that the
    // expected sentences and the decimal comma match.
    QCoreApplication app(argc, argv);
    TestSupport::isolate();
    TestSupport::setPreferredLanguages({ u"de"_s });
    Localization::install(app);
    TestInterpreter test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_interpreter.moc"
