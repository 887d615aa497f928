// The prompts and exports after a start in English: English fixed texts, English labels from the catalogue, and
// dates in English.

#include "ai/prompt.h"
#include "cards/reading.h"
#include "journal/readingexport.h"
#include "platform/languages.h"
#include "platform/localization.h"
#include "support/isolation.h"

#include <QFile>
#include <QTest>

// The same checks as the German test, run after English is set as the preferred language.
class TestPromptEnglish : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void systemPrompt();
    void contextLabels();
    void spreadFacts();
    void exportsWithoutGerman();
    void localeFollowsTheInterface();
};

// Reads a fixture as UTF-8; a failed open gives an empty string, which systemPrompt checks before
// comparing.
static QString fixture(const QString& name)
{
    QFile file(QStringLiteral(VELAMORA_FIXTURES "/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void TestPromptEnglish::systemPrompt()
{
    // The English reading prompt must equal this fixture exactly.
    const auto expected = fixture(u"system_en.txt"_s);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(Prompt::system(false), expected);

    const auto reading = Prompt::system(false).split(u'\n');
    const auto chat = Prompt::system(true).split(u'\n');
    // No fixed line count here: only that both variants have the same number of lines and differ
    // at index 4 alone.
    QCOMPARE(chat.size(), reading.size());
    for (qsizetype i = 0; i < reading.size(); ++i) {
        if (i != 4)
            QCOMPARE(chat[i], reading[i]);
    }
    QCOMPARE(chat[4],
        u"Your task: talk with the person about the interpretation of their reading. Answer what they ask, usually in "
        u"60 to 180 words. If they suggest another interpretation, test it seriously against the cards: say what "
        u"supports it and what speaks against it, and change your interpretation if theirs fits better. Do not agree "
        u"merely out of politeness. If these cards cannot answer a question, say so and suggest a follow-up reading "
        u"with a specific question."_s);
}

void TestPromptEnglish::contextLabels()
{
    // A family laid in German: its question stays German, everything the program adds speaks English.
    auto base = *Reading::fromNumbers({ 12, 7, 3, 45, 9, 21 }, u"Wie wird mein neuer Job?"_s);
    base.interpretation = u"Der Anfang."_s;
    base.chat = QList<ChatMessage> { { ChatMessage::Role::user, u"Why?"_s },
        { ChatMessage::Role::assistant, u"Because."_s } };
    auto followUp = *Reading::fromDeck({ 5, 17, 30 }, u"Und im Team?"_s);
    followUp.parentID = base.id;

    // The system prompt sends the model to "Cards drawn"; the reading block must carry that very name.
    QVERIFY(base.cardsText().contains(u"\nCards drawn:\n"_s));
    // With the follow-up current, the base appears as BASE READING with interpretation and
    // conversation; "Me" is the user, "You" the assistant.
    QCOMPARE(Prompt::context(followUp, { base }),
        u"There are already other readings on this topic:\n\nBASE READING\n"_s + base.cardsText()
            + u"\n\nInterpretation at the time:\nDer Anfang.\n\nConversation about it:\nMe: Why?\nYou: Because."
              u"\n\nCURRENT READING (follow-up to the base reading)\n"_s
            + followUp.cardsText());
    // With the base current, the follow-up has neither interpretation nor chat, so only its cards
    // follow its label.
    QCOMPARE(Prompt::context(base, { followUp }),
        u"There are already other readings on this topic:\n\nFOLLOW-UP READING\n"_s + followUp.cardsText()
            + u"\n\nCURRENT READING\n"_s + base.cardsText());
    // With an empty family the context starts directly with the current reading, without the
    // other-readings heading.
    QCOMPARE(Prompt::forClipboard(base, {}),
        Prompt::system(false) + u"\n\nHERE IS MY READING\n\nCURRENT READING\n"_s + base.cardsText());

    // The user's own words keep their language; the heading speaks English.
    QCOMPARE(Prompt::context(base, {}, { { 13, u"Mein Neffe"_s } }),
        u"CURRENT READING\n"_s + base.cardsText()
            + u"\n\nMY OWN MEANINGS OF THESE CARDS (this is how I read them myself, take it into account in your "
              u"interpretation)\nThe Child: Mein Neffe"_s);
    // A single-card reading: its system prompt carries a daily-card task and ends with the
    // handbook's last line, and its context lists card 31 as The Sun.
    const auto daily = *Reading::dailyCard(31);
    QVERIFY(
        Prompt::system(false, daily).contains(u"\n\nYour task: interpret the daily card as an impulse for today."_s));
    QVERIFY(Prompt::system(false, daily).endsWith(u"\nCross: burden, fate, trial, faith, meaning."_s));
    QVERIFY(Prompt::context(daily, {}).endsWith(u"Cards drawn:\nDaily card: The Sun"_s));
}

// The spread tasks send the model to "Computed layout"; the facts must carry that very heading, in English words.
void TestPromptEnglish::spreadFacts()
{
    // Cards 1 to 36 in order; in the 8 × 4 + 4 layout the last four, The Key to The Cross, are the
    // cards of fate.
    QList<qint64> cards;
    for (qint64 n = 1; n <= 36; ++n)
        cards.append(n);
    const auto tableau = *Reading::fromSpread(Spread::Kind::Tableau8x4Plus4, cards, u"Wohin?"_s);
    // The task names the heading "Computed layout", and the facts must carry that same line so the
    // model finds it.
    QVERIFY(Prompt::system(false, tableau).contains(u"only from the section \"Computed layout\""_s));
    const auto lines = Prompt::readingText(tableau).split(u'\n');
    for (const auto& line : {
             u"Spread: Grand Tableau 8 × 4 + 4"_s,
             u"Cards drawn:"_s,
             u"Cards of fate: The Key, The Fish, The Anchor, The Cross"_s,
             u"Significator: The Woman"_s,
             u"Computed layout:"_s,
             u"touching: The Garden, The Mountain, The Crossroads, The Man, The Lilies"_s,
             u"Knight's move: The Birds, The Fox, The Tower, The Mice"_s,
             u"House chain: House 29 (The Woman): The Woman"_s,
             u"House 29 (The Woman): The Woman (in its own house)"_s,
         })
        QVERIFY2(lines.contains(line), qPrintable(line));
    // The first nine cards as a square: position 1 holds card 1, The Rider.
    const auto square = *Reading::fromSpread(Spread::Kind::Square9, cards.first(9), {});
    QVERIFY(Prompt::readingText(square).contains(u"\nPosition 1 (thoughts · past): The Rider\n"_s));
    QVERIFY(Prompt::system(false, square).contains(u"a square of nine cards"_s));
}

// Nothing German but what the user wrote: labels, headings, the date and its month.
void TestPromptEnglish::exportsWithoutGerman()
{
    auto reading = *Reading::fromDeck({ 1, 2, 3 }, u"Where next?"_s);
    // A December date, so the month name shows whether it comes from the English locale.
    reading.date = Reading::referenceSeconds(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
    reading.interpretation = u"# Overview\n\nFine."_s;
    reading.notes = u"It came true."_s;
    reading.chat
        = QList<ChatMessage> { { ChatMessage::Role::user, u"And?"_s }, { ChatMessage::Role::assistant, u"Yes."_s } };
    const auto texts
        = { ReadingExport::markdown(reading, {}), ReadingExport::journalMarkdown({ reading }, reading.dateTime()) };
    // Both the single export and the journal export must contain the English month and the English
    // notes heading.
    for (const auto& text : texts) {
        QVERIFY2(text.contains(u"December"_s), qPrintable(text));
        QVERIFY2(text.contains(u"Notes"_s), qPrintable(text));
        // Any of these German words in an export fails the test, with the word and the whole text
        // in the message.
        for (const auto german : { u"Dezember", u"Karten", u"Deutung", u"Rechenweg", u"Gespräch", u"Notizen", u"Thema",
                 u"Quintessenz", u"Wurzel", u"Legung", u"Tagebuch", u"Exportiert", u"Ich:", u"KI:" })
            QVERIFY2(!text.contains(QStringView(german)), qPrintable(QStringView(german).toString() + u'\n' + text));
    }
}

void TestPromptEnglish::localeFollowsTheInterface()
{
    // With the flag set on a German system locale the language turns English, while the
    // measurement system of the region stays metric.
    const auto english = Lang::locale(QLocale(QLocale::German, QLocale::Germany), true);
    QCOMPARE(english.language(), QLocale::English);
    // The region's paper and measures stay.
    QCOMPARE(english.measurementSystem(), QLocale::MetricSystem);
    QCOMPARE(english.toString(QDate(2026, 3, 1), u"MMMM"_s), u"March"_s);
    // Without the flag the language is German even on an English system locale, and an Austrian
    // locale keeps its territory.
    QCOMPARE(Lang::locale(QLocale(QLocale::English, QLocale::UnitedStates), false).language(), QLocale::German);
    QCOMPARE(Lang::locale(QLocale(QLocale::German, QLocale::Austria), false).territory(), QLocale::Austria);
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    TestSupport::isolate();
    // English is preferred, so the program's texts come from the English catalogue.
    TestSupport::setPreferredLanguages({ u"en"_s });
    Localization::install(app);
    TestPromptEnglish test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_prompt_english.moc"
