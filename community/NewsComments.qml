import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The comments of the open notice, their reactions, and the input for a new one.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui

    Rectangle { anchors.fill: parent; color: Theme.background }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingMedium
        spacing: Theme.spacingMedium

        ListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: Theme.spacingMedium
            model: root.controller.comments
            delegate: Card {
                id: card
                required property int index
                required property var item
                width: list.width
                RowLayout {
                    spacing: Theme.spacingMedium
                    WidgetImage { widget: card.item.get("Image"); radius: 16; Layout.preferredWidth: 32; Layout.preferredHeight: 32 }
                    ColumnLayout {
                        spacing: 0
                        Layout.fillWidth: true
                        PlainLabel { text: card.item.get("User").text; font.bold: true; wrapMode: Text.Wrap; Layout.fillWidth: true }
                        PlainLabel { text: card.item.get("Property").text + " · " + card.item.get("Date").text; color: Theme.muted; font.pixelSize: Theme.fontCaption; wrapMode: Text.Wrap; Layout.fillWidth: true }
                    }
                }
                WidgetText { widget: card.item.get("Message"); wrapMode: Text.Wrap; Layout.fillWidth: true }
                RowLayout {
                    ReactionButton { caption: "Me gusta"; count: card.item.get("NumLikes").text; widget: card.item.get("btnLike"); onClicked: root.controller.CommentButton(card.index, "btnLike") }
                    ReactionButton { caption: "No me gusta"; count: card.item.get("NumDisLikes").text; widget: card.item.get("btnDislike"); onClicked: root.controller.CommentButton(card.index, "btnDislike") }
                }
            }
            EmptyState { list: list; loader: root.controller.loader; text: "Aún no hay comentarios" }
        }
        RowLayout {
            Layout.fillWidth: true
            BoundField { widget: root.ui.get("txtComment"); placeholderText: "Escribe un comentario" }
            ActionButton { text: "Enviar"; highlighted: true; onClicked: root.controller.SaveCommentHandled() }
        }
    }
}
