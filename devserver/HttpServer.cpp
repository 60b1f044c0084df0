#include "HttpServer.h"
#include "IdentityProvider.h"

#include "ApiRegistry.h"
#include "Auth.h"
#include "Endpoints.h"
#include "Envelope.h"
#include "FormReader.h"
#include "Log.h"
#include "Media.h"
#include "ServerContext.h"

#include <QElapsedTimer>
#include <QFile>

#include <sys/socket.h>

namespace velmora::devserver {

namespace {

// Connections the kernel keeps waiting for their accept. The library asks for 5: a few hundred
// phones that each open a connection per request overflow that at once, and every connection
// refused there is tried again by its client a whole second later.
constexpr int kListenBacklog = 1024;
constexpr time_t kKeepAliveSeconds = 2;
const char* const kJsonType = "application/json; charset=utf-8";

bool isApiPath(const std::string& path)
{
    return path.rfind("/api/Mobile", 0) == 0;
}

// Also a request whose line the library could not parse, judged by its raw target.
bool isApiRequest(const httplib::Request& req)
{
    return req.path.empty() ? GuardedServer::rawTargetStartsWith("/api/Mobile") : isApiPath(req.path);
}

// A Content-Length that is a plain decimal number no larger than the body taken. A request that
// may carry a body says how long it is (or sends it chunked): the library would otherwise read
// it to the end of the connection.
bool acceptableLength(const httplib::Request& req)
{
    const size_t count = req.get_header_value_count("Content-Length");
    if (count == 0)
        return req.has_header("Transfer-Encoding")
            || (req.method != "POST" && req.method != "PUT" && req.method != "PATCH");
    const std::string first = req.get_header_value("Content-Length");
    for (size_t i = 1; i < count; ++i) {
        if (req.get_header_value("Content-Length", i) != first)
            return false;
    }
    if (first.empty() || first.size() > 12 || first.find_first_not_of("0123456789") != std::string::npos)
        return false;
    return std::stoull(first) <= HttpServer::kMaxBody;
}

// Endpoint names come from the path; keep the log and the message readable.
QString printable(const std::string& text)
{
    QString out = QString::fromUtf8(text.data(), qsizetype(std::min<size_t>(text.size(), 80)));
    for (QChar& c : out) {
        if (!c.isPrint())
            c = QLatin1Char('?');
    }
    return out;
}

void answer(httplib::Response& res, const ResponseAPI& envelope)
{
    res.status = 200;
    const QByteArray body = Envelope::serialize(envelope);
    res.set_content(body.constData(), size_t(body.size()), kJsonType);
}

QString outcome(const ResponseAPI& envelope)
{
    return envelope.IsSuccess() ? envelope.Type
                                : envelope.Type + QStringLiteral(" \"") + envelope.Message + QLatin1Char('"');
}

} // namespace

HttpServer::HttpServer(
    Database& db, const Auth& auth, const ApiRegistry& api, ServerContext& context, ConnectionLimits limits)
    : m_db(db)
    , m_auth(auth)
    , m_api(api)
    , m_context(context)
    , m_server(limits)
{
    m_server.set_keep_alive_timeout(kKeepAliveSeconds);
    // SO_REUSEADDR only: the library's default also sets SO_REUSEPORT, which would let a second
    // server share the port of a running one instead of failing to start.
    m_server.set_socket_options([this](socket_t sock) {
        const int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        m_listeningSocket = sock;
    });
    m_server.set_payload_max_length(kMaxBody);
    // An absurd or too large length is refused before a byte of the body is read, and the
    // connection ends with the answer.
    m_server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        if (acceptableLength(req))
            return httplib::Server::HandlerResponse::Unhandled;
        GuardedServer::closeAfterThisAnswer();
        if (isApiPath(req.path)) {
            ResponseAPI envelope = Envelope::error(
                QStringLiteral("La solicitud pasa de %1 MB o no dice su longitud").arg(kMaxBody / (1024 * 1024)));
            envelope.Source = QStringLiteral("velmora-devserver");
            answer(res, envelope);
        } else {
            res.status = 413;
            res.set_content("{\"error\":\"the body is too large or its length is missing or not valid\"}", kJsonType);
        }
        Log::request(QStringLiteral("%1 %2 -> refused, Content-Length %3")
                         .arg(QString::fromStdString(req.method), printable(req.path),
                             printable(req.get_header_value("Content-Length"))));
        return httplib::Server::HandlerResponse::Handled;
    });

    m_server.Post(R"(/api/Mobile/(.*))",
        [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
            serveApi(req, res, reader);
        });
    m_server.Get(R"(/api/Mobile/(.*))", [](const httplib::Request& req, httplib::Response& res) {
        ResponseAPI envelope = Envelope::error(QStringLiteral("Las operaciones se envían con POST"));
        envelope.Source = QStringLiteral("velmora-devserver");
        answer(res, envelope);
        Log::request(QStringLiteral("GET %1 -> %2").arg(printable(req.matches[1].str()), outcome(envelope)));
    });
    registerPushDelivery(m_server, m_db, m_auth);
    registerPaymentPage(m_server, m_db, m_auth, m_context);
    registerDocumentFiles(m_server);
    registerSupportPage(m_server, m_db);
    IdentityProvider::registerRoutes(m_server);
    m_server.Get(
        R"(/media/(.*))", [this](const httplib::Request& req, httplib::Response& res) { serveMedia(req, res); });

    // Whatever httplib itself refuses on the API path (a body too large, a broken request line)
    // still gets an envelope.
    m_server.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request& req, httplib::Response& res) {
            // After a request that could not be read as one, what follows on the connection cannot be
            // trusted to start a request.
            if (res.status == 400 || res.status == 414)
                GuardedServer::closeAfterThisAnswer();
            if (!isApiRequest(req))
                return httplib::Server::HandlerResponse::Unhandled;
            const int status = res.status;
            ResponseAPI envelope = Envelope::error(QStringLiteral("Solicitud no válida"));
            envelope.Source = QStringLiteral("velmora-devserver");
            answer(res, envelope);
            Log::request(QStringLiteral("%1 %2 -> HTTP %3, %4")
                             .arg(QString::fromStdString(req.method), printable(req.path))
                             .arg(status)
                             .arg(outcome(envelope)));
            return httplib::Server::HandlerResponse::Handled;
        }));
    m_server.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
        Log::info(QStringLiteral("internal failure serving %1").arg(printable(req.path)));
        if (isApiPath(req.path)) {
            answer(res, Envelope::error(QStringLiteral("Error interno del servidor")));
        } else {
            res.status = 500;
            res.set_content("{\"error\":\"internal failure\"}", kJsonType);
        }
    });
}

