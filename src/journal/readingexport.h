#pragma once

#include "cards/reading.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

// Readings as documents that leave the app: Markdown of one reading with its family or of the whole journal, and the
// file names they are offered under. Pure functions of their arguments, safe on any thread.
class ReadingExport {
    Q_DECLARE_TR_FUNCTIONS(ReadingExport)

public:
    // Called now and then with the number of readings written so far; returning false stops the work.
    using Progress = std::function<bool(qsizetype done)>;

    // "<title> <yyyy-MM-dd>.<extension>": the title without what a file name on any of the platforms cannot hold,
    // cut to a length every file system takes.
    [[nodiscard]] static QString fileName(const QString& title, const QDate& date, const QString& extension);
    // The long date with the short time, in the user's locale.
    [[nodiscard]] static QString dateLine(const QDateTime& dateTime);

    // One reading: title, date, topic, cards, steps, interpretation, conversation and notes, then the follow-ups of its
    // family in order. `related` is Journal::related() of the reading.
    [[nodiscard]] static QString markdown(const Reading& reading, const QList<Reading>& related);
    // A reading's place in its family, from Journal::related(): the reading it follows up, and its follow-ups.
    struct Family {
        std::optional<Reading> base;
        QList<Reading> followUps;
    };
    [[nodiscard]] static Family family(const Reading& reading, const QList<Reading>& related);
    // The whole journal (newest first, as the journal holds it), each base reading followed by its follow-ups, oldest
    // first. Empty when `progress` stopped it.
    [[nodiscard]] static QString journalMarkdown(
        const QList<Reading>& readings, const QDateTime& now, const Progress& progress = {});

    // The journal's JSON copy. Without own meanings of the cards it is the journal file's own format, the list of
    // readings, as every copy was before the cards had them; with them it is {"cards":[…],"readings":[…]}, the
    // "cards" of "karten.json" and the list in one file, so that one file carries everything. JournalImport reads
    // both.
    [[nodiscard]] static QByteArray journalCopy(
        const QList<Reading>& readings, const QMap<int, QString>& ownMeanings = {});

    // A model's answer, Markdown already, made safe to open in any viewer while it reads the same: a code block left
    // open is closed, so that it cannot swallow what follows; raw HTML shows as text; images show as text, so that
    // opening the file loads nothing; and links lead only to web and mail addresses or within the document. Its
    // headings are nested below a section heading of level `section` (a "#" under "###" becomes "####"), down to
    // Markdown's deepest level.
    [[nodiscard]] static QString modelText(const QString& markdown, int section = 0);
    // Text taken as it is, with what Markdown would read as markup escaped, on one line.
    [[nodiscard]] static QString escaped(const QString& text);
    // The labelled parts of a reading, as every export lays them out.
    struct Card {
        QString position;
        qint64 number = 0;
    };
    [[nodiscard]] static QList<Card> cards(const Reading& reading);
    // A spread laid out as a Markdown table, row by row as the cards lie; empty for three cards and for a reading that
    // does not fit its spread.
    [[nodiscard]] static QString grid(const Reading& reading);

private:
    static void appendReading(QString& out, const Reading& reading, int level, const std::optional<Reading>& base);
};
