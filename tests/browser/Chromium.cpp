/*
 * Starts a headless Chromium on a temporary profile, attaches a chromedriver session to it and
 * turns page actions into WebDriver requests. Both processes choose a free port themselves, and
 * the start code reads it back, from a file for the browser and from standard output for the
 * driver. After that, actions and queries on the page go through call(), which waits for the reply
 * and leaves the reason for a failure in m_error. The browser must run before the driver's session
 * is made, because the session is told the browser's debugging port. stop() undoes this in
 * reverse: session, driver, browser.
 */
#include "Chromium.h"

#include "TestEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace velmora::test {

namespace {

constexpr int kStartMs = 30000;
constexpr int kCallMs = 30000;
constexpr int kStopMs = 5000;
// The key under which WebDriver names an element.
const QString kElementKey = QStringLiteral("element-6066-11e4-a52e-4f735466cecf");

// A variable that is set wins even when it is empty: the result is then an empty name, which the
// start methods report as not installed, and PATH is not searched. A path given this way is not
// checked here, so a wrong one shows up only when the process is started.
QString programOf(const char* variable, const QString& name)
{
    if (qEnvironmentVariableIsSet(variable))
        return qEnvironmentVariable(variable);
    return QStandardPaths::findExecutable(name);
}

// Must be called before start(), since the modifier runs in the child between fork and exec. The
// death signal stays in force across the exec.
void endWithTest(QProcess& process)
{
    // A test that dies must not leave a browser behind.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

// Asks first and kills only after kStopMs without an exit, so a process that hangs costs at most
// two such waits. The pointer is null afterwards, which makes a second call harmless.
void stopProcess(std::unique_ptr<QProcess>& process)
{
    if (!process)
        return;
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(kStopMs)) {
            process->kill();
            process->waitForFinished(kStopMs);
        }
    }
    process.reset();
}

QStringList browserArguments(const QString& profile)
{
    // Port 0 lets Chromium pick a free debugging port, so several runs on one machine do not
    // collide.
    QStringList arguments { QStringLiteral("--headless"), QStringLiteral("--disable-gpu"),
        QStringLiteral("--disable-quic"), QStringLiteral("--no-first-run"),
        QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-component-update"),
        QStringLiteral("--disable-sync"), QStringLiteral("--user-data-dir=") + profile,
        QStringLiteral("--remote-debugging-address=127.0.0.1"), QStringLiteral("--remote-debugging-port=0") };
    // Chromium's sandbox refuses to run as root; as any other user it stays on.
    if (::geteuid() == 0)
        arguments << QStringLiteral("--no-sandbox");
    return arguments << QStringLiteral("about:blank");
}

// The last lines a process wrote, to say why it did not start.
QString tailOf(QProcess& process)
{
    // Splitting text that ends in a newline gives an empty last item, which counts as one of the
    // five. With 8 items the slice starts at index 3; with 4 it starts at 0, because the maximum
    // keeps the index from going negative. Reading also drains the process's error output.
    const QStringList lines = QString::fromLocal8Bit(process.readAllStandardError()).split(QLatin1Char('\n'));
    return lines.mid(std::max<qsizetype>(0, lines.size() - 5)).join(QLatin1Char('\n'));
}

} // namespace

Chromium::Chromium() = default;

Chromium::~Chromium()
{
    stop();
}

QString Chromium::chromiumProgram()
{
    return programOf("VELMORA_CHROMIUM", QStringLiteral("chromium"));
}

QString Chromium::driverProgram()
{
    return programOf("VELMORA_CHROMEDRIVER", QStringLiteral("chromedriver"));
}

// Stopping first lets start() be called again on the same object. After a failure the processes
// already running stay until the next start() or the destructor, which both call stop().
bool Chromium::start()
{
    stop();
    if (!m_profile.isValid()) {
        m_error = QStringLiteral("no temporary folder for the browser's profile");
        return false;
    }
    if (!startBrowser() || !startDriver())
        return false;
    // With debuggerAddress the driver attaches to the browser already running instead of launching
    // one of its own.
    const QJsonObject options { { QStringLiteral("debuggerAddress"),
        QStringLiteral("127.0.0.1:%1").arg(m_debugPort) } };
    const QJsonObject capabilities { { QStringLiteral("alwaysMatch"),
        QJsonObject { { QStringLiteral("goog:chromeOptions"), options } } } };
    const auto session
        = call("POST", QStringLiteral("/session"), QJsonObject { { QStringLiteral("capabilities"), capabilities } });
    if (!session)
        return false;
    m_session = session->toObject().value(QStringLiteral("sessionId")).toString();
    // The page and script limits are shorter than kCallMs (20000 and 10000 against 30000), so the
    // driver's own error arrives before call() gives up. With implicit at 0 a missing element
    // fails at once instead of being waited for.
    const QJsonObject timeouts { { QStringLiteral("pageLoad"), 20000 }, { QStringLiteral("script"), 10000 },
        { QStringLiteral("implicit"), 0 } };
    return !m_session.isEmpty() && call("POST", QStringLiteral("/session/%1/timeouts").arg(m_session), timeouts);
}

