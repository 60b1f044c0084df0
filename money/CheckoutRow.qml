import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// One charge of a checkout: period, concept, amount and, when it has one, its status.
RowLayout {
    id: row
    required property var item
    function field(name) { return row.item ? row.item.get(name).text : "" }
    spacing: Theme.spacingMedium
    Label { text: row.field("Period"); textFormat: Text.PlainText; color: row.item.get("Period").color.a > 0 ? Theme.tone(row.item.get("Period").color) : Theme.muted; Layout.preferredWidth: 72 }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 0
        WidgetText { widget: row.item ? row.item.get("Concept") : null; color: row.item.get("Concept").color.a > 0 ? Theme.tone(row.item.get("Concept").color) : Theme.text; wrapMode: Text.Wrap; Layout.fillWidth: true }
        Label { visible: text !== ""; text: row.field("Status"); textFormat: Text.PlainText; color: Theme.tone(row.item.get("Status").color, Theme.muted); font.pixelSize: Theme.fontCaption }
    }
    Label { text: row.field("Amount"); textFormat: Text.PlainText; color: row.item.get("Amount").color.a > 0 ? Theme.tone(row.item.get("Amount").color) : Theme.text }
}
