import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

ScreenPage {
    id: page
    readonly property var ui: controller.ui
    readonly property var menu: controller.menu

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Who and where.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 120
            color: Theme.primary
            RowLayout {
                anchors.fill: parent
                anchors.margins: Theme.spacingLarge
                spacing: Theme.spacing
                WidgetImage {
                    widget: page.ui.get("imgProfile")
                    Layout.preferredWidth: 64
                    Layout.preferredHeight: 64
                    radius: 32
                    placeholder: Theme.primaryDark
                    Accessible.role: Accessible.Button
                    Accessible.name: "Mi perfil"
                    Accessible.onPressAction: page.controller.ShowUserInfo()
                    MouseArea { anchors.fill: parent; onClicked: page.controller.ShowUserInfo() }
                }
                WidgetImage {
                    objectName: "imgProperty"
                    widget: page.ui.get("imgProperty")
                    visible: widget.hasPicture
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    radius: Theme.radiusMedium
                    placeholder: Theme.primaryDark
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingHair
                    PlainLabel { text: page.ui.get("lblPropertyName").text; color: Theme.textOnPrimary; font.pixelSize: Theme.fontHeadline; font.bold: true; wrapMode: Text.Wrap; Layout.fillWidth: true }
                    PlainLabel { text: page.ui.get("lblUserName").text; color: Theme.mutedOnPrimary; wrapMode: Text.Wrap; Layout.fillWidth: true }
                }
                // The notification centre's bell, with the count of those not read yet.
                ActionButton {
                    objectName: "btnNotifications"
                    accessibleName: notificationCentre.unread > 0 ? "Notificaciones, " + notificationCentre.unread + " sin leer" : "Notificaciones"
                    flat: true
                    font.pixelSize: Theme.fontHeadline
                    foreground: Theme.textOnPrimary
                    Layout.preferredWidth: 44
                    onClicked: page.controller.ShowNotifications()
                    // A bell, drawn: the fonts of a phone need not have its symbol.
                    contentItem: Canvas {
                        implicitWidth: 24
                        implicitHeight: 24
                        onPaint: {
                            const c = getContext("2d")
                            c.reset()
                            c.fillStyle = Theme.textOnPrimary
                            const x = width / 2 - 10, y = height / 2 - 11
                            c.beginPath()
                            c.moveTo(x + 10, y + 1)
                            c.bezierCurveTo(x + 4, y + 1, x + 4, y + 7, x + 4, y + 12)
                            c.lineTo(x + 1, y + 17)
                            c.lineTo(x + 19, y + 17)
                            c.lineTo(x + 16, y + 12)
                            c.bezierCurveTo(x + 16, y + 7, x + 16, y + 1, x + 10, y + 1)
                            c.fill()
                            c.beginPath()
                            c.arc(x + 10, y + 19, 2.5, 0, 2 * Math.PI)
                            c.fill()
                        }
                    }
                    Rectangle {
                        visible: notificationCentre.unread > 0
                        anchors { right: parent.right; top: parent.top; topMargin: Theme.spacingHair }
                        width: Math.max(18, unreadCount.implicitWidth + 8)
                        height: 18
                        radius: 9
                        color: Theme.danger
                        Label { id: unreadCount; anchors.centerIn: parent; text: notificationCentre.unread > 99 ? "99+" : notificationCentre.unread; color: Theme.textOnPrimary; font.pixelSize: Theme.fontCaption; font.bold: true }
                    }
                }
                ActionButton {
                    text: "⋮"
                    accessibleName: "Opciones"
                    flat: true
                    font.pixelSize: Theme.fontHeadline
                    foreground: Theme.textOnPrimary
                    onClicked: optionsMenu.open()
                    Menu {
                        id: optionsMenu
                        objectName: "optionsMenu"
                        // Wide enough for its longest entry on a 360 px screen, kept inside the window.
                        width: Math.min(264, page.width - 16)
                        margins: 8
                        // Who the menu is for: the user's picture and name.
                        RowLayout {
                            spacing: Theme.spacingMedium
                            Layout.fillWidth: true
                            WidgetImage {
                                objectName: "imgProfileMenu"
                                widget: page.ui.get("imgProfileMenu")
                                Layout.preferredWidth: 40
                                Layout.preferredHeight: 40
                                Layout.leftMargin: Theme.spacing
                                Layout.topMargin: Theme.spacingMedium
                                Layout.bottomMargin: Theme.spacingTight
                                radius: 20
                            }
                            PlainLabel { text: page.ui.get("lblUserName").text; font.bold: true; color: Theme.text; wrapMode: Text.Wrap; Layout.fillWidth: true; Layout.rightMargin: Theme.spacing }
                        }
                        MenuEntry { text: "Mi propiedad"; onTriggered: page.controller.ShowPropertyInfo() }
                        MenuEntry { text: "Mi perfil"; onTriggered: page.controller.ShowUserInfo() }
                        MenuEntry { text: "Mi código de acceso"; onTriggered: page.controller.ViewAccessCodeProfileHandler() }
                        MenuEntry { text: "Configuración"; onTriggered: page.controller.LoadScene("Configuration") }
                        MenuEntry { text: "Foto de la galería"; onTriggered: page.controller.profilePhoto.FromGallery() }
                        MenuEntry { text: "Tomar foto"; enabled: page.controller.profilePhoto.hasCamera; onTriggered: page.controller.profilePhoto.FromCamera() }
                        // The token screen on its subtoken form: join another home, or go back to register one.
                        MenuEntry { text: "Unirme con un subtoken"; onTriggered: page.controller.RegisterSubtoken() }
                        MenuEntry { text: "Cerrar sesión"; onTriggered: page.controller.LogOut() }
                    }
                }
            }
        }

        FadePanel {
            widget: page.ui.get("alertDebtor")
            Layout.fillWidth: true
            implicitHeight: visible ? 44 : 0
            Rectangle {
                anchors.fill: parent
                color: Theme.dangerSurface
                Label { anchors.centerIn: parent; text: "Tu propiedad tiene pagos pendientes"; color: Theme.danger; font.bold: true }
            }
        }

        // The resident's two-page menu: "Protect" (security) and "Options" (community and money).
        FadePanel {
            widget: page.ui.get("pnlOptionsUser")
            Layout.fillWidth: true
            Layout.fillHeight: true
            SwipeView {
                id: pages
                anchors.fill: parent
                anchors.topMargin: Theme.spacing
                currentIndex: page.menu.centeredPage === "Options" ? 1 : 0
                onCurrentIndexChanged: page.menu.OnCentered(currentIndex === 1 ? "Options" : "Protect")

                Item {
                    objectName: "Protect"
                    FadePanel {
                        widget: page.ui.get("pnlTools")
                        anchors.fill: parent
                        GridLayout {
                            anchors.horizontalCenter: parent.horizontalCenter
                            columns: 3
                            columnSpacing: Theme.spacing
                            rowSpacing: Theme.spacingLarge
                            FeatureButton { caption: "Accesos"; symbol: "⇆"; screen: "AccessControl"; built: page.controller.IsBuilt(screen); widget: page.ui.get("btnAccess"); onActivated: page.controller.OpenFeature("btnAccess", screen) }
                            FeatureButton { caption: "Vigilancia"; symbol: "◉"; screen: "Vigilant"; built: page.controller.IsBuilt(screen); widget: page.ui.get("btnVigilant"); badge: page.ui.get("Dashboard_Vigilant"); onActivated: page.controller.OpenFeature("btnVigilant", screen) }
                            FeatureButton { caption: "SOS"; symbol: "!"; tint: Theme.danger; screen: "sos"; built: page.controller.IsBuilt(screen); widget: page.ui.get("btnSos"); badge: page.ui.get("Dashboard_sos"); onActivated: page.controller.OpenFeature("btnSos", screen) }
                            FeatureButton { caption: "Buzón"; symbol: "✉"; screen: "CommentBox"; built: page.controller.IsBuilt(screen); widget: page.ui.get("btnComments"); badge: page.ui.get("Dashboard_Comments"); onActivated: page.controller.OpenFeature("btnComments", screen) }
                            FeatureButton { caption: "Avisos"; symbol: "✦"; screen: "News"; built: page.controller.IsBuilt(screen); widget: page.ui.get("btnNews"); badge: page.ui.get("Dashboard_News"); onActivated: page.controller.OpenFeature("btnNews", screen) }
                            FeatureButton { caption: "Comunidad"; symbol: "☷"; screen: "Community"; built: page.controller.IsBuilt(screen); widget: page.ui.get("btnCommunity"); badge: page.ui.get("Dashboard_Comunity"); onActivated: page.controller.OpenFeature("btnCommunity", screen) }
                            FeatureButton { caption: "Tags"; symbol: "▣"; screen: "Tags"; built: page.controller.IsBuilt(screen); widget: page.ui.get("btnTags"); onActivated: page.controller.OpenFeature("btnTags", screen) }
                        }
                    }
                }
                Item {
                    objectName: "Options"
                    GridLayout {
                        anchors.horizontalCenter: parent.horizontalCenter
                        columns: 3
                        columnSpacing: Theme.spacing
                        rowSpacing: Theme.spacingLarge
                        FeatureButton { caption: "Pagos"; symbol: "$"; screen: "Payments"; built: page.controller.IsBuilt(screen); widget: page.ui.get("btnPayments"); badge: page.ui.get("Dashboard_Payments"); onActivated: page.controller.OpenFeature("btnPayments", screen) }
                        FeatureButton { caption: "Finanzas"; symbol: "▤"; screen: "Finances"; built: page.controller.IsBuilt(screen); widget: page.ui.get("btnFinances"); onActivated: page.controller.OpenFeature("btnFinances", screen) }
                        FeatureButton { caption: "Reservas"; symbol: "◷"; screen: "Facilities"; built: page.controller.IsBuilt(screen); widget: page.ui.get("btnBooking"); onActivated: page.controller.OpenFeature("btnBooking", screen) }
                        FeatureButton { caption: "Votaciones"; symbol: "✓"; screen: "Voting"; built: page.controller.IsBuilt(screen); widget: page.ui.get("btnVoting"); badge: page.ui.get("Dashboard_Voting"); onActivated: page.controller.OpenFeature("btnVoting", screen) }
                        FeatureButton { caption: "Documentos"; symbol: "▦"; screen: "Documents"; built: page.controller.IsBuilt(screen); widget: page.ui.get("btnDocuments"); onActivated: page.controller.OpenFeature("btnDocuments", screen) }
                        FeatureButton { caption: "Cupones"; symbol: "%"; screen: "Coupons"; built: page.controller.IsBuilt(screen); widget: page.ui.get("btnCoupons"); onActivated: page.controller.OpenFeature("btnCoupons", screen) }
                    }
                }
            }
        }

        // The guard station sees only its own panel.
        FadePanel {
            widget: page.ui.get("pnlOptionVigilant")
            Layout.fillWidth: true
            Layout.fillHeight: true
            ColumnLayout {
                anchors.centerIn: parent
                spacing: Theme.spacingLarge
                Label { text: "Caseta de vigilancia"; font.pixelSize: Theme.fontHeadline; font.bold: true; color: Theme.text; Layout.alignment: Qt.AlignHCenter }
                RowLayout {
                    spacing: Theme.spacing
                    Layout.alignment: Qt.AlignHCenter
                    FeatureButton { caption: "Accesos"; screen: "AccessControl"; built: page.controller.IsBuilt(screen); symbol: "⇆"; onActivated: page.controller.LoadScene(screen) }
                    FeatureButton { caption: "Alertas"; screen: "Vigilant"; built: page.controller.IsBuilt(screen); symbol: "◉"; badge: page.ui.get("Dashboard_Vigilant"); onActivated: page.controller.LoadScene(screen) }
                    FeatureButton { caption: "SOS"; screen: "sos"; built: page.controller.IsBuilt(screen); symbol: "!"; tint: Theme.danger; badge: page.ui.get("Dashboard_sos"); onActivated: page.controller.LoadScene(screen) }
                }
                // The guard's reports go through the comment box.
                FeatureButton { caption: "Reportes"; symbol: "✉"; badge: page.ui.get("Dashboard_Comments"); Layout.alignment: Qt.AlignHCenter; onActivated: page.controller.LoadScene("CommentBox") }
            }
        }

        FadePanel {
            widget: page.ui.get("pnlShortcuts")
            Layout.fillWidth: true
            implicitHeight: visible ? 56 : 0
            RowLayout {
                anchors.fill: parent
                anchors.margins: Theme.spacingMedium
                ActionButton { text: "Mi código"; Layout.fillWidth: true; onClicked: page.controller.ViewAccessCodeProfileHandler() }
                ActionButton {
                    text: page.menu.isShowOption ? "▲ Seguridad" : "▼ Servicios"
                    flat: true
                    Layout.fillWidth: true
                    onClicked: page.menu.ShowOptions()
                }
            }
        }
    }

    // The profile access code, its QR and what is left of its validity.
    InfoCard {
        widget: page.ui.get("pnlAccessCodeProfile")
        title: "Mi código de acceso"
        onClosed: page.controller.Return()
        WidgetImage {
            widget: page.ui.get("qrProfile")
            fillMode: Image.PreserveAspectFit
            placeholder: "transparent"
            Layout.preferredWidth: 220
            Layout.preferredHeight: 220
            Layout.alignment: Qt.AlignHCenter
        }
        PlainLabel { text: page.ui.get("codeProfile").text; font.pixelSize: Theme.fontHero; font.bold: true; font.letterSpacing: 4; color: Theme.text; Layout.alignment: Qt.AlignHCenter }
        PlainLabel { text: "Válido por " + page.ui.get("remaingTimeCodeProfile").text; color: Theme.muted; Layout.alignment: Qt.AlignHCenter }
    }

    InfoCard {
        widget: page.ui.get("pnlInfoProperty")
        title: "Mi propiedad"
        onClosed: page.controller.CloseInfo()
        PropertyInfo { info: page.controller.part("pnlInfoProperty"); Layout.fillWidth: true }
        Label { text: "Mis propiedades"; font.bold: true; color: Theme.text; Layout.topMargin: Theme.spacingMedium }
        FadePanel {
            widget: page.ui.get("noProperties")
            Layout.fillWidth: true
            implicitHeight: visible ? 32 : 0
            Label { text: "No tienes propiedades registradas"; color: Theme.muted }
        }
        ListView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: page.controller.properties
            delegate: EntryButton {
                required property var item
                required property int index
                width: ListView.view.width
                accessibleName: item.get("Property").text + ", " + item.get("Association").text
                contentItem: ColumnLayout {
                    PlainLabel { text: item.get("Property").text; font.bold: true; color: item.get("Property").color.a > 0 ? Theme.tone(item.get("Property").color) : Theme.text }
                    PlainLabel { text: item.get("Association").text; color: item.get("Association").color.a > 0 ? Theme.tone(item.get("Association").color) : Theme.muted }
                }
                onClicked: page.controller.SelectProperty(index)
            }
        }
    }

    InfoCard {
        widget: page.ui.get("pnlInfoUser")
        title: "Mi perfil"
        onClosed: page.controller.CloseInfo()
        UserInfo { info: page.controller.part("pnlInfoUser"); Layout.fillWidth: true }
        Item { Layout.fillHeight: true }
        RowLayout {
            Layout.fillWidth: true
            ActionButton { text: "Galería"; Layout.fillWidth: true; onClicked: page.controller.profilePhoto.FromGallery() }
            ActionButton { text: "Cámara"; enabled: page.controller.profilePhoto.hasCamera; Layout.fillWidth: true; onClicked: page.controller.profilePhoto.FromCamera() }
        }
    }

    NotificationList {
        widget: page.ui.get("pnlNotifications")
        centre: notificationCentre
        onClosed: page.controller.CloseInfo()
    }

    // The association's splash, once per selected property.
    FadePanel {
        widget: page.ui.get("pnlPreloader")
        anchors.fill: parent
        z: 50
        Rectangle { anchors.fill: parent; color: Theme.surface }
        ColumnLayout {
            anchors.centerIn: parent
            spacing: Theme.spacingLarge
            WidgetImage { widget: page.ui.get("imgPreloader"); Layout.preferredWidth: 200; Layout.preferredHeight: 200; radius: 16; Layout.alignment: Qt.AlignHCenter }
            PlainLabel { text: page.ui.get("lblNameAsociationPreloader").text; font.pixelSize: Theme.fontHeadline; font.bold: true; color: Theme.primary; Layout.alignment: Qt.AlignHCenter }
        }
    }

    ImageCutterPanel {
        cutter: page.controller.cutter
        widget: page.ui.get("pnlUserCUtter")
        anchors.fill: parent
        z: 60
    }
}
