// The neighbour-watch and SOS screens against a scripted server: what opening shows to a
// resident, the raiser and the guard station, the position sent with an alert, raising with
// pictures or from the place alone, the back action and a refusal.

#include "AlertScreenFixture.h"

#include "location/GPSController.h"
#include "state/DashboardNotification.h"
#include "tours/SecurityDemos.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace velmora;
using namespace velmora::test::alerts;
using velmora::test::envelope;

// Drives the two alert controllers directly: replyTo scripts an answer, open builds a screen with
// the given alerts and places, and last and count read the requests the server got. A request and
// its answer arrive later than the call that causes them, so checks on them mostly go through
// WAIT_VERIFY or WAIT_COMPARE.
class TestAlertScreens : public AlertScreenFixture {
    Q_OBJECT

private slots:
    // Qt Test calls init before each data row, not once per test function, so a row that logs in
    // as guard or leaves a screen in alert is followed by another setUp.
    void init() { setUp(); }
    // Runs after a failed check as well: QVERIFY and QCOMPARE return from the test function, so
    // nothing written at its end can be relied on to tidy up.
    void cleanup() { tearDown(); }

    void openingAsksForTheAlertsOfTheScreenAndThePlaces_data()
    {
        QTest::addColumn<bool>("sos");
        QTest::newRow("neighbour watch") << false;
        QTest::newRow("sos") << true;
    }
    void openingAsksForTheAlertsOfTheScreenAndThePlaces()
    {
        QFETCH(bool, sos);
        // The two counters are different and not 0, so a counter sent for the wrong screen shows
        // up in the comparison. They are set before the screen opens because opening is what
        // reports them.
        DashboardProperty counters;
        counters.TotVigilant = 4;
        counters.Totsos = 2;
        DashboardNotification::Instance()->DashboardInfo = counters;
        // The controller type is a template argument and can't come from a data column, hence the
        // branch. The base pointer lets both rows share the checks below.
        std::unique_ptr<AlertScreenController> screen;
        if (sos)
            screen = open<sosController>({});
        else
            screen = open<VigilantController>({});

        const auto* active = last("GetActiveAlert");
        QVERIFY(active);
        // Compares the whole list of names in order, so a field added, dropped or moved in the
        // request fails here even when the values below are right.
        QCOMPARE(fieldNames(*active), (QStringList { "idUser", "AssociationId", "Type" }));
        QCOMPARE(active->field("idUser"), QString::number(kMe));
        QCOMPARE(active->field("AssociationId"), QString::number(kAssociation));
        // The neighbour watch goes by "Vigilante" on the wire. The same two words are expected as
        // Type when an alert is raised.
        QCOMPARE(active->field("Type"), sos ? QStringLiteral("sos") : QStringLiteral("Vigilante"));
        QCOMPARE(fieldNames(*last("GetPlaceVigilant")), (QStringList { "idUser", "AssociationId" }));

        // The screen's counter is seen, the other one stays.
        WAIT_VERIFY(last("UpdateDashboardPropertyNeighbor"));
        // The counters travel as JSON text inside one form field, so they are parsed before they
        // are compared.
        const QJsonObject sent
            = QJsonDocument::fromJson(last("UpdateDashboardPropertyNeighbor")->field("dashboard").toUtf8()).object();
        // With 4 and 2 set above, the watch row sends Vigilant 4 and sos 0, and the sos row sends
        // 0 and 2. A key left out would read as 0 too, since toInt falls back to 0.
        QCOMPARE(sent.value(QStringLiteral("Vigilant")).toInt(), sos ? 0 : 4);
        QCOMPARE(sent.value(QStringLiteral("sos")).toInt(), sos ? 2 : 0);
    }

