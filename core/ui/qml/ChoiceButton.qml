import QtQuick
import QtQuick.Controls
import Velmora

// One choice of a group (the kind of visit, of delivery): a radio button a screen reader finds
// named by its text. Its press or toggle action picks it and emits `toggled`, as a tap does
// (Qt Quick's own handling only flips `checked`, and the view's `onToggled` never runs).
RadioButton {
    id: control
    Accessible.role: Accessible.RadioButton
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: pick()
    Accessible.onToggleAction: pick()
    contentItem: ControlText { control: control; besideIndicator: true }

    function pick() {
        if (!enabled)
            return
        toggle()
        toggled()
    }
}
