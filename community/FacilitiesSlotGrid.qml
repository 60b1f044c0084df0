import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The slots of the chosen day: one row per hour, the full hour and half past as toggles
// coloured by their state (free, chosen, taken, closed).
Rectangle {
    id: root
    property var controller
    radius: Theme.radius
    color: Theme.surface
    border.color: Theme.divider

    EmptyState { list: grid; loader: root.controller.loader; text: "Elige una instalación y un día" }

    ListView {
        id: grid
        anchors.fill: parent
        anchors.margins: Theme.spacingSmall
        clip: true
        spacing: Theme.spacingTight
        model: root.controller.hours
        delegate: RowLayout {
            id: hourRow
            required property var item
            required property int index
            width: grid.width
            spacing: Theme.spacingSmall
            Label { text: hourRow.item.get("Time").text; textFormat: Text.PlainText; color: Theme.muted; Layout.preferredWidth: 56 }
            Repeater {
                model: [["0", "Oclock"], ["30", "Half"]]
                ActionButton {
                    id: slot
                    required property var modelData
                    readonly property var toggle: hourRow.item.get(modelData[0])
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1 // both slots of an hour equally wide
                    implicitHeight: 36
                    checkable: true
                    checked: toggle.checked
                    enabled: toggle.enabled
                    text: hourRow.item.get(modelData[1]).text
                    accessibleName: text + (toggle.checked ? ", elegido" : toggle.enabled ? ", libre" : ", no disponible")
                    onToggled: {
                        toggle.checked = checked
                        root.controller.SelectMinToReserve(hourRow.index, modelData[0])
                    }
                    contentItem: Text {
                        text: slot.text
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: slot.toggle.checked ? Theme.textOnPrimary : Theme.text
                        font.bold: slot.toggle.checked
                    }
                    background: Rectangle {
                        radius: Theme.radiusMedium
                        color: slot.toggle.color.a > 0 ? Theme.tone(slot.toggle.color) : Theme.divider
                    }
                }
            }
        }
    }
}
