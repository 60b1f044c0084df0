import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// A feature button of the dashboard: a round symbol, a caption and the area's badge. A dimmed
// button (enabled false, alpha 0.25) does not react.
Item {
    id: root
    property QtObject widget      // the button's named state (enabled, alpha)
    property QtObject badge       // the badge's named state (shown, text), if any
    property string caption
    property string symbol
    property color tint: Theme.primary
    signal activated()

    implicitWidth: 96
    implicitHeight: 92
    opacity: widget ? widget.alpha : 1
    enabled: widget ? widget.enabled : true

    Rectangle {
        id: circle
        width: 56; height: 56; radius: 28
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.10)
        border.color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.35)
        Label {
            anchors.centerIn: parent
            text: root.symbol
            font.pixelSize: 24
            font.bold: true
            color: root.tint
        }
    }
    Rectangle {
        visible: root.badge ? root.badge.shown : false
        anchors { right: circle.right; top: circle.top; rightMargin: -6; topMargin: -4 }
        width: Math.max(20, badgeText.implicitWidth + 10); height: 20; radius: 10
        color: "#d64545"
        Label { id: badgeText; anchors.centerIn: parent; text: root.badge ? root.badge.text : ""; color: "white"; font.pixelSize: 11; font.bold: true }
    }
    Label {
        anchors { top: circle.bottom; topMargin: 6; horizontalCenter: parent.horizontalCenter }
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: root.caption
        color: Theme.text
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
    MouseArea { anchors.fill: parent; onClicked: root.activated() }
}
