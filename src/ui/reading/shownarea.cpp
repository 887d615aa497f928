/*
 * Keeps the window's area mapped into the item's coordinates. setItem watches the item's
 * windowChanged, and follow hooks that window's afterAnimating so measure runs every frame.
 * measure emits areaChanged only when the top or the bottom moved.
 */
#include "shownarea.h"

#include <QQuickWindow>

ShownArea::ShownArea(QObject* parent)
    : QObject(parent)
{
}

void ShownArea::setItem(QQuickItem* item)
{
    if (m_item == item)
        return;
    // Dropping the old connection keeps the previous item's window changes from redirecting this
    // object.
    if (m_item)
        disconnect(m_windowChange);
    m_item = item;
    if (m_item)
        m_windowChange = connect(m_item, &QQuickItem::windowChanged, this, &ShownArea::follow);
    // Runs at once because windowChanged only reports later changes; with no window, measure
    // returns early and the last area stays.
    follow(m_item ? m_item->window() : nullptr);
    Q_EMIT itemChanged();
}

bool ShownArea::near(qreal from, qreal to, qreal margin) const
{
    // Overlap widened by margin: with top 100, bottom 700 and margin 200, any span reaching -100
    // or beyond and starting at 900 or before counts.
    return to >= m_top - margin && from <= m_bottom + margin;
}

void ShownArea::follow(QQuickWindow* window)
{
    if (m_window == window)
        return;
    disconnect(m_frames);
    m_window = window;
    // Before the frame is synchronised, so that what changes here is drawn in that same frame.
    if (m_window)
        m_frames = connect(m_window, &QQuickWindow::afterAnimating, this, &ShownArea::measure);
    measure();
}

void ShownArea::measure()
{
    if (!m_item || !m_window)
        return;
    const auto area = m_item->mapRectFromScene(QRectF(0, 0, m_window->width(), m_window->height()));
    if (qFuzzyCompare(area.top(), m_top) && qFuzzyCompare(area.bottom(), m_bottom))
        return;
    m_top = area.top();
    m_bottom = area.bottom();
    Q_EMIT areaChanged();
}
