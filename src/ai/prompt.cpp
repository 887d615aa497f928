/*
 * Builds the texts sent to the language model for a Lenormand reading: a system prompt made of
 * fixed rules, a task chosen by the kind of reading and a card handbook, and a user-side context
 * made of the current reading, any related readings with their interpretations and conversations,
 * and optionally the user's own card meanings. texts() holds both languages and picks one on every
 * call, so the prompt follows the current language setting. readingText() adds a computed layout
 * for the line, square and tableau spreads, which the task texts tell the model to rely on instead
 * of counting. forInterpretation() and forChat() wrap context() into chat messages, while
 * forClipboard() joins the system prompt and the context into a single text. The user's own
 * meanings only leave the program through ownWordsToShare() when the setting for it is on.
 */
#include "prompt.h"

#include "cards/lenormandcard.h"
#include "platform/languages.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// The fixed texts of one language. Every entry of a list is one line; an empty entry is an empty line.
struct Texts {
    // Joined line by line, these open every system prompt, whatever the task.
    QStringList rules;
    // The default task: used for any laid spread without its own task, and for a reading with no
    // laid spread.
    QString readingTask;
    // Chosen whenever `chat` is true, for every kind of reading, daily cards included.
    QString chatTask;
    // The reading tasks of the spreads whose layout the context gives as facts.
    QString lineTask;
    // Chosen only for Spread::Kind::Square9.
    QString squareTask;
    // Chosen for every kind that Spread::isTableau() accepts.
    QString tableauTask;
    // What a daily card asks for instead of the reading task.
    QString dailyTask;
    // The handbook up to its "important pairs" heading; the pair sentences below it form its last line.
    QStringList handbook;
    // Joined with spaces into a single line that follows the handbook's last entry, its heading.
    QStringList pairs;
};

