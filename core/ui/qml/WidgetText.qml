import QtQuick
import QtQuick.Controls
import Velmora

// A widget's text as a label, drawn as a plain Label would draw it (a row sets its own font,
// wrapping, line limit and eliding). A text too long for any screen comes cut, with an
// ellipsis, and so does one the row elides where it has no room; then a button laid over the
// label names it: a tap, or a press through the accessibility interface, shows the text whole,
// and lifts the row's line limit and eliding so that all of it is seen.
//
// It draws `widget`, or, in a row of a long list, the row's copy of the widget's looks
// (`look`, see ListModel), with `row` and `name` to reach the widget itself on the tap that
// shows it whole (`row.widgets()` answers the row's widgets).
PlainLabel {
    id: label
    property QtObject widget
    property var look: widget
    property var row: null
    property string name
    // False where the row's own tap opens the whole entry (a preview of a notice).
    property bool elidedShowsWhole: true
    readonly property bool expandable: !!look && (look.cut || elidedShowsWhole && truncated)
    readonly property bool expanded: !!look && look.whole || opened
    // What the layout audit asks of a text it finds elided.
    readonly property bool showsWholeOnTap: expandable
    property bool opened: false // shown whole here, after a tap on a text the row elided
    onTextChanged: opened = false

    function expand() {
        if (!expandable)
            return
        opened = true
        const target = widget ? widget : (row && row.widgets() ? row.widgets().get(name) : null)
        if (target && look.cut)
            target.showWhole()
    }

    text: look ? look.text : ""
    Accessible.name: text
    // A text item is always a static text to the accessibility interface; while the text is
    // cut, the button laid over it speaks for it.
    Accessible.ignored: expandable

    Item {
        anchors.fill: parent
        visible: label.expandable
        Accessible.role: Accessible.Button
        Accessible.name: label.text
        Accessible.onPressAction: label.expand()
    }

    states: State {
        when: label.expanded
        PropertyChanges {
            target: label
            wrapMode: Text.Wrap
            maximumLineCount: 2147483647
            elide: Text.ElideNone
        }
    }

    TapHandler {
        enabled: label.expandable
        onTapped: label.expand()
    }
}
