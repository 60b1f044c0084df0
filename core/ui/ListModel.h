#pragma once

#include "ui/ViewState.h"

#include <QAbstractListModel>

#include <any>
#include <functional>
#include <memory>
#include <vector>

namespace velmora {

// A list built from an item template: one row per record, each row holding the named child
// widgets of its item ("Title", "Date", "Status"...) and the record it came from, so that a
// row's buttons can hand the record to the operation they call.
//
// A view's row reads either the widgets themselves ("item") or a copy of their looks ("looks":
// name -> Widget::looks()), renewed whenever one of them
// changes. Long lists draw from the copies: the script engine keeps the wrapper of every
// object it was once handed for as long as the object lives and marks them all at every
// collection, so rows scrolled through by the thousand, each handing out its widgets, would
// make collections last longer than a frame.
class ListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles { ItemRole = Qt::UserRole + 1, LooksRole };

    explicit ListModel(QObject* parent = nullptr)
        : QAbstractListModel(parent)
    {
    }

    template <class Record>
    ViewState& append(Record record, const std::function<void(ViewState&, const Record&)>& fill = {})
    {
        Row row { std::make_unique<ViewState>(&m_rowParent), std::any(std::move(record)) };
        if (fill)
            fill(*row.widgets, std::any_cast<const Record&>(row.record));
        return appendRow(std::move(row));
    }

    // The one row an empty list shows: named "EmptyItem", its "Title" saying so, no record.
    ViewState& appendEmptyItem(const QString& title);

    void clear();
    int count() const { return int(m_rows.size()); }
    ViewState& item(int row) { return *m_rows.at(size_t(row)).widgets; }

    // The record of a row; null when the row or the type does not match.
    template <class Record> const Record* record(int row) const
    {
        if (row < 0 || row >= count())
            return nullptr;
        return std::any_cast<Record>(&m_rows.at(size_t(row)).record);
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE QObject* itemAt(int row) const;

signals:
    void countChanged();

private:
    struct Row {
        std::unique_ptr<ViewState> widgets;
        std::any record;
    };
    ViewState& appendRow(Row row);
    // The rows' parent, never handed to the view. At every collection the script engine walks
    // the whole tree of objects under each object it holds that has no parent (a screen's
    // controller, say): rows under the list would be walked, thousands of widgets each time.
    // A parent keeps a row that a view asks for (itemAt) the list's, not the engine's.
    QObject m_rowParent;
    std::vector<Row> m_rows;
};

} // namespace velmora
