// Qt Quick Test runner for the screens: every tst_*.qml in this folder, under the offscreen platform, with
// journals and settings in throwaway places.

#include "ai/interpreter.h"
#include "journal/journal.h"
#include "platform/localization.h"
#include "support/isolation.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(VelamoraPlugin)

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
    Q_INVOKABLE Interpreter* interpreter() { return new Interpreter(this); }

    // A deck reading of these cards, linked to `parentID` when it is not empty.
    Q_INVOKABLE QVariant deckReading(const QList<int>& cards, const QString& question, const QString& parentID = {})
    {
        auto reading = *Reading::fromDeck({ cards.value(0), cards.value(1), cards.value(2) }, question);
        if (!parentID.isEmpty())
            reading.parentID = QUuid::fromString(parentID);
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

private:
    int m_count = 0;
};

class Setup : public QObject {
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        TestSupport::isolate();
        TestSupport::setPreferredLanguages({ u"de"_s });
        Localization::install(*QCoreApplication::instance());
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(u"qrc:/qt/qml"_s);
        qmlRegisterSingletonInstance("VelamoraTest", 1, 0, "Fixtures", &m_fixtures);
    }

private:
    Fixtures m_fixtures;
};

QUICK_TEST_MAIN_WITH_SETUP(velamora_ui, Setup)

#include "tst_ui.moc"