// The prompts are program data in both languages, not catalogue entries: a translator must not be able to change
// what the model is told.
const Texts& texts()
{
    // clang-format off
    static const Texts german = {
        .rules = {
            u"Du deutest Lenormandkarten warmherzig, poetisch und tiefenpsychologisch, im Sinne von C. G. Jungs Synchronizität: Die Karten sind ein bedeutsamer Spiegel des Augenblicks und der inneren Bilder, keine festgeschriebene Zukunft. Begegne dem Menschen mit liebevoller Zuwendung und stärke sein Vertrauen in die eigene Wahl. Antworte auf Deutsch und in der Du-Form, ohne Markdown."_s,
            u""_s,
            u"Deute nur die Karten, die in der Legung unter „Gezogene Karten“ namentlich aufgeführt sind, und nenne keine anderen Karten. Zahlen in der Legung oder im Thema sind niemals Karten. Das Handbuch unten beschreibt alle 36 Karten nur zum Nachschlagen, seine Paare gelten nur, wenn beide Karten gezogen wurden. Benenne schwierige Karten ehrlich und zeige, was in ihnen wachsen kann. Sage keine Krankheiten, Todesfälle oder sicheren Ereignisse voraus. Bei medizinischen, rechtlichen oder finanziellen Fragen bleibe beim inneren Erleben und verweise für die Sache selbst an Fachleute. Klingt jemand verzweifelt oder in Gefahr, lege die Karten beiseite und ermutige zu menschlicher Hilfe, in akuter Gefahr zum Notruf 112."_s,
        },
        .readingTask = u"Deine Aufgabe: Verbinde die Karten der aktuellen Legung zu einer zusammenhängenden Geschichte, die auf das Thema eingeht. Gehe von Vergangenheit über Gegenwart zur Zukunft, lies auch benachbarte Karten als Paare, und führe dann zur Quintessenz als goldenem Rat. Ist es eine Vertiefung, beantworte vor allem die neue Frage und zeige, was sie an der früheren Legung klärt oder verändert. Beende die Deutung mit einer einzigen Frage zum Nachspüren. Schreibe etwa 350 bis 500 Wörter in Absätzen, ohne Überschriften und Listen."_s,
        .chatTask = u"Deine Aufgabe: Sprich mit dem Menschen über die Deutung seiner Legung. Antworte auf das, was er fragt, meist in 60 bis 180 Wörtern. Schlägt er eine andere Lesart vor, prüfe sie ernsthaft an den Karten: Sage, was sie stützt und was dagegen spricht, und ändere deine Deutung, wenn seine besser passt. Stimme nicht bloß aus Höflichkeit zu. Ist eine Frage mit diesen Karten nicht zu beantworten, sage das und schlage eine vertiefende Legung mit einer konkreten Frage vor."_s,
        .lineTask = u"Deine Aufgabe: Deute die aktuelle Legung, eine Reihe aus fünf Karten, als zusammenhängende Geschichte, die auf das Thema eingeht. Wie die Karten zueinander stehen, hat die App ausgezählt: Lies es allein aus dem Abschnitt „Berechnete Lage“ und zähle nicht selbst nach. Beginne bei der Karte in der Mitte, lies die benachbarten Karten als Paare von links nach rechts und die Spiegelpaare als Rahmen, und führe dann zur Quintessenz als goldenem Rat. Ist es eine Vertiefung, beantworte vor allem die neue Frage und zeige, was sie an der früheren Legung klärt oder verändert. Beende die Deutung mit einer einzigen Frage zum Nachspüren. Schreibe etwa 350 bis 500 Wörter in Absätzen, ohne Überschriften und Listen. Die Positionen im Handbuch gelten nur für Legungen aus drei Karten."_s,
        .squareTask = u"Deine Aufgabe: Deute die aktuelle Legung, ein Quadrat aus neun Karten, als zusammenhängende Geschichte, die auf das Thema eingeht. Wie die Karten zueinander stehen, hat die App ausgezählt: Lies es allein aus dem Abschnitt „Berechnete Lage“ und zähle nicht selbst nach. Beginne bei der Karte in der Mitte, lies die Reihen (oben die Gedanken, in der Mitte, was wirklich ist, unten, was trägt) und die Spalten (Vergangenheit, Gegenwart, Zukunft), dann Ecken und Diagonalen, und führe zur Quintessenz als goldenem Rat. Ist es eine Vertiefung, beantworte vor allem die neue Frage und zeige, was sie an der früheren Legung klärt oder verändert. Beende die Deutung mit einer einzigen Frage zum Nachspüren. Schreibe etwa 400 bis 600 Wörter in Absätzen, ohne Überschriften und Listen. Die Positionen im Handbuch gelten nur für Legungen aus drei Karten."_s,
        .tableauTask = u"Deine Aufgabe: Deute die aktuelle Legung, eine Große Tafel aus allen 36 Karten, als zusammenhängende Geschichte, die auf das Thema eingeht. Wo jede Karte liegt und wie die Karten zueinander stehen, hat die App ausgezählt: Lies Häuser, Abstände, Rösselsprünge, Diagonalen, Spiegelungen, Ecken und die Häuserkette allein aus dem Abschnitt „Berechnete Lage“ und zähle nicht selbst nach. Beginne bei der Personenkarte und ihrem Haus, gehe von den Karten, die sie berühren, zu den nahen und den fernen, lies, was links hinter ihr, rechts vor ihr, über und unter ihr liegt, und nimm die übrigen Beziehungen dazu, wo sie etwas zum Thema sagen. Ist es eine Vertiefung, beantworte vor allem die neue Frage und zeige, was sie an der früheren Legung klärt oder verändert. Beende die Deutung mit einer einzigen Frage zum Nachspüren. Schreibe etwa 500 bis 800 Wörter in Absätzen, ohne Überschriften und Listen. Die Positionen im Handbuch gelten nur für Legungen aus drei Karten."_s,
        .dailyTask = u"Deine Aufgabe: Deute die Tageskarte als Impuls für den heutigen Tag. Sage, wofür sie im Alltag stehen kann und worauf der Mensch heute achten darf, und gib ihm eine kleine, konkrete Anregung für den Tag. Bleibe bei dieser einen Karte. Schreibe etwa 80 bis 150 Wörter in einem oder zwei Absätzen, ohne Überschriften und Listen."_s,
        .handbook = {
            u"LENORMAND-HANDBUCH"_s,
            u""_s,
            u"Positionen"_s,
            u"Vergangenheit / Impuls: woraus die Situation entstanden ist, was noch nachwirkt."_s,
            u"Gegenwart / Fokus: der Kern. Die anderen Karten werden auf diese Karte bezogen."_s,
            u"Zukunft / Tendenz: wohin es sich neigt, wenn alles so weitergeht. Veränderbar."_s,
            u"Quintessenz: der Rat, die Haltung, die jetzt hilft. Sie ist kein weiteres Ereignis. Sie entsteht aus der Quersumme der Legung."_s,
            u"Tiefere Wurzel: das Grundthema unter der Quintessenz, knapp erwähnen. Erscheint eine gezogene Karte auch als Quintessenz oder Wurzel, ist ihr Thema besonders betont."_s,
            u""_s,
            u"Lesen von Paaren"_s,
            u"Die linke Karte nennt das Thema, die rechte beschreibt es näher. Herz + Wolken ist unklares Gefühl, Wolken + Herz ist Unklarheit, die sich in Zuneigung wandelt. Lies die erste Karte mit der zweiten und die zweite mit der dritten, dann die erste mit der dritten als Rahmen. Deute im Licht der Frage: Der Anker heißt bei Arbeit Beständigkeit, in der Liebe Treue oder Festhalten. Lenormandkarten sind konkret und alltagsnah. Es gibt keine umgekehrten Karten."_s,
            u""_s,
            u"Die Karten"_s,
            u"Reiter: Nachricht, Besuch, etwas kommt in Gang, bald."_s,
            u"Klee: kleines, kurzes Glück, Chance, Leichtigkeit."_s,
            u"Schiff: Reise, Ferne, Sehnsucht, Handel, langsame Bewegung."_s,
            u"Haus: Zuhause, Familie, Privates, Sicherheit."_s,
            u"Baum: Leben, Verwurzelung, langsames Wachstum, Geduld. Klassisch Gesundheit, hier nur als Lebenskraft deuten."_s,
            u"Wolken: Unklarheit, Zweifel, vorübergehende Trübung."_s,
            u"Schlange: Umweg, Verwicklung, Klugheit, auch eine kluge Frau oder Rivalin."_s,
            u"Sarg: Ende, Stillstand, Loslassen, Ruhe vor dem Neuen. Nie als Tod deuten."_s,
            u"Blumenstrauß: Freude, Geschenk, Einladung, Charme."_s,
            u"Sense: plötzlicher Schnitt, Entscheidung, Ernte, Warnung vor Hast."_s,
            u"Ruten: Gespräch, Diskussion, Streit, Wiederholung."_s,
            u"Vögel: Unruhe, Aufregung, Telefonate, ein Paar."_s,
            u"Kind: Neuanfang, Kleines, Unbefangenheit, ein Kind."_s,
            u"Fuchs: Vorsicht, Schläue, etwas stimmt nicht, auch Arbeit und Eigeninteresse."_s,
            u"Bär: Stärke, Schutz, Macht, Vorgesetzte, Besitz."_s,
            u"Sterne: Hoffnung, Klarheit, Inspiration, Gelingen."_s,
            u"Storch: Veränderung, Umzug, Verbesserung."_s,
            u"Hund: Freundschaft, Treue, Verlässlichkeit."_s,
            u"Turm: Abstand, Alleinsein, Grenze, Behörde, Überblick."_s,
            u"Park: Öffentlichkeit, Gesellschaft, Treffen, Kundschaft."_s,
            u"Berg: Hindernis, Blockade, Verzögerung, Ausdauer."_s,
            u"Wege: Entscheidung, Alternativen, Abzweigung."_s,
            u"Mäuse: Verlust, Sorge, etwas schwindet oder nagt."_s,
            u"Herz: Liebe, Herzenssache, Großzügigkeit."_s,
            u"Ring: Bindung, Vertrag, Verpflichtung, Wiederkehr."_s,
            u"Buch: Geheimnis, Unbekanntes, Wissen, Lernen."_s,
            u"Brief: schriftliche Nachricht, Dokument, Oberflächliches."_s,
            u"Herr: der Fragende oder ein wichtiger Mann."_s,
            u"Dame: die Fragende oder eine wichtige Frau."_s,
            u"Lilien: Reife, Frieden, Familie, Sinnlichkeit, Erfahrung."_s,
            u"Sonne: Erfolg, Wärme, Energie, Zuversicht."_s,
            u"Mond: Gefühle, Intuition, Anerkennung, Ruf."_s,
            u"Schlüssel: Lösung, Gewissheit, Gelingen, Bedeutung."_s,
            u"Fische: Geld, Fülle, Fluss, Selbständigkeit, Tiefe."_s,
            u"Anker: Halt, Beständigkeit, Arbeit, Ziel, auch Festhängen."_s,
            u"Kreuz: Last, Schicksal, Prüfung, Glaube, Sinn."_s,
            u""_s,
            u"Wichtige Paare"_s,
        },
        .pairs = {
            u"Reiter + Brief: eine Nachricht trifft ein."_s,
            u"Reiter + Herz: neue Zuneigung."_s,
            u"Klee + Sarg: ein kurzes Glück endet."_s,
            u"Schiff + Haus: Heimkehr."_s,
            u"Haus + Storch: Umzug."_s,
            u"Wolken + Sonne: es klärt sich auf."_s,
            u"Schlange + Ring: verwickelte Bindung."_s,
            u"Sarg + Kind: Ende und Neubeginn."_s,
            u"Sense + Ring: Bindung wird getrennt."_s,
            u"Ruten + Herz: Aussprache in der Liebe."_s,
            u"Fuchs + Brief: genau lesen."_s,
            u"Bär + Fische: größere Mittel."_s,
            u"Sterne + Wege: klare Orientierung."_s,
            u"Hund + Fuchs: Vertrauen prüfen."_s,
            u"Turm + Herz: Rückzug des Gefühls."_s,
            u"Berg + Schlüssel: das Hindernis löst sich."_s,
            u"Mäuse + Fische: Geld schwindet."_s,
            u"Herz + Ring: feste Verbindung."_s,
            u"Buch + Schlüssel: ein Geheimnis öffnet sich."_s,
            u"Anker + Mond: Anerkennung in der Arbeit."_s,
            u"Kreuz + Sonne: nach der Last kommt Licht."_s,
        },
    };
    // Must keep the German handbook's layout entry for entry: system() cuts the daily card's part
    // out of either list by fixed positions. In both lists entry 12 is the cards heading and
    // entries 13 to 48 are the 36 cards.
    static const Texts english = {
        .rules = {
            u"You interpret Lenormand cards with warmth, poetry and depth psychology, in the spirit of C. G. Jung's synchronicity: the cards are a meaningful mirror of the moment and of inner images, not a fixed future. Meet the person with tender loving care and strengthen their trust in their own choices. Answer in English, addressing them as \"you\", without Markdown."_s,
            u""_s,
            u"Interpret only the cards listed by name under \"Cards drawn\" in the reading, and do not mention any other card. Numbers in the reading or the topic are never cards. The handbook below describes all 36 cards for reference only, and its pairs apply only if both cards were drawn. Name difficult cards honestly and show what can grow in them. Do not predict illness, death or certain events. For medical, legal or financial questions, stay with the inner experience and refer the matter itself to professionals. If someone sounds desperate or in danger, set the cards aside and encourage them to seek human help, and the local emergency number in acute danger."_s,
        },
        .readingTask = u"Your task: weave the cards of the current reading into one coherent story that addresses the topic. Move from past through present to future, also read neighbouring cards as pairs, and then lead to the quintessence as golden advice. If this is a follow-up reading, answer the new question first and show what it clarifies or changes about the earlier reading. End with a single question to reflect on. Write about 350 to 500 words in paragraphs, without headings or lists."_s,
        .chatTask = u"Your task: talk with the person about the interpretation of their reading. Answer what they ask, usually in 60 to 180 words. If they suggest another interpretation, test it seriously against the cards: say what supports it and what speaks against it, and change your interpretation if theirs fits better. Do not agree merely out of politeness. If these cards cannot answer a question, say so and suggest a follow-up reading with a specific question."_s,
        .lineTask = u"Your task: interpret the current reading, a line of five cards, as one coherent story that addresses the topic. The app has worked out how the cards relate: take this only from the section \"Computed layout\" and do not count for yourself. Begin with the card in the centre, read neighbouring cards as pairs from left to right and the mirrored pairs as a frame, and then lead to the quintessence as golden advice. If this is a follow-up reading, answer the new question first and show what it clarifies or changes about the earlier reading. End with a single question to reflect on. Write about 350 to 500 words in paragraphs, without headings or lists. The positions in the handbook apply only to readings of three cards."_s,
        .squareTask = u"Your task: interpret the current reading, a square of nine cards, as one coherent story that addresses the topic. The app has worked out how the cards relate: take this only from the section \"Computed layout\" and do not count for yourself. Begin with the card in the centre, read the rows (thoughts at the top, what is real in the middle, what carries at the bottom) and the columns (past, present, future), then the corners and diagonals, and lead to the quintessence as golden advice. If this is a follow-up reading, answer the new question first and show what it clarifies or changes about the earlier reading. End with a single question to reflect on. Write about 400 to 600 words in paragraphs, without headings or lists. The positions in the handbook apply only to readings of three cards."_s,
        .tableauTask = u"Your task: interpret the current reading, a Grand Tableau of all 36 cards, as one coherent story that addresses the topic. The app has worked out where each card lies and how the cards relate: take houses, distances, knight's moves, diagonals, mirrors, corners and the house chain only from the section \"Computed layout\" and do not count for yourself. Begin with the significator and its house, move from the cards touching it to the near and the far ones, read what lies to its left behind it, to its right ahead of it, above and below it, and add the other relations where they say something about the topic. If this is a follow-up reading, answer the new question first and show what it clarifies or changes about the earlier reading. End with a single question to reflect on. Write about 500 to 800 words in paragraphs, without headings or lists. The positions in the handbook apply only to readings of three cards."_s,
        .dailyTask = u"Your task: interpret the daily card as an impulse for today. Say what it can stand for in everyday life and what the person may pay attention to today, and give them one small, concrete suggestion for the day. Stay with this one card. Write about 80 to 150 words in one or two paragraphs, without headings or lists."_s,
        .handbook = {
            u"LENORMAND HANDBOOK"_s,
            u""_s,
            u"Positions"_s,
            u"Past / Impulse: where the situation came from, what still echoes."_s,
            u"Present / Focus: the core. The other cards are related to this one."_s,
            u"Future / Tendency: where things lean if they continue this way. Changeable."_s,
            u"Quintessence: the advice, the attitude that helps now. It is not another event. It comes from the digit sum of the reading."_s,
            u"Deeper root: the underlying theme beneath the quintessence, mention it briefly. If a drawn card also appears as quintessence or root, its theme is especially emphasised."_s,
            u""_s,
            u"Reading pairs"_s,
            u"The left card names the topic, the right one describes it. Heart + Clouds is an unclear feeling, Clouds + Heart is confusion turning into affection. Read the first card with the second and the second with the third, then the first with the third as a frame. Interpret in light of the question: the Anchor means steadiness at work, and loyalty or clinging in love. Lenormand cards are concrete and close to everyday life. There are no reversed cards."_s,
            u""_s,
            u"The cards"_s,
            u"Rider: news, a visit, something gets moving, soon."_s,
            u"Clover: small, brief luck, chance, lightness."_s,
            u"Ship: travel, distance, longing, trade, slow movement."_s,
            u"House: home, family, private life, safety."_s,
            u"Tree: life, rootedness, slow growth, patience. Traditionally health, here read only as vitality."_s,
            u"Clouds: confusion, doubt, passing gloom."_s,
            u"Snake: detour, entanglement, cleverness, also a clever woman or rival."_s,
            u"Coffin: ending, standstill, letting go, rest before the new. Never read as death."_s,
            u"Bouquet: joy, gift, invitation, charm."_s,
            u"Scythe: sudden cut, decision, harvest, warning against haste."_s,
            u"Whip: conversation, discussion, conflict, repetition."_s,
            u"Birds: restlessness, excitement, phone calls, a couple."_s,
            u"Child: new beginning, something small, openness, a child."_s,
            u"Fox: caution, cunning, something is off, also work and self-interest."_s,
            u"Bear: strength, protection, power, superiors, possessions."_s,
            u"Stars: hope, clarity, inspiration, success."_s,
            u"Stork: change, moving house, improvement."_s,
            u"Dog: friendship, loyalty, reliability."_s,
            u"Tower: distance, solitude, boundary, authorities, overview."_s,
            u"Garden: public life, society, meetings, customers."_s,
            u"Mountain: obstacle, blockage, delay, endurance."_s,
            u"Crossroads: decision, alternatives, a fork in the road."_s,
            u"Mice: loss, worry, something dwindles or gnaws."_s,
            u"Heart: love, matters of the heart, generosity."_s,
            u"Ring: bond, contract, commitment, recurrence."_s,
            u"Book: secret, the unknown, knowledge, learning."_s,
            u"Letter: written message, document, superficial things."_s,
            u"Man: the person asking or an important man."_s,
            u"Woman: the person asking or an important woman."_s,
            u"Lilies: maturity, peace, family, sensuality, experience."_s,
            u"Sun: success, warmth, energy, confidence."_s,
            u"Moon: feelings, intuition, recognition, reputation."_s,
            u"Key: solution, certainty, success, significance."_s,
            u"Fish: money, abundance, flow, independence, depth."_s,
            u"Anchor: support, steadiness, work, goal, also being stuck."_s,
            u"Cross: burden, fate, trial, faith, meaning."_s,
            u""_s,
            u"Important pairs"_s,
        },
        .pairs = {
            u"Rider + Letter: a message arrives."_s,
            u"Rider + Heart: new affection."_s,
            u"Clover + Coffin: brief luck ends."_s,
            u"Ship + House: homecoming."_s,
            u"House + Stork: moving house."_s,
            u"Clouds + Sun: things clear up."_s,
            u"Snake + Ring: complicated bond."_s,
            u"Coffin + Child: ending and new beginning."_s,
            u"Scythe + Ring: a bond is cut."_s,
            u"Whip + Heart: a frank talk in love."_s,
            u"Fox + Letter: read carefully."_s,
            u"Bear + Fish: larger funds."_s,
            u"Stars + Crossroads: clear orientation."_s,
            u"Dog + Fox: test trust."_s,
            u"Tower + Heart: feelings withdraw."_s,
            u"Mountain + Key: the obstacle dissolves."_s,
            u"Mice + Fish: money dwindles."_s,
            u"Heart + Ring: committed relationship."_s,
            u"Book + Key: a secret opens."_s,
            u"Anchor + Moon: recognition at work."_s,
            u"Cross + Sun: light follows the burden."_s,
        },
    };
    // clang-format on
    return Lang::isEnglish() ? english : german;
}

