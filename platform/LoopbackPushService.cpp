#include "LoopbackPushService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

Q_LOGGING_CATEGORY(lcPush, "velmora.push")

namespace velmora {

LoopbackPushService::LoopbackPushService(QUrl pollBase, QString deviceId, int pollIntervalMs, QObject* parent)
    : QObject(parent), m_base(std::move(pollBase)), m_deviceId(std::move(deviceId)),
      m_network(new QNetworkAccessManager(this))
{
    m_poll.setInterval(pollIntervalMs);
    connect(&m_poll, &QTimer::timeout, this, &LoopbackPushService::PollNow);
}

bool LoopbackPushService::Initialise(const QString&, const QString&, Handler received, Handler opened, QString* error)
{
    if (m_deviceId.isEmpty()) {
        *error = QStringLiteral("no device identifier");
        return false;
    }
    m_received = std::move(received);
    m_opened = std::move(opened);
    if (!m_poll.isActive())
        m_poll.start();
    return true;
}

void LoopbackPushService::SendTag(const QString& key, const QString&) { qCDebug(lcPush).noquote() << "tag" << key; }

void LoopbackPushService::IdsAvailable(IdsHandler handler)
{
    // The device identifier is both the service's user identifier and its push token here.
    QMetaObject::invokeMethod(this, [this, handler] { handler(m_deviceId, m_deviceId); }, Qt::QueuedConnection);
}

void LoopbackPushService::Open(const PushNotification& notification)
{
    if (m_opened)
        m_opened(notification);
}

void LoopbackPushService::PollNow()
{
    if (m_polling)
        return;
    QUrl url = m_base.resolved(QUrl(QStringLiteral("/push/poll")));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("device"), m_deviceId);
    query.addQueryItem(QStringLiteral("after"), QString::number(m_lastSeen));
    url.setQuery(query);
    m_polling = true;
    QNetworkReply* reply = m_network->get(QNetworkRequest(url));
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        m_polling = false;
        if (reply->error() != QNetworkReply::NoError)
            return;
        const QJsonArray list = QJsonDocument::fromJson(reply->readAll()).object().value(QLatin1String("notifications")).toArray();
        for (const QJsonValue& v : list) {
            const QJsonObject o = v.toObject();
            const qint64 id = o.value(QLatin1String("id")).toInteger();
            if (id <= m_lastSeen)
                continue;
            m_lastSeen = id;
            PushNotification n{o.value(QLatin1String("title")).toString(), o.value(QLatin1String("body")).toString(),
                               o.value(QLatin1String("additionalData")).toObject().toVariantMap()};
            if (m_received)
                m_received(n);
            emit notificationArrived(n.title, n.body, n.additionalData);
        }
    });
}

} // namespace velmora
