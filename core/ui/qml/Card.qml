import QtQuick
import QtQuick.Layouts
import Velmora

// A white rounded card whose children are laid out in a column; it takes the width its
// layout gives it and the height of its content.
Rectangle {
    id: card
    property string title
    property int padding: 14
    default property alias content: column.data
    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 2 * padding
    radius: Theme.radius
    color: Theme.surface
    border.color: Theme.divider

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: card.padding
        spacing: Theme.spacingSmall
        Text {
            visible: card.title !== ""
            text: card.title
            textFormat: Text.PlainText
            // A title holding a long name wraps rather than widen the card past the screen.
            wrapMode: Text.Wrap
            Layout.fillWidth: true
            color: Theme.muted
            font.pixelSize: Theme.fontSmall
            font.bold: true
            font.capitalization: Font.AllUppercase
        }
    }
}
