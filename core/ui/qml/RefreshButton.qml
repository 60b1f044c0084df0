import QtQuick
import QtQuick.Controls.Material
import Velmora

// The one refresh control of a screen's bar: the drawn refresh sign at one size; a reader
// hears it as "Actualizar".
BarButton {
    id: control
    accessibleName: "Actualizar"
    // The glyph's own size (Theme.fontDisplay), centred in whatever room the button gives it.
    contentItem: Item {
        implicitWidth: Theme.fontDisplay
        implicitHeight: Theme.fontDisplay
        RefreshGlyph {
            anchors.centerIn: parent
            color: control.enabled ? control.Material.foreground : control.Material.hintTextColor
        }
    }
}
