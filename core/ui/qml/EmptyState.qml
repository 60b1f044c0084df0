import QtQuick
import Velmora

// What an empty list means: shown while the list has no row and no load is under way (while
// the screen's loader shows, the loader speaks instead). Declared inside the list it explains,
// it sits in the list's middle: `EmptyState { list: list; loader: page.controller.loader; text: "No hay avisos" }`.
// In a layout, without `list`, it is a line of its own, given the Repeater's `count`.
PlainLabel {
    id: root
    property Item list
    property int count: list ? list.count : 0
    property QtObject loader
    readonly property bool loading: loader !== null && loader.shown
    anchors.centerIn: list ? parent : undefined
    width: list ? list.width - 2 * Theme.spacingXLarge : implicitWidth
    visible: count === 0 && !loading
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
    color: Theme.muted
    font.pixelSize: Theme.fontBody
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Binding on parent {
        when: root.list !== null
        value: root.list
    }
}
