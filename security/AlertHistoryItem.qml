import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// One alert of the history: its status, what and when, who raised it, and the report that
// attended it; the button shows only while the viewer may still act on it.
Card {
    id: card
    required property var item
    signal done()

    function field(name) { return card.item ? card.item.get(name).text : "" }

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingMedium
        Rectangle {
            implicitWidth: statusText.implicitWidth + 16
            implicitHeight: statusText.implicitHeight + 6
            radius: height / 2
            color: card.item ? Theme.tone(card.item.get("Status").color) : Theme.muted
            Label {
                id: statusText
                anchors.centerIn: parent
                text: card.field("Status")
                textFormat: Text.PlainText
                font.pixelSize: Theme.fontSmall
                font.bold: true
                color: Theme.textOnPrimary
            }
        }
        Label {
            Layout.fillWidth: true
            text: card.field("Type")
            textFormat: Text.PlainText
            font.bold: true
            color: Theme.text
            wrapMode: Text.Wrap
        }
        Label {
            text: card.field("Date")
            textFormat: Text.PlainText
            font.pixelSize: Theme.fontSmall
            color: Theme.muted
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingMedium
        WidgetImage {
            visible: card.item ? card.item.get("Image").hasPicture : false
            widget: card.item ? card.item.get("Image") : null
            radius: Theme.radiusMedium
            Layout.preferredWidth: 64
            Layout.preferredHeight: 48
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingHair
            Label {
                Layout.fillWidth: true
                text: card.field("User")
                textFormat: Text.PlainText
                color: Theme.text
                wrapMode: Text.Wrap
            }
            WidgetText {
                Layout.fillWidth: true
                visible: text !== ""
                widget: card.item ? card.item.get("Content") : null
                color: Theme.muted
                wrapMode: Text.Wrap
            }
        }
    }
    Label {
        Layout.fillWidth: true
        text: "Atención: " + card.field("DateReport")
        textFormat: Text.PlainText
        font.pixelSize: Theme.fontSmall
        color: Theme.muted
    }
    WidgetText {
        Layout.fillWidth: true
        widget: card.item ? card.item.get("Report") : null
        color: Theme.text
        wrapMode: Text.Wrap
    }
    ActionButton {
        visible: card.item ? card.item.get("btnDone").shown : false
        text: card.field("btnDone")
        Layout.fillWidth: true
        onClicked: card.done()
    }
}
