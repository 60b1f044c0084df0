import QtQuick
import QtQuick.Controls.Material
import Velmora

// A button drawn by the app itself: filled in the primary colour when highlighted, a white
// outlined tile otherwise; `flat` draws only its text. Unlike the style's raised buttons it
// needs no shader effect, so it looks the same on every renderer, the software one included.
// A screen reader finds it as a button named by its text (or `accessibleName`), and its press
// does what a tap does: Qt Quick's button reports that press without emitting `clicked`. A
// checkable one flips and emits `toggled` first, as under a tap.
Button {
    id: control
    property string accessibleName: text
    // What it leads to is not built yet: drawn faded, and a reader hears so; a tap tells the user.
    property bool comingSoon: false
    // The text's colour when enabled (white on the screens' coloured bars).
    property color foreground: highlighted ? Theme.textOnPrimary : Theme.primary
    font.bold: true
    // As tall as the caption's lines once it wraps in the width the layout gives it.
    readonly property real captionHeight: contentItem && contentItem.contentHeight !== undefined ? contentItem.contentHeight : 0
    implicitHeight: Math.max(44, Math.max(implicitContentHeight, captionHeight) + topPadding + bottomPadding)
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.description: comingSoon ? "Disponible próximamente" : ""
    opacity: comingSoon ? 0.45 : 1
    Accessible.onPressAction: activate()
    Accessible.onToggleAction: activate()
    function activate() {
        if (!enabled)
            return
        if (checkable) {
            toggle()
            toggled()
        }
        clicked()
    }
    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText // captions may come from the server: never markup
        font: control.font
        color: !control.enabled ? Theme.muted : control.foreground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        // Wraps to two lines; not elided: an elided caption would keep the button one line high.
        wrapMode: Text.Wrap
        maximumLineCount: 2
    }
    background: Rectangle {
        visible: !control.flat || control.down
        radius: Theme.radiusMedium
        color: control.highlighted ? (control.down ? Theme.primaryDark : Theme.primary)
                                   : (control.down ? Theme.divider : Theme.surface)
        border.color: control.highlighted || control.flat ? "transparent" : Theme.divider
        opacity: control.enabled ? 1 : 0.5
    }
}
