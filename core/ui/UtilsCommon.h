#pragma once

#include "state/Singleton.h"

#include <QObject>
#include <QString>

#include <functional>

class QNetworkAccessManager;

namespace velmora {

class Widget;

// Screen utilities shared by every screen: fades, picture downloads.
class UtilsCommon : public QObject, public Singleton<UtilsCommon> {
    Q_OBJECT
    friend class Singleton<UtilsCommon>;

public:
    // Shows or hides the widget; the view plays its fade.
    void HandlePlayTweenAlpha(Widget* obj, bool show);

    // Downloads a picture with a plain GET (none of the API headers) into the widget. A failure
    // is logged and leaves the widget's picture as it was. The download ends with the widget.
    void GetTextureWWW(const QString& url, Widget* contentImage);
    // The same, handing the picture to onPicture once it is in the widget (for the caches).
    void GetTextureWWW(const QString& url, Widget* contentImage, std::function<void(const QImage&)> onPicture);

    QNetworkAccessManager* network() const { return m_network; }

private:
    UtilsCommon();
    QNetworkAccessManager* m_network;
};

} // namespace velmora
