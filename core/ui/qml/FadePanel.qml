import QtQuick
import Velmora

// A panel that fades in and out with its widget's `shown`. Once faded out it is not visible,
// so neither it nor its controls are exposed to a screen reader. `covered`: an opaque panel
// lies over all of it (fully faded in), so it is neither drawn nor exposed either.
Item {
    id: root
    property QtObject widget
    property bool covered: false
    readonly property bool shown: widget ? widget.shown : true
    // Fully drawn: a panel with an opaque background hides what lies under it once this holds.
    readonly property bool fadedIn: visible && opacity === 1
    opacity: shown ? 1 : 0
    visible: opacity > 0 && !covered
    enabled: shown
    Behavior on opacity { NumberAnimation { duration: Theme.fadeMs } }
}
