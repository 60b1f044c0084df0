#pragma once

#include <QImage>
#include <QString>

#include <functional>

namespace velmora {

class ImageCutter;
class ScreenController;

// A screen's cropper panel: a picture goes into the screen's cutter and opens the panel named
// `panel`; whoever opened it says what each cut picture becomes (a PhotoPart that crops).
// The cutter's Cancel closes the panel and changes nothing else.
//
//   ImageCutter m_cutter;                   // members of the screen's controller, in this order
//   CutterPanel m_cutterPanel { *this, m_cutter, "pnlUserCutter" };
//   PhotoPart m_profilePhoto { this, [this](const QImage& cut) { ... m_cutterPanel.Close(); } };
//   m_profilePhoto.CropWith(m_cutterPanel);
class CutterPanel {
public:
    CutterPanel(ScreenController& screen, ImageCutter& cutter, QString panel);

    // The picture into the cutter, then the panel shown; from now on each cut hands its picture
    // to `takeCut` while the screen lives (a cut that names no picture widget is dropped).
    void Open(const QImage& picture, std::function<void(const QImage&)> takeCut);
    void Close();
    bool IsOpen() const;
    // The back key's first step: closes an open panel and says whether it was open.
    bool CloseIfOpen();

private:
    ScreenController& m_screen;
    ImageCutter& m_cutter;
    QString m_panel;
    std::function<void(const QImage&)> m_takeCut;
};

} // namespace velmora
