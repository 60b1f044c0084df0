import QtQuick
import QtQuick.Controls
import Velmora

// An entry of a menu: a screen reader finds it as a menu entry named by its text, and its
// press triggers it, as a tap does. `comingSoon`: what it leads to is not built yet; it is
// drawn faded and a reader hears so.
MenuItem {
    id: control
    property bool comingSoon: false
    opacity: comingSoon ? 0.45 : 1
    Accessible.role: Accessible.MenuItem
    Accessible.name: text
    Accessible.description: comingSoon ? "Disponible próximamente" : ""
    Accessible.onPressAction: if (control.enabled) control.triggered()
    contentItem: ControlText { control: control }
}
