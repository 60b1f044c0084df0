import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// A notice in the list: its title, date, text, reactions and number of comments.
Card {
    id: card
    required property var item
    signal tapped(string button)

    WidgetText { widget: card.item.get("Title"); font.bold: true; font.pixelSize: Theme.fontBody; wrapMode: Text.Wrap; Layout.fillWidth: true }
    PlainLabel { text: card.item.get("Date").text; color: Theme.muted; font.pixelSize: Theme.fontSmall }
    WidgetText {
        widget: card.item.get("Content")
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
        Layout.fillWidth: true
    }
    RowLayout {
        Layout.fillWidth: true
        ReactionButton { caption: "Me gusta"; count: card.item.get("NumLikes").text; widget: card.item.get("btnLike"); onClicked: card.tapped("btnLike") }
        ReactionButton { caption: "No me gusta"; count: card.item.get("NumDisLikes").text; widget: card.item.get("btnDislike"); onClicked: card.tapped("btnDislike") }
        Item { Layout.fillWidth: true }
        ActionButton { text: "Ver (" + card.item.get("Messages").text + ")"; flat: true; onClicked: card.tapped("item") }
    }
}
