// Qt Quick Test runner for the screens: every tst_*.qml in the folders below this one, under the offscreen platform,
// with journals and settings in throwaway places.

#include "ai/interpreter.h"
#include "ai/prompt.h"
#include "fakelocalserver.h"
#include "journal/journal.h"
#include "platform/localization.h"
#include "support/isolation.h"
#include "support/loopbackserver.h"
#include "ui/settings/keystore.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTextDocument>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(VelamoraPlugin)

class RefusingKeyStore : public KeyStore {
public:
    RefusingKeyStore(QString message, QObject* parent)
        : KeyStore(parent)
        , m_message(std::move(message))
    {
    }
    void write(const QString&, const QString&, QObject* context, Done done) override
    {
        QTimer::singleShot(0, context, [message = m_message, done] { done(Keychain::Status { 7, message }); });
    }

private:
    QString m_message;
};

// What the QML tests need from C++: fresh journals, an interpreter, readings, settings and files.
class Fixtures : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // An empty journal in a folder of its own.
    Q_INVOKABLE Journal* journal()
    {
        const auto path = TestSupport::isolate().filePath(u"journal-%1/Velamora/tagebuch.json"_s.arg(++m_count));
        return new Journal(QUrl::fromLocalFile(path), this);
    }
    // Asks the model server of startModelServer(), whenever that starts, and no other.
    Q_INVOKABLE Interpreter* interpreter(Journal* journal)
    {
        AIConfig config;
        config.localServers = { { modelServerBase(), u"MLX"_s } };
        config.ollama = u"http://127.0.0.1:1"_s;
        return new Interpreter(journal, config, this);
    }
    // A journal whose file held `text` at start, as a damaged one that was moved aside.
    Q_INVOKABLE Journal* journalFrom(const QString& text)
    {
        const auto path = TestSupport::isolate().filePath(u"journal-%1/Velamora/tagebuch.json"_s.arg(++m_count));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        const auto contents = text.toUtf8();
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
            return nullptr;
        file.close();
        return new Journal(QUrl::fromLocalFile(path), this);
    }
    // A place for a file that does not exist yet.
    Q_INVOKABLE QUrl fileUrl(const QString& name)
    {
        const auto folder = TestSupport::isolate().filePath(u"files-%1"_s.arg(++m_count));
        QDir().mkpath(folder);
        return QUrl::fromLocalFile(folder + u'/' + name);
    }
    // Writes a file, making its folder.
    Q_INVOKABLE bool writeFile(const QUrl& url, const QString& text)
    {
        QDir().mkpath(QFileInfo(url.toLocalFile()).absolutePath());
        QFile file(url.toLocalFile());
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
    }
    Q_INVOKABLE QUrl documentsFolder() const
    {
        return QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    }
    Q_INVOKABLE QSize imageSize(const QUrl& url) const { return QImage(url.toLocalFile()).size(); }
    Q_INVOKABLE QString readingJson(const QVariant& reading) const
    {
        return QString::fromUtf8(reading.value<Reading>().toJson());
    }
    // A second journal on the same file, as after a restart of the app.
    Q_INVOKABLE Journal* reopen(Journal* journal)
    {
        journal->flush();
        return new Journal(journal->url(), this);
    }

    // A deck reading of these cards, linked to `parentID` when it is not empty.
    Q_INVOKABLE QVariant deckReading(const QList<int>& cards, const QString& question, const QString& parentID = {})
    {
        auto reading = *Reading::fromDeck({ cards.value(0), cards.value(1), cards.value(2) }, question);
        if (!parentID.isEmpty())
            reading.parentID = QUuid::fromString(parentID);
        return QVariant::fromValue(reading);
    }

    // The same, laid this many months ago.
    Q_INVOKABLE QVariant readingMonthsAgo(const QList<int>& cards, const QString& question, int months)
    {
        auto reading = deckReading(cards, question).value<Reading>();
        reading.date = Reading::referenceSeconds(QDateTime::currentDateTime().addMonths(-months));
        return QVariant::fromValue(reading);
    }

    Q_INVOKABLE void setSetting(const QString& key, const QVariant& value)
    {
        QSettings(u"Velamora"_s, u"Velamora"_s).setValue(key, value);
    }
    Q_INVOKABLE QVariant setting(const QString& key) const
    {
        return QSettings(u"Velamora"_s, u"Velamora"_s).value(key);
    }
    Q_INVOKABLE void removeSetting(const QString& key) { QSettings(u"Velamora"_s, u"Velamora"_s).remove(key); }

    Q_INVOKABLE QString readFile(const QUrl& url) const
    {
        QFile file(url.toLocalFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // A local model server on 127.0.0.1 that answers every chat with these pieces (or with an error status), a
    // pause between them, or all at once for a negative pause; it takes the place of the local servers the app
    // looks for.
    Q_INVOKABLE QString startModelServer(const QStringList& pieces, int status = 200, int delayMs = 20)
    {
        const auto base = modelServerBase(); // keeps its port, which every interpreter made here asks
        m_server.reset();
        m_server = std::make_unique<LoopbackServer>(
            [pieces, status, delayMs](const LoopbackServer::Request& request, LoopbackServer::Exchange& exchange) {
                if (request.path == "/v1/models") {
                    exchange.respond(200, R"({"data":[{"id":"test-model"}]})");
                    return;
                }
                if (status != 200) {
                    exchange.respond(status, R"({"error":{"message":"kaputt"}})");
                    return;
                }
                exchange.begin(200);
                QByteArray burst;
                for (const auto& piece : pieces) {
                    const QJsonObject delta { { u"content"_s, piece } };
                    const QJsonObject chunk { { u"choices"_s, QJsonArray { QJsonObject { { u"delta"_s, delta } } } } };
                    const auto event = "data: " + QJsonDocument(chunk).toJson(QJsonDocument::Compact) + "\n\n";
                    if (delayMs < 0)
                        burst += event;
                    else
                        exchange.chunk(event, delayMs);
                }
                exchange.chunk(burst + "data: [DONE]\n\n").end();
            },
            m_serverPort);
        return m_server->base();
    }
    Q_INVOKABLE int serverDisconnects() const { return m_server ? m_server->disconnects : 0; }
    Q_INVOKABLE int serverRequests() const { return m_server ? int(m_server->requests.size()) : 0; }
    // Requests for anything but the model list, which the reading screen's model hint asks for by itself.
    Q_INVOKABLE int contentRequests() const
    {
        if (!m_server)
            return 0;
        return int(std::count_if(m_server->requests.cbegin(), m_server->requests.cend(),
            [](const LoopbackServer::Request& request) { return request.path != "/v1/models"; }));
    }

    Q_INVOKABLE QString clipboardText() const { return QGuiApplication::clipboard()->text(); }
    Q_INVOKABLE void setClipboardText(const QString& text) { QGuiApplication::clipboard()->setText(text); }
    // From now on, the most characters the document of a text area holds after any change: it lays out all of them
    // before a handler of its text can cut them.
    Q_INVOKABLE void watchLength(QQuickItem* item)
    {
        auto* document = item->property("textDocument").value<QQuickTextDocument*>()->textDocument();
        m_longest = document->characterCount() - 1;
        connect(document, &QTextDocument::contentsChange, item,
            [this, document] { m_longest = std::max(m_longest, document->characterCount() - 1); });
    }
    Q_INVOKABLE int longest() const { return m_longest; }
    // Text that an input method commits into the item with the keyboard focus.
    Q_INVOKABLE void commitText(QQuickItem* item, const QString& text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(item, &event);
    }
    // What the clipboard must hold for a reading: the prompt for it and its family.
    Q_INVOKABLE QString expectedPrompt(Journal* journal, const QString& id) const
    {
        const auto reading = (*journal)[QUuid::fromString(id)];
        return reading ? Prompt::forClipboard(*reading, journal->related(*reading)) : QString();
    }
    Q_INVOKABLE void setInterpretation(Journal* journal, const QString& id, const QString& text)
    {
        journal->setInterpretation(text, QUuid::fromString(id));
    }
    // A version written by `provider` and `model` on 17 December 2026 at 14:03 local time.
    Q_INVOKABLE void addVersion(
        Journal* journal, const QString& id, const QString& text, const QString& provider, const QString& model)
    {
        const auto date = Reading::referenceSeconds(QDateTime(QDate(2026, 12, 17), QTime(14, 3), Qt::LocalTime));
        journal->addVersion(text, { provider, model, date }, QUuid::fromString(id), {});
    }
    Q_INVOKABLE void appendChat(Journal* journal, const QString& id, const QString& question, const QString& answer)
    {
        journal->appendChat(
            { { ChatMessage::Role::user, question }, { ChatMessage::Role::assistant, answer } }, QUuid::fromString(id));
    }

    // A listener on 127.0.0.1 that only counts who connects: markup that makes a screen fetch an image lands here.
    Q_INVOKABLE int startBeacon()
    {
        m_beacon = std::make_unique<QTcpServer>();
        m_beaconHits = 0;
        m_beacon->listen(QHostAddress::LocalHost);
        connect(m_beacon.get(), &QTcpServer::newConnection, this, [this] {
            while (auto* socket = m_beacon->nextPendingConnection()) {
                ++m_beaconHits;
                socket->deleteLater();
            }
        });
        return m_beacon->serverPort();
    }
    Q_INVOKABLE int beaconHits() const { return m_beaconHits; }
    // Every text item in `item`'s window, popups included, that shows `marker` in a format other than plain text: a
    // format left to Qt's guess renders markup from the user, a file or a model, loading its images.
    Q_INVOKABLE QStringList markupShown(QQuickItem* item, const QString& marker) const
    {
        QStringList found;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* current) {
            const auto text = current->property("text");
            const auto format = current->property("textFormat");
            if (text.typeId() == QMetaType::QString && format.isValid() && format.toInt() != Qt::PlainText
                && text.toString().contains(marker)) {
                QStringList path;
                for (auto* up = current; up; up = up->parentItem()) {
                    if (!up->objectName().isEmpty())
                        path.prepend(up->objectName());
                }
                found.append(
                    u"%1 in %2"_s.arg(QString::fromLatin1(current->metaObject()->className()), path.join(u'/')));
            }
            for (auto* child : current->childItems())
                walk(child);
        };
        walk(item->window() ? item->window()->contentItem() : item);
        return found;
    }

    // Every web address a screen opens lands here instead of in a browser.
    Q_INVOKABLE QStringList openedUrls() const { return m_openedUrls; }
    // A key store that refuses every write with `message`, a moment later as the real one would.
    Q_INVOKABLE KeyStore* refusingKeyStore(const QString& message) { return new RefusingKeyStore(message, this); }

public Q_SLOTS:
    void openUrl(const QUrl& url) { m_openedUrls.append(url.toString()); }

private:
    QStringList m_openedUrls;
    int m_count = 0;
    int m_longest = 0;
    // The address of the model server, which listens from its first start on; until then a port is kept free for it.
    QString modelServerBase()
    {
        if (m_serverPort == 0) {
            LoopbackServer reserved;
            m_serverPort = reserved.port();
        }
        return u"http://127.0.0.1:%1"_s.arg(m_serverPort);
    }

    std::unique_ptr<LoopbackServer> m_server;
    quint16 m_serverPort = 0;
    std::unique_ptr<QTcpServer> m_beacon;
    int m_beaconHits = 0;
};

