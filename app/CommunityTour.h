#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace velmora {

class ScreenController;

// A view of a screen beyond its first look, shown with in-process demo records.
struct TourView {
    QString screen;
    QString name;
    std::function<void(ScreenController&)> show;
};

// The notices and the community board, filled as a resident or the secretary would see them.
QList<TourView> communityTourViews();

} // namespace velmora
