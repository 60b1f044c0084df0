import QtQuick
import QtQuick.Dialogs

// The desktop gallery: the window's file dialog for picture picks, opened by the app's
// `photoPicker` and answering it with the chosen file or a cancel.
Item {
    id: root
    readonly property QtObject picker: typeof photoPicker !== "undefined" ? photoPicker : null
    property var dialogWorks

    // Without a platform dialog, Qt's own needs the Qt.labs.folderlistmodel module; opening it
    // without that module would bring the client down, so its presence is checked once.
    function canOpen() {
        if (!root.Window.window)
            return false
        if (dialogWorks === undefined) {
            try {
                Qt.createQmlObject("import Qt.labs.folderlistmodel\nFolderListModel {}", root, "folderProbe").destroy()
                dialogWorks = true
            } catch (error) {
                dialogWorks = false
            }
        }
        return dialogWorks
    }

    FileDialog {
        id: dialog
        title: "Elegir una imagen"
        nameFilters: ["Imágenes (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"]
        onAccepted: root.picker.picked(selectedFile)
        onRejected: root.picker.cancelled()
    }

    function handleRequest() {
        if (root.canOpen())
            dialog.open()
        else
            root.picker.dialogUnavailable()
    }

    Connections {
        target: root.picker
        function onPickRequested() { root.handleRequest() }
    }
}
