import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The receipt upload for the checkout: the charges with their total and discount, the payment
// method and the receipt's picture.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui

    Rectangle { anchors.fill: parent; color: Theme.background }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingMedium
        spacing: Theme.spacingMedium

        Card {
            title: "Pagos a comprobar"
            Layout.fillHeight: true
            ListView {
                id: list
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(contentHeight, 220)
                clip: true
                spacing: Theme.spacingSmall
                model: root.controller.checkoutUpload
                delegate: CheckoutRow { width: list.width }
            }
            Label { text: "Total " + root.ui.get("lblTotal").text; textFormat: Text.PlainText; font.bold: true; color: Theme.text }
            Label { visible: text !== ""; text: root.ui.get("lblDiscount").text; textFormat: Text.PlainText; color: Theme.success; font.pixelSize: Theme.fontSmall }
        }
        Card {
            title: "Comprobante"
            ReceiptPicker {
                Layout.fillWidth: true
                methods: root.ui.get("dplMethodPaymentImage")
                picture: root.ui.get("currentImagePayment")
                onFromGallery: root.controller.receiptPhoto.FromGallery()
                onFromCamera: root.controller.receiptPhoto.FromCamera()
            }
        }
        ActionButton { Layout.fillWidth: true; text: "Enviar comprobante"; highlighted: true; onClicked: root.controller.UploadPaymentHandled() }
    }
}
