import QtQuick

// Builds its content the first time `wanted` holds and keeps it from then on: a panel nobody
// has shown yet costs nothing when its screen opens, and one once shown still fades out. The
// content is the view at `view`, or `sourceComponent` when its types are loaded anyway: a
// component would make the screen resolve the file of every type it names, and their imports.
Loader {
    id: root
    property bool wanted: false
    property url view
    property bool built: false
    active: wanted || built
    source: view
    onLoaded: built = true
}
