import QtQuick
import QtQuick.Controls
import Velmora

// A tappable entry of a list (a property, a resident): a screen reader finds it as a list
// entry named by `accessibleName` (what the entry shows), and its press does what a tap does.
ItemDelegate {
    id: control
    property string accessibleName: text
    Accessible.role: Accessible.ListItem
    Accessible.name: accessibleName
    Accessible.onPressAction: if (control.enabled) control.clicked()
    contentItem: ControlText { control: control }

    // What a styled text reads as: without its tags, its entities turned back to characters.
    function plainText(styled) {
        return styled.replace(/<[^>]*>/g, "").replace(/&lt;/g, "<").replace(/&gt;/g, ">")
                     .replace(/&quot;/g, "\"").replace(/&#39;/g, "'").replace(/&amp;/g, "&")
    }
}
