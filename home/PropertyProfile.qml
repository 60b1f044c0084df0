import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The property profile: the property's form (picture, alias, address, position); the subtoken
// list, the subtoken form and the delete confirmation open in its place; the location panel
// and the cropper open over everything.
ScreenPage {
    id: page
    readonly property var ui: controller.ui
    FadePanel {
        widget: page.ui.get("pnlMain")
        anchors.fill: parent

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            HeaderBar {
                title: page.ui.get("lblTitle").text
                onBack: page.controller.Return()
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                FadePanel {
                    widget: page.ui.get("pnlProfile")
                    anchors.fill: parent
                    Flickable {
                        id: scroll
                        anchors.fill: parent
                        contentHeight: form.implicitHeight + 24
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        ColumnLayout {
                            id: form
                            x: 16
                            y: 12
                            width: scroll.width - 32
                            spacing: Theme.spacingMedium

                            WidgetImage {
                                widget: page.ui.get("imgProperty")
                                radius: Theme.radius
                                Layout.fillWidth: true
                                Layout.preferredHeight: 150
                            }
                            RowLayout {
                                spacing: Theme.spacingMedium
                                ActionButton { text: "Foto de la galería"; Layout.fillWidth: true; onClicked: page.controller.propertyPhoto.FromGallery() }
                                ActionButton { text: "Tomar foto"; Layout.fillWidth: true; enabled: page.controller.propertyPhoto.hasCamera; onClicked: page.controller.propertyPhoto.FromCamera() }
                            }
                            Label { text: "Nombre de la propiedad"; color: Theme.muted; font.pixelSize: Theme.fontSmall }
                            BoundField { widget: page.ui.get("txtAlias"); placeholderText: "Nombre de la propiedad" }
                            Label { text: "Calle"; color: Theme.muted; font.pixelSize: Theme.fontSmall }
                            BoundField { widget: page.ui.get("txtStreet"); placeholderText: "Calle" }
                            GridLayout {
                                columns: 2
                                columnSpacing: Theme.spacingMedium
                                rowSpacing: 0
                                Label { text: "Núm. exterior"; color: Theme.muted; font.pixelSize: Theme.fontSmall }
                                Label { text: "Núm. interior"; color: Theme.muted; font.pixelSize: Theme.fontSmall }
                                BoundField { widget: page.ui.get("txtNumExt"); placeholderText: "Núm. exterior"; inputMethodHints: Qt.ImhDigitsOnly }
                                BoundField { widget: page.ui.get("txtNumInt"); placeholderText: "Núm. interior"; inputMethodHints: Qt.ImhDigitsOnly }
                            }
                            Label { text: "Código postal"; color: Theme.muted; font.pixelSize: Theme.fontSmall }
                            BoundField { widget: page.ui.get("txtZipCode"); placeholderText: "Código postal"; inputMethodHints: Qt.ImhDigitsOnly }
                            PlainLabel {
                                Layout.fillWidth: true
                                text: "Ubicación: " + Number(page.controller.map.currentPositionY).toFixed(6)
                                      + ", " + Number(page.controller.map.currentPositionX).toFixed(6)
                                color: Theme.muted
                                wrapMode: Text.Wrap
                            }
                            ActionButton { text: "Ubicación en el mapa"; Layout.fillWidth: true; onClicked: page.controller.ViewMap() }
                            ActionButton { text: "Guardar cambios"; highlighted: true; Layout.fillWidth: true; onClicked: page.controller.UpdatePropertyHanled() }
                            Card {
                                title: "Subtokens"
                                Layout.topMargin: Theme.spacingMedium
                                Label {
                                    Layout.fillWidth: true
                                    text: "Comparte un subtoken con un familiar o inquilino para que se registre en esta propiedad con las áreas que elijas."
                                    wrapMode: Text.Wrap
                                    color: Theme.muted
                                }
                                ActionButton { text: "Ver subtokens"; Layout.fillWidth: true; onClicked: page.controller.ViewSubtokens() }
                            }
                        }
                    }
                }

                SubtokenList {
                    controller: page.controller
                    widget: page.ui.get("pnlSubtoken")
                    anchors.fill: parent
                }

                SubtokenForm {
                    controller: page.controller
                    widget: page.ui.get("pnlSubtokenForm")
                    anchors.fill: parent
                }

                SubtokenDelete {
                    controller: page.controller
                    widget: page.ui.get("pnlDeleteSubtoken")
                    anchors.fill: parent
                }
            }
        }
    }

    LocationPanel { map: page.controller.map; anchors.fill: parent; z: 50 }

    ImageCutterPanel {
        cutter: page.controller.cutter
        widget: page.ui.get("pnlUserCutter")
        anchors.fill: parent
        z: 60
    }
}
