import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// The access-control screen: the resident's form, code list, guest list and share panel; the
// guard station's code validation, history, visits without code and delivery notices.
ScreenPage {
    id: page
    readonly property var ui: controller.ui

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        FadePanel {
            widget: page.ui.get("pnlToolbar")
            Layout.fillWidth: true
            implicitHeight: visible ? 56 : 0
            Rectangle {
                anchors.fill: parent
                color: Theme.primary
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: Theme.spacingTight
                    anchors.rightMargin: Theme.spacing
                    ActionButton {
                        text: "‹"
                        accessibleName: "Volver"
                        flat: true
                        font.pixelSize: Theme.fontDisplay
                        foreground: Theme.textOnPrimary
                        onClicked: page.controller.Return()
                    }
                    // The whole title beside "Mis códigos": it gives up a little size rather
                    // than letters on a narrow phone.
                    PlainLabel {
                        objectName: "lblTitle"
                        Layout.fillWidth: true
                        text: page.ui.get("lblTitle").text
                        color: Theme.textOnPrimary
                        font.pixelSize: Theme.fontSubtitle
                        font.bold: true
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 11
                        elide: Text.ElideRight
                    }
                    ActionButton {
                        visible: page.controller.currentSection === "User"
                        text: "Mis códigos"
                        flat: true
                        font.pixelSize: Theme.fontSmall
                        leftPadding: Theme.spacingSmall
                        rightPadding: Theme.spacingSmall
                        foreground: Theme.textOnPrimary
                        onClicked: page.controller.MyCodes()
                    }
                }
            }
        }

        // The guard station has its own bar instead: the title, the way back and whether the
        // keyboard scanner is listening, in sight whatever panel is open.
        Rectangle {
            visible: !page.ui.get("pnlToolbar").shown
            Layout.fillWidth: true
            implicitHeight: 52
            color: Theme.primaryDark
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: Theme.spacingTight
                anchors.rightMargin: Theme.spacing
                ActionButton {
                    text: "‹"
                    accessibleName: "Volver"
                    flat: true
                    font.pixelSize: Theme.fontDisplay
                    foreground: Theme.textOnPrimary
                    onClicked: page.controller.Return()
                }
                PlainLabel {
                    Layout.fillWidth: true
                    text: page.ui.get("lblTitle").text
                    color: Theme.textOnPrimary
                    font.pixelSize: Theme.fontSubtitle
                    font.bold: true
                    elide: Text.ElideRight
                }
                Rectangle {
                    width: 10
                    height: 10
                    radius: Theme.radiusSmall
                    color: page.ui.get("AnimLoader").shown ? Theme.successLight : Theme.inactive
                }
                Label {
                    text: "Lector"
                    color: Theme.textOnPrimary
                    font.pixelSize: Theme.fontSmall
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            AccessCodeForm {
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlUser")
                covered: codeList.fadedIn || guestList.fadedIn
            }
            AccessCodeList {
                id: codeList
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlMyCodes")
            }
            AccessGuestList {
                id: guestList
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlListAuthorizedPerson")
            }
            AccessSharePanel {
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlShare")
            }

            // The guard station.
            GuardStation {
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlVigilant")
                covered: historyPanel.fadedIn
            }
            GuardStationHistory {
                id: historyPanel
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlHistory")
            }
            GuardStationVisit {
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlWithoutCode")
            }
            GuardStationAdvices {
                anchors.fill: parent
                controller: page.controller
                widget: page.ui.get("pnlAdvices")
            }
        }
    }
}
