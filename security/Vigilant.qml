import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The neighbour-watch screen: the emergency and the place, then what is seen with pictures;
// the active alerts, the report and the history come from the shared alert view.
ScreenPage {
    id: page
    readonly property var ui: controller.ui

    AlertScreenView {
        anchors.fill: parent
        controller: page.controller
        title: "Vecino vigilante"

        Flickable {
            anchors.fill: parent
            contentHeight: form.implicitHeight + 24
            clip: true
            ColumnLayout {
                id: form
                x: 12
                y: 12
                width: parent.width - 24
                spacing: Theme.spacingMedium
                Label { text: "¿Qué está pasando?"; font.pixelSize: Theme.fontTitle; font.bold: true; color: Theme.text }
                EmergencyChoice {
                    Layout.fillWidth: true
                    controller: page.controller
                    toggles: [{ name: "tglSuspect", label: "Actividad sospechosa" },
                              { name: "tglToxic", label: "Fuga tóxica" },
                              { name: "tglFire", label: "Incendio" }]
                }
                Label { text: "¿Dónde?"; font.pixelSize: Theme.fontTitle; font.bold: true; color: Theme.text }
                PlaceGrid { Layout.fillWidth: true; controller: page.controller }
            }
        }

        // The more-information panel, over the form.
        FadePanel {
            anchors.fill: parent
            widget: page.ui.get("pnlMoreInformation")
            Rectangle { anchors.fill: parent; color: Theme.background }
            Flickable {
                anchors.fill: parent
                contentHeight: more.implicitHeight + 24
                clip: true
                ColumnLayout {
                    id: more
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: Theme.spacingMedium
                    Label {
                        Layout.fillWidth: true
                        text: page.ui.get("lblInformationPlace").text
                        textFormat: Text.PlainText
                        font.pixelSize: Theme.fontTitle
                        font.bold: true
                        color: Theme.text
                    }
                    TextArea {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 96
                        placeholderText: "Describe lo que ves"
                        Accessible.name: placeholderText
                        wrapMode: TextEdit.Wrap
                        text: page.ui.get("txtInformation").wholeText
                        onTextChanged: if (text !== page.ui.get("txtInformation").wholeText) page.ui.get("txtInformation").wholeText = text
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: Theme.spacingMedium
                        Repeater {
                            model: page.controller.formPictures
                            delegate: WidgetImage {
                                id: picture
                                required property int index
                                required property var item
                                widget: item.get("Picture")
                                radius: Theme.radiusMedium
                                width: 96
                                height: 72
                                BarButton {
                                    anchors.top: parent.top
                                    anchors.right: parent.right
                                    text: "✕"
                                    Accessible.name: "Quitar foto"
                                    onClicked: page.controller.DeleteImage(picture.index)
                                }
                            }
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingMedium
                        ActionButton { text: "Galería"; Layout.fillWidth: true; onClicked: page.controller.alertPhoto.FromGallery() }
                        ActionButton { text: "Cámara"; Layout.fillWidth: true; onClicked: page.controller.alertPhoto.FromCamera() }
                    }
                    ActionButton {
                        Layout.fillWidth: true
                        text: "Enviar alerta"
                        highlighted: true
                        onClicked: page.controller.SaveInformationHandled()
                    }
                    ActionButton { Layout.fillWidth: true; text: "Cancelar"; onClicked: page.controller.Return() }
                }
            }
        }
    }
}
