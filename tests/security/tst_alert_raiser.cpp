// The raiser's side of the alert screens against a scripted server: the countdown before an
// alert goes out (taken back, run out, sent at once), the position it waits for, the raiser's
// own alert as sent and then attended, the calls to the guard station and to the emergency
// number, another neighbour-watch alert while one is active, and the guard's map button for
// an alert raised without a position.

#include "AlertScreenFixture.h"

#include "../helpers/HelperDoubles.h"

#include "location/GPSController.h"
#include "state/Settings.h"

#include <QCommandLineParser>
#include <QtTest>

using namespace velmora;
using namespace velmora::test::alerts;

namespace {

// One text for three places: the line under the countdown, the raiser's own alert and the guard's
// card show it or hide it.
const QString kNoPosition = QStringLiteral("Sin ubicación: la caseta verá el lugar elegido");

} // namespace

// Every test opens a screen against scripted answers, moves the manual clock and counts requests
// by name. An answer has to be scripted before the step that asks for it. Time on the screens
// passes through Clock::advance, while replies arrive in real time, so checks that something
// happened use WAIT_COMPARE and checks that nothing happened call settle() first.
class TestAlertRaiser : public AlertScreenFixture {
    Q_OBJECT

    // Chooses the emergency and the place, and on the neighbour watch writes what is seen and
    // saves it: the countdown starts.
    void raise(AlertScreenController& screen)
    {
        // Scripted before the countdown starts, so the answer is ready whether the alert goes out
        // by itself or through SendNow.
        server->replyTo("CreateVigilantAlert", 200, success());
        // On the SOS screen choosing the place is the last step and starts the countdown; the
        // neighbour watch goes on to ask for a description, and saving that starts it.
        if (screen.screen() == AlertScreen::Sos) {
            screen.ui(QStringLiteral("tglThief")).setChecked(true);
            screen.SelectEmergency();
            screen.PlaceButton(0);
            return;
        }
        // The cast holds because openScreen builds just two kinds of screen and the SOS one has
        // returned above.
        auto& watch = static_cast<VigilantController&>(screen);
        watch.ui(QStringLiteral("tglFire")).setChecked(true);
        watch.SelectEmergency();
        watch.PlaceButton(0);
        watch.ui(QStringLiteral("txtInformation")).setText(QStringLiteral("Sale humo del asador"));
        watch.SaveInformationHandled();
    }

    std::unique_ptr<AlertScreenController> openScreen(bool sos, const QList<VigilantAlert>& active = {})
    {
        // The single place is what PlaceButton(0) refers to throughout these tests. With no active
        // alerts given, the screen opens on the form.
        const QList<VigilantinPlace> places { aPlace(1, QStringLiteral("Alberca"), PlacePictureKey::Pool) };
        if (sos)
            return open<sosController>(active, places);
        return open<VigilantController>(active, places);
    }

    void settle()
    {
        // The condition is never true, so this waits its full 50 ms of real time and gives a stray
        // request the chance to arrive. A count that should stay the same is only worth checking
        // after it.
        test::waitUntil([] { return false; }, 50);
    }

private slots:
    void init()
    {
        setUp();
        // A fixed moment, in place of the real time, makes every step of the countdown and of the
        // refresh exact.
        Clock::useManualTime(QDateTime(QDate(2026, 12, 23), QTime(14, 0)));
    }
    void cleanup() { tearDown(); }

