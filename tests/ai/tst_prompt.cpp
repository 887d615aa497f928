// The prompts after a start in German: the fixed texts, the reading context of a family and the message lists.

#include "ai/prompt.h"
#include "cards/reading.h"
#include "platform/localization.h"
#include "support/isolation.h"

#include <QFile>
#include <QTest>

// Each slot is one Qt Test case run by QTest::qExec in main; a slot ending in _data fills the rows
// that the slot of the same name reads with QFETCH, and each row runs once.
class TestPrompt : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void systemPrompt();
    void familyExample();
    void currentReadingAlone_data();
    void currentReadingAlone();
    void relatedReading_data();
    void relatedReading();
    void baseWithFollowUps();
    void chatMessages_data();
    void chatMessages();
    void clipboard();
    void notesStayWithTheUser();
    void spreadsAreReadFromFacts();
    void threeCardsStayAsTheyWere();
};

// Reads a file from the folder that the build sets as VELAMORA_FIXTURES; a failed open gives an
// empty string, so a missing fixture shows up as an empty expected text rather than an error.
static QString fixture(const QString& name)
{
    QFile file(QStringLiteral(VELAMORA_FIXTURES "/") + name);
    // The fixtures hold German text with umlauts and typographic quotes, so the bytes are decoded
    // as UTF-8 before any comparison.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Messages as "role: text" lines, so that a failure shows where two lists part.
static QStringList describe(const QList<ChatMessage>& messages)
{
    QStringList lines;
    // roleText yields the words the expected lists use, "user" and "assistant", and the text is
    // appended unchanged, line breaks included.
    for (const auto& message : messages)
        lines.append(ChatMessage::roleText(message.role) + u": "_s + message.text);
    return lines;
}

// The base reading B of the worked number example, interpreted and talked about.
static Reading base()
{
    // The result is dereferenced without a check, so the test relies on these six numbers being
    // accepted; familyExample shows they give five cards, Das Kind through Die Schlange, and that
    // the numbers themselves are quoted in the context.
    auto reading = *Reading::fromNumbers({ 12, 7, 3, 45, 9, 21 }, u"Wie wird mein neuer Job?"_s);
    // Two paragraphs, so the context can be seen to keep the blank line inside an interpretation
    // as it is.
    reading.interpretation = u"Das Kind öffnet die Tür.\n\nDie Sterne weisen den Weg."_s;
    // A user question and an assistant answer of two lines; in the context the answer's second
    // line follows without a role prefix.
    reading.chat = QList<ChatMessage> { { ChatMessage::Role::user, u"Was heißt die Sense?"_s },
        { ChatMessage::Role::assistant, u"Ein klarer Schnitt.\nDanach wird es leichter."_s } };
    return reading;
}

// A follow-up F to B, still without interpretation and chat.
static Reading followUp(const Reading& of, const QList<qint64>& drawn = { 5, 17, 30 })
{
    // With the default cards 5, 17 and 30 the drawn follow-up lists Der Baum, Der Storch and Die
    // Lilien in three positions and Die Schlange as quintessence, but no numbers line.
    auto reading = *Reading::fromDeck(drawn, u"Und im Team?"_s);
    // A set parentID is what gives this reading the follow-up label in the context.
    reading.parentID = of.id;
    return reading;
}

// relatedReading and baseWithFollowUps build their expected texts from this line, which opens
// every context that has a family.
static const QString heading = u"Zu diesem Thema gibt es bereits weitere Legungen:"_s;

// The reading prompt must equal the fixture exactly; the chat prompt is then compared with it line
// by line.
void TestPrompt::systemPrompt()
{
    const auto expected = fixture(u"system_de.txt"_s);
    // Stops early with a clear failure when the fixture could not be read, instead of a compare
    // against an empty string.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(Prompt::system(false), expected);

    // Rules (three lines), the task, the 52 lines of the handbook; only the task changes for a chat answer.
    const auto reading = Prompt::system(false).split(u'\n');
    const auto chat = Prompt::system(true).split(u'\n');
    // Both variants have 58 lines; with the task at index 4 the counts show that neither variant
    // gains or loses a line.
    QCOMPARE(reading.size(), 58);
    QCOMPARE(chat.size(), 58);
    // Every line except index 4 must match, so the two prompts can differ only in their task.
    for (qsizetype i = 0; i < reading.size(); ++i) {
        if (i != 4)
            QCOMPARE(chat[i], reading[i]);
    }
    // The reading task is checked only by its opening words, the chat task in full.
    QVERIFY(reading[4].startsWith(u"Deine Aufgabe: Verbinde die Karten der aktuellen Legung"_s));
    QCOMPARE(chat[4],
        u"Deine Aufgabe: Sprich mit dem Menschen über die Deutung seiner Legung. Antworte auf das, was er fragt, meist "
        u"in 60 bis 180 Wörtern. Schlägt er eine andere Lesart vor, prüfe sie ernsthaft an den Karten: Sage, was sie "
        u"stützt und was dagegen spricht, und ändere deine Deutung, wenn seine besser passt. Stimme nicht bloß aus "
        u"Höflichkeit zu. Ist eine Frage mit diesen Karten nicht zu beantworten, sage das und schlage eine vertiefende "
        u"Legung mit einer konkreten Frage vor."_s);
}

void TestPrompt::familyExample()
{
    const auto b = base();
    // Not const, because its own interpretation and chat are set below only to show that they stay
    // out.
    auto f = followUp(b);
    // The current reading's own interpretation and chat never enter the context.
    f.interpretation = u"Der Baum wächst."_s;
    f.chat = QList<ChatMessage> { { ChatMessage::Role::user, u"Und weiter?"_s } };

    // The user is "Ich" and the assistant "Du"; the base carries its numbers line, interpretation
    // and chat, the current follow-up only its question and cards.
    const auto expected = u"Zu diesem Thema gibt es bereits weitere Legungen:\n"
                          u"\n"
                          u"GRUNDLEGUNG\n"
                          u"Thema: Wie wird mein neuer Job?\n"
                          u"Sechs Zahlen als Impuls (daraus wurden die Karten berechnet, es sind keine Kartennummern): "
                          u"12, 7, 3, 45, 9, 21\n"
                          u"Gezogene Karten:\n"
                          u"Vergangenheit · Impuls: Das Kind\n"
                          u"Gegenwart · Fokus: Der Herr\n"
                          u"Zukunft · Tendenz: Die Sense\n"
                          u"Quintessenz: Die Sterne\n"
                          u"Tiefere Wurzel: Die Schlange\n"
                          u"\n"
                          u"Deutung damals:\n"
                          u"Das Kind öffnet die Tür.\n"
                          u"\n"
                          u"Die Sterne weisen den Weg.\n"
                          u"\n"
                          u"Gespräch dazu:\n"
                          u"Ich: Was heißt die Sense?\n"
                          u"Du: Ein klarer Schnitt.\n"
                          u"Danach wird es leichter.\n"
                          u"\n"
                          u"AKTUELLE LEGUNG (Vertiefung zur Grundlegung)\n"
                          u"Thema: Und im Team?\n"
                          u"Gezogene Karten:\n"
                          u"Vergangenheit · Impuls: Der Baum\n"
                          u"Gegenwart · Fokus: Der Storch\n"
                          u"Zukunft · Tendenz: Die Lilien\n"
                          u"Quintessenz: Die Schlange"_s;
    // The same text must be the one and only message of forInterpretation, sent as a user message.
    QCOMPARE(Prompt::context(f, { b }), expected);
    QCOMPARE(describe(Prompt::forInterpretation(f, { b })), QStringList { u"user: "_s + expected });
}

// The label depends only on whether the reading has a parent: without one it is plain, with one it
// carries the follow-up suffix.
void TestPrompt::currentReadingAlone_data()
{
    QTest::addColumn<bool>("isFollowUp");
    QTest::addColumn<QString>("label");
    QTest::newRow("base") << false << u"AKTUELLE LEGUNG"_s;
    QTest::newRow("follow-up") << true << u"AKTUELLE LEGUNG (Vertiefung zur Grundlegung)"_s;
}

void TestPrompt::currentReadingAlone()
{
    QFETCH(bool, isFollowUp);
    QFETCH(QString, label);
    auto reading = base();
    // A fresh random id that names no reading in the family; the follow-up label appears all the
    // same.
    if (isFollowUp)
        reading.parentID = QUuid::createUuid();
    // One part only: no heading, no interpretation, no chat.
    QCOMPARE(Prompt::context(reading, {}), label + u'\n' + reading.cardsText());
}

// Rows vary the related reading: base or follow-up, with or without an interpretation, with chat
// absent, empty or filled; tail is what must follow its cards.
void TestPrompt::relatedReading_data()
{
    QTest::addColumn<bool>("isFollowUp");
    QTest::addColumn<QString>("interpretation");
    QTest::addColumn<std::optional<QList<ChatMessage>>>("chat");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("tail");

    // none has no chat list at all, empty has a list with no messages; neither adds a conversation
    // part.
    const auto none = std::optional<QList<ChatMessage>>();
    const auto empty = std::optional(QList<ChatMessage>());
    // Assistant first, then two user messages, the last with empty text: the conversation is
    // copied in stored order, the empty one as "Ich: " with nothing after it.
    const auto talk = std::optional(QList<ChatMessage> { { ChatMessage::Role::assistant, u"Sieh hin."_s },
        { ChatMessage::Role::user, u"Wohin?"_s }, { ChatMessage::Role::user, QString() } });

    // A related reading without parent is labelled GRUNDLEGUNG, one with a parent VERTIEFUNG; with
    // neither interpretation nor chat the tail is empty.
    QTest::newRow("base, bare, no chat") << false << QString() << none << u"GRUNDLEGUNG"_s << QString();
    QTest::newRow("follow-up, bare, empty chat") << true << QString() << empty << u"VERTIEFUNG"_s << QString();
    QTest::newRow("interpretation only") << false << u"Alles fließt."_s << empty << u"GRUNDLEGUNG"_s
                                         << u"\n\nDeutung damals:\nAlles fließt."_s;
    QTest::newRow("chat only, roles as written")
        << true << QString() << talk << u"VERTIEFUNG"_s << u"\n\nGespräch dazu:\nDu: Sieh hin.\nIch: Wohin?\nIch: "_s;
    QTest::newRow("both")
        << false << u"Alles fließt."_s << talk << u"GRUNDLEGUNG"_s
        << u"\n\nDeutung damals:\nAlles fließt.\n\nGespräch dazu:\nDu: Sieh hin.\nIch: Wohin?\nIch: "_s;
}

void TestPrompt::relatedReading()
{
    QFETCH(bool, isFollowUp);
    QFETCH(QString, interpretation);
    using Chat = std::optional<QList<ChatMessage>>;
    QFETCH(Chat, chat);
    QFETCH(QString, label);
    QFETCH(QString, tail);

    // This reading is not linked to the current one by id; its label comes only from whether it
    // has a parent of its own.
    auto other = *Reading::fromDeck({ 1, 2, 3 }, u"Früher"_s);
    if (isFollowUp)
        other.parentID = QUuid::createUuid();
    other.interpretation = interpretation;
    other.chat = chat;
    // No parent, so the current reading's label carries no follow-up suffix.
    const auto current = *Reading::fromDeck({ 34, 35, 36 }, u"Jetzt"_s);

    // Parts are joined by one blank line each: heading, related reading with its tail, then the
    // current reading.
    QCOMPARE(Prompt::context(current, { other }),
        heading + u"\n\n"_s + label + u'\n' + other.cardsText() + tail + u"\n\nAKTUELLE LEGUNG\n"_s
            + current.cardsText());
}

// With the base as the current reading, each follow-up is listed in the given order as VERTIEFUNG,
// and only the first, which has one, gets an interpretation part.
void TestPrompt::baseWithFollowUps()
{
    const auto b = base();
    auto first = followUp(b);
    first.interpretation = u"Erst wachsen."_s;
    // Other cards, so the two follow-ups can be told apart in the expected text.
    const auto second = followUp(b, { 20, 21, 22 });

    QCOMPARE(Prompt::context(b, { first, second }),
        heading + u"\n\nVERTIEFUNG\n"_s + first.cardsText() + u"\n\nDeutung damals:\nErst wachsen.\n\nVERTIEFUNG\n"_s
            + second.cardsText() + u"\n\nAKTUELLE LEGUNG\n"_s + b.cardsText());
}

// Each row lists the messages that follow the context: the reading's interpretation as an
// assistant message, its stored chat, then the new question as a user message.
void TestPrompt::chatMessages_data()
{
    QTest::addColumn<QString>("interpretation");
    QTest::addColumn<std::optional<QList<ChatMessage>>>("chat");
    QTest::addColumn<QStringList>("expected");

    const auto four
        = QList<ChatMessage> { { ChatMessage::Role::user, u"F1"_s }, { ChatMessage::Role::assistant, u"A1"_s },
              { ChatMessage::Role::user, u"F2"_s }, { ChatMessage::Role::assistant, u"A2"_s } };

    // Without interpretation or chat the assistant message is still sent, with empty text.
    QTest::newRow("no chat, not interpreted")
        << QString() << std::optional<QList<ChatMessage>>() << QStringList { u"assistant: "_s, u"user: Und nun?"_s };
    QTest::newRow("empty chat") << u"Deutung"_s << std::optional(QList<ChatMessage>())
                                << QStringList { u"assistant: Deutung"_s, u"user: Und nun?"_s };
    // The stored chat follows the interpretation in its stored order.
    QTest::newRow("four messages") << u"Deutung"_s << std::optional(four)
                                   << QStringList { u"assistant: Deutung"_s, u"user: F1"_s, u"assistant: A1"_s,
                                          u"user: F2"_s, u"assistant: A2"_s, u"user: Und nun?"_s };
}

void TestPrompt::chatMessages()
{
    QFETCH(QString, interpretation);
    using Chat = std::optional<QList<ChatMessage>>;
    QFETCH(Chat, chat);
    QFETCH(QStringList, expected);

    const auto b = base();
    auto f = followUp(b);
    f.interpretation = interpretation;
    f.chat = chat;
    // The first message is the context of the same reading and family as a user message, so the
    // rows need not spell it out.
    expected.prepend(u"user: "_s + Prompt::context(f, { b }));
    QCOMPARE(describe(Prompt::forChat(f, { b }, u"Und nun?"_s)), expected);
}

// The clipboard text is one string: the German system prompt from the fixture, a heading line,
// then the context.
void TestPrompt::clipboard()
{
    const auto b = base();
    const auto f = followUp(b);
    const auto text = Prompt::forClipboard(f, { b });
    QCOMPARE(text, fixture(u"system_de.txt"_s) + u"\n\nHIER IST MEINE LEGUNG\n\n"_s + Prompt::context(f, { b }));
    // Together with the order check below this shows that the system prompt with its handbook
    // comes first and the user's reading after it.
    QVERIFY(text.startsWith(u"Du deutest Lenormandkarten warmherzig"_s));
    QVERIFY(text.indexOf(u"Wichtige Paare"_s) < text.indexOf(u"HIER IST MEINE LEGUNG"_s));
}

// The user's notes, on the reading or on one of its family, reach no prompt.
void TestPrompt::notesStayWithTheUser()
{
    // Both readings get a note with the same prefix, so a single search finds either.
    auto b = base();
    auto f = followUp(b);
    b.notes = u"Notiz-der-Basis"_s;
    f.notes = u"Notiz-der-Vertiefung"_s;
    // Covers context and clipboard texts and every message list, with each reading in turn as the
    // current one.
    QStringList sent { Prompt::context(f, { b }), Prompt::forClipboard(f, { b }), Prompt::context(b, { f }) };
    for (const auto& messages : { Prompt::forInterpretation(f, { b }), Prompt::forChat(f, { b }, u"Und?"_s),
             Prompt::forChat(b, { f }, u"Und?"_s) })
        sent += describe(messages);
    for (const auto& text : sent)
        QVERIFY2(!text.contains(u"Notiz-der"_s), qPrintable(text));
}

// A Grand Tableau with the Woman in the top left corner and the Rider in her house 29; every other card in its own.
static Reading tableau()
{
    // Cards 1 to 36 in order, then indices 0 and 28 swap: position 1 holds card 29, the Woman, and
    // position 29 holds card 1, the Rider.
    QList<qint64> cards;
    for (qint64 n = 1; n <= 36; ++n)
        cards.append(n);
    cards.swapItemsAt(0, 28);
    // In a 9 × 4 tableau row 1 is positions 1 to 9, which the expected row line below lists.
    return *Reading::fromSpread(Spread::Kind::Tableau9x4, cards, u"Wohin führt mich das Jahr?"_s);
}

// The facts are checked line by line, not as a whole text, so their order among themselves is
// free.
void TestPrompt::spreadsAreReadFromFacts()
{
    const auto reading = tableau();
    const auto text = Prompt::readingText(reading);
    // The computed section follows the plain cards text after one blank line.
    QVERIFY(text.startsWith(reading.cardsText() + u"\n\nBerechnete Lage:\n"_s));
    const auto lines = text.split(u'\n');
    // Each expected line must appear as a whole line of the text.
    for (const auto& line : {
             u"Legeart: Große Tafel 9 × 4"_s,
             u"Reihe 1: Die Dame, Der Klee, Das Schiff, Das Haus, Der Baum, Die Wolken, Die Schlange, Der Sarg, "
             u"Der Blumenstrauß"_s,
             u"Personenkarte: Die Dame"_s,
             u"Personenkarte Die Dame liegt auf Position 1 in Haus 1 (Der Reiter). Abstand zur Personenkarte, in "
             u"Reihen und Spalten gezählt: berührt ist 1, nah ist 2, fern ist 3 oder mehr."_s,
             u"berührt: Der Klee, Die Sense, Die Ruten"_s,
             u"nah: Das Schiff, Die Vögel, Der Turm, Der Park, Der Berg"_s,
             u"Darunter (was wirklich ist): Die Sense, Der Turm, Der Herr"_s,
             u"Rösselsprung: Die Vögel, Der Park"_s,
             u"Diagonale nach rechts unten: Die Ruten, Der Berg, Die Sonne"_s,
             u"Spiegelung an der mittleren Spalte: Der Blumenstrauß"_s,
             u"Spiegelung an der mittleren Reihe: Der Herr"_s,
             u"Spiegelung durch die Mitte: Das Kreuz"_s,
             u"Häuserkette: Haus 1 (Der Reiter): Die Dame → Haus 29 (Die Dame): Der Reiter"_s,
             u"Ecken: Die Dame, Der Blumenstrauß, Der Herr, Das Kreuz"_s,
             u"Häuser (Position und Haus haben dieselbe Nummer):"_s,
             u"Haus 1 (Der Reiter): Die Dame"_s,
             u"Haus 2 (Der Klee): Der Klee (im eigenen Haus)"_s,
             u"Haus 36 (Das Kreuz): Das Kreuz (im eigenen Haus)"_s,
         })
        QVERIFY2(lines.contains(line), qPrintable(line));
    // A tableau has no quintessence, so the word must not appear anywhere in its text.
    QVERIFY(!text.contains(u"Quintessenz"_s));

    // The reading task of the spread; the chat keeps its task, and the clipboard carries the spread's.
    const auto system = Prompt::system(false, reading);
    QVERIFY(system != Prompt::system(false));
    QVERIFY(system.contains(u"eine Große Tafel aus allen 36 Karten"_s));
    QVERIFY(system.contains(u"„Berechnete Lage“"_s));
    // Everything from the handbook heading on is shared with the plain prompt, so only the part
    // before it differs.
    QVERIFY(system.endsWith(Prompt::system(false).mid(Prompt::system(false).indexOf(u"LENORMAND-HANDBUCH"_s))));
    QCOMPARE(Prompt::system(true, reading), Prompt::system(true));
    QCOMPARE(Prompt::context(reading, {}), u"AKTUELLE LEGUNG\n"_s + text);
    // The clipboard carries the spread's system prompt, not the plain one, ahead of the context.
    QCOMPARE(Prompt::forClipboard(reading, {}), system + u"\n\nHIER IST MEINE LEGUNG\n\nAKTUELLE LEGUNG\n"_s + text);

    // A follow-up of three cards to a tableau: the family carries the tableau's facts, the task is for three cards.
    const auto three = followUp(reading);
    QCOMPARE(Prompt::context(three, { reading }),
        u"Zu diesem Thema gibt es bereits weitere Legungen:\n\nGRUNDLEGUNG\n"_s + text
            + u"\n\nAKTUELLE LEGUNG (Vertiefung zur Grundlegung)\n"_s + three.cardsText());
    QCOMPARE(Prompt::system(false, three), Prompt::system(false));

    // The line and the square are read from their fixed places; their centre is the focus.
    const auto line = *Reading::fromSpread(Spread::Kind::Line5, { 29, 3, 14, 1, 2 }, {});
    // The computed section is the last block after a blank line, so the text is split on blank
    // lines and the last part taken.
    const auto lineFacts = Prompt::readingText(line).split(u"\n\n"_s).last();
    QCOMPARE(lineFacts,
        u"Berechnete Lage:\nMitte: Der Fuchs\nPaar 1 + 2: Die Dame, Das Schiff\nPaar 2 + 3: Das Schiff, Der Fuchs\n"
        u"Paar 3 + 4: Der Fuchs, Der Reiter\nPaar 4 + 5: Der Reiter, Der Klee\nSpiegelpaar 1 + 5: Die Dame, Der Klee\n"
        u"Spiegelpaar 2 + 4: Das Schiff, Der Reiter"_s);
    QVERIFY(Prompt::system(false, line).contains(u"eine Reihe aus fünf Karten"_s));
    // Cards 1 to 9 in rows of three: position 5 is the centre, positions 1 to 3 the top row, and
    // one diagonal runs 3, 5, 7.
    const auto square = *Reading::fromSpread(Spread::Kind::Square9, { 1, 2, 3, 4, 5, 6, 7, 8, 9 }, {});
    const auto squareText = Prompt::readingText(square);
    QVERIFY(squareText.contains(u"\nPosition 5 (was wirklich ist · Gegenwart): Der Baum\n"_s));
    QVERIFY(squareText.contains(u"\nObere Reihe (Gedanken): Der Reiter, Der Klee, Das Schiff\n"_s));
    QVERIFY(squareText.endsWith(u"\nDiagonale 3 – 5 – 7: Das Schiff, Der Baum, Die Schlange"_s));
    QVERIFY(Prompt::system(false, square).contains(u"ein Quadrat aus neun Karten"_s));

    // A spread this version does not know is sent as its cards by position, with the task of three cards.
    auto unknown = line;
    unknown.spread = u"pentagram"_s;
    QCOMPARE(Prompt::readingText(unknown), unknown.cardsText());
    QVERIFY(unknown.cardsText().contains(u"\nLegeart: pentagram\n"_s));
    QCOMPARE(Prompt::system(false, unknown), Prompt::system(false));
}

// Three cards laid from one's own deck say so on the screen and in the exports, never to the model.
void TestPrompt::threeCardsStayAsTheyWere()
{
    const auto drawn = *Reading::fromDeck({ 5, 17, 30 }, u"Thema"_s);
    // The last argument marks the cards as the user's own; id and date are then copied so the two
    // readings differ only in how they were laid.
    auto own = *Reading::fromSpread(Spread::Kind::Three, { 5, 17, 30 }, u"Thema"_s, std::nullopt, true);
    own.id = drawn.id;
    own.date = drawn.date;
    QVERIFY(own.isOwnCards());
    // The mark changes nothing in readingText, context, clipboard or system prompt.
    QCOMPARE(Prompt::readingText(own), drawn.cardsText());
    QCOMPARE(Prompt::context(own, {}), Prompt::context(drawn, {}));
    QCOMPARE(Prompt::forClipboard(own, {}), Prompt::forClipboard(drawn, {}));
    QCOMPARE(Prompt::system(false, own), Prompt::system(false));
}

int main(int argc, char* argv[])
{
    // The application object must exist before the localization can be installed on it.
    QCoreApplication app(argc, argv);
    // Isolation comes before the language is set and the localization is installed.
    TestSupport::isolate();
    // German is preferred, so every text the program adds to the prompts is German.
    TestSupport::setPreferredLanguages({ u"de"_s });
    Localization::install(app);
    TestPrompt test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_prompt.moc"
