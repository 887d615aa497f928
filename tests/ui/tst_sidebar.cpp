// The sidebar's rows over a real journal: their order, and the model's signals as the journal changes, checked by
// Qt's model tester.

#include "support/isolation.h"
#include "ui/sidebarmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestSidebar : public QObject {
    Q_OBJECT

    static Reading reading(const QString& question, const std::optional<QUuid>& parent = std::nullopt)
    {
        auto made = *Reading::fromDeck({ 1, 2, 3 }, question);
        made.parentID = parent;
        return made;
    }

    static QStringList titles(const SidebarModel& model)
    {
        QStringList list;
        for (int row = 0; row < model.rowCount(); ++row) {
            const auto index = model.index(row);
            list.append((model.data(index, SidebarModel::IndentedRole).toBool() ? u"  "_s : QString())
                + model.data(index, SidebarModel::TitleRole).toString());
        }
        return list;
    }

private Q_SLOTS:
    // Changes move only the rows they concern: no reset, so a view keeps its delegates and its place.
    void rowsFollowTheJournal()
    {
        QTemporaryDir dir;
        Journal journal(QUrl::fromLocalFile(dir.filePath(u"tagebuch.json"_s)));
        SidebarModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setJournal(&journal);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

        const auto a = reading(u"A"_s);
        const auto b = reading(u"B"_s);
        journal.add(a);
        journal.add(b);
        journal.add(reading(u"A1"_s, a.id));
        journal.add(reading(u"A2"_s, a.id));
        journal.add(reading(u"Waise"_s, QUuid::createUuid())); // its base is gone: listed like a base
        QCOMPARE(titles(model), (QStringList { u"Waise"_s, u"B"_s, u"A"_s, u"  A1"_s, u"  A2"_s }));
        QCOMPARE(model.count(), 5);

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        journal.setInterpretation(u"Gedeutet."_s, a.id);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(model.rowOf(a.idText()), 2);

        journal.remove(a.id);
        QCOMPARE(titles(model), (QStringList { u"Waise"_s, u"B"_s }));
        journal.add(reading(u"C"_s));
        QCOMPARE(titles(model), (QStringList { u"C"_s, u"Waise"_s, u"B"_s }));
        QCOMPARE(resets.count(), 0);
        journal.flush();
    }
};

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    TestSupport::isolate();
    TestSidebar test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sidebar.moc"
