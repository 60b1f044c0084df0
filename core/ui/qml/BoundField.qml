import QtQuick.Layouts
import Velmora

// A bound text input (BoundInput) that fills the width of its row or column layout.
BoundInput {
    Layout.fillWidth: true
}
