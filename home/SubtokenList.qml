import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The property's subtokens: per code its state, who it is for, its areas' person and when it
// was made and used; each shared, edited or deleted from its card.
FadePanel {
    id: root
    property var controller

    Rectangle { anchors.fill: parent; color: Theme.background }
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacing
        spacing: Theme.spacingMedium
        ListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: Theme.spacingMedium
            model: root.controller.subtokens
            delegate: Card {
                id: card
                required property int index
                required property var item
                readonly property bool empty: card.item.objectName === "EmptyItem"
                width: list.width
                PlainLabel {
                    visible: card.empty
                    text: card.item.get("Title").text
                    color: Theme.muted
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
                RowLayout {
                    visible: !card.empty
                    Layout.fillWidth: true
                    WidgetText { widget: card.item.get("Code"); font.bold: true; font.pixelSize: Theme.fontTitle; color: Theme.primary; Layout.fillWidth: true }
                    WidgetText { widget: card.item.get("Status"); color: Theme.muted; font.bold: true }
                }
                WidgetText { visible: !card.empty; widget: card.item.get("Description"); font.bold: true; Layout.fillWidth: true }
                Label {
                    visible: !card.empty
                    Layout.fillWidth: true
                    text: card.item.get("Type").text + " · " + card.item.get("PersonAccess").text
                    textFormat: Text.PlainText
                    color: Theme.muted
                    wrapMode: Text.Wrap
                }
                Label {
                    visible: !card.empty
                    Layout.fillWidth: true
                    text: "Áreas: " + card.item.get("Areas").text
                    textFormat: Text.PlainText
                    color: Theme.text
                    wrapMode: Text.Wrap
                }
                Label {
                    visible: !card.empty && card.item.get("UserCode").text !== ""
                    Layout.fillWidth: true
                    text: "Registrado: " + card.item.get("UserCode").text
                    textFormat: Text.PlainText
                    color: Theme.text
                    wrapMode: Text.Wrap
                }
                Label {
                    visible: !card.empty
                    Layout.fillWidth: true
                    text: "Creado: " + card.item.get("Created").text + "   Uso: " + card.item.get("UsedTime").text
                    textFormat: Text.PlainText
                    color: Theme.muted
                    font.pixelSize: Theme.fontSmall
                    wrapMode: Text.Wrap
                }
                RowLayout {
                    visible: !card.empty
                    Layout.fillWidth: true
                    spacing: 0
                    ActionButton { text: "Compartir"; flat: true; Layout.fillWidth: true; onClicked: root.controller.SubtokenButton(card.index, "btnShare") }
                    ActionButton { text: "Editar"; flat: true; Layout.fillWidth: true; onClicked: root.controller.SubtokenButton(card.index, "btnEdit") }
                    ActionButton { text: "Eliminar"; flat: true; Layout.fillWidth: true; onClicked: root.controller.SubtokenButton(card.index, "btnDelete") }
                }
            }
        }
        ActionButton { text: "Nuevo subtoken"; highlighted: true; Layout.fillWidth: true; onClicked: root.controller.ViewNewSubtoken() }
    }
}
