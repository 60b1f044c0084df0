import QtQuick
import QtQuick.Controls
import Velmora

// A button drawn by the app itself: filled in the primary colour when highlighted, a white
// outlined tile otherwise. Unlike the style's raised buttons it needs no shader effect, so it
// looks the same on every renderer, the software one included.
Button {
    id: control
    font.bold: true
    implicitHeight: Math.max(44, implicitContentHeight + topPadding + bottomPadding)
    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText // captions may come from the server: never markup
        font: control.font
        color: !control.enabled ? Theme.muted : control.highlighted ? "white" : Theme.primary
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        wrapMode: Text.Wrap
        maximumLineCount: 2
    }
    background: Rectangle {
        radius: 8
        color: control.highlighted ? (control.down ? Theme.primaryDark : Theme.primary)
                                   : (control.down ? Theme.divider : Theme.surface)
        border.color: control.highlighted ? "transparent" : Theme.divider
        opacity: control.enabled ? 1 : 0.5
    }
}
