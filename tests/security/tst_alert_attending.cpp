// Attending alerts on the two screens against a scripted server: the cards, the guard's report,
// the residents' acknowledgements, the history's buttons, the map address of an SOS and the
// guard station's alarm.

#include "AlertScreenFixture.h"

#include "sharing/ExternalAddress.h"
#include "state/Settings.h"

#include <QCommandLineParser>
#include <QtTest>

using namespace velmora;
using namespace velmora::test::alerts;
using velmora::test::envelope;

// Runs the alert screens end to end: a case scripts server answers with replyTo, opens a
// controller on a list of alerts, presses buttons by name, then checks card texts, the current
// section and the requests recorded. Calling logIn(true) before open makes the viewer a guard;
// cases that skip logIn act as a resident. Request counts are running totals that include the
// GetActiveAlert sent by open itself, so the first reload brings that count to 2. Answers arrive
// asynchronously, so expected effects are polled with the WAIT_ macros, while "nothing happened"
// is checked after a 50 ms pause.
class TestAlertAttending : public AlertScreenFixture {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test function and also around each data row, so a
    // row never sees the requests or screens of the row before it.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    // The two screens differ in what they reveal: the neighbour watch card gives only the first
    // name and shows the description, while the SOS card gives the full name and offers the
    // location button.
    void aCardReadsAsItsScreenSays_data()
    {
        QTest::addColumn<bool>("sos");
        QTest::addColumn<QString>("nameUser");
        QTest::addColumn<bool>("description");
        QTest::addColumn<bool>("location");

        QTest::newRow("neighbour watch") << false << "Mateo en Calle Jacaranda #12" << true << false;
        QTest::newRow("sos") << true << "Mateo Ortega en Calle Jacaranda #12" << false << true;
    }
    void aCardReadsAsItsScreenSays()
    {
        QFETCH(bool, sos);
        QFETCH(QString, nameUser);
        QFETCH(bool, description);
        QFETCH(bool, location);
        logIn(true);
        // A free title is passed instead of one of the Emergency constants, which makes this a
        // custom emergency: the title must appear unchanged on the card and no sprite is found for
        // it.
        VigilantAlert alert
            = anAlert(7, kNeighbour, sos ? AlertType::Sos : AlertType::NeighbourWatch, QStringLiteral("Inundación"));
        // Both rows carry two pictures. The watch card must therefore select grid index 2, while
        // the SOS card must stay at -1 even though its alert has the same pictures.
        alert.Images = JsonList<QString>(
            QStringList { server->baseUrl() + QStringLiteral("a.png"), server->baseUrl() + QStringLiteral("b.png") });
        // Held through the common base class, so one set of checks covers both controllers.
        std::unique_ptr<AlertScreenController> screen;
        if (sos)
            screen = open<sosController>({ alert });
        else
            screen = open<VigilantController>({ alert });
        ViewState& card = screen->activeAlerts().item(0);
        QCOMPARE(card(QStringLiteral("NamePlace")).text(), QStringLiteral("Casa club"));
        QCOMPARE(card(QStringLiteral("NameUser")).text(), nameUser);
        QCOMPARE(card(QStringLiteral("NameEmergency")).text(), QStringLiteral("Inundación"));
        QCOMPARE(card(QStringLiteral("DateRegister")).text(), QStringLiteral("Hora de reporte: 23 dic 2026, 14:05"));
        QVERIFY(!card(QStringLiteral("ImageEmergency")).hasPicture()); // a custom emergency has no sprite
        QVERIFY(card(QStringLiteral("ImagePlace")).hasPicture());
        QCOMPARE(card(QStringLiteral("Description")).shown(), description);
        QCOMPARE(card(QStringLiteral("gridImages")).index(), description ? 2 : -1);
        QCOMPARE(card(QStringLiteral("btnLocation")).shown(), location);
        // The viewer is a guard in both rows, so the report button is expected whichever screen is
        // open.
        QVERIFY(card(QStringLiteral("btnReport")).shown());
    }

