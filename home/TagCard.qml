import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// One access tag: its vehicle and plates, the state the gate sees, the tag's code and last use,
// and its two switches, each drawn in the colour its controller gave it.
Card {
    id: card
    required property var item
    signal switchTag()
    signal switchNotifications()

    function field(name) { return card.item ? card.item.get(name).text : "" }
    readonly property var active: card.item ? card.item.get("btnActive") : null
    readonly property var notifications: card.item ? card.item.get("btnNotifications") : null

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingMedium
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                Layout.fillWidth: true
                text: card.field("Brand")
                textFormat: Text.PlainText
                font.pixelSize: Theme.fontSubtitle
                font.bold: true
                color: Theme.text
                wrapMode: Text.Wrap
            }
            Label {
                Layout.fillWidth: true
                visible: text !== ""
                text: card.field("Info")
                textFormat: Text.PlainText
                color: Theme.muted
                font.pixelSize: Theme.fontSmall
                wrapMode: Text.Wrap
            }
        }
        Rectangle {
            implicitWidth: statusText.implicitWidth + 16
            implicitHeight: statusText.implicitHeight + 6
            radius: height / 2
            color: "transparent"
            border.color: card.item ? Theme.tone(card.item.get("Status").color) : Theme.divider
            Label {
                id: statusText
                anchors.centerIn: parent
                text: card.field("Status")
                textFormat: Text.PlainText
                font.pixelSize: Theme.fontSmall
                font.bold: true
                color: card.item ? Theme.tone(card.item.get("Status").color) : Theme.muted
            }
        }
    }
    GridLayout {
        columns: 2
        columnSpacing: Theme.spacingMedium
        rowSpacing: 1
        Label { text: "Placas"; color: Theme.muted; font.pixelSize: Theme.fontSmall }
        Label { text: card.field("Plates"); textFormat: Text.PlainText; color: Theme.text; font.pixelSize: Theme.fontSmall; font.bold: true }
        Label { text: "Tag"; color: Theme.muted; font.pixelSize: Theme.fontSmall }
        Label { text: card.field("Code"); textFormat: Text.PlainText; color: Theme.text; font.pixelSize: Theme.fontSmall }
        Label { text: "Último uso"; color: Theme.muted; font.pixelSize: Theme.fontSmall }
        Label { text: card.field("LastActivity"); textFormat: Text.PlainText; color: Theme.text; font.pixelSize: Theme.fontSmall }
    }
    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: Theme.spacingTight
        spacing: Theme.spacingMedium
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            spacing: Theme.spacingHair
            Label { text: "Interruptor"; color: Theme.muted; font.pixelSize: Theme.fontCaption }
            ActionButton {
                Layout.fillWidth: true
                Layout.preferredHeight: 44
                text: card.field("AdminStatus")
                accessibleName: "Tag " + card.field("Code") + ": " + card.field("AdminStatus")
                enabled: card.active ? card.active.enabled : false
                foreground: card.active ? Theme.tone(card.active.color) : Theme.primary
                background: Rectangle {
                    radius: Theme.radiusMedium
                    color: card.active ? Theme.tint(Theme.tone(card.active.color), 0.14) : Theme.surface
                    border.color: card.active ? Theme.tone(card.active.color) : Theme.divider
                    border.width: 2
                }
                onClicked: card.switchTag()
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            spacing: Theme.spacingHair
            Label { text: "Notificaciones"; color: Theme.muted; font.pixelSize: Theme.fontCaption }
            ActionButton {
                Layout.preferredHeight: 44
                readonly property string stateText: card.notifications && card.notifications.checked ? "Activadas" : "Desactivadas"
                Layout.fillWidth: true
                text: stateText
                accessibleName: "Notificaciones del tag " + card.field("Code") + ": " + stateText
                foreground: card.notifications ? Theme.tone(card.notifications.color) : Theme.primary
                background: Rectangle {
                    radius: Theme.radiusMedium
                    color: card.notifications ? Theme.tint(Theme.tone(card.notifications.color), 0.14) : Theme.surface
                    border.color: card.notifications ? Theme.tone(card.notifications.color) : Theme.divider
                    border.width: 2
                }
                onClicked: card.switchNotifications()
            }
        }
    }
}
