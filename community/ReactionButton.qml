import QtQuick
import QtQuick.Controls
import Velmora

// A reaction with its count; its widget's colour marks the selected property's own reaction.
ActionButton {
    id: control
    property QtObject widget
    property string caption
    property string count
    flat: true
    text: caption + " " + count
    implicitHeight: 36
    readonly property bool marked: widget ? widget.checked : false
    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        font.pixelSize: Theme.fontSmall
        font.bold: control.marked
        color: control.marked ? Theme.tone(control.widget.color) : Theme.muted
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
    }
}
