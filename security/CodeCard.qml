import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// One entry of a list of codes (the resident's codes, the guard's history, the delivery
// notices): the code with its status, kind and description, who it is for, its dates and its
// trail. An entry without a code is the list's empty row and shows only its title. Buttons
// of the entry go below, as children. It draws from the row's copy of its widgets' looks, so
// that a history of thousands of codes scrolls without the script engine keeping every row's
// widgets.
Card {
    id: card
    required property var looks
    required property int index
    default property alias actions: actionRow.data
    readonly property bool empty: field("Code") === ""
    readonly property string status: field("Status")
    // Delivery notices read "Salida" until delivered, which is no exit: their lists hide it.
    property bool showsExitStatus: true

    function field(name) { return card.looks && card.looks[name] ? card.looks[name].text : "" }
    function shown(name) { return !!card.looks && !!card.looks[name] && card.looks[name].shown }
    function lookOf(name) { return card.looks ? card.looks[name] : undefined }
    // The row's widgets, asked for only when one must be acted on.
    function widgets() { return ListView.view ? ListView.view.model.itemAt(card.index) : null }

    Label {
        visible: card.empty
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: card.field("Title")
        textFormat: Text.PlainText
        color: Theme.muted
        wrapMode: Text.Wrap
    }
    RowLayout {
        visible: !card.empty
        Layout.fillWidth: true
        Label {
            Layout.fillWidth: true
            text: card.field("Code")
            textFormat: Text.PlainText
            font.pixelSize: Theme.fontHeadline
            font.bold: true
            font.letterSpacing: 2
            color: Theme.text
        }
        Rectangle {
            visible: card.status !== "" && (card.showsExitStatus || card.status === "Validado")
            implicitWidth: statusText.implicitWidth + 16
            implicitHeight: statusText.implicitHeight + 6
            radius: height / 2
            color: card.status === "Validado" ? Theme.successSurface : Theme.background
            Label {
                id: statusText
                anchors.centerIn: parent
                text: card.status
                textFormat: Text.PlainText
                font.pixelSize: Theme.fontSmall
                font.bold: true
                color: card.status === "Validado" ? Theme.success : Theme.muted
            }
        }
    }
    WidgetText {
        visible: !card.empty
        Layout.fillWidth: true
        look: card.lookOf("Description")
        row: card
        name: "Description"
        text: [card.field("Type"), look ? look.text : ""].filter(t => t !== "").join(" · ")
        textFormat: Text.PlainText
        color: Theme.text
        wrapMode: Text.Wrap
    }
    Label {
        visible: !card.empty && text !== ""
        Layout.fillWidth: true
        text: card.field("User")
        textFormat: Text.PlainText
        color: Theme.text
        wrapMode: Text.Wrap
    }
    // The dates, each on a line of its own: written out rather than repeated from a list, so that
    // a card made again for another code keeps its lines.
    component DateLine: RowLayout {
        property string caption
        property string value
        visible: value !== ""
        PlainLabel { text: caption.replace(/:$/, ""); color: Theme.muted; font.pixelSize: Theme.fontSmall; Layout.preferredWidth: 64 }
        Label { text: value; textFormat: Text.PlainText; color: Theme.text; font.pixelSize: Theme.fontSmall }
    }
    ColumnLayout {
        visible: !card.empty
        spacing: 1
        DateLine { caption: "Creado"; value: card.field("Created") }
        DateLine { caption: "Entrada"; value: card.field("Vigilant") }
        DateLine { caption: card.field("labelGetOut") || "Salida"; value: card.field("GetOut") }
        DateLine { caption: "Vigencia"; value: card.field("Validity") }
    }
    WidgetText {
        visible: !card.empty && text !== ""
        Layout.fillWidth: true
        look: card.lookOf("Tracking")
        row: card
        name: "Tracking"
        textFormat: Text.PlainText
        color: Theme.muted
        font.pixelSize: Theme.fontSmall
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
    }
    // Wraps to a second line where the buttons do not fit the card's width.
    Flow {
        id: actionRow
        visible: !card.empty && children.length > 0
        Layout.fillWidth: true
        spacing: Theme.spacingTight
    }
}
