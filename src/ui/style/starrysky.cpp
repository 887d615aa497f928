#include "starrysky.h"

#include "platform/reducemotion.h"

#include <QDateTime>
#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QSGGeometryNode>
#include <QSGRenderNode>
#include <QSGRendererInterface>
#include <QSGVertexColorMaterial>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// sRGB components of the theme's night and violet.
constexpr std::array<double, 3> night { 15 / 255.0, 12 / 255.0, 27 / 255.0 };
constexpr std::array<double, 3> violet { 0.17, 0.12, 0.31 };
// The gradient's middle stop, violet at 75 % over the night behind it.
constexpr std::array<double, 3> dusk { 0.75 * violet[0] + 0.25 * night[0], 0.75 * violet[1] + 0.25 * night[1],
    0.75 * violet[2] + 0.25 * night[2] };

// Seconds from the Unix epoch to 2001-01-01 00:00:00 UTC.
constexpr double referenceEpoch = 978307200.0;

// Sides of the polygon that stands in for a star's circle: plenty for dots of a few pixels.
constexpr int segments = 8;
constexpr int verticesPerStar = 1 + 2 * segments;
constexpr int indicesPerStar = 3 * segments + 6 * segments;

double uniform(double low, double high)
{
    return low + (high - low) * QRandomGenerator::system()->generateDouble();
}

// The gradient's colour at s, 0 at the top-left corner and 1 at the bottom-right one.
std::array<double, 3> gradientAt(double s)
{
    const double f = s < 0.5 ? 2 * s : 2 - 2 * s;
    return { night[0] + f * (dusk[0] - night[0]), night[1] + f * (dusk[1] - night[1]),
        night[2] + f * (dusk[2] - night[2]) };
}

uchar byte(double v)
{
    return uchar(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

void setOpaque(QSGGeometry::ColoredPoint2D& vertex, float x, float y, const std::array<double, 3>& rgb)
{
    vertex.set(x, y, byte(rgb[0]), byte(rgb[1]), byte(rgb[2]), 255);
}

// The whole frame as triangles with colours per vertex. The gradient runs along the diagonal from the top-left to
// the bottom-right corner with its lines of equal colour at right angles to it, as painters draw linear gradients;
// splitting the rectangle where the middle stop lies makes the colour linear in each part, so vertex colours draw it
// exactly. Each star is a bright polygon with a ring that fades to nothing over about a device pixel, which is
// antialiasing that costs nothing per pixel.
void fill(QSGGeometry& geometry, double w, double h, double dpr, double t)
{
    auto* v = geometry.vertexDataAsColoredPoint2D();
    auto* index = geometry.indexDataAsUShort();

    // Where the middle stop's line meets the rectangle's edges.
    const double d2 = w * w + h * h;
    QPointF k0, k1;
    if (w >= h) {
        k0 = { d2 / (2 * w), 0 };
        k1 = { (w * w - h * h) / (2 * w), h };
    } else {
        k0 = { 0, d2 / (2 * h) };
        k1 = { w, (h * h - w * w) / (2 * h) };
    }
    setOpaque(v[0], 0, 0, night);
    setOpaque(v[1], float(w), 0, gradientAt(w * w / d2));
    setOpaque(v[2], float(w), float(h), night);
    setOpaque(v[3], 0, float(h), gradientAt(h * h / d2));
    setOpaque(v[4], float(k0.x()), float(k0.y()), dusk);
    setOpaque(v[5], float(k1.x()), float(k1.y()), dusk);
    // Two convex quadrilaterals, each cut into two triangles.
    const std::array<quint16, 12> background = w >= h ? std::array<quint16, 12> { 0, 4, 5, 0, 5, 3, 4, 1, 2, 4, 2, 5 }
                                                      : std::array<quint16, 12> { 0, 1, 5, 0, 5, 4, 4, 5, 2, 4, 2, 3 };
    index = std::copy(background.begin(), background.end(), index);

    const double feather = 0.5 / dpr;
    std::array<double, segments> cosines, sines;
    for (int i = 0; i < segments; ++i) {
        cosines[i] = std::cos(2 * std::numbers::pi * i / segments);
        sines[i] = std::sin(2 * std::numbers::pi * i / segments);
    }
    int base = 6;
    v += 6;
    for (const auto& star : StarrySky::stars()) {
        const double r = star.size / 2;
        const double cx = star.x * w + r;
        const double cy = star.y * h + r;
        const double inner = std::max(r - feather, 0.0);
        const double outer = r + feather;
        double a = StarrySky::alpha(star, t);
        // A dot smaller than the fade becomes a cone: scale it to the light of the circle it stands for.
        if (inner == 0)
            a *= std::min(1.0, 3 * r * r / (outer * outer));
        const uchar c = byte(a); // premultiplied white
        v[0].set(float(cx), float(cy), c, c, c, c);
        for (int i = 0; i < segments; ++i) {
            v[1 + i].set(float(cx + inner * cosines[i]), float(cy + inner * sines[i]), c, c, c, c);
            v[1 + segments + i].set(float(cx + outer * cosines[i]), float(cy + outer * sines[i]), 0, 0, 0, 0);
        }
        for (int i = 0; i < segments; ++i) {
            const auto rim = quint16(base + 1 + i);
            const auto nextRim = quint16(base + 1 + (i + 1) % segments);
            const auto edge = quint16(rim + segments);
            const auto nextEdge = quint16(nextRim + segments);
            for (quint16 n : { quint16(base), rim, nextRim, rim, edge, nextRim, nextRim, edge, nextEdge })
                *index++ = n;
        }
        v += verticesPerStar;
        base += verticesPerStar;
    }
}

// The same frame for the software renderer, which draws no custom geometry but lets a node paint with QPainter.
class PaintedSky : public QSGRenderNode {
public:
    explicit PaintedSky(QQuickWindow* window)
        : m_window(window)
    {
    }

    void setFrame(QSizeF size, double t)
    {
        m_size = size;
        m_time = t;
    }

    void render(const RenderState* state) override
    {
        auto* painter = static_cast<QPainter*>(
            m_window->rendererInterface()->getResource(m_window, QSGRendererInterface::PainterResource));
        if (!painter)
            return;
        if (const auto* clip = state->clipRegion(); clip && !clip->isEmpty())
            painter->setClipRegion(*clip, Qt::ReplaceClip);
        painter->setTransform(matrix()->toTransform());
        painter->setOpacity(inheritedOpacity());
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);

        const auto color = [](const std::array<double, 3>& rgb) { return QColor::fromRgbF(rgb[0], rgb[1], rgb[2]); };
        const QRectF bounds(QPointF(), m_size);
        QLinearGradient gradient(bounds.topLeft(), bounds.bottomRight());
        gradient.setStops({ { 0, color(night) }, { 0.5, color(dusk) }, { 1, color(night) } });
        painter->fillRect(bounds, gradient);
        for (const auto& star : StarrySky::stars()) {
            painter->setBrush(QColor::fromRgbF(1, 1, 1, StarrySky::alpha(star, m_time)));
            painter->drawEllipse(QRectF(star.x * m_size.width(), star.y * m_size.height(), star.size, star.size));
        }
    }

    [[nodiscard]] StateFlags changedStates() const override { return {}; }
    [[nodiscard]] RenderingFlags flags() const override { return BoundedRectRendering; }
    [[nodiscard]] QRectF rect() const override { return { QPointF(), m_size }; }

private:
    QQuickWindow* m_window;
    QSizeF m_size;
    double m_time = 0;
};

}

