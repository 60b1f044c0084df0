import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// A feature button of the dashboard: a round symbol, a caption and the area's badge. A button
// dimmed by the property's roles or areas (enabled false, alpha 0.25) does not react. One whose
// screen is not built yet (`built` false) is drawn faded and still reacts: the screen says so.
// A screen reader finds it as a button named by its caption.
Item {
    id: root
    property QtObject widget      // the button's named state (enabled, alpha)
    property QtObject badge       // the badge's named state (shown, text), if any
    property string caption
    property string symbol
    property string screen        // the screen it opens
    property bool built: true     // whether that screen exists in this build
    property color tint: Theme.primary
    signal activated()

    implicitWidth: 96
    implicitHeight: 92
    opacity: (widget ? widget.alpha : 1) * (built ? 1 : 0.45)
    enabled: widget ? widget.enabled : true

    Accessible.role: Accessible.Button
    Accessible.name: caption
    Accessible.description: !built ? "Disponible próximamente"
                                   : badge && badge.shown ? badge.text + " nuevos" : ""
    Accessible.onPressAction: if (root.enabled) root.activated()

    Rectangle {
        id: circle
        width: 56; height: 56; radius: 28
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        color: Theme.tint(root.tint, area.pressed ? 0.25 : 0.10)
        border.color: Theme.tint(root.tint, 0.35)
        PlainLabel {
            anchors.centerIn: parent
            text: root.symbol
            font.pixelSize: Theme.fontDisplay
            font.bold: true
            color: root.tint
            Accessible.ignored: true
        }
    }
    Rectangle {
        visible: root.badge ? root.badge.shown : false
        anchors { right: circle.right; top: circle.top; rightMargin: -6; topMargin: -4 }
        width: Math.max(20, badgeText.implicitWidth + 10); height: 20; radius: Theme.radiusMedium
        color: Theme.danger
        PlainLabel { id: badgeText; anchors.centerIn: parent; text: root.badge ? root.badge.text : ""; color: Theme.textOnPrimary; font.pixelSize: Theme.fontCaption; font.bold: true; Accessible.ignored: true }
    }
    PlainLabel {
        anchors { top: circle.bottom; topMargin: Theme.spacingSmall; horizontalCenter: parent.horizontalCenter }
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: root.caption
        color: Theme.text
        font.pixelSize: Theme.fontSmall
        wrapMode: Text.Wrap
        Accessible.ignored: true
    }
    MouseArea { id: area; anchors.fill: parent; onClicked: root.activated() }
}
