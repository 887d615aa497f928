#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqml.h>

class QQuickWindow;

// Which part of an item its window shows, in the item's own coordinates, brought up to date before every frame. An
// item made of many parts can leave the parts far out of sight undrawn: Qt Quick's renderer visits and batches every
// visible item with every frame, whether the window shows it or not.
class ShownArea : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)
    // The window's area from its top to its bottom edge, as seen from the item.
    Q_PROPERTY(qreal top READ top NOTIFY areaChanged)
    Q_PROPERTY(qreal bottom READ bottom NOTIFY areaChanged)

public:
    explicit ShownArea(QObject* parent = nullptr);

    [[nodiscard]] QQuickItem* item() const { return m_item; }
    void setItem(QQuickItem* item);
    [[nodiscard]] qreal top() const { return m_top; }
    [[nodiscard]] qreal bottom() const { return m_bottom; }

    // True when the span from `from` to `to` (the item's coordinates) lies within `margin` of the shown area.
    Q_INVOKABLE [[nodiscard]] bool near(qreal from, qreal to, qreal margin) const;

Q_SIGNALS:
    void itemChanged();
    void areaChanged();

private:
    void follow(QQuickWindow* window);
    void measure();

    QPointer<QQuickItem> m_item;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_frames;
    QMetaObject::Connection m_windowChange;
    // Until it is measured, everything counts as shown.
    qreal m_top = -1e9;
    qreal m_bottom = 1e9;
};
