/*
 * Plays an HTTP server on the local machine whose answers a test scripts beforehand.
 * onConnection() gives each socket a buffer, onReadable() cuts complete requests out of it,
 * records them and passes them to respond(), which picks the scripted answer and the way to send
 * it. Answers set for an endpoint stay until replaced or forgotten, while queued ones are used
 * once, in order. Everything runs on the event loop of the owning thread, so a test must keep that
 * loop turning while it waits for a request. Request contents are also handed to the log audit.
 */
#include "LoopbackServer.h"

#include "LogAudit.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <algorithm>

#include <sys/socket.h>

namespace velmora::test {

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// application/x-www-form-urlencoded: '+' is a space, %XX a byte, both in names and values.
QByteArray formDecode(QByteArray text)
{
    // The order matters: decoding first would turn %2B into a plus and then into a space.
    // "a+b%2Bc" must become "a b+c".
    text.replace('+', ' ');
    return QByteArray::fromPercentEncoding(text);
}

QList<FormPart> parseUrlEncoded(const QByteArray& body)
{
    QList<FormPart> parts;
    if (body.isEmpty())
        return parts;
    // A pair without '=' becomes a field with an empty value: "a=1&b" gives a with "1" and b with
    // nothing. Splitting comes before decoding, so an encoded & or = stays inside its value.
    for (const QByteArray& pair : body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        FormPart part;
        part.name = QString::fromUtf8(formDecode(eq < 0 ? pair : pair.left(eq)));
        part.value = eq < 0 ? QByteArray() : formDecode(pair.mid(eq + 1));
        parts.append(part);
    }
    return parts;
}

// The value of a parameter such as name="x" or boundary=y in a header value.
QByteArray parameter(const QByteArray& headerValue, const QByteArray& key)
{
    for (QByteArray piece : headerValue.split(';')) {
        piece = piece.trimmed();
        // The piece must begin with the key, otherwise a search for name would also hit
        // filename="x".
        if (!piece.startsWith(key + '='))
            continue;
        QByteArray value = piece.mid(key.size() + 1);
        // The size check keeps a lone quote from being taken for both the opening and the closing
        // one.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

// Walks from delimiter to delimiter. At the top of each round the position is at the "--" of a
// delimiter, and a part's value runs from the blank line after its headers to the CRLF before the
// next delimiter.
QList<FormPart> parseMultipart(const QByteArray& body, const QByteArray& boundary)
{
    QList<FormPart> parts;
    const QByteArray delimiter = "--" + boundary;
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        at += delimiter.size();
        if (body.mid(at, 2) == "--")
            break; // closing delimiter
        at += 2; // CRLF after the delimiter
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", at);
        const qsizetype next = body.indexOf("\r\n" + delimiter, at);
        // A body that breaks off ends the parsing, and the parts read up to there are kept.
        if (headersEnd < 0 || next < 0)
            break;
        FormPart part;
        for (const QByteArray& line : body.mid(at, headersEnd - at).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            const qsizetype colon = trimmed.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = trimmed.left(colon).trimmed().toLower();
            const QByteArray value = trimmed.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                part.name = QString::fromUtf8(parameter(value, "name"));
                if (value.contains("filename="))
                    part.fileName = QString::fromUtf8(parameter(value, "filename"));
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        // The 4 is the blank line's CRLFCRLF; the CRLF in front of the next delimiter belongs to
        // the delimiter and stays out of the value.
        part.value = body.mid(headersEnd + 4, next - headersEnd - 4);
        parts.append(part);
        // Skips that CRLF, so the position is again at the delimiter itself.
        at = next + 2;
    }
    return parts;
}

// Only the type is lowercased. The boundary is read from the untouched header, because it must
// match the body byte for byte. Other types, such as JSON, give no parts and are found in the
// request's body.
QList<FormPart> parseForm(const QByteArray& contentType, const QByteArray& body)
{
    const QByteArray type = contentType.split(';').first().trimmed().toLower();
    if (type == "application/x-www-form-urlencoded")
        return parseUrlEncoded(body);
    if (type == "multipart/form-data")
        return parseMultipart(body, parameter(contentType, "boundary"));
    return {};
}

} // namespace

// A missing header gives a null array, which onReadable() uses to see that Transfer-Encoding was
// not sent.
QByteArray CapturedRequest::header(QByteArrayView name) const
{
    const qsizetype i = headerIndex(name);
    return i < 0 ? QByteArray() : headers.at(i).second;
}

// Names are compared without regard to case, and the first of several equal headers wins. The
// index follows the order of arrival; -1 means the header is missing.
qsizetype CapturedRequest::headerIndex(QByteArrayView name) const
{
    for (qsizetype i = 0; i < headers.size(); ++i) {
        if (headers.at(i).first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// With repeated names the first part is returned.
std::optional<FormPart> CapturedRequest::part(const QString& name) const
{
    for (const FormPart& p : parts) {
        if (p.name == name)
            return p;
    }
    return std::nullopt;
}

// A missing field reads as an empty string; part() tells it apart from one sent empty.
QString CapturedRequest::field(const QString& name) const
{
    const auto p = part(name);
    return p ? p->text() : QString();
}

// For "/api/Mobile/LoginUser?x=a/b" this gives "LoginUser". The query goes first, since a slash in
// it would otherwise be taken for the last one of the path.
QByteArray CapturedRequest::endpoint() const
{
    const QByteArray clean = path.split('?').first();
    return clean.mid(clean.lastIndexOf('/') + 1);
}

LoopbackServer::LoopbackServer(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    // Port 0 lets the system choose a free port, so test programs can run side by side. Without a
    // port no test could go on, so a failure ends the program.
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        qFatal("loopback server cannot listen: %s", qPrintable(m_server->errorString()));
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackServer::onConnection);
}

LoopbackServer::~LoopbackServer()
{
    // abort() emits disconnected at once, and the handler for it removes the socket from
    // m_buffers. Disconnecting first keeps the map unchanged during this loop.
    for (auto it = m_buffers.keyBegin(); it != m_buffers.keyEnd(); ++it) {
        (*it)->disconnect(this);
        (*it)->abort();
    }
}

quint16 LoopbackServer::port() const
{
    return m_server->serverPort();
}

// The trailing slash is needed, as the endpoint's name is appended directly.
QString LoopbackServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/api/Mobile/").arg(port());
}

// Queued for the next request whose endpoint has no answer of its own.
void LoopbackServer::reply(int status, const QByteArray& body)
{
    logAudit::learnFromAnswer(body);
    m_queue.append({ status, body, false });
}

void LoopbackServer::hang()
{
    // The status is never sent, because respond() returns before writing anything.
    m_queue.append({ 0, {}, true });
}

void LoopbackServer::hangOn(const QByteArray& endpoint)
{
    m_byEndpoint.insert(endpoint, { 0, {}, true });
}

// The header announces the full length but only half the body follows before the connection is
// reset: of 10 bytes, 5 are written.
void LoopbackServer::cutMidBody(const QByteArray& endpoint, int status, const QByteArray& body)
{
    Answer answer { status, body };
    answer.cut = true;
    m_byEndpoint.insert(endpoint, answer);
}

// respond() sends just the head for such an answer; the body then leaves in the portions that
// trickle() is told to send.
void LoopbackServer::trickleOn(const QByteArray& endpoint, int status, const QByteArray& body)
{
    Answer answer { status, body };
    answer.trickle = true;
    m_byEndpoint.insert(endpoint, answer);
}

// Sends the next portion to each waiting socket. With a 10-byte body, three calls of trickle(4)
// send 4, 4 and 2 bytes, and further calls send nothing. Sockets that are gone are skipped.
void LoopbackServer::trickle(qsizetype bytes)
{
    for (Trickle& t : m_trickles) {
        if (!t.socket || t.rest.isEmpty())
            continue;
        t.socket->write(t.rest.left(bytes));
        t.rest.remove(0, bytes);
        // Pushes the portion out now, so it leaves even if the test does not return to the event
        // loop.
        t.socket->flush();
        t.socket->waitForBytesWritten(1000);
    }
}

// Later requests to the endpoint fall back to the queue, then to forwarding, then to the 599
// answer.
void LoopbackServer::forget(const QByteArray& endpoint)
{
    m_byEndpoint.remove(endpoint);
}

// Requests are recorded as usual but wait unanswered until answerHeld() is called, so a test can
// look at the client in between.
void LoopbackServer::holdOn(const QByteArray& endpoint)
{
    Answer answer;
    answer.hold = true;
    m_byEndpoint.insert(endpoint, answer);
}

QList<CapturedRequest> LoopbackServer::requestsTo(const QByteArray& endpoint) const
{
    QList<CapturedRequest> out;
    for (const CapturedRequest& request : m_requests) {
        if (request.endpoint() == endpoint)
            out.append(request);
    }
    return out;
}

int LoopbackServer::requestCount(const QByteArray& endpoint) const
{
    return int(std::count_if(m_requests.cbegin(), m_requests.cend(),
        [&](const CapturedRequest& request) { return request.endpoint() == endpoint; }));
}

// The pointer leads into m_requests, and a later request may move that list: copy what is needed
// before the event loop runs again. Null means there was no such request.
const CapturedRequest* LoopbackServer::lastRequestTo(const QByteArray& endpoint) const
{
    for (qsizetype i = m_requests.size() - 1; i >= 0; --i) {
        if (m_requests.at(i).endpoint() == endpoint)
            return &m_requests.at(i);
    }
    return nullptr;
}

// Answers the oldest held request whose client is still connected and drops those that have gone
// away. One call answers one request; false means nobody was left to answer.
bool LoopbackServer::answerHeld(int status, const QByteArray& body)
{
    while (!m_held.isEmpty()) {
        const QPointer<QTcpSocket> socket = m_held.takeFirst();
        if (socket && socket->state() == QAbstractSocket::ConnectedState) {
            write(socket, status, body, body.size());
            return true;
        }
    }
    return false;
}

// The hooks enclose the server's own work on the thread, so that a stall measurement can leave it
// out. Either may be empty.
void LoopbackServer::setOwnWorkHooks(std::function<void()> begin, std::function<void()> end)
{
    m_beginWork = std::move(begin);
    m_endWork = std::move(end);
}

// Applies to requests with neither an endpoint answer nor a queued one. An empty address turns
// this fallback off again.
void LoopbackServer::forwardTo(const QString& baseUrl)
{
    m_forwardBase = baseUrl;
    if (!m_forwarder)
        m_forwarder = new QNetworkAccessManager(this);
}

// Forwards this endpoint even while other answers are queued, and lets the filter change the body
// on its way back. With an empty baseUrl the address given to forwardTo() is used.
void LoopbackServer::forwardThrough(const QByteArray& endpoint, AnswerFilter filter, const QString& baseUrl)
{
    if (!m_forwarder)
        m_forwarder = new QNetworkAccessManager(this);
    Answer answer;
    answer.forward = true;
    answer.filter = std::move(filter);
    answer.forwardBase = baseUrl;
    m_byEndpoint.insert(endpoint, answer);
}

void LoopbackServer::replyTo(const QByteArray& endpoint, int status, const QByteArray& body)
{
    logAudit::learnFromAnswer(body);
    m_byEndpoint.insert(endpoint, { status, body, false });
}

// Counts all requests in m_requests, not just new ones: with two already there, waiting for two
// returns at once and waiting for one more means asking for three.
bool LoopbackServer::waitForRequests(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (m_requests.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return m_requests.size() >= count;
}

void LoopbackServer::onConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        m_buffers.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (m_buffers.remove(socket))
                ++m_closedByClient;
            // The socket is still emitting this signal, so its deletion has to wait for the event
            // loop.
            socket->deleteLater();
        });
    }
}

