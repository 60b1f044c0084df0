#pragma once

#include <QImage>

#include <functional>

namespace velmora {

class ScreenController;

// Sends the user's new profile picture (UploadImageUser: UserId, file "profile" as
// "profile.png") with the loader "Subiendo imagen de perfil". "Warnning" and "Error" show their
// alerts; on "Success" the picture becomes the run's PictureProfile. `done` runs once an answer
// arrived (whatever its Type; not after a transport failure), with whether it was stored, so
// the screen shows the picture and closes its cropper.
void UploadProfilePicture(ScreenController* screen, const QImage& picture, std::function<void(bool stored)> done);

} // namespace velmora