bool Chromium::startBrowser()
{
    const QString program = chromiumProgram();
    if (program.isEmpty()) {
        m_error
            = QStringLiteral("chromium is not installed (Debian's package chromium), nor named by VELMORA_CHROMIUM");
        return false;
    }
    m_browser = std::make_unique<QProcess>();
    endWithTest(*m_browser);
    m_browser->start(program, browserArguments(m_profile.path()));
    if (!m_browser->waitForStarted()) {
        m_error = QStringLiteral("chromium (%1) could not be run: %2").arg(program, m_browser->errorString());
        return false;
    }
    // The browser writes the port it listens on into its profile once it is ready.
    QFile portFile(m_profile.filePath(QStringLiteral("DevToolsActivePort")));
    const bool ready = waitUntil(
        [&] {
            // While the file does not exist the result is false and the polling goes on; once the
            // browser has exited the result is true, which ends the wait early. The port is then
            // still 0, and the check after the wait turns that into a failure.
            if (m_browser->state() == QProcess::NotRunning || !portFile.open(QIODevice::ReadOnly))
                return m_browser->state() == QProcess::NotRunning;
            // A file caught before its first line is written reads as 0. It is closed so that the
            // next round can open it again and read from the start.
            m_debugPort = portFile.readLine().trimmed().toInt();
            portFile.close();
            return m_debugPort > 0;
        },
        kStartMs);
    if (!ready || m_debugPort <= 0) {
        m_error = QStringLiteral("chromium (%1) did not start: %2").arg(program, tailOf(*m_browser));
        return false;
    }
    return true;
}

bool Chromium::startDriver()
{
    const QString program = driverProgram();
    if (program.isEmpty()) {
        m_error = QStringLiteral(
            "chromedriver is not installed (Debian's package chromium-driver), nor named by VELMORA_CHROMEDRIVER");
        return false;
    }
    m_driver = std::make_unique<QProcess>();
    endWithTest(*m_driver);
    m_driver->start(program, { QStringLiteral("--port=0") });
    if (!m_driver->waitForStarted()) {
        m_error = QStringLiteral("chromedriver (%1) could not be run: %2").arg(program, m_driver->errorString());
        return false;
    }
    static const QRegularExpression started(QStringLiteral("started successfully on port (\\d+)"));
    QByteArray out;
    const bool ready = waitUntil(
        [&] {
            // Each read drains the pipe and the message may come in pieces, so the output is
            // gathered and searched as a whole. Without a match the captured text is empty and the
            // port becomes 0; "started successfully on port 41235" gives 41235.
            out += m_driver->readAllStandardOutput();
            m_driverPort = started.match(QString::fromLocal8Bit(out)).captured(1).toInt();
            return m_driverPort > 0 || m_driver->state() == QProcess::NotRunning;
        },
        kStartMs);
    if (!ready || m_driverPort <= 0) {
        m_error = QStringLiteral("chromedriver (%1) did not start: %2").arg(program, QString::fromLocal8Bit(out));
        return false;
    }
    return true;
}

void Chromium::stop()
{
    // The session can only be deleted while the driver still runs, so this comes before the
    // processes are stopped. A failure here is ignored, as the processes are ended anyway.
    if (!m_session.isEmpty() && m_driver)
        call("DELETE", QStringLiteral("/session/%1").arg(m_session));
    m_session.clear();
    stopProcess(m_driver);
    stopProcess(m_browser);
    // The start methods take a port above 0 as the sign of success, so a port left from an earlier
    // run would hide a failed restart.
    m_debugPort = 0;
    m_driverPort = 0;
}

// Returns the reply's "value" member, or nullopt with m_error set. An empty optional means
// failure, while an optional holding JSON null is a success, as for a click, which returns
// nothing.
std::optional<QJsonValue> Chromium::call(const QByteArray& method, const QString& path, const QJsonValue& body)
{
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_driverPort).arg(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // WebDriver expects a JSON object in each POST, so a call without a body sends "{}".
    const QByteArray payload
        = body.isObject() ? QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact) : QByteArray("{}");
    QNetworkReply* reply = m_network.sendCustomRequest(request, method, method == "GET" ? QByteArray() : payload);
    const bool answered = waitUntil([reply] { return reply->isFinished(); }, kCallMs);
    if (!answered)
        reply->abort();
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    // The reply is otherwise kept by the network manager for as long as that lives, so it is
    // released on both paths.
    reply->deleteLater();
    if (!answered) {
        m_error = QStringLiteral("the browser did not answer %1 %2 in time").arg(QString::fromLatin1(method), path);
        return std::nullopt;
    }
    const QJsonValue value = answer.value(QStringLiteral("value"));
    // The test is for the presence of "value", not for its content, because null is a valid
    // answer. A refused connection gives an empty object and also ends here, with the error and
    // message texts empty.
    if (!answer.contains(QStringLiteral("value")) || value.toObject().contains(QStringLiteral("error"))) {
        m_error
            = QStringLiteral("%1 %2: %3 %4")
                  .arg(QString::fromLatin1(method), path, value.toObject().value(QStringLiteral("error")).toString(),
                      value.toObject().value(QStringLiteral("message")).toString().section(QLatin1Char('\n'), 0, 0));
        return std::nullopt;
    }
    return value;
}

