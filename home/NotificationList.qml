import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The notification centre: every push this user received, newest first, with its time, the
// unread ones marked; tapping one opens the screen it names, as its banner does.
InfoCard {
    id: root
    required property var centre
    title: "Notificaciones"
    PlainLabel {
        visible: root.centre.entries.length === 0
        text: "No tienes notificaciones"
        color: Theme.muted
        Layout.fillWidth: true
    }
    ListView {
        id: entries
        objectName: "notificationList"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        spacing: Theme.spacingTight
        model: root.centre.entries
        EmptyState { list: entries; text: "No hay notificaciones" }
        delegate: EntryButton {
            required property var modelData
            required property int index
            width: ListView.view.width
            accessibleName: (modelData.read ? "" : "No leída: ") + modelData.title + ", " + modelData.body + ", " + modelData.time
            contentItem: RowLayout {
                spacing: Theme.spacingMedium
                Rectangle {
                    Layout.preferredWidth: 10
                    Layout.preferredHeight: 10
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: Theme.spacingSmall
                    radius: Theme.radiusSmall
                    color: modelData.read ? "transparent" : Theme.primary
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingHair
                    PlainLabel { text: modelData.title; font.bold: !modelData.read; color: Theme.text; wrapMode: Text.Wrap; Layout.fillWidth: true }
                    PlainLabel { text: modelData.body; color: Theme.text; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight; Layout.fillWidth: true }
                    // The dot's meaning in words too.
                    PlainLabel { text: modelData.time + (modelData.read ? "" : " · No leída"); color: Theme.muted; font.pixelSize: Theme.fontSmall }
                }
            }
            onClicked: root.centre.Open(index)
        }
    }
}
