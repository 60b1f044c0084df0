import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// A household vehicle: what it is called, its type, make, year, colour, plates and a photo.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui

    Rectangle { anchors.fill: parent; color: Theme.background }
    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        Label { text: "VEHÍCULO"; font.bold: true; font.pixelSize: Theme.fontTitle; color: Theme.text; Layout.margins: Theme.spacing }
        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: fields.implicitHeight + 16
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ColumnLayout {
                id: fields
                x: 12
                width: parent.width - 24
                spacing: Theme.spacingTight
                BoundField { widget: root.ui.get("txtVehicleName"); placeholderText: "Nombre (p. ej. Auto familiar)" }
                ChoiceList {
                    Layout.fillWidth: true
                    label: "Tipo de vehículo"
                    model: root.ui.get("ddVehicleType").options
                    currentIndex: root.ui.get("ddVehicleType").index
                    onActivated: function(index) {
                        root.ui.get("ddVehicleType").index = index
                        root.ui.get("ddVehicleType").text = textAt(index)
                    }
                }
                BoundField { widget: root.ui.get("txtVehicleBrand"); placeholderText: "Marca" }
                BoundField { widget: root.ui.get("txtVehicleModel"); placeholderText: "Modelo" }
                BoundField { widget: root.ui.get("txtVehicleYear"); placeholderText: "Año"; inputMethodHints: Qt.ImhDigitsOnly }
                BoundField { widget: root.ui.get("txtVehicleColor"); placeholderText: "Color" }
                BoundField { widget: root.ui.get("txtVehiclePlates"); placeholderText: "Placas" }
                RowLayout {
                    PhotoSlot {
                        widget: root.ui.get("imgVehicle")
                        caption: "Foto (cámara)"
                        canTake: root.controller.vehiclePhoto.hasCamera
                        onTake: root.controller.vehiclePhoto.FromCamera()
                    }
                    ActionButton { text: "Foto (galería)"; flat: true; onClicked: root.controller.vehiclePhoto.FromGallery() }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Theme.spacing
            ActionButton { text: "Regresar"; Layout.fillWidth: true; onClicked: root.controller.Return() }
            ActionButton { text: "Guardar"; highlighted: true; Layout.fillWidth: true; onClicked: root.controller.SaveVehicleHandled() }
        }
    }
}
