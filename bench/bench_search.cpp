// The sidebar's search over a large journal: 10,000 readings with interpretations and conversations, searched key by
// key as a user types. Reports the time from a key to the narrowed rows against a frame of 16.7 ms. The texts of the
// readings are folded on another thread when the search field takes the focus; that fold is reported apart, and so is a
// first key that has to wait for it. A journal of more than 10,000 readings is laid out and searched on another thread:
// for it, the window's share of a key (the longest stretch it works without returning to its events) is reported apart
// from the time until the rows show. Beyond 100,000 readings they hold a question and notes only, as imported ones do.
//   bench_search [readings]   (default 10000)

#include "journal/journal.h"
#include "platform/localization.h"
#include "support/isolation.h"
#include "ui/journal/sidebarmodel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QThread>
#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    auto& dir = TestSupport::isolate();
    TestSupport::setPreferredLanguages({ u"de"_s });
    Localization::install(app);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;

    const auto path = dir.filePath(u"Velamora/tagebuch.json"_s);
    {
        const auto sentence = u"Die Sterne leuchten über deinem Weg, und der Bär wacht. "_s;
        QList<Reading> readings;
        for (int i = 0; i < count; ++i) {
            auto reading = *Reading::fromNumbers({ i % 36 + 1, 7, 3, 45, 9, 21 }, u"Frage %1 zur Zukunft"_s.arg(i));
            if (count <= 100000) {
                reading.interpretation = sentence.repeated(30);
                reading.chat = QList<ChatMessage> { { ChatMessage::Role::user, u"Und was heißt das für mich?"_s },
                    { ChatMessage::Role::assistant, sentence.repeated(15) } };
            }
            if (i % 10 == 0)
                reading.notes = u"Es kam ganz anders, als ich dachte."_s;
            readings.append(reading);
        }
        QDir().mkpath(dir.filePath(u"Velamora"_s));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(ReadingJson::encode(readings));
    }

    Journal journal(QUrl::fromLocalFile(path));
    QElapsedTimer timer;
    // The longest the window's thread works at a stretch until the rows have settled: a key's own call, then each
    // hand-back from the other thread.
    double slice = 0;
    const auto settle = [&slice](SidebarModel& model) {
        QElapsedTimer clock;
        while (model.settling() || model.preparingSearch()) {
            QThread::msleep(1);
            clock.start();
            QCoreApplication::processEvents();
            slice = std::max(slice, clock.nsecsElapsed() / 1e6);
        }
    };
    const auto key = [&](SidebarModel& model, const QString& query) {
        slice = 0;
        QElapsedTimer clock;
        clock.start();
        model.setQuery(query);
        slice = clock.nsecsElapsed() / 1e6;
        settle(model);
        return std::pair { slice, clock.nsecsElapsed() / 1e6 };
    };
    double waitingKey = 0;
    double waitingKeyShown = 0;
    {
        // A user who types at once, before the fold is done.
        SidebarModel model;
        model.setJournal(&journal);
        settle(model);
        model.prepareSearch();
        std::tie(waitingKey, waitingKeyShown) = key(model, u"x"_s);
    }

    SidebarModel model;
    model.setJournal(&journal);
    settle(model);
    timer.start();
    model.prepareSearch();
    settle(model);
    const auto fold = timer.nsecsElapsed() / 1e6;
    const auto [firstKey, firstKeyShown] = key(model, u"x"_s);
    key(model, {});

    QList<double> keys;
    QList<double> shown;
    for (const auto& search :
        { u"Reiter"_s, u"sterne leuchten"_s, u"Frage 9999"_s, u"bar"_s, u"ganz anders"_s, u"nirgendwo"_s }) {
        // Emptying the field brings every row back; that is a key too.
        for (qsizetype length = 1; length <= search.size() + 1; ++length) {
            const auto [work, total] = key(model, length <= search.size() ? search.left(length) : QString());
            keys.append(work);
            shown.append(total);
        }
    }
    std::sort(keys.begin(), keys.end());
    std::sort(shown.begin(), shown.end());
    const auto median = keys[keys.size() / 2];
    const auto worst = keys.last();
    constexpr double frame = 1000.0 / 60;
    std::printf("readings: %d\n", count);
    std::printf("fold of every reading on another thread: %.1f ms\n", fold);
    std::printf(
        "first key after it: %.1f ms (rows shown after %.1f ms); first key typed at once, waiting for the fold: "
        "%.1f ms (rows shown after %.1f ms)\n",
        firstKey, firstKeyShown, waitingKey, waitingKeyShown);
    std::printf("keys: %lld, window's thread per key: median %.2f ms, slowest %.2f ms\n",
        static_cast<long long>(keys.size()), median, worst);
    std::printf("rows shown after a key: median %.1f ms, slowest %.1f ms\n", shown[shown.size() / 2], shown.last());
    std::printf("slowest key / frame of 16.7 ms: %.2f\n", worst / frame);
    return 0;
}
