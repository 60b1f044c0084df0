import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

ScreenPage {
    id: page
    readonly property var ui: controller.ui

    FadePanel {
        widget: page.ui.get("pnlMain")
        anchors.fill: parent
        FadePanel {
            widget: page.ui.get("pnlFormToken")
            anchors.fill: parent
            ScrollView {
                id: scroll
                anchors.fill: parent
                contentWidth: availableWidth
                ColumnLayout {
                    width: scroll.availableWidth
                    spacing: Theme.spacing
                    HeaderBar {
                        title: "Registra tu propiedad"
                        backName: "Regresar"
                        onBack: page.controller.Return()
                    }
                    ColumnLayout {
                        Layout.leftMargin: Theme.spacingXLarge
                        Layout.rightMargin: Theme.spacingXLarge
                        Layout.fillWidth: true
                        spacing: Theme.spacing
                        Label {
                            text: "Escribe el token que te dio la administración de tu asociación."
                            wrapMode: Text.Wrap
                            color: Theme.muted
                            Layout.fillWidth: true
                        }
                        BoundField {
                            widget: page.ui.get("txtToken")
                            placeholderText: "Token"
                            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                            onTextEdited: page.controller.ValidatePreregisterPropertyHandled()
                        }
                        BoundField { widget: page.ui.get("txtAlias"); placeholderText: "Nombre de la propiedad" }
                        BoundField { widget: page.ui.get("txtStreet"); placeholderText: "Calle"; enabled: page.ui.get("txtStreet").enabled }
                        RowLayout {
                            BoundField { widget: page.ui.get("txtNumExt"); placeholderText: "Núm. exterior"; inputMethodHints: Qt.ImhDigitsOnly; enabled: page.ui.get("txtNumExt").enabled }
                            BoundField { widget: page.ui.get("txtNumInt"); placeholderText: "Núm. interior"; inputMethodHints: Qt.ImhDigitsOnly; enabled: page.ui.get("txtNumInt").enabled }
                        }
                        BoundField { widget: page.ui.get("txtZipCode"); placeholderText: "Código postal"; inputMethodHints: Qt.ImhDigitsOnly; enabled: page.ui.get("txtZipCode").enabled }
                        RowLayout {
                            spacing: Theme.spacing
                            WidgetImage { widget: page.ui.get("imgProperty"); radius: Theme.radiusMedium; Layout.preferredWidth: 96; Layout.preferredHeight: 72 }
                            ColumnLayout {
                                Layout.fillWidth: true
                                ActionButton { text: "Foto de la galería"; Layout.fillWidth: true; onClicked: page.controller.propertyPhoto.FromGallery() }
                                ActionButton { text: "Tomar foto"; Layout.fillWidth: true; enabled: page.controller.propertyPhoto.hasCamera; onClicked: page.controller.propertyPhoto.FromCamera() }
                            }
                        }
                        ActionButton { text: "Ubicación en el mapa"; Layout.fillWidth: true; onClicked: page.controller.ViewMap() }
                        ActionButton { text: "Registrar propiedad"; highlighted: true; Layout.fillWidth: true; onClicked: page.controller.RegisterPropertyHanled() }
                        ActionButton { text: "Tengo un subtoken"; Layout.fillWidth: true; onClicked: page.controller.ViewRegisterSubtoken() }
                        ActionButton { text: page.controller.hasProperty ? "Volver al inicio" : "Cerrar sesión"; flat: true; Layout.alignment: Qt.AlignHCenter; Layout.bottomMargin: Theme.spacingLarge; onClicked: page.controller.LogOut() }
                    }
                }
            }
        }

        // The subtoken form, over the token form.
        FadePanel {
            widget: page.ui.get("pnlRegisterSubtoken")
            anchors.fill: parent
            Rectangle { anchors.fill: parent; color: Theme.background }
            HeaderBar {
                id: subtokenBar
                anchors { left: parent.left; right: parent.right; top: parent.top }
                title: "Subtoken"
                backName: "Regresar"
                onBack: page.controller.Return()
            }
            ColumnLayout {
                anchors { left: parent.left; right: parent.right; top: subtokenBar.bottom; bottom: parent.bottom; margins: Theme.spacingXLarge }
                spacing: Theme.spacing
                Label {
                    text: "Escribe el subtoken que te compartió el propietario de la casa para unirte a ella."
                    wrapMode: Text.Wrap
                    color: Theme.muted
                    Layout.fillWidth: true
                }
                BoundField { widget: page.ui.get("txtSubtoken"); placeholderText: "Subtoken"; inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText }
                ActionButton { text: "Registrar subtoken"; highlighted: true; Layout.fillWidth: true; onClicked: page.controller.RegisterSubtokenHandled() }
                Item { Layout.fillHeight: true }
                ActionButton { text: page.controller.hasProperty ? "Volver al inicio" : "Cerrar sesión"; flat: true; Layout.alignment: Qt.AlignHCenter; onClicked: page.controller.LogOut() }
            }
        }
    }

    LocationPanel { map: page.controller.map; anchors.fill: parent; z: 50 }

    ImageCutterPanel {
        cutter: page.controller.cutter
        widget: page.ui.get("pnlUserCUtter")
        anchors.fill: parent
        z: 60
    }
}
