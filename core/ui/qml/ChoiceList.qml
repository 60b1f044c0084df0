import QtQuick
import QtQuick.Controls
import Velmora

// A pop-up list of choices a screen reader finds named by `label` (what the view shows beside
// it, or what it picks), with the shown choice as its description; its press opens the list,
// as a tap does.
ComboBox {
    id: control
    property string label
    Accessible.role: Accessible.ComboBox
    Accessible.name: label
    Accessible.description: displayText
    Accessible.onPressAction: if (control.enabled) control.popup.open()
    // The shown choice as a label, with an ellipsis where the list's place is too narrow (the
    // style's text field cuts it off short); the list its tap opens shows every choice whole.
    readonly property bool showsWholeOnTap: true
    contentItem: ControlText {
        control: control
        text: control.displayText
        leftPadding: control.mirrored ? 0 : Theme.spacing
        rightPadding: control.mirrored ? Theme.spacing : 0
    }
    // The choices may be what the server sent (a property's name): drawn as plain text, wrapped.
    delegate: EntryButton {
        id: choice
        required property var modelData
        required property int index
        width: ListView.view.width
        contentItem: ControlText { control: choice; wrapMode: Text.Wrap }
        text: modelData
        highlighted: control.highlightedIndex === index
        hoverEnabled: control.hoverEnabled
    }
}
