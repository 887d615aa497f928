#pragma once

#include <QList>
#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The twinkling night sky behind the detail column. Every sky of the process shows the same stars; the sky is pure
// decoration and stays out of the accessibility tree. It twinkles only while its window is the active one.
class StarrySky : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // True stops the twinkling: the sky keeps the last frame. Starts from the user's accessibility setting.
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)

public:
    // One star. x and y are fractions of the sky's width and height, size its diameter in points, phase and speed
    // the start (radians) and pace (radians per second) of its twinkle.
    struct Star {
        double x = 0;
        double y = 0;
        double size = 0;
        double phase = 0;
        double speed = 0;
    };

    static constexpr int starCount = 140;
    // The shortest time between two frames, rounded up so that no more than 12 frames fit into a second.
    static constexpr int frameIntervalMs = 84;

    explicit StarrySky(QQuickItem* parent = nullptr);

    // The stars of every sky, drawn on first use from the system's random source.
    [[nodiscard]] static const QList<Star>& stars();
    // A star's opacity at t seconds since 2001-01-01 00:00 UTC: between 0.05 and 0.65.
    [[nodiscard]] static double alpha(const Star& star, double t);
    // The current time in the scale alpha() takes.
    [[nodiscard]] static double now();

    [[nodiscard]] bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);

Q_SIGNALS:
    void reduceMotionChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void updateTimer();
    // Follows the activity and visibility of the window the sky is in.
    void watch(QQuickWindow* window);

    QTimer m_timer;
    QMetaObject::Connection m_windowWatch[2]; // the window's activity and visibility
    double m_time; // the moment the current frame shows
    bool m_reduceMotion;
};
