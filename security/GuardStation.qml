import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The guard station's main panel: the code input, the keyboard scanner, the camera scan and
// the buttons to the other tasks; over it the validated code with its guest list, a
// resident's profile and the scanner help.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui
    readonly property var validCode: controller.part("pnlValidCode")
    readonly property var profile: controller.part("pnlAccessCodeProfile")
    readonly property bool anyTask: ui.get("btnScan").shown || ui.get("btnHistory").shown
                                    || ui.get("btnWithoutCode").shown || ui.get("btnAdvices").shown

    // A keyboard-type scanner types into the window, whatever has the focus there; the
    // scanner takes those keys itself, so no text field (and no on-screen keyboard) is needed.
    // Only while this panel shows: a scan must never validate behind another task's panel.
    readonly property var scannerWindow: opacity > 0 ? Window.window : null
    onScannerWindowChanged: if (controller.scanner) controller.scanner.watchKeys(scannerWindow)

    // The camera scan's frames, for the entry scan and the exit scan alike.
    Timer {
        objectName: "cameraFrameTick"
        interval: 33
        repeat: true
        running: root.ui.get("imgCamera").shown || root.ui.get("imgExitCamera").shown
        onTriggered: root.controller.ScanFrame()
    }

    Rectangle { anchors.fill: parent; color: Theme.background }

    // The verdict on the last code, over whatever the station shows of it.
    GateVerdictBand {
        id: verdictBand
        controller: root.controller
        anchors { top: parent.top; left: parent.left; right: parent.right }
    }

    ScrollView {
        id: scroll
        // Out of sight, and out of a screen reader's reach, under a panel drawn over it.
        visible: !(validPanel.fadedIn || guestsPanel.fadedIn || profilePanel.fadedIn || helpPanel.fadedIn)
        anchors { top: verdictBand.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        contentWidth: availableWidth

        ColumnLayout {
            width: scroll.availableWidth
            spacing: Theme.spacing

            Item { implicitHeight: 0 }

            Card {
                title: "Código de acceso"
                Layout.leftMargin: Theme.spacing
                Layout.rightMargin: Theme.spacing
                BoundField {
                    objectName: "txtCodeValidate"
                    // The scanner fills this field itself; its keys go to the scanner.
                    property bool keyboardWedgeTarget: true
                    widget: root.ui.get("txtCodeValidate")
                    placeholderText: "Código"
                    horizontalAlignment: TextInput.AlignHCenter
                    font.pixelSize: Theme.fontDisplay
                    font.letterSpacing: 4
                    font.capitalization: Font.AllUppercase
                    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhPreferUppercase
                    onTextEdited: root.controller.CodeEnteredHandled()
                    onAccepted: root.controller.ValidateAccessCodeHandled()
                }
            }

            Card {
                Layout.leftMargin: Theme.spacing
                Layout.rightMargin: Theme.spacing
                RowLayout {
                    Layout.fillWidth: true
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Label { text: "Lector de códigos"; color: Theme.text; font.bold: true }
                        PlainLabel {
                            text: root.ui.get("AnimLoader").shown ? "Escuchando…" : "Apagado"
                            color: root.ui.get("AnimLoader").shown ? Theme.primary : Theme.muted
                            font.pixelSize: Theme.fontSmall
                        }
                    }
                    // The listening animation: a dot that breathes while the scanner waits.
                    Rectangle {
                        visible: root.ui.get("AnimLoader").shown
                        width: 12
                        height: 12
                        radius: Theme.radiusMedium
                        color: Theme.success
                        SequentialAnimation on opacity {
                            running: root.ui.get("AnimLoader").shown
                            loops: Animation.Infinite
                            NumberAnimation { from: 1; to: 0.25; duration: 700 }
                            NumberAnimation { from: 0.25; to: 1; duration: 700 }
                        }
                    }
                    FlatSwitch {
                        label: "Lector de códigos"
                        checked: root.ui.get("tglEnabledScanner").checked
                        onToggled: {
                            root.ui.get("tglEnabledScanner").checked = checked
                            checked = Qt.binding(() => root.ui.get("tglEnabledScanner").checked)
                            root.controller.CheckStatusScanner()
                            // The scanner reads the keys itself; no field keeps the on-screen keyboard open.
                            root.forceActiveFocus()
                            Qt.inputMethod.hide()
                        }
                    }
                    ActionButton { text: "?"; accessibleName: "Ayuda del lector de códigos"; flat: true; onClicked: root.controller.ViewHelpScanner() }
                }
                Label {
                    visible: text !== ""
                    text: root.ui.get("labelTest").text !== "" ? "Último código leído: " + root.ui.get("labelTest").text : ""
                    textFormat: Text.PlainText
                    color: Theme.muted
                    font.pixelSize: Theme.fontSmall
                }
            }

            // The camera scan.
            Rectangle {
                id: camera
                visible: root.ui.get("imgCamera").shown
                Layout.fillWidth: true
                Layout.leftMargin: Theme.spacing
                Layout.rightMargin: Theme.spacing
                implicitHeight: width * 3 / 4
                radius: Theme.radius
                color: Theme.mediaBackground
                clip: true
                WidgetImage { anchors.fill: parent; widget: root.ui.get("imgCamera"); fillMode: Image.PreserveAspectFit; placeholder: Theme.mediaBackground }
                // The scan line sweeps the picture; its phase runs 0 → 1 → 0 so that the sweep
                // follows the picture's height as the layout settles.
                Rectangle {
                    id: scanLine
                    property real phase
                    visible: root.ui.get("animScanLine").shown
                    width: parent.width
                    height: 2
                    y: 8 + phase * Math.max(0, camera.height - 18)
                    color: Theme.accent
                    SequentialAnimation on phase {
                        running: root.ui.get("animScanLine").shown
                        loops: Animation.Infinite
                        NumberAnimation { from: 0; to: 1; duration: 1500; easing.type: Easing.InOutSine }
                        NumberAnimation { from: 1; to: 0; duration: 1500; easing.type: Easing.InOutSine }
                    }
                }
                RowLayout {
                    visible: root.ui.get("btnCancelScan").shown
                    anchors.bottom: parent.bottom
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottomMargin: Theme.spacingMedium
                    ActionButton { text: "Cancelar"; onClicked: root.controller.StopScan() }
                    FlatSwitch {
                        label: "Luz"
                        checked: root.ui.get("tglLight").checked
                        onToggled: {
                            root.ui.get("tglLight").checked = checked
                            checked = Qt.binding(() => root.ui.get("tglLight").checked)
                            root.controller.TurnLight()
                        }
                    }
                    Label { text: "Luz"; color: Theme.textOnScrim }
                }
            }

            GridLayout {
                visible: root.anyTask
                Layout.fillWidth: true
                Layout.leftMargin: Theme.spacing
                Layout.rightMargin: Theme.spacing
                columns: 2
                columnSpacing: Theme.spacingMedium
                rowSpacing: Theme.spacingMedium
                Repeater {
                    model: [
                        { button: "btnScan", caption: "Escanear QR", action: "Scan" },
                        { button: "btnHistory", caption: "Historial", action: "HistoryVigilantCodes" },
                        { button: "btnWithoutCode", caption: "Visita sin código", action: "viewAccessWCode" },
                        { button: "btnAdvices", caption: "Avisos de entrega", action: "viewAdvicesAccess" }
                    ]
                    ActionButton {
                        required property var modelData
                        required property int index
                        visible: root.ui.get(modelData.button).shown
                        text: modelData.caption
                        highlighted: index === 0
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.preferredHeight: 64
                        onClicked: root.controller[modelData.action]()
                    }
                }
            }

            Item { implicitHeight: 4 }
        }
    }

    GuardValidatedCode {
        id: validPanel
        anchors { top: verdictBand.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        controller: root.controller
        widget: root.ui.get("pnlValidCode")
        covered: guestsPanel.fadedIn
    }

    // The guests of a party or works code.
    FadePanel {
        id: guestsPanel
        anchors { top: verdictBand.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        widget: root.ui.get("pnlValidationListAuthorizedPerson")
        Rectangle { anchors.fill: parent; color: Theme.background }
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: Theme.spacing
            spacing: Theme.spacingMedium
            RowLayout {
                Layout.fillWidth: true
                Label {
                    Layout.fillWidth: true
                    text: "¿Quién entra?"
                    font.pixelSize: Theme.fontTitle
                    font.bold: true
                    color: Theme.text
                }
                ActionButton { text: "Listo"; highlighted: true; onClicked: root.controller.Return() }
            }
            PlainLabel {
                Layout.fillWidth: true
                text: "Marca a la persona que llega; puedes corregir su nombre antes de marcarla."
                color: Theme.muted
                font.pixelSize: Theme.fontSmall
                wrapMode: Text.Wrap
            }
            ListView {
                id: guestList
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                spacing: Theme.spacingSmall
                model: root.controller.validationGuests
                EmptyState { list: guestList; loader: root.controller.loader; text: "Este código no tiene personas autorizadas" }
                delegate: Rectangle {
                    id: guestRow
                    required property var item
                    required property int index
                    readonly property bool validated: !item.get("tglGuest").enabled
                    width: guestList.width
                    implicitHeight: guestLine.implicitHeight + 12
                    radius: Theme.radiusMedium
                    color: Theme.surface
                    border.color: item.get("tglGuest").checked ? Theme.primary : Theme.divider
                    RowLayout {
                        id: guestLine
                        anchors.fill: parent
                        anchors.leftMargin: Theme.spacingTight
                        anchors.rightMargin: Theme.spacingMedium
                        TickBox {
                            label: "Entra " + guestRow.item.get("txtName").text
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
                            placeholderText: "Nombre del invitado"
                        }
                        Label {
                            text: guestRow.item.get("lblStatus").text
                            textFormat: Text.PlainText
                            font.pixelSize: Theme.fontSmall
                            color: guestRow.validated ? Theme.success : Theme.muted
                        }
                    }
                }
            }
        }
    }

    // A resident's profile code.
    FadePanel {
        id: profilePanel
        anchors { top: verdictBand.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        widget: root.ui.get("pnlAccessCodeProfile")
        Rectangle { anchors.fill: parent; color: Theme.background }
        Card {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.margins: Theme.spacingLarge
            padding: 20
            title: "Residente"
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                width: 56
                height: 56
                radius: 28
                color: Theme.tone(root.profile.get("ImgStatus").color)
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: root.profile.get("Name").text
                textFormat: Text.PlainText
                font.pixelSize: Theme.fontHeadline
                font.bold: true
                color: Theme.text
                wrapMode: Text.Wrap
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: root.profile.get("Address").text
                textFormat: Text.PlainText
                color: Theme.text
                wrapMode: Text.Wrap
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: root.profile.get("FinancialStatus").text
                textFormat: Text.PlainText
                font.bold: true
                color: Theme.tone(root.profile.get("ImgStatus").color)
            }
            ActionButton { Layout.alignment: Qt.AlignHCenter; text: "Volver"; onClicked: root.controller.Return() }
        }
    }

    // How to use the keyboard scanner.
    FadePanel {
        id: helpPanel
        anchors { top: verdictBand.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        widget: root.ui.get("pnlHelpScanner")
        Rectangle { anchors.fill: parent; color: Theme.background }
        Card {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: Theme.spacing
            title: "Lector de códigos"
            Label {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                color: Theme.text
                text: "1. Conecta el lector de códigos al dispositivo (USB o Bluetooth, como teclado).\n"
                      + "2. Activa el interruptor \"Lector de códigos\": mientras escucha, el punto verde parpadea, "
                      + "se lee \"Escuchando…\" y el punto de \"Lector\" en la barra superior se enciende.\n"
                      + "3. Lee el código del visitante: se valida al momento, aparece como \"Último código leído\" "
                      + "y el lector descansa 3 segundos antes de escuchar de nuevo."
            }
            ActionButton { text: "Volver"; onClicked: root.controller.Return() }
        }
    }
}
