import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// The cropper: the picture in its portrait or landscape area, the square frame dragged over
// it, the frame's size slider, the quarter turn and the cut. All state is the cutter's; the
// panel reports how large the picture is shown and where the user drags the frame.
FadePanel {
    id: root
    property QtObject cutter

    Rectangle {
        anchors.fill: parent
        color: "#cc000000"
        MouseArea { anchors.fill: parent } // the screen below stays untouched while cropping
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacing
        spacing: Theme.spacing

        Item {
            id: box
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            FadePanel {
                anchors.fill: parent
                widget: root.cutter ? root.cutter.verticalTexture : null
                Image {
                    id: portrait
                    anchors.fill: parent
                    fillMode: Image.PreserveAspectFit
                    asynchronous: false
                    cache: false
                    source: root.cutter && root.cutter.verticalTexture.hasPicture ? root.cutter.verticalTexture.picture : ""
                }
            }
            FadePanel {
                anchors.fill: parent
                widget: root.cutter ? root.cutter.horizontalTexture : null
                Image {
                    id: landscape
                    anchors.fill: parent
                    fillMode: Image.PreserveAspectFit
                    asynchronous: false
                    cache: false
                    source: root.cutter && root.cutter.horizontalTexture.hasPicture ? root.cutter.horizontalTexture.picture : ""
                }
            }

            // Exactly over the picture as painted in the shown area; the cutter's coordinates
            // start at its centre and grow upwards.
            Item {
                id: picture
                readonly property Image area: root.cutter && root.cutter.horizontalTexture.shown ? landscape : portrait
                width: area.paintedWidth
                height: area.paintedHeight
                x: (box.width - width) / 2
                y: (box.height - height) / 2
                function report() {
                    if (root.cutter)
                        root.cutter.setDisplaySize(width, height)
                }
                onWidthChanged: report()
                onHeightChanged: report()
                Component.onCompleted: report()

                Rectangle {
                    id: frame
                    visible: root.cutter !== null && root.cutter.uCutter.shown && picture.width > 0
                    width: root.cutter ? root.cutter.frameWidth : 0
                    height: root.cutter ? root.cutter.frameHeight : 0
                    x: picture.width / 2 + (root.cutter ? root.cutter.frameX : 0)
                    y: picture.height / 2 - (root.cutter ? root.cutter.frameY : 0) - height
                    color: "#33ffffff"
                    border.color: "white"
                    border.width: 2

                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.SizeAllCursor
                        property point pressedAt
                        property real startX
                        property real startY
                        onPressed: (mouse) => {
                            pressedAt = mapToItem(picture, mouse.x, mouse.y)
                            startX = root.cutter.frameX
                            startY = root.cutter.frameY
                        }
                        onPositionChanged: (mouse) => {
                            const at = mapToItem(picture, mouse.x, mouse.y)
                            root.cutter.moveFrame(startX + at.x - pressedAt.x, startY - (at.y - pressedAt.y))
                        }
                    }
                }
            }
        }

        Slider {
            Layout.fillWidth: true
            from: 0
            to: 1
            value: root.cutter ? root.cutter.sizeControl : 0
            onMoved: {
                root.cutter.sizeControl = value
                root.cutter.ChangeSize()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing
            ActionButton {
                text: "Girar"
                Layout.fillWidth: true
                flat: true
                Material.foreground: "white"
                onClicked: root.cutter.Rotate()
            }
            ActionButton {
                text: "Recortar"
                Layout.fillWidth: true
                highlighted: true
                onClicked: root.cutter.CutImage()
            }
        }
    }
}
