import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// The payments screen: the statement of the selected property with its summary and checkout,
// and over it the charge detail, the period pickers, the receipt upload, the partial payment,
// the reminders with their form, a payment's history and the receipt cropper.
ScreenPage {
    id: page
    readonly property var ui: controller.ui

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        HeaderBar {
            title: page.ui.get("lblTitle").text
            onBack: page.controller.Return()
            BarButton {
                visible: page.controller.currentSection === "Main"
                text: "Recordatorios"
                font.pixelSize: Theme.fontSmall
                onClicked: page.controller.ViewReminders()
            }
            RefreshButton {
                visible: page.controller.currentSection === "Main" || page.controller.currentSection === "History"
                onClicked: page.controller.currentSection === "History" ? page.controller.ViewHistoryHandled()
                                                                       : page.controller.RefreshScene()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            PaymentsStatement {
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlMain")
            }
            PaymentDetail {
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlDetail")
            }
            PaymentHistory {
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlHistory")
            }
            PaymentPeriod {
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlPeriod")
            }
            PaymentPeriodFinish {
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlPeriodFinish")
            }
            PaymentUpload {
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlUpload")
            }
            PaymentPartial {
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlPartial")
            }
            PaymentReminders {
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlReminders")
            }
            PaymentValidate {
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlValidate")
            }
            PaymentUsers {
                anchors.fill: parent
                controller: page.controller
                model: page.controller.usersValidate
                widget: page.ui.get("pnlUsersValidate")
            }
            PaymentPeriod {
                anchors.fill: parent
                controller: page.controller
                pickerName: "pickerYearValidate"
                action: "SetPeriodValidate"
                heading: "Año de los pagos del residente"
                widget: page.ui.get("pnlPeriodValidate")
            }
            PaymentPartialValidation {
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlPartialValidation")
            }
            PaymentImageValidation {
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlImageValidation")
            }
            PaymentCustom {
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlCustomPayments")
            }
            PaymentServices {
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlServices")
            }
            PaymentUsers {
                anchors.fill: parent
                controller: page.controller
                model: page.controller.usersServices
                searchName: "txtSearchUserServices"
                searchAction: "SearchUserServices"
                selectAction: "SelectUserServices"
                widget: page.ui.get("pnlUsersServices")
            }
            PaymentPeriod {
                anchors.fill: parent
                controller: page.controller
                pickerName: "pickerYearServices"
                action: "SetPeriodService"
                heading: "Año de las lecturas"
                widget: page.ui.get("pnlPeriodServices")
            }
            PaymentServiceEnd {
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlPeriodServicesFinish")
            }
            PaymentSinglePayment {
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlSinglePayment")
                z: 5
            }
            PaymentValidationConfirm {
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlConfirmValidation")
                z: 5
            }
            PaymentReminderForm {
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlRemminder")
                z: 10
            }
        }
    }

    ImageCutterPanel {
        cutter: page.controller.cutter
        widget: page.ui.get("pnlCutter")
        anchors.fill: parent
        z: 60
    }
}
