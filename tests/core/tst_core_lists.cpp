// A list of groups shown as one flat list: each group's row, then its children's rows, with
// the widgets of the very rows they come from; refilled groups show once the list is rebuilt.
// Both lists also hand each row a copy of its widgets' looks, renewed when one of them changes.

#include "ui/GroupedListModel.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

using namespace velmora;

namespace {

// Groups named "G0", "G1"... whose children are named "G0.0", "G0.1"...
struct Groups {
    // Declared before flat, which is built on it; members are destroyed in reverse order, so flat
    // goes before the models it reads.
    ListModel groups;
    // Held by pointer so that a model keeps its address when the vector grows.
    std::vector<std::unique_ptr<ListModel>> children;
    // The lookup captures this, so a Groups must stay where it was built. It answers null for a
    // group that has no child model yet, as happens within fill() between adding the group's row
    // and adding its model.
    GroupedListModel flat { groups,
        [this](int group) { return group < int(children.size()) ? children[size_t(group)].get() : nullptr; } };

    // Replaces all groups but leaves flat alone; the caller must call flat.rebuild() to see them.
    // Clearing children destroys the old models while flat may still list their rows, a state
    // refilledGroupsShowOnceRebuilt() relies on.
    void fill(const QList<int>& sizes)
    {
        groups.clear();
        children.clear();
        for (int g = 0; g < sizes.size(); ++g) {
            groups.append(g)(QStringLiteral("Title")).setText(QStringLiteral("G%1").arg(g));
            children.push_back(std::make_unique<ListModel>());
            for (int c = 0; c < sizes[g]; ++c)
                children.back()->append(c)(QStringLiteral("Title")).setText(QStringLiteral("G%1.%2").arg(g).arg(c));
        }
    }

    // Each flat row as "title group row last", read through the roles a view reads.
    QStringList rows() const
    {
        QStringList out;
        for (int r = 0; r < flat.rowCount(); ++r) {
            const QModelIndex at = flat.index(r);
            // A row whose widgets are gone yields a null pointer here, written below as "null".
            auto* item = qobject_cast<ViewState*>(at.data(GroupedListModel::ItemRole).value<QObject*>());
            // The arg() calls are chained, so a title holding something like %2 would be filled in
            // by the next one; the titles used here have no percent sign.
            out.append(
                QStringLiteral("%1 %2 %3 %4")
                    .arg(item ? (*item)(QStringLiteral("Title")).text() : QStringLiteral("null"))
                    .arg(at.data(GroupedListModel::GroupRole).toInt())
                    .arg(at.data(GroupedListModel::RowRole).toInt())
                    .arg(at.data(GroupedListModel::LastRole).toBool() ? QStringLiteral("last") : QStringLiteral("-")));
        }
        return out;
    }
};

} // namespace

// QTest runs each private slot as a test; a slot with the _data suffix fills the table for its
// namesake.
class TestCoreLists : public QObject {
    Q_OBJECT

private slots:
    void groupsThenTheirChildren_data();
    void groupsThenTheirChildren();
    void rowsAreTheGroupsOwnWidgets();
    void refilledGroupsShowOnceRebuilt();
    void modelHoldsTogether();
    void aRowsLooksCopyItsWidgets();
    void aChangedWidgetRenewsOnlyItsRow_data();
    void aChangedWidgetRenewsOnlyItsRow();
};

// A group's own row has -1 as its row, and it is the last one only when the group has no children.
void TestCoreLists::groupsThenTheirChildren_data()
{
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("no groups") << QList<int> {} << QStringList {};
    QTest::newRow("a group without children is its own last row") << QList<int> { 0 } << QStringList { "G0 0 -1 last" };
    QTest::newRow("one group") << QList<int> { 2 } << QStringList { "G0 0 -1 -", "G0.0 0 0 -", "G0.1 0 1 last" };
    // Sizes 1, 0, 2 make three group rows and three child rows, six in all; G1 must neither vanish
    // nor take a child of its neighbours.
    QTest::newRow("an empty group between two") << QList<int> { 1, 0,
        2 } << QStringList { "G0 0 -1 -", "G0.0 0 0 last", "G1 1 -1 last", "G2 2 -1 -", "G2.0 2 0 -", "G2.1 2 1 last" };
}

void TestCoreLists::groupsThenTheirChildren()
{
    QFETCH(QList<int>, sizes);
    QFETCH(QStringList, rows);
    Groups list;
    list.fill(sizes);
    list.flat.rebuild();
    QCOMPARE(list.rows(), rows);
    // rows() walks rowCount(), so count() is checked separately.
    QCOMPARE(list.flat.count(), rows.size());
}

