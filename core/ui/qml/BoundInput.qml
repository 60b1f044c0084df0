import QtQuick
import QtQuick.Controls.Material

// A text input whose text is a widget's text, in both directions. A screen reader finds it
// named by its label (`label`, when the view shows one beside it) or else its placeholder.
// Qt marks a password input as such itself, and then never reads its text out.
// Qt Quick's text field also sets the password mark of its accessibility properties when a
// reader turns accessibility on after the field was made (as on the first screen), and that
// mark blanks its name: the field is cleared of it and stays known as a password input all the
// same, by its echo mode.
TextField {
    id: field
    property QtObject widget
    property string label
    text: widget ? widget.wholeText : ""
    onTextEdited: if (widget) widget.wholeText = text
    selectByMouse: true
    Accessible.role: Accessible.EditableText
    Accessible.name: label !== "" ? label : placeholderText
    Accessible.onPasswordEditChanged: if (Accessible.passwordEdit) Accessible.passwordEdit = false
}
