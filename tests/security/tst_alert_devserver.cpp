// The alert screens against the real stand-in server, as two phones use them: a resident
// raises an SOS, the guard station's phone receives it with one poll, its banner opens the SOS
// screen, which sounds the alarm and opens the position on a map; the guard attends the
// neighbour-watch alert of the demo and the alarm stops; a resident's SOS, sent after its
// countdown without a position, is attended by the guard station and the resident's screen
// reads it attended with the report; a resident raises a second neighbour-watch alert while
// the first is active.

#include "AddressOpenerDouble.h"
#include "AlarmPlayerDouble.h"
#include "DevServer.h"
#include "RecordingSceneHost.h"
#include "ResidentSos.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "net/Form.h"
#include "platform/AddressOpener.h"
#include "platform/LoopbackPushService.h"
#include "security/VigilantController.h"
#include "security/sosController.h"
#include "state/AppDataConfig.h"
#include "state/PushNotificationsHandler.h"
#include "state/SecureToken.h"
#include "time/Clock.h"
#include "tours/SecurityDemos.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

using demo::kGuard;
using demo::kResident;

// Qt Test runs the slots in the order they are declared, and they share one server and its
// database, so what one test leaves behind is what the next one finds. The guard's tests count on
// exactly one active alert of their kind, which holds because the first SOS is attended before the
// resident's SOS test and the demo's neighbour-watch alert is attended before the tests that raise
// new ones. Moving a test can break these counts.
class TestAlertDevServer : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed before the directory that holds its database.
    std::unique_ptr<DevServer> m_server;

    // A client run logged in as the user, as the login leaves it.
    bool logIn(const QString& user) { return logInDemoUser(*m_server, user); }

    // The resident's phone raises an SOS "Robo" at the Alberca, at longitude -99.1, latitude 19.4.
    void raiseSos()
    {
        // A failing QVERIFY returns from this helper alone; the test that called it goes on, with
        // the failure recorded.
        QVERIFY(logIn(kResident));
        const NeighborProperty home = *AppDataConfig::Instance()->CurrentProperty;
        Form places;
        places.AddField(QStringLiteral("idUser"), AppDataConfig::Instance()->CurrentProfileUser->Id);
        places.AddField(QStringLiteral("AssociationId"), home.Association().Id);
        const auto list = clientPost(QStringLiteral("GetPlaceVigilant"), places)
                              ->Decode<JsonList<VigilantinPlace>>(QStringLiteral("listPlaces"));
        // The SOS takes the second place of the list, so one entry would not be enough. The
        // guard's card is later expected to name it "Alberca".
        QVERIFY(list && list->size() > 1);
        Form f;
        f.AddField(QStringLiteral("idUser"), AppDataConfig::Instance()->CurrentProfileUser->Id);
        f.AddField(QStringLiteral("PropertyId"), home.Id);
        f.AddField(QStringLiteral("Type"), QStringLiteral("sos"));
        f.AddField(QStringLiteral("Emergency"), QStringLiteral("Robo"));
        f.AddField(QStringLiteral("IdPlace"), list->at(1).Id);
        f.AddField(QStringLiteral("Description"), QString());
        // The field named Lat carries the longitude and Lon the latitude. The pair -99.1 and 19.4
        // sent here comes back in the map address as q=loc:19.4,-99.1, latitude first, so both
        // ends must keep to the same order.
        f.AddField(QStringLiteral("Lat"), QStringLiteral("-99.1"));
        f.AddField(QStringLiteral("Lon"), QStringLiteral("19.4"));
        verifyEnvelope(clientPost(QStringLiteral("CreateVigilantAlert"), f), QStringLiteral("Success"),
            QStringLiteral("Se ha enviado la alerta"));
    }

    // The neighbour-watch alerts the server holds active, as the logged-in user asks for them.
    std::optional<JsonList<VigilantAlert>> activeWatchAlerts()
    {
        // The request is made for whoever is logged in at the time, with that user's current
        // property, so a login has to come first.
        Form f;
        f.AddField(QStringLiteral("idUser"), AppDataConfig::Instance()->CurrentProfileUser->Id);
        f.AddField(QStringLiteral("AssociationId"), AppDataConfig::Instance()->CurrentProperty->Association().Id);
        f.AddField(QStringLiteral("Type"), QStringLiteral("Vigilante"));
        const auto answer = clientPost(QStringLiteral("GetActiveAlert"), f);
        // Without an answer the result is an empty optional, not an empty list; callers verify it
        // before they look inside.
        return answer ? answer->Decode<JsonList<VigilantAlert>>(QStringLiteral("listAlert")) : std::nullopt;
    }

