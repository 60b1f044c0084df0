import QtQuick
import QtQuick.Controls
import Velmora

// A check box a screen reader finds named by `label` (or its text). Its press or toggle action
// ticks or unticks it and emits `toggled`, as a tap does.
CheckBox {
    id: control
    property string label: text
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
}
