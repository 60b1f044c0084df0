import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// One alert: what happens and where, who raised it and when, what they wrote and the pictures
// they sent, and the buttons the viewer acts with. The buttons hand their widget name on.
Card {
    id: card
    required property var item
    signal button(string name)

    function field(name) { return card.item ? card.item.get(name).text : "" }
    function shown(name) { return card.item ? card.item.get(name).shown : false }

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingMedium
        WidgetImage {
            widget: card.item ? card.item.get("ImageEmergency") : null
            placeholder: "transparent"
            fillMode: Image.PreserveAspectFit
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingHair
            Label {
                Layout.fillWidth: true
                text: card.field("NameEmergency")
                textFormat: Text.PlainText
                font.pixelSize: Theme.fontSubtitle
                font.bold: true
                color: Theme.text
                wrapMode: Text.Wrap
            }
            Label {
                Layout.fillWidth: true
                text: card.field("NamePlace")
                textFormat: Text.PlainText
                color: Theme.muted
                wrapMode: Text.Wrap
            }
        }
        WidgetImage {
            widget: card.item ? card.item.get("ImagePlace") : null
            radius: Theme.radiusMedium
            Layout.preferredWidth: 56
            Layout.preferredHeight: 56
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingMedium
        WidgetImage {
            widget: card.item ? card.item.get("ImageUser") : null
            radius: 14
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
        }
        Label {
            Layout.fillWidth: true
            text: card.field("NameUser")
            textFormat: Text.PlainText
            color: Theme.text
            wrapMode: Text.Wrap
        }
    }
    Label {
        Layout.fillWidth: true
        text: card.field("DateRegister")
        textFormat: Text.PlainText
        color: Theme.muted
        font.pixelSize: Theme.fontSmall
    }
    WidgetText {
        Layout.fillWidth: true
        visible: card.shown("Description") && text !== ""
        widget: card.item ? card.item.get("Description") : null
        color: Theme.text
        wrapMode: Text.Wrap
    }
    Flow {
        Layout.fillWidth: true
        spacing: Theme.spacingSmall
        visible: pictures.count > 0
        Repeater {
            id: pictures
            model: card.item ? Math.max(0, card.item.get("gridImages").index) : 0
            delegate: WidgetImage {
                required property int index
                widget: card.item.get("Picture" + index)
                radius: Theme.radiusMedium
                width: 72
                height: 54
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingMedium
        PlainLabel {
            visible: card.shown("NoLocation")
            text: card.field("NoLocation")
            color: Theme.muted
            Layout.fillWidth: true
            wrapMode: Text.Wrap
        }
        ActionButton {
            visible: card.shown("btnLocation")
            text: "Ver ubicación"
            Layout.fillWidth: true
            onClicked: card.button("btnLocation")
        }
        ActionButton {
            visible: card.shown("btnReport")
            text: card.field("btnReport")
            highlighted: true
            Layout.fillWidth: true
            onClicked: card.button("btnReport")
        }
        ActionButton {
            visible: card.shown("btnSaveReport")
            text: card.field("btnSaveReport")
            highlighted: true
            Layout.fillWidth: true
            onClicked: card.button("btnSaveReport")
        }
    }
}