    void theCountdownDecidesWhetherAndWhenTheAlertGoesOut_data()
    {
        QTest::addColumn<bool>("sos");
        QTest::addColumn<QString>("ending"); // "cancel", "back", "run out", "send now"
        QTest::addColumn<int>("sent");
        // Two screens with four endings each give eight rows; the last column is how many alerts
        // must have gone out, 0 when taken back and 1 otherwise.
        for (const bool sos : { true, false }) {
            const char* screen = sos ? "sos" : "watch";
            QTest::addRow("%s: Cancelar", screen) << sos << "cancel" << 0;
            QTest::addRow("%s: the back action", screen) << sos << "back" << 0;
            QTest::addRow("%s: run out", screen) << sos << "run out" << 1;
            QTest::addRow("%s: Enviar ahora", screen) << sos << "send now" << 1;
        }
    }
    void theCountdownDecidesWhetherAndWhenTheAlertGoesOut()
    {
        QFETCH(bool, sos);
        QFETCH(QString, ending);
        QFETCH(int, sent);
        auto screen = openScreen(sos);
        raise(*screen);
        QVERIFY(screen->ui(QStringLiteral("pnlCountdown")).shown());
        QCOMPARE(screen->countdownSeconds(), AlertCountdown::kSeconds);
        QCOMPARE(screen->ui(QStringLiteral("lblCountdown")).text(), QStringLiteral("La alerta se enviará en 5 s"));
        // Four of the five seconds pass, so the label must read 1 s and the alert is still held.
        // The "run out" row adds the missing 1000 ms below.
        Clock::advance(4000);
        QCOMPARE(screen->ui(QStringLiteral("lblCountdown")).text(), QStringLiteral("La alerta se enviará en 1 s"));
        // A second tap while it runs starts nothing more.
        raise(*screen);
        // Time for a request sent too early to show up, before the count is expected to be zero.
        settle();
        QCOMPARE(count("CreateVigilantAlert"), 0);
        // Remembered because taking the countdown back has to leave the person in the same
        // section, with the choices made.
        const QString section = screen->currentSection();

        if (ending == QLatin1String("cancel"))
            screen->CancelCountdown();
        else if (ending == QLatin1String("back"))
            screen->Return();
        else if (ending == QLatin1String("send now"))
            screen->SendNow();
        else
            Clock::advance(1000);
        QVERIFY(!screen->ui(QStringLiteral("pnlCountdown")).shown());
        QCOMPARE(screen->countdownSeconds(), 0);
        // For the rows with 0 this passes at once, so it proves little there; the settle and the
        // second count at the end are what show that nothing went out.
        WAIT_COMPARE(count("CreateVigilantAlert"), sent);
        WAIT_COMPARE(count("GetActiveAlert"), 1 + sent); // asked again once it went out
        settle();
        // Nothing more goes out later, whatever the clock does.
        Clock::advance(60000);
        // With no countdown running, SendNow has nothing to send, whether the alert was taken back
        // or has already gone.
        screen->SendNow();
        settle();
        QCOMPARE(count("CreateVigilantAlert"), sent);
        if (sent == 0) {
            QVERIFY(host->opened.isEmpty()); // the back action took back only the countdown
            QCOMPARE(screen->currentSection(), section);
        }
    }

    // Taken back, the alert is raised again with what the person changed meanwhile.
    void anSosTakenBackGoesWithTheWordsTypedSince()
    {
        auto screen = openScreen(true);
        // Scripted here because this test goes through the form step by step and does not use
        // raise().
        server->replyTo("CreateVigilantAlert", 200, success());
        screen->ui(QStringLiteral("tglOther")).setChecked(true);
        screen->SelectEmergency();
        screen->ui(QStringLiteral("txtCustomEmergency")).setText(QStringLiteral("Inundación"));
        screen->PlaceButton(0);
        screen->CancelCountdown();
        screen->ui(QStringLiteral("txtCustomEmergency")).setText(QStringLiteral("Fuga de agua en la calle"));
        // Choosing the place again starts a new countdown without another SelectEmergency, so the
        // custom text has to be read afresh. Were the words kept from the first round,
        // "Inundación" would go out.
        screen->PlaceButton(0);
        screen->SendNow();
        WAIT_COMPARE(count("CreateVigilantAlert"), 1);
        QCOMPARE(last("CreateVigilantAlert")->field("Emergency"), QStringLiteral("Fuga de agua en la calle"));
        QCOMPARE(screen->currentEmergency, QStringLiteral("Fuga de agua en la calle"));
    }

