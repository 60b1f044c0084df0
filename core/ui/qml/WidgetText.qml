import QtQuick
import QtQuick.Controls
import Velmora

// A widget's text as a label. A text too long for any screen comes cut, with an ellipsis; a tap
// on it shows it whole.
Label {
    id: label
    property QtObject widget
    text: widget ? widget.text : ""
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    color: Theme.text
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    TapHandler {
        enabled: label.widget !== null && label.widget.cut
        onTapped: label.widget.showWhole()
    }
}
