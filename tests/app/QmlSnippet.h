#pragma once

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace velmora::test {

// A fresh engine that finds the views' module, and a phone-sized window to show snippets in.
inline void openPhoneWindow(std::unique_ptr<QQmlEngine>& engine, std::unique_ptr<QQuickWindow>& window)
{
    engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(QStringLiteral("qrc:/"));
    window = std::make_unique<QQuickWindow>();
    window->resize(360, 640);
}

// Makes `body` the content of a phone-sized item, with the views' imports, in `context`, and
// shows it in `window`. Null, with the errors as a warning, when it does not load.
inline std::unique_ptr<QObject> showSnippet(QQmlContext* context, QQuickWindow& window, const QByteArray& body)
{
    QQmlComponent component(context->engine());
    component.setData("import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Layouts\nimport Velmora\n"
                      "Item { width: 360; height: 640\n"
            + body + "\n}",
        QUrl(QStringLiteral("qrc:/test.qml")));
    std::unique_ptr<QObject> root(component.create(context));
    if (!root) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    qobject_cast<QQuickItem*>(root.get())->setParentItem(window.contentItem());
    window.show();
    return root;
}

// A drawn item by its objectName; delegates of a view are its items, not its QObject children.
inline QQuickItem* itemNamed(QQuickItem* under, const QString& name)
{
    for (QQuickItem* child : under->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = itemNamed(child, name))
            return found;
    }
    return nullptr;
}

} // namespace velmora::test
