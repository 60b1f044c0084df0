import QtQuick
import QtQuick.Controls
import Velmora

// An on/off switch drawn by the app itself (the style's handle needs a shader effect that
// the software renderer does not draw). A screen reader finds it named by `label` (the text
// the view shows beside it) or its own text; its press or toggle action flips it and emits
// `toggled`, as a tap does.
Switch {
    id: control
    property string label: text
    // The knob slides to its new side; a switch a list fills again for another row jumps there.
    property bool slides: true
    Accessible.role: Accessible.CheckBox
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: flip()
    Accessible.onToggleAction: flip()
    contentItem: ControlText { control: control; besideIndicator: true }

    function flip() {
        if (!enabled)
            return
        toggle()
        toggled()
    }

    indicator: Rectangle {
        x: control.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 44
        implicitHeight: 24
        radius: Theme.radius
        color: control.checked ? Theme.primary : Theme.inactive
        opacity: control.enabled ? 1 : 0.5
        Rectangle {
            x: control.checked ? parent.width - width - 3 : 3
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            radius: 9
            color: Theme.textOnPrimary
            Behavior on x { enabled: control.slides; NumberAnimation { duration: 120 } }
        }
    }
}
