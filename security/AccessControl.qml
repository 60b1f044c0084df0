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
                    anchors.leftMargin: 4
                    anchors.rightMargin: 12
                    ActionButton {
                        text: "‹"
                        accessibleName: "Volver"
                        flat: true
                        font.pixelSize: 24
                        foreground: "white"
                        onClicked: page.controller.Return()
                    }
                    // The whole title beside "Mis códigos": it gives up a little size rather
                    // than letters on a narrow phone.
                    PlainLabel {
                        objectName: "lblTitle"
                        Layout.fillWidth: true
                        text: page.ui.get("lblTitle").text
                        color: "white"
                        font.pixelSize: 16
                        font.bold: true
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 11
                        elide: Text.ElideRight
                    }
                    ActionButton {
                        visible: page.controller.currentSection === "User"
                        text: "Mis códigos"
                        flat: true
                        font.pixelSize: 13
                        leftPadding: 6
                        rightPadding: 6
                        foreground: "white"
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
                anchors.leftMargin: 4
                anchors.rightMargin: 12
                ActionButton {
                    text: "‹"
                    accessibleName: "Volver"
                    flat: true
                    font.pixelSize: 24
                    foreground: "white"
                    onClicked: page.controller.Return()
                }
                PlainLabel {
                    Layout.fillWidth: true
                    text: page.ui.get("lblTitle").text
                    color: "white"
                    font.pixelSize: 16
                    font.bold: true
                    elide: Text.ElideRight
                }
                Rectangle {
                    width: 10
                    height: 10
                    radius: 5
                    color: page.ui.get("AnimLoader").shown ? "#66bb6a" : "#90a4ae"
                }
                Label {
                    text: "Lector"
                    color: "white"
                    font.pixelSize: 12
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