void HttpServer::serveApi(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader)
{
    QElapsedTimer clock;
    clock.start();
    const QString endpoint = printable(req.matches[1].str());
    ResponseAPI envelope;
    std::optional<qint64> userId;
    QString refusal;
    if (auto form = readForm(req, reader, false, &refusal)) {
        // Pictures are decoded here, before any handler takes the database.
        const PrecheckedPictures pictures(form->files);
        ApiRequest request(endpoint, std::move(*form), QByteArray::fromStdString(req.get_header_value("Authorization")),
            m_db, m_auth, m_context);
        request.remoteAddress = QString::fromStdString(req.remote_addr);
        envelope = m_api.dispatch(request);
        userId = request.logUserId;
    } else {
        envelope = Envelope::error(
            refusal.isEmpty() ? QStringLiteral("El cuerpo de la solicitud no es un formulario válido") : refusal);
        envelope.Source = endpoint;
    }
    answer(res, envelope);
    Log::request(QStringLiteral("POST %1 user=%2 -> %3 (%4 ms)")
                     .arg(endpoint, userId ? QString::number(*userId) : QStringLiteral("-"), outcome(envelope))
                     .arg(clock.elapsed()));
}

// GET /media/<name>: a picture of the media folder, no token; 404 for anything else.
void HttpServer::serveMedia(const httplib::Request& req, httplib::Response& res)
{
    const std::string& name = req.matches[1].str();
    const auto file = m_context.media.fileFor(QString::fromUtf8(name.data(), qsizetype(name.size())));
    QFile picture(file.value_or(QString()));
    QByteArray bytes;
    if (file && picture.size() <= MediaStore::kMaxPictureBytes && picture.open(QIODevice::ReadOnly))
        bytes = picture.readAll();
    if (bytes.isEmpty()) {
        res.status = 404;
        res.set_content("{\"error\":\"no such picture\"}", kJsonType);
        Log::request(QStringLiteral("GET /media/%1 -> 404").arg(printable(name)));
        return;
    }
    res.status = 200;
    res.set_content(bytes.constData(), size_t(bytes.size()), "image/png");
    Log::request(QStringLiteral("GET /media/%1 -> %2 bytes").arg(printable(name)).arg(bytes.size()));
}

int HttpServer::bind(int port)
{
    const int bound = port == 0 ? m_server.bind_to_any_port(kHost) : (m_server.bind_to_port(kHost, port) ? port : -1);
    // Listening again on the listening socket only sets its backlog anew.
    if (bound > 0 && m_listeningSocket >= 0)
        ::listen(m_listeningSocket, kListenBacklog);
    if (bound > 0)
        m_context.media.setBaseUrl(
            QStringLiteral("http://%1:%2%3").arg(QLatin1String(kHost)).arg(bound).arg(QLatin1String(kMediaPrefix)));
    return bound;
}

bool HttpServer::run()
{
    return m_server.listen_after_bind();
}

void HttpServer::stop()
{
    m_server.stop();
}

} // namespace velmora::devserver
