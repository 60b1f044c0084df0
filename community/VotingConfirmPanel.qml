import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// A confirmation over the main panel: a question, what it is about, and two buttons.
FadePanel {
    id: root
    property string question
    property string title
    property string detail
    property string confirmText
    signal confirmed()
    signal cancelled()

    Rectangle { anchors.fill: parent; color: Theme.scrim }
    MouseArea { anchors.fill: parent }

    Card {
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.spacing
        PlainLabel { text: root.question; font.bold: true; font.pixelSize: Theme.fontSubtitle; color: Theme.text; Layout.fillWidth: true; wrapMode: Text.Wrap }
        Label { text: root.title; textFormat: Text.PlainText; color: Theme.text; Layout.fillWidth: true; wrapMode: Text.Wrap }
        Label { visible: root.detail !== ""; text: root.detail; textFormat: Text.PlainText; font.bold: true; color: Theme.primary; Layout.fillWidth: true; wrapMode: Text.Wrap }
        RowLayout {
            Layout.fillWidth: true
            ActionButton { Layout.fillWidth: true; text: "Cancelar"; onClicked: root.cancelled() }
            ActionButton { Layout.fillWidth: true; text: root.confirmText; highlighted: true; onClicked: root.confirmed() }
        }
    }
}