    void theGuardAttendsAnAlertWithAWrittenReport()
    {
        logIn(true);
        // Emergency::Fire is a built-in emergency, unlike the custom title of the card test, so
        // the panel shows the name "Incendio" and a picture for it.
        auto screen = open<VigilantController>({ anAlert(7, kNeighbour, AlertType::NeighbourWatch, Emergency::Fire) });
        screen->AlertButton(0, QStringLiteral("btnReport"));
        QCOMPARE(screen->currentSection(), QStringLiteral("ActiveAlertReport"));
        QCOMPARE(screen->reportCard()(QStringLiteral("NameEmergency")).text(), QStringLiteral("Incendio"));
        QVERIFY(screen->reportCard()(QStringLiteral("ImageEmergency")).hasPicture());

        // The panel shows only this alert's pictures, not those of an alert reported before.
        VigilantAlert withPictures = anAlert(6, kNeighbour, AlertType::NeighbourWatch, Emergency::Fire);
        withPictures.Images = JsonList<QString>(QStringList { server->baseUrl() + QStringLiteral("a.png") });
        // SetReportAlert fills the panel directly with alert 6, which is not in the list. Its
        // single picture gives grid index 1; pressing the button of alert 7, which has none, must
        // bring the index back to -1 and make 7 the reported alert.
        screen->SetReportAlert(withPictures);
        QCOMPARE(screen->reportCard()(QStringLiteral("gridImages")).index(), 1);
        screen->AlertButton(0, QStringLiteral("btnReport"));
        QCOMPARE(screen->reportCard()(QStringLiteral("gridImages")).index(), -1);
        QCOMPARE(screen->reportedAlert()->Id, 7);

        // Nothing has been typed in txtReport yet, so saving ends in a message on the screen and
        // no request is sent.
        screen->ReportButton(QStringLiteral("btnSaveReport"));
        QCOMPARE(screen->alert().Title, QStringLiteral("Reporte de emergencia"));
        QCOMPARE(screen->alert().Content, QStringLiteral("Debes escribir el contenido del reporte"));
        QCOMPARE(count("SaveReportVigilantAlert"), 0);

        // Both answers are scripted before the button is pressed, because a successful save is
        // followed by a reload of the active alerts. The empty list in that reload is what moves
        // the screen to StandbyActiveAlert.
        server->replyTo("SaveReportVigilantAlert", 200, success());
        server->replyTo("GetActiveAlert", 200, alertsAnswer({}));
        screen->ui(QStringLiteral("txtReport")).setText(QStringLiteral("Se apagó el asador"));
        screen->ReportButton(QStringLiteral("btnSaveReport"));
        WAIT_COMPARE(count("SaveReportVigilantAlert"), 1);
        const auto* sent = last("SaveReportVigilantAlert");
        // Compares the complete list of field names, so adding, dropping, renaming or reordering a
        // field of this request fails here.
        QCOMPARE(fieldNames(*sent), (QStringList { "idUser", "PropertyId", "IdVigilantAlert", "Report" }));
        QCOMPARE(sent->field("IdVigilantAlert"), QStringLiteral("7"));
        QCOMPARE(sent->field("Report"), QStringLiteral("Se apagó el asador"));
        WAIT_COMPARE(screen->currentSection(), QStringLiteral("StandbyActiveAlert"));

        // Back from the report panel: the list; from the list, with alerts seen, the dashboard.
        screen->SetPanel(QStringLiteral("ActiveAlertReport"));
        screen->Return();
        QCOMPARE(screen->currentSection(), QStringLiteral("ActiveAlert"));
        screen->Return();
        QCOMPARE(host->opened, QStringList { QStringLiteral("Dashboard") });
    }

