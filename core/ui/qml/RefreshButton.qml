import QtQuick
import QtQuick.Controls.Material
import Velmora

// The one refresh control of a screen's bar: the drawn refresh sign at one size; a reader
// hears it as "Actualizar".
BarButton {
    id: control
    accessibleName: "Actualizar"
    contentItem: Item {
        implicitWidth: glyph.implicitWidth
        implicitHeight: glyph.implicitHeight
        RefreshGlyph {
            id: glyph
            anchors.centerIn: parent
            color: control.enabled ? control.Material.foreground : control.Material.hintTextColor
        }
    }
}
