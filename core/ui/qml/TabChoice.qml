import QtQuick
import QtQuick.Controls.Material
import Velmora

// One tab of a TabBar: a screen reader finds it as a page tab named by its text, and its press
// selects the tab as a tap does.
TabButton {
    id: control
    Accessible.role: Accessible.PageTab
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: pick()
    contentItem: ControlText {
        control: control
        horizontalAlignment: Text.AlignHCenter
        color: !control.enabled ? control.Material.hintTextColor
                                : control.down || control.checked ? control.Material.accentColor : control.Material.foreground
    }

    function pick() {
        if (!enabled)
            return
        if (!checked) {
            toggle()
            toggled()
        }
        clicked()
    }
}