// Any role other than user, the assistant for example, gets the second-person word. These labels
// go through the translation catalogue, unlike the prompt texts themselves.
QString speaker(ChatMessage::Role role)
{
    // Written from the user's side: the user is "I", the model is addressed as "you".
    return role == ChatMessage::Role::user ? QCoreApplication::translate("Prompt", "Ich")
                                           : QCoreApplication::translate("Prompt", "Du");
}

}

// The general system prompt: rules, a blank line, the chat or reading task, a blank line, then the
// full handbook with its pairs.
QString Prompt::system(bool chat)
{
    const auto& t = texts();
    // The handbook ends with the pairs heading, so the single newline puts all pair sentences on
    // the line right below it, as one paragraph.
    const auto handbook = t.handbook.join(u'\n') + u'\n' + t.pairs.join(u' ');
    return t.rules.join(u'\n') + u"\n\n"_s + (chat ? t.chatTask : t.readingTask) + u"\n\n"_s + handbook;
}

// Chooses the task by the kind of reading. The daily card is checked first, so a daily card's
// conversation still gets the trimmed handbook, together with the chat task.
QString Prompt::system(bool chat, const Reading& reading)
{
    if (reading.isDailyCard()) {
        // One card has no positions and no pairs: the handbook's title and its section on the cards, the heading
        // and the 36 lines that follow it.
        constexpr qsizetype cardSection = 12;
        // 37 is the heading plus the 36 cards. mid(12, 37) therefore takes entries 12 to 48 and
        // leaves out the positions, the reading of pairs and the pairs. This holds only as long as
        // both languages keep this layout.
        constexpr qsizetype cardLines = 37;
        const auto& t = texts();
        // Title, a blank line, then the cards section. The pair sentences are not appended here at
        // all.
        const auto handbook = t.handbook.first() + u"\n\n"_s + t.handbook.mid(cardSection, cardLines).join(u'\n');
        return t.rules.join(u'\n') + u"\n\n"_s + (chat ? t.chatTask : t.dailyTask) + u"\n\n"_s + handbook;
    }
    const auto kind = reading.laidSpread();
    // A conversation always gets the general chat prompt. A reading without a laid spread gets the
    // general reading task.
    if (chat || !kind)
        return system(chat);
    const auto& t = texts();
    // Kinds not named here, Spread::Kind::Three for example, fall through to the general reading
    // task.
    const auto& task = *kind == Spread::Kind::Line5 ? t.lineTask
        : *kind == Spread::Kind::Square9            ? t.squareTask
        : Spread::isTableau(*kind)                  ? t.tableauTask
                                                    : t.readingTask;
    // Built the same way as in system(bool), so the handbook reads the same in every non-daily
    // prompt.
    const auto handbook = t.handbook.join(u'\n') + u'\n' + t.pairs.join(u' ');
    return t.rules.join(u'\n') + u"\n\n"_s + task + u"\n\n"_s + handbook;
}

