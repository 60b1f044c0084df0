import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The panels over the finances: the residents of a list, a line's or an account's detail, the
// deposits. `kind` says which.
FadePanel {
    id: root
    property var controller
    property string kind // "users", "detail", "deposits"
    property string title
    readonly property var model: kind === "users" ? controller.users : kind === "detail" ? controller.details : controller.deposits

    Rectangle { anchors.fill: parent; color: Theme.background }

    ListView {
        id: list
        anchors.fill: parent
        anchors.margins: Theme.spacingMedium
        clip: true
        spacing: Theme.spacingSmall
        model: root.model
        EmptyState { list: list; loader: root.controller.loader; text: "Sin movimientos para mostrar" }
        header: Label {
            width: list.width
            bottomPadding: Theme.spacingMedium
            text: root.title
            textFormat: Text.PlainText
            font.bold: true
            color: Theme.text
            wrapMode: Text.Wrap
        }
        delegate: Card {
            id: entry
            required property int index
            required property var item
            width: list.width
            padding: Theme.spacingMedium
            Label {
                Layout.fillWidth: true
                text: entry.item.get(root.kind === "detail" ? "Concept" : "Name").text
                      + (root.kind === "detail" ? "  " + entry.item.get("Amount").text : "")
                textFormat: Text.PlainText
                color: root.kind === "users" ? Theme.tone(entry.item.get("Name").color) : Theme.text
                wrapMode: Text.Wrap
            }
            WidgetText {
                Layout.fillWidth: true
                widget: entry.item.get(root.kind === "detail" ? "Description" : "Address")
                text: (widget ? widget.text : "")
                      + (root.kind === "detail" && entry.item.get("Date").text !== "" ? " · " + entry.item.get("Date").text : "")
                textFormat: Text.PlainText
                color: Theme.muted
                wrapMode: Text.Wrap
            }
            RowLayout {
                visible: root.kind === "detail" && (entry.item.get("Image").shown || entry.item.get("btnEdit").shown)
                ActionButton {
                    visible: entry.item.get("Image").shown
                    text: "Ver recibo"
                    onClicked: root.controller.ViewImage(entry.index)
                }
                ActionButton {
                    visible: entry.item.get("btnEdit").shown
                    text: "Editar"
                    onClicked: root.controller.EditPurchase(entry.index)
                }
            }
        }
    }
}
