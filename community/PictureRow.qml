import QtQuick
import QtQuick.Layouts
import Velmora

// A horizontal strip of pictures from a list of rows, each holding an "Image" widget.
ListView {
    id: strip
    property real side: 120
    orientation: ListView.Horizontal
    spacing: Theme.spacingSmall
    clip: true
    implicitHeight: count > 0 ? side : 0
    Layout.fillWidth: true
    Layout.preferredHeight: implicitHeight
    delegate: WidgetImage {
        required property var item
        widget: item.get("Image")
        radius: Theme.radiusMedium
        width: strip.side * 1.33
        height: strip.side
    }
}
