import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The reminders of recurring payments, each with its days to go and its bar.
FadePanel {
    id: root
    property var controller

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
            model: root.controller.reminders
            EmptyState { list: list; loader: root.controller.loader; text: "No hay recordatorios de pago" }
            delegate: EntryButton {
                id: reminder
                required property int index
                required property var item
                width: list.width
                accessibleName: reminder.item.get("Payment").text
                onClicked: root.controller.EditReminderHandled(reminder.index)
                background: Rectangle { radius: Theme.radius; color: Theme.surface; border.color: Theme.divider }
                contentItem: ColumnLayout {
                    spacing: Theme.spacingTight
                    RowLayout {
                        Label { Layout.fillWidth: true; text: reminder.item.get("Payment").text; textFormat: Text.PlainText; font.bold: true; color: Theme.text; wrapMode: Text.Wrap }
                        Label { text: reminder.item.get("ReamingDays").text; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: Theme.fontSmall }
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 8
                        radius: Theme.radiusSmall
                        color: Theme.divider
                        Rectangle {
                            width: parent.width * Math.max(0, Math.min(1, reminder.item.get("Bar").value))
                            height: parent.height
                            radius: Theme.radiusSmall
                            color: Theme.tone(reminder.item.get("Bar").color)
                        }
                    }
                }
            }
        }
        ActionButton { Layout.fillWidth: true; text: "Nuevo recordatorio"; highlighted: true; onClicked: root.controller.NewReminderHandled() }
    }
}
