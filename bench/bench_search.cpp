// The sidebar's search over a large journal: 10,000 readings with interpretations and conversations, searched key by
// key as a user types. Reports the time from a key to the narrowed rows against a frame of 16.7 ms. The texts of the
// readings are folded on another thread when the search field takes the focus; that fold is reported apart, and so is a
// first key that has to wait for it.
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
            auto reading = *Reading::fromNumbers({ i + 1, 7, 3, 45, 9, 21 }, u"Frage %1 zur Zukunft"_s.arg(i));
            reading.interpretation = sentence.repeated(30);
            reading.chat = QList<ChatMessage> { { ChatMessage::Role::user, u"Und was heißt das für mich?"_s },
                { ChatMessage::Role::assistant, sentence.repeated(15) } };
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
    double waitingKey = 0;
    {
        // A user who types at once, before the fold is done.
        SidebarModel model;
        model.setJournal(&journal);
        model.prepareSearch();
        timer.start();
        model.setQuery(u"x"_s);
        waitingKey = timer.nsecsElapsed() / 1e6;
    }

    SidebarModel model;
    model.setJournal(&journal);
    timer.restart();
    model.prepareSearch();
    while (model.preparingSearch()) {
        QThread::msleep(1);
        QCoreApplication::processEvents(); // the texts are taken in on this thread
    }
    const auto fold = timer.nsecsElapsed() / 1e6;
    timer.restart();
    model.setQuery(u"x"_s);
    const auto firstKey = timer.nsecsElapsed() / 1e6;
    model.setQuery({});

    QList<double> keys;
    for (const auto& search :
        { u"Reiter"_s, u"sterne leuchten"_s, u"Frage 9999"_s, u"bar"_s, u"ganz anders"_s, u"nirgendwo"_s }) {
        for (qsizetype length = 1; length <= search.size(); ++length) {
            timer.restart();
            model.setQuery(search.left(length));
            keys.append(timer.nsecsElapsed() / 1e6);
        }
        // Emptying the field brings every row back; that is a key too.
        timer.restart();
        model.setQuery({});
        keys.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(keys.begin(), keys.end());
    const auto median = keys[keys.size() / 2];
    const auto worst = keys.last();
    constexpr double frame = 1000.0 / 60;
    std::printf("readings: %d\n", count);
    std::printf("fold of every reading on another thread: %.1f ms\n", fold);
    std::printf(
        "first key after it: %.1f ms; first key typed at once, waiting for the fold: %.1f ms\n", firstKey, waitingKey);
    std::printf("keys: %lld, median %.2f ms, slowest %.2f ms\n", static_cast<long long>(keys.size()), median, worst);
    std::printf("slowest key / frame of 16.7 ms: %.2f\n", worst / frame);
    return 0;
}
