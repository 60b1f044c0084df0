#include "DevServer.h"

#include "TestEnvironment.h"

#include "crypto/PreferenceCipher.h"
#include "net/ServerConnect.h"
#include "records/AccessRecords.h"
#include "state/AppDataConfig.h"
#include "state/SecureToken.h"
#include "state/Settings.h"

#include <sqlite3.h>

#include <QBuffer>
#include <QDate>
#include <QHostAddress>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace velmora::test {

namespace {
constexpr int kStartTimeoutMs = 20000;
constexpr int kRequestTimeoutMs = 15000;

// Call it before start(): the modifier runs in the child just before the program is loaded.
// Outside Linux it has no effect.
void endWithParent(QProcess& process)
{
#ifdef Q_OS_LINUX
    // A test that crashes must not leave its server behind.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#else
    Q_UNUSED(process);
#endif
}
} // namespace

DevServer::DevServer(QString dbPath)
    : m_dbPath(std::move(dbPath))
{
}

DevServer::~DevServer()
{
    stop();
}

QString DevServer::program()
{
    return qEnvironmentVariable("VELMORA_DEVSERVER");
}

bool DevServer::start(const QStringList& extraArguments, const QList<std::pair<QString, QString>>& environment)
{
    stop();
    m_out.clear();
    m_err.clear();
    m_listeningLine.clear();
    m_port = 0;
    m_process = std::make_unique<QProcess>();
    endWithParent(*m_process);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : environment)
        env.insert(name, value);
    m_process->setProcessEnvironment(env);
    QObject::connect(m_process.get(), &QProcess::readyReadStandardOutput, m_process.get(),
        [this] { m_out += m_process->readAllStandardOutput(); });
    QObject::connect(m_process.get(), &QProcess::readyReadStandardError, m_process.get(),
        [this] { m_err += m_process->readAllStandardError(); });
    m_process->start(program(),
        QStringList { QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--db"), m_dbPath }
            + extraArguments);
    if (!m_process->waitForStarted())
        return false;
    static const QRegularExpression line(
        QStringLiteral(R"(^velmora-devserver listening on http://127\.0\.0\.1:(\d+)/api/Mobile/$)"),
        QRegularExpression::MultilineOption);
    QRegularExpressionMatch match;
    const bool listening = waitUntil(
        [&] {
            match = line.match(QString::fromUtf8(m_out));
            return match.hasMatch() || m_process->state() == QProcess::NotRunning;
        },
        kStartTimeoutMs);
    if (!listening || !match.hasMatch()) {
        qWarning().noquote() << "the server did not start:" << QString::fromUtf8(m_err);
        return false;
    }
    m_listeningLine = match.captured(0);
    m_port = match.captured(1).toInt();
    return m_port > 0;
}

// Without a process this does nothing. The buffers are kept, so log() and console() still answer
// after the server has gone.
void DevServer::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        // Asks first and kills only after 5 seconds, so a stuck server holds the test up for about
        // 7 seconds at most.
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(2000);
        }
    }
    m_err += m_process->readAllStandardError();
    m_process.reset();
}

QString DevServer::apiUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/api/Mobile/").arg(m_port);
}

QUrl DevServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

QString DevServer::console()
{
    if (m_process) {
        m_process->setReadChannel(QProcess::StandardOutput);
        while (m_process->waitForReadyRead(0)) { }
        m_out += m_process->readAllStandardOutput();
    }
    return QString::fromUtf8(m_out);
}

QString DevServer::log()
{
    if (m_process) {
        // Everything the server has written by now, not only what the event loop has read.
        m_process->setReadChannel(QProcess::StandardError);
        while (m_process->waitForReadyRead(0)) { }
        m_err += m_process->readAllStandardError();
    }
    return QString::fromUtf8(m_err);
}

QDate sharedToday()
{
    return QDate(2026, 6, 15);
}

QStringList serverOnSharedToday()
{
    return { QStringLiteral("--today"), sharedToday().toString(Qt::ISODate) };
}

// Moved as the server moves its clock: by whole days of 86,400 s, so that both agree to the
// second also across a change of the local zone's offset.
QDateTime nowOnSharedToday()
{
    return QDateTime::currentDateTime().addSecs(QDate::currentDate().daysTo(sharedToday()) * 86400);
}

