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
        m_rows.push_back({ group, -1, size == 0 });
        for (int row = 0; row < size; ++row)
            m_rows.push_back({ group, row, row == size - 1 });
    }
    endResetModel();
    if (count() != before)
        emit countChanged();
}

int GroupedListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QObject* GroupedListModel::widgetsOf(const Row& row) const
{
    if (row.row < 0)
        return m_groups.itemAt(row.group);
    const ListModel* children = m_children ? m_children(row.group) : nullptr;
    return children ? children->itemAt(row.row) : nullptr;
}

QVariant GroupedListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Row& row = m_rows.at(size_t(index.row()));
    switch (role) {
    case ItemRole:
        return QVariant::fromValue(widgetsOf(row));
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
    return { { ItemRole, "item" }, { GroupRole, "group" }, { RowRole, "row" }, { LastRole, "last" } };
}

} // namespace velmora
