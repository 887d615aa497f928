#include "readingexport.h"

#include "ownmeanings.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Far below every file system's limit of 255 bytes, also in UTF-8 and with the date and extension added.
constexpr qsizetype longestTitleInName = 80;

QString heading(int level, const QString& text)
{
    return QString(std::min(level, 6), u'#') + u' ' + text + u"\n\n"_s;
}

// A fence longer than any run of backticks inside, so that no step can end the block early.
QString fence(const QString& content)
{
    qsizetype longest = 0;
    qsizetype run = 0;
    for (const auto c : content) {
        run = c == u'`' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return QString(std::max<qsizetype>(3, longest + 1), u'`');
}

// The user's own text over several lines, each line escaped, the lines kept apart.
QString escapedLines(const QString& text)
{
    static const QRegularExpression blockStart(u"^(\\s*)([#>=+-]|\\d+(?=[.)]))"_s);
    QStringList lines;
    for (const auto& line : text.split(u'\n')) {
        // A line that starts like a heading, a quote or a list would end the paragraph and start one of those.
        auto escapedLine = ReadingExport::escaped(line);
        const auto match = blockStart.match(escapedLine);
        if (match.hasMatch()) {
            const auto at = match.capturedEnd(2);
            escapedLine.insert(match.captured(2).front().isDigit() ? at : match.capturedStart(2), u'\\');
        }
        lines.append(escapedLine);
    }
    // Two blanks end a line without ending the paragraph.
    return lines.join(u"  \n"_s);
}

// True for `at` preceded by an odd number of backslashes: the character there is taken literally already.
bool escapedAt(const QString& text, qsizetype at)
{
    qsizetype backslashes = 0;
    while (at - backslashes > 0 && text[at - backslashes - 1] == u'\\')
        ++backslashes;
    return backslashes % 2 == 1;
}

// A link's destination that a viewer may follow: web and mail addresses, and places within the document. Checked on
// the text as written, so that entities and escapes ("jav&#97;script:") cannot pass for anything else.
bool followable(QStringView destination)
{
    if (destination.startsWith(u'<'))
        destination = destination.sliced(1);
    for (const auto scheme : { u"https://", u"http://", u"mailto:" })
        if (destination.startsWith(QStringView(scheme), Qt::CaseInsensitive))
            return true;
    return destination.startsWith(u'#');
}

// One line of a model's text outside code blocks: tags and images become text, and links that lead elsewhere than
// the web stop being links. Code spans stay as they are, since everything inside them shows as written.
QString neutralisedLine(const QString& line)
{
    QString out;
    out.reserve(line.size() + 8);
    for (qsizetype i = 0; i < line.size(); ++i) {
        const auto c = line[i];
        if (c == u'`' && !escapedAt(line, i)) {
            qsizetype run = 1;
            while (i + run < line.size() && line[i + run] == u'`')
                ++run;
            // The span ends at the next run of as many backticks on the line; without one, the backticks are text.
            qsizetype end = i + run;
            for (;;) {
                end = line.indexOf(QString(run, u'`'), end);
                if (end < 0 || end + run >= line.size() || line[end + run] != u'`')
                    break;
                while (end < line.size() && line[end] == u'`')
                    ++end;
            }
            const auto stop = end < 0 ? i + run : end + run;
            out += line.mid(i, stop - i);
            i = stop - 1;
            continue;
        }
        if (escapedAt(line, i)) {
            out += c;
            continue;
        }
        const auto next = i + 1 < line.size() ? line[i + 1] : QChar();
        if (c == u'<' && (next.isLetter() || next == u'/' || next == u'!' || next == u'?')) {
            out += u"\\<"_s; // a tag, a comment or an address in angle brackets
        } else if (c == u'!' && next == u'[') {
            out += u"!\\["_s;
            ++i;
        } else if (c == u']' && next == u'(') {
            const QStringView rest = QStringView(line).sliced(i + 2).trimmed();
            if (followable(rest))
                out += u"]("_s;
            else
                out += u"\\]\\("_s;
            ++i;
        } else {
            out += c;
        }
    }
    // A link defined on a line of its own ("[1]: file:///…"), used elsewhere by its label.
    static const QRegularExpression definition(u"^ {0,3}\\[[^\\]]+\\]:\\s*(\\S+)"_s);
    if (const auto match = definition.match(out); match.hasMatch() && !followable(match.capturedView(1)))
        out.insert(out.indexOf(u'['), u'\\');
    return out;
}

QString cardText(qint64 number)
{
    const auto card = LenormandCard::byNumber(number);
    return card.symbol + u' ' + ReadingExport::escaped(card.name) + u" ("_s + QString::number(number) + u')';
}

}

