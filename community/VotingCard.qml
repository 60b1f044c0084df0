import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// An open poll: its question, deadline and time left, one button per option (with the
// option's picture button when it has one) and, for the secretary, the delete button. The
// list's empty row shows only its title.
Card {
    id: card
    required property var item
    property var controller
    property int row: -1
    readonly property bool empty: card.item && card.item.objectName === "EmptyItem"

    function w(name) { return card.item.get(name) }

    Label {
        visible: card.empty
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: card.w("Title").text
        textFormat: Text.PlainText
        color: Theme.muted
        wrapMode: Text.Wrap
    }
    WidgetText {
        visible: !card.empty
        Layout.fillWidth: true
        widget: card.w("Title")
        font.bold: true
        font.pixelSize: Theme.fontSubtitle
        color: Theme.text
        wrapMode: Text.Wrap
    }
    RowLayout {
        visible: !card.empty
        Layout.fillWidth: true
        Label { text: "Cierra: " + card.w("Date").text; color: Theme.muted; font.pixelSize: Theme.fontSmall; textFormat: Text.PlainText; wrapMode: Text.Wrap; Layout.fillWidth: true; Layout.preferredWidth: 0 }
        Label { text: card.w("Finish").text; color: Theme.primary; font.pixelSize: Theme.fontSmall; font.bold: true; textFormat: Text.PlainText; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignRight; Layout.fillWidth: true; Layout.preferredWidth: 0 }
    }
    Repeater {
        model: card.empty ? 0 : 4
        RowLayout {
            required property int index
            readonly property int n: index + 1
            visible: card.w("Option_" + n).shown
            Layout.fillWidth: true
            ActionButton {
                Layout.fillWidth: true
                Layout.preferredWidth: 0
                text: card.w("Option_" + parent.n).text
                onClicked: card.controller.VoteButton(card.row, parent.n)
            }
            ActionButton {
                visible: card.w("btnImage_" + parent.n).shown
                text: "Ver imagen"
                Accessible.name: "Ver imagen de " + card.w("Option_" + parent.n).text
                onClicked: card.controller.ImageButton(card.row, parent.n)
            }
        }
    }
    ActionButton {
        visible: !card.empty && card.w("btnDelete").shown
        Layout.alignment: Qt.AlignRight
        text: "Eliminar votación"
        onClicked: card.controller.DeleteButton(card.row)
    }
}
