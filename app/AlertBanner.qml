import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The guard station's alert banner, above every screen (which moves down under it): red, it stays until the guard taps it
// (which opens the alert) or the alert is attended. "Silenciar" quiets this alert only.
Item {
    id: root
    // The guard station's watch of the run.
    readonly property var watch: alertWatch
    width: parent ? parent.width : 360
    visible: watch.bannerShown
    implicitHeight: visible ? banner.height + 16 : 0

    Rectangle {
        id: banner
        objectName: "alertBanner"
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.spacingMedium }
        height: Math.max(72, content.implicitHeight + 20)
        radius: Theme.radius
        color: Theme.danger
        border.color: Theme.dangerDark
        border.width: 2
        Accessible.role: Accessible.Button
        Accessible.name: "Alerta: " + root.watch.bannerTitle + ", " + root.watch.bannerText + ". Abrir alerta"
        Accessible.onPressAction: root.watch.OpenBanner()
        MouseArea { anchors.fill: parent; onClicked: root.watch.OpenBanner() }
        RowLayout {
            id: content
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: Theme.spacing }
            spacing: Theme.spacingMedium
            Label { text: "⚠"; color: Theme.textOnPrimary; font.pixelSize: Theme.fontHero; Accessible.ignored: true }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingHair
                PlainLabel { text: root.watch.bannerTitle; color: Theme.textOnPrimary; font.bold: true; font.pixelSize: Theme.fontTitle; Layout.fillWidth: true; elide: Text.ElideRight }
                PlainLabel { text: root.watch.bannerText; color: Theme.textOnPrimary; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight; Layout.fillWidth: true }
                PlainLabel {
                    visible: root.watch.othersWaiting > 0
                    text: root.watch.othersWaiting === 1 ? "y 1 alerta más" : "y " + root.watch.othersWaiting + " alertas más"
                    color: Theme.dangerSurface
                    font.pixelSize: Theme.fontSmall
                }
            }
            ActionButton {
                objectName: "btnMuteBanner"
                text: root.watch.bannerMuted ? "Silenciada" : "Silenciar"
                accessibleName: root.watch.bannerMuted ? "Alarma silenciada" : "Silenciar esta alerta"
                enabled: !root.watch.bannerMuted
                flat: true
                foreground: Theme.textOnPrimary
                onClicked: root.watch.MuteBanner()
            }
        }
    }
}
