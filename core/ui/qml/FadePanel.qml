import QtQuick
import Velmora

// A panel that fades in and out with its widget's `shown`. Once faded out it is not visible,
// so neither it nor its controls are exposed to a screen reader. `covered`: an opaque panel
// lies over all of it (fully faded in), so it is neither drawn nor exposed either.
//
// A panel with an opaque background (a Rectangle, or the item a Loader made, filling the
// panel) hides, once fully faded in, whatever it is drawn over on its screen: the earlier
// siblings of the panel and of its parents that lie wholly under that background. Hidden,
// they are gone from the accessibility tree and take no taps, as they are not drawn either;
// they come back as they were when the panel starts fading out. Taps on the panel itself stop
// at it even where it covers only part of something.
Item {
    id: root
    property QtObject widget
    property bool covered: false
    readonly property bool shown: widget ? widget.shown : true
    // Fully drawn: a panel with an opaque background hides what lies under it once this holds.
    readonly property bool fadedIn: visible && opacity === 1
    // Not `fadedIn`: a panel hidden by another one over it keeps what it hides hidden.
    readonly property bool drawnWhole: shown && opacity === 1 && !covered
    property var hiddenUnder: []
    opacity: shown ? 1 : 0
    visible: opacity > 0 && !covered
    enabled: shown
    Behavior on opacity { NumberAnimation { duration: Theme.fadeMs } }

    onDrawnWholeChanged: drawnWhole ? hideWhatItCovers() : showWhatItCovered()
    Component.onCompleted: if (drawnWhole) Qt.callLater(() => hideWhatItCovers())
    Component.onDestruction: showWhatItCovered()

    // A list property as a script array.
    function itemsOf(list) {
        const items = []
        for (let i = 0; i < list.length; ++i)
            items.push(list[i])
        return items
    }
    // The opaque rectangle that fills the panel, in the panel's coordinates, or null.
    function opaqueBackground() {
        const candidates = []
        for (const child of itemsOf(children)) {
            candidates.push(child)
            if (child.item !== undefined && child.item)
                candidates.push(child.item) // a Loader's
        }
        for (const item of candidates) {
            if (item.color === undefined || item.border === undefined || item.gradient || !item.visible
                    || item.opacity !== 1 || item.color.a !== 1 || item.radius > 0)
                continue
            const area = item.mapToItem(root, 0, 0, item.width, item.height)
            if (area.x <= 0 && area.y <= 0 && area.x + area.width >= width && area.y + area.height >= height)
                return area
        }
        return null
    }
    function drawnBefore(item, other, siblings) {
        return item.z < other.z || (item.z === other.z && siblings.indexOf(item) < siblings.indexOf(other))
    }
    function lieUnder(item, area) {
        if (item.width <= 0 || item.height <= 0)
            return false
        const box = item.mapToItem(root, 0, 0, item.width, item.height)
        return box.x >= area.x - 0.5 && box.y >= area.y - 0.5 && box.x + box.width <= area.x + area.width + 0.5
            && box.y + box.height <= area.y + area.height + 0.5
    }
    // A control's own parts (its background, its content item) are no panels of a screen.
    function isControl(item) { return item.background !== undefined && item.contentItem !== undefined }
    // What keeps an item hidden while panels cover it: a child of the item that lists them.
    function hiderOf(item) {
        for (const child of itemsOf(item.children)) {
            if (child.objectName === "coverHider")
                return child
        }
        return null
    }
    // Keeps the item hidden for this panel too; false when it is faded out on its own.
    function holdHidden(item) {
        let hider = hiderOf(item)
        if (!hider && !item.visible)
            return false
        if (!hider)
            hider = Qt.createQmlObject("import QtQuick; Item { id: hider; objectName: \"coverHider\"; visible: false; "
                                       + "property var holders: []; property bool holding: true; "
                                       + "Binding { target: hider.parent; property: \"visible\"; value: false; "
                                       + "when: hider.holding; restoreMode: Binding.RestoreBindingOrValue } }",
                                       item, "coverHider")
        hider.holders = hider.holders.filter(holder => holder).concat([root])
        return true
    }
    // Taps on the opaque panel that none of its controls takes stop at it, not at what it covers
    // (a sheet over part of a form).
    function blockTaps() {
        for (const child of itemsOf(children)) {
            if (child.objectName === "coverTapBlocker")
                return
        }
        Qt.createQmlObject("import QtQuick; MouseArea { objectName: \"coverTapBlocker\"; anchors.fill: parent; z: -1; "
                           + "enabled: parent.drawnWhole }", root, "coverTapBlocker")
    }
    function hideWhatItCovers() {
        const area = drawnWhole ? opaqueBackground() : null
        if (!area || hiddenUnder.length > 0)
            return
        blockTaps()
        const hidden = []
        for (let level = root; level.parent && !isControl(level.parent); level = level.parent) {
            const siblings = itemsOf(level.parent.children)
            for (const sibling of siblings) {
                if (sibling !== level && drawnBefore(sibling, level, siblings) && lieUnder(sibling, area)
                        && holdHidden(sibling))
                    hidden.push(sibling)
            }
        }
        hiddenUnder = hidden
    }
    function showWhatItCovered() {
        const hidden = hiddenUnder
        hiddenUnder = []
        for (const item of hidden) {
            const hider = item ? hiderOf(item) : null
            if (!hider)
                continue
            hider.holders = hider.holders.filter(holder => holder && holder !== root)
            if (hider.holders.length === 0) {
                hider.objectName = ""
                hider.holding = false
                hider.destroy()
            }
        }
    }
}
