import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// A household pet: name, species, breed, gender, birthday (day, month, year), its papers and
// vaccines, and a photo.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui

    Rectangle { anchors.fill: parent; color: Theme.background }
    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        Label { text: "MASCOTA"; font.bold: true; font.pixelSize: Theme.fontTitle; color: Theme.text; Layout.margins: Theme.spacing }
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
                BoundField { widget: root.ui.get("txtPetName"); placeholderText: "Nombre" }
                BoundField { widget: root.ui.get("txtPetSpecie"); placeholderText: "Especie" }
                BoundField { widget: root.ui.get("txtPetBreed"); placeholderText: "Raza" }
                ChoiceList {
                    Layout.fillWidth: true
                    label: "Género"
                    model: root.ui.get("ddPetGender").options
                    currentIndex: root.ui.get("ddPetGender").index
                    onActivated: function(index) {
                        root.ui.get("ddPetGender").index = index
                        root.ui.get("ddPetGender").text = textAt(index)
                    }
                }
                Label { text: "Fecha de nacimiento"; color: Theme.muted }
                RowLayout {
                    Layout.fillWidth: true
                    BoundField { widget: root.ui.get("txtPetDay"); placeholderText: "Día"; inputMethodHints: Qt.ImhDigitsOnly }
                    BoundField { widget: root.ui.get("txtPetMonth"); placeholderText: "Mes"; inputMethodHints: Qt.ImhDigitsOnly }
                    BoundField { widget: root.ui.get("txtPetYear"); placeholderText: "Año"; inputMethodHints: Qt.ImhDigitsOnly }
                }
                BoundField { widget: root.ui.get("txtPetSpecs"); placeholderText: "Señas particulares" }
                BoundField { widget: root.ui.get("txtPetNumRegister"); placeholderText: "Número de registro" }
                BoundField { widget: root.ui.get("txtPetChip"); placeholderText: "Chip" }
                BoundField { widget: root.ui.get("txtPetPedigree"); placeholderText: "Pedigrí" }
                BoundField { widget: root.ui.get("txtPetVaccine"); placeholderText: "Vacunas" }
                RowLayout {
                    PhotoSlot {
                        widget: root.ui.get("imgPet")
                        caption: "Foto (cámara)"
                        canTake: root.controller.petPhoto.hasCamera
                        onTake: root.controller.petPhoto.FromCamera()
                    }
                    ActionButton { text: "Foto (galería)"; flat: true; onClicked: root.controller.petPhoto.FromGallery() }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Theme.spacing
            ActionButton { text: "Regresar"; Layout.fillWidth: true; onClicked: root.controller.Return() }
            ActionButton { text: "Guardar"; highlighted: true; Layout.fillWidth: true; onClicked: root.controller.SavePetHandled() }
        }
    }
}
