import QtQuick
import QtQuick.Controls

// A widget's text as a label, drawn as a plain Label would draw it (a row sets its own font,
// wrapping, line limit and eliding). A text too long for any screen comes cut, with an
// ellipsis; then a button laid over the label names it: a tap, or a press through the accessibility interface,
// shows the text whole, and lifts the row's line limit and eliding so that all of it is seen.
Label {
    id: label
    property QtObject widget
    // Set once a cut text was asked for whole; a new widget starts cut again.
    property bool expanded: false
    readonly property bool expandable: !!widget && widget.cut

    function expand() {
        if (!expandable)
            return
        expanded = true
        widget.showWhole()
    }

    text: widget ? widget.text : ""
    textFormat: Text.PlainText
    onWidgetChanged: expanded = false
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
