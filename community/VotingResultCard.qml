import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// A poll's results: its state, question and deadline, one bar per option with its share (the
// property's own vote marked), the votes cast and the abstention.
Card {
    id: card
    required property var item
    readonly property bool empty: card.item && card.item.objectName === "EmptyItem"

    function w(name) { return card.item.get(name) }

    Label {
        visible: card.empty
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: card.w("Title").text
        textFormat: Text.PlainText
        color: Theme.muted
        wrapMode: Text.Wrap
    }
    RowLayout {
        visible: !card.empty
        Layout.fillWidth: true
        Label { text: card.w("Status").text; color: Theme.primary; font.pixelSize: Theme.fontSmall; font.bold: true; textFormat: Text.PlainText }
        Item { Layout.fillWidth: true }
        Label { text: card.w("Date").text; color: Theme.muted; font.pixelSize: Theme.fontSmall; textFormat: Text.PlainText }
    }
    WidgetText {
        visible: !card.empty
        Layout.fillWidth: true
        widget: card.w("Title")
        font.bold: true
        font.pixelSize: Theme.fontSubtitle
        color: Theme.text
        wrapMode: Text.Wrap
    }
    Repeater {
        model: card.empty ? 0 : 4
        ColumnLayout {
            id: bar
            required property int index
            readonly property int n: index + 1
            readonly property bool mine: card.w("UserVote_" + n).shown
            visible: card.w("Option_" + n).shown
            Layout.fillWidth: true
            spacing: Theme.spacingHair
            Accessible.role: Accessible.StaticText
            Accessible.name: card.w("Option_" + n).text + ": " + card.w("Percent_" + n).text + (mine ? ", tu voto" : "")
            RowLayout {
                Layout.fillWidth: true
                Label {
                    Layout.fillWidth: true
                    text: (bar.mine ? "✓ " : "") + card.w("Option_" + bar.n).text
                    textFormat: Text.PlainText
                    font.bold: bar.mine
                    color: Theme.text
                    wrapMode: Text.Wrap
                }
                Label { text: card.w("Percent_" + bar.n).text; textFormat: Text.PlainText; font.bold: true; color: Theme.text }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 14
                radius: 7
                color: Theme.divider
                // The share as a fill from the left, scaled rather than sized, so it never
                // feeds back into the layout that sizes the track.
                Rectangle {
                    anchors.fill: parent
                    radius: 7
                    color: bar.mine ? Theme.accent : Theme.primary
                    transform: Scale { origin.x: 0; xScale: card.w("bar_" + bar.n).alpha }
                }
            }
        }
    }
    RowLayout {
        visible: !card.empty
        Layout.fillWidth: true
        Label { text: card.w("NumVotes").text; color: Theme.muted; font.pixelSize: Theme.fontSmall; textFormat: Text.PlainText }
        Item { Layout.fillWidth: true }
        Label { text: card.w("NotVote").text; color: Theme.muted; font.pixelSize: Theme.fontSmall; textFormat: Text.PlainText }
    }
}
