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
    // The choices may be what the server sent (a property's name): drawn as plain text.
    delegate: EntryButton {
        required property var modelData
        required property int index
        width: ListView.view.width
        text: modelData
        highlighted: control.highlightedIndex === index
        hoverEnabled: control.hoverEnabled
    }
    // The style draws the shown choice in a text field, which a reader turning accessibility on
    // late meets as an entry of its own: it bears the list's name.
    Binding { target: control.contentItem; property: "Accessible.name"; value: control.label }
}
