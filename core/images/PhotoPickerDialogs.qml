import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The desktop gallery, opened by the app's `photoPicker` and answering it with the chosen
// file or a cancel: the folders and picture files of a folder in one column, each a name over
// its size and date. Qt's own file dialog (the one it draws where the desktop lends none) sets
// names, sizes and dates side by side, and in a phone-sized window they run over each other.
Rectangle {
    id: root
    readonly property QtObject picker: typeof photoPicker !== "undefined" ? photoPicker : null
    property var folders: null // the folder's list, once the module that reads folders is there
    property bool opened: false
    anchors.fill: parent
    color: Theme.background
    visible: opened
    z: 100

    // The list of a folder comes from the Qt.labs.folderlistmodel module; without it the
    // picker says it cannot open, so its presence is checked once.
    function canOpen() {
        if (folders === null) {
            try {
                folders = Qt.createQmlObject("import Qt.labs.folderlistmodel\nFolderListModel { showDirsFirst: true; "
                                             + "caseSensitive: false; nameFilters: "
                                             + "['*.png', '*.jpg', '*.jpeg', '*.bmp', '*.gif', '*.webp'] }",
                                             root, "folders")
            } catch (error) {
                folders = false
            }
        }
        return !!folders
    }
    function handleRequest() {
        if (!root.canOpen()) {
            root.picker.dialogUnavailable()
            return
        }
        if (root.picker.startFolder && !opened)
            folders.folder = root.picker.startFolder
        opened = true
    }
    function choose(file) {
        opened = false
        root.picker.picked(file)
    }
    function cancel() {
        opened = false
        root.picker.cancelled()
    }
    function folderName(url) {
        return decodeURIComponent(url.toString().replace(/^file:\/\//, ""))
    }

    Connections {
        target: root.picker
        function onPickRequested() { root.handleRequest() }
    }
    MouseArea { anchors.fill: parent } // taps stop here, not at the screen under it

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingMedium
        spacing: Theme.spacingSmall
        RowLayout {
            Layout.fillWidth: true
            ActionButton { text: "Cancelar"; flat: true; onClicked: root.cancel() }
            PlainLabel {
                text: "Elegir una imagen"
                font.pixelSize: Theme.fontSubtitle
                font.bold: true
                color: Theme.text
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            ActionButton {
                text: "↑"
                accessibleName: "Carpeta superior"
                enabled: !!root.folders && root.folders.parentFolder.toString() !== ""
                onClicked: root.folders.folder = root.folders.parentFolder
            }
        }
        PlainLabel {
            text: root.folders ? root.folderName(root.folders.folder) : ""
            color: Theme.muted
            font.pixelSize: Theme.fontSmall
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            Layout.fillWidth: true
        }
        PlainLabel {
            visible: !!root.folders && list.count === 0
            text: "No hay imágenes en esta carpeta"
            color: Theme.muted
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        ListView {
            id: list
            objectName: "pickerFiles"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: root.folders ? root.folders : null
            delegate: EntryButton {
                id: entry
                required property string fileName
                required property url fileUrl
                required property bool fileIsDir
                required property int fileSize
                required property date fileModified
                width: ListView.view.width
                accessibleName: (fileIsDir ? "Carpeta " : "") + fileName
                onClicked: fileIsDir ? root.folders.folder = fileUrl : root.choose(fileUrl)
                contentItem: ColumnLayout {
                    spacing: 0
                    PlainLabel {
                        text: (entry.fileIsDir ? "▸ " : "") + entry.fileName
                        color: Theme.text
                        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                        Layout.fillWidth: true
                    }
                    PlainLabel {
                        visible: !entry.fileIsDir
                        text: Qt.locale("es_MX").formattedDataSize(entry.fileSize) + " · "
                              + Qt.locale("es_MX").toString(entry.fileModified, "d MMM yyyy").replace(".", "")
                        color: Theme.muted
                        font.pixelSize: Theme.fontSmall
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                }
            }
        }
    }
}
