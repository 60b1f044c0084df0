// The guard station against the real stand-in server: the guard's client sits on the dashboard
// with the demo's alert muted; a resident's phone raises an SOS; the push it causes reaches the
// guard's client, which asks for the active alerts at once, sounds the alarm on the dashboard,
// shows the red banner and keeps the push in the notification centre; once the guard attends
// the SOS, the banner goes and the alarm stops.

#include "AlarmPlayerDouble.h"
#include "DevServer.h"
#include "RecordingSceneHost.h"
#include "TestEnvironment.h"

#include "home/DashboardController.h"
#include "net/Form.h"
#include "platform/LoopbackPushService.h"
#include "security/AlertWatch.h"
#include "security/records/AlertRecords.h"
#include "state/AppDataConfig.h"
#include "state/DashboardNotification.h"
#include "state/NotificationCentre.h"
#include "state/PushNotificationsHandler.h"
#include "state/SecureToken.h"
#include "state/Settings.h"

#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

using demo::kGuard;
using demo::kResident;

class TestAlertWatchDevServer : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<DevServer> m_server;
    QString m_previousConfigDir;

    bool logIn(const QString& user) { return logInDemoUser(*m_server, user); }

    // The SOS form of the resident's phone, "Robo" at the Alberca, as its client would post it.
    QByteArray residentsSos()
    {
        if (!logIn(kResident))
            return {};
        const AppDataConfig* config = AppDataConfig::Instance();
        Form places;
        places.AddField(QStringLiteral("idUser"), config->UserId());
        places.AddField(QStringLiteral("AssociationId"), config->CurrentProperty->Association().Id);
        const auto list = clientPost(QStringLiteral("GetPlaceVigilant"), places)
                              ->Decode<JsonList<VigilantinPlace>>(QStringLiteral("listPlaces"));
        if (!list || list->size() < 2)
            return {};
        QUrlQuery form;
        form.addQueryItem(QStringLiteral("idUser"), QString::number(config->UserId()));
        form.addQueryItem(QStringLiteral("PropertyId"), QString::number(config->PropertyId()));
        form.addQueryItem(QStringLiteral("Type"), QStringLiteral("sos"));
        form.addQueryItem(QStringLiteral("Emergency"), QStringLiteral("Robo"));
        form.addQueryItem(QStringLiteral("IdPlace"), QString::number(list->at(1).Id));
        form.addQueryItem(QStringLiteral("Description"), QString());
        form.addQueryItem(QStringLiteral("Lat"), QStringLiteral("-99.1"));
        form.addQueryItem(QStringLiteral("Lon"), QStringLiteral("19.4"));
        return form.toString(QUrl::FullyEncoded).toUtf8();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!DevServer::program().isEmpty(), "VELMORA_DEVSERVER names the server binary");
        QVERIFY(m_dir.isValid());
        m_server = std::make_unique<DevServer>(m_dir.filePath(QStringLiteral("watch.sqlite")));
        QVERIFY(m_server->start());
        m_previousConfigDir = Settings::current().configDir;
        Settings::current().configDir = m_dir.path();
    }
    void cleanupTestCase()
    {
        Settings::current().configDir = m_previousConfigDir;
        m_server.reset();
    }

    void anSosRaisedByAResidentSoundsOnTheGuardsDashboard()
    {
        const QByteArray sos = residentsSos();
        QVERIFY(!sos.isEmpty());

        // The guard's client: logged in, registered for push, on the dashboard.
        QVERIFY(logIn(kGuard));
        Form device;
        device.AddField(QStringLiteral("idUser"), AppDataConfig::Instance()->CurrentProfileUser->Id);
        device.AddField(QStringLiteral("PushNotificationId"), QStringLiteral("gate-phone"));
        QVERIFY(clientPost(QStringLiteral("UpdatePushNotification"), device)->IsSuccess());
        LoopbackPushService phone(m_server->baseUrl(), QStringLiteral("gate-phone"), 60000);
        phone.SetTokenSource([] { return SecureToken::getToken(); });
        QString error;
        QVERIFY(phone.Initialise(
            {}, {},
            [](const PushNotification& n) { PushNotificationsHandler::Instance()->HandleNotificationReceived(n); },
            [](const PushNotification& n) { PushNotificationsHandler::Instance()->HandleNotificationOpened(n); },
            &error));
        RecordingSceneHost host(QStringLiteral("Dashboard"));
        AlarmPlayerDouble alarm;
        AlertWatch& watch = *AlertWatch::Instance();
        DashboardController dashboard;
        host.controller = &dashboard;
        dashboard.Start(); // the guard's panel, its badges, and the watch
        QVERIFY(watch.watching());
        Widget& sosBadge = dashboard.ui(QStringLiteral("Dashboard_sos"));
        WAIT_VERIFY(DashboardNotification::Instance()->DashboardInfo.has_value());
        const int sosBefore = sosBadge.text().toInt();
        // The demo's neighbour-watch alert sounds first; the guard mutes it.
        WAIT_VERIFY(!watch.alerts().isEmpty());
        QVERIFY(alarm.playing);
        for (const AlertWatch::Watched& known : QList<AlertWatch::Watched>(watch.alerts()))
            watch.Mute(known.alert.Id);
        QVERIFY(!alarm.playing);
        QVERIFY(watch.bannerMuted());

        // The resident's phone raises the SOS.
        const QByteArray residentAuth = "Basic " + tokenFor(kResident, demoPassword(), clientKey()).toUtf8();
        const HttpAnswer raised = httpPost(QUrl(m_server->apiUrl() + QStringLiteral("CreateVigilantAlert")), sos,
            "application/x-www-form-urlencoded", { { "Authorization", residentAuth } });
        QVERIFY(raised.envelope() && raised.envelope()->IsSuccess());

        // Its push reaches the guard's client, which sounds on the dashboard without a screen change.
        phone.PollNow();
        WAIT_VERIFY(alarm.playing);
        QCOMPARE(watch.bannerTitle(), QStringLiteral("S.O.S"));
        QCOMPARE(watch.bannerText(), QStringLiteral("Robo en Alberca"));
        QCOMPARE(host.opened, QStringList());
        WAIT_COMPARE(sosBadge.text().toInt(), sosBefore + 1); // the dashboard's badge at once
        QVERIFY(sosBadge.shown());
        QCOMPARE(NotificationCentre::Instance()->unread(), 1);
        QCOMPARE(NotificationCentre::Instance()->entries().first().toMap().value(QStringLiteral("title")).toString(),
            QStringLiteral("S.O.S"));

        // The guard attends it: the next round finds it gone.
        const auto raisedSos = [&] {
            return std::find_if(watch.alerts().cbegin(), watch.alerts().cend(),
                [](const AlertWatch::Watched& w) { return w.kind == QLatin1String("sos") && w.alert.Id > 0; });
        };
        WAIT_VERIFY(raisedSos() != watch.alerts().cend()); // the list is in, not only the push
        const auto sosAlert = raisedSos();
        QVERIFY(sosAlert != watch.alerts().cend());
        Form report;
        report.AddField(QStringLiteral("idUser"), AppDataConfig::Instance()->UserId());
        report.AddField(QStringLiteral("PropertyId"), AppDataConfig::Instance()->PropertyId());
        report.AddField(QStringLiteral("IdVigilantAlert"), sosAlert->alert.Id);
        report.AddField(QStringLiteral("Report"), QStringLiteral("Se detuvo al ladrón en la alberca"));
        QVERIFY(clientPost(QStringLiteral("SaveReportVigilantAlert"), report)->IsSuccess());
        watch.Poll();
        WAIT_VERIFY(watch.bannerTitle() != QLatin1String("S.O.S"));
        QVERIFY(!alarm.playing); // what is left is the muted alert of the demo
        watch.Stop();
        host.controller = nullptr;
    }
};

QTEST_MAIN(TestAlertWatchDevServer)
#include "tst_alert_watch_devserver.moc"
