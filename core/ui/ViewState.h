#pragma once

#include "ui/Widget.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace velmora {

// The named widgets of a screen (or of one list item), created on first use by name, so that
// the controller, the view and the tests all speak of "pnlMain" or "lblName" the same way.
class ViewState : public QObject {
    Q_OBJECT

public:
    explicit ViewState(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    // The C++ side's use of a name: it declares the widget.
    Widget& operator()(const QString& name) { return *widget(name); }
    Widget* widget(const QString& name);
    bool has(const QString& name) const { return m_widgets.contains(name); }

    // For the view: ui.get("pnlMain").shown
    Q_INVOKABLE QObject* get(const QString& name);

    // Each widget's looks by its name: what a list hands its rows (see ListModel).
    QVariantMap looks() const;

    // Strict: the names a view asks for that the C++ side has not used are kept, so that a
    // misspelt name in a view is caught instead of drawing an empty widget. Off by default.
    static void setStrict(bool strict);
    static bool strict();
    // The names the view asked for and the C++ side has not used (yet), sorted.
    QStringList undeclared() const;

signals:
    // Any of the widgets changed.
    void widgetChanged();

private:
    Widget* find(const QString& name);

    QHash<QString, Widget*> m_widgets;
    QSet<QString> m_undeclared;
};

} // namespace velmora
