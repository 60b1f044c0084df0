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
    // A shown choice too long for the list's place is read whole in the list its tap opens.
    readonly property bool showsWholeOnTap: true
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
    // The style draws the shown choice in a text field, which a reader turning accessibility on
    // late meets as an entry of its own: it bears the list's name.
    Binding { target: control.contentItem; property: "Accessible.name"; value: control.label }
}