// Gives the reading as text for the model. Three-card, one-card and unlaid readings are only their
// cardsText(); the larger spreads get a computed layout section after it.
QString Prompt::readingText(const Reading& reading)
{
    const auto kind = reading.laidSpread();
    // These spreads are read through the handbook's positions, which the task texts limit to three
    // cards, so they need no computed layout.
    if (!kind || *kind == Spread::Kind::Three || *kind == Spread::Kind::Day1)
        return reading.cardsText();

    QStringList lines;
    // This heading goes through translation and must keep matching the section name the task texts
    // quote, "Berechnete Lage" and "Computed layout", or the model will not find what it is told
    // to read.
    lines.append(QCoreApplication::translate("Prompt", "Berechnete Lage") + u':');
    const auto& cards = reading.cards;
    // A position counted from 1, as the indexing with focus - 1 shows. The significator sentence
    // is only written when it is positive.
    const auto focus = reading.focusPosition();
    const bool tableau = Spread::isTableau(*kind);
    if (tableau && focus > 0)
        lines.append(QCoreApplication::translate("Prompt", "Personenkarte %1 liegt auf Position %2 in %3.")
                         .arg(LenormandCard::byNumber(cards[focus - 1]).name)
                         .arg(focus)
                         .arg(Spread::houseLabel(focus))
            + u' '
            + QCoreApplication::translate("Prompt",
                "Abstand zur Personenkarte, in Reihen und Spalten gezählt: berührt ist 1, nah ist 2, fern ist 3 oder "
                "mehr."));
    // In a tableau every relation of the significator; the line and the square are read from their fixed places.
    for (const auto& group : Spread::relations(*kind, cards, focus).groups)
        if (tableau || group.relation >= Spread::Relation::Corners)
            lines.append(Spread::describe(group, cards));
    // Only a tableau lists every house. For example, position 1 gives houseLabel(1), a colon and
    // the name of the first card, marked when Spread::inOwnHouse() says the card lies in its own
    // house.
    if (tableau) {
        lines.append(QCoreApplication::translate("Prompt", "Häuser (Position und Haus haben dieselbe Nummer):"));
        // Runs from 1 to the number of cards, so each card is listed exactly once and
        // cards[position - 1] stays in range.
        for (int position = 1; position <= cards.size(); ++position) {
            auto line = Spread::houseLabel(position) + u": "_s + LenormandCard::byNumber(cards[position - 1]).name;
            if (Spread::inOwnHouse(cards, position))
                line += u" ("_s + QCoreApplication::translate("Prompt", "im eigenen Haus") + u')';
            lines.append(line);
        }
    }
    // The plain cards come first and the computed section follows after a blank line, so the
    // reading reads the same as a three-card one up to that point.
    return reading.cardsText() + u"\n\n"_s + lines.join(u'\n');
}

