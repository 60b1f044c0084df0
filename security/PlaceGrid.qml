import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The places of the association to raise an alert at: a picture and a name per place.
GridLayout {
    id: root
    property var controller
    columns: 3
    columnSpacing: 8
    rowSpacing: 8

    Label {
        visible: root.controller.places.count === 0
        Layout.columnSpan: root.columns
        Layout.fillWidth: true
        text: "Aún no hay lugares de la asociación para mostrar."
        color: Theme.muted
        wrapMode: Text.Wrap
    }
    Repeater {
        model: root.controller.places
        delegate: EntryButton {
            id: tile
            required property int index
            required property var item
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: item.get("Name").text
            padding: 4
            background: Rectangle { radius: 10; color: tile.down ? Theme.divider : Theme.surface; border.color: Theme.divider }
            contentItem: ColumnLayout {
                spacing: 4
                WidgetImage {
                    widget: tile.item.get("Image")
                    radius: 8
                    Layout.fillWidth: true
                    Layout.preferredHeight: 64
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: tile.text
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    color: Theme.text
                }
            }
            onClicked: root.controller.PlaceButton(index)
        }
    }
}