private slots:
    void initTestCase()
    {
        // When a check fails in initTestCase, Qt Test runs none of the test functions, so a
        // missing server binary shows up once, here, and not as a failure in every test.
        QVERIFY2(!DevServer::program().isEmpty(), "VELMORA_DEVSERVER names the server binary");
        QVERIFY(m_dir.isValid());
        // The database file lies in the temporary directory of this run, so alerts raised by an
        // earlier run are not found again.
        m_server = std::make_unique<DevServer>(m_dir.filePath(QStringLiteral("alerts.sqlite")));
        QVERIFY(m_server->start());
    }
    void cleanupTestCase() { m_server.reset(); }
    // Runs after each test function, failed ones too, so a manual clock set by one test does not
    // freeze the next.
    void cleanup() { Clock::useSystemTime(); }

    void anSosReachesTheGuardStationAndItsBannerOpensTheScreen()
    {
        // The guard station's phone is registered for push.
        QVERIFY(logIn(kGuard));
        Form device;
        device.AddField(QStringLiteral("idUser"), AppDataConfig::Instance()->CurrentProfileUser->Id);
        // The same id is given to the LoopbackPushService below. The phone is registered before
        // the SOS is raised, so that the server knows where to send the push when the alert comes
        // in.
        device.AddField(QStringLiteral("PushNotificationId"), QStringLiteral("guard-desk"));
        QVERIFY(clientPost(QStringLiteral("UpdatePushNotification"), device)->IsSuccess());

        // This logs in as the resident and leaves that session in place, which is why the guard
        // logs in again right after it.
        raiseSos();

        // The guard's phone, logged in, polls once and taps the banner.
        QVERIFY(logIn(kGuard));
        RecordingSceneHost host(QStringLiteral("Dashboard"));
        QList<PushNotification> received;
        LoopbackPushService phone(m_server->baseUrl(), QStringLiteral("guard-desk"), 60000);
        // The token is read when the service asks for it, not fixed at this point, so a later
        // login would be followed.
        phone.SetTokenSource([] { return SecureToken::getToken(); });
        QString error;
        // Two separate callbacks matter here: one notes what was received, the other hands an
        // opened notification to the app's own handler. The first captures received by reference,
        // which is declared before phone and so outlives it.
        QVERIFY(phone.Initialise(
            {}, {}, [&](const PushNotification& n) { received.append(n); },
            [](const PushNotification& n) { PushNotificationsHandler::Instance()->HandleNotificationOpened(n); },
            &error));
        // The poll is asked for directly, so the test does not have to sit out the service's own
        // interval. Its answer comes later, hence the wait for the count.
        phone.PollNow();
        WAIT_COMPARE(received.size(), 1);
        QCOMPARE(received.first().title, QStringLiteral("S.O.S"));
        // Plays the tap on the banner: the opened callback runs, the handler picks the scene, and
        // the host notes its name.
        phone.Open(received.first());
        QCOMPARE(host.opened, QStringList { QStringLiteral("sos") });

        // The SOS screen the banner opened: the alert listed, the alarm on, the map at hand.
        AlarmPlayerDouble alarm;
        // The doubles for the alarm and the map are created before the controller, so they are in
        // place when it starts and still there when it is destroyed.
        RecordingAddressOpener maps;
        sosController screen;
        // The host has only noted the scene name; the test builds the controller itself and hands
        // it over, in place of the scene that would have been loaded.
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
        // The report is written after btnReport has chosen the card and before btnSaveReport sends
        // it.
        screen.ui(QStringLiteral("txtReport")).setText(QStringLiteral("Se detuvo al ladrón en la alberca"));
        screen.ReportButton(QStringLiteral("btnSaveReport"));
        WAIT_COMPARE(screen.currentSection(), QStringLiteral("StandbyActiveAlert"));
        QVERIFY(!alarm.playing);
        // screen is declared after host and is destroyed first; clearing the pointer keeps the
        // host from holding a controller that is gone.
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
        // A reference into the list's first item, read only while the alert is still listed;
        // attending it below empties the list.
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
        // The alert just attended has to be on top of the history, above the older one that the
        // demo brings, and an attended entry offers no btnDone.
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
        // Both conditions are needed: the place buttons work on the loaded list, and the loader
        // has to be gone before the form is used.
        WAIT_VERIFY(screen.places().count() == 7 && !screen.loader().shown());
        screen.ui(QStringLiteral("tglFire")).setChecked(true);
        screen.SelectEmergency();
        screen.PlaceButton(0);
        QCOMPARE(screen.currentSection(), QStringLiteral("MoreInformation"));
        // The loop runs one step past the limit on purpose. With a limit of 10 it takes eleven
        // photos, i from 0 to 10: ten are kept and the eleventh brings up the message checked
        // below. The green value reaches at most 200, so every photo has its own valid colour.
        for (int i = 0; i <= VigilantController::kMaxPictures; ++i) {
            camera.next = aPhoto(QColor(0, i * 20, 0));
            screen.alertPhoto().FromCamera();
        }
        QCOMPARE(DemoAccess<VigilantController>::alertPictures(screen).size(), VigilantController::kMaxPictures);
        QCOMPARE(screen.alert().Content, QStringLiteral("Una alerta lleva a lo más 10 imágenes"));
        screen.ui(QStringLiteral("txtInformation")).setText(QStringLiteral("Humo detrás de la casa club"));
        screen.SaveInformationHandled();
        screen.SendNow();
        WAIT_COMPARE(screen.currentSection(), QStringLiteral("OwnerAlert"));
        // The pictures are dropped once the alert is sent, so that the next one does not carry
        // them along.
        QVERIFY(DemoAccess<VigilantController>::alertPictures(screen).isEmpty());

        const auto active = activeWatchAlerts();
        QVERIFY(active);
        // Looked up by its description, since the server may hold other active alerts and their
        // order is not what is tested. This alert stays active afterwards, and the last test finds
        // it.
        const auto mine = std::find_if(active->cbegin(), active->cend(),
            [](const VigilantAlert& a) { return a.Description == QStringLiteral("Humo detrás de la casa club"); });
        QVERIFY(mine != active->cend());
        QCOMPARE(mine->Images.size(), VigilantController::kMaxPictures);
        host.controller = nullptr;
    }

    void theResidentSeesTheSosAttendedWithTheGuardsReport()
    {
        // The manual clock starts at the present time because the server is a process of its own,
        // which Clock::advance does not move.
        Clock::useManualTime(QDateTime::currentDateTime());
        QVERIFY(logIn(kResident));
        RecordingSceneHost host(QStringLiteral("sos"));
        sosController resident;
        host.controller = &resident;
        QVERIFY(chooseMedicalSosAtTheGym(resident));
        QVERIFY(resident.ui(QStringLiteral("lblNoLocation")).shown()); // no location service here
        // Runs the countdown out in one step, kSeconds turned into milliseconds; nobody taps to
        // send.
        Clock::advance(AlertCountdown::kSeconds * 1000);
        WAIT_COMPARE(resident.currentSection(), QStringLiteral("OwnerAlert"));
        ViewState& owner = resident.panel(QStringLiteral("pnlOwner"));
        QCOMPARE(owner(QStringLiteral("Status")).text(), QStringLiteral("Enviada"));
        QVERIFY(owner(QStringLiteral("NoLocation")).shown());
        // Kept so that the guard's list can be checked for this very alert and not just for some
        // SOS.
        const int raised = resident.ownAlert()->Id;

        // The guard station attends it; the alert came without a position, so no map is offered.
        {
            // One process plays both phones, and the logged-in user is shared state, so this login
            // replaces the resident's. The block ends the guard's screen before the resident logs
            // in again.
            QVERIFY(logIn(kGuard));
            RecordingSceneHost desk(QStringLiteral("sos"));
            AlarmPlayerDouble alarm;
            sosController guard;
            desk.controller = &guard;
            guard.Start();
            WAIT_COMPARE(guard.currentSection(), QStringLiteral("ActiveAlert"));
            QCOMPARE(guard.activeAlerts().count(), 1);
            QCOMPARE(guard.activeAlerts().record<VigilantAlert>(0)->Id, raised);
            QVERIFY(!guard.activeAlerts().item(0)(QStringLiteral("btnLocation")).shown());
            guard.AlertButton(0, QStringLiteral("btnReport"));
            guard.ui(QStringLiteral("txtReport")).setText(QStringLiteral("La ambulancia ya va en camino"));
            guard.ReportButton(QStringLiteral("btnSaveReport"));
            WAIT_COMPARE(guard.currentSection(), QStringLiteral("StandbyActiveAlert"));
            desk.controller = nullptr;
        }

        // The resident's phone asks again on its own and reads the alert attended.
        QVERIFY(logIn(kResident));
        host.controller = &resident;
        // The advance sets off the refresh of the resident's screen, which asks as the logged-in
        // user; it therefore has to come after the resident's login above.
        Clock::advance(AlertScreenController::kOwnerRefreshMs);
        WAIT_COMPARE(owner(QStringLiteral("Status")).text(), QStringLiteral("Atendida"));
        QCOMPARE(resident.currentSection(), QStringLiteral("OwnerAlert"));
        QCOMPARE(owner(QStringLiteral("Report")).text(), QStringLiteral("La ambulancia ya va en camino"));
        // Only the start is compared, because the date and time depend on when the test runs.
        QVERIFY(owner(QStringLiteral("ReportDate")).text().startsWith(QStringLiteral("Atendida el ")));
        host.controller = nullptr;
    }

    void aResidentRaisesAnotherNeighbourWatchAlertWhileOneIsActive()
    {
        // With the clock held still the countdown cannot run out by itself, so SendNow is what
        // sends each alert.
        Clock::useManualTime(QDateTime::currentDateTime());
        QVERIFY(logIn(kResident));
        RecordingSceneHost host(QStringLiteral("Vigilant"));
        VigilantController screen;
        host.controller = &screen;
        screen.Start();
        WAIT_VERIFY(screen.places().count() == 7 && !screen.loader().shown());
        const QStringList descriptions { QStringLiteral("Un auto da vueltas sin placas"),
            QStringLiteral("El mismo auto se detuvo frente al parque") };
        for (const QString& description : descriptions) {
            // On the first pass the screen may already show the alert left active by the picture
            // test, and on the second it shows the one just sent; in both cases NewAlert leads
            // back to the form. Run alone, the first pass can start on the form directly.
            if (screen.currentSection() != QLatin1String("CreateAlert")) {
                QVERIFY(screen.ui(QStringLiteral("btnNewAlert")).shown());
                screen.NewAlert();
            }
            QCOMPARE(screen.currentSection(), QStringLiteral("CreateAlert"));
            screen.ui(QStringLiteral("tglSuspect")).setChecked(true);
            screen.SelectEmergency();
            screen.PlaceButton(4);
            screen.ui(QStringLiteral("txtInformation")).setText(description);
            screen.SaveInformationHandled();
            screen.SendNow();
            // The section does not tell which alert is shown, so the wait also compares the
            // description: the second pass is done when the second alert has taken the place of
            // the first.
            WAIT_VERIFY(screen.currentSection() == QLatin1String("OwnerAlert") && !screen.loader().shown()
                && screen.ownAlert() && screen.ownAlert()->Description == description);
        }

        const auto active = activeWatchAlerts();
        QVERIFY(active);
        // Both have to be active on the server, which shows that the second alert did not replace
        // or close the first.
        for (const QString& description : descriptions) {
            QVERIFY(std::any_of(active->cbegin(), active->cend(),
                [&](const VigilantAlert& a) { return a.Description == description && a.Status == "Active"; }));
        }
        host.controller = nullptr;
    }
};

QTEST_MAIN(TestAlertDevServer)
#include "tst_alert_devserver.moc"