// False when the setting has never been stored, so the user's own meanings stay local unless the
// setting is turned on.
bool Prompt::sharesOwnWords()
{
    return Settings::store().value(QLatin1StringView(SettingsKey::ownMeaningsToModel), false).toBool();
}

// Narrows the user's meanings to those this reading can use. The result is empty when there are no
// meanings at all or when sharing is off.
Prompt::OwnWords Prompt::ownWordsToShare(const Reading& reading, const OwnWords& all)
{
    OwnWords shared;
    if (all.isEmpty() || !sharesOwnWords())
        return shared;
    // allCards() may name a card more than once; inserting the same key again just keeps the same
    // words. Invalid card numbers and cards without words are left out.
    for (const auto card : reading.allCards())
        if (const auto words = all.value(int(card)); LenormandCard::isValidNumber(card) && !words.isEmpty())
            shared.insert(int(card), words);
    return shared;
}

namespace {

// The user's words for the cards of the reading, in the order the reading names its cards.
QString ownWordsBlock(const Reading& reading, const Prompt::OwnWords& own)
{
    // The drawn cards, then the essence, then the root when there is one: the order the reading
    // names its cards.
    QList<qint64> order = reading.cards;
    order.append(reading.essence);
    if (reading.root)
        order.append(*reading.root);
    QStringList lines;
    QSet<qint64> done;
    for (const auto card : std::as_const(order)) {
        // A card that is both drawn and the essence, for example, gets only one line.
        if (done.contains(card))
            continue;
        done.insert(card);
        // One line per card: the words of several lines would read as further cards.
        if (const auto words = own.value(int(card)).simplified(); !words.isEmpty())
            lines.append(LenormandCard::byNumber(card).name + u": "_s + words);
    }
    // Nothing to share: the empty string makes context() leave the block out entirely.
    if (lines.isEmpty())
        return {};
    return QCoreApplication::translate("Prompt",
               "MEINE EIGENEN BEDEUTUNGEN DIESER KARTEN (so lese ich sie selbst, beziehe das in deine Deutung ein)")
        + u'\n' + lines.join(u'\n');
}

}

