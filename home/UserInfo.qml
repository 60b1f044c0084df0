import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The user's data, from the widgets of the user information panel.
ColumnLayout {
    id: root
    property var info
    spacing: 4
    // A long name, address or property wraps within the panel rather than widen it.
    RowLayout {
        spacing: Theme.spacing
        Layout.fillWidth: true
        WidgetImage { widget: root.info.get("ImageUser"); Layout.preferredWidth: 72; Layout.preferredHeight: 72; radius: 36 }
        ColumnLayout {
            Layout.fillWidth: true
            PlainLabel { text: root.info.get("lblNameUser").text; font.pixelSize: Theme.fontSubtitle; font.bold: true; color: Theme.text; wrapMode: Text.Wrap; Layout.fillWidth: true }
            PlainLabel { text: root.info.get("lblEmail").text; color: Theme.muted; wrapMode: Text.WrapAnywhere; Layout.fillWidth: true }
            PlainLabel { text: root.info.get("lblPhone").text; color: Theme.muted }
        }
    }
    // A line with nothing after its caption is left out rather than shown blank.
    PlainLabel {
        objectName: "birthdayLine"
        visible: root.info.get("lblBirthdat").text !== ""
        text: "Cumpleaños: " + root.info.get("lblBirthdat").text
        color: Theme.text
    }
    PlainLabel {
        objectName: "rolesLine"
        visible: text.replace(/^Roles:/, "").trim() !== ""
        text: root.info.get("lblRolesUser").text
        color: Theme.text
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    RowLayout {
        spacing: Theme.spacingMedium
        Layout.fillWidth: true
        WidgetImage { widget: root.info.get("ImageProperty"); Layout.preferredWidth: 28; Layout.preferredHeight: 28; radius: Theme.radiusMedium }
        PlainLabel { text: root.info.get("lblNameProperty").text + " · " + root.info.get("lblNameAssociation").text; color: Theme.text; wrapMode: Text.Wrap; Layout.fillWidth: true }
    }
}
