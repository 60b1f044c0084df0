import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

// The cropper: the picture in its portrait or landscape area on an opaque backdrop, the frame
// over it with the picture outside it dimmed, a handle on each corner that resizes the frame,
// the frame's size slider, and "Cancelar", the quarter turn and the cut. All state is the
// cutter's; the panel reports how large the picture is shown and where the user drags the
// frame and its corners.
FadePanel {
    id: root
    property QtObject cutter
    // Half a touch target: the picture keeps this much room around it for the handles.
    readonly property int handleReach: 22

    // Opaque: nothing of the screen behind shows, and the screen below stays untouched.
    Rectangle {
        objectName: "cutterBackdrop"
        anchors.fill: parent
        color: Theme.backdrop
        MouseArea { anchors.fill: parent }
    }

    // A corner handle: a bracket drawn on the frame's corner and a touch target around it.
    // `corner` is the cutter's Corner: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
    component Handle: Item {
        id: handle
        property int corner
        property string name
        property QtObject cutter
        property Item frameItem
        property Item pictureItem
        property int reach
        readonly property bool atRight: corner === 1 || corner === 3
        readonly property bool atTop: corner === 0 || corner === 1
        readonly property int arm: 20
        readonly property int thickness: 5
        width: 2 * reach
        height: 2 * reach
        x: frameItem.x + (atRight ? frameItem.width : 0) - reach
        y: frameItem.y + (atTop ? 0 : frameItem.height) - reach
        visible: frameItem.visible
        Accessible.role: Accessible.Grip
        Accessible.name: name

        Rectangle { // along the frame's top or bottom edge
            x: handle.atRight ? handle.reach - handle.arm : handle.reach - handle.thickness / 2
            y: handle.reach - handle.thickness / 2
            width: handle.arm + handle.thickness / 2
            height: handle.thickness
            color: Theme.textOnScrim
            border.color: Theme.backdrop
            border.width: 1
        }
        Rectangle { // along the frame's left or right edge
            x: handle.reach - handle.thickness / 2
            y: handle.atTop ? handle.reach - handle.thickness / 2 : handle.reach - handle.arm
            width: handle.thickness
            height: handle.arm + handle.thickness / 2
            color: Theme.textOnScrim
            border.color: Theme.backdrop
            border.width: 1
        }
        MouseArea {
            anchors.fill: parent
            preventStealing: true
            cursorShape: handle.corner === 0 || handle.corner === 3 ? Qt.SizeFDiagCursor : Qt.SizeBDiagCursor
            // Where the pointer took the handle, from the corner: the corner follows without a jump.
            property point grab
            onPressed: (mouse) => {
                const at = mapToItem(handle.pictureItem, mouse.x, mouse.y)
                grab = Qt.point(at.x - handle.x - handle.reach, at.y - handle.y - handle.reach)
            }
            onPositionChanged: (mouse) => {
                const at = mapToItem(handle.pictureItem, mouse.x, mouse.y)
                handle.cutter.dragCorner(handle.corner, at.x - grab.x - handle.pictureItem.width / 2,
                                         handle.pictureItem.height / 2 - (at.y - grab.y))
            }
        }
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
                anchors.margins: root.handleReach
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
                anchors.margins: root.handleReach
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
                objectName: "cutterPicture"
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

                // The picture outside the frame, dimmed: above, below, left and right of it.
                Rectangle {
                    objectName: "scrimAbove"
                    visible: frame.visible
                    width: picture.width
                    height: frame.y
                    color: Theme.scrim
                }
                Rectangle {
                    objectName: "scrimBelow"
                    visible: frame.visible
                    y: frame.y + frame.height
                    width: picture.width
                    height: picture.height - y
                    color: Theme.scrim
                }
                Rectangle {
                    objectName: "scrimLeft"
                    visible: frame.visible
                    y: frame.y
                    width: frame.x
                    height: frame.height
                    color: Theme.scrim
                }
                Rectangle {
                    objectName: "scrimRight"
                    visible: frame.visible
                    x: frame.x + frame.width
                    y: frame.y
                    width: picture.width - x
                    height: frame.height
                    color: Theme.scrim
                }

                // A light line between two dark ones: seen on a white receipt and on a dark photo.
                Rectangle {
                    visible: frame.visible
                    x: frame.x - 1
                    y: frame.y - 1
                    width: frame.width + 2
                    height: frame.height + 2
                    color: "transparent"
                    border.color: Theme.backdrop
                    border.width: 1
                }
                Rectangle {
                    id: frame
                    objectName: "cutterFrame"
                    visible: root.cutter !== null && root.cutter.uCutter.shown && picture.width > 0
                    width: root.cutter ? root.cutter.frameWidth : 0
                    height: root.cutter ? root.cutter.frameHeight : 0
                    x: picture.width / 2 + (root.cutter ? root.cutter.frameX : 0)
                    y: picture.height / 2 - (root.cutter ? root.cutter.frameY : 0) - height
                    color: "transparent"
                    border.color: Theme.textOnScrim
                    border.width: 2
                    Accessible.role: Accessible.Grip
                    Accessible.name: "Marco de recorte"

                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: Theme.spacingHair
                        color: "transparent"
                        border.color: Theme.backdrop
                        border.width: 1
                    }

                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.SizeAllCursor
                        preventStealing: true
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

                // In the cutter's Corner order.
                Repeater {
                    model: ["Esquina superior izquierda", "Esquina superior derecha", "Esquina inferior izquierda",
                        "Esquina inferior derecha"]
                    Handle {
                        required property int index
                        required property string modelData
                        corner: index
                        name: modelData
                        cutter: root.cutter
                        frameItem: frame
                        pictureItem: picture
                        reach: root.handleReach
                    }
                }
            }
        }

        Slider {
            Layout.fillWidth: true
            from: 0
            to: 1
            value: root.cutter ? root.cutter.sizeControl : 0
            Material.accent: Theme.textOnScrim // seen on the dark backdrop
            Accessible.name: "Tamaño del marco"
            onMoved: {
                root.cutter.sizeControl = value
                root.cutter.ChangeSize()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing
            ActionButton {
                text: "Cancelar"
                Layout.fillWidth: true
                flat: true
                foreground: Theme.textOnScrim
                onClicked: root.cutter.Cancel()
            }
            ActionButton {
                text: "Girar"
                Layout.fillWidth: true
                flat: true
                foreground: Theme.textOnScrim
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