    void theCountdownIsTheTimeToGetAFix()
    {
        test::ScriptedLocationService device;
        // Set before the screen opens, since opening it already asks for the position.
        device.initialisingMs = -1; // no fix while the screen opens
        auto screen = openScreen(true);
        QCOMPARE(device.starts, 1); // asked as the screen opened
        // Goes one step beyond the last one the GPS controller takes, so the first attempt is over
        // before the countdown makes its own.
        Clock::advance(GPSController::StepMs * (GPSController::MaxSteps + 1));
        QVERIFY(!screen->hasPositionFix());

        // The fix takes 2000 ms, well inside the 5000 ms countdown. After 3000 ms it must be there
        // and the note gone; the remaining 2000 ms then send the alert with it.
        device.initialisingMs = 2000;
        device.fix = { -99.1, 19.4, true };
        raise(*screen);
        QCOMPARE(device.starts, 2); // asked again when the countdown starts
        QVERIFY(screen->ui(QStringLiteral("lblNoLocation")).shown());
        QCOMPARE(screen->ui(QStringLiteral("lblNoLocation")).text(), kNoPosition);
        Clock::advance(3000);
        QVERIFY(screen->hasPositionFix());
        QVERIFY(!screen->ui(QStringLiteral("lblNoLocation")).shown());
        Clock::advance(2000);
        WAIT_COMPARE(count("CreateVigilantAlert"), 1);
        // The first number of the scripted fix, the longitude, goes out as Lat and the second as
        // Lon, the same order as in the alerts the guard's map button reads.
        QCOMPARE(last("CreateVigilantAlert")->field("Lat"), QStringLiteral("-99.1"));
        QCOMPARE(last("CreateVigilantAlert")->field("Lon"), QStringLiteral("19.4"));
    }

    void withoutAFixTheFallbackPairGoesAndTheRaiserIsTold()
    {
        test::ScriptedLocationService device;
        // The service reports failure, so no wait during the countdown can bring a position.
        device.settlesTo = LocationService::Status::Failed;
        auto screen = openScreen(true);
        raise(*screen);
        QVERIFY(screen->ui(QStringLiteral("lblNoLocation")).shown());
        Clock::advance(AlertCountdown::kSeconds * 1000);
        WAIT_COMPARE(count("CreateVigilantAlert"), 1);
        // This pair stands for "no position" on the way to the server and back:
        // theOwnAlertSaysWhenItWentWithoutAPosition feeds the same two values in and expects the
        // note. Both have to change together.
        QCOMPARE(last("CreateVigilantAlert")->field("Lat"), QStringLiteral("-98.762519"));
        QCOMPARE(last("CreateVigilantAlert")->field("Lon"), QStringLiteral("20.101301"));
    }