// Gives the driver's handle for the first match. A handle belongs to the page it was found on, so
// it is looked up anew for each action and not kept.
std::optional<QString> Chromium::elementBy(const QString& strategy, const QString& selector)
{
    const auto found = call("POST", QStringLiteral("/session/%1/element").arg(m_session),
        QJsonObject { { QStringLiteral("using"), strategy }, { QStringLiteral("value"), selector } });
    if (!found)
        return std::nullopt;
    return found->toObject().value(kElementKey).toString();
}

bool Chromium::open(const QUrl& address)
{
    return bool(call("POST", QStringLiteral("/session/%1/url").arg(m_session),
        QJsonObject { { QStringLiteral("url"), address.toString(QUrl::FullyEncoded) } }));
}

// A failed call gives an empty address, which waitForAddress() takes as not there yet.
QUrl Chromium::currentUrl()
{
    const auto url = call("GET", QStringLiteral("/session/%1/url").arg(m_session));
    return url ? QUrl(url->toString(), QUrl::StrictMode) : QUrl();
}

std::optional<QJsonValue> Chromium::script(const QString& body)
{
    return call("POST", QStringLiteral("/session/%1/execute/sync").arg(m_session),
        QJsonObject { { QStringLiteral("script"), body }, { QStringLiteral("args"), QJsonArray() } });
}

// Gives an empty text when the script fails or the page has no body yet, so waitForText() simply
// polls again.
QString Chromium::pageText()
{
    return script(QStringLiteral("return document.body ? document.body.innerText : '';"))
        .value_or(QJsonValue())
        .toString();
}

bool Chromium::type(const QString& selector, const QString& text)
{
    const auto field = elementBy(QStringLiteral("css selector"), selector);
    if (!field)
        return false;
    const QString path = QStringLiteral("/session/%1/element/%2/").arg(m_session, *field);
    // The text is sent only if clearing succeeded; otherwise it would be added to what the field
    // already holds.
    return call("POST", path + QStringLiteral("clear"))
        && call("POST", path + QStringLiteral("value"), QJsonObject { { QStringLiteral("text"), text } });
}

bool Chromium::press(const QString& buttonText)
{
    // The text is placed between single quotes in the XPath, where a quote cannot be escaped and
    // would end the literal.
    if (buttonText.contains(QLatin1Char('\''))) {
        m_error = QStringLiteral("a button text with a quote cannot be looked for");
        return false;
    }
    const auto button
        = elementBy(QStringLiteral("xpath"), QStringLiteral("//button[normalize-space(.)='%1']").arg(buttonText));
    // The page pressed on is marked, so that the wait ends on the page the button leads to.
    if (!button || !script(QStringLiteral("window.velmoraPressedHere = true; return true;"))
        || !call("POST", QStringLiteral("/session/%1/element/%2/click").arg(m_session, *button)))
        return false;
    // The mark lives on the window object and vanishes with the old page. Until then the script
    // returns false; on the new page the mark is undefined, so only readyState counts. A script
    // call that fails during the change of page counts as not loaded yet. A button that leads to
    // no new page therefore ends in the time-out.
    const bool loaded = waitUntil(
        [this] {
            const auto state
                = script(QStringLiteral("return !window.velmoraPressedHere && document.readyState === 'complete';"));
            return state && state->toBool();
        },
        kCallMs);
    if (!loaded)
        m_error = QStringLiteral("no page loaded after pressing \"%1\"").arg(buttonText);
    return loaded;
}

bool Chromium::waitForText(const QString& text, int timeoutMs)
{
    if (waitUntil([&] { return pageText().contains(text); }, timeoutMs))
        return true;
    // The page is read once more for the message before m_error is assigned, so this text replaces
    // any error left by the polling.
    m_error = QStringLiteral("the page does not show \"%1\": %2").arg(text, pageText());
    return false;
}

bool Chromium::waitForAddress(const QString& prefix, int timeoutMs)
{
    // The comparison is on the text QUrl::toString() gives, so the prefix must be written in that
    // form.
    if (waitUntil([&] { return currentUrl().toString().startsWith(prefix); }, timeoutMs))
        return true;
    m_error = QStringLiteral("the browser is on %1, not on %2").arg(currentUrl().toString(), prefix);
    return false;
}

} // namespace velmora::test
