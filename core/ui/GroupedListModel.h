#pragma once

#include "ui/ListModel.h"

#include <QAbstractListModel>

#include <functional>
#include <vector>

namespace velmora {

// A list of groups (the months of a statement) and each group's own list (its charges) as one
// flat list: the group's row, then its children's rows, group after group. A view of it makes
// only the rows on screen, where a view of groups that each repeat their children makes whole
// groups at once. The rows are the groups' and the children's own widgets, handed out without
// copying; the owner rebuilds the flat list once the groups and their children are filled.
class GroupedListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // item: the row's widgets; looks: a copy of their looks, as ListModel's; group: the group's
    // index; row: the child's index in its group, -1 on the group's own row; last: the last row
    // of its group.
    enum Roles { ItemRole = Qt::UserRole + 1, GroupRole, RowRole, LastRole, LooksRole };
    using Children = std::function<const ListModel*(int group)>;

    GroupedListModel(const ListModel& groups, Children children, QObject* parent = nullptr);

    void rebuild();
    int count() const { return int(m_rows.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The widgets of the row at `at` of the flat list; null outside it.
    Q_INVOKABLE QObject* itemAt(int at) const;

signals:
    void countChanged();

private:
    struct Row {
        int group;
        int row;
        bool last;
    };
    ViewState* widgetsOf(const Row& row) const;
    void followChanges();

    const ListModel& m_groups;
    Children m_children;
    std::vector<Row> m_rows;
    std::vector<QMetaObject::Connection> m_changes;
};

} // namespace velmora
