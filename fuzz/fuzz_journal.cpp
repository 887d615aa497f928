// A journal file as the user's disk may hold it: hand-edited, cut off, or from a newer version.
#include "cards/lenormandcard.h"
#include "cards/reading.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto readings = ReadingJson::decode(fuzzBytes(data, size));
    if (!readings)
        return 0;
    // Whatever loads must save and load again unchanged, or the next save would alter the user's journal.
    const auto again = ReadingJson::decode(ReadingJson::encode(*readings));
    FUZZ_CHECK(again && *again == *readings);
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
    }
    return 0;
}
