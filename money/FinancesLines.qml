import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// One table of the finances (income, expenses or accounts receivable): a header that folds it,
// one entry per line with its amount, and the total.
ColumnLayout {
    id: root
    property string title
    property var model
    property QtObject header
    property string total
    property string conceptName: "Concept"
    signal picked(int row)
    spacing: Theme.spacingHair

    EntryButton {
        Layout.fillWidth: true
        text: root.title + (root.total !== "" ? "  " + root.total : "")
        font.bold: true
        onClicked: if (root.header) root.header.checked = !root.header.checked
    }
    Repeater {
        model: root.header && !root.header.checked ? null : root.model
        delegate: EntryButton {
            id: line
            required property int index
            required property var item
            Layout.fillWidth: true
            text: line.item.get(root.conceptName).text + (line.item.get("Amount").text !== "" ? " — " + line.item.get("Amount").text : "")
            onClicked: root.picked(line.index)
        }
    }
}
