import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The guest list of a party or works code: one name input a guest.
FadePanel {
    id: root
    property var controller

    Rectangle { anchors.fill: parent; color: Theme.background }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacing
        spacing: Theme.spacingMedium
        Label { text: "Lista de personas autorizadas"; font.bold: true; color: Theme.text }
        ListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: Theme.spacingTight
            model: root.controller.guests
            delegate: RowLayout {
                required property var item
                width: list.width
                PlainLabel { text: item.get("lblPosition").text; color: Theme.muted; Layout.preferredWidth: 24 }
                BoundField { widget: item.get("txtName"); placeholderText: "Nombre del invitado" }
            }
        }
        ActionButton {
            text: "Listo"
            Layout.fillWidth: true
            onClicked: root.controller.CompleteListAuthorizedPersonHandled()
        }
    }
}
