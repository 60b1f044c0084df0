import QtQuick
import QtQuick.Controls
import Velmora

// An on/off switch drawn by the app itself (the style's handle needs a shader effect that
// the software renderer does not draw).
Switch {
    id: control
    indicator: Rectangle {
        x: control.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 44
        implicitHeight: 24
        radius: 12
        color: control.checked ? Theme.primary : "#b0bec5"
        opacity: control.enabled ? 1 : 0.5
        Rectangle {
            x: control.checked ? parent.width - width - 3 : 3
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            radius: 9
            color: "white"
            Behavior on x { NumberAnimation { duration: 120 } }
        }
    }
}
