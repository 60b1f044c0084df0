#pragma once

#include "net/Form.h"
#include "state/Singleton.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QNetworkAccessManager;

namespace velmora {

// A request built by NewConnection and not yet sent.
struct Connection {
    QNetworkRequest request;
    QByteArray body;
    QString endpoint; // the last path segment, for the log
    int timeoutMs = 0; // given up after this long without any byte either way (0: never)
};

// A finished request as handed to its completion.
struct RequestResult {
    QString status; // "ok", or the transport or HTTP error text
    int httpStatus = 0; // 0 when no HTTP answer arrived
    QByteArray body;
    QString endpoint;
    bool sent = false; // bytes of the request left for the server (its connection was made)
    bool ok() const { return status == QLatin1String("ok"); }
    QString bodyText() const { return QString::fromUtf8(body); }
    // No answer, and nothing of the request ever left (refused, no route, host not found): the
    // server cannot have acted on it, so it may be sent again.
    bool neverReachedServer() const { return !ok() && httpStatus == 0 && !sent; }
};

using Completion = std::function<void(const RequestResult&)>;

// The one client of the server API: builds form POSTs with the authorization token and runs
// them with a completion bound to an owner. When the owner dies the request is aborted and its
// completion never runs.
class ServerConnect : public QObject, public Singleton<ServerConnect> {
    Q_OBJECT
    friend class Singleton<ServerConnect>;

public:
    Form FormData;
    Connection connection;
    QString statusRequest;

    // Creates the POST of the form to the address and keeps it in `connection`. With
    // usingHeaders it carries, in this order, Authorization, Accept and the form's content type
    // (every double quote removed). sendFiles has no effect.
    void NewConnection(const QString& url, const Form& formData, bool usingHeaders, bool sendFiles);

    // Sends the request; when it ends, sets statusRequest and calls the completion, unless the
    // owner has been destroyed by then (the request is aborted with it).
    void WaitForRequestWWW(const Connection& request, QObject* owner, Completion completion);

    // The usual three steps: the form becomes FormData, NewConnection(UrlServer + endpoint),
    // WaitForRequestWWW(connection).
    void Post(const QString& endpoint, const Form& form, QObject* owner, Completion completion);

    // Requests sent whose answer has not been handled yet.
    int requestsInFlight() const { return m_inFlight; }

    QNetworkAccessManager* network() const { return m_network; }
    // Tests may put a recording network in place; the caller keeps ownership.
    void setNetwork(QNetworkAccessManager* network);

private:
    ServerConnect();
    void noteReachability(const RequestResult& result, bool tooLarge, const Connection& request, QObject* owner,
        const Completion& completion);
    QNetworkAccessManager* m_network = nullptr;
    QNetworkAccessManager* m_ownNetwork = nullptr;
    int m_inFlight = 0;
};

} // namespace velmora
