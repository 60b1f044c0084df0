// An SOS from end to end against the real stand-in server, with two clients as two phones: the
// resident's, in this test, raises it through the SOS screen's countdown; the guard station's,
// a process of its own on its dashboard, hears it by push, sounds its alarm and shows the red
// banner; the guard taps the banner, attends the alert with a report from the SOS screen it
// opened, and the alarm stops; the resident's screen then reads "Atendida" with the report.

#include "DevServer.h"
#include "RecordingSceneHost.h"
#include "ResidentSos.h"
#include "TestEnvironment.h"

#include "security/sosController.h"
#include "state/AppDataConfig.h"
#include "state/Settings.h"
#include "time/Clock.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// The guard station's phone: the other process, what it printed read line by line.
class GuardPhone {
public:
    bool start(const DevServer& server)
    {
        m_process.setProgram(QStringLiteral(VELMORA_GUARD_STATION_PROCESS));
        m_process.setArguments({ QStringLiteral("--api"), server.apiUrl(), QStringLiteral("--today"),
            sharedToday().toString(Qt::ISODate), QStringLiteral("--push-poll-ms"), QStringLiteral("100") });
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
            while (m_process.canReadLine())
                m_lines.append(QString::fromUtf8(m_process.readLine()).trimmed());
        });
        m_process.start();
        return m_process.waitForStarted(5000);
    }
    ~GuardPhone()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    // Waits for that line after the last one waited for; a line starting "error" ends the wait.
    bool waitFor(const QString& line, int timeoutMs = 10000)
    {
        const bool seen = waitUntil([&] { return found(line) >= 0 || failed(); }, timeoutMs);
        const qsizetype at = found(line);
        if (!seen || at < 0) {
            qWarning().noquote() << "the guard's phone did not print" << line << "; it printed:\n"
                                 << m_lines.join(QLatin1Char('\n'));
            return false;
        }
        m_next = at + 1;
        return true;
    }
    // The last thing the alarm did.
    QString lastAlarm() const
    {
        const auto at = std::find_if(
            m_lines.crbegin(), m_lines.crend(), [](const QString& l) { return l.startsWith(QLatin1String("alarm ")); });
        return at == m_lines.crend() ? QString() : *at;
    }
    void send(const QString& command) { m_process.write(command.toUtf8() + '\n'); }
    bool quit()
    {
        send(QStringLiteral("quit"));
        return m_process.waitForFinished(5000) && m_process.exitStatus() == QProcess::NormalExit
            && m_process.exitCode() == 0;
    }

private:
    qsizetype found(const QString& line) const
    {
        for (qsizetype i = m_next; i < m_lines.size(); ++i) {
            if (m_lines.at(i) == line)
                return i;
        }
        return -1;
    }
    bool failed() const
    {
        return std::any_of(
            m_lines.cbegin(), m_lines.cend(), [](const QString& l) { return l.startsWith(QLatin1String("error")); });
    }

    QProcess m_process;
    QStringList m_lines;
    qsizetype m_next = 0;
};

} // namespace

class TestAlertGuardProcess : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<DevServer> m_server;
    QString m_previousConfigDir;

private slots:
    void initTestCase()
    {
        QVERIFY2(!DevServer::program().isEmpty(), "VELMORA_DEVSERVER names the server binary");
        QVERIFY(m_dir.isValid());
        m_server = std::make_unique<DevServer>(m_dir.filePath(QStringLiteral("sos.sqlite")));
        QVERIFY(m_server->start(serverOnSharedToday()));
        m_previousConfigDir = Settings::current().configDir;
        Settings::current().configDir = m_dir.path();
    }
    void cleanupTestCase()
    {
        Settings::current().configDir = m_previousConfigDir;
        m_server.reset();
        Clock::useSystemTime();
    }

    void anSosIsHeardAndAttendedOnTheGuardsPhoneAndTheResidentReadsTheReport()
    {
        // The guard's phone on its dashboard: the demo's neighbour-watch alert sounds; muted.
        GuardPhone guard;
        QVERIFY(guard.start(*m_server));
        QVERIFY(guard.waitFor(QStringLiteral("ready")));
        QVERIFY(guard.waitFor(QStringLiteral("alarm on")));
        QVERIFY(guard.waitFor(QStringLiteral("banner shown Vecino vigilante|ActSopechosa en Parque central")));
        guard.send(QStringLiteral("mute-all"));
        QVERIFY(guard.waitFor(QStringLiteral("alarm off")));

        // The resident's phone raises an SOS; the countdown runs out on the injected clock.
        Clock::useManualTime(nowOnSharedToday());
        QVERIFY(logInDemoUser(*m_server, demo::kResident));
        RecordingSceneHost host(QStringLiteral("sos"));
        sosController resident;
        host.controller = &resident;
        QVERIFY(chooseMedicalSosAtTheGym(resident));
        Clock::advance(AlertCountdown::kSeconds * 1000);
        WAIT_COMPARE(resident.currentSection(), QStringLiteral("OwnerAlert"));
        ViewState& owner = resident.panel(QStringLiteral("pnlOwner"));
        QCOMPARE(owner(QStringLiteral("Status")).text(), QStringLiteral("Enviada"));
        QVERIFY(resident.ownAlert());
        const QString raised = QString::number(resident.ownAlert()->Id);

        // The guard's phone sounds on its dashboard and shows the banner; the guard taps it.
        QVERIFY(guard.waitFor(QStringLiteral("alarm on")));
        QVERIFY(guard.waitFor(QStringLiteral("banner shown S.O.S|Medica en Gimnasio")));
        guard.send(QStringLiteral("tap"));
        // What the banner keeps is the older alert, muted, not yet opened.
        QVERIFY(guard.waitFor(QStringLiteral("banner shown Vecino vigilante|ActSopechosa en Parque central")));
        QVERIFY(guard.waitFor(QStringLiteral("opened sos")));
        QVERIFY(guard.waitFor(QStringLiteral("active ") + raised));

        // Attended from the screen the banner opened: the alarm stops as the report is written,
        // and stays off with the list empty.
        guard.send(QStringLiteral("attend %1 La ambulancia ya va en camino").arg(raised));
        QVERIFY(guard.waitFor(QStringLiteral("alarm off")));
        QVERIFY(guard.waitFor(QStringLiteral("attended ") + raised));
        QCOMPARE(guard.lastAlarm(), QStringLiteral("alarm off"));

        // The resident's screen asks again on its own and reads the guard's report.
        Clock::advance(AlertScreenController::kOwnerRefreshMs);
        WAIT_COMPARE(owner(QStringLiteral("Status")).text(), QStringLiteral("Atendida"));
        QCOMPARE(owner(QStringLiteral("Report")).text(), QStringLiteral("La ambulancia ya va en camino"));
        QVERIFY(owner(QStringLiteral("ReportDate")).text().startsWith(QStringLiteral("Atendida el ")));
        QVERIFY(guard.quit());
        host.controller = nullptr;
    }
};

QTEST_MAIN(TestAlertGuardProcess)
#include "tst_alert_guard_process.moc"
