/*
 * Tests how readings leave and enter the journal: Markdown for one reading with its family and for
 * the whole journal, escaping of user text and of model text, export file names, and JSON import
 * with merging into a Journal. Helpers at the top build readings from one fixed deck, read and
 * write files, and check that fragments appear in a given order. QTest calls init before every
 * test function and data row, and it raises m_run, so each run works in a fresh numbered subfolder
 * of one temporary directory. main isolates the environment and prefers German, so the expected
 * German texts and messages match.
 */
#include "journal/journal.h"
#include "journal/journalimport.h"
#include "journal/readingexport.h"
#include "platform/localization.h"
#include "support/isolation.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <sys/stat.h>

namespace {

// Builds a reading from the fixed deck 5, 17, 30 and then sets its date and parent. The
// dereference assumes fromDeck accepts these cards. Passing a parent makes the reading a follow-up
// of that id.
Reading reading(const QString& question, double date, const std::optional<QUuid>& parent = std::nullopt)
{
    auto r = *Reading::fromDeck({ 5, 17, 30 }, question);
    r.date = date;
    r.parentID = parent;
    return r;
}

// Keeps the readings' order, so a comparison with a QStringList checks both membership and order.
QStringList questions(const QList<Reading>& readings)
{
    QStringList list;
    for (const auto& r : readings)
        list.append(r.question);
    return list;
}

// Gives an empty array when the file cannot be opened. The tests compare this before and after an
// import to show that the file was only read.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The parent folder is made first, because each run's numbered subfolder does not exist yet. The
// result is true only when the open succeeds and every byte is written.
bool write(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Where each of the texts starts in `text`; -1 for one that is missing.
QList<qsizetype> positions(const QString& text, const QStringList& parts)
{
    QList<qsizetype> at;
    for (const auto& part : parts)
        at.append(text.indexOf(part));
    return at;
}

// True only when every position was found and each is strictly greater than the one before. For
// example, {3, 10, 25} passes, while {3, 3} and {3, -1} fail. An empty list passes.
bool ascending(const QList<qsizetype>& list)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i] < 0 || (i > 0 && list[i] <= list[i - 1]))
            return false;
    return true;
}

}

// Each private slot is one test function, and a slot ending in _data supplies the rows for the
// test of the same name.
class TestTransfer : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Number of the current run's subfolder; raised by init, and once more per pass in hugeFile.
    int m_run = 0;

    // With m_run 3 and name "export.json", this gives "<temporary dir>/3/export.json".
    QString path(const QString& name) { return m_dir.filePath(u"%1/%2"_s.arg(m_run).arg(name)); }
    // The current run's journal file, as the local file URL that Journal takes.
    QUrl journalUrl() { return QUrl::fromLocalFile(path(u"Velamora/tagebuch.json"_s)); }

