import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

ScreenPage {
    id: page
    readonly property var ui: controller.ui

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: Theme.spacing
        Item { Layout.fillHeight: true }
        Label { text: "Registra tu propiedad"; font.pixelSize: 24; font.bold: true; color: Theme.text; Layout.alignment: Qt.AlignHCenter }
        Label { text: page.ui.get("lblName").text; color: Theme.muted; Layout.alignment: Qt.AlignHCenter }
        Label {
            text: "Pide a la administración de tu asociación el token de registro de tu propiedad."
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: Theme.text
            Layout.fillWidth: true
        }
        Item { Layout.fillHeight: true }
        ActionButton { text: "Cerrar sesión"; flat: true; Layout.alignment: Qt.AlignHCenter; onClicked: page.controller.LogOut() }
    }
}
