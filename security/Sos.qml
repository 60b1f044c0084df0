import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The SOS screen: the emergency (or one of the resident's own words), then the place, which
// raises the alert at once; the active alerts, the report and the history come from the
// shared alert view.
ScreenPage {
    id: page
    readonly property var ui: controller.ui

    AlertScreenView {
        anchors.fill: parent
        controller: page.controller
        title: "S.O.S"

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
                Label { text: "¿Qué emergencia tienes?"; font.pixelSize: Theme.fontTitle; font.bold: true; color: Theme.text }
                EmergencyChoice {
                    Layout.fillWidth: true
                    controller: page.controller
                    toggles: [{ name: "tglThief", label: "Robo" },
                              { name: "tglDoctor", label: "Médica" },
                              { name: "tglOther", label: "Otra" }]
                }
                FadePanel {
                    widget: page.ui.get("pnlCustomEmergency")
                    Layout.fillWidth: true
                    implicitHeight: visible ? custom.implicitHeight : 0
                    BoundField {
                        id: custom
                        width: parent.width
                        widget: page.ui.get("txtCustomEmergency")
                        placeholderText: "¿Cuál emergencia?"
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: "Toca el lugar para enviar la alerta"
                    font.pixelSize: Theme.fontTitle
                    font.bold: true
                    color: Theme.text
                    wrapMode: Text.Wrap
                }
                PlaceGrid { Layout.fillWidth: true; controller: page.controller }
            }
        }
    }
}
