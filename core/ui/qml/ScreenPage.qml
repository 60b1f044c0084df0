import QtQuick
import QtQuick.Controls
import Velmora

// The frame of every screen: background, alert and loader of its controller.
Page {
    id: page
    property var controller
    default property alias content: body.data
    background: Rectangle { color: Theme.background }

    Item { id: body; anchors.fill: parent }
    AlertPanel { alert: page.controller ? page.controller.alert : null }
    LoaderOverlay { loader: page.controller ? page.controller.loader : null }
}