    void theOwnAlertReadsAsTheServerAnswers_data()
    {
        QTest::addColumn<bool>("sos");
        QTest::addColumn<QString>("later"); // "active", "attended", "gone"
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("section");
        for (const bool sos : { true, false }) {
            const char* screen = sos ? "sos" : "watch";
            QTest::addRow("%s: still active", screen) << sos << "active"
                                                      << "Enviada"
                                                      << "OwnerAlert";
            QTest::addRow("%s: attended", screen) << sos << "attended"
                                                  << "Atendida"
                                                  << "OwnerAlert";
            // Neither active nor in the history, the alert is dropped and the form comes back. The
            // status in this row is not compared, as the test ends before that check.
            QTest::addRow("%s: gone, not attended", screen) << sos << "gone"
                                                            << "Enviada"
                                                            << "CreateAlert";
        }
    }
    void theOwnAlertReadsAsTheServerAnswers()
    {
        QFETCH(bool, sos);
        QFETCH(QString, later);
        QFETCH(QString, status);
        QFETCH(QString, section);
        const QString type = sos ? AlertType::Sos : AlertType::NeighbourWatch;
        VigilantAlert mine = anAlert(12, kMe, type, Emergency::Fire);
        auto screen = openScreen(sos, { mine });
        ViewState& owner = screen->panel(QStringLiteral("pnlOwner"));
        // An active alert of the user's own makes the screen open on it directly, not on the form.
        QCOMPARE(screen->currentSection(), QStringLiteral("OwnerAlert"));
        QCOMPARE(owner(QStringLiteral("Status")).text(), QStringLiteral("Enviada"));
        QVERIFY(!owner(QStringLiteral("Report")).shown());

        // A copy of the raiser's alert with the same id 12, which is how the history entry can be
        // told to be the same alert.
        VigilantAlert done = mine;
        done.Status = AlertStatus::Done;
        done.Report = QStringLiteral("Se revisó la alberca; todo en orden");
        done.ReportDate = QDateTime(QDate(2026, 12, 23), QTime(14, 20));
        // A neighbour's alert of the same type, placed first in the history. The screen must pick
        // its own entry, not the first attended one, and in the "gone" row must not take this one
        // for it.
        VigilantAlert other = anAlert(30, kNeighbour, type, Emergency::Fire);
        if (later == QLatin1String("active"))
            server->replyTo("GetActiveAlert", 200, alertsAnswer({ mine }));
        else
            server->replyTo("GetActiveAlert", 200, alertsAnswer({}));
        server->replyTo("GetAlertHistory", 200,
            alertsAnswer(later == QLatin1String("attended") ? QList<VigilantAlert> { other, done }
                                                            : QList<VigilantAlert> { other }));
        // Tests the edge of the interval: one millisecond short, the only request is the one made
        // on opening; the next millisecond brings the second.
        Clock::advance(AlertScreenController::kOwnerRefreshMs - 1);
        settle();
        QCOMPARE(count("GetActiveAlert"), 1);
        Clock::advance(1);
        WAIT_COMPARE(count("GetActiveAlert"), 2);
        // The history is asked for once the alert is missing from the active list, since that list
        // alone cannot tell attended from gone.
        if (later != QLatin1String("active")) {
            WAIT_COMPARE(count("GetAlertHistory"), 1);
            const auto* asked = last("GetAlertHistory");
            QCOMPARE(fieldNames(*asked), (QStringList { "idUser", "AssociationId", "Type" }));
            QCOMPARE(asked->field("Type"), type);
        }
        WAIT_COMPARE(screen->currentSection(), section);
        // In two of the three cases the section is right from the start, so the wait above passes
        // at once; after settling it must still be right, with the answers read.
        settle();
        QCOMPARE(screen->currentSection(), section);
        if (section != QLatin1String("OwnerAlert"))
            return;
        QCOMPARE(owner(QStringLiteral("Status")).text(), status);
        const bool attended = later == QLatin1String("attended");
        QCOMPARE(owner(QStringLiteral("Report")).shown(), attended);
        if (attended) {
            QCOMPARE(owner(QStringLiteral("Report")).text(), done.Report);
            QCOMPARE(owner(QStringLiteral("ReportDate")).text(), QStringLiteral("Atendida el 23 dic 2026, 14:20"));
            // Attended, it is asked about no more.
            Clock::advance(AlertScreenController::kOwnerRefreshMs * 3);
            settle();
            QCOMPARE(count("GetActiveAlert"), 2);
        } else {
            // Still active, the alert is asked about again after another full interval, which
            // makes the third request.
            Clock::advance(AlertScreenController::kOwnerRefreshMs);
            WAIT_COMPARE(count("GetActiveAlert"), 3);
        }
    }

    void theOwnAlertCallsTheGuardStationAndTheEmergencyNumber_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("number"); // the setting
        QTest::addColumn<QString>("label");
        // An empty value also decides what the test expects: a hidden button and nothing opened.
        QTest::addColumn<QByteArray>("called"); // empty: no button, nothing called

