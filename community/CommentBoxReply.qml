import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// An entry opened: who wrote it and where, its text, the conversation under it and the reply input.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui
    readonly property var entry: controller.part("pnlReplyComment")

    Rectangle { anchors.fill: parent; color: Theme.background }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingMedium
        spacing: Theme.spacingMedium

        Card {
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingMedium
                WidgetImage {
                    widget: root.entry.get("ImageProfile")
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    radius: 20
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Label { Layout.fillWidth: true; text: root.entry.get("User").text; textFormat: Text.PlainText; font.bold: true; color: Theme.text; wrapMode: Text.Wrap }
                    Label { Layout.fillWidth: true; text: root.entry.get("Property").text; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: Theme.fontSmall }
                }
                Label { text: root.entry.get("Date").text; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: Theme.fontCaption }
            }
            WidgetText {
                Layout.fillWidth: true
                widget: root.entry.get("Message")
                color: Theme.text
                wrapMode: Text.Wrap
            }
        }

        ListView {
            id: messages
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: Theme.spacingSmall
            model: root.controller.conversation
            EmptyState { list: messages; loader: root.controller.loader; text: "Aún no hay mensajes en esta conversación" }
            delegate: Item {
                id: bubble
                required property var item
                readonly property bool own: item.objectName === "ItemOwnMessage"
                width: messages.width
                implicitHeight: box.implicitHeight
                Rectangle {
                    id: box
                    width: Math.min(messages.width * 0.8, column.implicitWidth + 20)
                    implicitHeight: column.implicitHeight + 12
                    anchors.right: bubble.own ? parent.right : undefined
                    anchors.left: bubble.own ? undefined : parent.left
                    radius: Theme.radiusMedium
                    color: bubble.own ? Theme.primarySurface : Theme.surface
                    border.color: Theme.divider
                    ColumnLayout {
                        id: column
                        anchors.fill: parent
                        anchors.margins: Theme.spacingSmall
                        anchors.leftMargin: Theme.spacingMedium
                        anchors.rightMargin: Theme.spacingMedium
                        spacing: Theme.spacingHair
                        WidgetText { Layout.fillWidth: true; Layout.maximumWidth: messages.width * 0.8 - 20; widget: bubble.item.get("Message"); color: Theme.text; wrapMode: Text.Wrap }
                        Label { Layout.alignment: Qt.AlignRight; text: bubble.item.get("Date").text; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: Theme.fontCaption }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingSmall
            BoundField { widget: root.ui.get("txtReply"); placeholderText: "Escribe una respuesta" }
            ActionButton { text: "Enviar"; highlighted: true; onClicked: root.controller.SaveReplayHandled() }
        }
    }
}
