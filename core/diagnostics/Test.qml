import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

ScreenPage {
    id: page

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: Theme.spacing
        Label { text: "Diagnóstico"; font.pixelSize: Theme.fontDisplay; font.bold: true; color: Theme.text }
        Label { text: "Las pruebas escriben su resultado en el registro."; color: Theme.muted; wrapMode: Text.Wrap; Layout.fillWidth: true }
        ActionButton { text: "Test"; Layout.fillWidth: true; onClicked: page.controller.Test() }
        ActionButton { text: "SecureTest"; Layout.fillWidth: true; onClicked: page.controller.SecureTest() }
        ActionButton { text: "Alerta"; Layout.fillWidth: true; onClicked: page.controller.ShowTestAlert() }
        ActionButton { text: "Volver"; flat: true; Layout.fillWidth: true; onClicked: page.controller.Return() }
    }
}