        QTest::newRow("emergency") << "btnCallEmergency"
                                   << "911"
                                   << "Llamar al 911" << QByteArray("tel:911");
        // The space is encoded and the hyphen kept, so "33 1234-5606" becomes tel:33%201234-5606.
        QTest::newRow("guard station") << "btnCallGuard"
                                       << "33 1234-5606"
                                       << "Llamar a la caseta" << QByteArray("tel:33%201234-5606");
        QTest::newRow("international") << "btnCallGuard"
                                       << "+52 33 1234"
                                       << "Llamar a la caseta" << QByteArray("tel:+52%2033%201234");
        // The characters ? = # & are encoded as %3F %3D %23 %26, so the whole setting stays part
        // of the number and cannot open a query or a fragment. The label shows it unencoded.
        QTest::newRow("a number that would start another part")
            << "btnCallEmergency"
            << "911?call=1#x&y"
            << "Llamar al 911?call=1#x&y" << QByteArray("tel:911%3Fcall%3D1%23x%26y");
        // A single blank counts as no number.
        QTest::newRow("no guard number set") << "btnCallGuard"
                                             << " "
                                             << "Llamar a la caseta" << QByteArray();
    }
    void theOwnAlertCallsTheGuardStationAndTheEmergencyNumber()
    {
        QFETCH(QString, button);
        QFETCH(QString, number);
        QFETCH(QString, label);
        QFETCH(QByteArray, called);
        // Settings::current() is shared by the whole program and is changed in place, so a copy is
        // kept to put back.
        const Settings before = Settings::current();
        (button == QLatin1String("btnCallGuard") ? Settings::current().guardPhone : Settings::current().emergencyPhone)
            = number;
        test::RecordingAddressOpener dialer;
        // Opened after the number is set, so the label and the button are checked against the new
        // value.
        auto screen = openScreen(true, { anAlert(12, kMe, AlertType::Sos, Emergency::Medical) });
        ViewState& owner = screen->panel(QStringLiteral("pnlOwner"));
        QCOMPARE(owner(button).text(), label);
        QCOMPARE(owner(button).shown(), !called.isEmpty());
        // Pressed even when the button is hidden: the handler itself must refuse to call without a
        // number, not rely on the button being out of reach.
        screen->OwnerButton(button);
        // Put back before the early return below, so the row without a number restores the
        // settings as well.
        Settings::current() = before;
        if (called.isEmpty()) {
            QVERIFY(dialer.opened.isEmpty());
            return;
        }
        QCOMPARE(dialer.opened.size(), 1);
        QCOMPARE(dialer.opened.first().toEncoded(), called);
    }

    void theNumbersAreSettingsWithDefaults()
    {
        Settings built = Settings::fromBuild();
        QCOMPARE(built.emergencyPhone, QStringLiteral("911"));
        QVERIFY(!built.guardPhone.isEmpty());
        // Set just for the one call that reads it and removed right away, so later tests see the
        // environment as it was. built is a separate object, and the program's current settings
        // stay untouched.
        qputenv("VELMORA_GUARD_PHONE", "3300000000");
        built.applyEnvironment();
        qunsetenv("VELMORA_GUARD_PHONE");
        QCOMPARE(built.guardPhone, QStringLiteral("3300000000"));
        QCommandLineParser parser;
        Settings::addOptions(parser);
        // parse() returns false on a bad option, where process() would end the program. The first
        // entry stands for the program name.
        QVERIFY(
            parser.parse({ QStringLiteral("velmora"), QStringLiteral("--emergency-phone"), QStringLiteral("112") }));
        QString error;
        // Applied last, the option replaces the built-in 911 with 112.
        QVERIFY(built.applyOptions(parser, &error));
        QCOMPARE(built.emergencyPhone, QStringLiteral("112"));
    }

    void theOwnAlertSaysWhenItWentWithoutAPosition_data()
    {
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lon");
        QTest::addColumn<bool>("noPosition");
        QTest::newRow("a position") << "-99.1"
                                    << "19.4" << false;
        QTest::newRow("the fallback pair") << "-98.762519"
                                           << "20.101301" << true;
        // Differs from the fallback pair in one last digit, 518 against 519, and must count as a
        // real position: the pair is recognised by an exact match, not by nearness.
        QTest::newRow("next to the fallback pair") << "-98.762518"
                                                   << "20.101301" << false;
    }
    void theOwnAlertSaysWhenItWentWithoutAPosition()
    {
        QFETCH(QString, lat);
        QFETCH(QString, lon);
        QFETCH(bool, noPosition);
        VigilantAlert mine = anAlert(12, kMe, AlertType::Sos, Emergency::Medical);
        mine.Latitude = lat;
        mine.Longuitude = lon;
        auto screen = openScreen(true, { mine });
        ViewState& owner = screen->panel(QStringLiteral("pnlOwner"));
        QCOMPARE(owner(QStringLiteral("NoLocation")).shown(), noPosition);
        // The text is there even when the line is hidden; whether it is shown is what carries the
        // meaning.
        QCOMPARE(owner(QStringLiteral("NoLocation")).text(), kNoPosition);

        // The guard station's card of the same alert.
        logIn(true);
        test::RecordingAddressOpener maps;
        // The same alert, now opened as the guard, lands in the list of active alerts and not in
        // the owner panel.
        auto guard = openScreen(true, { mine });
        ViewState& card = guard->activeAlerts().item(0);
        QCOMPARE(card(QStringLiteral("btnLocation")).shown(), !noPosition);
        QCOMPARE(card(QStringLiteral("NoLocation")).shown(), noPosition);
        // Pressed in every row, also where the button is hidden; without a position no map may
        // open, as it would point at the fallback pair.
        guard->AlertButton(0, QStringLiteral("btnLocation"));
        QCOMPARE(maps.opened.size(), noPosition ? 0 : 1);
    }

    void anotherNeighbourWatchAlertMayBeRaisedWhileOneIsActive_data()
    {
        QTest::addColumn<bool>("sos");
        QTest::addColumn<bool>("guard");
        QTest::addColumn<int>("raiser");
        QTest::addColumn<bool>("offered");
        QTest::newRow("watch, own alert") << false << false << kMe << true;
        QTest::newRow("watch, a neighbour's alert") << false << false << kNeighbour << true;
        // The guard attends alerts and is not offered to raise one.
        QTest::newRow("watch, guard") << false << true << kNeighbour << false;
        // An SOS already sent does not allow another beside it; that is kept to the neighbour
        // watch.
        QTest::newRow("sos, own alert sent") << true << false << kMe << false;
    }
    void anotherNeighbourWatchAlertMayBeRaisedWhileOneIsActive()
    {
        QFETCH(bool, sos);
        QFETCH(bool, guard);
        QFETCH(int, raiser);
        QFETCH(bool, offered);
        logIn(guard);
        const QString type = sos ? AlertType::Sos : AlertType::NeighbourWatch;
        // The login comes first because the screen depends on who opens it: the raiser, a
        // neighbour or the guard.
        auto screen = openScreen(sos, { anAlert(12, raiser, type, Emergency::Fire) });
        const QString section = screen->currentSection();
        QCOMPARE(screen->ui(QStringLiteral("btnNewAlert")).shown(), offered);
        // Called even where the button is not offered; then it has to leave the section as it was.
        screen->NewAlert();
        if (!offered) {
            QCOMPARE(screen->currentSection(), section);
            return;
        }
        QCOMPARE(screen->currentSection(), QStringLiteral("CreateAlert"));
        raise(*screen);
        screen->SendNow();
        WAIT_COMPARE(count("CreateVigilantAlert"), 1);
        // Confirms that the second alert carries the choice just made. Only neighbour-watch rows
        // get this far, so raise() took its fire branch, which is sent as "Incendio".
        QCOMPARE(last("CreateVigilantAlert")->field("Emergency"), QStringLiteral("Incendio"));
    }
};

QTEST_MAIN(TestAlertRaiser)
#include "tst_alert_raiser.moc"