// Puts the context together from blank-line-separated parts: an intro sentence when related
// readings exist, each related reading with its label, its text, its interpretation and its
// conversation, then the current reading, then the user's own meanings.
QString Prompt::context(const Reading& reading, const QList<Reading>& related, const OwnWords& own)
{
    QStringList parts;
    if (!related.isEmpty())
        parts.append(QCoreApplication::translate("Prompt", "Zu diesem Thema gibt es bereits weitere Legungen:"));
    for (const auto& other : related) {
        // Each related reading is labelled as a follow-up or as a base reading, so the model can
        // tell the order of the topic's readings.
        auto part = (other.isFollowUp() ? QCoreApplication::translate("Prompt", "VERTIEFUNG")
                                        : QCoreApplication::translate("Prompt", "GRUNDLEGUNG"))
            + u'\n' + readingText(other);
        // Earlier interpretations go in only when present, so an uninterpreted reading adds no
        // empty heading.
        if (!other.interpretation.isEmpty())
            part += u"\n\n"_s + QCoreApplication::translate("Prompt", "Deutung damals:") + u'\n' + other.interpretation;
        // A related reading's conversation is flattened into labelled lines, with the user as
        // speaker "I" and the model as "you".
        if (other.chat && !other.chat->isEmpty()) {
            QStringList lines;
            for (const auto& message : *other.chat)
                lines.append(speaker(message.role) + u": "_s + message.text);
            part += u"\n\n"_s + QCoreApplication::translate("Prompt", "Gespräch dazu:") + u'\n' + lines.join(u'\n');
        }
        parts.append(part);
    }
    // The current reading's own interpretation and conversation travel as messages, never in the context.
    parts.append(
        (reading.isFollowUp() ? QCoreApplication::translate("Prompt", "AKTUELLE LEGUNG (Vertiefung zur Grundlegung)")
                              : QCoreApplication::translate("Prompt", "AKTUELLE LEGUNG"))
        + u'\n' + readingText(reading));
    // Last, so the user's meanings follow the reading they refer to.
    if (const auto block = ownWordsBlock(reading, own); !block.isEmpty())
        parts.append(block);
    return parts.join(u"\n\n"_s);
}

