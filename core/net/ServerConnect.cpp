#include "net/ServerConnect.h"

#include "net/ConnectionState.h"

#include "state/AppDataConfig.h"
#include "state/Logging.h"
#include "state/SecureToken.h"
#include "state/Settings.h"
#include "time/Clock.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>

namespace velmora {

namespace {

// Gives a reply up once the whole request, sending and answer, has taken longer than the
// timeout, however the bytes trickle: a server that sends one byte now and then must not hold
// a screen's loader for ever. Its wait comes from the Clock, so that a test moves time past the
// timeout instead of sleeping; it dies with the reply.
class ReplyDeadline : public QObject {
public:
    ReplyDeadline(QNetworkReply* reply, int timeoutMs)
        : QObject(reply)
        , m_reply(reply)
    {
        if (timeoutMs <= 0)
            return;
        Clock::singleShot(this, timeoutMs, [this] {
            if (m_reply->isFinished())
                return;
            m_expired = true;
            m_reply->abort();
        });
    }
    bool expired() const { return m_expired; }

private:
    QNetworkReply* m_reply;
    bool m_expired = false;
};

} // namespace

// Tells the connection state what the outcome says of the server: an answer refused for its size
// still came from it.
void ServerConnect::noteReachability(
    const RequestResult& result, bool tooLarge, const Connection& request, QObject* owner, const Completion& completion)
{
    ConnectionState* state = ConnectionState::Instance();
    if (!state)
        return;
    if (result.ok() || tooLarge)
        state->noteAnswered();
    else
        state->noteUnreachable(request, owner, completion);
}

ServerConnect::ServerConnect()
    : m_ownNetwork(new QNetworkAccessManager(this))
{
    m_network = m_ownNetwork;
}

void ServerConnect::setNetwork(QNetworkAccessManager* network)
{
    m_network = network ? network : m_ownNetwork;
}

void ServerConnect::NewConnection(const QString& url, const Form& formData, bool usingHeaders, bool /*sendFiles*/)
{
    const Form::Encoded encoded = formData.encode();
    Connection c;
    c.request.setUrl(QUrl(url));
    c.timeoutMs = Settings::current().requestTimeoutMs;
    if (usingHeaders) {
        c.request.setRawHeader("Authorization", "Basic " + SecureToken::getToken().toUtf8());
        c.request.setRawHeader("Accept", "application/json");
        QByteArray contentType = encoded.contentType;
        contentType.replace('"', QByteArray());
        c.request.setRawHeader("Content-Type", contentType);
    }
    c.body = encoded.body;
    c.endpoint = c.request.url().path().section(QLatin1Char('/'), -1);
    connection = std::move(c);
}

void ServerConnect::Post(const QString& endpoint, const Form& form, QObject* owner, Completion completion)
{
    FormData = form;
    NewConnection(AppDataConfig::Instance()->UrlServer + endpoint, FormData, true, false);
    WaitForRequestWWW(connection, owner, std::move(completion));
}

void ServerConnect::WaitForRequestWWW(const Connection& request, QObject* owner, Completion completion)
{
    QNetworkReply* reply = m_network->post(request.request, request.body);
    // Counted down before the completion runs, and also when the screen that asked is gone.
    ++m_inFlight;
    QObject::connect(reply, &QNetworkReply::finished, this, [this] { --m_inFlight; });
    if (owner)
        QObject::connect(owner, &QObject::destroyed, reply, [reply] { reply->abort(); });
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    const QPointer<ReplyDeadline> deadline = new ReplyDeadline(reply, request.timeoutMs);
    QPointer<QObject> guard(owner);
    const bool owned = owner != nullptr;
    const auto tooLarge = std::make_shared<bool>(false);
    const auto sent = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [sent](qint64 bytesSent, qint64) {
        if (bytesSent > 0)
            *sent = true;
    });
    const qint64 limit = Settings::current().maxAnswerBytes;
    // An answer announced or arriving above the limit is given up before it is read whole.
    QObject::connect(
        reply, &QNetworkReply::downloadProgress, reply, [reply, tooLarge, limit](qint64 received, qint64 total) {
            if (*tooLarge || (received <= limit && total <= limit))
                return;
            *tooLarge = true;
            reply->abort();
        });

    QObject::connect(reply, &QNetworkReply::finished, owner ? owner : this,
        [this, reply, clock, request, deadline, guard, owned, tooLarge, sent, limit,
            completion = std::move(completion)] {
            const QString& endpoint = request.endpoint;
            const int timeoutMs = request.timeoutMs;
            reply->deleteLater();
            if (owned && !guard)
                return; // the screen that asked is gone
            RequestResult result;
            result.endpoint = endpoint;
            result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            result.sent = *sent || result.httpStatus != 0;
            // A reply given up on a timeout is closed: reading it would only log a Qt warning.
            result.body = reply->isOpen() && !*tooLarge ? reply->readAll() : QByteArray();
            if (*tooLarge)
                result.status = QStringLiteral("The answer is larger than %1 MB").arg(limit / double(1 << 20));
            else if (reply->error() == QNetworkReply::NoError && result.httpStatus < 400)
                result.status = QStringLiteral("ok");
            else if ((deadline && deadline->expired()) || reply->error() == QNetworkReply::OperationCanceledError)
                result.status = QStringLiteral("Request timed out after %1 s").arg(timeoutMs / 1000.0);
            else
                result.status = reply->errorString();
            qCInfo(lcHttp).noquote() << "POST" << endpoint << "->"
                                     << (result.httpStatus ? QString::number(result.httpStatus) : result.status)
                                     << QStringLiteral("(%1 ms)").arg(clock->elapsed());
            statusRequest = result.status;
            noteReachability(result, *tooLarge, request, guard, completion);
            if (completion)
                completion(result);
        });
}

} // namespace velmora
