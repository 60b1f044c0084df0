import QtQuick

// Builds a window-level dialog on the first request of its service and hands it that request.
Loader {
    id: root
    property QtObject service
    property string signalName
    property Component component
    anchors.fill: parent
    active: false
    sourceComponent: component

    function firstRequest() {
        if (root.active)
            return
        root.active = true
        root.item.handleRequest()
    }
    Component.onCompleted: if (service) service[signalName].connect(root.firstRequest)
}