QString ReadingExport::fileName(const QString& title, const QDate& date, const QString& extension)
{
    // Windows forbids these and control characters; "/" and NUL are forbidden everywhere; ":" is the Mac's old
    // separator. Line breaks and tabs become blanks, runs of blanks one blank.
    QString cleaned;
    cleaned.reserve(title.size());
    for (const auto c : title) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            cleaned += u' ';
        else if (!u"<>:\"/\\|?*"_s.contains(c))
            cleaned += c;
    }
    cleaned = cleaned.simplified();
    cleaned = cleaned.left(Reading::cutPosition(cleaned, longestTitleInName)).trimmed();
    // A name of dots only names a folder, and Windows drops dots and blanks at the end.
    while (cleaned.endsWith(u'.') || cleaned.endsWith(u' '))
        cleaned.chop(1);
    while (cleaned.startsWith(u'.'))
        cleaned.remove(0, 1);
    if (cleaned.isEmpty())
        cleaned = tr("Legung");
    return cleaned + u' ' + date.toString(u"yyyy-MM-dd"_s) + u'.' + extension;
}

QString ReadingExport::dateLine(const QDateTime& dateTime)
{
    const QLocale locale;
    const auto local = dateTime.toLocalTime();
    return locale.toString(local.date(), QLocale::LongFormat) + u", "_s
        + locale.toString(local.time(), QLocale::ShortFormat);
}

QString ReadingExport::escaped(const QString& text)
{
    // What Markdown reads as markup inside a line; a backslash before ASCII punctuation always gives the character
    // itself, so the text reads the same in a viewer and stays readable as plain text.
    static const QString markup = u"\\`*_[]<>|~"_s;
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto c = text[i];
        if (c == u'\n' || c == u'\r') {
            out += u' ';
            continue;
        }
        // "&" only where it could start an entity such as "&amp;".
        const bool entity = c == u'&' && i + 1 < text.size() && (text[i + 1].isLetterOrNumber() || text[i + 1] == u'#');
        if (entity || markup.contains(c))
            out += u'\\';
        out += c;
    }
    return out;
}

QByteArray ReadingExport::journalCopy(const QList<Reading>& readings, const QMap<int, QString>& ownMeanings)
{
    if (ownMeanings.isEmpty())
        return ReadingJson::encode(readings);
    // The cards first: a copy cut off on its way still carries them, and every whole reading before the cut.
    return "{\"cards\":" + OwnMeanings::encodeCards(ownMeanings) + ",\"readings\":" + ReadingJson::encode(readings)
        + '}';
}

QString ReadingExport::modelText(const QString& markdown, int section)
{
    static const QRegularExpression fenceLine(u"^(\\s*)(`{3,}|~{3,})(.*)$"_s);
    static const QRegularExpression atxHeading(u"^( {0,3})(#{1,6})(?=[ \\t]|$)"_s);
    static const QRegularExpression setextLine(u"^ {0,3}(=+|-+)[ \\t]*$"_s);
    // A line that continues no paragraph: it starts a block of its own, or is blank.
    static const QRegularExpression blockStart(u"^(\\s*$| {4,}|\\t| {0,3}([#>|*+-]|\\d+[.)]))"_s);
    const auto nested = [section](int level) { return QString(std::min(level + section, 6), u'#'); };
    QStringList lines;
    // The open code block's fence, or empty outside one.
    QString open;
    QString openIndent;
    for (const auto& line : markdown.split(u'\n')) {
        const auto match = fenceLine.match(line);
        if (!open.isEmpty()) {
            // A fence of the same character, at least as long, and nothing after it, ends the block.
            if (match.hasMatch() && match.captured(2).front() == open.front() && match.captured(2).size() >= open.size()
                && match.captured(3).trimmed().isEmpty())
                open.clear();
            lines.append(line);
            continue;
        }
        // A backtick fence's info text holds no backtick: otherwise the line is inline code.
        if (match.hasMatch() && !(match.captured(2).front() == u'`' && match.captured(3).contains(u'`'))) {
            open = match.captured(2);
            openIndent = match.captured(1);
            lines.append(line);
            continue;
        }
        if (section > 0) {
            if (const auto heading = atxHeading.match(line); heading.hasMatch()) {
                lines.append(neutralisedLine(heading.captured(1) + nested(int(heading.capturedLength(2)))
                    + line.sliced(heading.capturedEnd(2))));
                continue;
            }
            // An underlined heading of a one-line paragraph becomes one with the level's marks, so that it can be
            // nested like the others.
            if (const auto underline = setextLine.match(line); underline.hasMatch() && !lines.isEmpty()
                && !blockStart.match(lines.last()).hasMatch()
                && (lines.size() == 1 || lines[lines.size() - 2].trimmed().isEmpty())) {
                lines.last() = nested(underline.captured(1).front() == u'=' ? 1 : 2) + u' ' + lines.last().trimmed();
                continue;
            }
        }
        lines.append(neutralisedLine(line));
    }
    if (!open.isEmpty())
        lines.append(openIndent + open);
    return lines.join(u'\n');
}