void LoopbackServer::onReadable(QTcpSocket* socket)
{
    if (m_beginWork)
        m_beginWork();
    // The function has several ways out, and the guard runs the end hook on each of them.
    const auto ended = qScopeGuard([this] {
        if (m_endWork)
            m_endWork();
    });
    // A request may arrive in pieces, so bytes are gathered per connection until one is complete.
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    // Several requests may follow one another on a kept-alive connection.
    for (;;) {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        CapturedRequest request;
        // Splitting at the line feed leaves a carriage return on each line, which the trimming
        // below takes off.
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        // value() gives an empty array when the request line has too few words, where at() would
        // assert.
        request.method = requestLine.value(0);
        request.path = requestLine.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            request.headers.append({ line.left(colon).trimmed(), line.mid(colon + 1).trimmed() });
            if (request.headers.last().first.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = request.headers.last().second.toLongLong();
        }
        // The body's end is known only from Content-Length, so a chunked body would be misread as
        // the next request.
        if (!request.header("Transfer-Encoding").isNull())
            qFatal("loopback server: chunked request bodies are not supported");
        // The 4 is the blank line after the head: a head of 100 bytes with a length of 20 needs
        // 124 bytes in the buffer.
        if (buffer.size() < headEnd + 4 + length)
            return; // the body is still on its way
        request.body = buffer.mid(headEnd + 4, length);
        // Takes out exactly one request; what follows it is the start of the next.
        buffer.remove(0, headEnd + 4 + length);
        request.parts = parseForm(request.header("Content-Type"), request.body);
        logAudit::learnFromRequest(request);
        m_requests.append(request);
        respond(socket, request);
    }
}

