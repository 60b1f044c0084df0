import QtQuick
import Velmora

// Pull to reload, laid over a list (declared inside it, `list` naming it): dragged down beyond
// its top past `threshold` and let go, the list asks for `reload()`, the action of the screen's
// refresh button, which stays for those who do not drag. A disc with the refresh sign follows
// the pull, turning with it, and spins while the reload it asked for runs (`busy`).
Item {
    id: pull
    required property Flickable list
    property bool busy: false
    readonly property real threshold: 3 * Theme.spacingXLarge
    // How far the list is dragged past its top.
    readonly property real pulled: Math.max(0, list.originY - list.topMargin - list.contentY)
    property bool armed: false
    property bool reloading: false
    signal reload()

    parent: list
    anchors.fill: parent
    z: 10
    Accessible.ignored: true

    onBusyChanged: if (!busy) reloading = false
    onPulledChanged: if (list.dragging) armed = pulled >= threshold
    Connections {
        target: pull.list
        function onDraggingChanged() {
            if (pull.list.dragging || !pull.armed)
                return
            pull.armed = false
            pull.reloading = true
            pull.reload()
        }
    }

    Rectangle {
        id: disc
        objectName: "pullIndicator"
        readonly property bool spinning: pull.reloading && pull.busy
        visible: pull.pulled > 0 || spinning
        width: Theme.fontDisplay + 2 * Theme.spacingMedium
        height: width
        radius: width / 2
        anchors.horizontalCenter: parent.horizontalCenter
        y: (spinning ? pull.threshold : Math.min(pull.pulled, pull.threshold)) - height
        color: Theme.surface
        border.color: Theme.divider
        opacity: spinning || pull.armed ? 1 : Math.min(1, pull.pulled / pull.threshold)
        RefreshGlyph {
            anchors.centerIn: parent
            color: pull.armed || disc.spinning ? Theme.primary : Theme.muted
            rotation: disc.spinning ? 0 : 360 * Math.min(pull.pulled, pull.threshold) / pull.threshold
            RotationAnimator on rotation {
                running: disc.spinning
                from: 0
                to: 360
                loops: Animation.Infinite
                duration: 4 * Theme.fadeMs
            }
        }
    }
}
