#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QNetworkAccessManager;
class QTcpServer;
class QTcpSocket;

namespace velmora::test {

// One field of a posted form: a text field, or a file part with its file name and type.
struct FormPart {
    QString name;
    QByteArray value;
    QString fileName; // null for a text field
    QByteArray contentType;
    bool isFile() const { return !fileName.isNull(); }
    QString text() const { return QString::fromUtf8(value); }
};

// A request as it arrived on the wire.
struct CapturedRequest {
    QByteArray method;
    QByteArray path;
    QList<std::pair<QByteArray, QByteArray>> headers; // in the order received, names as sent
    QByteArray body;
    QList<FormPart> parts; // decoded from the body: URL-encoded or multipart/form-data

    // The value of the first header of that name (any letter case); null when absent.
    QByteArray header(QByteArrayView name) const;
    // Position of the header among the received ones; -1 when absent.
    qsizetype headerIndex(QByteArrayView name) const;
    // The first part of that name, if any.
    std::optional<FormPart> part(const QString& name) const;
    // Text of the first part of that name; null when absent.
    QString field(const QString& name) const;
    // The last path segment: the endpoint name.
    QByteArray endpoint() const;
};

// A scripted HTTP/1.1 server on 127.0.0.1 (a free port) for wire tests. It records every
// request and answers from a script: queued answers in order of arrival, or an answer kept
// for one endpoint; "hang" never answers. A request with no scripted answer gets 599.
//
//   LoopbackServer server;
//   server.reply(200, envelope("Success"));
//   ... post to server.baseUrl() + "LoginUser" ...
//   QVERIFY(server.waitForRequests(1));
//   server.requests().at(0).header("Authorization");
class LoopbackServer : public QObject {
    Q_OBJECT
public:
    explicit LoopbackServer(QObject* parent = nullptr);
    ~LoopbackServer() override;

    quint16 port() const;
    // http://127.0.0.1:<port>/api/Mobile/ : a base URL to which endpoint names are appended.
    QString baseUrl() const;

    void reply(int status, const QByteArray& body);
    void hang();
    // An answer for every request to that endpoint; takes precedence over the queue.
    void replyTo(const QByteArray& endpoint, int status, const QByteArray& body);
    // Every request to that endpoint is answered 200 with what the function makes of it (an
    // answer that depends on the fields sent).
    using Answerer = std::function<QByteArray(const CapturedRequest& request)>;
    void replyBy(const QByteArray& endpoint, Answerer answerer);
    // Every request to that endpoint is left without an answer, its connection open.
    void hangOn(const QByteArray& endpoint);
    // Every request to that endpoint waits, its connection open, until answerHeld() answers it:
    // an answer that comes after those of later requests.
    void holdOn(const QByteArray& endpoint);
    // Answers the oldest request held; false when none is waiting.
    bool answerHeld(int status, const QByteArray& body);
    // Every request to that endpoint gets the status line, the headers announcing the whole
    // body and half of it; then the connection is reset.
    void cutMidBody(const QByteArray& endpoint, int status, const QByteArray& body);
    // Every request to that endpoint gets the status line and the headers announcing the whole
    // body, and then only what trickle() lets out.
    void trickleOn(const QByteArray& endpoint, int status, const QByteArray& body);
    // Sends the next bytes of every trickling answer; returns once they have left.
    void trickle(qsizetype bytes);
    // Drops what was scripted for that endpoint.
    void forget(const QByteArray& endpoint);

    // Requests with nothing scripted are passed on, as they came, to another server (the base
    // URL its endpoint names follow) and its answer goes back through the filter, if any.
    using AnswerFilter = std::function<QByteArray(const QByteArray& answerBody)>;
    void forwardTo(const QString& baseUrl);
    // Passes the endpoint's requests on as above and changes the answers with the filter.
    void forwardThrough(const QByteArray& endpoint, AnswerFilter filter, const QString& baseUrl = QString());
    // Called around the server's own work on the thread it shares with the client.
    void setOwnWorkHooks(std::function<void()> begin, std::function<void()> end);
    // Requests passed on whose answer has not come back yet.
    int forwarding() const { return m_forwarding; }

    const QList<CapturedRequest>& requests() const { return m_requests; }
    // The requests to that endpoint, in order of arrival.
    QList<CapturedRequest> requestsTo(const QByteArray& endpoint) const;
    // How many requests to that endpoint have arrived.
    int requestCount(const QByteArray& endpoint) const;
    // The latest request to that endpoint, or null when none has arrived.
    const CapturedRequest* lastRequestTo(const QByteArray& endpoint) const;
    // Runs the event loop until that many requests have arrived, or the time is up.
    bool waitForRequests(int count, int timeoutMs = 5000);
    // Connections accepted so far that have been closed by the client.
    int closedByClient() const { return m_closedByClient; }

private:
    struct Answer {
        int status = 200;
        QByteArray body;
        bool hang = false;
        bool cut = false;
        bool hold = false;
        bool forward = false;
        bool trickle = false;
        AnswerFilter filter;
        Answerer answerer;
        QString forwardBase; // another server than forwardTo's
    };
    static void write(QTcpSocket* socket, int status, const QByteArray& body, qsizetype sent);
    void forward(QTcpSocket* socket, const CapturedRequest& request, const Answer& answer);
    void onConnection();
    void onReadable(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const CapturedRequest& request);

    QTcpServer* m_server = nullptr;
    QList<Answer> m_queue;
    QHash<QByteArray, Answer> m_byEndpoint;
    QList<CapturedRequest> m_requests;
    QList<QPointer<QTcpSocket>> m_held;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    struct Trickle {
        QPointer<QTcpSocket> socket;
        QByteArray rest;
    };
    QList<Trickle> m_trickles;
    int m_closedByClient = 0;
    QString m_forwardBase;
    QNetworkAccessManager* m_forwarder = nullptr;
    int m_forwarding = 0;
    std::function<void()> m_beginWork;
    std::function<void()> m_endWork;
};

// A base URL like baseUrl()'s on a port of 127.0.0.1 where nothing listens: a server that is
// down, whose connections are refused.
QString refusingBaseUrl();

// The JSON text of an envelope: Type, Message, Source and the named entries in order.
QByteArray envelope(
    const QString& type, const QString& message = QString(), const QList<std::pair<QString, QString>>& data = {});

} // namespace velmora::test
