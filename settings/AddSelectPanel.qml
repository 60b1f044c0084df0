import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// What to add to the household: a staff member of one kind, a vehicle or a pet.
FadePanel {
    id: root
    property var controller

    Rectangle { anchors.fill: parent; color: Theme.background }
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingLarge
        spacing: Theme.spacingMedium
        Label { text: "¿Qué deseas agregar?"; font.bold: true; font.pixelSize: Theme.fontTitle; color: Theme.text }
        GridLayout {
            Layout.fillWidth: true
            columns: 2
            columnSpacing: Theme.spacingMedium
            rowSpacing: Theme.spacingMedium
            Repeater {
                model: root.controller.staffKinds
                ActionButton {
                    required property string modelData
                    text: root.controller.StaffKindTitle(modelData)
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    onClicked: root.controller.SelectStaff(modelData)
                }
            }
            ActionButton { text: "VEHÍCULO"; highlighted: true; Layout.fillWidth: true; Layout.preferredWidth: 1; onClicked: root.controller.SelectVehicle() }
            ActionButton { text: "MASCOTA"; highlighted: true; Layout.fillWidth: true; Layout.preferredWidth: 1; onClicked: root.controller.SelectPet() }
        }
        Item { Layout.fillHeight: true }
        ActionButton { text: "Regresar"; Layout.fillWidth: true; onClicked: root.controller.Return() }
    }
}
