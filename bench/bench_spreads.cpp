// What a change of the focus card costs in a Grand Tableau: every relation of the new focus, each group in words as
// the panel lists them, and the relations each card takes part in, as the cards light up. Median of many changes over
// every card of both tableaus, against a frame of 16.7 ms; then the prompt's facts of a whole tableau.
//   bench_spreads [--prompt]   (--prompt prints the context of one tableau)

#include "ai/prompt.h"
#include "cards/reading.h"
#include "platform/localization.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The value below which `share` of the values lie.
double percentile(QList<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[qsizetype(double(values.size() - 1) * share)];
}

}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Localization::install(app);

    QList<qint64> cards;
    for (qint64 n = 1; n <= 36; ++n)
        cards.append(n);
    std::shuffle(cards.begin(), cards.end(), *QRandomGenerator::global());

    for (const auto kind : { Spread::Kind::Tableau9x4, Spread::Kind::Tableau8x4Plus4 }) {
        const auto reading = *Reading::fromSpread(kind, cards, u"Wohin führt mich das Jahr?"_s);
        if (argc > 1 && QByteArray(argv[1]) == "--prompt") {
            std::printf("%s\n\n", qPrintable(Prompt::context(reading, {})));
            continue;
        }
        QList<double> changes;
        qsizetype sink = 0;
        for (int round = 0; round < 200; ++round) {
            for (int focus = 1; focus <= 36; ++focus) {
                QElapsedTimer timer;
                timer.start();
                const auto relations = reading.relations(focus);
                for (const auto& group : relations.groups)
                    sink += Spread::describe(group, reading.cards).size();
                for (int position = 1; position <= 36; ++position)
                    sink += relations.relationsAt(position).size();
                changes.append(double(timer.nsecsElapsed()) / 1e6);
            }
        }
        QElapsedTimer timer;
        timer.start();
        const auto facts = Prompt::readingText(reading);
        const auto factsMs = double(timer.nsecsElapsed()) / 1e6;
        // The first change pays for the card catalogue and the translations, once per run.
        std::printf("%s: focus change %.3f ms median, %.3f ms at the 99th percentile of %lld, first %.3f ms (frame "
                    "16.7 ms); facts of the prompt %.3f ms, %lld characters (%lld)\n",
            qPrintable(Spread::storedId(kind)), percentile(changes, 0.5), percentile(changes, 0.99),
            qlonglong(changes.size()), changes.first(), factsMs, qlonglong(facts.size()), qlonglong(sink % 10));
    }
    return 0;
}
