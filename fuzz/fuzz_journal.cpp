// A journal file as the user's disk may hold it: hand-edited, cut off, or from a newer version.
#include "cards/lenormandcard.h"
#include "cards/reading.h"
#include "fuzzinput.h"
#include "qtreadingjson.h"

#include <cstring>

namespace {

// Equal, and the dates equal to the bit.
bool same(const QList<Reading>& a, const QList<Reading>& b)
{
    if (a != b)
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i].date, &b[i].date, sizeof(double)) != 0)
            return false;
    return true;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto bytes = fuzzBytes(data, size);
    const auto readings = ReadingJson::decode(bytes);
    // The journal loads where it loaded when Qt's reader read it, with the same readings.
    const auto reference = QtReadingJson::decode(bytes, true);
    FUZZ_CHECK(readings.has_value() == reference.has_value());
    if (!readings)
        return 0;
    FUZZ_CHECK(same(*readings, *reference));
    // Whatever loads must save and load again unchanged, or the next save would alter the user's journal.
    const auto again = ReadingJson::decode(ReadingJson::encode(*readings));
    FUZZ_CHECK(again && same(*again, *readings));
    // What the screens and prompts derive from a loaded reading.
    for (const auto& reading : *readings) {
        (void)reading.dateTime();
        (void)reading.title();
        (void)reading.cardsText();
        (void)reading.chatMessages();
        (void)reading.essenceNumber();
        (void)reading.rootNumber();
        for (const auto number : reading.allCards())
            (void)LenormandCard::byNumber(number).name;
        (void)Reading::undrawnCards(reading.interpretation, reading.allCards(), reading.question);
        // A spread this version does not know, or cards that do not fit it, are shown as far as they go.
        (void)reading.spreadLabel();
        (void)reading.countedCards();
        for (const auto& group : reading.relations(reading.focusPosition()).groups)
            (void)Spread::describe(group, reading.cards);
    }
    return 0;
}
