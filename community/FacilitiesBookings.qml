import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The resident's bookings, each with its facility's picture, day, hours, state and the
// cancel button; the new-booking button below.
FadePanel {
    id: root
    property var controller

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
            model: root.controller.reservations
            delegate: Card {
                id: card
                required property var item
                required property int index
                readonly property bool empty: item.objectName === "EmptyItem"
                width: list.width
                Label {
                    visible: card.empty
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: card.item.get("Title").text
                    textFormat: Text.PlainText
                    color: Theme.muted
                }
                RowLayout {
                    visible: !card.empty
                    Layout.fillWidth: true
                    spacing: Theme.spacingMedium
                    WidgetImage { widget: card.item.get("Image"); implicitWidth: 64; implicitHeight: 64; radius: Theme.radiusMedium }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingHair
                        Label { text: card.item.get("Name").text; textFormat: Text.PlainText; font.bold: true; color: Theme.text; Layout.fillWidth: true; wrapMode: Text.Wrap }
                        Label { text: card.item.get("Description").text; textFormat: Text.PlainText; color: Theme.muted; Layout.fillWidth: true; wrapMode: Text.Wrap }
                        Label {
                            text: card.item.get("DayDate").text + "  " + card.item.get("TimeStart").text + " – " + card.item.get("TimeFinish").text
                            textFormat: Text.PlainText
                            color: Theme.text
                        }
                        Rectangle {
                            implicitWidth: statusText.implicitWidth + 12
                            implicitHeight: statusText.implicitHeight + 4
                            radius: Theme.radiusMedium
                            color: card.item.get("Status").color.a > 0 ? Theme.tone(card.item.get("Status").color) : Theme.divider
                            Label { id: statusText; anchors.centerIn: parent; text: card.item.get("Status").text; textFormat: Text.PlainText; color: Theme.textOnPrimary; font.pixelSize: Theme.fontCaption; font.bold: true }
                        }
                    }
                }
                ActionButton {
                    visible: !card.empty
                    Layout.alignment: Qt.AlignRight
                    text: "Cancelar"
                    Accessible.name: "Cancelar reservación de " + card.item.get("Name").text
                    onClicked: root.controller.DeleteButton(card.index)
                }
            }
            PullToReload {
                list: list
                busy: root.controller.loader.shown
                onReload: root.controller.RefreshScene()
            }
        }
        ActionButton {
            Layout.fillWidth: true
            text: "Nueva reservación"
            highlighted: true
            onClicked: root.controller.NewReservationHandled()
        }
    }
}
