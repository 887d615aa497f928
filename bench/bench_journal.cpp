// Journal load and save against the bare JSON work they cannot avoid, measured in one run on the same data; then an
// import of as many readings again, split into the part worked out on the import's thread and the part the window's
// thread does.
//   bench_journal [readings]   (default 5000)

#include "journal/journal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Makes count readings. Each has a question numbered by i, an interpretation of exactly 3000
// characters, and 8 messages alternating between user (even m, so the user speaks first) and
// assistant.
QList<Reading> makeReadings(int count)
{
    QString interpretation;
    // The sentence is repeated until the text holds at least 3000 characters, then cut to exactly
    // 3000.
    while (interpretation.size() < 3000)
        interpretation += u"Die Sterne über deinem Weg leuchten ruhig, und der Reiter bringt Bewegung. "_s;
    interpretation.truncate(3000);
    QList<Reading> readings;
    readings.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto reading
            = *Reading::fromNumbers({ i + 1, 7, 3, 45, 9, 21 }, u"Frage Nummer %1: Wie geht es weiter?"_s.arg(i));
        reading.interpretation = interpretation;
        QList<ChatMessage> chat;
        for (int m = 0; m < 8; ++m)
            chat.append({ m % 2 ? ChatMessage::Role::assistant : ChatMessage::Role::user,
                u"Nachricht %1 zu dieser Legung, mit ein paar Worten mehr als nötig."_s.arg(m) });
        reading.chat = chat;
        readings.append(reading);
    }
    return readings;
}

// Takes the list by value, so sorting leaves the caller's list alone. With 7 entries, index 3 is
// the true middle. The list must not be empty.
double medianOf(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The medians of two tasks run in turn, so that a slower phase of the machine weighs on both alike.
template <typename A, typename B> std::pair<double, double> medianMs(int runs, A&& first, B&& second)
{
    QList<double> a;
    QList<double> b;
    // Each run times both tasks back to back, as the comment above explains.
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        first();
        a.append(timer.nsecsElapsed() / 1e6);
        timer.start();
        second();
        b.append(timer.nsecsElapsed() / 1e6);
    }
    return { medianOf(a), medianOf(b) };
}

}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 5000;
    // An odd count makes the median one measured run rather than a mean of two.
    constexpr int runs = 7;

    // The directory and everything in it are removed when it goes out of scope.
    QTemporaryDir dir;
    const auto path = dir.filePath(u"Velamora/tagebuch.json"_s);
    const auto url = QUrl::fromLocalFile(path);
    const auto readings = makeReadings(count);
    const auto bytes = ReadingJson::encode(readings);
    QDir().mkpath(dir.filePath(u"Velamora"_s));
    QFile file(path);
    // A file written only in part would make every later count check fail, so the bench stops here
    // instead.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return 1;
    file.close();

    const auto [rawParse, load] = medianMs(
        runs,
        [&] {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            const auto document = QJsonDocument::fromJson(f.readAll());
            // Aborting on a wrong count keeps a failed read from passing as a fast one.
            if (document.array().size() != count)
                std::abort();
        },
        [&] {
            // Building a Journal reads and parses the file, so this times the whole load.
            const Journal journal(url);
            if (journal.readings().size() != count)
                std::abort();
        });

    // Parsed once, outside the loop, so the raw save times only serializing and writing.
    const auto document = QJsonDocument::fromJson(bytes);
    const auto rawPath = dir.filePath(u"raw.json"_s);
    Journal journal(url);
    const auto extra = *Reading::fromDeck({ 1, 2, 3 }, {});
    const auto [rawSave, save] = medianMs(
        runs,
        [&] {
            // QSaveFile writes to a temporary file, and commit puts it in place, as the journal's
            // save has to.
            QSaveFile f(rawPath);
            f.open(QIODevice::WriteOnly);
            f.write(document.toJson(QJsonDocument::Compact));
            f.commit();
        },
        [&] {
            // The write itself runs on the journal's own thread; waiting for it measures the whole save.
            journal.add(extra);
            journal.flush();
            if (journal.error())
                std::abort();
        });

    auto incoming = makeReadings(count);
    // Fresh ids keep every incoming reading from matching one already in the target, so apply must
    // add exactly count of them.
    for (auto& reading : incoming)
        reading.id = QUuid::createUuid();
    double prepareMs = 0;
    double applyMs = 0;
    {
        // A separate journal is filled with the first readings and flushed, so the import starts
        // from a saved journal of count readings.
        Journal target(QUrl::fromLocalFile(dir.filePath(u"Ziel/tagebuch.json"_s)));
        target.merge(readings);
        target.flush();
        QElapsedTimer timer;
        timer.start();
        // Works from a copy of the target's readings and its revision. This is the part the import
        // does off the window's thread; apply is the part done on it.
        auto prepared = Journal::prepareMerge(target.readings(), target.revision(), incoming);
        prepareMs = timer.nsecsElapsed() / 1e6;
        timer.start();
        if (target.apply(std::move(prepared)).added != count)
            std::abort();
        applyMs = timer.nsecsElapsed() / 1e6;
        target.flush();
    }

    std::printf("journal of %d readings, %.1f MB, median of %d runs\n", count, bytes.size() / 1e6, runs);
    std::printf("import of %d more: worked out off the window's thread %.1f ms, taken in on it %.1f ms\n", count,
        prepareMs, applyMs);
    // A ratio of 0.5 means Journal loads in half the time the bare QJsonDocument parse takes.
    std::printf("load: Journal %.1f ms, QJsonDocument parse %.1f ms, ratio %.2f (target <= 0.5)\n", load, rawParse,
        load / rawParse);
    std::printf("save: Journal.add %.1f ms, serialize + write %.1f ms, ratio %.2f (target <= 1)\n", save, rawSave,
        save / rawSave);
    return 0;
}
