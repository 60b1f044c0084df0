/*
 * Runs the server binary as a child process and finds out which port it took. start() must have
 * returned true before port() is of use; it blocks until the child announces its address, exits or
 * about 60 seconds pass. After a failed start the child may still be running, and stop(), which
 * the destructor also calls, ends it.
 */
#include "LoadServer.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace velmora::load {

LoadServer::LoadServer(QString program, QString dbPath, QString prefsKey, QString demoPassword)
    : m_program(std::move(program))
    , m_dbPath(std::move(dbPath))
    , m_prefsKey(std::move(prefsKey))
    , m_demoPassword(std::move(demoPassword))
{
}

LoadServer::~LoadServer()
{
    stop();
}

bool LoadServer::start(QString* error)
{
    m_process = std::make_unique<QProcess>();
    // The key and the password go through the environment: a command line is visible to others.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELMORA_PREFS_KEY"), m_prefsKey);
    env.insert(QStringLiteral("VELMORA_DEMO_PASSWORD"), m_demoPassword);
    m_process->setProcessEnvironment(env);
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(m_program,
        { QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--db"), m_dbPath, QStringLiteral("--quiet") });
    if (!m_process->waitForStarted(10000)) {
        *error = QStringLiteral("cannot start %1").arg(m_program);
        return false;
    }
    // The slash after the digits must match too, so a port cut off between two reads, such as 80
    // of 8080, is not taken for the whole number.
    static const QRegularExpression listening(QStringLiteral(R"(listening on http://127\.0\.0\.1:(\d+)/)"));
    QByteArray out;
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && m_process->state() == QProcess::Running) {
        m_process->waitForReadyRead(500);
        // Output is gathered across reads because the line can arrive in pieces.
        out += m_process->readAllStandardOutput();
        const auto match = listening.match(QString::fromUtf8(out));
        if (match.hasMatch()) {
            m_port = match.captured(1).toInt();
            return true;
        }
    }
    *error = QStringLiteral("%1 did not start listening: %2").arg(m_program, QString::fromUtf8(out));
    return false;
}

void LoadServer::stop()
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    m_process->terminate();
    // The child has 15 seconds to close down by itself before it is killed.
    if (!m_process->waitForFinished(15000)) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

} // namespace velmora::load
