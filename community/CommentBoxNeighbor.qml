import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The message to one resident: the chosen resident, the message, and the resident list over it.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui

    Rectangle { anchors.fill: parent; color: Theme.background }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacing
        spacing: Theme.spacingMedium

        Card {
            title: "Para"
            RowLayout {
                Layout.fillWidth: true
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Label { Layout.fillWidth: true; text: root.ui.get("lblUserSelected").text; textFormat: Text.PlainText; font.bold: true; color: Theme.text; wrapMode: Text.Wrap }
                    Label { Layout.fillWidth: true; visible: text !== ""; text: root.ui.get("lblPropertySelected").text; textFormat: Text.PlainText; color: Theme.muted }
                }
                ActionButton { text: "Elegir vecino"; onClicked: root.controller.GetNeighbors() }
            }
        }
        Card {
            title: "Mensaje"
            TextArea {
                Layout.fillWidth: true
                Layout.preferredHeight: 140
                placeholderText: "Escribe el mensaje"
                Accessible.name: "Escribe el mensaje"
                wrapMode: TextEdit.Wrap
                text: root.ui.get("txtMessageNeighbor").wholeText
                onTextChanged: if (root.ui.get("txtMessageNeighbor").wholeText !== text) root.ui.get("txtMessageNeighbor").wholeText = text
            }
        }
        ActionButton {
            text: "Enviar mensaje"
            highlighted: true
            Layout.fillWidth: true
            onClicked: root.controller.SaveMessageNeighborHandled()
        }
        Item { Layout.fillHeight: true }
    }

    FadePanel {
        anchors.fill: parent
        widget: root.ui.get("pnlSelectUser")
        Rectangle { anchors.fill: parent; color: Theme.background }
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: Theme.spacing
            spacing: Theme.spacingMedium
            Label { text: "Elige a un vecino"; font.pixelSize: Theme.fontTitle; font.bold: true; color: Theme.text }
            BoundField { widget: root.ui.get("txtSearchUser"); placeholderText: "Buscar por nombre, calle o número"; onTextEdited: root.controller.SearchUser() }
            ListView {
                id: users
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                spacing: Theme.spacingSmall
                model: root.controller.users
                EmptyState { list: users; loader: root.controller.loader; text: "No hay vecinos para mostrar" }
                delegate: EntryButton {
                    id: row
                    required property var item
                    required property int index
                    width: users.width
                    text: row.item.get("Name").text
                    accessibleName: row.item.get("Name").text
                    background: Rectangle { radius: Theme.radiusMedium; color: row.down ? Theme.divider : Theme.surface; border.color: Theme.divider }
                    onClicked: root.controller.SelectUser(row.index)
                    contentItem: ColumnLayout {
                        spacing: 0
                        Label {
                            Layout.fillWidth: true
                            text: row.item.get("Name").text
                            textFormat: Text.PlainText
                            color: row.item.get("Name").color.a > 0 ? Theme.tone(row.item.get("Name").color) : Theme.text
                            font.bold: row.item.get("Name").color.a > 0
                            wrapMode: Text.Wrap
                        }
                        Label { text: row.item.get("Address").text; textFormat: Text.PlainText; color: Theme.muted }
                    }
                }
            }
        }
    }
}
