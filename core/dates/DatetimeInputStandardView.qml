import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// A DatetimeInputStandard on screen: day and year typed, the month chosen from its list, on the
// field's background colour. Opens the field when built; typing makes it read them again.
Rectangle {
    id: root
    property QtObject input

    implicitHeight: row.implicitHeight + Theme.spacing
    implicitWidth: row.implicitWidth + Theme.spacing
    radius: Theme.radius
    color: input ? Theme.tone(input.Background.color) : Theme.surface
    border.color: Theme.divider

    function read() { if (root.input) root.input.SetDatetime() }
    Component.onCompleted: if (input) input.Open()

    Connections { target: root.input ? root.input.dayInput : null; function onChanged() { Qt.callLater(root.read) } }
    Connections { target: root.input ? root.input.yearInput : null; function onChanged() { Qt.callLater(root.read) } }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: Theme.spacing / 2
        spacing: Theme.spacing / 2

        BoundField {
            widget: root.input ? root.input.dayInput : null
            placeholderText: "Día"
            maximumLength: 2
            inputMethodHints: Qt.ImhDigitsOnly
            Layout.fillWidth: false
            Layout.preferredWidth: 64
        }
        ChoiceList {
            label: "Mes"
            Layout.fillWidth: true
            model: root.input ? root.input.months : []
            currentIndex: root.input ? root.input.months.indexOf(root.input.monthSelect.text) : -1
            displayText: root.input && root.input.monthSelect.text !== "" ? root.input.monthSelect.text : "Mes"
            onActivated: function (index) { root.input.SetMonth(root.input.months[index]) }
        }
        BoundField {
            widget: root.input ? root.input.yearInput : null
            placeholderText: "Año"
            maximumLength: 4
            inputMethodHints: Qt.ImhDigitsOnly
            Layout.fillWidth: false
            Layout.preferredWidth: 84
        }
    }
}
