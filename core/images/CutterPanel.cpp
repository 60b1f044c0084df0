#include "images/CutterPanel.h"

#include "images/ImageCutter.h"
#include "images/Pictures.h"
#include "ui/ScreenController.h"

namespace velmora {

CutterPanel::CutterPanel(ScreenController& screen, ImageCutter& cutter, QString panel)
    : m_screen(screen)
    , m_cutter(cutter)
    , m_panel(std::move(panel))
{
    QObject::connect(&m_cutter, &ImageCutter::onCutCancelled, &m_screen, [this] { Close(); });
}

void CutterPanel::FromGallery()
{
    Pictures::FromGallery(&m_screen, [this](const QImage& picture) { Open(picture); });
}

void CutterPanel::FromCamera()
{
    Pictures::FromCamera(&m_screen, [this](const QImage& picture) { Open(picture); });
}

void CutterPanel::Open(const QImage& picture)
{
    m_cutter.SetPicture(picture);
    m_screen.ui(m_panel).show();
}

void CutterPanel::Close()
{
    m_screen.ui(m_panel).hide();
}

bool CutterPanel::IsOpen() const
{
    return m_screen.ui(m_panel).shown();
}

bool CutterPanel::CloseIfOpen()
{
    if (!IsOpen())
        return false;
    Close();
    return true;
}

void CutterPanel::OnCut(std::function<void(const QImage&)> takeCut)
{
    QObject::connect(
        &m_cutter, &ImageCutter::onImageCutHandled, &m_screen, [takeCut = std::move(takeCut)](Widget* target) {
            if (target)
                takeCut(target->picture());
        });
}

} // namespace velmora
