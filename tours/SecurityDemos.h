#pragma once

#include "security/VigilantController.h"

namespace velmora {

// The alert screens' records, read by the tests.
template <> struct DemoAccess<VigilantController> {
    static const QList<QImage>& alertPictures(const VigilantController& s) { return s.listimages; }
};

} // namespace velmora
