/*
 * Downloads pictures into widgets through one shared network manager. Each request ties its reply
 * to the widget: destroying the widget aborts the download, and the answer is written to the
 * widget only when it is still there and the reply came without an error and decodes as an image.
 */
#include "ui/UtilsCommon.h"

#include "state/Logging.h"
#include "ui/Widget.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>

namespace velmora {

UtilsCommon::UtilsCommon()
    : m_network(new QNetworkAccessManager(this))
{
}

void UtilsCommon::HandlePlayTweenAlpha(Widget* obj, bool show)
{
    if (obj)
        obj->setShown(show);
}

void UtilsCommon::GetTextureWWW(const QString& url, Widget* contentImage)
{
    GetTextureWWW(url, contentImage, {});
}

void UtilsCommon::GetTextureWWW(const QString& url, Widget* contentImage, std::function<void(const QImage&)> onPicture)
{
    QNetworkRequest request { QUrl(url) };
    QNetworkReply* reply = m_network->get(request);
    QPointer<Widget> target(contentImage);
    // abort() emits finished as well, here during the widget's destruction. target is already null
    // then, so the handler only releases the reply.
    if (contentImage)
        connect(contentImage, &QObject::destroyed, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::finished, contentImage ? static_cast<QObject*>(contentImage) : this,
        [reply, target, url, onPicture = std::move(onPicture)] {
            reply->deleteLater();
            if (!target)
                return;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // A url that is not HTTP has no status code, so toInt() gives 0 and error() alone
            // decides.
            if (reply->error() != QNetworkReply::NoError || status >= 400) {
                qCWarning(lcHttp).noquote()
                    << QStringLiteral("Error www: ") + reply->errorString() + QStringLiteral(" url: ") + url;
                return;
            }
            QImage picture;
            if (!picture.loadFromData(reply->readAll())) {
                qCWarning(lcHttp).noquote() << QStringLiteral("Exception: ")
                        + QStringLiteral("the answer is not a picture") + QStringLiteral(" url: ") + url;
                return;
            }
            target->setPicture(picture);
            if (onPicture)
                onPicture(picture);
        });
}

} // namespace velmora