StarrySky::StarrySky(QQuickItem* parent)
    : QQuickItem(parent)
    , m_time(now())
    , m_reduceMotion(ReduceMotion::requested())
{
    setFlag(ItemHasContents);
    m_timer.setInterval(frameIntervalMs);
    m_timer.setTimerType(Qt::PreciseTimer); // a coarse timer may fire early and exceed 12 frames a second
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_time = now();
        update();
    });
    // A parent given here arrives before this class's itemChange() can see it.
    watch(window());
    updateTimer();
}

const QList<StarrySky::Star>& StarrySky::stars()
{
    static const QList<Star> all = [] {
        QList<Star> list;
        list.reserve(starCount);
        for (int i = 0; i < starCount; ++i) {
            // One statement per field keeps the order of the draws fixed.
            Star star;
            star.x = uniform(0, 1);
            star.y = uniform(0, 1);
            star.size = uniform(0.8, 2.4);
            star.phase = uniform(0, 6.3);
            star.speed = uniform(0.3, 1.1);
            list.append(star);
        }
        return list;
    }();
    return all;
}

double StarrySky::alpha(const Star& star, double t)
{
    return 0.3 * std::sin(star.speed * t + star.phase) + 0.35;
}

double StarrySky::now()
{
    return QDateTime::currentMSecsSinceEpoch() / 1000.0 - referenceEpoch;
}

void StarrySky::setReduceMotion(bool reduce)
{
    if (m_reduceMotion == reduce)
        return;
    m_reduceMotion = reduce;
    updateTimer();
    Q_EMIT reduceMotionChanged();
}

void StarrySky::updateTimer()
{
    // Nobody watches the sky of a window that is not the active one, or is minimised or hidden: it rests, so that
    // the idle app costs nothing, and resumes the moment the window is active again.
    const auto* shown = window();
    const bool watched = shown && shown->isActive() && shown->visibility() != QWindow::Minimized
        && shown->visibility() != QWindow::Hidden;
    const bool run = !m_reduceMotion && watched && isVisible();
    if (run == m_timer.isActive())
        return;
    if (run) {
        m_time = now();
        update();
        m_timer.start();
    } else {
        m_timer.stop();
    }
}

void StarrySky::watch(QQuickWindow* window)
{
    disconnect(m_windowWatch[0]);
    disconnect(m_windowWatch[1]);
    if (!window)
        return;
    m_windowWatch[0] = connect(window, &QWindow::activeChanged, this, &StarrySky::updateTimer);
    m_windowWatch[1] = connect(window, &QWindow::visibilityChanged, this, &StarrySky::updateTimer);
}

void StarrySky::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        watch(value.window);
    if (change == ItemSceneChange || change == ItemVisibleHasChanged)
        updateTimer();
}

void StarrySky::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode* StarrySky::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    const double w = width();
    const double h = height();
    if (w <= 0 || h <= 0) {
        delete old;
        return nullptr;
    }

    if (window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
        auto* node = static_cast<PaintedSky*>(old);
        if (!node)
            node = new PaintedSky(window());
        node->setFrame({ w, h }, m_time);
        node->markDirty(QSGNode::DirtyMaterial);
        return node;
    }

    auto* node = static_cast<QSGGeometryNode*>(old);
    if (!node) {
        node = new QSGGeometryNode;
        auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(),
            6 + starCount * verticesPerStar, 12 + starCount * indicesPerStar, QSGGeometry::UnsignedShortType);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geometry);
        node->setFlag(QSGNode::OwnsGeometry);
        node->setMaterial(new QSGVertexColorMaterial);
        node->setFlag(QSGNode::OwnsMaterial);
    }
    fill(*node->geometry(), w, h, window()->effectiveDevicePixelRatio(), m_time);
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}