    // The watch row types nothing and still expects "Enterado" to be sent, whereas on the SOS
    // screen the typed text decides: empty is refused, anything else goes out as written.
    void residentsAcknowledgeOrReportByScreen_data()
    {
        QTest::addColumn<bool>("sos");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("report"); // empty: refused, nothing sent

        QTest::newRow("neighbour watch: Enterado at once") << false << ""
                                                           << "Enterado";
        QTest::newRow("sos: an empty report is refused") << true << ""
                                                         << "";
        QTest::newRow("sos: the typed report") << true << "Ya llamé a la policía"
                                               << "Ya llamé a la policía";
    }
    // There is no logIn call here, so both screens are used as a resident.
    void residentsAcknowledgeOrReportByScreen()
    {
        QFETCH(bool, sos);
        QFETCH(QString, typed);
        QFETCH(QString, report);
        const QString type = sos ? AlertType::Sos : AlertType::NeighbourWatch;
        std::unique_ptr<AlertScreenController> screen;
        if (sos) {
            screen = open<sosController>({ anAlert(7, kNeighbour, type, Emergency::Robbery) });
            // Gives the report panel its alert without going through a card button.
            screen->SetReportAlert(anAlert(7, kNeighbour, type, Emergency::Robbery)); // the SOS list is the guard's
        } else {
            screen = open<VigilantController>({ anAlert(7, kNeighbour, type, Emergency::Robbery) });
        }
        server->replyTo("SaveReportVigilantAlert", 200, success());
        screen->ui(QStringLiteral("txtReport")).setText(typed);
        // The same button name takes two routes: on the SOS screen it belongs to the report panel,
        // on the watch screen to the card at index 0.
        if (sos)
            screen->ReportButton(QStringLiteral("btnSaveReport"));
        else
            screen->AlertButton(0, QStringLiteral("btnSaveReport"));
        if (report.isEmpty()) {
            QCOMPARE(screen->alert().Content, QStringLiteral("Debes escribir el contenido del reporte"));
            // The condition is never true, so this simply lets events run for 50 ms; a request
            // sent by mistake would be counted by then.
            test::waitUntil([] { return false; }, 50);
            QCOMPARE(count("SaveReportVigilantAlert"), 0);
            return;
        }
        WAIT_COMPARE(count("SaveReportVigilantAlert"), 1);
        QCOMPARE(last("SaveReportVigilantAlert")->field("Report"), report);
        // One request came from opening the screen and the second is the reload after the report
        // was saved.
        WAIT_COMPARE(count("GetActiveAlert"), 2);
    }

