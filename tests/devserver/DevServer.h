#pragma once

#include "net/Form.h"
#include "net/ResponseAPI.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>
#include <utility>

namespace velmora::test {

// The real velmora-devserver binary (VELMORA_DEVSERVER), run on a free loopback port with a
// database of the caller's choosing. start() returns once the server has printed its listening
// line; the process ends with this object.
class DevServer {
public:
    explicit DevServer(QString dbPath);
    ~DevServer();

    // Extra arguments after --port 0 --db PATH; environment additions for the process.
    bool start(const QStringList& extraArguments = {}, const QList<std::pair<QString, QString>>& environment = {});
    void stop();

    int port() const { return m_port; }
    // The running server's process id (0 when it does not run).
    qint64 processId() const { return m_process ? m_process->processId() : 0; }
    // http://127.0.0.1:PORT/api/Mobile/
    QString apiUrl() const;
    // http://127.0.0.1:PORT
    QUrl baseUrl() const;
    const QString& dbPath() const { return m_dbPath; }
    // Everything the server wrote to standard error so far: its request log.
    QString log();
    // Everything the server printed on standard output so far: its console.
    QString console();
    // The listening line, as printed.
    const QString& listeningLine() const { return m_listeningLine; }

    static QString program();

    // Runs the binary with these arguments to its end.
    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };
    static Run run(const QStringList& arguments);

private:
    QString m_dbPath;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_out;
    QByteArray m_err;
    QString m_listeningLine;
    int m_port = 0;
};

// A day in the middle of a year that a test and the stand-in server both take for today: the
// server started with serverOnSharedToday(), the client's clock moved to it. The demo data is
// seeded around the server's today, so a test that needs several past months of one year, or
// that runs past midnight, reads the same data on any day of the calendar.
QDate sharedToday();
QStringList serverOnSharedToday();
// Now, on the shared day.
QDateTime nowOnSharedToday();

// An HTTP answer as it came off the wire.
struct HttpAnswer {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    bool transportError = false;
    std::optional<ResponseAPI> envelope() const { return ResponseAPI::Parse(body); }
    QJsonObject json() const;
};

// Plain HTTP to the server, bypassing the client, for bodies and headers the client never sends.
HttpAnswer httpPost(const QUrl& url, const QByteArray& body, const QByteArray& contentType,
    const QList<std::pair<QByteArray, QByteArray>>& headers = {});
HttpAnswer httpGet(const QUrl& url, const QList<std::pair<QByteArray, QByteArray>>& headers = {});
// GET with the request target sent exactly as given ("/media/../x" included), which QUrl would
// tidy up first. Only the status and the body are read.
HttpAnswer rawHttpGet(int port, const QByteArray& target);
// Sends these bytes as they are on a new connection and reads the answer to the connection's end
// (the request should ask to close it); from another loopback address (127.0.0.x) when given.
HttpAnswer rawHttp(int port, const QByteArray& request, const QString& from = {});

// The client's own request path: ServerConnect::Post with whatever token is stored, waiting for
// the completion. nullopt when no answer arrived; an envelope that did not parse gives a
// ResponseAPI with Type "<unparsed>".
std::optional<ResponseAPI> clientPost(const QString& endpoint, const Form& form);

// A token as the client builds it: Encrypt(Base64("user:password"), key).
QString tokenFor(const QString& user, const QString& password, const QString& key);
// The client's preferences key in force for this run.
QString clientKey();
// Starts a fresh client run pointed at the server, with this token stored (none: "noToken").
void freshClient(const DevServer& server, const std::optional<QString>& token = std::nullopt);
// The same for a server known only by its API address (a second client process).
void freshClient(const QString& apiUrl, const std::optional<QString>& token);

// Demo accounts the stand-in server seeds (README.md lists them all).
namespace demo {
inline const QString kResident = QStringLiteral("residente@velmora.test");
inline const QString kGuard = QStringLiteral("caseta@velmora.test");
} // namespace demo

// The demo users' password (the build's default, or VELMORA_DEMO_PASSWORD).
QString demoPassword();

// A fresh client run logged in as the demo user, as the login leaves it: the token stored, the
// user and the server's last property in the application state. False when the login failed.
bool logInDemoUser(const DevServer& server, const QString& user);
bool logInDemoUser(const QString& apiUrl, const QString& user);

// Form fields by name, in the order they are sent.
using Fields = QList<std::pair<QString, QString>>;
// A request as a demo user's client sends it: a fresh client run with that user's token
// (an empty user: no token), then clientPost.
std::optional<ResponseAPI> postAs(
    const DevServer& server, const QString& demoUser, const QString& endpoint, const Form& form);
std::optional<ResponseAPI> postAs(
    const DevServer& server, const QString& demoUser, const QString& endpoint, const Fields& fields);

// A small PNG picture of one colour, different for every seed.
QByteArray pngPicture(int seed, QSize size = QSize(24, 16));
// The end of a day as the client sends a validity: "yyyy-MM-dd 23:59:00".
QString endOfDay(int daysFromToday);
// A guest list as the client sends it: the names in order, numbered from 1.
QString guestsJson(const QStringList& names);

// The personal data an answer carries about people: every "Phone", "Email", "CellPhone",
// "BirthDay", "Birthday" or "Gender" that holds a value, at any depth of any entry, and any
// demo resident's phone number or e-mail address anywhere in its text, as "Key=value" lines.
// Empty when none leaves.
QStringList personalDataIn(const ResponseAPI& answer);

// Runs one SQL statement on a server's database file while the server runs (a test's own change
// of the demo data), with the texts bound as ?1, ?2...; whether it ran to its end.
bool executeSql(const QString& dbPath, const char* sql, const QStringList& parameters = {});

// The first column of every row a query of a server's database file gives, as texts (a NULL as
// an empty text), with the texts bound as ?1, ?2...
QStringList queryTexts(const QString& dbPath, const char* sql, const QStringList& parameters = {});

// Checks that an answer arrived with this envelope type and message (a test failure if not).
void verifyEnvelope(const std::optional<ResponseAPI>& answer, const QString& type, const QString& message);

} // namespace velmora::test