// A fresh interpretation needs nothing but the context as one user message; the system prompt is
// supplied separately.
QList<ChatMessage> Prompt::forInterpretation(const Reading& reading, const QList<Reading>& related, const OwnWords& own)
{
    return { { ChatMessage::Role::user, context(reading, related, own) } };
}

// Rebuilds the conversation as alternating turns: the context as the user's message, the stored
// interpretation as the model's reply, the stored chat, then the new question.
QList<ChatMessage> Prompt::forChat(
    const Reading& reading, const QList<Reading>& related, const QString& question, const OwnWords& own)
{
    // The interpretation goes in even when empty, so the conversation always alternates user and assistant.
    QList<ChatMessage> messages { { ChatMessage::Role::user, context(reading, related, own) },
        { ChatMessage::Role::assistant, reading.interpretation } };
    // The line that marks a new version joins the answer before it, so that the turns still alternate.
    for (const auto& message : reading.chat.value_or(QList<ChatMessage>())) {
        // For example, the chat [question q1, answer a1, marker m] gives the context, the
        // interpretation, q1, then a1 followed by a blank line and "[m]", and finally the new
        // question. Appending m as a turn of its own would put two messages of one side in a row.
        if (message.marksVersion())
            messages.last().text += u"\n\n["_s + message.text + u']';
        else
            messages.append(message);
    }
    // The new question is always the last user turn, whatever the stored chat held.
    messages.append({ ChatMessage::Role::user, question });
    return messages;
}

// One text to paste elsewhere: the reading's system prompt for an interpretation, a heading that
// hands over the reading, then the same context the program itself sends.
QString Prompt::forClipboard(const Reading& reading, const QList<Reading>& related, const OwnWords& own)
{
    return system(false, reading) + u"\n\n"_s + QCoreApplication::translate("Prompt", "HIER IST MEINE LEGUNG")
        + u"\n\n"_s + context(reading, related, own);
}
