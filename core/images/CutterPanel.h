#pragma once

#include <QImage>
#include <QString>

#include <functional>

namespace velmora {

class ImageCutter;
class ScreenController;

// A screen's cropper panel: a picture from the gallery or the camera goes into the screen's
// cutter and opens the panel named `panel`; the screen says what each cut picture becomes.
// The cutter's Cancel closes the panel and changes nothing else.
//
//   ImageCutter m_cutter;                   // members of the screen's controller, in this order
//   CutterPanel m_cutterPanel { *this, m_cutter, "pnlUserCutter" };
//   m_cutterPanel.OnCut([this](const QImage& picture) { ... m_cutterPanel.Close(); });
class CutterPanel {
public:
    CutterPanel(ScreenController& screen, ImageCutter& cutter, QString panel);

    // The answers are bound to the screen: once it is gone they are dropped (see Pictures).
    void FromGallery();
    void FromCamera();
    // The picture into the cutter, then the panel shown.
    void Open(const QImage& picture);
    void Close();
    bool IsOpen() const;
    // The back key's first step: closes an open panel and says whether it was open.
    bool CloseIfOpen();
    // From now on, each cut hands its picture to `takeCut` while the screen lives; a cut that
    // names no picture widget is dropped.
    void OnCut(std::function<void(const QImage&)> takeCut);

private:
    ScreenController& m_screen;
    ImageCutter& m_cutter;
    QString m_panel;
};

} // namespace velmora
