#include "images/PhotoPart.h"

#include "images/CutterPanel.h"
#include "images/Pictures.h"
#include "ui/ScreenController.h"

namespace velmora {

PhotoPart::PhotoPart(QObject* parent, Take onPicture)
    : QObject(parent)
    , m_onPicture(std::move(onPicture))
{
}

PhotoPart::PhotoPart(ScreenController* screen, const QString& widget)
    : PhotoPart(screen, [screen, widget](const QImage& picture) { screen->ui(widget).setPicture(picture); })
{
}

void PhotoPart::CropWith(CutterPanel& cropper)
{
    m_cropper = &cropper;
}

void PhotoPart::BeforeEachPick(std::function<bool()> mayPick)
{
    m_mayPick = std::move(mayPick);
}

bool PhotoPart::hasCamera() const
{
    return Pictures::HasCamera();
}

void PhotoPart::FromGallery()
{
    take(false);
}

void PhotoPart::FromCamera()
{
    take(true);
}

void PhotoPart::take(bool fromCamera)
{
    if (m_mayPick && !m_mayPick())
        return;
    Pictures::Take(this, fromCamera, [this](const QImage& picture) { deliver(picture); });
}

void PhotoPart::deliver(const QImage& picture)
{
    if (m_cropper)
        m_cropper->Open(picture, m_onPicture);
    else if (m_onPicture)
        m_onPicture(picture);
}

} // namespace velmora