QList<ReadingExport::Card> ReadingExport::cards(const Reading& reading)
{
    QList<Card> list;
    if (!reading.spread.isEmpty()) {
        // Every card by its place; at most what the screens show of a hand-edited reading.
        for (qsizetype i = 0; i < std::min(reading.cards.size(), Reading::mostCards); ++i)
            list.append({ reading.positionLabel(i), reading.cards[i] });
        if (reading.showsQuintessence()) {
            list.append({ Reading::tr("Quintessenz"), reading.essence });
            if (reading.root)
                list.append({ Reading::tr("Tiefere Wurzel"), *reading.root });
        }
        return list;
    }
    const auto& positions = Reading::positions();
    for (qsizetype i = 0; i < std::min(positions.size(), reading.cards.size()); ++i)
        list.append({ positions[i], reading.cards[i] });
    list.append({ Reading::tr("Quintessenz"), reading.essence });
    if (reading.root)
        list.append({ Reading::tr("Tiefere Wurzel"), *reading.root });
    return list;
}

QString ReadingExport::grid(const Reading& reading)
{
    const auto kind = reading.laidSpread();
    if (!kind || *kind == Spread::Kind::Three || *kind == Spread::Kind::Day1)
        return {};
    // A table as the cards lie, its head numbering the columns; the cards outside the grid follow as a line below.
    const auto columns = Spread::columns(*kind);
    QString out = u"|"_s;
    for (int column = 1; column <= columns; ++column)
        out += u' ' + QString::number(column) + u" |"_s;
    out += u"\n|"_s + u"---|"_s.repeated(columns) + u'\n';
    for (int row = 0; row < Spread::rows(*kind); ++row) {
        out += u'|';
        for (int column = 0; column < columns; ++column)
            out += u' ' + escaped(LenormandCard::byNumber(reading.cards[row * columns + column]).name) + u" |"_s;
        out += u'\n';
    }
    const auto inGrid = Spread::rows(*kind) * columns;
    if (reading.cards.size() > inGrid) {
        QStringList names;
        for (auto i = inGrid; i < reading.cards.size(); ++i)
            names.append(escaped(LenormandCard::byNumber(reading.cards[i]).name));
        out += u"\n**"_s + QCoreApplication::translate("Spread", "Schicksalskarten") + u":** "_s + names.join(u", "_s)
            + u'\n';
    }
    return out + u'\n';
}

