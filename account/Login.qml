import QtQuick
import QtQuick.Controls.Material
import Velmora

ScreenPage {
    id: page
    readonly property var ui: controller.ui

    // Laid out with a column and anchors, as a column layout would place them (centred between
    // the margins): Qt Quick Layouts is loaded only by the panels built when shown.
    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: Theme.spacingXLarge
        y: Math.ceil((parent.height - height) / 2) // where the layout's rounding put it
        spacing: Theme.spacing

        Label {
            text: "Velmora"
            font.pixelSize: Theme.fontCode
            font.bold: true
            color: Theme.primary
            x: Math.round((parent.width - width) / 2)
            MouseArea { anchors.fill: parent; onPressAndHold: page.controller.LoadTest() }
        }
        Label {
            text: "Tu comunidad, segura y conectada"
            color: Theme.muted
            x: Math.round((parent.width - width) / 2)
            bottomPadding: Theme.spacingXLarge
        }

        BoundInput {
            objectName: "txtName"
            widget: page.ui.get("txtName")
            placeholderText: "Correo electrónico"
            // Two distinct flags added, not or-ed: Qt 6.4 compiles a sum ahead of time, not an or.
            inputMethodHints: Qt.ImhEmailCharactersOnly + Qt.ImhNoAutoUppercase
            width: parent.width
        }
        BoundInput {
            objectName: "txtPassword"
            widget: page.ui.get("txtPassword")
            placeholderText: "Contraseña"
            echoMode: TextInput.Password
            width: parent.width
            onAccepted: page.controller.LoginUserHandled()
        }
        Item {
            width: parent.width
            height: signIn.height + 8
            ActionButton {
                id: signIn
                text: "Iniciar sesión"
                highlighted: true
                y: 8
                width: parent.width
                onClicked: page.controller.LoginUserHandled()
            }
        }
        Column {
            width: parent.width
            spacing: 0
            ActionButton {
                text: "Crear una cuenta"
                flat: true
                comingSoon: !page.controller.IsBuilt("Register")
                width: parent.width
                onClicked: page.controller.RegisterUser()
            }
            ActionButton {
                text: "¿Olvidaste tu contraseña?"
                flat: true
                width: parent.width
                onClicked: page.controller.ShowForgotPassword()
            }
        }

        // Each row of sign-ins is shown on one platform only: it is built once shown.
        FadePanel {
            id: androidPanel
            widget: page.ui.get("loginSocialAndroid")
            width: parent.width
            implicitHeight: androidRow.implicitHeight
            LazyItem {
                id: androidRow
                anchors.fill: parent
                wanted: androidPanel.shown
                sourceComponent: signInRow
            }
        }
        FadePanel {
            id: iosPanel
            widget: page.ui.get("loginSocialiOS")
            width: parent.width
            implicitHeight: iosRow.implicitHeight
            LazyItem {
                id: iosRow
                anchors.fill: parent
                wanted: iosPanel.shown
                sourceComponent: signInRow
            }
        }
    }
    // The sign-ins of a row share its width in proportion to their captions' widths, as a row
    // layout shares it. Twitter sign-in is not offered; Apple's is drawn wherever the device has it.
    Component {
        id: signInRow
        Row {
            id: row
            spacing: 5
            readonly property real captionsWidth: (facebook.visible ? facebook.implicitWidth : 0)
                                                  + (apple.visible ? apple.implicitWidth : 0)
            readonly property real freeWidth: width - (facebook.visible && apple.visible ? spacing : 0)
            function share(captionWidth) {
                return captionsWidth > 0 ? Math.round(freeWidth * captionWidth / captionsWidth) : 0
            }
            ActionButton {
                id: facebook
                text: "Facebook"
                visible: page.controller.FacebookAvailable
                width: row.share(implicitWidth)
                onClicked: page.controller.LoginFacebookHandled()
            }
            ActionButton {
                id: apple
                text: "Apple"
                visible: page.controller.AppleAvailable
                width: row.share(implicitWidth)
                onClicked: page.controller.LoginAppleIdHandled()
            }
        }
    }

    // The forced new password, over the form; built only once it is shown.
    FadePanel {
        id: changePanel
        widget: page.ui.get("pnlChangePassword")
        anchors.fill: parent
        z: 10
        Loader {
            anchors.fill: parent
            active: changePanel.visible
            Component.onCompleted: setSource("qrc:/Velmora/LoginNewPassword.qml", { page: page })
        }
    }
    // The forgotten-password sheet: its form, then its success view; built only once it is shown.
    FadePanel {
        id: forgotSheet
        widget: page.ui.get("pnlForgotPassword")
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 230
        z: 5
        Rectangle { anchors.fill: parent; color: Theme.background; border.color: Theme.divider }
        Loader {
            anchors.fill: parent
            active: forgotSheet.visible
            // Given the page before its bindings run; kept until shown (the loader is inactive).
            Component.onCompleted: setSource("qrc:/Velmora/LoginForgotPassword.qml", { page: page })
        }
    }
}
