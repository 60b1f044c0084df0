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

    Rectangle { anchors.fill: parent; color: "#66000000"; MouseArea { anchors.fill: parent; onClicked: root.closed() } }
    Rectangle {
        anchors { fill: parent; margins: 16; topMargin: 48; bottomMargin: 48 }
        radius: Theme.radius
        color: Theme.surface
        MouseArea { anchors.fill: parent }
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 8
            RowLayout {
                Layout.fillWidth: true
                PlainLabel { text: root.title; font.pixelSize: 18; font.bold: true; color: Theme.text; Layout.fillWidth: true }
                ActionButton { text: "✕"; accessibleName: "Cerrar"; flat: true; onClicked: root.closed() }
            }
            ColumnLayout { id: body; Layout.fillWidth: true; Layout.preferredWidth: parent.width; Layout.fillHeight: true; spacing: 6 }
        }
    }
}
