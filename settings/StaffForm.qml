import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// A household staff member of the chosen kind: name and contact, health, the car they come
// in, and three photos (the member, the driving licence, a recommendation letter).
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui

    Rectangle { anchors.fill: parent; color: Theme.background }
    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        PlainLabel { text: root.ui.get("lblStaffTitle").text; font.bold: true; font.pixelSize: Theme.fontTitle; color: Theme.text; Layout.margins: Theme.spacing }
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
                BoundField { widget: root.ui.get("txtStaffName"); placeholderText: "Nombre" }
                BoundField { widget: root.ui.get("txtStaffLastName"); placeholderText: "Apellidos" }
                BoundField { widget: root.ui.get("txtStaffAge"); placeholderText: "Edad"; inputMethodHints: Qt.ImhDigitsOnly }
                BoundField { widget: root.ui.get("txtStaffAddress"); placeholderText: "Domicilio" }
                BoundField { widget: root.ui.get("txtStaffCellPhone"); placeholderText: "Celular"; inputMethodHints: Qt.ImhDialableCharactersOnly }
                BoundField { widget: root.ui.get("txtStaffPhone"); placeholderText: "Otro teléfono"; inputMethodHints: Qt.ImhDialableCharactersOnly }
                BoundField { widget: root.ui.get("txtStaffSocialReg"); placeholderText: "Número de seguro social" }
                BoundField { widget: root.ui.get("txtStaffBloodType"); placeholderText: "Tipo de sangre" }
                BoundField { widget: root.ui.get("txtStaffDisease"); placeholderText: "Enfermedades" }
                FlatSwitch {
                    text: "Viene en auto"
                    checked: root.ui.get("tglStaffHasCar").checked
                    onToggled: root.ui.get("tglStaffHasCar").checked = checked
                }
                ColumnLayout {
                    visible: root.ui.get("tglStaffHasCar").checked
                    Layout.fillWidth: true
                    spacing: Theme.spacingTight
                    BoundField { widget: root.ui.get("txtStaffCarBrand"); placeholderText: "Marca del auto" }
                    BoundField { widget: root.ui.get("txtStaffCarModel"); placeholderText: "Modelo del auto" }
                    BoundField { widget: root.ui.get("txtStaffCarYear"); placeholderText: "Año del auto"; inputMethodHints: Qt.ImhDigitsOnly }
                    BoundField { widget: root.ui.get("txtStaffCarColor"); placeholderText: "Color del auto" }
                    BoundField { widget: root.ui.get("txtStaffCarPlates"); placeholderText: "Placas del auto" }
                }
                GridLayout {
                    columns: 2
                    Layout.fillWidth: true
                    Repeater {
                        model: [
                            { slot: "imgStaffProfile", photo: "staffPhoto", caption: "Foto" },
                            { slot: "imgStaffLicense", photo: "staffLicensePhoto", caption: "Licencia" },
                            { slot: "imgStaffRecommend", photo: "staffRecommendPhoto", caption: "Recomendación" }
                        ]
                        ColumnLayout {
                            required property var modelData
                            PhotoSlot {
                                widget: root.ui.get(modelData.slot)
                                caption: modelData.caption + " (cámara)"
                                canTake: root.controller[modelData.photo].hasCamera
                                onTake: root.controller[modelData.photo].FromCamera()
                            }
                            ActionButton { text: modelData.caption + " (galería)"; flat: true; Layout.preferredWidth: 136; onClicked: root.controller[modelData.photo].FromGallery() }
                        }
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Theme.spacing
            ActionButton { text: "Regresar"; Layout.fillWidth: true; onClicked: root.controller.Return() }
            ActionButton { text: "Guardar"; highlighted: true; Layout.fillWidth: true; onClicked: root.controller.SaveStaffHandled() }
        }
    }
}
