import QtQuick
import QtQuick.Controls.Material
import QtQuick.Templates as T

// The text of a control drawn by the style (a button of a bar, a choice, a tick box, a switch,
// a tab, a list or menu entry): the style's look, as plain text. The style's own text reads
// markup, and a choice may name what the server sent. `besideIndicator`: the control's
// indicator is drawn at the text's start, as on a choice or a tick box. A Text, as the style's
// own: a Label would take the labels' font in place of the control's (a button's capitals).
Text {
    required property T.Control control
    property bool besideIndicator: false
    readonly property real indicatorSpace: besideIndicator && control.indicator ? control.indicator.width + control.spacing : 0
    leftPadding: control.mirrored ? 0 : indicatorSpace
    rightPadding: control.mirrored ? indicatorSpace : 0
    text: control.text
    textFormat: Text.PlainText
    font: control.font
    color: control.enabled ? control.Material.foreground : control.Material.hintTextColor
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
}