    void openingShowsTheSectionOfTheViewer_data()
    {
        QTest::addColumn<bool>("sos");
        QTest::addColumn<bool>("guard");
        QTest::addColumn<int>("raiser"); // 0: no active alert
        QTest::addColumn<QString>("section");
        QTest::addColumn<bool>("inAlert");

        QTest::newRow("watch, resident, none") << false << false << 0 << "CreateAlert" << false;
        QTest::newRow("watch, guard, none") << false << true << 0 << "StandbyActiveAlert" << false;
        // A neighbour's alert takes a resident of the watch screen to ActiveAlert, while the sos
        // screen below keeps the same resident on CreateAlert.
        QTest::newRow("watch, resident, a neighbour's") << false << false << kNeighbour << "ActiveAlert" << true;
        QTest::newRow("watch, resident, own") << false << false << kMe << "OwnerAlert" << true;
        // Being a guard outweighs being the raiser: the guard's own alert opens ActiveAlert, not
        // OwnerAlert.
        QTest::newRow("watch, guard, own") << false << true << kMe << "ActiveAlert" << true;
        // inAlert and the section are separate: here an alert is active, yet the resident still
        // gets the form to raise one of their own.
        QTest::newRow("sos, resident, a neighbour's") << true << false << kNeighbour << "CreateAlert" << true;
        QTest::newRow("sos, resident, own") << true << false << kMe << "OwnerAlert" << true;
        QTest::newRow("sos, guard, a neighbour's") << true << true << kNeighbour << "ActiveAlert" << true;
        QTest::newRow("sos, guard, none") << true << true << 0 << "StandbyActiveAlert" << false;
    }
    // Gives the screen a viewer and a list of active alerts, then checks that the section, the
    // inAlert flag and the panels agree with each other.
    void openingShowsTheSectionOfTheViewer()
    {
        QFETCH(bool, sos);
        QFETCH(bool, guard);
        QFETCH(int, raiser);
        QFETCH(QString, section);
        QFETCH(bool, inAlert);
        // Comes before the screen is opened, because the section chosen on opening depends on
        // whether the viewer is a guard.
        logIn(guard);
        const QString type = sos ? AlertType::Sos : AlertType::NeighbourWatch;
        QList<VigilantAlert> active;
        // A raiser of 0 leaves the list empty, which is the case without an active alert.
        if (raiser) {
            // The first alert is a neighbour's in each row and the row's raiser comes second. In
            // the rows with kMe the screen therefore has to look past alert 7 to find the viewer's
            // own, alert 9.
            active = { anAlert(7, kNeighbour, type, Emergency::Fire), anAlert(9, raiser, type, Emergency::Fire) };
            // Only the second alert gets this place, so finding "Alberca" in the owner's panel
            // proves that alert 9 was picked and not alert 7.
            active[1].Place = aPlace(5, QStringLiteral("Alberca"), PlacePictureKey::Pool);
        }
        std::unique_ptr<AlertScreenController> screen;
        if (sos)
            screen = open<sosController>(active);
        else
            screen = open<VigilantController>(active);

        QCOMPARE(screen->currentSection(), section);
        QCOMPARE(screen->inAlert, inAlert);
        if (section == QLatin1String("OwnerAlert")) {
            QCOMPARE(screen->panel(QStringLiteral("pnlOwner"))(QStringLiteral("PlaceName")).text(),
                QStringLiteral("Alberca"));
            QVERIFY(screen->panel(QStringLiteral("pnlOwner"))(QStringLiteral("ImagePlace")).hasPicture());
        }
        // The section for active alerts lists both of them, including the viewer's own in the
        // guard's row.
        if (section == QLatin1String("ActiveAlert"))
            QCOMPARE(screen->activeAlerts().count(), 2);
        // Reads as an implication: if the create panel is shown, the section must be CreateAlert.
        // It catches a panel left visible after the screen moved to another section.
        QVERIFY(!screen->ui(QStringLiteral("pnlCreateAlert")).shown() || section == QLatin1String("CreateAlert"));
    }

