// The baseline: a bare Qt Quick Controls window in the Material style, with a label and a
// button, run until its first frame.

#include "app/FirstFrame.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData(R"(
        import QtQuick
        import QtQuick.Controls
        ApplicationWindow {
            width: 360; height: 640; visible: true
            Column { anchors.centerIn: parent; Label { text: "Velmora" } Button { text: "Entrar" } }
        })");
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    quitAfterFirstFrame(window);
    return app.exec();
}
