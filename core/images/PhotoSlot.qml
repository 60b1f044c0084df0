import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// A photo slot: the picture taken so far (or the placeholder) and the button that takes it.
ColumnLayout {
    id: slot
    property QtObject widget
    property string caption
    property bool canTake: true
    signal take()
    spacing: Theme.spacingTight

    WidgetImage {
        widget: slot.widget
        radius: Theme.radiusMedium
        Layout.preferredWidth: 136
        Layout.preferredHeight: 96
        Text {
            anchors.centerIn: parent
            visible: !(slot.widget && slot.widget.hasPicture)
            text: "Sin foto"
            color: Theme.muted
            font.pixelSize: Theme.fontSmall
        }
    }
    ActionButton {
        text: slot.caption
        flat: true
        font.pixelSize: 12 // the longest caption ("Identificación") on one line
        enabled: slot.canTake
        Layout.preferredWidth: 136
        onClicked: slot.take()
    }
}
