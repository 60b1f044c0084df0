/*
 * Flattens groups and their children into rows that hold only indexes, and looks the widgets up
 * again at each request. The rows are therefore right only until the groups or children change,
 * and rebuild() must follow such a change. It also renews the connections that turn a widget's
 * change into dataChanged for its row.
 */
#include "ui/GroupedListModel.h"

namespace velmora {

GroupedListModel::GroupedListModel(const ListModel& groups, Children children, QObject* parent)
    : QAbstractListModel(parent)
    , m_groups(groups)
    , m_children(std::move(children))
{
}

void GroupedListModel::rebuild()
{
    const int before = count();
    beginResetModel();
    m_rows.clear();
    for (int group = 0; group < m_groups.count(); ++group) {
        const ListModel* children = m_children ? m_children(group) : nullptr;
        const int size = children ? children->count() : 0;
        // Groups with two and no children give (0,-1), (0,0), (0,1), (1,-1); the last two are
        // marked last, as a group without children ends on its own row.
        m_rows.push_back({ group, -1, size == 0 });
        for (int row = 0; row < size; ++row)
            m_rows.push_back({ group, row, row == size - 1 });
    }
    endResetModel();
    followChanges();
    // Compared with the count before the reset, so a rebuild of equal size sends no countChanged.
    if (count() != before)
        emit countChanged();
}

void GroupedListModel::followChanges()
{
    // Old connections carry row numbers of the former list; left in place, they would report
    // changes for the wrong rows.
    for (const QMetaObject::Connection& change : m_changes)
        disconnect(change);
    m_changes.clear();
    m_changes.reserve(m_rows.size());
    for (int at = 0; at < count(); ++at) {
        // The row number is captured by value and holds until the next rebuild. Rows without
        // widgets get no connection.
        if (ViewState* widgets = widgetsOf(m_rows[size_t(at)]))
            m_changes.push_back(connect(widgets, &ViewState::widgetChanged, this,
                [this, at] { emit dataChanged(index(at), index(at), { LooksRole }); }));
    }
}

int GroupedListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

ViewState* GroupedListModel::widgetsOf(const Row& row) const
{
    if (row.row < 0)
        return qobject_cast<ViewState*>(m_groups.itemAt(row.group));
    const ListModel* children = m_children ? m_children(row.group) : nullptr;
    return children ? qobject_cast<ViewState*>(children->itemAt(row.row)) : nullptr;
}

QObject* GroupedListModel::itemAt(int at) const
{
    if (at < 0 || at >= count())
        return nullptr;
    return widgetsOf(m_rows[size_t(at)]);
}

QVariant GroupedListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Row& row = m_rows.at(size_t(index.row()));
    switch (role) {
    case ItemRole:
        return QVariant::fromValue<QObject*>(widgetsOf(row));
    case LooksRole: {
        const ViewState* widgets = widgetsOf(row);
        return widgets ? widgets->looks() : QVariantMap();
    }
    case GroupRole:
        return row.group;
    case RowRole:
        return row.row;
    case LastRole:
        return row.last;
    default:
        return {};
    }
}

QHash<int, QByteArray> GroupedListModel::roleNames() const
{
    return { { ItemRole, "item" }, { GroupRole, "group" }, { RowRole, "row" }, { LastRole, "last" },
        { LooksRole, "looks" } };
}

} // namespace velmora
