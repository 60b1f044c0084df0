import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// A partial payment: the amount, the charges the server says it settles, and the two ways to
// pay them.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui

    Rectangle { anchors.fill: parent; color: Theme.background }

    Flickable {
        anchors.fill: parent
        anchors.margins: Theme.spacingMedium
        contentHeight: column.implicitHeight
        clip: true
        ColumnLayout {
            id: column
            width: parent.width
            spacing: Theme.spacingMedium
            Card {
                title: "Abono"
                RowLayout {
                    Layout.fillWidth: true
                    BoundField {
                        widget: root.ui.get("txtAmountPartial")
                        placeholderText: "Monto del abono"
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                    }
                    ActionButton { text: "Calcular"; onClicked: root.controller.GetPartialPaymentsHandled() }
                }
                Repeater {
                    model: root.controller.partial
                    delegate: CheckoutRow { Layout.fillWidth: true }
                }
            }
            Card {
                title: "Comprobante del abono"
                ReceiptPicker {
                    Layout.fillWidth: true
                    methods: root.ui.get("dplMethodPaymentImagePartial")
                    picture: root.ui.get("currentImagePaymentPartial")
                    onFromGallery: root.controller.partialReceiptPhoto.FromGallery()
                    onFromCamera: root.controller.partialReceiptPhoto.FromCamera()
                }
            }
            RowLayout {
                Layout.fillWidth: true
                ActionButton { Layout.fillWidth: true; text: "Subir comprobante"; onClicked: root.controller.UploadPaymentPartialHandled() }
                ActionButton { Layout.fillWidth: true; text: "Pagar en línea"; highlighted: true; onClicked: root.controller.PayOnlinePartial() }
            }
        }
    }
}
