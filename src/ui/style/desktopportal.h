#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

// The desktop's own file dialog through its portal (org.freedesktop.portal.FileChooser on the session bus), which
// looks and behaves the same in every Linux desktop and in sandboxes. Where no portal answers (no session bus, no
// portal service, a portal without a file chooser, another system) it says so at once, and the caller shows the app's
// own dialog instead.
class DesktopPortal : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // True while a portal dialog is open.
    Q_PROPERTY(bool asking READ asking NOTIFY askingChanged)

public:
    explicit DesktopPortal(QObject* parent = nullptr);

    [[nodiscard]] bool asking() const { return !m_request.isEmpty(); }

    // Opens the portal's dialog for saving (with `name` proposed in `folder`) or for opening a file. `formats` are
    // { label, suffix } maps; an empty suffix stands for every file. Answers with exactly one of the signals.
    Q_INVOKABLE void ask(bool saving, const QString& title, const QUrl& folder, const QString& name,
        const QVariantList& formats, int format, QWindow* window = nullptr);

Q_SIGNALS:
    void askingChanged();
    // The file the user chose, and the index of the format chosen with it (the one asked for when the portal tells
    // none).
    void chosen(const QUrl& file, int format);
    void cancelled();
    // No portal answered; nothing was shown.
    void unavailable();

private Q_SLOTS:
    void respond(uint response, const QVariantMap& results);

private:
    void listen(const QString& path);
    void stopListening();

    QString m_request;
    QVariantList m_formats;
    int m_format = 0;
};