    void theOpeningAnswersMayArriveInEitherOrder_data()
    {
        QTest::addColumn<bool>("placesFirst");
        QTest::newRow("alerts, then places") << false;
        QTest::newRow("places, then alerts") << true;
    }
    // Hands both answers to the screen directly, without the server, so that their order is fixed
    // by the test and not by the timing of two requests.
    void theOpeningAnswersMayArriveInEitherOrder()
    {
        QFETCH(bool, placesFirst);
        logIn(true);
        // Built here and not through open, and Start is not called, so the two Apply calls below
        // are the only answers the test hands it.
        VigilantController screen;
        const QList<VigilantinPlace> places { aPlace(1, QStringLiteral("Alberca"), PlacePictureKey::Pool),
            aPlace(2, QStringLiteral("Gimnasio"), PlacePictureKey::Gym) };
        const QList<VigilantAlert> alerts { anAlert(7, kNeighbour, AlertType::NeighbourWatch, Emergency::Fire) };
        if (placesFirst) {
            screen.ApplyPlaces(places);
            screen.ApplyActiveAlerts(alerts);
        } else {
            screen.ApplyActiveAlerts(alerts);
            screen.ApplyPlaces(places);
        }
        // The end state is the same for both orders: places must not pull the screen back from
        // ActiveAlert, and alerts must not clear the places.
        QCOMPARE(screen.currentSection(), QStringLiteral("ActiveAlert"));
        QCOMPARE(screen.activeAlerts().count(), 1);
        QCOMPARE(screen.places().count(), 2);
        QVERIFY(alarm->playing);
    }

    void placesFillTheGridAndAnEmptyListLeavesIt()
    {
        auto screen = open<sosController>({},
            { aPlace(1, QStringLiteral("Alberca"), PlacePictureKey::Pool),
                { 2, QStringLiteral("Kiosco"), QStringLiteral("Image"), QString() } });
        QCOMPARE(screen->places().count(), 2);
        QCOMPARE(screen->places().item(0)(QStringLiteral("Name")).text(), QStringLiteral("Alberca"));
        QVERIFY(screen->places().item(0)(QStringLiteral("Image")).hasPicture());

        // Replaces the scripted answer, so the second request for places gets an empty list while
        // the grid still holds two.
        server->replyTo("GetPlaceVigilant", 200, placesAnswer({}));
        screen->GetPlaceVigilant();
        WAIT_COMPARE(count("GetPlaceVigilant"), 2);
        // The condition is never true, so this is a plain pause of 50 ms. The count above shows
        // only that the request arrived. The answer still has to be handled, and a grid that
        // should stay as it is gives no change to wait for.
        test::waitUntil([] { return false; }, 50);
        QCOMPARE(screen->places().count(), 2);
    }