// Adds no port or database arguments, so the given ones must make the program end by itself. An
// exitCode of -1 covers a failed launch, a timeout and a crash; of these, only the crash has out
// and err filled in.
DevServer::Run DevServer::run(const QStringList& arguments)
{
    QProcess process;
    endWithParent(process);
    process.start(program(), arguments);
    Run r;
    if (!process.waitForStarted() || !process.waitForFinished(kStartTimeoutMs))
        return r;
    r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

QJsonObject HttpAnswer::json() const
{
    return QJsonDocument::fromJson(body).object();
}

namespace {
// Waits for an asynchronous reply and disposes of it. isFinished() is checked because a signal
// sent before the spy existed would never be seen.
HttpAnswer await(QNetworkReply* reply)
{
    QSignalSpy finished(reply, &QNetworkReply::finished);
    HttpAnswer a;
    if (!reply->isFinished() && !finished.wait(kRequestTimeoutMs)) {
        reply->abort();
        a.transportError = true;
    }
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    a.body = reply->readAll();
    // Status 0 means no HTTP status arrived, as with a refused connection. A 404 or 500 is an
    // answer, not a transport error.
    a.transportError = a.transportError || a.status == 0;
    reply->deleteLater();
    return a;
}

QNetworkAccessManager& network()
{
    static QNetworkAccessManager manager;
    return manager;
}
} // namespace

HttpAnswer httpPost(const QUrl& url, const QByteArray& body, const QByteArray& contentType,
    const QList<std::pair<QByteArray, QByteArray>>& headers)
{
    QNetworkRequest request(url);
    if (!contentType.isEmpty())
        request.setRawHeader("Content-Type", contentType);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    return await(network().post(request, body));
}

HttpAnswer httpGet(const QUrl& url, const QList<std::pair<QByteArray, QByteArray>>& headers)
{
    QNetworkRequest request(url);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    return await(network().get(request));
}

HttpAnswer rawHttpGet(int port, const QByteArray& target)
{
    return rawHttp(port,
        "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\nConnection: close\r\n\r\n");
}

HttpAnswer rawHttp(int port, const QByteArray& request, const QString& from)
{
    HttpAnswer a;
    a.transportError = true;
    QTcpSocket socket;
    if (!from.isEmpty() && !socket.bind(QHostAddress(from)))
        return a;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    if (!socket.waitForConnected(kRequestTimeoutMs))
        return a;
    socket.write(request);
    QByteArray response;
    // The server closes the connection after the answer.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(kRequestTimeoutMs))
        response += socket.readAll();
    response += socket.readAll();
    const qsizetype headEnd = response.indexOf("\r\n\r\n");
    const QList<QByteArray> statusLine = response.left(response.indexOf("\r\n")).split(' ');
    if (headEnd < 0 || statusLine.size() < 2)
        return a;
    a.transportError = false;
    a.status = statusLine.at(1).toInt();
    for (const QByteArray& line : response.left(headEnd).split('\n')) {
        if (line.toLower().startsWith("content-type:"))
            a.contentType = line.mid(13).trimmed();
    }
    a.body = response.mid(headEnd + 4);
    return a;
}

std::optional<ResponseAPI> clientPost(const QString& endpoint, const Form& form)
{
    QObject owner;
    std::optional<RequestResult> result;
    ServerConnect::Instance()->Post(endpoint, form, &owner, [&](const RequestResult& r) { result = r; });
    if (!waitUntil([&] { return result.has_value(); }, kRequestTimeoutMs) || !result->ok())
        return std::nullopt;
    if (auto envelope = ResponseAPI::Parse(result->body))
        return envelope;
    ResponseAPI unparsed;
    unparsed.Type = QStringLiteral("<unparsed>");
    unparsed.Message = result->bodyText();
    return unparsed;
}

QString tokenFor(const QString& user, const QString& password, const QString& key)
{
    return PreferenceCipher::Encrypt(SecureToken::ToBase64(user + QLatin1Char(':') + password), key);
}

QString clientKey()
{
    return Settings::current().prefsKey;
}

void freshClient(const DevServer& server, const std::optional<QString>& token)
{
    freshClient(server.apiUrl(), token);
}

void freshClient(const QString& apiUrl, const std::optional<QString>& token)
{
    MemoryPreferenceStore& store = freshRun();
    AppDataConfig::Instance()->UrlServer = apiUrl;
    if (token)
        store.setValue(SecureToken::StorageKey(), *token);
}

QString demoPassword()
{
    // A variable that is set but empty still wins over the built-in default. start() passes the
    // test's environment on, so the server inherits the same variable.
    return qEnvironmentVariableIsSet("VELMORA_DEMO_PASSWORD") ? qEnvironmentVariable("VELMORA_DEMO_PASSWORD")
                                                              : QStringLiteral(VELMORA_TEST_DEMO_PASSWORD);
}

bool logInDemoUser(const DevServer& server, const QString& user)
{
    return logInDemoUser(server.apiUrl(), user);
}

bool logInDemoUser(const QString& apiUrl, const QString& user)
{
    freshClient(apiUrl, tokenFor(user, demoPassword(), clientKey()));
    Form f;
    f.AddField(QStringLiteral("user"), user);
    f.AddField(QStringLiteral("password"), demoPassword());
    const auto answer = clientPost(QStringLiteral("LoginUser"), f);
    const auto profile = answer ? answer->Decode<ProfileUserNeighbor>(QStringLiteral("Profile")) : std::nullopt;
    const auto home = answer ? answer->Decode<NeighborProperty>(QStringLiteral("LastProperty")) : std::nullopt;
    if (!profile || !home)
        return false;
    AppDataConfig::Instance()->CurrentProfileUser = *profile;
    AppDataConfig::Instance()->CurrentProperty = *home;
    return true;
}

namespace {

// An empty string or a date starting 0001-01-01 counts as unset. Other types count as soon as they
// are not null, so a Gender of 0 is reported.
bool holdsValue(const QJsonValue& v)
{
    if (v.isString())
        return !v.toString().isEmpty() && !v.toString().startsWith(QLatin1String("0001-01-01"));
    return !v.isNull() && !v.isUndefined();
}

void collectPersonalData(const QJsonValue& value, QStringList& found)
{
    static const QStringList personal { QStringLiteral("Phone"), QStringLiteral("Email"), QStringLiteral("CellPhone"),
        QStringLiteral("BirthDay"), QStringLiteral("Gender") };
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            collectPersonalData(item, found);
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (personal.contains(it.key(), Qt::CaseInsensitive) && holdsValue(it.value()))
            found << it.key() + QLatin1Char('=') + it.value().toVariant().toString();
        collectPersonalData(it.value(), found);
    }
}

} // namespace

