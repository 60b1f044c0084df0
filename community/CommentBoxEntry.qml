import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// One entry of the comment box (comment or report template), or the list's empty row.
Card {
    id: card
    required property var item
    signal reply()
    signal store()
    readonly property bool empty: card.item.objectName === "EmptyItem"
    readonly property bool report: card.item.objectName === "ItemReport"

    function field(name) { return card.item ? card.item.get(name).text : "" }

    Label {
        visible: card.empty
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: card.field("Title")
        textFormat: Text.PlainText
        color: Theme.muted
        wrapMode: Text.Wrap
    }
    RowLayout {
        visible: !card.empty
        Layout.fillWidth: true
        spacing: Theme.spacingMedium
        WidgetImage {
            widget: card.item.get("ImageProfile")
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: 20
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                Layout.fillWidth: true
                text: card.field("User")
                textFormat: Text.PlainText
                font.bold: true
                color: card.report ? Theme.danger : Theme.text
                wrapMode: Text.Wrap
            }
            Label {
                Layout.fillWidth: true
                text: card.field("Property")
                textFormat: Text.PlainText
                color: Theme.muted
                font.pixelSize: Theme.fontSmall
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        Label {
            text: card.field("Date")
            textFormat: Text.PlainText
            color: Theme.muted
            font.pixelSize: Theme.fontCaption
        }
    }
    WidgetText {
        visible: !card.empty
        Layout.fillWidth: true
        widget: card.item.get("Message")
        color: Theme.text
        wrapMode: Text.Wrap
        maximumLineCount: 4
        elide: Text.ElideRight
    }
    WidgetImage {
        visible: !card.empty && card.report && card.item.get("ImgReport").hasPicture
        widget: card.item.get("ImgReport")
        Layout.fillWidth: true
        Layout.preferredHeight: 120
        radius: Theme.radiusMedium
    }
    RowLayout {
        visible: !card.empty && (card.field("Response") !== "" || card.item.get("Check").alpha > 0)
        Layout.fillWidth: true
        spacing: Theme.spacingSmall
        Label {
            text: "✔"
            color: Theme.success
            opacity: card.item.get("Check").alpha
        }
        WidgetText {
            Layout.fillWidth: true
            widget: card.item.get("Response")
            color: Theme.tone(card.item.get("Response").color)
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
    }
    Label {
        visible: !card.empty && (card.field("Admin") !== "" || card.field("DateResponse") !== "")
        Layout.fillWidth: true
        text: card.field("Admin") + (card.field("DateResponse") !== "" ? "  ·  " + card.field("DateResponse") : "")
        textFormat: Text.PlainText
        color: Theme.muted
        font.pixelSize: Theme.fontCaption
        wrapMode: Text.Wrap
    }
    RowLayout {
        visible: !card.empty
        Layout.alignment: Qt.AlignRight
        ActionButton {
            visible: card.item.get("btnStore").shown
            text: "Archivar"
            flat: true
            onClicked: card.store()
        }
        ActionButton {
            visible: card.item.get("btnReply").shown
            text: "Ver conversación"
            flat: true
            onClicked: card.reply()
        }
    }
}
