#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace velmora::load {

// One form POST over a new loopback connection (Connection: close), as a phone sends one:
// the socket is bound to a source address of its own, so that every simulated client is a
// separate address for the server's per-address limits.
struct Answer {
    bool transportFailed = true; // no complete HTTP answer (refused, reset, timed out)
    const char* failure = "no answer"; // what went wrong, when it did
    int status = 0;
    QByteArray body;
};

class LoadClient {
public:
    LoadClient(QString sourceAddress, int port, QByteArray apiPath, QByteArray authorization);

    Answer post(const QString& endpoint, const QList<std::pair<QString, QString>>& fields) const;
    void setAuthorization(QByteArray authorization) { m_authorization = std::move(authorization); }

private:
    QByteArray m_source;
    int m_port;
    QByteArray m_apiPath; // "/api/Mobile/"
    QByteArray m_authorization;
};

// The source address of the n-th simulated client: 127.0.<1 + n / 250>.<1 + n % 250>.
QString sourceAddressOf(int client);

} // namespace velmora::load
