import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// Service readings: the resident and period, the resident's metered charges, and the reading
// form of the charge tapped (reading, amount, meter picture).
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui
    readonly property var form: controller.part("pnlServiceForm")

    Rectangle { anchors.fill: parent; color: Theme.background }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingMedium
        spacing: Theme.spacingSmall
        ActionButton {
            Layout.fillWidth: true
            readonly property string home: root.ui.get("lblHomeSelectedServices").text
            text: root.ui.get("lblUserSelectedServices").text !== ""
                  ? root.ui.get("lblUserSelectedServices").text + (home !== "" ? " · " + home : "") : "Elegir residente"
            accessibleName: "Residente " + text
            onClicked: root.controller.ViewUsersServices()
        }
        RowLayout {
            Layout.fillWidth: true
            ActionButton { Layout.fillWidth: true; text: "Año " + root.ui.get("lblYearServices").text; onClicked: root.controller.ViewPeriodServices() }
            ActionButton { Layout.fillWidth: true; text: "Hasta " + root.ui.get("lblPeriodFinishServices").text; onClicked: root.controller.ViewPeriodServicesFinish() }
        }
        RowLayout {
            Layout.fillWidth: true
            visible: root.ui.get("lblAmountSummaryServices").text !== ""
            Rectangle { width: 8; height: 8; radius: Theme.radiusSmall; color: Theme.tone(root.ui.get("imgBarSummaryServices").color) }
            Label { text: root.ui.get("lblAmountSummaryServices").text; textFormat: Text.PlainText; color: Theme.text; font.bold: true }
            Label { text: root.ui.get("lblStatusSummaryServices").text; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: Theme.fontCaption }
            Label { text: root.ui.get("lblCountSummaryServices").text; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: Theme.fontCaption; wrapMode: Text.Wrap; Layout.fillWidth: true; horizontalAlignment: Text.AlignRight }
        }
        ListView {
            id: months
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: Theme.spacingTight
            model: root.controller.statementServices
            EmptyState { list: months; loader: root.controller.loader; text: "No hay cargos de servicios" }
            delegate: ColumnLayout {
                id: month
                required property int index
                required property var item
                width: months.width
                spacing: 0
                RowLayout {
                    Label { text: month.item.get("Period").text; textFormat: Text.PlainText; font.bold: true; color: Theme.text; Layout.fillWidth: true }
                    Label { text: month.item.get("Amount").text; textFormat: Text.PlainText; color: Theme.text }
                }
                Repeater {
                    model: root.controller.chargesServicesOf(month.index)
                    delegate: EntryButton {
                        id: charge
                        required property int index
                        required property var item
                        Layout.fillWidth: true
                        accessibleName: charge.item.get("Concept").text + " " + month.item.get("Period").text
                        onClicked: root.controller.SelectPaymentUserService(month.index, charge.index)
                        contentItem: RowLayout {
                            WidgetText { widget: charge.item.get("Concept"); color: Theme.text; wrapMode: Text.Wrap; Layout.fillWidth: true }
                            Label { text: charge.item.get("Status").text; textFormat: Text.PlainText; color: Theme.tone(charge.item.get("Status").color); font.pixelSize: Theme.fontCaption }
                            Label { text: charge.item.get("Amount").text; textFormat: Text.PlainText; color: Theme.text }
                        }
                    }
                }
            }
        }
        Card {
            padding: Theme.spacingMedium
            RowLayout {
                Layout.fillWidth: true
                WidgetImage { widget: root.form.get("ImageService"); fillMode: Image.PreserveAspectFit; Layout.preferredWidth: 56; Layout.preferredHeight: 56 }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Label { text: root.form.get("Concept").text + " " + root.form.get("Period").text; textFormat: Text.PlainText; color: Theme.text; font.bold: true; wrapMode: Text.Wrap; Layout.fillWidth: true }
                    Label { text: root.form.get("Status").text; textFormat: Text.PlainText; color: root.form.get("Status").color.a > 0 ? Theme.tone(root.form.get("Status").color) : Theme.muted; font.pixelSize: Theme.fontCaption }
                    Label { text: "Anterior " + root.form.get("BeforeService").text + " · Actual " + root.form.get("CurrentService").text + " · " + root.form.get("Quantity").text; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: Theme.fontCaption }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                BoundField { widget: root.ui.get("txtCurrentService"); label: "Lectura actual"; placeholderText: "Lectura"; enabled: root.ui.get("txtCurrentService").enabled; inputMethodHints: Qt.ImhDigitsOnly }
                BoundField { widget: root.ui.get("txtAmountPayService"); label: "Monto a pagar"; placeholderText: "Monto"; enabled: root.ui.get("txtAmountPayService").enabled; inputMethodHints: Qt.ImhFormattedNumbersOnly }
            }
            RowLayout {
                Layout.fillWidth: true
                WidgetImage { widget: root.ui.get("imgCurrentService"); fillMode: Image.PreserveAspectFit; Layout.preferredWidth: 40; Layout.preferredHeight: 40 }
                ActionButton { text: "Galería"; accessibleName: "Foto del medidor desde la galería"; onClicked: root.controller.meterPhoto.FromGallery() }
                ActionButton { text: "Cámara"; accessibleName: "Foto del medidor con la cámara"; onClicked: root.controller.meterPhoto.FromCamera() }
                ActionButton { Layout.fillWidth: true; text: "Registrar"; highlighted: true; onClicked: root.controller.SaveRegisterServiceHandled() }
            }
        }
    }
}
