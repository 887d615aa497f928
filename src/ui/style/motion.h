#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// How things move on screen: the spring the cards follow, and whether the user asked for less motion.
class Motion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The step response of a critically damped spring, for an animation of springDuration(period).
    Q_PROPERTY(QEasingCurve springEasing READ springEasing CONSTANT)
    // The user asked the desktop for less motion: the cards then jump to their places.
    Q_PROPERTY(bool reduceMotion READ reduceMotion CONSTANT)

public:
    using QObject::QObject;

    // Milliseconds until a critically damped spring of this undamped period (seconds) is within 0.1 % of its target.
    Q_INVOKABLE [[nodiscard]] static int springDuration(qreal period);
    [[nodiscard]] static QEasingCurve springEasing();
    [[nodiscard]] static bool reduceMotion();
    [[nodiscard]] static qreal criticallyDamped(qreal progress);
};
