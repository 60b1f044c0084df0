import QtQuick

// Builds its component the first time `wanted` holds and keeps it from then on: a panel nobody
// has shown yet costs nothing when its screen opens, and one once shown still fades out.
Loader {
    id: root
    property bool wanted: false
    property bool built: false
    active: wanted || built
    onLoaded: built = true
}
