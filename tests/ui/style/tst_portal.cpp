// The desktop's file dialog through its portal, against a portal this test serves on the session bus: the choice and
// the format come back, a cancellation is one, and where no portal answers the app's own dialog is called for.

#include "ui/style/desktopportal.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

const auto portalName = u"org.freedesktop.portal.Desktop"_s;
const auto portalPath = u"/org/freedesktop/portal/desktop"_s;

// Answers SaveFile and OpenFile as a desktop's portal does: the request's path at once, the user's answer as the
// request's Response signal a moment later.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")

public:
    // The first argument of Response. The data rows use 0 for a choice, 1 for a cancellation and 2
    // for a failure.
    uint response = 0;
    QString chosenFile;
    // The label of the filter the user ends with; empty for none.
    QString chosenFilter;
    // Overwritten by every call, so the test can check what DesktopPortal sent.
    QVariantMap lastOptions;
    QString lastMethod;

public Q_SLOTS:
    QDBusObjectPath SaveFile(const QString&, const QString&, const QVariantMap& options)
    {
        return answer(u"SaveFile"_s, options);
    }
    QDBusObjectPath OpenFile(const QString&, const QString&, const QVariantMap& options)
    {
        return answer(u"OpenFile"_s, options);
    }

private:
    QDBusObjectPath answer(const QString& method, const QVariantMap& options)
    {
        lastMethod = method;
        lastOptions = options;
        // The path is built from the caller's unique bus name without its leading colon, with dots
        // turned into underscores, followed by the handle_token. For example, ":1.42" with token
        // "t" gives ".../request/1_42/t". The Response signal must go out on exactly this path for
        // the caller to receive it.
        auto sender = message().service().mid(1);
        sender.replace(u'.', u'_');
        const auto path = portalPath + u"/request/"_s + sender + u'/' + options.value(u"handle_token"_s).toString();
        // Sent 10 ms later from the event loop, so the method's reply reaches the caller before
        // Response does.
        QTimer::singleShot(10, this, [this, path] {
            QVariantMap results;
            if (!chosenFile.isEmpty())
                results.insert(u"uris"_s, QStringList { QUrl::fromLocalFile(chosenFile).toString() });
            // current_filter is a structure holding a label and an array of (type, pattern) pairs.
            // Here it carries one pattern "*" of type 0, so DesktopPortal can map the answer back
            // to a format only through the label.
            if (!chosenFilter.isEmpty()) {
                QDBusArgument filter;
                filter.beginStructure();
                filter << chosenFilter;
                // beginArray needs the element's type id, which is why initTestCase registers the
                // pair type.
                filter.beginArray(qMetaTypeId<std::pair<uint, QString>>());
                filter.beginStructure();
                filter << 0u << u"*"_s;
                filter.endStructure();
                filter.endArray();
                filter.endStructure();
                results.insert(u"current_filter"_s, QVariant::fromValue(filter));
            }
            auto signal = QDBusMessage::createSignal(path, u"org.freedesktop.portal.Request"_s, u"Response"_s);
            signal << response << results;
            QDBusConnection::sessionBus().send(signal);
        });
        return QDBusObjectPath(path);
    }
};

// Index 0 is Markdown and index 1 is JSON. Every ask call passes 0 as the format selected at the
// start.
const QVariantList formats { QVariantMap { { u"label"_s, u"Markdown (*.md)"_s }, { u"suffix"_s, u"md"_s } },
    QVariantMap { { u"label"_s, u"JSON (*.json)"_s }, { u"suffix"_s, u"json"_s } } };

}

class TestPortal : public QObject {
    Q_OBJECT

    FakePortal m_portal;

private Q_SLOTS:
    void initTestCase()
    {
        // Must run before any Response is built, because it carries that pair.
        qDBusRegisterMetaType<std::pair<uint, QString>>();
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus");
        if (QDBusConnection::sessionBus().interface()->isServiceRegistered(portalName))
            QSKIP("a real portal answers on this bus");
    }

    // No portal on the bus: the caller is told at once, and shows its own dialog.
    void withoutPortal()
    {
        DesktopPortal portal;
        QSignalSpy unavailable(&portal, &DesktopPortal::unavailable);
        portal.ask(true, u"Speichern"_s, QUrl::fromLocalFile(u"/tmp"_s), u"a.md"_s, formats, 0);
        QVERIFY(unavailable.wait(5000));
        QVERIFY(!portal.asking());
    }

    void withPortal_data()
    {
        QTest::addColumn<uint>("response");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("format");
        // The JSON label maps to index 1. Without a filter the starting format 0 is kept. Rows
        // that end without a choice expect -1, which is never compared.
        QTest::newRow("chosen with the other format") << 0u << u"JSON (*.json)"_s << u"chosen"_s << 1;
        QTest::newRow("chosen, no format told") << 0u << QString() << u"chosen"_s << 0;
        QTest::newRow("cancelled") << 1u << QString() << u"cancelled"_s << -1;
        QTest::newRow("portal failed") << 2u << QString() << u"unavailable"_s << -1;
    }
    void withPortal()
    {
        QFETCH(uint, response);
        QFETCH(QString, filter);
        QFETCH(QString, outcome);
        QFETCH(int, format);
        auto bus = QDBusConnection::sessionBus();
        QVERIFY(bus.registerObject(portalPath, &m_portal, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(portalName));
        // Releases the name and object on every exit, including an early return from a failed
        // QVERIFY, so the next row can register them again.
        const auto cleanUp = qScopeGuard([&bus] {
            bus.unregisterService(portalName);
            bus.unregisterObject(portalPath);
        });
        m_portal.response = response;
        // A file name with a non-ASCII letter checks that the URI survives the round trip.
        m_portal.chosenFile = response == 0 ? u"/tmp/gewählt.json"_s : QString();
        m_portal.chosenFilter = filter;

        DesktopPortal portal;
        QSignalSpy chosen(&portal, &DesktopPortal::chosen);
        QSignalSpy cancelled(&portal, &DesktopPortal::cancelled);
        QSignalSpy unavailable(&portal, &DesktopPortal::unavailable);
        portal.ask(true, u"Speichern"_s, QUrl::fromLocalFile(u"/tmp"_s), u"Tagebuch.md"_s, formats, 0);
        // Waits for whichever outcome arrives first, since only one of the three signals is
        // expected.
        QVERIFY(QTest::qWaitFor([&] { return chosen.size() + cancelled.size() + unavailable.size() > 0; }, 5000));
        QCOMPARE(m_portal.lastMethod, u"SaveFile"_s);
        QCOMPARE(m_portal.lastOptions.value(u"current_name"_s).toString(), u"Tagebuch.md"_s);
        // current_folder is sent as bytes ending in a NUL, so the comparison includes the
        // terminating zero.
        QCOMPARE(m_portal.lastOptions.value(u"current_folder"_s).toByteArray(), QByteArray("/tmp\0", 5));
        QVERIFY(!portal.asking());
        if (outcome == u"chosen"_s) {
            QCOMPARE(chosen.size(), 1);
            QCOMPARE(chosen.first().at(0).toUrl(), QUrl::fromLocalFile(u"/tmp/gewählt.json"_s));
            QCOMPARE(chosen.first().at(1).toInt(), format);
        } else {
            QCOMPARE(outcome == u"cancelled"_s ? cancelled.size() : unavailable.size(), 1);
            QCOMPARE(chosen.size(), 0);
        }
    }
};

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    TestPortal test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_portal.moc"