void ReadingExport::appendReading(QString& out, const Reading& reading, int level, const std::optional<Reading>& base)
{
    out += heading(level, escaped(reading.title()));
    out += u'*' + escaped(dateLine(reading.dateTime())) + u"*\n\n"_s;
    QStringList facts;
    if (!reading.question.isEmpty())
        facts.append(u"**"_s + tr("Thema") + u":** "_s + escapedLines(reading.question));
    if (base)
        facts.append(u"**"_s + tr("Vertiefung zu") + u":** "_s + escaped(base->title()));
    facts.append(u"**"_s + tr("Art der Legung") + u":** "_s + escaped(reading.howLaidLabel()));
    if (!reading.spread.isEmpty())
        facts.append(u"**"_s + Reading::tr("Legeart") + u":** "_s + escaped(reading.spreadLabel()));
    if (reading.significator && reading.laidSpread() && Spread::isTableau(*reading.laidSpread()))
        facts.append(u"**"_s + Reading::tr("Personenkarte") + u":** "_s + cardText(*reading.significator));
    out += facts.join(u"  \n"_s) + u"\n\n"_s;

    out += heading(level + 1, tr("Karten"));
    out += grid(reading);
    for (const auto& card : cards(reading))
        out += u"- **"_s + escaped(card.position) + u":** "_s + cardText(card.number) + u'\n';
    out += u'\n';

    out += heading(level + 1, tr("Rechenweg"));
    const auto steps = reading.steps.join(u'\n');
    const auto marks = fence(steps);
    out += marks + u'\n' + steps + u'\n' + marks + u"\n\n"_s;

    out += heading(level + 1, tr("Deutung"));
    // As the model wrote it: the interpretation is Markdown already.
    out += reading.interpretation.isEmpty() ? u'*' + tr("Noch keine Deutung.") + u'*'
                                            : modelText(reading.interpretation.trimmed(), level + 1);
    out += u"\n\n"_s;
    // Who wrote it, set off under the text as the screen shows it in small type.
    const auto sourceLine
        = [](const QString& line) { return line.isEmpty() ? QString() : u'*' + escaped(line) + u"*\n\n"_s; };
    out += sourceLine(reading.sourceLine());

    if (reading.chat && !reading.chat->isEmpty()) {
        out += heading(level + 1, tr("Gespräch"));
        for (const auto& message : *reading.chat) {
            if (message.marksVersion())
                out += u'*' + escaped(message.text) + u"*\n\n"_s;
            else if (message.role == ChatMessage::Role::user)
                out += u"**"_s + tr("Ich") + u":** "_s + escapedLines(message.text) + u"\n\n"_s;
            else
                out += u"**"_s + tr("KI") + u":**\n\n"_s + modelText(message.text.trimmed(), level + 1) + u"\n\n"_s
                    + sourceLine(message.source.line());
        }
    }

    // What came of the reading, in the user's own words.
    if (!reading.notes.trimmed().isEmpty()) {
        out += heading(level + 1, tr("Notizen"));
        out += escapedLines(reading.notes.trimmed()) + u"\n\n"_s;
    }
}

ReadingExport::Family ReadingExport::family(const Reading& reading, const QList<Reading>& related)
{
    Family family;
    for (const auto& other : related) {
        if (reading.parentID && other.id == *reading.parentID)
            family.base = other;
        else if (other.parentID)
            family.followUps.append(other);
    }
    return family;
}

QString ReadingExport::markdown(const Reading& reading, const QList<Reading>& related)
{
    const auto [base, followUps] = family(reading, related);
    QString out;
    appendReading(out, reading, 1, base);
    if (!followUps.isEmpty()) {
        out += heading(2, tr("Vertiefungen"));
        for (const auto& followUp : followUps)
            appendReading(out, followUp, 3, std::nullopt);
    }
    out.chop(1);
    return out;
}

QString ReadingExport::journalMarkdown(const QList<Reading>& readings, const QDateTime& now, const Progress& progress)
{
    QSet<QUuid> bases;
    for (const auto& reading : readings)
        if (!reading.parentID)
            bases.insert(reading.id);
    // Newest first, as the journal holds them; listed oldest first below.
    QHash<QUuid, QList<qsizetype>> followUps;
    for (qsizetype i = 0; i < readings.size(); ++i)
        if (const auto& parent = readings[i].parentID; parent && bases.contains(*parent))
            followUps[*parent].append(i);

    QString out = heading(1, tr("Tagebuch"));
    out += u'*' + escaped(tr("Exportiert am %1").arg(dateLine(now))) + u"*\n\n"_s;
    qsizetype done = 0;
    const auto step = [&] {
        ++done;
        return !progress || done % 100 != 0 || progress(done);
    };
    for (const auto& reading : readings) {
        // A follow-up whose base is in the journal comes with its base; one whose base is gone stands on its own.
        if (reading.parentID && bases.contains(*reading.parentID))
            continue;
        out += u"---\n\n"_s;
        appendReading(out, reading, 2, std::nullopt);
        if (!step())
            return {};
        const auto found = followUps.constFind(reading.id);
        if (found == followUps.cend())
            continue;
        for (auto it = found->crbegin(); it != found->crend(); ++it) {
            appendReading(out, readings[*it], 3, reading);
            if (!step())
                return {};
        }
    }
    if (progress && !progress(done))
        return {};
    out.chop(1);
    return out;
}
