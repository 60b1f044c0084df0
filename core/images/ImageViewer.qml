import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// A received picture in full, zoomed from 1x to 2x with the slider; the width comes from the
// viewer's CurrentSize.
FadePanel {
    id: root
    property QtObject viewer

    function open() {
        if (root.viewer && flick.width > 0)
            root.viewer.Open(flick.width)
    }
    onVisibleChanged: if (visible) open()

    Rectangle { anchors.fill: parent; color: Theme.scrimStrong }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacing
        spacing: Theme.spacing

        Flickable {
            id: flick
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: Math.max(width, image.width)
            contentHeight: Math.max(height, image.height)
            onWidthChanged: if (root.viewer && root.viewer.zoomImage === 0) root.open()
            Component.onCompleted: root.open()

            Image {
                id: image
                width: root.viewer ? root.viewer.currentSize : 0
                height: implicitWidth > 0 ? width * implicitHeight / implicitWidth : 0
                x: Math.max(0, (flick.width - width) / 2)
                y: Math.max(0, (flick.height - height) / 2)
                fillMode: Image.PreserveAspectFit
                asynchronous: false
                cache: false
                source: root.viewer && root.viewer.image.hasPicture ? root.viewer.image.picture : ""
            }
        }

        Slider {
            Layout.fillWidth: true
            from: 0
            to: 1
            value: root.viewer ? root.viewer.zoomImage : 0
            onMoved: root.viewer.zoomImage = value
        }
    }
}
