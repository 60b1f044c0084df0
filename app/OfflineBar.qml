import QtQuick
import QtQuick.Layouts
import Velmora

// The window's word that the server cannot be reached: a slim bar under the window's title, above
// the screen, which moves down while it shows rather than being covered. Shown from a request that
// got no answer until the next one that got one; "Reintentar" sends again the lists the open
// screen could not load.
Rectangle {
    id: bar
    property QtObject connection: typeof connectionState !== "undefined" ? connectionState : null
    readonly property bool shown: !!connection && connection.offline
    implicitHeight: 36
    color: Theme.inverseSurface
    // Said at once, without a fade, so that a screen reader finds it as soon as it is drawn.
    visible: shown
    Accessible.role: Accessible.AlertMessage
    Accessible.name: message.text

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingLarge
        anchors.rightMargin: Theme.spacingTight
        PlainLabel {
            id: message
            Layout.fillWidth: true
            text: "Sin conexión con el servidor"
            color: Theme.textOnPrimary
            font.pixelSize: Theme.fontSmall
            elide: Text.ElideRight
        }
        ActionButton {
            text: "Reintentar"
            flat: true
            foreground: Theme.textOnPrimary
            implicitHeight: 36
            visible: bar.shown && bar.connection.canRetry
            onClicked: bar.connection.retry()
        }
    }
}
