/*
 * Chooses the camera at run time; null means no Qt camera and either no folder set or no readable
 * picture.
 */
#include "CameraFeed.h"

#include "FileCameraFeed.h"
#include "QtCameraFeed.h"

namespace velmora {

std::unique_ptr<CameraFeed> makeDefaultCamera()
{
    if (QtCameraFeed::available())
        return std::make_unique<QtCameraFeed>();
    const QString folder = CameraFramesFolder();
    if (folder.isEmpty())
        return nullptr;
    return FileCameraFeed::fromFolder(folder);
}

} // namespace velmora
