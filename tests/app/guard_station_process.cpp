// The guard station's phone as a process of its own, for tests that need a second client beside
// the one in the test: logged in as the demo guard against a running stand-in server, registered
// for push, on the dashboard with the real alert watch, its red banner drawn by AlertBanner.qml
// in a 360 x 640 window. It has no audio output: its alarm is a sink that prints when the
// client's own code starts and stops it. What happens is printed on standard output, a line
// each; what the guard does is read from standard input, a line each:
//
//   out: "ready", "alarm on", "alarm off", "banner shown TITLE|TEXT", "banner hidden",
//        "opened SCREEN", "section SECTION", "active ID,ID,...", "attended ID", "error TEXT"
//   in:  "mute-all"           mutes every alert the watch knows (as a tap on each "Silenciar")
//        "tap"                taps the banner in the window
//        "attend ID REPORT"   on the alert screen, writes the report of that alert and saves it
//        "quit"
//
// Options: --api URL (the server's /api/Mobile/ address), --today YYYY-MM-DD (the server's
// day), --push-poll-ms N (how often the push service asks the server; the app asks every 5 s).

#include "DevServer.h"
#include "TestEnvironment.h"

#include "home/DashboardController.h"
#include "platform/AlarmPlayer.h"
#include "platform/LoopbackPushService.h"
#include "security/AlertWatch.h"
#include "security/sosController.h"
#include "state/AppDataConfig.h"
#include "state/PushNotificationsHandler.h"
#include "state/SecureToken.h"
#include "state/Settings.h"
#include "state/Singleton.h"
#include "time/Clock.h"
#include "ui/SceneHost.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

#include <unistd.h>

using namespace velmora;

namespace {

void say(const QString& line)
{
    std::fprintf(stdout, "%s\n", qPrintable(line));
    std::fflush(stdout);
}

// The alarm without a speaker: it says when the client's code turns it on or off.
class PrintingAlarm : public AlarmPlayer {
public:
    void start() override { turn(true); }
    void stop() override { turn(false); }
    bool isPlaying() const override { return m_on; }

private:
    void turn(bool on)
    {
        if (on != m_on)
            say(on ? QStringLiteral("alarm on") : QStringLiteral("alarm off"));
        m_on = on;
    }
    bool m_on = false;
};

// The shell of this phone: the dashboard, then whichever screen the banner opens.
class GuardShell : public SceneHost {
public:
    GuardShell() { install(this); }
    ~GuardShell() override { install(nullptr); }

    void OpenScene(const QString& name) override
    {
        say(QStringLiteral("opened ") + name);
        m_current = name;
        std::unique_ptr<ScreenController> next;
        if (name == QLatin1String("Dashboard"))
            next = std::make_unique<DashboardController>();
        else if (name == QLatin1String("sos"))
            next = std::make_unique<sosController>();
        if (m_screen)
            m_screen.release()->deleteLater(); // the tap that opened the next one may be its call
        m_screen = std::move(next);
        if (!m_screen)
            return;
        QObject::connect(m_screen.get(), &ScreenController::currentSectionChanged, m_screen.get(), [this] {
            say(QStringLiteral("section ") + m_screen->currentSection());
            sayActiveAlerts();
        });
        m_screen->Start();
    }
    QString CurrentScene() const override { return m_current; }
    ScreenController* CurrentController() const override { return m_screen.get(); }

    AlertScreenController* alertScreen() const { return qobject_cast<AlertScreenController*>(m_screen.get()); }

    void sayActiveAlerts() const
    {
        AlertScreenController* screen = alertScreen();
        if (!screen || screen->currentSection() != QLatin1String("ActiveAlert"))
            return;
        QStringList ids;
        for (int row = 0; row < screen->activeAlerts().count(); ++row)
            ids.append(QString::number(screen->activeAlerts().record<VigilantAlert>(row)->Id));
        say(QStringLiteral("active ") + ids.join(QLatin1Char(',')));
    }

private:
    QString m_current;
    std::unique_ptr<ScreenController> m_screen;
};

// The red banner as the window draws it, told whenever what it shows changes.
class DrawnBanner : public QObject {
public:
    DrawnBanner(QQmlEngine& engine, QQuickWindow& window)
    {
        engine.rootContext()->setContextProperty(QStringLiteral("alertWatch"), AlertWatch::Instance());
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Velmora/AlertBanner.qml")));
        m_item.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!m_item) {
            say(QStringLiteral("error ") + component.errorString().simplified());
            return;
        }
        m_item->setParentItem(window.contentItem());
        connect(m_item.get(), &QQuickItem::visibleChanged, this, &DrawnBanner::report);
        connect(AlertWatch::Instance(), &AlertWatch::changed, this, &DrawnBanner::report);
    }
    bool loaded() const { return bool(m_item); }

    // The middle of the banner, where a finger taps it.
    QPoint centre() const
    {
        auto* banner = m_item->findChild<QQuickItem*>(QStringLiteral("alertBanner"));
        const QPointF middle
            = banner ? banner->mapToScene(QPointF(banner->width() / 3, banner->height() / 2)) : QPointF();
        return middle.toPoint();
    }

private:
    void report()
    {
        const AlertWatch* watch = AlertWatch::Instance();
        const QString shown = m_item->isVisible()
            ? QStringLiteral("banner shown %1|%2").arg(watch->bannerTitle(), watch->bannerText())
            : QStringLiteral("banner hidden");
        if (shown != m_said)
            say(shown);
        m_said = shown;
    }

    std::unique_ptr<QQuickItem> m_item;
    QString m_said = QStringLiteral("banner hidden");
};