    // The expected button follows one rule: the alert has not been marked View, and the viewer is
    // a guard or the screen is the watch one. For example, "sos, resident" is false although View
    // is false, and "watch, guard, View" is false because of View alone.
    void theHistoryOffersItsButtonOnlyWhereTheViewerMayAct_data()
    {
        QTest::addColumn<bool>("sos");
        QTest::addColumn<bool>("guard");
        QTest::addColumn<bool>("view");
        QTest::addColumn<bool>("button");

        QTest::newRow("watch, resident") << false << false << false << true;
        QTest::newRow("watch, resident, View") << false << false << true << false;
        QTest::newRow("watch, guard") << false << true << false << true;
        QTest::newRow("watch, guard, View") << false << true << true << false;
        QTest::newRow("sos, resident") << true << false << false << false;
        QTest::newRow("sos, guard") << true << true << false << true;
        QTest::newRow("sos, guard, View") << true << true << true << false;
    }
    void theHistoryOffersItsButtonOnlyWhereTheViewerMayAct()
    {
        QFETCH(bool, sos);
        QFETCH(bool, guard);
        QFETCH(bool, view);
        QFETCH(bool, button);
        logIn(guard);
        const QString type = sos ? AlertType::Sos : AlertType::NeighbourWatch;
        // The two alerts cover both states of a row: 7 is active with no report, and its View flag
        // varies by data row; 6 is done, with a report, a report date and View set, so its button
        // is hidden in every data row.
        VigilantAlert active = anAlert(7, kNeighbour, type, Emergency::Fire);
        active.View = view;
        VigilantAlert done = anAlert(6, kNeighbour, type, Emergency::Medical);
        done.Status = AlertStatus::Done;
        done.ReportDate = QDateTime(QDate(2026, 12, 23), QTime(14, 40));
        done.Report = QStringLiteral("Atendido por la caseta");
        done.View = true;
        std::unique_ptr<AlertScreenController> screen;
        // The active list is opened empty, so the two alerts can reach the screen only through the
        // history answer.
        if (sos)
            screen = open<sosController>({});
        else
            screen = open<VigilantController>({});
        server->replyTo("GetAlertHistory", 200, alertsAnswer({ active, done }));
        screen->ViewHistoryAlert();
        // Checked without waiting: the section changes as soon as the history is asked for, and
        // the rows follow when the answer arrives.
        QCOMPARE(screen->currentSection(), QStringLiteral("HistoryAlert"));
        WAIT_COMPARE(screen->history().count(), 2);
        // The request names the alert type of the open screen, which keeps the two histories
        // apart.
        QCOMPARE(last("GetAlertHistory")->field("Type"), type);

        // An active alert has no report data yet, so the date and report cells must show fixed
        // placeholder texts instead of being blank.
        ViewState& first = screen->history().item(0);
        QCOMPARE(first(QStringLiteral("Status")).text(), QStringLiteral("Activa"));
        // The colour is compared with the screen's own member, so changing the palette does not
        // break this test, but mixing up the two states does.
        QCOMPARE(first(QStringLiteral("Status")).color(), screen->colorAlertActive);
        QCOMPARE(first(QStringLiteral("DateReport")).text(), QStringLiteral("En espera"));
        QCOMPARE(first(QStringLiteral("Report")).text(), QStringLiteral("No atendida"));
        QCOMPARE(first(QStringLiteral("Date")).text(), QStringLiteral("23 dic 2026, 14:05"));
        // The history gives the full name on both screens, even though the neighbour watch card
        // shows only the first name.
        QCOMPARE(first(QStringLiteral("User")).text(), QStringLiteral("Mateo Ortega - Calle Jacaranda #12"));
        QCOMPARE(first(QStringLiteral("btnDone")).shown(), button);
        ViewState& second = screen->history().item(1);
        QCOMPARE(second(QStringLiteral("Status")).text(), QStringLiteral("Atendida"));
        QCOMPARE(second(QStringLiteral("Status")).color(), screen->colorAlertDone);
        QCOMPARE(second(QStringLiteral("DateReport")).text(), QStringLiteral("23 dic 2026, 14:40"));
        QCOMPARE(second(QStringLiteral("Report")).text(), QStringLiteral("Atendido por la caseta"));
        QVERIFY(!second(QStringLiteral("btnDone")).shown());

        // A hidden button does nothing; a shown one acts.
        server->replyTo("SaveReportVigilantAlert", 200, success());
        // The hidden button of row 1 is pressed before the one under test. If it acted, a
        // resident's case would end with two saved reports instead of the single one expected
        // below.
        screen->HistoryButton(1);
        screen->HistoryButton(0);
        if (!button) {
            test::waitUntil([] { return false; }, 50);
            QCOMPARE(count("SaveReportVigilantAlert"), 0);
            QCOMPARE(screen->currentSection(), QStringLiteral("HistoryAlert"));
        } else if (guard) {
            QCOMPARE(screen->currentSection(), QStringLiteral("ActiveAlertReport"));
        } else {
            // A resident's press sends "Enterado" at once, then shows a confirmation and reloads
            // the history, which makes the second GetAlertHistory request.
            WAIT_COMPARE(count("SaveReportVigilantAlert"), 1);
            QCOMPARE(last("SaveReportVigilantAlert")->field("Report"), QStringLiteral("Enterado"));
            WAIT_COMPARE(screen->alert().Content, QStringLiteral("Se ha registrado tu estatus en la alerta"));
            QCOMPARE(screen->alert().Type, 0);
            WAIT_COMPARE(count("GetAlertHistory"), 2);
        }

        // An empty history leaves the table as it was.
        server->replyTo("GetAlertHistory", 200, alertsAnswer({}));
        // The count so far depends on the branch taken above, being already 2 after a resident's
        // acknowledgement, so the next check is relative to it.
        const int asked = count("GetAlertHistory");
        screen->GetAlertHistory();
        WAIT_COMPARE(count("GetAlertHistory"), asked + 1);
        // The row count is 2 before the answer as well, so a polling check would pass at once. The
        // pause gives the empty answer time to be handled first.
        test::waitUntil([] { return false; }, 50);
        QCOMPARE(screen->history().count(), 2);
    }

