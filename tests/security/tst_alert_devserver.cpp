// The alert screens against the real stand-in server, as two phones use them: a resident
// raises an SOS, the guard station's phone receives it with one poll, its banner opens the SOS
// screen, which sounds the alarm and opens the position on a map; the guard attends the
// neighbour-watch alert of the demo and the alarm stops.

#include "AddressOpenerDouble.h"
#include "AlarmPlayerDouble.h"
#include "DevServer.h"
#include "RecordingSceneHost.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "account/PushNotificationsHandler.h"
#include "net/Form.h"
#include "platform/AddressOpener.h"
#include "platform/LoopbackPushService.h"
#include "state/SecureToken.h"
#include "security/VigilantController.h"
#include "security/sosController.h"
#include "state/AppDataConfig.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kResident = QStringLiteral("residente@velmora.test");
const QString kGuard = QStringLiteral("caseta@velmora.test");

} // namespace

class TestAlertDevServer : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<DevServer> m_server;

    // A client run logged in as the user, as the login leaves it.
    bool logIn(const QString& user) { return logInDemoUser(*m_server, user); }

    // The resident's phone raises an SOS "Robo" at the Alberca, at longitude -99.1, latitude 19.4.
    void raiseSos()
    {
        QVERIFY(logIn(kResident));
        const NeighborProperty home = *AppDataConfig::Instance()->CurrentProperty;
        Form places;
        places.AddField(QStringLiteral("idUser"), AppDataConfig::Instance()->CurrentProfileUser->Id);
        places.AddField(QStringLiteral("AssociationId"), home.Association().Id);
        const auto list = clientPost(QStringLiteral("GetPlaceVigilant"), places)
                              ->Decode<JsonList<VigilantinPlace>>(QStringLiteral("listPlaces"));
        QVERIFY(list && list->size() > 1);
        Form f;
        f.AddField(QStringLiteral("idUser"), AppDataConfig::Instance()->CurrentProfileUser->Id);
        f.AddField(QStringLiteral("PropertyId"), home.Id);
        f.AddField(QStringLiteral("Type"), QStringLiteral("sos"));
        f.AddField(QStringLiteral("Emergency"), QStringLiteral("Robo"));
        f.AddField(QStringLiteral("IdPlace"), list->at(1).Id);
        f.AddField(QStringLiteral("Description"), QString());
        f.AddField(QStringLiteral("Lat"), QStringLiteral("-99.1"));
        f.AddField(QStringLiteral("Lon"), QStringLiteral("19.4"));
        verifyEnvelope(clientPost(QStringLiteral("CreateVigilantAlert"), f), QStringLiteral("Success"),
            QStringLiteral("Se ha enviado la alerta"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!DevServer::program().isEmpty(), "VELMORA_DEVSERVER names the server binary");
        QVERIFY(m_dir.isValid());
        m_server = std::make_unique<DevServer>(m_dir.filePath(QStringLiteral("alerts.sqlite")));
        QVERIFY(m_server->start());
    }
    void cleanupTestCase() { m_server.reset(); }

    void anSosReachesTheGuardStationAndItsBannerOpensTheScreen()
    {
        // The guard station's phone is registered for push.
        QVERIFY(logIn(kGuard));
        Form device;
        device.AddField(QStringLiteral("idUser"), AppDataConfig::Instance()->CurrentProfileUser->Id);
        device.AddField(QStringLiteral("PushNotificationId"), QStringLiteral("guard-desk"));
        QVERIFY(clientPost(QStringLiteral("UpdatePushNotification"), device)->IsSuccess());

        raiseSos();

        // The guard's phone, logged in, polls once and taps the banner.
        QVERIFY(logIn(kGuard));
        RecordingSceneHost host(QStringLiteral("Dashboard"));
        QList<PushNotification> received;
        LoopbackPushService phone(m_server->baseUrl(), QStringLiteral("guard-desk"), 60000);
        phone.SetTokenSource([] { return SecureToken::getToken(); });
        QString error;
        QVERIFY(phone.Initialise(
            {}, {}, [&](const PushNotification& n) { received.append(n); },
            [](const PushNotification& n) { PushNotificationsHandler::Instance()->HandleNotificationOpened(n); },
            &error));
        phone.PollNow();
        WAIT_COMPARE(received.size(), 1);
        QCOMPARE(received.first().title, QStringLiteral("S.O.S"));
        phone.Open(received.first());
        QCOMPARE(host.opened, QStringList { QStringLiteral("sos") });

        // The SOS screen the banner opened: the alert listed, the alarm on, the map at hand.
        AlarmPlayerDouble alarm;
        RecordingAddressOpener maps;
        sosController screen;
        host.controller = &screen;
        screen.Start();
        WAIT_COMPARE(screen.currentSection(), QStringLiteral("ActiveAlert"));
        QCOMPARE(screen.activeAlerts().count(), 1);
        QCOMPARE(screen.activeAlerts().item(0)(QStringLiteral("NameEmergency")).text(), QStringLiteral("Robo"));
        QCOMPARE(screen.activeAlerts().item(0)(QStringLiteral("NamePlace")).text(), QStringLiteral("Alberca"));
        QVERIFY(alarm.playing);
        QVERIFY(screen.ui(QStringLiteral("pnlAlarm")).shown());
        screen.AlertButton(0, QStringLiteral("btnLocation"));
        QCOMPARE(maps.opened.size(), 1);
        QCOMPARE(maps.opened.first().toEncoded(), QByteArray("https://maps.google.com/maps?q=loc:19.4,-99.1"));

        // Attended: the list empties and the alarm stops.
        screen.AlertButton(0, QStringLiteral("btnReport"));
        screen.ui(QStringLiteral("txtReport")).setText(QStringLiteral("Se detuvo al ladrón en la alberca"));
        screen.ReportButton(QStringLiteral("btnSaveReport"));
        WAIT_COMPARE(screen.currentSection(), QStringLiteral("StandbyActiveAlert"));
        QVERIFY(!alarm.playing);
        host.controller = nullptr;
    }

    void theGuardAttendsTheNeighbourWatchAlertOfTheDemo()
    {
        QVERIFY(logIn(kGuard));
        RecordingSceneHost host(QStringLiteral("Vigilant"));
        AlarmPlayerDouble alarm;
        VigilantController screen;
        host.controller = &screen;
        screen.Start();
        WAIT_COMPARE(screen.currentSection(), QStringLiteral("ActiveAlert"));
        QCOMPARE(screen.activeAlerts().count(), 1);
        ViewState& card = screen.activeAlerts().item(0);
        QCOMPARE(card(QStringLiteral("NameEmergency")).text(), QStringLiteral("ActSopechosa"));
        QCOMPARE(card(QStringLiteral("NameUser")).text(), QStringLiteral("Mateo en Calle Jacaranda #12"));
        QCOMPARE(card(QStringLiteral("gridImages")).index(), 1);
        WAIT_VERIFY(card(QStringLiteral("Picture0")).hasPicture()); // served by the stand-in server
        WAIT_COMPARE(screen.places().count(), 7);
        QVERIFY(alarm.playing);

        screen.AlertButton(0, QStringLiteral("btnReport"));
        screen.ui(QStringLiteral("txtReport")).setText(QStringLiteral("Eran visitas de Casa Nogal"));
        screen.ReportButton(QStringLiteral("btnSaveReport"));
        WAIT_COMPARE(screen.currentSection(), QStringLiteral("StandbyActiveAlert"));
        QVERIFY(!alarm.playing);

        screen.ViewHistoryAlert();
        WAIT_VERIFY(screen.history().count() >= 2);
        QCOMPARE(
            screen.history().item(0)(QStringLiteral("Report")).text(), QStringLiteral("Eran visitas de Casa Nogal"));
        QVERIFY(!screen.history().item(0)(QStringLiteral("btnDone")).shown());
        host.controller = nullptr;
    }

    // A resident's neighbour-watch alert with as many pictures as the form takes: the server
    // takes them all, and the form's limit is the server's.
    void anAlertWithTheMostPicturesTheFormTakesIsAccepted()
    {
        QVERIFY(logIn(kResident));
        RecordingSceneHost host(QStringLiteral("Vigilant"));
        CameraDouble camera;
        VigilantController screen;
        host.controller = &screen;
        screen.Start();
        WAIT_VERIFY(screen.places().count() == 7 && !screen.loader().shown());
        screen.ui(QStringLiteral("tglFire")).setChecked(true);
        screen.SelectEmergency();
        screen.PlaceButton(0);
        QCOMPARE(screen.currentSection(), QStringLiteral("MoreInformation"));
        for (int i = 0; i <= VigilantController::kMaxPictures; ++i) {
            camera.next = aPhoto(QColor(0, i * 20, 0));
            screen.GetImageFromCamera();
        }
        QCOMPARE(screen.listimages.size(), VigilantController::kMaxPictures);
        QCOMPARE(screen.alert().Content, QStringLiteral("Una alerta lleva a lo más 10 imágenes"));
        screen.ui(QStringLiteral("txtInformation")).setText(QStringLiteral("Humo detrás de la casa club"));
        screen.SaveInformationHandled();
        WAIT_COMPARE(screen.currentSection(), QStringLiteral("OwnerAlert"));
        QVERIFY(screen.listimages.isEmpty());

        Form f;
        f.AddField(QStringLiteral("idUser"), AppDataConfig::Instance()->CurrentProfileUser->Id);
        f.AddField(QStringLiteral("AssociationId"), AppDataConfig::Instance()->CurrentProperty->Association().Id);
        f.AddField(QStringLiteral("Type"), QStringLiteral("Vigilante"));
        const auto active = clientPost(QStringLiteral("GetActiveAlert"), f)
                                ->Decode<JsonList<VigilantAlert>>(QStringLiteral("listAlert"));
        QVERIFY(active);
        const auto mine = std::find_if(active->cbegin(), active->cend(),
            [](const VigilantAlert& a) { return a.Description == QStringLiteral("Humo detrás de la casa club"); });
        QVERIFY(mine != active->cend());
        QCOMPARE(mine->Images.size(), VigilantController::kMaxPictures);
        host.controller = nullptr;
    }
};

QTEST_MAIN(TestAlertDevServer)
#include "tst_alert_devserver.moc"
