#include "motion.h"

#include "platform/reducemotion.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {

// ω·t at which (1 + ωt)·e^(−ωt), the distance a critically damped spring still has to go, falls to 0.1 %.
constexpr qreal settledPhase = 9.2335;

}

int Motion::springDuration(qreal period)
{
    return qRound(settledPhase * period / (2 * M_PI) * 1000);
}

qreal Motion::criticallyDamped(qreal progress)
{
    // x(t) = 1 − (1 + ωt)·e^(−ωt) from rest, cut where it has settled and stretched to end exactly at 1, so the
    // animation stops without a visible jump.
    static const qreal end = 1 - (1 + settledPhase) * std::exp(-settledPhase);
    const auto phase = settledPhase * std::clamp(progress, 0.0, 1.0);
    return (1 - (1 + phase) * std::exp(-phase)) / end;
}

QEasingCurve Motion::springEasing()
{
    QEasingCurve curve;
    curve.setCustomType(&criticallyDamped);
    return curve;
}

bool Motion::reduceMotion()
{
    return ReduceMotion::requested();
}