class Setup : public QObject {
    Q_OBJECT

public:
    ~Setup() override
    {
        QDesktopServices::unsetUrlHandler(u"https"_s);
        QDesktopServices::unsetUrlHandler(u"http"_s);
    }

public Q_SLOTS:
    void applicationAvailable()
    {
        TestSupport::isolate();
        TestSupport::setPreferredLanguages({ u"de"_s });
        Localization::install(*QCoreApplication::instance());
        // Dates and lists are formatted in the user's locale; the tests read German ones.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QDesktopServices::setUrlHandler(u"https"_s, &m_fixtures, "openUrl");
        QDesktopServices::setUrlHandler(u"http"_s, &m_fixtures, "openUrl");
        m_fakeServer = std::make_unique<FakeLocalServer>();
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(u"qrc:/qt/qml"_s);
        qmlRegisterSingletonInstance("VelamoraTest", 1, 0, "Fixtures", &m_fixtures);
        qmlRegisterSingletonInstance("VelamoraTest", 1, 0, "FakeServer", m_fakeServer.get());
    }

private:
    Fixtures m_fixtures;
    std::unique_ptr<FakeLocalServer> m_fakeServer;
};

QUICK_TEST_MAIN_WITH_SETUP(velamora_ui, Setup)

#include "tst_ui.moc"
