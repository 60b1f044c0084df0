import QtQuick
import Velmora

// A picture widget: shows the widget's picture, or the design's placeholder until one arrives.
Item {
    id: root
    property QtObject widget
    property alias fillMode: image.fillMode
    property color placeholder: Theme.divider
    property real radius: 0

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.placeholder
        visible: image.status !== Image.Ready
    }
    Image {
        id: image
        anchors.fill: parent
        source: root.widget && root.widget.hasPicture ? root.widget.picture : ""
        fillMode: Image.PreserveAspectCrop
        asynchronous: false
        cache: false
    }
}
