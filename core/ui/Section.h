#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace velmora {

// One section of a screen, as its controller's table declares it: what entering it shows, the
// title it puts up, and where the back action goes from it.
struct Section {
    QString name {};
    // Shown on entering; the panels of every other section of the table are hidden.
    QStringList panels {};
    // Written to the screen's "lblTitle" on entering; empty: the title stays as it is.
    QString title {};
    // A section of the same table, else the name of the screen back opens; empty: back stays.
    QString back {};
    // Runs on every entering, once the panels and the title are set.
    std::function<void()> onEnter {};
    // Runs when back leaves this section, before going to its target.
    std::function<void()> onBack {};
    // For a back that needs a decision: picks the target, in place of `back`.
    std::function<QString()> backTo {};
};

} // namespace velmora
