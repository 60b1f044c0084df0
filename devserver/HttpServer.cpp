#include "HttpServer.h"
#include "IdentityProvider.h"

#include "ApiRegistry.h"
#include "Auth.h"
#include "Endpoints.h"
#include "Envelope.h"
#include "FormReader.h"
#include "Log.h"
#include "ServerContext.h"

#include <QElapsedTimer>
#include <QFile>

#include <sys/socket.h>

namespace velmora::devserver {

namespace {

constexpr size_t kMaxBody = 64 * 1024 * 1024;
// Each kept-alive connection holds a worker while it idles, and a client opens several at once
// (API calls, picture downloads, push polling): with too few workers a new connection waits for
// an idle one to time out.
constexpr size_t kWorkers = 32;
constexpr time_t kKeepAliveSeconds = 2;
const char* const kJsonType = "application/json; charset=utf-8";

bool isApiPath(const std::string& path) { return path.rfind("/api/Mobile", 0) == 0; }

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
    return envelope.IsSuccess() ? envelope.Type : envelope.Type + QStringLiteral(" \"") + envelope.Message + QLatin1Char('"');
}

} // namespace

HttpServer::HttpServer(Database& db, const Auth& auth, const ApiRegistry& api, ServerContext& context)
    : m_db(db), m_auth(auth), m_api(api), m_context(context)
{
    m_server.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    m_server.set_keep_alive_timeout(kKeepAliveSeconds);
    // SO_REUSEADDR only: the library's default also sets SO_REUSEPORT, which would let a second
    // server share the port of a running one instead of failing to start.
    m_server.set_socket_options([](socket_t sock) {
        const int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    m_server.set_payload_max_length(kMaxBody);

    m_server.Post(R"(/api/Mobile/(.*))", [this](const httplib::Request& req, httplib::Response& res,
                                               const httplib::ContentReader& reader) { serveApi(req, res, reader); });
    m_server.Get(R"(/api/Mobile/(.*))", [](const httplib::Request& req, httplib::Response& res) {
        ResponseAPI envelope = Envelope::error(QStringLiteral("Las operaciones se envían con POST"));
        envelope.Source = QStringLiteral("velmora-devserver");
        answer(res, envelope);
        Log::request(QStringLiteral("GET %1 -> %2").arg(printable(req.matches[1].str()), outcome(envelope)));
    });
    registerPushDelivery(m_server, m_db);
    registerPaymentPage(m_server, m_db, m_auth, m_context);
    IdentityProvider::registerRoutes(m_server);
    m_server.Get(R"(/media/(.*))", [this](const httplib::Request& req, httplib::Response& res) { serveMedia(req, res); });

    // Whatever httplib itself refuses on the API path (a body too large, a broken request line)
    // still gets an envelope.
    m_server.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request& req,
                                                                       httplib::Response& res) {
        if (!isApiPath(req.path))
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
    if (auto form = readForm(req, reader, false)) {
        ApiRequest request(endpoint, std::move(*form), QByteArray::fromStdString(req.get_header_value("Authorization")),
                           m_db, m_auth, m_context);
        envelope = m_api.dispatch(request);
        userId = request.logUserId;
    } else {
        envelope = Envelope::error(QStringLiteral("El cuerpo de la solicitud no es un formulario válido"));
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
    if (bound > 0)
        m_context.media.setBaseUrl(
            QStringLiteral("http://%1:%2%3").arg(QLatin1String(kHost)).arg(bound).arg(QLatin1String(kMediaPrefix)));
    return bound;
}

bool HttpServer::run() { return m_server.listen_after_bind(); }

void HttpServer::stop() { m_server.stop(); }

} // namespace velmora::devserver
