import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// A white card over the dashboard with a title and a close button.
FadePanel {
    id: root
    property string title
    default property alias content: body.data
    signal closed()
    anchors.fill: parent
    z: 20

    Rectangle { anchors.fill: parent; color: Theme.scrimLight; MouseArea { anchors.fill: parent; onClicked: root.closed() } }
    Rectangle {
        anchors { fill: parent; margins: Theme.spacingLarge; topMargin: 48; bottomMargin: 48 }
        radius: Theme.radius
        color: Theme.surface
        MouseArea { anchors.fill: parent }
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: Theme.spacingLarge
            spacing: Theme.spacingMedium
            RowLayout {
                Layout.fillWidth: true
                PlainLabel { text: root.title; font.pixelSize: Theme.fontTitle; font.bold: true; color: Theme.text; Layout.fillWidth: true }
                ActionButton { text: "✕"; accessibleName: "Cerrar"; flat: true; onClicked: root.closed() }
            }
            ColumnLayout { id: body; Layout.fillWidth: true; Layout.preferredWidth: parent.width; Layout.fillHeight: true; spacing: Theme.spacingSmall }
        }
    }
}
