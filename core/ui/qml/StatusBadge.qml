import QtQuick
import QtQuick.Layouts
import Velmora

// A status in words: the status's colour as a dot before the words, which carry the meaning
// (a colour alone tells a reader and a colour-blind eye nothing). A reader hears the words.
RowLayout {
    id: root
    property string text
    property color tint: Theme.muted
    spacing: Theme.spacingTight
    visible: text !== ""
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Rectangle {
        implicitWidth: Theme.spacingMedium
        implicitHeight: Theme.spacingMedium
        radius: Theme.radiusSmall
        color: root.tint
    }
    PlainLabel {
        text: root.text
        color: Theme.muted
        font.pixelSize: Theme.fontCaption
        Accessible.ignored: true
    }
}
