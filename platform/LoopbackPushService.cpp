/*
 * Polls a server over HTTP for one device's notifications and passes each new one to a handler and
 * a signal. KeptIn restores the state from two files, Initialise stores the handlers and starts
 * the timer, and each tick runs PollNow, whose successful reply goes to Received. The highest id
 * received, m_lastSeen, links the rounds: it is sent with each request and filters the answer.
 * PollNow does nothing while the timer is idle, so Initialise must come first.
 */
#include "LoopbackPushService.h"

#include "PrivateFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>

Q_LOGGING_CATEGORY(lcPush, "velmora.push")

namespace velmora {

namespace {

// A file that is absent or cannot be opened reads as empty, which the callers take as nothing
// kept. Trimming keeps a trailing newline out of the identifier.
QByteArray readKept(const QString& path)
{
    KeepPrivate(path);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

QString keptDeviceId(const QString& path)
{
    const QString kept = QString::fromUtf8(readKept(path));
    if (!kept.isEmpty())
        return kept;
    // A failed write is only logged: the new identifier still serves this run.
    const QString id = LoopbackPushService::NewDeviceId();
    if (!WritePrivateFile(path, id.toUtf8()))
        qCWarning(lcPush).noquote() << "The device identifier could not be kept in" << path;
    return id;
}

} // namespace

QString LoopbackPushService::NewDeviceId()
{
    // Eight words of 4 bytes make 32 bytes, so the text has 64 hexadecimal digits.
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex());
}

std::unique_ptr<LoopbackPushService> LoopbackPushService::KeptIn(
    const QString& folder, QUrl pollBase, int pollIntervalMs)
{
    const QString deviceId = keptDeviceId(folder + QStringLiteral("/push-device-id"));
    auto service = std::make_unique<LoopbackPushService>(std::move(pollBase), deviceId, pollIntervalMs);
    service->m_lastSeenFile = folder + QStringLiteral("/push-last-seen");
    // Empty or non-numeric text converts to 0 and a negative number is raised to 0, so polling
    // then starts from the beginning.
    service->m_lastSeen = qMax<qint64>(0, readKept(service->m_lastSeenFile).toLongLong());
    return service;
}

LoopbackPushService::LoopbackPushService(QUrl pollBase, QString deviceId, int pollIntervalMs, QObject* parent)
    : QObject(parent)
    , m_base(std::move(pollBase))
    , m_deviceId(std::move(deviceId))
{
    m_poll.setInterval(pollIntervalMs);
    connect(&m_poll, &QTimer::timeout, this, &LoopbackPushService::PollNow);
}

QNetworkAccessManager* LoopbackPushService::network()
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    return m_network;
}

bool LoopbackPushService::Initialise(const QString&, const QString&, Handler received, Handler opened, QString* error)
{
    if (m_deviceId.isEmpty()) {
        *error = QStringLiteral("no device identifier");
        return false;
    }
    m_received = std::move(received);
    m_opened = std::move(opened);
    // Calling again while polling replaces the handlers but does not restart the current interval.
    if (!m_poll.isActive())
        m_poll.start();
    return true;
}

void LoopbackPushService::SendTag(const QString& key, const QString&)
{
    qCDebug(lcPush).noquote() << "tag" << key;
}

void LoopbackPushService::IdsAvailable(IdsHandler handler)
{
    // The device identifier is both the service's user identifier and its push token here.
    QMetaObject::invokeMethod(
        this, [this, handler] { handler(m_deviceId, m_deviceId); }, Qt::QueuedConnection);
}

void LoopbackPushService::Stop()
{
    // With the timer stopped first, PollNow refuses new requests. abort() then finishes the reply
    // with an error, so its lambda releases it without calling Received.
    m_poll.stop();
    if (m_pending)
        m_pending->abort(); // an answer on its way is not shown after the logout
}

void LoopbackPushService::Open(const PushNotification& notification)
{
    if (m_opened)
        m_opened(notification);
}

void LoopbackPushService::PollNow()
{
    // One request at a time: a tick during a slow answer is skipped, otherwise two requests would
    // ask from the same m_lastSeen.
    if (!m_poll.isActive() || m_pending)
        return;
    // The leading slash replaces any path in m_base rather than extending it.
    QUrl url = m_base.resolved(QUrl(QStringLiteral("/push/poll")));
    // Every value fully percent-encoded: QUrlQuery would leave a "+" that servers read as a space.
    url.setQuery(QStringLiteral("device=") + QString::fromLatin1(QUrl::toPercentEncoding(m_deviceId))
            + QStringLiteral("&after=") + QString::number(m_lastSeen),
        QUrl::StrictMode);
    QNetworkRequest request(url);
    // The source is asked at each poll, so a changed token is used from the next request on.
    if (m_token)
        request.setRawHeader("Authorization", "Basic " + m_token().toUtf8());
    QNetworkReply* reply = network()->get(request);
    m_pending = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        m_pending = nullptr;
        // A failed poll leaves m_lastSeen alone, so the next tick asks for the same range again.
        if (reply->error() == QNetworkReply::NoError)
            Received(reply->readAll());
    });
}

void LoopbackPushService::Received(const QByteArray& answer)
{
    const qint64 seenBefore = m_lastSeen;
    // Malformed JSON or a missing list ends up as an empty array, and nothing is delivered.
    const QJsonArray list = QJsonDocument::fromJson(answer).object().value(QLatin1String("notifications")).toArray();
    for (const QJsonValue& v : list) {
        const QJsonObject o = v.toObject();
        const qint64 id = o.value(QLatin1String("id")).toInteger();
        // The mark rises within the loop, so ids must come in ascending order: from 5, the list 5,
        // 6, 8 delivers 6 and 8 and leaves 8. A missing id reads as 0 and is skipped.
        if (id <= m_lastSeen)
            continue;
        m_lastSeen = id;
        PushNotification n { o.value(QLatin1String("title")).toString(), o.value(QLatin1String("body")).toString(),
            o.value(QLatin1String("additionalData")).toObject().toVariantMap() };
        if (m_received)
            m_received(n);
        emit notificationArrived(n.title, n.body, n.additionalData);
    }
    // Written once per answer and only if the mark moved. If the write fails, this run still goes
    // on from the new mark.
    if (m_lastSeen != seenBefore && !m_lastSeenFile.isEmpty()
        && !WritePrivateFile(m_lastSeenFile, QByteArray::number(m_lastSeen)))
        qCWarning(lcPush).noquote() << "The last notification seen could not be kept in" << m_lastSeenFile;
}

} // namespace velmora
