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

        // The resident's screens offer their codes at the right; the guard station shows there
        // whether the keyboard scanner is listening, in sight whatever panel is open.
        HeaderBar {
            titleName: "lblTitle"
            title: page.ui.get("lblTitle").text
            onBack: page.controller.Return()
            BarButton {
                visible: page.ui.get("pnlToolbar").shown && page.controller.currentSection === "User"
                text: "Mis códigos"
                font.pixelSize: Theme.fontSmall
                leftPadding: Theme.spacingSmall
                rightPadding: Theme.spacingSmall
                onClicked: page.controller.MyCodes()
            }
            RefreshButton {
                visible: page.controller.currentSection === "MyCodes" || page.controller.currentSection === "HistoryVigilantCodes"
                onClicked: page.controller.currentSection === "MyCodes" ? page.controller.MyCodes()
                                                                        : page.controller.HistoryVigilantCodes()
            }
            RowLayout {
                visible: !page.ui.get("pnlToolbar").shown
                Layout.rightMargin: Theme.spacingMedium
                spacing: Theme.spacingTight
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
