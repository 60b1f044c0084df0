import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The guard station's main panel: the code input, the keyboard scanner, the camera scan and
// the buttons to the other tasks; over it the invalid-code notice, the validated code with
// its guest list, a resident's profile and the scanner help.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui
    readonly property var validCode: controller.part("pnlValidCode")
    readonly property var profile: controller.part("pnlAccessCodeProfile")

    // A keyboard-type scanner types into the station itself, so no on-screen keyboard opens.
    focus: root.controller.scanner && root.controller.scanner.listening
    Keys.onPressed: event => {
        if (root.controller.scanner && root.controller.scanner.listening && event.text !== "") {
            root.controller.scanner.Input(event.text)
            event.accepted = true
        }
    }

    // The camera scan's frames, for the entry scan and the exit scan alike.
    Timer {
        interval: 33
        repeat: true
        running: root.ui.get("imgCamera").shown || root.ui.get("imgExitCamera").shown
        onTriggered: root.controller.ScanFrame()
    }

    Rectangle { anchors.fill: parent; color: Theme.background }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: scroll.availableWidth
            spacing: Theme.spacing

            BoundField {
                widget: root.ui.get("txtCodeValidate")
                placeholderText: "Código de acceso"
                font.capitalization: Font.AllUppercase
                Layout.margins: 12
                onTextEdited: root.controller.CodeEnteredHandled()
                onAccepted: root.controller.ValidateAccessCodeHandled()
            }

            RowLayout {
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Label { text: "Lector de códigos"; color: Theme.text; Layout.fillWidth: true }
                BusyIndicator { visible: root.ui.get("AnimLoader").shown; running: visible; implicitWidth: 28; implicitHeight: 28 }
                Switch {
                    checked: root.ui.get("tglEnabledScanner").checked
                    onToggled: {
                        root.ui.get("tglEnabledScanner").checked = checked
                        checked = Qt.binding(() => root.ui.get("tglEnabledScanner").checked)
                        root.controller.CheckStatusScanner()
                        root.forceActiveFocus()
                    }
                }
                Button { text: "?"; flat: true; onClicked: root.controller.ViewHelpScanner() }
            }
            Label {
                Layout.leftMargin: 12
                visible: text !== ""
                text: root.ui.get("labelTest").text
                textFormat: Text.PlainText
                color: Theme.muted
            }

            Rectangle {
                visible: root.ui.get("imgCamera").shown
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                implicitHeight: 240
                color: "black"
                WidgetImage { anchors.fill: parent; widget: root.ui.get("imgCamera"); fillMode: Image.PreserveAspectFit }
                Rectangle {
                    visible: root.ui.get("animScanLine").shown
                    width: parent.width; height: 2; color: Theme.primary
                    SequentialAnimation on y {
                        running: root.ui.get("animScanLine").shown
                        loops: Animation.Infinite
                        NumberAnimation { from: 0; to: 238; duration: 1500 }
                        NumberAnimation { from: 238; to: 0; duration: 1500 }
                    }
                }
            }
            RowLayout {
                Layout.leftMargin: 12
                visible: root.ui.get("btnCancelScan").shown
                Button { text: "Cancelar"; onClicked: root.controller.StopScan() }
                Switch {
                    text: "Luz"
                    checked: root.ui.get("tglLight").checked
                    onToggled: {
                        root.ui.get("tglLight").checked = checked
                        checked = Qt.binding(() => root.ui.get("tglLight").checked)
                        root.controller.TurnLight()
                    }
                }
            }

            FadePanel {
                widget: root.ui.get("pnlInvalidCode")
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                implicitHeight: visible ? 40 : 0
                Label { anchors.centerIn: parent; text: "Código no válido"; color: "#c62828"; font.bold: true }
            }

            Flow {
                Layout.fillWidth: true
                Layout.margins: 12
                spacing: 8
                Button { visible: root.ui.get("btnScan").shown; text: "Escanear"; onClicked: root.controller.Scan() }
                Button { visible: root.ui.get("btnHistory").shown; text: "Historial"; onClicked: root.controller.HistoryVigilantCodes() }
                Button { visible: root.ui.get("btnWithoutCode").shown; text: "Visita sin código"; onClicked: root.controller.viewAccessWCode() }
                Button { visible: root.ui.get("btnAdvices").shown; text: "Avisos de entrega"; onClicked: root.controller.viewAdvicesAccess() }
            }
        }
    }

    // The validated code.
    FadePanel {
        anchors.fill: parent
        widget: root.ui.get("pnlValidCode")
        Rectangle { anchors.fill: parent; color: Theme.background }
        ScrollView {
            id: codeScroll
            anchors.fill: parent
            contentWidth: availableWidth
            ColumnLayout {
                width: codeScroll.availableWidth
                spacing: 4
                Repeater {
                    model: ["VisitType", "UserName", "Description", "Code", "Tracking"]
                    Label {
                        required property string modelData
                        Layout.fillWidth: true
                        Layout.leftMargin: 12
                        Layout.rightMargin: 12
                        text: root.validCode.get(modelData).text
                        textFormat: Text.PlainText
                        color: Theme.text
                        wrapMode: Text.Wrap
                    }
                }
                Button {
                    id: moreTracking
                    Layout.leftMargin: 12
                    checkable: true
                    flat: true
                    text: checked ? "Ocultar historial" : "Ver historial completo"
                }
                Label {
                    Layout.fillWidth: true
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    visible: moreTracking.checked
                    text: root.validCode.get("TrackingMoreInfo").text
                    textFormat: Text.PlainText
                    color: Theme.muted
                    wrapMode: Text.Wrap
                }
                Label {
                    Layout.fillWidth: true
                    Layout.leftMargin: 12
                    visible: root.validCode.get("PermanentInfo").alpha > 0
                    text: root.validCode.get("PermanentInfo").text
                    textFormat: Text.PlainText
                    color: Theme.muted
                }
                RowLayout {
                    Layout.leftMargin: 12
                    spacing: 4
                    Repeater {
                        model: ["ImgPermanent", "ImgPermanent2", "ImgPermanent3"]
                        WidgetImage {
                            required property string modelData
                            visible: root.validCode.get(modelData).hasPicture
                            implicitWidth: 72; implicitHeight: 72
                            widget: root.validCode.get(modelData)
                        }
                    }
                }
                Button {
                    Layout.leftMargin: 12
                    visible: root.validCode.get("btnAuthorizedPerson").shown
                    text: "Personas autorizadas"
                    onClicked: root.controller.ViewAuthorizedPersonListValidation()
                }
                BoundField {
                    widget: root.ui.get("txtPlates")
                    placeholderText: "Identificador (placas)"
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                }
                RowLayout {
                    Layout.leftMargin: 12
                    spacing: 8
                    ColumnLayout {
                        visible: root.validCode.get("ImgId").shown
                        WidgetImage { implicitWidth: 96; implicitHeight: 72; widget: root.ui.get("imgIdPhoto") }
                        Button { text: "Identificación"; flat: true; onClicked: root.controller.GetImageFromCamera_Id() }
                    }
                    ColumnLayout {
                        visible: root.validCode.get("Imglate").shown
                        WidgetImage { implicitWidth: 96; implicitHeight: 72; widget: root.ui.get("imgPlatesPhoto") }
                        Button { text: "Placas"; flat: true; onClicked: root.controller.GetImageFromCamera_Plates() }
                    }
                }
                RowLayout {
                    Layout.margins: 12
                    Button { text: "Registrar entrada"; onClicked: root.controller.SaveReportCodeHandled() }
                    Button { text: "Cerrar"; flat: true; onClicked: root.controller.CloseValidated() }
                }
            }
        }
    }

    // The guests of a party or works code.
    FadePanel {
        anchors.fill: parent
        widget: root.ui.get("pnlValidationListAuthorizedPerson")
        Rectangle { anchors.fill: parent; color: Theme.background }
        ListView {
            id: guestList
            anchors.fill: parent
            anchors.margins: 8
            clip: true
            spacing: 6
            model: root.controller.validationGuests
            delegate: RowLayout {
                id: guestRow
                required property var item
                required property int index
                width: guestList.width
                CheckBox {
                    enabled: guestRow.item.get("tglGuest").enabled
                    checked: guestRow.item.get("tglGuest").checked
                    onToggled: {
                        guestRow.item.get("tglGuest").checked = checked
                        checked = Qt.binding(() => guestRow.item.get("tglGuest").checked)
                        root.controller.SelectAuthPersonValidation(guestRow.index)
                    }
                }
                BoundField {
                    enabled: guestRow.item.get("txtName").enabled
                    widget: guestRow.item.get("txtName")
                }
                Label { text: guestRow.item.get("lblStatus").text; textFormat: Text.PlainText; color: Theme.muted }
            }
        }
    }

    // A resident's profile code.
    FadePanel {
        anchors.fill: parent
        widget: root.ui.get("pnlAccessCodeProfile")
        Rectangle { anchors.fill: parent; color: Theme.background }
        ColumnLayout {
            anchors.centerIn: parent
            spacing: 6
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                width: 24; height: 24; radius: 12
                color: root.profile.get("ImgStatus").color
            }
            Repeater {
                model: ["Name", "Address", "FinancialStatus"]
                Label {
                    required property string modelData
                    Layout.alignment: Qt.AlignHCenter
                    text: root.profile.get(modelData).text
                    textFormat: Text.PlainText
                    color: Theme.text
                }
            }
            Button { Layout.alignment: Qt.AlignHCenter; text: "Volver"; onClicked: root.controller.Return() }
        }
    }

    // How to use the keyboard scanner.
    FadePanel {
        anchors.fill: parent
        widget: root.ui.get("pnlHelpScanner")
        Rectangle { anchors.fill: parent; color: Theme.background }
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 16
            Label {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                color: Theme.text
                text: "Conecta el lector de códigos al dispositivo y activa el interruptor \"Lector de códigos\". "
                      + "Cada código leído se valida al momento; el lector vuelve a escuchar unos segundos después."
            }
            Button { text: "Volver"; onClicked: root.controller.Return() }
        }
    }
}
