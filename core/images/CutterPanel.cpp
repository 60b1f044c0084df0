/*
 * Shows a screen's named panel around its cutter and passes each cut picture to the callback; a
 * cut leaves the panel open, so the callback decides when to close it.
 */
#include "images/CutterPanel.h"

#include "images/ImageCutter.h"
#include "ui/ScreenController.h"

namespace velmora {

CutterPanel::CutterPanel(ScreenController& screen, ImageCutter& cutter, QString panel)
    : m_screen(screen)
    , m_cutter(cutter)
    , m_panel(std::move(panel))
{
    // The screen is the context object, so Qt drops both connections when it is destroyed.
    QObject::connect(&m_cutter, &ImageCutter::onCutCancelled, &m_screen, [this] { Close(); });
    QObject::connect(&m_cutter, &ImageCutter::onImageCutHandled, &m_screen, [this](Widget* target) {
        // A copy: the taker may open the cropper again and so replace itself.
        if (auto takeCut = m_takeCut; target && takeCut)
            takeCut(target->picture());
    });
}

void CutterPanel::Open(const QImage& picture, std::function<void(const QImage&)> takeCut)
{
    // Close() leaves this callback set; only the next Open() replaces it.
    m_takeCut = std::move(takeCut);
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

} // namespace velmora
