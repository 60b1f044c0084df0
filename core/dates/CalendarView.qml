import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// A CalendarController on screen: the month's header with its arrows, the weekday initials
// (Monday first) and the 42 day cells. Opens the calendar when built; a tapped day is chosen
// into the calendar's DateTarget.
Rectangle {
    id: root
    property QtObject calendar

    implicitWidth: 7 * 44 + Theme.spacing
    implicitHeight: column.implicitHeight + Theme.spacing
    radius: Theme.radius
    color: Theme.surface
    border.color: Theme.divider

    Component.onCompleted: if (calendar) calendar.Open()

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: Theme.spacing / 2
        spacing: Theme.spacingTight

        RowLayout {
            Layout.fillWidth: true
            ActionButton { text: "‹"; accessibleName: "Mes anterior"; flat: true; onClicked: root.calendar.previousMonth() }
            PlainLabel {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: root.calendar ? root.calendar.HeaderLabel.text : ""
                font.bold: true
                font.capitalization: Font.Capitalize
                color: Theme.text
            }
            ActionButton { text: "›"; accessibleName: "Mes siguiente"; flat: true; onClicked: root.calendar.nextMonth() }
        }

        GridLayout {
            Layout.fillWidth: true
            columns: 7
            rowSpacing: Theme.spacingHair
            columnSpacing: Theme.spacingHair

            Repeater {
                model: 7
                PlainLabel {
                    required property int index
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: root.calendar ? root.calendar.WeekdayHeaders[index] : ""
                    color: Theme.muted
                }
            }
            Repeater {
                model: 42
                ActionButton {
                    required property int index
                    readonly property QtObject cell: root.calendar ? root.calendar.days.get("Day_" + (index + 1)) : null
                    Layout.fillWidth: true
                    Layout.preferredHeight: 40
                    flat: !highlighted
                    text: cell ? cell.text : ""
                    enabled: text !== ""
                    Accessible.ignored: text === "" // a blank cell before the first or after the last day
                    highlighted: cell ? cell.checked : false
                    onClicked: { root.calendar.Toggle(index + 1); root.calendar.SetDate() }
                }
            }
        }
    }
}