// The phone registered for push under a device identifier of its own, its notices handed to
// the client's handler as the app's push service does.
bool registerForPush(LoopbackPushService& push)
{
    Form device;
    device.AddField(QStringLiteral("idUser"), AppDataConfig::Instance()->CurrentProfileUser->Id);
    device.AddField(QStringLiteral("PushNotificationId"), push.DeviceId());
    const auto answer = test::clientPost(QStringLiteral("UpdatePushNotification"), device);
    if (!answer || !answer->IsSuccess())
        return false;
    push.SetTokenSource([] { return SecureToken::getToken(); });
    QString error;
    return push.Initialise(
        {}, {}, [](const PushNotification& n) { PushNotificationsHandler::Instance()->HandleNotificationReceived(n); },
        [](const PushNotification& n) { PushNotificationsHandler::Instance()->HandleNotificationOpened(n); }, &error);
}

// The row of that alert in the screen's list of active alerts; -1 when it is not there.
int rowOf(AlertScreenController& screen, int id)
{
    for (int row = 0; row < screen.activeAlerts().count(); ++row) {
        if (screen.activeAlerts().record<VigilantAlert>(row)->Id == id)
            return row;
    }
    return -1;
}

void attend(GuardShell& shell, const QString& command)
{
    const QStringList words = command.split(QLatin1Char(' '));
    const int id = words.value(1).toInt();
    const QString report = words.mid(2).join(QLatin1Char(' '));
    AlertScreenController* screen = shell.alertScreen();
    const int row = screen ? rowOf(*screen, id) : -1;
    if (row < 0) {
        say(QStringLiteral("error no active alert %1 on the screen").arg(id));
        return;
    }
    screen->AlertButton(row, QStringLiteral("btnReport"));
    screen->ui(QStringLiteral("txtReport")).setText(report);
    screen->ReportButton(QStringLiteral("btnSaveReport"));
    // Attended once the screen, back from the report, no longer lists it.
    auto told = std::make_shared<QMetaObject::Connection>();
    *told = QObject::connect(screen, &ScreenController::currentSectionChanged, screen, [screen, id, told] {
        const QString section = screen->currentSection();
        // On standby no alert is active; on the list, this one is no longer there.
        const bool gone = section == QLatin1String("StandbyActiveAlert")
            || (section == QLatin1String("ActiveAlert") && rowOf(*screen, id) < 0);
        if (!gone)
            return;
        say(QStringLiteral("attended %1").arg(id));
        QObject::disconnect(*told);
    });
}

void muteAll()
{
    AlertWatch* watch = AlertWatch::Instance();
    for (const AlertWatch::Watched& known : QList<AlertWatch::Watched>(watch->alerts()))
        watch->Mute(known.alert.Id);
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QCommandLineParser parser;
    const QCommandLineOption api(
        QStringLiteral("api"), QStringLiteral("The server's API address."), QStringLiteral("url"));
    const QCommandLineOption today(
        QStringLiteral("today"), QStringLiteral("The server's day."), QStringLiteral("date"));
    const QCommandLineOption pushPoll(QStringLiteral("push-poll-ms"), QStringLiteral("How often push asks the server."),
        QStringLiteral("ms"), QStringLiteral("200"));
    parser.addOptions({ api, today, pushPoll });
    parser.process(app);

    QTemporaryDir config;
    Settings::current().configDir = config.path();
    const QDate day = QDate::fromString(parser.value(today), Qt::ISODate);
    if (day.isValid())
        Clock::useShiftedTime(QDateTime::currentDateTime().addSecs(QDate::currentDate().daysTo(day) * 86400));

    PrintingAlarm alarm;
    AlarmPlayer::install(&alarm);
    int code = 0;
    {
        if (!test::logInDemoUser(parser.value(api), test::demo::kGuard)) {
            say(QStringLiteral("error the guard could not log in"));
            return 1;
        }
        const QUrl apiUrl(parser.value(api));
        LoopbackPushService push(
            apiUrl.adjusted(QUrl::RemovePath), LoopbackPushService::NewDeviceId(), parser.value(pushPoll).toInt());
        PushNotificationsHandler::setService(&push);
        if (!registerForPush(push)) {
            say(QStringLiteral("error the guard's phone could not register for push"));
            return 1;
        }

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQuickWindow window;
        window.resize(360, 640);
        DrawnBanner banner(engine, window);
        if (!banner.loaded())
            return 1;
        window.show();

        GuardShell shell;
        shell.OpenScene(QStringLiteral("Dashboard"));
        if (!AlertWatch::Instance()->watching()) {
            say(QStringLiteral("error the dashboard does not watch for alerts"));
            return 1;
        }
        say(QStringLiteral("ready"));

        QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
        QByteArray typed;
        QObject::connect(&commands, &QSocketNotifier::activated, &app, [&] {
            char buffer[1024];
            const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (got <= 0) {
                commands.setEnabled(false);
                app.quit(); // the test ended
                return;
            }
            typed.append(buffer, got);
            for (qsizetype end = typed.indexOf('\n'); end >= 0; end = typed.indexOf('\n')) {
                const QString command = QString::fromUtf8(typed.left(end)).trimmed();
                typed.remove(0, end + 1);
                if (command == QLatin1String("mute-all"))
                    muteAll();
                else if (command == QLatin1String("tap"))
                    QTest::mouseClick(&window, Qt::LeftButton, {}, banner.centre());
                else if (command.startsWith(QLatin1String("attend ")))
                    attend(shell, command);
                else if (command == QLatin1String("quit"))
                    app.quit();
            }
        });
        code = app.exec();
        AlertWatch::Instance()->Stop();
        push.Stop();
        PushNotificationsHandler::setService(nullptr);
    }
    SingletonRegistry::destroyAll();
    AlarmPlayer::install(nullptr);
    return code;
}
