import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The booking form: the facility carousel with its price, the day, the grid of half-hour
// slots and the description.
FadePanel {
    id: root
    property var controller
    readonly property var ui: controller.ui

    Rectangle { anchors.fill: parent; color: Theme.background }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingMedium
        spacing: Theme.spacingSmall

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingTight
            BarButton { text: "‹"; Accessible.name: "Instalación anterior"; onClicked: root.controller.SelectFacility(carousel.currentIndex - 1) }
            ListView {
                id: carousel
                objectName: "carousel"
                // The screen says which facility is in the centre; a swipe or an arrow asks it
                // for another. What the view does on its own while the rows are refilled (or
                // while the form is hidden) is undone: the row drawn is the screen's.
                readonly property var centred: root.ui.get("Carousel")
                function follow() {
                    if (centred.index < 0 || centred.index >= count)
                        return
                    if (currentIndex !== centred.index)
                        currentIndex = centred.index
                    positionViewAtIndex(centred.index, ListView.Beginning)
                }
                onVisibleChanged: if (visible) follow()
                onWidthChanged: follow()
                Layout.fillWidth: true
                implicitHeight: 76
                orientation: ListView.Horizontal
                clip: true
                snapMode: ListView.SnapOneItem
                highlightRangeMode: ListView.StrictlyEnforceRange
                model: root.controller.facilities
                EmptyState { list: carousel; loader: root.controller.loader; text: "No hay instalaciones disponibles" }
                onCountChanged: follow()
                onCurrentIndexChanged: if (!moving) Qt.callLater(follow)
                onMovementEnded: root.controller.SelectFacility(currentIndex)
                Connections {
                    target: carousel.centred
                    function onChanged() { carousel.follow() }
                }
                delegate: Card {
                    required property var item
                    width: carousel.width
                    height: carousel.height
                    padding: Theme.spacingMedium
                    RowLayout {
                        Layout.fillWidth: true
                        WidgetImage { widget: item.get("Image"); implicitWidth: 60; implicitHeight: 60; radius: Theme.radiusMedium }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacingHair
                            Label { text: item.get("Name").text; textFormat: Text.PlainText; font.bold: true; color: Theme.text; Layout.fillWidth: true; elide: Text.ElideRight }
                            Label { text: item.get("Description").text; textFormat: Text.PlainText; color: Theme.muted; font.pixelSize: Theme.fontSmall; Layout.fillWidth: true; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight }
                        }
                    }
                }
            }
            BarButton { text: "›"; Accessible.name: "Instalación siguiente"; onClicked: root.controller.SelectFacility(carousel.currentIndex + 1) }
        }

        Label {
            visible: root.ui.get("Price").text !== ""
            Layout.alignment: Qt.AlignRight
            text: "Precio: " + root.ui.get("Price").text
            font.bold: true
            color: Theme.primary
            textFormat: Text.PlainText
        }
        DatetimeInputView { input: root.controller.dateReservation; Layout.fillWidth: true }

        FacilitiesSlotGrid {
            Layout.fillWidth: true
            Layout.fillHeight: true
            controller: root.controller
        }

        BoundField { widget: root.ui.get("txtDescription"); placeholderText: "Descripción de la reservación" }
        ActionButton {
            Layout.fillWidth: true
            text: "Reservar"
            highlighted: true
            onClicked: root.controller.SaveReservationHandled()
        }
    }
}
