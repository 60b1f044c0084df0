import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The resident's codes with their search input; each item shares, deletes and, for a
// permanent code, switches it on or off.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui

    Rectangle { anchors.fill: parent; color: Theme.background }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        BoundField {
            widget: root.ui.get("txtSearchCode")
            placeholderText: "Buscar código o descripción"
            onTextEdited: root.controller.SearchCodeUser()
        }

        ListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 8
            model: root.controller.codes
            delegate: Rectangle {
                id: card
                required property var item
                required property int index
                width: list.width
                implicitHeight: body.implicitHeight + 20
                radius: Theme.radius
                color: Theme.surface
                border.color: Theme.divider

                ColumnLayout {
                    id: body
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 10
                    spacing: 2
                    Label {
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: card.item.get("Title").text
                        textFormat: Text.PlainText
                        font.bold: true
                        color: Theme.text
                        wrapMode: Text.Wrap
                    }
                    Repeater {
                        model: ["Code", "Type", "Description", "Status", "Created", "Vigilant", "GetOut", "Validity", "Tracking"]
                        Label {
                            required property string modelData
                            Layout.fillWidth: true
                            visible: text !== ""
                            text: card.item.get(modelData).text
                            textFormat: Text.PlainText
                            color: Theme.muted
                            wrapMode: Text.Wrap
                        }
                    }
                    RowLayout {
                        visible: card.item.get("Code").text !== ""
                        Layout.fillWidth: true
                        Button { text: "Compartir"; flat: true; onClicked: root.controller.CodeButton(card.index, "btnShare") }
                        Button { text: "WhatsApp"; flat: true; onClicked: root.controller.CodeButton(card.index, "btnWhatsapp") }
                        Button { text: "Eliminar"; flat: true; onClicked: root.controller.CodeButton(card.index, "btnDelete") }
                        Rectangle {
                            visible: card.item.get("btnActive").shown
                            width: 36; height: 20; radius: 10
                            color: card.item.get("btnActive").color.a > 0 ? card.item.get("btnActive").color : Theme.divider
                            MouseArea { anchors.fill: parent; onClicked: root.controller.CodeButton(card.index, "btnActive") }
                        }
                    }
                }
            }
        }
    }
}
