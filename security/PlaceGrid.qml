import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The places of the association to raise an alert at: a picture and a name per place.
GridLayout {
    id: root
    property var controller
    columns: 3
    columnSpacing: Theme.spacingMedium
    rowSpacing: Theme.spacingMedium

    EmptyState {
        count: root.controller.places.count
        loader: root.controller.loader
        Layout.columnSpan: root.columns
        Layout.fillWidth: true
        text: "Aún no hay lugares de la asociación para mostrar."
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
            padding: Theme.spacingTight
            background: Rectangle { radius: Theme.radiusMedium; color: tile.down ? Theme.divider : Theme.surface; border.color: Theme.divider }
            contentItem: ColumnLayout {
                spacing: Theme.spacingTight
                WidgetImage {
                    widget: tile.item.get("Image")
                    radius: Theme.radiusMedium
                    Layout.fillWidth: true
                    Layout.preferredHeight: 64
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: tile.text
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.fontSmall
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    color: Theme.text
                }
            }
            onClicked: root.controller.PlaceButton(index)
        }
    }
}