    void theAlertCarriesThePosition_data()
    {
        QTest::addColumn<bool>("moved");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lon");

        // Without a position both fields carry a fixed fallback pair instead of being empty or 0.
        QTest::newRow("no position yet") << false << 0.0 << 0.0 << "-98.762519"
                                         << "20.101301";
        QTest::newRow("a position") << true << -99.1 << 19.4 << "-99.1"
                                    << "19.4";
        // A 0 in either value discards the whole pair: 0.0 with 19.4 sends both fallbacks, not a
        // mix of 19.4 and one fallback.
        QTest::newRow("longitude 0 is ignored") << true << 0.0 << 19.4 << "-98.762519"
                                                << "20.101301";
        QTest::newRow("latitude 0 is ignored") << true << -99.1 << 0.0 << "-98.762519"
                                               << "20.101301";
    }
    void theAlertCarriesThePosition()
    {
        QFETCH(bool, moved);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QString, lat);
        QFETCH(QString, lon);
        QLocale::setDefault(QLocale(QLocale::German)); // a decimal comma must not reach the wire
        auto screen = open<sosController>({}, { aPlace(11, QStringLiteral("Alberca"), PlacePictureKey::Pool) });
        // Emitted from outside on the shared GPS controller in place of a real position. It comes
        // after the screen has opened, so the screen is there to receive it, and before the alert
        // is raised.
        if (moved)
            emit GPSController::Instance()->onUserGPSHandle(x, y);
        const auto* sent = raiseSos(*screen);
        // Put back before the first check, since a failing QVERIFY returns at once and would leave
        // the German locale on for the tests that follow.
        QLocale::setDefault(QLocale::c());
        QVERIFY(sent);
        QCOMPARE(fieldNames(*sent),
            (QStringList { "idUser", "PropertyId", "Type", "Emergency", "IdPlace", "Description", "Lat", "Lon" }));
        QCOMPARE(sent->field("Lat"), lat);
        QCOMPARE(sent->field("Lon"), lon);
        // The field carries the place's own id, 11, and not its position in the grid, which is 0
        // here.
        QCOMPARE(sent->field("IdPlace"), QStringLiteral("11"));
        QCOMPARE(sent->field("PropertyId"), QString::number(kProperty));
    }

    void anSosIsRaisedWithItsEmergency_data()
    {
        QTest::addColumn<QString>("toggle"); // empty: none chosen
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("emergency"); // empty: nothing sent
        QTest::addColumn<bool>("customShown");

        QTest::newRow("none chosen") << ""
                                     << ""
                                     << "" << false;
        QTest::newRow("robbery") << "tglThief"
                                 << ""
                                 << "Robo" << false;
        QTest::newRow("medical") << "tglDoctor"
                                 << ""
                                 << "Medica" << false;
        // An empty name is allowed for this toggle and is replaced by a general text. In the next
        // row the typed name is sent as it is, in place of that text.
        QTest::newRow("another, unnamed") << "tglOther"
                                          << ""
                                          << "Otra emergencia" << true;
        QTest::newRow("another, named") << "tglOther"
                                        << "Inundación"
                                        << "Inundación" << true;
    }
    // Follows the order a resident goes through: emergency, place, send. The row without an
    // emergency ends early, with a message and no request.
    void anSosIsRaisedWithItsEmergency()
    {
        QFETCH(QString, toggle);
        QFETCH(QString, typed);
        QFETCH(QString, emergency);
        QFETCH(bool, customShown);
        auto screen = open<sosController>({}, { aPlace(1, QStringLiteral("Alberca"), PlacePictureKey::Pool) });
        server->replyTo("CreateVigilantAlert", 200, success());
        // Checking the toggle from code is followed by an explicit call to the handler, which
        // reads the toggles and decides whether the custom field is shown.
        if (!toggle.isEmpty()) {
            screen->ui(toggle).setChecked(true);
            screen->SelectEmergency();
        }
        // Checked before the place is chosen, so it shows the effect of SelectEmergency alone. For
        // the row without a toggle it shows that the field starts hidden.
        QCOMPARE(screen->ui(QStringLiteral("pnlCustomEmergency")).shown(), customShown);
        screen->ui(QStringLiteral("txtCustomEmergency")).setText(typed);
        screen->PlaceButton(0);
        screen->SendNow();
        if (emergency.isEmpty()) {
            QCOMPARE(screen->alert().Content, QStringLiteral("Selecciona la emergencia"));
            QCOMPARE(screen->alert().Title, QStringLiteral("S.O.S"));
            // Gives a request sent by mistake 50 ms to reach the server. Without the pause, the
            // count of 0 would hold simply because nothing could have arrived yet.
            test::waitUntil([] { return false; }, 50);
            QCOMPARE(count("CreateVigilantAlert"), 0);
            return;
        }
        WAIT_COMPARE(count("CreateVigilantAlert"), 1);
        const auto* sent = last("CreateVigilantAlert");
        QCOMPARE(sent->field("Type"), QStringLiteral("sos"));
        QCOMPARE(sent->field("Emergency"), emergency);
        QCOMPARE(sent->field("Description"), QString());
        // An SOS raised this way carries no picture. Pictures travel in parts named "sos", as the
        // neighbour-watch test below reads them.
        QVERIFY(!sent->part(QStringLiteral("sos")));
        QCOMPARE(screen->currentEmergency, emergency);
        WAIT_COMPARE(count("GetActiveAlert"), 2); // the alerts again after raising
    }

    // Takes one alert through the whole form: emergency, place, information with pictures, then
    // sending. Each step is first tried too early or incomplete where the screen has to refuse it.
    void aNeighbourWatchAlertGoesWithTheTextAndThePicturesLeft()
    {
        // Declared before the screen and so destroyed after it, which keeps the camera in place
        // for as long as the screen exists.
        test::CameraDouble camera;
        auto screen = open<VigilantController>({}, { aPlace(2, QStringLiteral("Parque"), PlacePictureKey::Park) });

        // Choosing a place before the emergency does nothing at all.
        screen->PlaceButton(0);
        QCOMPARE(screen->currentSection(), QStringLiteral("CreateAlert"));
        QVERIFY(!screen->alert().shown());

        screen->ui(QStringLiteral("tglToxic")).setChecked(true);
        screen->ui(QStringLiteral("tglFire")).setChecked(true);
        screen->SelectEmergency();
        QCOMPARE(screen->currentEmergency, QStringLiteral("FugaToxica")); // the first toggle on
        // The same call that did nothing above now moves on, because an emergency has been chosen
        // in between.
        screen->PlaceButton(0);
        QCOMPARE(screen->currentSection(), QStringLiteral("MoreInformation"));
        // The create panel stays shown while MoreInformation is the current section, so the
        // current section alone does not tell which panels are visible.
        QVERIFY(screen->ui(QStringLiteral("pnlCreateAlert")).shown());

        // The information field is still empty, so the step is refused with a message. The later
        // call with text goes through.
        screen->SaveInformationHandled();
        QCOMPARE(screen->alert().Content, QStringLiteral("Debes ingresar los datos de la emergencia"));
        QCOMPARE(screen->alert().Type, 1);

        // Each picture is a single colour, so one pixel is enough to tell afterwards which
        // pictures were kept and in what order.
        const QList<QColor> colours { Qt::red, Qt::green, Qt::blue };
        for (const QColor& colour : colours) {
            camera.next = test::aPhoto(colour);
            screen->alertPhoto().FromCamera();
        }
        QCOMPARE(screen->formPictures().count(), 3);
        // Removes the green picture from the middle. Blue moves up from row 2 to row 1, so the
        // indexes of later rows change with each removal.
        screen->DeleteImage(1);
        QCOMPARE(screen->formPictures().count(), 2);
        QCOMPARE(
            screen->formPictures().item(1)(QStringLiteral("Picture")).picture().pixelColor(0, 0), QColor(Qt::blue));

        server->replyTo("CreateVigilantAlert", 200, success());
        screen->ui(QStringLiteral("txtInformation")).setText(QStringLiteral("Huele a gas en la entrada"));
        // Saving the information and sending are two steps. The text and the pictures go out with
        // SendNow, after the information has been accepted.
        screen->SaveInformationHandled();
        screen->SendNow();
        WAIT_COMPARE(count("CreateVigilantAlert"), 1);
        const auto* sent = last("CreateVigilantAlert");
        QCOMPARE(sent->field("Type"), QStringLiteral("Vigilante"));
        QCOMPARE(sent->field("Emergency"), QStringLiteral("FugaToxica"));
        QCOMPARE(sent->field("Description"), QStringLiteral("Huele a gas en la entrada"));
        QList<QColor> sentColours;
        // The pictures share one part name and one file name, so a lookup by name can't tell them
        // apart. The loop goes through the parts in the order sent and skips the text fields.
        for (const auto& part : sent->parts) {
            if (part.name != QLatin1String("sos"))
                continue;
            QCOMPARE(part.fileName, QStringLiteral("sos.png"));
            QCOMPARE(part.contentType, QByteArray("image/png"));
            // PNG keeps colours exactly, so the decoded pixel can be compared for equality with
            // the colour photographed.
            sentColours.append(QImage::fromData(part.value, "PNG").pixelColor(0, 0));
        }
        QCOMPARE(sentColours, (QList<QColor> { Qt::red, Qt::blue }));

        // One request came from opening and the second follows the accepted alert. Waiting for it
        // makes sure the answer has been handled before the form is checked for being empty.
        WAIT_COMPARE(count("GetActiveAlert"), 2);
        // The controller's own pictures and the rows in the form are two lists, and both must be
        // emptied, or the next alert would start with pictures from this one.
        QVERIFY(DemoAccess<VigilantController>::alertPictures(*screen).isEmpty());
        QCOMPARE(screen->formPictures().count(), 0);
    }

    // The server takes ten pictures with an alert: the form takes no more and says so, without
    // opening the camera or the gallery; one removed makes room again.
    void aNeighbourWatchAlertTakesAtMostTenPictures()
    {
        // Counts each opening before passing the call on to the double. A refusal can then be told
        // from a picture that was taken and thrown away: only the first leaves the count alone.
        struct CountingCamera : test::CameraDouble {
            void TakePicture(int size, Done done) override
            {
                ++opened;
                CameraDouble::TakePicture(size, std::move(done));
            }
            void PickImage(int size, Done done) override
            {
                ++opened;
                CameraDouble::PickImage(size, std::move(done));
            }
            int opened = 0;
        } camera;
        auto screen = open<VigilantController>({}, { aPlace(2, QStringLiteral("Parque"), PlacePictureKey::Park) });
        for (int i = 0; i < VigilantController::kMaxPictures; ++i) {
            // The red value runs from 0 to 180 in steps of 20, which gives ten different pictures
            // within the range of a colour channel.
            camera.next = test::aPhoto(QColor(i * 20, 0, 0));
            screen->alertPhoto().FromCamera();
        }
        // Written as 10 and not as kMaxPictures, so that changing the constant alone makes the
        // test fail instead of moving the expected limit along with it.
        QCOMPARE(screen->formPictures().count(), 10);
        // The tenth picture is still accepted without a message; the limit speaks up at the
        // eleventh attempt.
        QVERIFY(!screen->alert().shown());
        QCOMPARE(camera.opened, 10);
        camera.next = test::aPhoto(Qt::blue);
        screen->alertPhoto().FromCamera();
        screen->alertPhoto().FromGallery();
        // Still 10 after trying both the camera and the gallery, so the limit is tested before
        // either of them opens.
        QCOMPARE(camera.opened, 10);
        QCOMPARE(screen->formPictures().count(), 10);
        QCOMPARE(DemoAccess<VigilantController>::alertPictures(*screen).size(), 10);
        QCOMPARE(screen->alert().Title, QStringLiteral("Vecino vigilante"));
        QCOMPARE(screen->alert().Content, QStringLiteral("Una alerta lleva a lo más 10 imágenes"));
        QCOMPARE(screen->alert().Type, 1);
        // A picture that arrives once the form is full is not kept either.
        screen->AddImage(test::aPhoto(Qt::green));
        QCOMPARE(DemoAccess<VigilantController>::alertPictures(*screen).size(), 10);
        // Nine pictures are left after this, so the next one is taken: the camera opens for the
        // eleventh time and the form is back at ten.
        screen->DeleteImage(0);
        screen->alertPhoto().FromCamera();
        QCOMPARE(camera.opened, 11);
        QCOMPARE(screen->formPictures().count(), 10);
        // The newest picture goes to the end, and it is the blue one. The green one handed over
        // while the form was full has left no trace.
        QCOMPARE(DemoAccess<VigilantController>::alertPictures(*screen).last().pixelColor(0, 0), QColor(Qt::blue));
    }

    void theBackActionGoesOneSectionUp_data()
    {
        QTest::addColumn<bool>("sos");
        QTest::addColumn<bool>("guard");
        QTest::addColumn<bool>("inAlert");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("expected"); // a section, or "screen:" and the screen opened

        // The neighbour watch hands a resident on to the sos screen, while the guard's rows and
        // the top of the sos screen itself lead to the Dashboard.
        QTest::newRow("watch: create") << false << false << false << "CreateAlert"
                                       << "screen:sos";
        QTest::newRow("watch: standby, guard") << false << true << false << "StandbyActiveAlert"
                                               << "screen:Dashboard";
        QTest::newRow("watch: more information") << false << false << false << "MoreInformation"
                                                 << "CreateAlert";
        // While an alert is active the owner's section counts as the top and leaves the screen.
        // The next row, without an alert, goes back to CreateAlert instead.
        QTest::newRow("watch: owner, in alert") << false << false << true << "OwnerAlert"
                                                << "screen:sos";
        QTest::newRow("watch: owner") << false << false << false << "OwnerAlert"
                                      << "CreateAlert";
        QTest::newRow("watch: active, resident") << false << false << true << "ActiveAlert"
                                                 << "screen:sos";
        QTest::newRow("watch: active, guard") << false << true << true << "ActiveAlert"
                                              << "screen:Dashboard";
        // Without an alert the history returns to the section the viewer starts from:
        // StandbyActiveAlert for a guard, CreateAlert for a resident, as in the last row.
        QTest::newRow("watch: history, no alert, guard") << false << true << false << "HistoryAlert"
                                                         << "StandbyActiveAlert";
        QTest::newRow("watch: report") << false << true << true << "ActiveAlertReport"
                                       << "ActiveAlert";
        QTest::newRow("sos: create") << true << false << false << "CreateAlert"
                                     << "screen:Dashboard";
        QTest::newRow("sos: owner, in alert") << true << false << true << "OwnerAlert"
                                              << "screen:Dashboard";
        QTest::newRow("sos: history, resident") << true << false << true << "HistoryAlert"
                                                << "screen:Dashboard";
        QTest::newRow("sos: history, no alert") << true << false << false << "HistoryAlert"
                                                << "CreateAlert";
    }
    // Puts the screen by hand into a section and an alert state, so each combination is reached
    // without scripting the alerts that would lead there.
    void theBackActionGoesOneSectionUp()
    {
        QFETCH(bool, sos);
        QFETCH(bool, guard);
        QFETCH(bool, inAlert);
        QFETCH(QString, section);
        QFETCH(QString, expected);
        logIn(guard);
        std::unique_ptr<AlertScreenController> screen;
        if (sos)
            screen = open<sosController>({});
        else
            screen = open<VigilantController>({});
        // Set after opening, because opening without alerts leaves the flag false and would
        // overwrite an earlier value.
        screen->inAlert = inAlert;
        screen->SetPanel(section);
        screen->Return();
        if (expected.startsWith(QLatin1String("screen:"))) {
            // Skips the 7 characters of "screen:", so "screen:sos" compares as "sos". Comparing
            // the whole list also demands that exactly one screen was opened.
            QCOMPARE(host->opened, QStringList { expected.mid(7) });
        } else {
            // A step between sections must stay inside the screen, so the host is asked for
            // nothing.
            QVERIFY(host->opened.isEmpty());
            QCOMPARE(screen->currentSection(), expected);
        }
    }

    void aRefusalShowsTheServersMessage()
    {
        // The refusal comes with HTTP status 200 and is marked only by "Error" in the envelope, so
        // the screen has to read the body and can't go by the status.
        server->replyTo("GetActiveAlert", 200,
            envelope(QStringLiteral("Error"), QStringLiteral("No perteneces a esta asociación")));
        server->replyTo("GetPlaceVigilant", 200, placesAnswer({}));
        // Built and started by hand, so that the refusal scripted above is what the first request
        // gets.
        sosController screen;
        host->controller = &screen;
        screen.Start();
        WAIT_COMPARE(screen.alert().Content, QStringLiteral("No perteneces a esta asociación"));
        QCOMPARE(screen.alert().Title, QStringLiteral("Vecino vigilante"));
        QCOMPARE(screen.alert().Type, 1);
        // After a refusal the screen stays usable on the section for raising an alert.
        QCOMPARE(screen.currentSection(), QStringLiteral("CreateAlert"));
    }
};

QTEST_MAIN(TestAlertScreens)
#include "tst_alert_screens.moc"
