// A journal file as the user's disk may hold it: hand-edited, cut off, or from a newer version.
#include "cards/lenormandcard.h"
#include "cards/reading.h"
#include "fuzzinput.h"
#include "qtreadingjson.h"

#include <cstring>

namespace {

// What the reference decoder knows: the keys added since (the notes, the kind of spread) left out. A later key is
// optional, so what it decodes, the reference decodes too.
QList<Reading> withoutLaterKeys(QList<Reading> readings)
{
    for (auto& reading : readings) {
        reading.notes.clear();
        reading.spread.clear();
    }
    return readings;
}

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
    const auto reference = QtReadingJson::decode(bytes);
    // The journal is stricter only about the keys added since, whose values must have their type; the reference
    // passes over them.
    FUZZ_CHECK(readings.has_value() == reference.has_value()
        || (reference && (bytes.contains("notes") || bytes.contains("spread") || bytes.contains("\\u"))));
    if (!readings || !reference)
        return 0;
    FUZZ_CHECK(same(withoutLaterKeys(*readings), *reference));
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
    }
    return 0;
}