private Q_SLOTS:
    // A fresh subfolder for each run keeps journals and files of earlier tests out of the way.
    void init() { ++m_run; }

    // Everything the reading screen shows, in its order, then the family's follow-ups, oldest first. The model's
    // headings lie below the section's.
    void markdownOfAFamily()
    {
        // The expected lines below name the cards these six numbers give, the way they were drawn
        // ("Sechs Zahlen") and their calculation in a fenced block.
        auto base = *Reading::fromNumbers({ 12, 7, 3, 45, 9, 21 }, u"Wie wird mein neuer Job?"_s);
        // Under the level 2 section "## Deutung", this "##" heading is expected as "####": the
        // heading is shifted down by the section's level.
        base.interpretation = u"## Überblick\n\nDas **Kind** steht für einen Neuanfang."_s;
        // The user's "# Kein Titel" line must not become a heading. It is expected as "\# Kein
        // Titel", and the line before it ends with two spaces so the line break holds.
        base.notes = u"Es kam anders.\n# Kein Titel"_s;
        // The user's asterisks are expected escaped, while the assistant's keep their Markdown
        // emphasis.
        base.chat = QList<ChatMessage> { { ChatMessage::Role::user, u"Und *danach*?"_s },
            { ChatMessage::Role::assistant, u"Die Sense: ein *schneller* Schnitt."_s } };
        // Both follow-ups point at base. Their later dates put them under "## Vertiefungen" in the
        // order first, second.
        const auto first = reading(u"Erste Vertiefung"_s, base.date + 10, base.id);
        const auto second = reading(u"Zweite Vertiefung"_s, base.date + 20, base.id);

        // The second argument holds the reading's relatives, listed at the end.
        const auto text = ReadingExport::markdown(base, { first, second });
        // Every fragment must be found, and each after the previous one. A missing fragment gives
        // -1 and fails, and the whole text is printed on failure.
        QVERIFY2(ascending(positions(text,
                     { u"# Wie wird mein neuer Job?"_s, ReadingExport::dateLine(base.dateTime()),
                         u"**Thema:** Wie wird mein neuer Job?"_s, u"**Art der Legung:** Sechs Zahlen"_s,
                         u"## Karten"_s, u"- **Vergangenheit · Impuls:** \U0001F9D2 Das Kind (13)"_s,
                         u"- **Gegenwart · Fokus:** "_s, u"- **Zukunft · Tendenz:** "_s, u"- **Quintessenz:** "_s,
                         u"Die Sterne (16)"_s, u"- **Tiefere Wurzel:** "_s, u"Die Schlange (7)"_s,
                         u"## Rechenweg\n\n```\nKarte 1: 12 × 7 = 84 | 84 mod 36"_s,
                         u"Tiefere Wurzel: Quersumme von 16 = 7 | Karte 7 (Die Schlange)\n```"_s,
                         u"## Deutung\n\n#### Überblick\n\nDas **Kind** steht für einen Neuanfang."_s, u"## Gespräch"_s,
                         u"**Ich:** Und \\*danach\\*?"_s, u"**KI:**\n\nDie Sense: ein *schneller* Schnitt."_s,
                         u"## Notizen\n\nEs kam anders.  \n\\# Kein Titel\n"_s, u"## Vertiefungen"_s,
                         u"### Erste Vertiefung"_s, u"### Zweite Vertiefung"_s })),
            qPrintable(text));
        // A text file's one line feed at the end.
        QVERIFY(text.endsWith(u"\n"_s) && !text.endsWith(u"\n\n"_s));
        // Nobody is named where the reading does not know who wrote it.
        QVERIFY(text.contains(u"Die Sense: ein *schneller* Schnitt.\n\n## Notizen"_s));

        // Who wrote the shown version and each answer, under each; the line of a new version in the conversation.
        auto versioned = base;
        // Adds a new version, which becomes the shown interpretation together with its source. The
        // expected lines put the escaped, italic source line under it.
        versioned.addVersion(u"Zweite Deutung."_s, { u"Claude"_s, u"claude-sonnet-4-5"_s, 787654321 });
        // A chat entry of versionKind shows up in italics as the line that marks a new version.
        versioned.chat->append({ ChatMessage::Role::assistant, u"Neue Deutung mit Claude · claude-sonnet-4-5"_s,
            { u"Claude"_s, u"claude-sonnet-4-5"_s, 787654321 }, ChatMessage::versionKind() });
        // An answer that knows its source gets "*MLX · gemma-4*" under it, even without the third
        // field.
        versioned.chat->append({ ChatMessage::Role::assistant, u"Und *so*."_s, { u"MLX"_s, u"gemma-4"_s, {} } });
        // No relatives, so no follow-up section.
        const auto withSources = ReadingExport::markdown(versioned, {});
        QVERIFY2(
            ascending(positions(withSources,
                { u"## Deutung\n\nZweite Deutung.\n\n*"_s + ReadingExport::escaped(versioned.sourceLine()) + u"*\n"_s,
                    u"*Neue Deutung mit Claude · claude-sonnet-4-5*"_s, u"Und *so*.\n\n*MLX · gemma-4*"_s })),
            qPrintable(withSources));
        QVERIFY(!withSources.contains(u"Das **Kind**"_s)); // the earlier version is not the interpretation now

        // A follow-up names its base and lists the other follow-ups, never itself.
        const auto ofFirst = ReadingExport::markdown(first, { base, second });
        QVERIFY(ofFirst.startsWith(u"# Erste Vertiefung\n"_s));
        QVERIFY(ofFirst.contains(u"**Vertiefung zu:** Wie wird mein neuer Job?"_s));
        QVERIFY(ofFirst.contains(u"### Zweite Vertiefung"_s));
        QVERIFY(!ofFirst.contains(u"### Erste Vertiefung"_s));
        // first has no interpretation, so a placeholder line stands in its place.
        QVERIFY(ofFirst.contains(u"*Noch keine Deutung.*"_s));
        // first has no chat, so there is no conversation section at all.
        QVERIFY(!ofFirst.contains(u"## Gespräch"_s));
    }

    // What the user typed reads as typed in every Markdown viewer, and cannot break the document's structure.
    void userTextIsEscaped_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("expected");
        // Emphasis and link brackets each get a backslash, and the parentheses are left as they
        // are.
        QTest::newRow("emphasis and links") << u"*Job* oder [Umzug](x)"_s << u"\\*Job\\* oder \\[Umzug\\](x)"_s;
        // Angle brackets are escaped, and so is the "&" of "&amp;", so it stays literal text. The
        // lone "&" stays as typed.
        QTest::newRow("html and entities") << u"<b>fett</b> &amp; & mehr"_s << u"\\<b\\>fett\\</b\\> \\&amp; & mehr"_s;
        // Heading, list and quote markers at the start of a line are escaped. Each line break
        // becomes two spaces plus a line feed, a hard break.
        QTest::newRow("heading and list lines")
            << u"A\n# B\n- C\n2. D\n> E"_s << u"A  \n\\# B  \n\\- C  \n2\\. D  \n\\> E"_s;
        // Digits and a question mark are left alone.
        QTest::newRow("plain") << u"Wie wird mein Jahr 2027?"_s << u"Wie wird mein Jahr 2027?"_s;
    }
    void userTextIsEscaped()
    {
        QFETCH(QString, question);
        QFETCH(QString, expected);
        // The date is 1 only so that the reading has one; it plays no part here.
        const auto text = ReadingExport::markdown(reading(question, 1), {});
        // The topic line ends with a hard break, two spaces before the line feed.
        QVERIFY2(text.contains(u"**Thema:** "_s + expected + u"  \n"_s), qPrintable(text));
        // The heading stays one line.
        QVERIFY(text.startsWith(u"# "_s + ReadingExport::escaped(question) + u"\n\n"_s));
    }

    // Steps holding a fence of their own still end inside the block.
    void stepsKeepTheirFence()
    {
        // A step made of four backticks would close a fence of four. The export is expected to use
        // a fence of five around it.
        auto r = reading(u"X"_s, 1);
        r.steps = QStringList { u"````"_s };
        QVERIFY(ReadingExport::markdown(r, {}).contains(u"`````\n````\n`````"_s));
    }

    // The model's Markdown reads the same in a viewer, but loads nothing, runs nothing and cannot swallow the rest of
    // the file.
    void modelTextIsMadeSafe_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Adds a row whose expected output is its input.
        const auto same = [](const char* name, const QString& text) { QTest::newRow(name) << text << text; };
        // Headings, emphasis and an https link pass unchanged.
        same("plain Markdown",
            u"## Überblick\n\nDas **Kind** steht für *Neues*, siehe [Quelle](https://example.org)."_s);
        // mailto links and in-page anchors pass unchanged.
        same("mail and anchor", u"[Schreib mir](mailto:a@example.org) oder [oben](#karten)"_s);
        // Tags inside inline code and inside a fenced block stay as they are, because viewers show
        // them as code.
        same("tags in code", u"`<b>` bleibt, ``a ` <i>`` auch\n\n```html\n<img src=\"x\">\n```"_s);
        // Already escaped text is not escaped a second time.
        same("escaped already", u"\\<b> und \\![a]"_s);
        // Lone comparison signs are left as they are.
        same("comparison", u"3 < 5 und 5 > 3"_s);
        // An unclosed fence gets a closing fence of the same kind at the end.
        QTest::newRow("open fence") << u"Text\n```python\nprint(1)"_s << u"Text\n```python\nprint(1)\n```"_s;
        // The inner ``` and the three-tilde line do not close the four-tilde fence, so "~~~~" is
        // appended.
        QTest::newRow("open tilde fence") << u"~~~~\n```\n<b>\n~~~"_s << u"~~~~\n```\n<b>\n~~~\n~~~~"_s;
        // Only the opening "<" of each tag gets a backslash, which is enough to keep viewers from
        // taking it as HTML.
        QTest::newRow("html") << u"<img src=\"http://x.example/p.png\"> und <b>fett</b>"_s
                              << u"\\<img src=\"http://x.example/p.png\"> und \\<b>fett\\</b>"_s;
        // An HTML comment opener is escaped, so it cannot hide everything after it.
        QTest::newRow("comment") << u"Vorher <!-- alles danach"_s << u"Vorher \\<!-- alles danach"_s;
        // An autolink with a script scheme is escaped at its "<".
        QTest::newRow("autolink") << u"<javascript:alert(1)>"_s << u"\\<javascript:alert(1)>"_s;
        // The link text stays, but "](" is broken by escaping "]" and "(", so no link forms.
        QTest::newRow("script link") << u"[Klick](javascript:alert(1))"_s << u"[Klick\\]\\(javascript:alert(1))"_s;
        // file: and data: links are broken in the same way, even with a space before the target.
        QTest::newRow("file and data links") << u"[a](file:///etc/passwd) [b]( data:text/html,x)"_s
                                             << u"[a\\]\\(file:///etc/passwd) [b\\]\\( data:text/html,x)"_s;
        // An entity inside the scheme does not let the link through.
        QTest::newRow("entity in the scheme") << u"[x](jav&#97;script:y)"_s << u"[x\\]\\(jav&#97;script:y)"_s;
        // A relative link is broken too, unlike the https, mailto and anchor links of the rows
        // above.
        QTest::newRow("relative link") << u"[x](../tagebuch.json)"_s << u"[x\\]\\(../tagebuch.json)"_s;
        // The "[" after "!" is escaped, so no image is loaded, even from https.
        QTest::newRow("image") << u"![Bild](https://x.example/p.png)"_s << u"!\\[Bild](https://x.example/p.png)"_s;
        // The file: link definition is broken at its "[", while the https definition stays.
        QTest::newRow("definition") << u"[1]: file:///etc/passwd\n[2]: https://example.org"_s
                                    << u"\\[1]: file:///etc/passwd\n[2]: https://example.org"_s;
    }
    void modelTextIsMadeSafe()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // With no level given, the model's headings are not shifted.
        QCOMPARE(ReadingExport::modelText(text), expected);
    }

    // A model's headings under a section of level 3: "#" becomes "####", never above the section, at most Markdown's
    // deepest; underlined headings too; code and what only looks like a heading stay as they are.
    void modelHeadingsAreNested_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // With section level 3, "#" becomes "####" and "##" becomes "#####".
        QTest::newRow("levels") << u"# Eins\n\n## Zwei\ntext"_s << u"#### Eins\n\n##### Zwei\ntext"_s;
        // "###" becomes "######", and "######" would become level 9 but stays at 6, Markdown's
        // deepest.
        QTest::newRow("deepest") << u"### Drei\n###### Sechs"_s << u"###### Drei\n###### Sechs"_s;
        // An "=====" underline counts as level 1 and becomes "####". A "---" underline counts as
        // level 2 and becomes "#####". The underline lines themselves are dropped.
        QTest::newRow("underlined") << u"Titel\n=====\n\nUnter\n---"_s << u"#### Titel\n\n##### Unter"_s;
        // "---" under a list item is not an underline, so it stays.
        QTest::newRow("rule after a list") << u"- a\n---"_s << u"- a\n---"_s;
        // A "#" line inside a fenced block is code and is left alone.
        QTest::newRow("code") << u"```\n# Kommentar\n```"_s << u"```\n# Kommentar\n```"_s;
        // "#" without a following space, or in the middle of a line, is no heading.
        QTest::newRow("hashtag") << u"#Liebe und   # mehr"_s << u"#Liebe und   # mehr"_s;
        // An indented heading is still shifted, and its indentation is kept.
        QTest::newRow("indented") << u"  ## Zwei"_s << u"  ##### Zwei"_s;
    }
    void modelHeadingsAreNested()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The 3 is the level of the section the text will sit under.
        QCOMPARE(ReadingExport::modelText(text, 3), expected);
    }

    // In the export, an answer's open code block ends before the rest of the document.
    void answersCannotSwallowTheExport()
    {
        auto r = reading(u"Frage"_s, 1);
        // The interpretation opens a ``` block and never closes it.
        r.interpretation = u"Deutung\n\n```\nCode ohne Ende <img src=x>"_s;
        // The answer opens a ~~~ block and never closes it.
        r.chat = QList<ChatMessage> { { ChatMessage::Role::user, u"Und?"_s },
            { ChatMessage::Role::assistant, u"~~~\noffen"_s } };
        const auto text = ReadingExport::markdown(r, {});
        // The interpretation's block is closed before the conversation heading, and its tag stays
        // inside the block unescaped.
        QVERIFY2(text.contains(u"Code ohne Ende <img src=x>\n```\n\n## Gespräch"_s), qPrintable(text));
        // The answer's block is closed at the very end, and the text still ends with one line
        // feed.
        QVERIFY2(text.endsWith(u"~~~\noffen\n~~~\n"_s), qPrintable(text));
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        // A name is the title, a space, the ISO date and then the extension.
        QTest::newRow("plain") << u"Wie wird mein Job"_s << u"Wie wird mein Job 2024-12-15.md"_s;
        // Forbidden characters are dropped and runs of white space collapse. For example, "<B> |
        // C*\D" first loses "<", ">", "|", "*" and "\", which leaves "B  CD", and that becomes "B
        // CD".
        QTest::newRow("forbidden characters")
            << u"Job? Ja/Nein: \"A\" <B> | C*\\D"_s << u"Job JaNein A B CD 2024-12-15.md"_s;
        // The line break and tab collapse into one space.
        QTest::newRow("line breaks and tabs") << u"Eins\n\tZwei"_s << u"Eins Zwei 2024-12-15.md"_s;
        // A title that is nothing but dots falls back to "Legung".
        QTest::newRow("dots only") << u"..."_s << u"Legung 2024-12-15.md"_s;
        // A leading dot is removed, so the file is not hidden.
        QTest::newRow("hidden file") << u".profil"_s << u"profil 2024-12-15.md"_s;
        // 200 characters are cut to 80.
        QTest::newRow("long") << QString(200, u'ä') << QString(80, u'ä') + u" 2024-12-15.md"_s;
        // The emoji does not fit beside 79 characters. It is dropped whole, and no half of it
        // stays.
        QTest::newRow("emoji at the cut") << QString(79, u'x') + u"🐎"_s << QString(79, u'x') + u" 2024-12-15.md"_s;
    }
    void fileNames()
    {
        QFETCH(QString, title);
        QFETCH(QString, expected);
        // The extension is passed without its dot.
        QCOMPARE(ReadingExport::fileName(title, QDate(2024, 12, 15), u"md"_s), expected);
    }

    // Newest first, follow-ups under their base oldest first, a follow-up without its base on its own; the work
    // reports progress and can be stopped.
    void journalMarkdown()
    {
        const auto a = reading(u"A"_s, 1);
        const auto b = reading(u"B"_s, 2);
        const auto b1 = reading(u"B1"_s, 3, b.id);
        const auto b2 = reading(u"B2"_s, 4, b.id);
        // A parent id that matches no reading here, so this reading is an orphan.
        const auto orphan = reading(u"Waise"_s, 5, QUuid::createUuid());
        // Dates run 5 down to 1, so the list is newest first, as the journal keeps it.
        const QList<Reading> newestFirst { orphan, b2, b1, b, a };
        const auto now = QDateTime(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);
        const auto text = ReadingExport::journalMarkdown(newestFirst, now);
        QVERIFY(text.startsWith(u"# Tagebuch\n"_s));
        // The orphan stands on its own. B is followed by B1 and then B2, oldest first, even though
        // they are passed newest first.
        QVERIFY2(ascending(positions(text, { u"## Waise"_s, u"## B\n"_s, u"### B1"_s, u"### B2"_s, u"## A\n"_s })),
            qPrintable(text));
        // Only Waise, B and A are level 2 headings. The follow-ups are level 3, and "# Tagebuch"
        // does not match.
        QCOMPARE(text.count(u"\n## "_s), 3);

        // The notes and the model's headings, below each reading's sections.
        auto noted = reading(u"Mit Notiz"_s, 1);
        noted.interpretation = u"# Überblick\n\nKlar."_s;
        noted.notes = u"Es kam anders."_s;
        const auto withNotes = ReadingExport::journalMarkdown({ noted }, now);
        // In the journal each reading's sections are level 3, so the model's "#" becomes "####".
        QVERIFY2(withNotes.contains(u"### Deutung\n\n#### Überblick\n\nKlar."_s), qPrintable(withNotes));
        // Notes get their own level 3 section.
        QVERIFY2(withNotes.contains(u"### Notizen\n\nEs kam anders.\n"_s), qPrintable(withNotes));

        QList<Reading> many;
        for (int i = 0; i < 1000; ++i)
            many.append(reading(QString::number(i), i));
        QList<qsizetype> reported;
        // The callback gets the number of readings done, and returning true lets the work go on.
        QVERIFY(!ReadingExport::journalMarkdown(many, now, [&](qsizetype done) {
            reported.append(done);
            return true;
        }).isEmpty());
        // Progress comes in steps during the work, not only once at the end.
        QVERIFY(reported.size() >= 10);
        // The last report counts all 1000 readings.
        QCOMPARE(reported.last(), 1000);
        // A callback that returns false stops the work, and the result is empty.
        QVERIFY(ReadingExport::journalMarkdown(many, now, [](qsizetype) { return false; }).isEmpty());
    }

    void summaries_data()
    {
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("known");
        QTest::addColumn<int>("unreadable");
        QTest::addColumn<QString>("expected");
        // Plural forms for every count.
        QTest::newRow("all three") << 12 << 3 << 2
                                   << u"12 Legungen übernommen, 3 waren schon da, 2 waren nicht lesbar."_s;
        // A count of one takes the singular in each part.
        QTest::newRow("ones") << 1 << 1 << 1 << u"1 Legung übernommen, 1 war schon da, 1 war nicht lesbar."_s;
        // Parts with zero are left out.
        QTest::newRow("only new") << 5 << 0 << 0 << u"5 Legungen übernommen."_s;
        // With nothing new, the first part reads "Keine Legung".
        QTest::newRow("nothing new") << 0 << 7 << 0 << u"Keine Legung übernommen, 7 waren schon da."_s;
    }
    void summaries()
    {
        QFETCH(int, added);
        QFETCH(int, known);
        QFETCH(int, unreadable);
        QFETCH(QString, expected);
        QCOMPARE(JournalImport::summary(added, known, unreadable), expected);
    }

    // New ids come in where their dates place them, known ids stay as the journal has them, and the file is only
    // read.
    void overlappingJournals()
    {
        const auto a = reading(u"A"_s, 10);
        const auto c = reading(u"C"_s, 30);
        Journal journal(journalUrl());
        journal.add(a);
        journal.add(c);
        // Same id as a, with a different question: it is known to the journal, and the journal's
        // version must win.
        auto changedA = a;
        changedA.question = u"A aus der Datei"_s;
        const auto b = reading(u"B"_s, 20);
        const auto d = reading(u"D"_s, 40);
        const auto file = path(u"export.json"_s);
        // The file holds two new readings and one known reading.
        QVERIFY(write(file, ReadingJson::encode({ d, changedA, b })));
        // Bytes and modification time are kept, so it can be checked afterwards that import never
        // wrote the file.
        const auto before = contents(file);
        const auto modified = QFileInfo(file).lastModified();

        const auto imported = JournalImport::read(file);
        QVERIFY(!imported.failure);
        QCOMPARE(imported.unreadable, 0);
        QSignalSpy changed(&journal, &Journal::readingsChanged);
        // b and d are added and changedA counts as known.
        const auto merge = journal.merge(imported.readings);
        QCOMPARE(merge.added, 2);
        QCOMPARE(merge.known, 1);
        // One change signal for the whole merge, not one per reading.
        QCOMPARE(changed.count(), 1);
        // Sorted by date, newest first: D 40, C 30, B 20, A 10. A keeps its own question.
        QCOMPARE(questions(journal.readings()), QStringList({ u"D"_s, u"C"_s, u"B"_s, u"A"_s }));
        // Writes to disk, so a second Journal on the same URL can read the result back.
        journal.flush();
        QCOMPARE(questions(Journal(journalUrl()).readings()), QStringList({ u"D"_s, u"C"_s, u"B"_s, u"A"_s }));
        QCOMPARE(contents(file), before);
        QCOMPARE(QFileInfo(file).lastModified(), modified);

        // The same file again brings nothing and writes nothing.
        QCOMPARE(journal.merge(JournalImport::read(file).readings).added, 0);
        // A merge that adds nothing emits no further signal.
        QCOMPARE(changed.count(), 1);
    }

    // A family whose base and follow-ups come from different files is whole again after both, in either order.
    void familySplitAcrossFiles_data()
    {
        QTest::addColumn<bool>("baseFirst");
        QTest::newRow("base first") << true;
        QTest::newRow("follow-ups first") << false;
    }
    void familySplitAcrossFiles()
    {
        QFETCH(bool, baseFirst);
        const auto base = reading(u"Basis"_s, 10);
        const auto f1 = reading(u"F1"_s, 20, base.id);
        const auto f2 = reading(u"F2"_s, 30, base.id);
        const auto baseFile = path(u"basis.json"_s);
        const auto followFile = path(u"vertiefungen.json"_s);
        QVERIFY(write(baseFile, ReadingJson::encode({ base })));
        // The follow-ups are written newest first.
        QVERIFY(write(followFile, ReadingJson::encode({ f2, f1 })));

        Journal journal(journalUrl());
        // The row decides which file is merged first.
        for (const auto& file : baseFirst ? QStringList { baseFile, followFile } : QStringList { followFile, baseFile })
            journal.merge(JournalImport::read(file).readings);
        // Newest first by date: F2 30, F1 20, Basis 10.
        QCOMPARE(questions(journal.readings()), QStringList({ u"F2"_s, u"F1"_s, u"Basis"_s }));
        // Merging does not give the base a parent.
        QVERIFY(!journal[base.id]->parentID);
        // The follow-ups of a base come oldest first.
        QCOMPARE(questions(journal.followUps(base.id)), QStringList({ u"F1"_s, u"F2"_s }));
        // Relatives of a follow-up are its base, then its siblings, without itself.
        QCOMPARE(questions(journal.related(f1)), QStringList({ u"Basis"_s, u"F2"_s }));
    }

    // Of a file that does not decode as a whole, every element that decodes on its own is recovered.
    void damagedArray_data()
    {
        const auto good1 = reading(u"Gut 1"_s, 1).toJson();
        const auto good2 = reading(u"Gut 2"_s, 2).toJson();
        auto noSteps = reading(u"Ohne Schritte"_s, 3).toJson();
        // Renames the steps key, so strict decoding of this element fails.
        noSteps.replace("\"steps\":", "\"stufen\":");
        auto badMode = reading(u"Falscher Modus"_s, 4).toJson();
        // Replaces the reading's way of drawing with a value decoding does not accept.
        badMode.replace("Mischen & Ziehen", "deck");
        // A question full of brackets and a quote inside a JSON string, which recovery must not
        // mistake for structure.
        auto braces = reading(u"Klammern { [ \" } ]"_s, 5).toJson();

        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("recovered");
        QTest::addColumn<int>("unreadable");
        QTest::newRow("strict decoding fails for two")
            << "[" + good1 + "," + noSteps + "," + badMode + "," + good2 + "]" << QStringList { u"Gut 1"_s, u"Gut 2"_s }
            << 2;
        // The half element at the cut is the one unreadable entry, and the bracket-filled reading
        // is recovered.
        QTest::newRow("cut off in the middle") << "[" + good1 + "," + braces + "," + good2.left(good2.size() / 2)
                                               << QStringList { u"Gut 1"_s, u"Klammern { [ \" } ]"_s } << 1;
        // A byte order mark and a space before "[", then 42, an empty slot and a stray string with
        // "}": three unreadable entries.
        QTest::newRow("garbage between readings")
            << "\xEF\xBB\xBF [" + good1 + ",42,,\"x\"}," + good2 + "]" << QStringList { u"Gut 1"_s, u"Gut 2"_s } << 3;
        // An empty array is no failure and brings nothing.
        QTest::newRow("empty array") << QByteArray("[]") << QStringList {} << 0;
    }
    void damagedArray()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, recovered);
        QFETCH(int, unreadable);
        const auto result = JournalImport::decode(data);
        // Losing elements does not count as a failure.
        QVERIFY(!result.failure);
        QCOMPARE(questions(result.readings), recovered);
        QCOMPARE(result.unreadable, qsizetype(unreadable));
    }

    // The JSON copy carries the own meanings of the cards in one file with the readings; without them it is the
    // journal's own list, as every copy was before, and such copies still import.
    void copyWithOwnMeanings()
    {
        const QList<Reading> readings { reading(u"B"_s, 2), reading(u"A"_s, 1) };
        // Without own meanings, the copy is exactly the plain encoding of the list.
        QCOMPARE(ReadingExport::journalCopy(readings), ReadingJson::encode(readings));
        // Meanings are keyed by card number, and the texts hold quotes and an emoji.
        const OwnMeanings::Texts own { { 7, u"Umweg \"über\" Oma"_s }, { 36, u"Last 🌙"_s } };
        const auto copy = ReadingExport::journalCopy(readings, own);
        // An object whose "cards" come first, each with its keys in the order meaning then number
        // and its quotes escaped.
        QVERIFY2(copy.startsWith("{\"cards\":[{\"meaning\":\"Umweg \\\"über\\\" Oma\",\"number\":7},")
                && copy.endsWith("]}"),
            copy.constData());
        // "readings" holds exactly the plain list encoding, so the copy ends with "}".
        QVERIFY(copy.contains(",\"readings\":" + ReadingJson::encode(readings) + '}'));

        const auto result = JournalImport::decode(copy);
        QVERIFY(!result.failure && !result.unreadableOwnMeanings);
        QCOMPARE(result.readings, readings);
        QCOMPARE(result.ownMeanings, own);
        const auto plain = JournalImport::decode(ReadingJson::encode(readings));
        QCOMPARE(plain.readings, readings);
        // A plain list has no own meanings and is not marked as having unreadable ones.
        QVERIFY(!plain.ownMeanings && !plain.unreadableOwnMeanings);

        // Through files and into a journal, as the import takes it in.
        const auto file = path(u"kopie.json"_s);
        QVERIFY(write(file, copy));
        Journal journal(journalUrl());
        const auto read = JournalImport::read(file);
        QCOMPARE(journal.merge(read.readings).added, 2);
        // The journal's own meanings merge separately from the readings, and both cards are new.
        QCOMPARE(journal.ownMeanings()->merge(*read.ownMeanings).added, 2);
        QCOMPARE(journal.ownMeanings()->texts(), own);
    }

    // A damaged copy gives what it still holds, as a damaged list does.
    void damagedCopy_data()
    {
        const auto good1 = reading(u"Gut 1"_s, 1).toJson();
        const auto good2 = reading(u"Gut 2"_s, 2).toJson();
        const auto cards = QByteArray(R"([{"meaning":"x","number":3}])");

        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("recovered");
        QTest::addColumn<bool>("hasOwnMeanings");
        QTest::addColumn<bool>("unreadableOwnMeanings");
        // The cut lies in the readings, so the cards before it are still read and Gut 1 is
        // recovered.
        QTest::newRow("cut off in the readings")
            << "{\"cards\":" + cards + ",\"readings\":[" + good1 + "," + good2.left(30) << QStringList { u"Gut 1"_s }
            << true << false;
        // A card without a meaning makes the own meanings unreadable and absent, while the
        // readings are still recovered.
        QTest::newRow("bad own meanings") << "{\"cards\":[{\"number\":99}],\"readings\":[" + good1 + "]}"
                                          << QStringList { u"Gut 1"_s } << false << true;
        // A byte order mark, white space, readings before cards and an unknown member whose string
        // holds "]}" are all taken in their stride.
        QTest::newRow("members in another order, with white space and more") << "\xEF\xBB\xBF { \"readings\" : ["
                + good2 + "] , \"version\":{\"a\":[1,\"]}\"]}, \"cards\" : " + cards
                + " }" << QStringList { u"Gut 2"_s } << true << false;
        // An object without cards has no own meanings and is not flagged.
        QTest::newRow("without cards") << "{\"readings\":[" + good1 + "," + good2 + "]}"
                                       << QStringList { u"Gut 1"_s, u"Gut 2"_s } << false << false;
    }
    void damagedCopy()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, recovered);
        QFETCH(bool, hasOwnMeanings);
        QFETCH(bool, unreadableOwnMeanings);
        const auto result = JournalImport::decode(data);
        QVERIFY(!result.failure);
        QCOMPARE(questions(result.readings), recovered);
        QCOMPARE(result.ownMeanings.has_value(), hasOwnMeanings);
        QCOMPARE(result.unreadableOwnMeanings, unreadableOwnMeanings);
    }

    void notAJournal_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("text") << QByteArray("Liebes Tagebuch, heute …");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("object") << QByteArray(R"({"id":"x"})");
        // A copy without a "readings" member is not a journal.
        QTest::newRow("copy without readings") << QByteArray(R"({"cards":[],"lesungen":[]})");
        QTest::newRow("copy of nothing") << QByteArray("{");
        // The length 10 is given because the literal holds NUL characters, which would otherwise
        // end it early.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10);
    }
    void notAJournal()
    {
        QFETCH(QByteArray, data);
        const auto file = path(u"datei.json"_s);
        QVERIFY(write(file, data));
        const auto result = JournalImport::read(file);
        QVERIFY(result.failure);
        QVERIFY(result.readings.isEmpty());
        // A failed import leaves the file untouched.
        QCOMPARE(contents(file), data);
        // A missing file fails with a message that names it.
        QVERIFY(JournalImport::read(path(u"fehlt.json"_s)).failure->contains(u"fehlt.json"_s));
    }

    // Only a regular file is read, and only up to the limit: a pipe, a device or a folder fails at once with a message
    // that names it, and so does a file too large to be a journal.
    void onlyRegularFilesWithinTheLimit_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        const auto notAFile = u"ist keine Datei, sondern ein Ordner, ein Gerät oder eine Pipe"_s;
        QTest::newRow("pipe") << u"pipe"_s << notAFile;
        // A link to a device whose reads never end.
        QTest::newRow("link to /dev/zero") << u"zero"_s << notAFile;
        QTest::newRow("folder") << u"folder"_s << notAFile;
        QTest::newRow("too large") << u"large"_s << u"ist größer als "_s;
    }
    void onlyRegularFilesWithinTheLimit()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const auto file = path(u"import.json"_s);
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        // A named pipe: opening it for reading blocks until a writer opens it.
        if (kind == u"pipe"_s)
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        else if (kind == u"zero"_s)
            QVERIFY(QFile::link(u"/dev/zero"_s, file));
        else if (kind == u"folder"_s)
            QVERIFY(QDir().mkdir(file));
        else
            QVERIFY(write(file, "[" + QByteArray(2000, ' ') + "]"));

        JournalImport::Result result;
        // Reads on another thread with no progress callback and a limit of 1000 bytes. A hang then
        // shows up as a timeout, not as a stuck test run. result is read only after the thread has
        // ended.
        std::unique_ptr<QThread> reader(QThread::create([&] { result = JournalImport::read(file, {}, 1000); }));
        reader->start();
        if (!reader->wait(20000)) {
            // A pipe holds the reader until someone opens its other end.
            QFile writer(file);
            if (writer.open(QIODevice::WriteOnly))
                writer.close();
            // The thread is joined before failing, so it is not destroyed while it is still
            // running.
            reader->wait();
            QFAIL("the import did not end by itself");
        }
        QVERIFY(result.failure);
        QVERIFY2(result.failure->contains(message), qPrintable(*result.failure));
        // The message names the file in the platform's native separators.
        QVERIFY(result.failure->contains(QDir::toNativeSeparators(file)));
        QVERIFY(result.readings.isEmpty());
    }

    // The journal that was moved aside at start gives back its readable part, and the offer goes with the message.
    void movedAsideJournal()
    {
        const auto good = reading(u"Gerettet"_s, 1).toJson();
        const auto local = journalUrl().toLocalFile();
        // A journal with one good reading followed by a cut-off object.
        QVERIFY(write(local, "[" + good + ",{\"id\":"));
        // Opening the journal moves the unreadable file aside and reports where it went.
        Journal journal(journalUrl());
        QVERIFY(journal.movedAside().isLocalFile());
        const auto moved = journal.movedAside().toLocalFile();
        QVERIFY(QFileInfo(moved).fileName().startsWith(u"tagebuch.defekt-"_s));
        const auto damaged = contents(moved);

        const auto result = JournalImport::read(moved);
        QCOMPARE(questions(result.readings), QStringList { u"Gerettet"_s });
        // The cut-off object is the one unreadable entry.
        QCOMPARE(result.unreadable, 1);
        journal.merge(result.readings);
        journal.flush();
        // Importing from the moved file leaves it as it was.
        QCOMPARE(contents(moved), damaged);
        QVERIFY(!journal.error());
        // After the merge and flush, no moved-aside file is offered any more.
        QVERIFY(journal.movedAside().isEmpty());
        QCOMPARE(questions(Journal(journalUrl()).readings()), QStringList { u"Gerettet"_s });
    }

    // Tens of thousands of readings, whole or damaged, come in at once and are saved together.
    void hugeFile()
    {
        QList<Reading> many;
        // Dates run from 20000 down to 1, newest first.
        for (int i = 0; i < 20000; ++i)
            many.append(reading(u"Legung %1"_s.arg(i), 20000 - i));
        auto data = ReadingJson::encode(many);
        // Two passes: the whole list, and the list without its last 40 bytes, which cuts its last
        // element.
        for (const auto& damaged : { data, data.left(data.size() - 40) }) {
            // Each pass gets its own subfolder, so the second journal starts empty.
            ++m_run;
            const auto file = path(u"gross.json"_s);
            QVERIFY(write(file, damaged));
            QList<double> reported;
            const auto result = JournalImport::read(file, [&](double done) {
                reported.append(done);
                return true;
            });
            const bool whole = damaged.size() == data.size();
            // Cutting off the end loses exactly the last reading.
            QCOMPARE(result.readings.size(), whole ? 20000 : 19999);
            QCOMPARE(result.unreadable, whole ? 0 : 1);
            // Progress is reported while elements are recovered one by one.
            QVERIFY(whole || reported.size() > 10);
            Journal journal(journalUrl());
            QSignalSpy changed(&journal, &Journal::readingsChanged);
            // A fresh journal takes every recovered reading as new, all with one signal.
            QCOMPARE(journal.merge(result.readings).added, result.readings.size());
            QCOMPARE(changed.count(), 1);
            journal.flush();
            QCOMPARE(Journal(journalUrl()).readings().size(), result.readings.size());
        }
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Keeps the tests from touching the user's real settings and files.
    TestSupport::isolate();
    TestSupport::setPreferredLanguages({ u"de"_s });
    // Installed after the language is chosen, so that summaries and failure messages come out in
    // German.
    Localization::install(app);
    TestTransfer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_transfer.moc"