// The function is called anew for each request and supplies the body, so an answer can depend on
// what was sent. The status stays at Answer's default.
void LoopbackServer::replyBy(const QByteArray& endpoint, Answerer answerer)
{
    Answer answer;
    answer.answerer = std::move(answerer);
    m_byEndpoint.insert(endpoint, answer);
}

void LoopbackServer::respond(QTcpSocket* socket, const CapturedRequest& request)
{
    // An unscripted request gets a 599 at once, so a forgotten answer shows as an error and not as
    // a timeout.
    Answer answer { 599, QByteArrayLiteral("no scripted answer"), false };
    // An answer for the endpoint comes before the queue and leaves it untouched. Forwarding is
    // reached only when both have nothing.
    if (const auto it = m_byEndpoint.constFind(request.endpoint()); it != m_byEndpoint.constEnd())
        answer = it.value();
    else if (!m_queue.isEmpty())
        answer = m_queue.takeFirst();
    else if (!m_forwardBase.isEmpty())
        answer.forward = true;
    if (answer.answerer)
        answer.body = answer.answerer(request);
    if (answer.hang)
        return; // the connection stays open and silent until the client gives up
    if (answer.hold) {
        m_held.append(socket);
        return;
    }
    if (answer.forward) {
        forward(socket, request, answer);
        return;
    }
    if (answer.trickle) {
        // Sends the head alone, with the full Content-Length, so the client knows more is to come.
        write(socket, answer.status, answer.body, 0);
        m_trickles.append({ socket, answer.body });
        return;
    }
    if (!answer.cut) {
        write(socket, answer.status, answer.body, answer.body.size());
        return;
    }
    write(socket, answer.status, answer.body, answer.body.size() / 2);
    // abort() throws away what is still buffered, so the first half has to be handed to the system
    // before it.
    socket->flush();
    // No lingering: the close resets the connection instead of ending it in order.
    const linger reset { 1, 0 };
    ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    socket->abort();
}

