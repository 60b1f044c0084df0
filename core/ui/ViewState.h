#pragma once

#include "ui/Widget.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace velmora {

// The named widgets of a screen (or of one list item), created on first use by name, so that
// the controller, the view and the tests all speak of "pnlMain" or "lblName" the same way.
class ViewState : public QObject {
    Q_OBJECT

public:
    explicit ViewState(QObject* parent = nullptr) : QObject(parent) {}

    Widget& operator()(const QString& name) { return *widget(name); }
    Widget* widget(const QString& name);
    bool has(const QString& name) const { return m_widgets.contains(name); }

    // For the view: ui.get("pnlMain").shown
    Q_INVOKABLE QObject* get(const QString& name) { return widget(name); }

    // Each widget's looks by its name: what a list hands its rows (see ListModel).
    QVariantMap looks() const;

signals:
    // Any of the widgets changed.
    void widgetChanged();

private:
    QHash<QString, Widget*> m_widgets;
};

} // namespace velmora
