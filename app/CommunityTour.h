#pragma once

#include <QList>
#include <QObject>

namespace velmora {

// Views of the voting and facilities screens for the screenshot tour, filled without a server.
struct TourView {
    const char* screen;
    const char* name;
    void (*show)(QObject* controller);
};

QList<TourView> communityTourViews();

} // namespace velmora
