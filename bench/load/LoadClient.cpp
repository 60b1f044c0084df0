#include "LoadClient.h"

#include <QUrl>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace velmora::load {

namespace {

constexpr int kTimeoutSeconds = 10;

class Socket {
public:
    Socket()
        : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
    }
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

bool sendAll(int fd, const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // send() may take only part of the bytes, hence the loop from the offset. MSG_NOSIGNAL
        // turns a closed connection into an error return, where SIGPIPE would by default end the
        // whole process.
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

QByteArray formBody(const QList<std::pair<QString, QString>>& fields)
{
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        // Encoding both sides keeps a & or = inside a value from reading as a separator: "a&b" is
        // sent as a%26b.
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

// "HTTP/1.1 200 OK\r\n...\r\n\r\nbody" read to the connection's end.
Answer parse(const QByteArray& raw)
{
    Answer answer;
    answer.failure = "not HTTP";
    const qsizetype headersEnd = raw.indexOf("\r\n\r\n");
    if (!raw.startsWith("HTTP/1.") || headersEnd < 0)
        return answer;
    const qsizetype space = raw.indexOf(' ');
    // In "HTTP/1.1 200 OK" the first space is at 8, so the three characters from 9 are "200". Text
    // that is no number gives 0, which counts as a transport failure.
    answer.status = raw.mid(space + 1, 3).toInt();
    answer.body = raw.mid(headersEnd + 4);
    answer.transportFailed = answer.status == 0;
    return answer;
}

Answer failed(const char* why)
{
    Answer answer;
    answer.failure = why;
    return answer;
}

} // namespace

QString sourceAddressOf(int client)
{
    return QStringLiteral("127.0.%1.%2").arg(1 + client / 250).arg(1 + client % 250);
}

LoadClient::LoadClient(QString sourceAddress, int port, QByteArray apiPath, QByteArray authorization)
    : m_source(sourceAddress.toLatin1())
    , m_port(port)
    , m_apiPath(std::move(apiPath))
    , m_authorization(std::move(authorization))
{
}

Answer LoadClient::post(const QString& endpoint, const QList<std::pair<QString, QString>>& fields) const
{
    Socket socket;
    if (socket.fd() < 0)
        return failed("no socket");
    const timeval timeout { kTimeoutSeconds, 0 };
    ::setsockopt(socket.fd(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    ::setsockopt(socket.fd(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
    sockaddr_in from {};
    // sin_port stays 0, so the system picks a free source port.
    from.sin_family = AF_INET;
    if (::inet_pton(AF_INET, m_source.constData(), &from.sin_addr) != 1
        || ::bind(socket.fd(), reinterpret_cast<const sockaddr*>(&from), sizeof(from)) != 0)
        return failed("bind");
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(quint16(m_port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&to), sizeof(to)) != 0)
        return failed(errno == ECONNREFUSED ? "connection refused" : "connect");

    const QByteArray body = formBody(fields);
    QByteArray request = "POST " + m_apiPath + endpoint.toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        + "Content-Type: application/x-www-form-urlencoded\r\nAccept: application/json\r\n"
        + "Connection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    if (!m_authorization.isEmpty())
        request += "Authorization: Basic " + m_authorization + "\r\n";
    request += "\r\n" + body;
    if (!sendAll(socket.fd(), request))
        return failed("send");

    QByteArray raw;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::recv(socket.fd(), buffer, sizeof(buffer), 0);
        // The receive timeout starts anew for each recv(), so it limits silence and not the time
        // of the whole answer.
        if (n < 0)
            return failed(errno == EAGAIN || errno == EWOULDBLOCK ? "timeout" : "reset");
        if (n == 0)
            break;
        raw.append(buffer, n);
    }
    return parse(raw);
}

} // namespace velmora::load