void TestCoreLists::rowsAreTheGroupsOwnWidgets()
{
    Groups list;
    list.fill({ 1 });
    list.flat.rebuild();
    // Compares pointers: the flat list must hand out the very object of the source model, not a
    // copy of it.
    QCOMPARE(list.flat.index(0).data(GroupedListModel::ItemRole).value<QObject*>(), list.groups.itemAt(0));
    QCOMPARE(list.flat.index(1).data(GroupedListModel::ItemRole).value<QObject*>(), list.children[0]->itemAt(0));
    // A change of a row's widget reaches the view through the widget itself, not the model.
    QSignalSpy reset(&list.flat, &QAbstractItemModel::modelReset);
    list.children[0]->item(0)(QStringLiteral("Title")).setText(QStringLiteral("changed"));
    // Only a reset is ruled out here. The dataChanged that a changed widget does cause is checked
    // in aChangedWidgetRenewsOnlyItsRow().
    QCOMPARE(reset.count(), 0);
    QCOMPARE(list.rows().at(1), QStringLiteral("changed 0 0 last"));
}

void TestCoreLists::refilledGroupsShowOnceRebuilt()
{
    Groups list;
    list.fill({ 3, 3 });
    list.flat.rebuild();
    // Attached after the first rebuild, so the change from 0 to 8 rows is not counted.
    QSignalSpy counted(&list.flat, &GroupedListModel::countChanged);
    list.fill({ 1 });
    // Until it is rebuilt the flat list keeps its rows; those whose widgets are gone read null.
    QCOMPARE(list.flat.count(), 8);
    // Rows 0 to 3 are G0 and its children, 4 is G1, and 5 to 7 its children, so row 7 is child 2
    // of group 1. Its place in the list must stay readable after its widgets are destroyed.
    QCOMPARE(list.rows().at(7), QStringLiteral("null 1 2 last"));
    list.flat.rebuild();
    QCOMPARE(list.rows(), (QStringList { "G0 0 -1 -", "G0.0 0 0 last" }));
    // The first rebuild goes from 8 rows to 2 and signals once; the second finds 2 again and must
    // stay silent.
    QCOMPARE(counted.count(), 1);
    list.flat.rebuild();
    QCOMPARE(counted.count(), 1);
}

// The tester is attached while the list is empty, so it watches the growth to six rows and the
// return to none. In QtTest mode what it finds wrong fails this test.
void TestCoreLists::modelHoldsTogether()
{
    Groups list;
    QAbstractItemModelTester tester(&list.flat, QAbstractItemModelTester::FailureReportingMode::QtTest);
    list.fill({ 2, 0, 1 });
    list.flat.rebuild();
    list.fill({});
    list.flat.rebuild();
    QCOMPARE(list.flat.rowCount(), 0);
}

void TestCoreLists::aRowsLooksCopyItsWidgets()
{
    ListModel list;
    ViewState& row = list.append(1);
    row(QStringLiteral("Title")).setText(QString(Widget::kDrawnTextChars + 5, QLatin1Char('t')));
    row(QStringLiteral("tglPay")).setChecked(true);
    row(QStringLiteral("tglPay")).setEnabled(false);
    row(QStringLiteral("btnGetOut")).hide();
    row(QStringLiteral("Status")).setColor(Qt::red);

    // Reads the role afresh at each call. What it returns is a copy, so a map kept from an earlier
    // call does not follow later changes.
    const auto looks = [&list] { return list.index(0).data(ListModel::LooksRole).toMap(); };
    QVariantMap title = looks().value(QStringLiteral("Title")).toMap();
    // One character more than the limit, and four fewer than the text that was set.
    QCOMPARE(title.value(QStringLiteral("text")).toString().size(), Widget::kDrawnTextChars + 1); // drawn, cut
    QCOMPARE(title.value(QStringLiteral("cut")).toBool(), true);
    QCOMPARE(title.value(QStringLiteral("whole")).toBool(), false);
    const QVariantMap toggle = looks().value(QStringLiteral("tglPay")).toMap();
    QCOMPARE(toggle.value(QStringLiteral("checked")).toBool(), true);
    QCOMPARE(toggle.value(QStringLiteral("enabled")).toBool(), false);
    // Disabling a widget must not hide it: shown and enabled are separate entries.
    QCOMPARE(toggle.value(QStringLiteral("shown")).toBool(), true);
    QCOMPARE(looks().value(QStringLiteral("btnGetOut")).toMap().value(QStringLiteral("shown")).toBool(), false);
    QCOMPARE(looks().value(QStringLiteral("Status")).toMap().value(QStringLiteral("color")).value<QColor>(),
        QColor(Qt::red));
    // One entry for each widget name used above; tglPay was changed twice and still counts once.
    QCOMPARE(looks().size(), 4);

    // Shown whole after a tap: the copy says so and carries the whole text.
    row(QStringLiteral("Title")).showWhole();
    // Fetched again, as title still holds the copy taken before showWhole().
    title = looks().value(QStringLiteral("Title")).toMap();
    QCOMPARE(title.value(QStringLiteral("text")).toString().size(), Widget::kDrawnTextChars + 5);
    QCOMPARE(title.value(QStringLiteral("cut")).toBool(), false);
    QCOMPARE(title.value(QStringLiteral("whole")).toBool(), true);
}

