import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The payment method and the receipt's picture, taken from the gallery or the camera.
ColumnLayout {
    id: root
    property QtObject methods
    property QtObject picture
    // A receipt already kept, shown while no new picture is picked (it is not sent again).
    property QtObject stored
    readonly property bool picked: root.picture && root.picture.hasPicture
    signal fromGallery()
    signal fromCamera()
    spacing: Theme.spacingSmall

    ChoiceList {
        Layout.fillWidth: true
        label: "Método de pago"
        model: root.methods ? root.methods.options : []
        currentIndex: root.methods ? root.methods.index : -1
        onActivated: function(index) {
            root.methods.index = index
            root.methods.text = textAt(index)
        }
    }
    RowLayout {
        Layout.fillWidth: true
        WidgetImage {
            widget: !root.picked && root.stored && root.stored.hasPicture ? root.stored : root.picture
            radius: Theme.radiusMedium
            fillMode: Image.PreserveAspectFit
            Layout.preferredWidth: 96
            Layout.preferredHeight: 96
            Text {
                anchors.centerIn: parent
                visible: !root.picked && !(root.stored && root.stored.hasPicture)
                text: "Sin comprobante"
                color: Theme.muted
                font.pixelSize: Theme.fontCaption
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            ActionButton { Layout.fillWidth: true; text: "Galería"; onClicked: root.fromGallery() }
            ActionButton { Layout.fillWidth: true; text: "Cámara"; onClicked: root.fromCamera() }
        }
    }
}
