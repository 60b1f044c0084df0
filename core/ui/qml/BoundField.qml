import QtQuick.Layouts
import QtQuick
import QtQuick.Controls

// A text input whose text is a widget's text, in both directions.
TextField {
    id: field
    property QtObject widget
    text: widget ? widget.text : ""
    onTextEdited: if (widget) widget.text = text
    selectByMouse: true
    Accessible.name: placeholderText
    Layout.fillWidth: true
}
