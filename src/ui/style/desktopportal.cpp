/*
 * Drives the desktop portal's file chooser over the session bus. ask() turns the formats into
 * portal filters, subscribes to the Response signal on the request path it expects, then sends
 * OpenFile or SaveFile without waiting. The reply either fails, which ends in unavailable(), or
 * names the real request path, and listening moves there if it differs. respond() stops listening
 * and emits cancelled(), unavailable() or chosen(), matching the chosen filter back to a format by
 * its label. m_request is the shared state: it is non-empty exactly while a request is
 * outstanding, and asking() reads it.
 */
#include "desktopportal.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QWindow>

#ifdef VELAMORA_HAS_DBUS
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

using namespace Qt::StringLiterals;

#ifdef VELAMORA_HAS_DBUS
namespace {

// Bus name and object path of the portal, with the interfaces of its file chooser and of the
// per-request object that sends Response.
const auto service = u"org.freedesktop.portal.Desktop"_s;
const auto objectPath = u"/org/freedesktop/portal/desktop"_s;
const auto chooserInterface = u"org.freedesktop.portal.FileChooser"_s;
const auto requestInterface = u"org.freedesktop.portal.Request"_s;
// The portal's first answer only hands back its request; the dialog itself may then stay open as long as it likes.
constexpr int callTimeout = 10000;

// The portal's filter: a label and its glob patterns, (sa(us)).
struct PortalFilter {
    QString label;
    QList<std::pair<uint, QString>> rules;
};

// Writes a filter in the (sa(us)) signature: a structure of the label and an array of (kind,
// pattern) structures.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalFilter& filter)
{
    argument.beginStructure();
    argument << filter.label;
    argument.beginArray(qMetaTypeId<std::pair<uint, QString>>());
    for (const auto& [kind, pattern] : filter.rules) {
        argument.beginStructure();
        argument << kind << pattern;
        argument.endStructure();
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

// Reads a filter back, as the current_filter of a response; the rules are cleared first so that
// only the read entries remain.
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalFilter& filter)
{
    argument.beginStructure();
    argument >> filter.label;
    argument.beginArray();
    filter.rules.clear();
    while (!argument.atEnd()) {
        uint kind = 0;
        QString pattern;
        argument.beginStructure();
        argument >> kind >> pattern;
        argument.endStructure();
        filter.rules.append({ kind, pattern });
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

}

// Declared at global scope so that QVariant::fromValue and qDBusRegisterMetaType can use the type.
Q_DECLARE_METATYPE(PortalFilter)

namespace {

void registerTypes()
{
    // The static initializer runs the registration once per process, on the first ask(), before
    // any filter is put into a QVariant for marshalling.
    static const bool registered = [] {
        qDBusRegisterMetaType<std::pair<uint, QString>>();
        qDBusRegisterMetaType<PortalFilter>();
        qDBusRegisterMetaType<QList<PortalFilter>>();
        return true;
    }();
    Q_UNUSED(registered)
}

// Each format becomes one glob rule of kind 0: suffix "pdf" gives "*.pdf", and an empty suffix
// gives "*" so that every file matches.
PortalFilter filterOf(const QVariantMap& format)
{
    const auto suffix = format.value(u"suffix"_s).toString();
    return { format.value(u"label"_s).toString(), { { 0u, suffix.isEmpty() ? u"*"_s : u"*."_s + suffix } } };
}

// The portal's path is a byte string ending in NUL.
QByteArray pathBytes(const QString& path)
{
    // "/home/a" becomes eight bytes with the terminating zero.
    return path.toUtf8() + '\0';
}

// A parent handle is given only on X11, as "x11:" and the window id in hex; elsewhere the empty
// string gives the dialog no parent.
QString windowHandle(QWindow* window)
{
    if (window && QGuiApplication::platformName() == u"xcb"_s)
        return u"x11:"_s + QString::number(window->winId(), 16);
    return {};
}

}
#endif

DesktopPortal::DesktopPortal(QObject* parent)
    : QObject(parent)
{
}

void DesktopPortal::ask(bool saving, const QString& title, const QUrl& folder, const QString& name,
    const QVariantList& formats, int format, QWindow* window)
{
#ifdef VELAMORA_HAS_DBUS
    auto bus = QDBusConnection::sessionBus();
    // A second ask while one is open, or no session bus, answers unavailable. The signal is queued
    // so that it arrives after ask() returns and the caller's handlers are in place.
    if (asking() || !bus.isConnected()) {
        QMetaObject::invokeMethod(this, &DesktopPortal::unavailable, Qt::QueuedConnection);
        return;
    }
    registerTypes();
    // Kept for respond(), which maps the chosen filter back to an index and falls back to this
    // format.
    m_formats = formats;
    m_format = format;

    QList<PortalFilter> filters;
    for (const auto& entry : formats)
        filters.append(filterOf(entry.toMap()));
    // The token lets the request path be known before the call returns.
    const auto token = u"velamora"_s + QString::number(QRandomGenerator::global()->generate());
    QVariantMap options {
        { u"handle_token"_s, token },
        { u"modal"_s, true },
        { u"filters"_s, QVariant::fromValue(filters) },
    };
    // An index out of range, such as -1, sends no current filter.
    if (format >= 0 && format < filters.size())
        options.insert(u"current_filter"_s, QVariant::fromValue(filters[format]));
    // Only a local folder can be passed, as the option takes a path.
    if (folder.isLocalFile())
        options.insert(u"current_folder"_s, pathBytes(folder.toLocalFile()));
    if (saving)
        options.insert(u"current_name"_s, name);

    // Listening before asking: the answer may come before the call's reply. The request's path is made of the
    // connection's name and the token.
    auto sender = bus.baseService().mid(1);
    // Unique name ":1.42" becomes "1_42", giving ".../request/1_42/velamora" plus the number.
    sender.replace(u'.', u'_');
    listen(objectPath + u"/request/"_s + sender + u'/' + token);

    auto message
        = QDBusMessage::createMethodCall(service, objectPath, chooserInterface, saving ? u"SaveFile"_s : u"OpenFile"_s);
    message << windowHandle(window) << title << options;
    // The watcher is parented to this object and deleted via deleteLater once its reply has
    // arrived.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, callTimeout), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *call;
        // A failed call (no portal service, no file chooser, timeout) ends listening, and nothing
        // was shown.
        if (reply.isError()) {
            stopListening();
            Q_EMIT unavailable();
            return;
        }
        // Older portals choose the path themselves.
        if (const auto path = reply.value().path(); path != m_request && asking()) {
            // Listening moves only while a request is still outstanding; if respond() has already
            // run, asking() is false and nothing is re-armed.
            stopListening();
            listen(path);
        }
    });
#else
    Q_UNUSED(saving)
    Q_UNUSED(title)
    Q_UNUSED(folder)
    Q_UNUSED(name)
    Q_UNUSED(formats)
    Q_UNUSED(format)
    Q_UNUSED(window)
    QMetaObject::invokeMethod(this, &DesktopPortal::unavailable, Qt::QueuedConnection);
#endif
}

void DesktopPortal::listen(const QString& path)
{
#ifdef VELAMORA_HAS_DBUS
    // Setting m_request first makes asking() true before askingChanged is emitted.
    m_request = path;
    QDBusConnection::sessionBus().connect(
        service, path, requestInterface, u"Response"_s, this, SLOT(respond(uint, QVariantMap)));
    Q_EMIT askingChanged();
#else
    Q_UNUSED(path)
#endif
}

void DesktopPortal::stopListening()
{
#ifdef VELAMORA_HAS_DBUS
    // With no request outstanding there is nothing to undo, so repeated calls emit no extra
    // askingChanged.
    if (m_request.isEmpty())
        return;
    QDBusConnection::sessionBus().disconnect(
        service, m_request, requestInterface, u"Response"_s, this, SLOT(respond(uint, QVariantMap)));
    m_request.clear();
    Q_EMIT askingChanged();
#endif
}

void DesktopPortal::respond(uint response, const QVariantMap& results)
{
#ifdef VELAMORA_HAS_DBUS
    // Listening ends first, so asking() is already false when any of the signals arrives.
    stopListening();
    const auto uris = results.value(u"uris"_s).toStringList();
    // Response 1 means the user cancelled.
    if (response == 1) {
        Q_EMIT cancelled();
        return;
    }
    // 2: the portal could not show its dialog; the app's own takes over.
    if (response != 0 || uris.isEmpty()) {
        Q_EMIT unavailable();
        return;
    }
    // Starts from the format asked for; when the portal returns current_filter, the last format
    // whose label equals that filter's label wins.
    int format = m_format;
    // The filter arrives as an undecoded D-Bus structure and is read with the operator above.
    if (const auto current = results.value(u"current_filter"_s); current.canConvert<QDBusArgument>()) {
        PortalFilter chosenFilter;
        current.value<QDBusArgument>() >> chosenFilter;
        for (qsizetype i = 0; i < m_formats.size(); ++i)
            if (m_formats[i].toMap().value(u"label"_s).toString() == chosenFilter.label)
                format = int(i);
    }
    // Only the first URI is used.
    Q_EMIT chosen(QUrl(uris.first()), format);
#else
    Q_UNUSED(response)
    Q_UNUSED(results)
#endif
}
