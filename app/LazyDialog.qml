import QtQuick

// Builds a window-level dialog on the first request of its service and hands it that request.
Loader {
    id: root
    property QtObject service
    property string signalName
    // By address, not as a component: a component would make the window resolve the dialog's
    // file and its imports at start-up.
    property url dialog
    anchors.fill: parent
    active: false
    source: active ? dialog : ""

    function firstRequest() {
        if (root.active)
            return
        root.active = true
        root.item.handleRequest()
    }
    Component.onCompleted: if (service) service[signalName].connect(root.firstRequest)
}
