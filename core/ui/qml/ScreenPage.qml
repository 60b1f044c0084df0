import QtQuick
import QtQuick.Controls.Material
import Velmora

// The frame of every screen: background, alert and loader of its controller. A pane, not a
// page: Qt Quick exposes a page as a page tab, a control to press, to a reader that turns
// accessibility on after the page was made.
Pane {
    id: page
    property var controller
    default property alias content: body.data
    background: Rectangle { color: Theme.background }
    padding: 0

    Item { id: body; anchors.fill: parent }
    // Both are built when first shown; they get their object once built, so that they fade in.
    LazyItem {
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.spacing }
        z: 100
        wanted: !!page.controller && page.controller.alert.shown
        view: "qrc:/Velmora/AlertPanel.qml"
        onLoaded: item.alert = Qt.binding(() => page.controller ? page.controller.alert : null)
    }
    LazyItem {
        anchors.fill: parent
        z: 90
        wanted: !!page.controller && page.controller.loader.shown
        view: "qrc:/Velmora/LoaderOverlay.qml"
        onLoaded: item.loader = Qt.binding(() => page.controller ? page.controller.loader : null)
    }
}
