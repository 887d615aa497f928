#pragma once

#include "cards/reading.h"

#include <QList>
#include <QString>

// Everything the application says to a language model: the system prompt in the application's language, the reading
// context with the rest of the reading's family, and the message lists built from them.
namespace Prompt {

// The rules, the task (chat answer or interpretation) and the card handbook.
[[nodiscard]] QString system(bool chat);
// The same for a reading: a spread other than three cards gets a reading task of its own, which has the model read
// the layout from the facts that the context gives. Three cards get exactly system(chat).
[[nodiscard]] QString system(bool chat, const Reading& reading);
// What the context says about one reading: its cardsText, and for a spread the layout and every computed relation
// of its focus card (the significator in a tableau, the centre of the line and the square) as facts.
[[nodiscard]] QString readingText(const Reading& reading);
// The current reading after the other readings of its family; `related` as Journal::related() returns it.
[[nodiscard]] QString context(const Reading& reading, const QList<Reading>& related);
[[nodiscard]] QList<ChatMessage> forInterpretation(const Reading& reading, const QList<Reading>& related);
// The context, the reading's interpretation and conversation so far, then the new question.
[[nodiscard]] QList<ChatMessage> forChat(
    const Reading& reading, const QList<Reading>& related, const QString& question);
// A self-contained text that takes the reading to any other chat application, with the system prompt of its spread.
[[nodiscard]] QString forClipboard(const Reading& reading, const QList<Reading>& related);

}
