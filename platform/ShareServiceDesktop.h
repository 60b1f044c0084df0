#pragma once

#include "platform/ShareService.h"

#include <QObject>
#include <QUrl>

#include <functional>

namespace velmora {

// Sharing on the desktop, where there is neither a share sheet nor a WhatsApp app.
//
// WhatsApp: the web address https://wa.me/?text=<text> opens in the browser. The address
// cannot carry a picture, so the picture is saved (as below) for the user to attach.
//
// Share sheet: the window's ShareSheet dialog. The app exposes this object to the view (context
// property `shareSheet`); a share copies the text to the clipboard, saves the picture as PNG in
// the user's Pictures folder under Velmora/, and raises shareRequested() for the dialog, which
// shows text, picture and `notice` (what was copied and where the picture went). Without a
// dialog listening, a share fails with "no share sheet to show".
//
// Answers always arrive on a later turn of the event loop, never inside the call.
class DesktopShareService : public QObject, public ShareService {
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY requestChanged)
    Q_PROPERTY(QUrl pictureUrl READ pictureUrl NOTIFY requestChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY requestChanged)

public:
    using Opener = std::function<bool(const QUrl&)>;

    explicit DesktopShareService(QObject* parent = nullptr);
    ~DesktopShareService() override;

    void Share(const QString& text, const QImage& picture, Done done) override;
    void ShareWhatsApp(const QString& text, const QImage& picture, Done done) override;

    // The shown share: its text, its saved picture (empty without one) and the notice.
    QString text() const { return m_text; }
    QUrl pictureUrl() const { return m_pictureUrl; }
    QString notice() const { return m_notice; }

    // https://wa.me/?text= followed by the text, every byte outside A-Z a-z 0-9 - . _ ~
    // percent-encoded as UTF-8.
    static QUrl WhatsAppAddress(const QString& text);

    // Where pictures are saved: <Pictures>/Velmora by default.
    static QString DefaultPicturesFolder();
    QString picturesFolder() const { return m_picturesFolder; }
    void setPicturesFolder(const QString& folder) { m_picturesFolder = folder; }
    // Saves the picture as a PNG of a new name in the folder; the path, or empty with the error.
    QString SavePicture(const QImage& picture, QString* error) const;

    // How addresses are opened: QDesktopServices::openUrl unless replaced.
    void setOpener(Opener opener) { m_open = std::move(opener); }

signals:
    // A share is waiting for the dialog to show it.
    void shareRequested();
    void requestChanged();

private:
    void answerLater(Done done, bool ok, const QString& error);

    QString m_text;
    QUrl m_pictureUrl;
    QString m_notice;
    QString m_picturesFolder;
    Opener m_open;
};

} // namespace velmora
