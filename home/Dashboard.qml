import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

ScreenPage {
    id: page
    readonly property var ui: controller.ui

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: header.implicitHeight + 48
            color: Theme.primary
            ColumnLayout {
                id: header
                anchors.fill: parent
                anchors.margins: 24
                spacing: 4
                Label { text: "Hola,"; color: "#cfe0ee" }
                Label { text: page.ui.get("lblName").text; color: "white"; font.pixelSize: 22; font.bold: true }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.margins: 16
            implicitHeight: info.implicitHeight + 32
            radius: Theme.radius
            color: Theme.surface
            border.color: Theme.divider
            ColumnLayout {
                id: info
                anchors.fill: parent
                anchors.margins: 16
                spacing: 6
                Label { text: "Propiedad"; color: Theme.muted; font.pixelSize: 12 }
                Label { text: page.ui.get("lblProperty").text; color: Theme.text; font.pixelSize: 18; font.bold: true }
                Label { text: page.ui.get("lblAssociation").text; color: Theme.text }
                Label { text: page.ui.get("lblRoles").text; color: Theme.muted; visible: text.length > 0 }
            }
        }

        Item { Layout.fillHeight: true }
        Button {
            text: "Cerrar sesión"
            flat: true
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 24
            onClicked: page.controller.LogOut()
        }
    }
}
