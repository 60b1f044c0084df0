import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// The screen's busy overlay, over everything, with the loader's text.
Rectangle {
    id: root
    property QtObject loader
    anchors.fill: parent
    color: Theme.scrim
    opacity: loader && loader.shown ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: Theme.fadeMs } }
    MouseArea { anchors.fill: parent } // swallows taps while busy

    // The indicator and the words on a panel of their own: drawn over the dimmed screen, the
    // words would mix with the labels under them.
    Rectangle {
        id: panel
        anchors.centerIn: parent
        width: Math.min(root.width - 2 * Theme.spacingXLarge, content.implicitWidth + 2 * Theme.spacingXLarge)
        height: content.implicitHeight + 2 * Theme.spacingLarge
        radius: Theme.radius
        color: Theme.surface

        ColumnLayout {
            id: content
            anchors.centerIn: parent
            width: panel.width - 2 * Theme.spacingXLarge
            spacing: Theme.spacing
            // Made only while shown: the busy indicator is costly to build at screen start.
            Loader {
                active: root.visible
                Layout.alignment: Qt.AlignHCenter
                sourceComponent: BusyIndicator { running: true }
            }
            PlainLabel {
                visible: text !== ""
                text: root.loader ? root.loader.labelText : ""
                color: Theme.text
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
            }
        }
    }
}