// Content-Length states the whole body even when fewer bytes are sent. That difference is what
// makes a cut or trickled answer look incomplete to the client.
void LoopbackServer::write(QTcpSocket* socket, int status, const QByteArray& body, qsizetype sent)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    out += "Content-Type: application/json; charset=utf-8\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += "Connection: keep-alive\r\n\r\n";
    out += body.left(sent);
    socket->write(out);
}

// Sends the request on as a POST to the same endpoint name under the other address and passes the
// answer back when it arrives. The server goes on taking requests meanwhile.
void LoopbackServer::forward(QTcpSocket* socket, const CapturedRequest& request, const Answer& answer)
{
    const QString base = answer.forwardBase.isEmpty() ? m_forwardBase : answer.forwardBase;
    QNetworkRequest onward(QUrl(base + QString::fromUtf8(request.endpoint())));
    for (const auto& [name, value] : request.headers) {
        const QByteArray lower = name.toLower();
        // The remaining headers, such as Host and Content-Length, belong to the first connection;
        // the network manager sets its own for the new one.
        if (lower == "authorization" || lower == "content-type" || lower == "accept")
            onward.setRawHeader(name, value);
    }
    QNetworkReply* reply = m_forwarder->post(onward, request.body);
    // The client may hang up before the answer comes; the guarded pointer then turns null and
    // nothing is written.
    QPointer<QTcpSocket> client(socket);
    ++m_forwarding;
    // The filter is copied into the handler, because the answer it comes from is gone by the time
    // the reply finishes.
    connect(reply, &QNetworkReply::finished, this, [this, reply, client, filter = answer.filter] {
        reply->deleteLater();
        --m_forwarding;
        if (m_beginWork)
            m_beginWork();
        const auto ended = qScopeGuard([this] {
            if (m_endWork)
                m_endWork();
        });
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        QByteArray body = reply->readAll();
        // Learns from the body as received, so codes that the filter takes out are known to the
        // audit too.
        logAudit::learnFromAnswer(body);
        if (filter)
            body = filter(body);
        // The status is 0 when no HTTP answer came, for instance after a refused connection; the
        // client then sees a 502.
        if (client && client->state() == QAbstractSocket::ConnectedState)
            write(client, status ? status : 502, body, body.size());
    });
}

// Builds the answer format the client expects, with values as strings. The pair AccessCode and
// K7M2QX becomes {"Name":"AccessCode","Value":"K7M2QX"} in Data. Order and repeated names are
// kept, which an object keyed by name could not do.
QByteArray envelope(const QString& type, const QString& message, const QList<std::pair<QString, QString>>& data)
{
    QJsonArray entries;
    for (const auto& [name, value] : data)
        entries.append(QJsonObject { { QStringLiteral("Name"), name }, { QStringLiteral("Value"), value } });
    const QJsonObject obj { { QStringLiteral("Type"), type }, { QStringLiteral("Message"), message },
        { QStringLiteral("Source"), QStringLiteral("loopback") }, { QStringLiteral("Data"), entries } };
    return QJsonDocument(obj).toJson(QJsonDocument::Compact);
}

// Takes a free port from the system and closes it again, so a connection to it is refused at once
// as long as no other program listens there.
QString refusingBaseUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/api/Mobile/").arg(port);
}

} // namespace velmora::test
