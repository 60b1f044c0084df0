/*
 * Keeps the rows of a list and tells the attached views about each change. append() in the header
 * fills a row before appendRow() inserts it, so filling emits no dataChanged; later widget changes
 * do, for the looks role alone. Rows are added at the end or removed all together, so the row
 * number captured for that signal stays right as long as the row lives.
 */
#include "ui/ListModel.h"

namespace velmora {

ViewState& ListModel::appendRow(Row row)
{
    const int at = count();
    beginInsertRows({}, at, at);
    m_rows.push_back(std::move(row));
    endInsertRows();
    connect(m_rows.back().widgets.get(), &ViewState::widgetChanged, this,
        [this, at] { emit dataChanged(index(at), index(at), { LooksRole }); });
    emit countChanged();
    return *m_rows.back().widgets;
}

ViewState& ListModel::appendEmptyItem(const QString& title)
{
    // A type local to this function cannot be named by a caller, so record() gives null for this
    // row whatever type is asked.
    struct NoRecord { };
    ViewState& item = append(NoRecord {});
    item.setObjectName(QStringLiteral("EmptyItem"));
    item(QStringLiteral("Title")).setText(title);
    return item;
}

void ListModel::clear()
{
    if (m_rows.empty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
    emit countChanged();
}

int ListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    ViewState* widgets = m_rows.at(size_t(index.row())).widgets.get();
    switch (role) {
    case ItemRole:
        return QVariant::fromValue<QObject*>(widgets);
    case LooksRole:
        return widgets->looks();
    default:
        return {};
    }
}

QHash<int, QByteArray> ListModel::roleNames() const
{
    return { { ItemRole, "item" }, { LooksRole, "looks" } };
}

QObject* ListModel::itemAt(int row) const
{
    if (row < 0 || row >= count())
        return nullptr;
    return m_rows.at(size_t(row)).widgets.get();
}

} // namespace velmora
