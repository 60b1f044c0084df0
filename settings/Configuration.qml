import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// The settings screen: the profile summary, the household summary and the ways to the other
// screens; the privacy notice, the personal access code, the household forms and lists, and
// the share panel of a staff code open over it.
ScreenPage {
    id: page
    readonly property var ui: controller.ui

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        HeaderBar {
            title: "Configuración"
            backName: "Regresar"
            onBack: page.controller.Return()
        }

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: main.implicitHeight + 24
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: main
                x: 12
                y: 12
                width: parent.width - 24
                spacing: Theme.spacing

                Card {
                    RowLayout {
                        spacing: Theme.spacing
                        WidgetImage {
                            widget: page.ui.get("imgProfile")
                            Layout.preferredWidth: 72
                            Layout.preferredHeight: 72
                            radius: 36
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacingHair
                            PlainLabel { text: page.ui.get("lblNameNeighbor").text; font.bold: true; font.pixelSize: Theme.fontSubtitle; wrapMode: Text.Wrap; Layout.fillWidth: true; color: Theme.text }
                            PlainLabel { text: page.ui.get("lblEmail").text; color: Theme.muted; wrapMode: Text.WrapAtWordBoundaryOrAnywhere; Layout.fillWidth: true }
                            PlainLabel { text: page.ui.get("lblPhone").text; color: Theme.muted; wrapMode: Text.Wrap; Layout.fillWidth: true }
                            PlainLabel { text: "Nacimiento: " + page.ui.get("lblBirthday").text; color: Theme.muted; visible: page.ui.get("lblBirthday").text !== "" }
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        ActionButton { text: "Galería"; Layout.fillWidth: true; onClicked: page.controller.profilePhoto.FromGallery() }
                        ActionButton { text: "Cámara"; Layout.fillWidth: true; enabled: page.controller.profilePhoto.hasCamera; onClicked: page.controller.profilePhoto.FromCamera() }
                    }
                    ActionButton { text: "Editar mi perfil"; Layout.fillWidth: true; onClicked: page.controller.EditUserProfile() }
                    ActionButton { text: "Mi código de acceso"; highlighted: true; Layout.fillWidth: true; onClicked: page.controller.ViewProfileCode() }
                }

                Card {
                    title: "PROPIEDAD ACTIVA"
                    PlainLabel { text: page.ui.get("lblPropertyActive").text; font.bold: true; color: Theme.text; Layout.fillWidth: true; wrapMode: Text.Wrap }
                    ActionButton {
                        visible: page.ui.get("btnEditProperty").shown
                        text: "Editar propiedad"
                        Layout.fillWidth: true
                        onClicked: page.controller.EditPropertyProfile()
                    }
                }

                Card {
                    title: "MI HOGAR: " + page.ui.get("lblNameProperty").text
                    EmptyState {
                        count: page.controller.summary.count
                        loader: page.controller.loader
                        text: "Aún no has registrado personal, vehículos ni mascotas."
                        Layout.fillWidth: true
                    }
                    Repeater {
                        model: page.controller.summary
                        ActionButton {
                            required property int index
                            required property var item
                            Layout.fillWidth: true
                            text: item.get("Title").text + " (" + item.get("Count").text + ")"
                            onClicked: page.controller.OpenSummaryItem(index)
                        }
                    }
                    ActionButton { text: "Agregar"; highlighted: true; Layout.fillWidth: true; onClicked: page.controller.ViewAddMoreInfo() }
                }

                Card {
                    title: "TEMA"
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Repeater {
                            model: [{ choice: "system", caption: "Sistema" }, { choice: "light", caption: "Claro" },
                                { choice: "dark", caption: "Oscuro" }]
                            ChoiceButton {
                                required property var modelData
                                text: modelData.caption
                                autoExclusive: false
                                checked: page.controller.themeChoice === modelData.choice
                                Layout.fillWidth: true
                                onToggled: {
                                    page.controller.SetTheme(modelData.choice)
                                    checked = Qt.binding(() => page.controller.themeChoice === modelData.choice)
                                }
                            }
                        }
                    }
                }

                Card {
                    ActionButton { text: "Soporte"; Layout.fillWidth: true; onClicked: page.controller.Support() }
                    ActionButton { text: "Aviso de privacidad"; Layout.fillWidth: true; onClicked: page.controller.ViewPrivacy() }
                    PlainLabel { text: page.ui.get("lblVersion").text; color: Theme.muted; Layout.alignment: Qt.AlignHCenter }
                }
            }
        }
    }

    // The privacy notice.
    FadePanel {
        widget: page.ui.get("pnlPrivacy")
        anchors.fill: parent
        z: 10
        Rectangle { anchors.fill: parent; color: Theme.background }
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: Theme.spacingLarge
            Label { text: "Aviso de privacidad"; font.bold: true; font.pixelSize: Theme.fontTitle; color: Theme.text }
            ScrollView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Label {
                    width: page.width - 32
                    wrapMode: Text.Wrap
                    color: Theme.text
                    text: "Velmora guarda los datos que registras (tu perfil, tu propiedad, tu personal doméstico, tus vehículos y tus mascotas) sólo para que tu asociación administre el acceso y los servicios del fraccionamiento. Tus datos no se venden ni se comparten con terceros. Puedes pedir a tu administración que los corrija o los elimine en cualquier momento."
                }
            }
            ActionButton { text: "Cerrar"; Layout.fillWidth: true; onClicked: page.controller.Return() }
        }
    }

    // The personal access code and its QR.
    FadePanel {
        widget: page.ui.get("pnlProfileQR")
        anchors.fill: parent
        z: 10
        Rectangle { anchors.fill: parent; color: Theme.background }
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: Theme.spacingLarge
            spacing: Theme.spacing
            Label { text: "Mi código de acceso"; font.bold: true; font.pixelSize: Theme.fontTitle; color: Theme.text; Layout.alignment: Qt.AlignHCenter }
            WidgetImage {
                widget: page.ui.get("imgProfileQR")
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 240
                Layout.preferredHeight: 240
                fillMode: Image.PreserveAspectFit
                placeholder: "transparent"
            }
            PlainLabel {
                text: page.ui.get("lblProfileCode").text
                font.pixelSize: Theme.fontHero
                font.bold: true
                font.letterSpacing: 4
                color: Theme.primary
                Layout.alignment: Qt.AlignHCenter
            }
            PlainLabel {
                visible: page.ui.get("lblProfileCodeTime").text !== ""
                text: "Válido por " + page.ui.get("lblProfileCodeTime").text
                color: Theme.muted
                Layout.alignment: Qt.AlignHCenter
            }
            Label { text: "Muestra este código en la caseta de vigilancia."; color: Theme.muted; wrapMode: Text.Wrap; Layout.fillWidth: true; horizontalAlignment: Text.AlignHCenter }
            Item { Layout.fillHeight: true }
            ActionButton { text: "Cerrar"; Layout.fillWidth: true; onClicked: page.controller.Return() }
        }
    }

    AddSelectPanel { controller: page.controller; widget: page.ui.get("pnlAddSelect"); anchors.fill: parent; z: 10 }
    StaffForm { controller: page.controller; widget: page.ui.get("pnlFormStaff"); anchors.fill: parent; z: 10 }
    VehicleForm { controller: page.controller; widget: page.ui.get("pnlFormVehicle"); anchors.fill: parent; z: 10 }
    PetForm { controller: page.controller; widget: page.ui.get("pnlFormPet"); anchors.fill: parent; z: 10 }
    HouseholdList { controller: page.controller; widget: page.ui.get("pnlMoreInfo"); anchors.fill: parent; z: 10 }

    // A staff code to send: the message and its QR (where the platform shares from a panel).
    FadePanel {
        widget: page.ui.get("pnlShareQR")
        anchors.fill: parent
        z: 20
        Rectangle { anchors.fill: parent; color: Theme.surface }
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: Theme.spacingLarge
            spacing: Theme.spacing
            Label { Layout.fillWidth: true; text: page.ui.get("ShareText").text; textFormat: Text.PlainText; wrapMode: Text.Wrap; color: Theme.text }
            WidgetImage {
                widget: page.ui.get("imgShareQR")
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 220
                Layout.preferredHeight: 220
                fillMode: Image.PreserveAspectFit
            }
            Item { Layout.fillHeight: true }
            ActionButton { text: "Enviar por WhatsApp"; highlighted: true; Layout.fillWidth: true; onClicked: page.controller.ShareStaffWhatsapp() }
            ActionButton { text: "Regresar"; Layout.fillWidth: true; onClicked: page.controller.Return() }
        }
    }

    ImageCutterPanel {
        cutter: page.controller.cutter
        widget: page.ui.get("pnlUserCutter")
        anchors.fill: parent
        z: 60
    }
}
