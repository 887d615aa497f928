#pragma once

#include "cards/reading.h"

#include <QList>
#include <QMap>
#include <QString>

// Everything the application says to a language model: the system prompt in the application's language, the reading
// context with the rest of the reading's family, and the message lists built from them.
namespace Prompt {

// The user's own words for cards, by card number.
using OwnWords = QMap<int, QString>;

// The rules, the task (chat answer or interpretation) and the card handbook.
[[nodiscard]] QString system(bool chat);
// The same for a reading: a spread other than three cards gets a reading task of its own, which has the model read
// the layout from the facts that the context gives; a daily card gets a short prompt of its own, with a task of its
// own for the interpretation and the handbook's cards without positions and pairs. Three cards get exactly
// system(chat).
[[nodiscard]] QString system(bool chat, const Reading& reading);
// What the context says about one reading: its cardsText, and for a spread the layout and every computed relation
// of its focus card (the significator in a tableau, the centre of the line and the square) as facts.
[[nodiscard]] QString readingText(const Reading& reading);
// The current reading after the other readings of its family; `related` as Journal::related() returns it. With
// `own` words for cards of the current reading, they follow it, so that the model reads in the user's tradition;
// without, the context is exactly what it always was.
[[nodiscard]] QString context(const Reading& reading, const QList<Reading>& related, const OwnWords& own = {});
[[nodiscard]] QList<ChatMessage> forInterpretation(
    const Reading& reading, const QList<Reading>& related, const OwnWords& own = {});
// The context, the reading's interpretation and conversation so far, then the new question.
[[nodiscard]] QList<ChatMessage> forChat(
    const Reading& reading, const QList<Reading>& related, const QString& question, const OwnWords& own = {});
// A self-contained text that takes the reading to any other chat application, with the system prompt of its spread.
[[nodiscard]] QString forClipboard(const Reading& reading, const QList<Reading>& related, const OwnWords& own = {});

// Whether the user lets the prompts carry their own words ("Meine Bedeutungen an die KI geben"); off by default.
[[nodiscard]] bool sharesOwnWords();
// What the prompts of this reading carry of the user's words: those for its cards when sharesOwnWords(), else none.
[[nodiscard]] OwnWords ownWordsToShare(const Reading& reading, const OwnWords& all);

}
