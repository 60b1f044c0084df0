import QtQuick
import QtQuick.Controls.Material
import Velmora

ApplicationWindow {
    id: window
    width: 360
    height: 640
    visible: true
    title: "Velmora"
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    color: Theme.background
    // The word that the server cannot be reached is built the first time it is said, then kept.
    header: LazyItem {
        objectName: "offlineBarLoader"
        wanted: connectionState.offline
        view: "qrc:/Velmora/OfflineBar.qml"
        visible: !!item && item.shown
    }

    Loader {
        id: screen
        anchors.fill: parent
        anchors.topMargin: alertBanner.height // the guard's alert banner never hides the screen's bar
        focus: true
    }

    Connections {
        target: navigator
        function onScreenChanged() {
            screen.setSource(navigator.view, { "controller": navigator.controller })
        }
    }

    // The window's dialogs are built the first time they are asked for, not at start-up; the
    // request that builds one is handed to it, later ones reach it directly.
    LazyDialog { service: photoPicker; signalName: "pickRequested"; dialog: "qrc:/Velmora/PhotoPickerDialogs.qml" }
    LazyDialog { service: shareSheet; signalName: "shareRequested"; dialog: "qrc:/Velmora/ShareSheet.qml" }
    LazyDialog { service: nativeDialog; signalName: "showRequested"; dialog: "qrc:/Velmora/NativeDialogBox.qml" }

    Shortcut {
        sequences: ["Esc", "Back"]
        onActivated: navigator.back()
    }

    // A push notification that arrived while the client runs; tapping it opens it. The banner is
    // built when the first one arrives.
    property var notification: null
    LazyItem {
        anchors.fill: parent
        z: 200
        wanted: window.notification !== null
        sourceComponent: Item {
            Rectangle {
                id: banner
                property var notification: null
                Component.onCompleted: notification = Qt.binding(() => window.notification)
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.spacingMedium }
                height: 64
                radius: Theme.radius
                color: Theme.primaryDark
                opacity: notification ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: Theme.fadeMs } }
                Column {
                    anchors.fill: parent
                    anchors.margins: Theme.spacing
                    Label { text: banner.notification ? banner.notification.title : ""; color: Theme.textOnPrimary; font.bold: true; textFormat: Text.PlainText }
                    Label { text: banner.notification ? banner.notification.body : ""; color: Theme.mutedOnPrimary; elide: Text.ElideRight; width: parent.width; textFormat: Text.PlainText }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: { push.open(window.notification); window.notification = null }
                }
                Timer { running: window.notification !== null; interval: 8000; onTriggered: window.notification = null }
            }
        }
    }
    Connections {
        target: push
        ignoreUnknownSignals: true
        function onArrived(notification) { if (!alertWatch.claims(notification)) window.notification = notification }
    }

    // The guard station's alerts, over every screen and above the ordinary banner; built when
    // the first one comes.
    LazyItem {
        id: alertBanner
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: item ? item.implicitHeight : 0
        z: 210
        wanted: alertWatch.bannerShown
        view: "qrc:/Velmora/AlertBanner.qml"
    }
}
