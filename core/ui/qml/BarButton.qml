import QtQuick
import QtQuick.Controls.Material
import Velmora

// A button of a screen's top bar: a screen reader finds it as a button named by its text (or
// `accessibleName` where the text is a symbol), and its press does what a tap does.
ToolButton {
    id: control
    property string accessibleName: text
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: if (control.enabled) control.clicked()
    contentItem: ControlText {
        control: control
        horizontalAlignment: Text.AlignHCenter
        color: !control.enabled ? control.Material.hintTextColor
                                : control.checked || control.highlighted ? control.Material.accent : control.Material.foreground
    }
}
