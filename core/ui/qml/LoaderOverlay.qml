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

    ColumnLayout {
        anchors.centerIn: parent
        spacing: Theme.spacing
        // Made only while shown: the busy indicator is costly to build at screen start.
        Loader {
            active: root.visible
            Layout.alignment: Qt.AlignHCenter
            sourceComponent: BusyIndicator { running: true }
        }
        PlainLabel {
            text: root.loader ? root.loader.labelText : ""
            color: Theme.textOnScrim
            Layout.alignment: Qt.AlignHCenter
        }
    }
}
