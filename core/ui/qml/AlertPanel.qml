import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// The screen's alert: a card at the top with a coloured bar by type (placed by its screen).
Item {
    id: root
    property QtObject alert
    height: card.implicitHeight
    opacity: alert && alert.shown ? 1 : 0
    visible: opacity > 0
    // A screen reader reads the alert by its title and text; its press hides it, as a tap does.
    Accessible.role: Accessible.AlertMessage
    Accessible.name: alert ? alert.titleText : ""
    Accessible.description: alert ? alert.contentText : ""
    Accessible.onPressAction: if (alert) alert.Hide()
    Behavior on opacity { NumberAnimation { duration: Theme.fadeMs } }

    Rectangle {
        id: card
        anchors.fill: parent
        implicitHeight: column.implicitHeight + 2 * Theme.spacing
        radius: Theme.radius
        color: Theme.surface
        border.color: Theme.divider
        Rectangle {
            width: 6
            radius: 3
            anchors { left: parent.left; top: parent.top; bottom: parent.bottom; margins: Theme.spacingSmall }
            color: root.alert ? Theme.tone(root.alert.indicatorColor) : "transparent"
        }
        ColumnLayout {
            id: column
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.spacing; leftMargin: Theme.spacingXLarge }
            spacing: Theme.spacingTight
            PlainLabel {
                text: root.alert ? root.alert.titleText : ""
                font.bold: true
                color: Theme.text
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            PlainLabel {
                visible: text !== ""
                text: root.alert ? root.alert.contentText : ""
                color: Theme.muted
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
        MouseArea { anchors.fill: parent; onClicked: root.alert.Hide() }
    }
}
