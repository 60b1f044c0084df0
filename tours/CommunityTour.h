#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <utility>

namespace velmora {

class ScreenController;

// A view of a screen beyond its first look, shown with in-process demo records.
struct TourView {
    QString screen;
    QString name;
    std::function<void(ScreenController&)> show;
};

// A view that shows itself on the screen's controller of its own class (and does nothing on any
// other).
template <class Screen> TourView tourViewOn(QString screen, QString name, void (*show)(Screen&))
{
    return { std::move(screen), std::move(name), [show](ScreenController& controller) {
                if (auto* own = qobject_cast<Screen*>(&controller))
                    show(*own);
            } };
}

// The notices and the community board, filled as a resident or the secretary would see them.
QList<TourView> communityTourViews();

} // namespace velmora