QStringList personalDataIn(const ResponseAPI& answer)
{
    // Scans the raw text, so it also finds contacts under other keys or in entries that are not
    // JSON. One address can be listed twice, as Email= and as text=.
    static const QRegularExpression demoContact(QStringLiteral(R"(33123456\d\d|[A-Za-z0-9.]+@velmora\.test)"));
    QStringList found;
    for (const Dataresponse& entry : answer.Data) {
        const QJsonDocument doc = QJsonDocument::fromJson(entry.Value.toUtf8());
        collectPersonalData(doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()), found);
        for (auto match = demoContact.globalMatch(entry.Value); match.hasNext();)
            found << QStringLiteral("text=") + match.next().captured();
    }
    return found;
}

// QVERIFY and QCOMPARE return from this function only, so the calling test goes on after a failure
// unless it checks for one.
void verifyEnvelope(const std::optional<ResponseAPI>& answer, const QString& type, const QString& message)
{
    QVERIFY(answer);
    QCOMPARE(answer->Type, type);
    QCOMPARE(answer->Message, message);
}

QByteArray pngPicture(int seed, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    // Seed 1 gives hue 53 and seed 7 gives 371 % 360 = 11. As 53 and 360 share no factor, hues
    // repeat only after 360 seeds. Seeds must not be negative.
    image.fill(QColor::fromHsv((seed * 53) % 360, 150, 210));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString endOfDay(int daysFromToday)
{
    return QDate::currentDate().addDays(daysFromToday).toString(QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral(" 23:59:00");
}

QString guestsJson(const QStringList& names)
{
    JsonList<AuthorizedPersonAccess> list;
    list.setPresent(true);
    for (int i = 0; i < names.size(); ++i)
        list.append(newAuthorizedPerson(i + 1, names.at(i)));
    return QString::fromUtf8(json::toJson(list));
}

std::optional<ResponseAPI> postAs(
    const DevServer& server, const QString& demoUser, const QString& endpoint, const Form& form)
{
    freshClient(
        server, demoUser.isEmpty() ? std::optional<QString>() : tokenFor(demoUser, demoPassword(), clientKey()));
    return clientPost(endpoint, form);
}

std::optional<ResponseAPI> postAs(
    const DevServer& server, const QString& demoUser, const QString& endpoint, const Fields& fields)
{
    Form form;
    for (const auto& [name, value] : fields)
        form.AddField(name, value);
    return postAs(server, demoUser, endpoint, form);
}

namespace {
void bindTexts(sqlite3_stmt* st, const QStringList& parameters)
{
    for (int i = 0; i < parameters.size(); ++i) {
        const QByteArray bytes = parameters.at(i).toUtf8();
        sqlite3_bind_text(st, i + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
}
} // namespace

bool executeSql(const QString& dbPath, const char* sql, const QStringList& parameters)
{
    sqlite3* db = nullptr;
    bool done = false;
    if (sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
            bindTexts(st, parameters);
            done = sqlite3_step(st) == SQLITE_DONE;
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return done;
}

QStringList queryTexts(const QString& dbPath, const char* sql, const QStringList& parameters)
{
    QStringList out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
            bindTexts(st, parameters);
            while (sqlite3_step(st) == SQLITE_ROW) {
                const auto* text = sqlite3_column_text(st, 0);
                out.append(text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString());
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

} // namespace velmora::test