    // The two fields arrive swapped, so the address must swap them back: "-99.1" in the latitude
    // field and "19.4" in the other become "loc:19.4,-99.1".
    void theMapAddressPutsTheLatitudeFirstOverHttps_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("latitudeField"); // what the raiser sent as "Lat" (the longitude)
        QTest::addColumn<QString>("longuitudeField");
        QTest::addColumn<QByteArray>("address"); // empty: nothing opened

        QTest::newRow("a position") << "maps.google.com"
                                    << "-99.1"
                                    << "19.4" << QByteArray("https://maps.google.com/maps?q=loc:19.4,-99.1");
        QTest::newRow("another host") << "mapas.example.org"
                                      << "-103.3496"
                                      << "20.6597"
                                      << QByteArray("https://mapas.example.org/maps?q=loc:20.6597,-103.3496");
        // Raised without a fix: the pair the client holds until a position arrives is a real
        // place elsewhere, never the alert's.
        QTest::newRow("the fallback pair") << "maps.google.com"
                                           << "-98.762519"
                                           << "20.101301" << QByteArray();
        // The characters &, = and # would otherwise start a new query parameter or a fragment.
        // Encoded as %26, %3D and %23 they stay inside the value of q.
        QTest::newRow("values are percent-encoded")
            << "maps.google.com"
            << "-99.1#x"
            << "19.4&q=evil" << QByteArray("https://maps.google.com/maps?q=loc:19.4%26q%3Devil,-99.1%23x");
        QTest::newRow("a host that is no host name") << "evil.example/phish?"
                                                     << "-99.1"
                                                     << "19.4" << QByteArray();
    }
    void theMapAddressPutsTheLatitudeFirstOverHttps()
    {
        QFETCH(QString, host);
        QFETCH(QString, latitudeField);
        QFETCH(QString, longuitudeField);
        QFETCH(QByteArray, address);
        logIn(true);
        // Records addresses instead of starting a browser, so it has to exist before the location
        // button is pressed.
        test::RecordingAddressOpener opener;
        // Settings::current() is shared by the whole test program. The old host is put back before
        // the checks, because a failing QCOMPARE or QVERIFY returns from the function and would
        // leave the changed host to later tests.
        const QString before = Settings::current().mapsHost;
        Settings::current().mapsHost = host;
        VigilantAlert alert = anAlert(7, kNeighbour, AlertType::Sos, Emergency::Robbery);
        alert.Latitude = latitudeField;
        alert.Longuitude = longuitudeField;
        auto screen = open<sosController>({ alert });
        screen->AlertButton(0, QStringLiteral("btnLocation"));
        Settings::current().mapsHost = before;
        if (address.isEmpty()) {
            QVERIFY(opener.opened.isEmpty());
            return;
        }
        QCOMPARE(opener.opened.size(), 1);
        // Compares the encoded bytes, since a readable form of the URL could decode some escapes
        // and hide a difference.
        QCOMPARE(opener.opened.first().toEncoded(), address);
    }

    // Applies the three sources in rising priority to one Settings object: the build default, then
    // the environment, then the command line. Each step must replace the host left by the one
    // before.
    void theMapsHostIsASettingOverriddenAtRunTime()
    {
        Settings built = Settings::fromBuild();
        QCOMPARE(built.mapsHost, QStringLiteral("maps.google.com"));
        // The variable exists only while applyEnvironment runs and is removed before the
        // comparison, so a failure cannot leave it set for other tests.
        qputenv("VELMORA_MAPS_HOST", "mapas.example.org");
        built.applyEnvironment();
        qunsetenv("VELMORA_MAPS_HOST");
        QCOMPARE(built.mapsHost, QStringLiteral("mapas.example.org"));
        QCommandLineParser parser;
        Settings::addOptions(parser);
        // The first element stands for the program name, as in argv. Unlike process(), parse()
        // reports a bad option by returning false and does not end the program.
        QVERIFY(parser.parse(
            { QStringLiteral("velmora"), QStringLiteral("--maps-host"), QStringLiteral("maps.example.net") }));
        QString error;
        QVERIFY(built.applyOptions(parser, &error));
        QCOMPARE(built.mapsHost, QStringLiteral("maps.example.net"));
    }

    // The scheme decides: http and https are opened, the other three are refused.
    void onlyWebAddressesLeaveTheApp_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://maps.google.com/maps?q=loc:1,2" << true;
        QTest::newRow("http") << "http://example.org/" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("tel") << "tel:5551234" << false;
    }
    void onlyWebAddressesLeaveTheApp()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        test::RecordingAddressOpener opener;
        // Has to be registered before the call that logs. It also acts as a check, because Qt Test
        // fails the case if the announced warning never appears.
        if (!opened)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Refused to open")));
        // The returned value and the recorded openings must agree, so a refusal that still opened
        // the page would be caught.
        QCOMPARE(ExternalAddress::OpenWebPage(QUrl(address)), opened);
        QCOMPARE(opener.opened.size(), opened ? 1 : 0);
    }

    void theAlarmSoundsAtTheGuardStationWhileAnAlertIsActive()
    {
        logIn(true);
        auto screen = open<VigilantController>({ anAlert(7, kNeighbour, AlertType::NeighbourWatch, Emergency::Fire) });
        QVERIFY(alarm->playing);
        QVERIFY(screen->ui(QStringLiteral("pnlAlarm")).shown());

        // The guard silences it; the visual alarm stays.
        screen->ui(QStringLiteral("tglSound")).setChecked(false);
        screen->SoundAlert();
        QVERIFY(!alarm->playing);
        QVERIFY(screen->ui(QStringLiteral("pnlAlarm")).shown());

        // The same alert again keeps it silent; a new one sounds.
        server->replyTo("GetActiveAlert", 200,
            alertsAnswer({ anAlert(7, kNeighbour, AlertType::NeighbourWatch, Emergency::Fire) }));
        screen->GetActiveAlert();
        WAIT_COMPARE(count("GetActiveAlert"), 2);
        // The request may be counted before its answer has been handled, so the pause comes first;
        // otherwise the silence checked next could just be that of the moment before the answer.
        test::waitUntil([] { return false; }, 50);
        QVERIFY(!alarm->playing);
        // Alert 7 is still in the list and alert 8 joins it. The new alert must start the sound
        // again although the guard had switched it off for 7.
        server->replyTo("GetActiveAlert", 200,
            alertsAnswer({ anAlert(7, kNeighbour, AlertType::NeighbourWatch, Emergency::Fire),
                anAlert(8, kNeighbour, AlertType::NeighbourWatch, Emergency::ToxicLeak) }));
        screen->GetActiveAlert();
        WAIT_VERIFY(alarm->playing);

        // Attended: no alert left, the alarm stops.
        server->replyTo("GetActiveAlert", 200, alertsAnswer({}));
        screen->GetActiveAlert();
        WAIT_VERIFY(!alarm->playing);
        QVERIFY(!screen->ui(QStringLiteral("pnlAlarm")).shown());

        // A screen that closes while sounding stops it.
        server->replyTo("GetActiveAlert", 200,
            alertsAnswer({ anAlert(9, kNeighbour, AlertType::NeighbourWatch, Emergency::Fire) }));
        screen->GetActiveAlert();
        WAIT_VERIFY(alarm->playing);
        // The host lets go of the controller before the screen is destroyed, so it is not left
        // with a pointer to a deleted object.
        host->controller = nullptr;
        screen.reset();
        QVERIFY(!alarm->playing);
    }

    void theWaitingGuardStationAsksAgainAndSoundsANewAlert()
    {
        // Time moves only through Clock::advance from here on. It is set before the screen opens,
        // so the refresh interval is measured on the manual clock from its start.
        Clock::useManualTime(QDateTime(QDate(2026, 12, 23), QTime(15, 0)));
        logIn(true);
        auto screen = open<sosController>({});
        QCOMPARE(screen->currentSection(), QStringLiteral("StandbyActiveAlert"));
        QVERIFY(!alarm->playing);

        server->replyTo(
            "GetActiveAlert", 200, alertsAnswer({ anAlert(7, kNeighbour, AlertType::Sos, Emergency::Robbery) }));
        // Stops one millisecond short of the interval, where the only request must still be the
        // one from opening; the single millisecond added next completes it. Together the two steps
        // pin the interval exactly.
        Clock::advance(AlertScreenController::kGuardRefreshMs - 1);
        test::waitUntil([] { return false; }, 50);
        QCOMPARE(count("GetActiveAlert"), 1);
        Clock::advance(1);
        QVERIFY(!screen->loader().shown()); // a refresh in the background, no loader over the screen
        WAIT_COMPARE(count("GetActiveAlert"), 2);
        WAIT_VERIFY(alarm->playing);
        QCOMPARE(screen->currentSection(), QStringLiteral("ActiveAlert"));

        // Writing a report, the guard is left alone until back at the list.
        screen->AlertButton(0, QStringLiteral("btnReport"));
        // A full interval passes while the report panel is open, yet the count must stay at 2 and
        // the panel must stay in place, so a refresh cannot take the guard away from a
        // half-written report.
        Clock::advance(AlertScreenController::kGuardRefreshMs);
        test::waitUntil([] { return false; }, 50);
        QCOMPARE(count("GetActiveAlert"), 2);
        QCOMPARE(screen->currentSection(), QStringLiteral("ActiveAlertReport"));
        screen->Return();
        // Back at the list, another full interval brings the third request, which shows that the
        // refresh was only held back and not ended.
        Clock::advance(AlertScreenController::kGuardRefreshMs);
        WAIT_COMPARE(count("GetActiveAlert"), 3);
    }

    // No logIn call, so the viewer is a resident: the alert is listed, but without sound or alarm
    // panel.
    void residentsNeverHearTheAlarm()
    {
        auto screen = open<VigilantController>({ anAlert(7, kNeighbour, AlertType::NeighbourWatch, Emergency::Fire) });
        QCOMPARE(screen->currentSection(), QStringLiteral("ActiveAlert"));
        // Counts starts instead of looking at playing, so an alarm that began and stopped again
        // would also be noticed.
        QCOMPARE(alarm->starts, 0);
        QVERIFY(!screen->ui(QStringLiteral("pnlAlarm")).shown());
    }

    // Checks the fixed 44-byte header of a simple PCM wave file, with its numbers read as
    // little-endian on any machine. With 1000 samples of 16 bits, for example, the data takes 2000
    // bytes and the file 2044, so the size at offset 4 must be 2036 and the one at offset 40 must
    // be 2000.
    void theAlarmToneIsAPlayableWave()
    {
        const QByteArray wav = AlarmSound::wav();
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 4), quint32(wav.size() - 8));
        QCOMPARE(qFromLittleEndian<quint16>(wav.constData() + 20), quint16(1)); // PCM
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 24), quint32(AlarmSound::kSampleRate));
        QCOMPARE(wav.mid(36, 4), QByteArray("data"));
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 40), quint32(wav.size() - 44));
        // It loops without a click: the last sample sits next to the first.
        const qint16 first = qFromLittleEndian<qint16>(wav.constData() + 44);
        // Samples are two bytes wide, so the last one begins two bytes before the end.
        const qint16 lastSample = qFromLittleEndian<qint16>(wav.constData() + wav.size() - 2);
        // The difference is taken as int because two 16-bit samples can lie up to 65535 apart,
        // which a qint16 cannot hold.
        QVERIFY(qAbs(int(first) - int(lastSample)) < 6000);
    }
};

// Provides main() for the test program. The moc file is included below because the class with
// Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestAlertAttending)
#include "tst_alert_attending.moc"