// flatRow is worked out from the sizes: each earlier group takes one row plus its children. With 2
// and 3 children, group 1 stands at 1 + 2 = 3 and its child 2 at 3 + 1 + 2 = 6.
void TestCoreLists::aChangedWidgetRenewsOnlyItsRow_data()
{
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<QList<int>>("refill"); // empty: no refill
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("child"); // -1: the group's own row
    QTest::addColumn<int>("flatRow");
    QTest::newRow("a group's row") << QList<int> { 2, 3 } << QList<int> {} << 1 << -1 << 3;
    QTest::newRow("a child's row") << QList<int> { 2, 3 } << QList<int> {} << 1 << 2 << 6;
    // After the refill group 1 stands at 1 + 1 = 2 and its child 1 at 2 + 1 + 1 = 4. By the old
    // sizes it would be row 7, so a position kept from before the refill shows.
    QTest::newRow("a child after the groups were refilled")
        << QList<int> { 4, 4 } << QList<int> { 1, 2 } << 1 << 1 << 4;
}

void TestCoreLists::aChangedWidgetRenewsOnlyItsRow()
{
    QFETCH(QList<int>, sizes);
    QFETCH(QList<int>, refill);
    QFETCH(int, group);
    QFETCH(int, child);
    QFETCH(int, flatRow);
    Groups list;
    list.fill(sizes);
    list.flat.rebuild();
    if (!refill.isEmpty()) {
        list.fill(refill);
        list.flat.rebuild();
    }
    // Taken only after the refill, which destroys the earlier child models; a reference from
    // before it would dangle.
    ListModel& own = child < 0 ? list.groups : *list.children[size_t(group)];
    const int ownRow = child < 0 ? group : child;
    // Both spies start after the last rebuild, so they count nothing but the change made below.
    QSignalSpy flatChanged(&list.flat, &QAbstractItemModel::dataChanged);
    QSignalSpy ownChanged(&own, &QAbstractItemModel::dataChanged);

    own.item(ownRow)(QStringLiteral("Title")).setText(QStringLiteral("nuevo"));

    // Exactly one signal, whose first and last rows are the same and whose only role is the looks:
    // a wider range or an empty role list would make a view refresh more than it needs.
    QCOMPARE(ownChanged.size(), 1);
    QCOMPARE(ownChanged.at(0).at(0).toModelIndex().row(), ownRow);
    QCOMPARE(ownChanged.at(0).at(1).toModelIndex().row(), ownRow);
    QCOMPARE(ownChanged.at(0).at(2).value<QList<int>>(), QList<int> { ListModel::LooksRole });
    // The same change must come out of the flat list once, with the row translated to its position
    // there and the role given as the flat list's own.
    QCOMPARE(flatChanged.size(), 1);
    QCOMPARE(flatChanged.at(0).at(0).toModelIndex().row(), flatRow);
    QCOMPARE(flatChanged.at(0).at(1).toModelIndex().row(), flatRow);
    QCOMPARE(flatChanged.at(0).at(2).value<QList<int>>(), QList<int> { GroupedListModel::LooksRole });
    QCOMPARE(list.flat.index(flatRow)
                 .data(GroupedListModel::LooksRole)
                 .toMap()
                 .value(QStringLiteral("Title"))
                 .toMap()
                 .value(QStringLiteral("text"))
                 .toString(),
        QStringLiteral("nuevo"));

    // The same text again changes nothing.
    own.item(ownRow)(QStringLiteral("Title")).setText(QStringLiteral("nuevo"));
    QCOMPARE(flatChanged.size(), 1);
}

// Needs only a QCoreApplication: models, signals and QColor work without a window system.
QTEST_GUILESS_MAIN(TestCoreLists)
#include "tst_core_lists.moc"
