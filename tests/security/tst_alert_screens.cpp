// The neighbour-watch and SOS screens against a scripted server: what opening shows to a
// resident, the raiser and the guard station, the position sent with an alert, raising with
// pictures or at once, the reports and acknowledgements, the history, the map address and the
// guard station's alarm.

#include "AlarmPlayerDouble.h"
#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "home/DashboardNotification.h"
#include "location/GPSController.h"
#include "platform/AddressOpener.h"
#include "platform/PhotoPicker.h"
#include "security/VigilantController.h"
#include "security/records/AccessValues.h"
#include "security/sosController.h"
#include "state/AppDataConfig.h"
#include "state/Settings.h"
#include "time/Clock.h"

#include <QCommandLineParser>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace velmora;
using test::envelope;

namespace {

constexpr int kMe = 5;
constexpr int kNeighbour = 8;
constexpr int kAssociation = 4;
constexpr int kProperty = 21;

class RecordingOpener : public AddressOpener {
public:
    RecordingOpener() { install(this); }
    ~RecordingOpener() override { install(nullptr); }
    bool OpenAddress(const QUrl& address) override
    {
        opened.append(address);
        return true;
    }
    QList<QUrl> opened;
};

VigilantinPlace aPlace(int id, const QString& name, const QString& key)
{
    return { id, name, PlaceType::Default, key };
}

VigilantAlert anAlert(int id, int raiser, const QString& type, const QString& emergency)
{
    VigilantAlert a;
    a.Id = id;
    a.Type = type;
    a.Emergency = emergency;
    a.Description = QStringLiteral("Humo en la terraza");
    a.RegisterDate = QDateTime(QDate(2026, 12, 23), QTime(14, 5));
    a.Place = aPlace(3, QStringLiteral("Casa club"), PlacePictureKey::Club);
    a.Status = AlertStatus::Active;
    ProfileUserNeighbor who;
    who.Id = raiser;
    who.Name = QStringLiteral("Mateo");
    who.LastName = QStringLiteral("Ortega");
    a.UserNeighbor = who;
    NeighborProperty home;
    home.Street = QStringLiteral("Calle Jacaranda");
    home.NumExt = 12;
    a.Property = home;
    a.Latitude = QStringLiteral("-99.1");
    a.Longuitude = QStringLiteral("19.4");
    return a;
}

QByteArray alertsAnswer(const QList<VigilantAlert>& alerts)
{
    const JsonList<VigilantAlert> list(alerts);
    return envelope(
        QStringLiteral("Success"), {}, { { QStringLiteral("listAlert"), QString::fromUtf8(json::toJson(list)) } });
}

QByteArray placesAnswer(const QList<VigilantinPlace>& places)
{
    const JsonList<VigilantinPlace> list(places);
    return envelope(
        QStringLiteral("Success"), {}, { { QStringLiteral("listPlaces"), QString::fromUtf8(json::toJson(list)) } });
}

QByteArray success()
{
    return envelope(QStringLiteral("Success"), QStringLiteral("ok"));
}

QStringList fieldNames(const test::CapturedRequest& request)
{
    QStringList names;
    for (const auto& part : request.parts)
        names.append(part.name);
    return names;
}

} // namespace

class TestAlertScreens : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LoopbackServer> server;
    std::unique_ptr<test::RecordingSceneHost> host;
    std::unique_ptr<test::AlarmPlayerDouble> alarm;

    void logIn(bool guard)
    {
        test::logInAs(kMe, kProperty, guard ? QStringList { Role::Guard } : QStringList {});
        AssociationNeighbor association;
        association.Id = kAssociation;
        AppDataConfig::Instance()->CurrentProperty->Assocation = association;
    }

    template <class Screen>
    std::unique_ptr<Screen> open(const QList<VigilantAlert>& active, const QList<VigilantinPlace>& places = {})
    {
        server->replyTo("GetActiveAlert", 200, alertsAnswer(active));
        server->replyTo("GetPlaceVigilant", 200, placesAnswer(places));
        auto screen = std::make_unique<Screen>();
        host->controller = screen.get();
        screen->Start();
        test::waitUntil([&] { return count("GetActiveAlert") >= 1 && count("GetPlaceVigilant") >= 1; });
        test::waitUntil([] { return false; }, 50); // both answers handled
        return screen;
    }

    int count(const QByteArray& endpoint)
    {
        int n = 0;
        for (const auto& r : server->requests())
            n += r.endpoint() == endpoint ? 1 : 0;
        return n;
    }

    const test::CapturedRequest* last(const QByteArray& endpoint)
    {
        const auto& all = server->requests();
        for (qsizetype i = all.size() - 1; i >= 0; --i)
            if (all.at(i).endpoint() == endpoint)
                return &all.at(i);
        return nullptr;
    }

    // Raises an SOS "Robo" at the first place and returns the request sent.
    const test::CapturedRequest* raiseSos(sosController& screen)
    {
        server->replyTo("CreateVigilantAlert", 200, success());
        screen.ui(QStringLiteral("tglThief")).setChecked(true);
        screen.SelectEmergency();
        screen.PlaceButton(0);
        test::waitUntil([&] { return count("CreateVigilantAlert") == 1; });
        return last("CreateVigilantAlert");
    }

private slots:
    void init()
    {
        test::freshRun();
        server = std::make_unique<test::LoopbackServer>();
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("Vigilant"));
        alarm = std::make_unique<test::AlarmPlayerDouble>();
        AppDataConfig::Instance()->UrlServer = server->baseUrl();
        logIn(false);
    }
    void cleanup()
    {
        Clock::useSystemTime();
        host.reset();
        alarm.reset();
        server.reset();
    }

    void openingAsksForTheAlertsOfTheScreenAndThePlaces_data()
    {
        QTest::addColumn<bool>("sos");
        QTest::newRow("neighbour watch") << false;
        QTest::newRow("sos") << true;
    }
    void openingAsksForTheAlertsOfTheScreenAndThePlaces()
    {
        QFETCH(bool, sos);
        DashboardProperty counters;
        counters.TotVigilant = 4;
        counters.Totsos = 2;
        DashboardNotification::Instance()->DashboardInfo = counters;
        std::unique_ptr<AlertScreenController> screen;
        if (sos)
            screen = open<sosController>({});
        else
            screen = open<VigilantController>({});

        const auto* active = last("GetActiveAlert");
        QVERIFY(active);
        QCOMPARE(fieldNames(*active), (QStringList { "idUser", "AssociationId", "Type" }));
        QCOMPARE(active->field("idUser"), QString::number(kMe));
        QCOMPARE(active->field("AssociationId"), QString::number(kAssociation));
        QCOMPARE(active->field("Type"), sos ? QStringLiteral("sos") : QStringLiteral("Vigilante"));
        QCOMPARE(fieldNames(*last("GetPlaceVigilant")), (QStringList { "idUser", "AssociationId" }));

        // The screen's counter is seen, the other one stays.
        WAIT_VERIFY(last("UpdateDashboardPropertyNeighbor"));
        const QJsonObject sent
            = QJsonDocument::fromJson(last("UpdateDashboardPropertyNeighbor")->field("dashboard").toUtf8()).object();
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
        QTest::newRow("watch, resident, a neighbour's") << false << false << kNeighbour << "ActiveAlert" << true;
        QTest::newRow("watch, resident, own") << false << false << kMe << "OwnerAlert" << true;
        QTest::newRow("watch, guard, own") << false << true << kMe << "ActiveAlert" << true;
        QTest::newRow("sos, resident, a neighbour's") << true << false << kNeighbour << "CreateAlert" << true;
        QTest::newRow("sos, resident, own") << true << false << kMe << "OwnerAlert" << true;
        QTest::newRow("sos, guard, a neighbour's") << true << true << kNeighbour << "ActiveAlert" << true;
        QTest::newRow("sos, guard, none") << true << true << 0 << "StandbyActiveAlert" << false;
    }
    void openingShowsTheSectionOfTheViewer()
    {
        QFETCH(bool, sos);
        QFETCH(bool, guard);
        QFETCH(int, raiser);
        QFETCH(QString, section);
        QFETCH(bool, inAlert);
        logIn(guard);
        const QString type = sos ? AlertType::Sos : AlertType::NeighbourWatch;
        QList<VigilantAlert> active;
        if (raiser) {
            active = { anAlert(7, kNeighbour, type, Emergency::Fire), anAlert(9, raiser, type, Emergency::Fire) };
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
        if (section == QLatin1String("ActiveAlert"))
            QCOMPARE(screen->activeAlerts().count(), 2);
        QVERIFY(!screen->ui(QStringLiteral("pnlCreateAlert")).shown() || section == QLatin1String("CreateAlert"));
    }

    void placesFillTheGridAndAnEmptyListLeavesIt()
    {
        auto screen = open<sosController>({},
            { aPlace(1, QStringLiteral("Alberca"), PlacePictureKey::Pool),
                { 2, QStringLiteral("Kiosco"), QStringLiteral("Image"), QString() } });
        QCOMPARE(screen->places().count(), 2);
        QCOMPARE(screen->places().item(0)(QStringLiteral("Name")).text(), QStringLiteral("Alberca"));
        QVERIFY(screen->places().item(0)(QStringLiteral("Image")).hasPicture());

        server->replyTo("GetPlaceVigilant", 200, placesAnswer({}));
        screen->GetPlaceVigilant();
        WAIT_COMPARE(count("GetPlaceVigilant"), 2);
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

        QTest::newRow("no position yet") << false << 0.0 << 0.0 << "-98.762519"
                                         << "20.101301";
        QTest::newRow("a position") << true << -99.1 << 19.4 << "-99.1"
                                    << "19.4";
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
        if (moved)
            emit GPSController::Instance()->onUserGPSHandle(x, y);
        const auto* sent = raiseSos(*screen);
        QLocale::setDefault(QLocale::c());
        QVERIFY(sent);
        QCOMPARE(fieldNames(*sent),
            (QStringList { "idUser", "PropertyId", "Type", "Emergency", "IdPlace", "Description", "Lat", "Lon" }));
        QCOMPARE(sent->field("Lat"), lat);
        QCOMPARE(sent->field("Lon"), lon);
        QCOMPARE(sent->field("IdPlace"), QStringLiteral("11"));
        QCOMPARE(sent->field("PropertyId"), QString::number(kProperty));
    }

    void anSosIsRaisedAtOnceWithItsEmergency_data()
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
        QTest::newRow("another, unnamed") << "tglOther"
                                          << ""
                                          << "Otra emergencia" << true;
        QTest::newRow("another, named") << "tglOther"
                                        << "Inundación"
                                        << "Inundación" << true;
    }
    void anSosIsRaisedAtOnceWithItsEmergency()
    {
        QFETCH(QString, toggle);
        QFETCH(QString, typed);
        QFETCH(QString, emergency);
        QFETCH(bool, customShown);
        auto screen = open<sosController>({}, { aPlace(1, QStringLiteral("Alberca"), PlacePictureKey::Pool) });
        server->replyTo("CreateVigilantAlert", 200, success());
        if (!toggle.isEmpty()) {
            screen->ui(toggle).setChecked(true);
            screen->SelectEmergency();
        }
        QCOMPARE(screen->ui(QStringLiteral("pnlCustomEmergency")).shown(), customShown);
        screen->ui(QStringLiteral("txtCustomEmergency")).setText(typed);
        screen->PlaceButton(0);
        if (emergency.isEmpty()) {
            QCOMPARE(screen->alert().Content, QStringLiteral("Selecciona la emergencia"));
            QCOMPARE(screen->alert().Title, QStringLiteral("S.O.S"));
            test::waitUntil([] { return false; }, 50);
            QCOMPARE(count("CreateVigilantAlert"), 0);
            return;
        }
        WAIT_COMPARE(count("CreateVigilantAlert"), 1);
        const auto* sent = last("CreateVigilantAlert");
        QCOMPARE(sent->field("Type"), QStringLiteral("sos"));
        QCOMPARE(sent->field("Emergency"), emergency);
        QCOMPARE(sent->field("Description"), QString());
        QVERIFY(!sent->part(QStringLiteral("sos")));
        QCOMPARE(screen->currentEmergency, emergency);
        WAIT_COMPARE(count("GetActiveAlert"), 2); // the alerts again after raising
    }

    void aNeighbourWatchAlertGoesWithTheTextAndThePicturesLeft()
    {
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
        screen->PlaceButton(0);
        QCOMPARE(screen->currentSection(), QStringLiteral("MoreInformation"));
        QVERIFY(screen->ui(QStringLiteral("pnlCreateAlert")).shown());

        screen->SaveInformationHandled();
        QCOMPARE(screen->alert().Content, QStringLiteral("Debes ingresar los datos de la emergencia"));
        QCOMPARE(screen->alert().Type, 1);

        const QList<QColor> colours { Qt::red, Qt::green, Qt::blue };
        for (const QColor& colour : colours) {
            camera.next = test::aPhoto(colour);
            screen->GetImageFromCamera();
        }
        QCOMPARE(screen->formPictures().count(), 3);
        screen->DeleteImage(1);
        QCOMPARE(screen->formPictures().count(), 2);
        QCOMPARE(
            screen->formPictures().item(1)(QStringLiteral("Picture")).picture().pixelColor(0, 0), QColor(Qt::blue));

        server->replyTo("CreateVigilantAlert", 200, success());
        screen->ui(QStringLiteral("txtInformation")).setText(QStringLiteral("Huele a gas en la entrada"));
        screen->SaveInformationHandled();
        WAIT_COMPARE(count("CreateVigilantAlert"), 1);
        const auto* sent = last("CreateVigilantAlert");
        QCOMPARE(sent->field("Type"), QStringLiteral("Vigilante"));
        QCOMPARE(sent->field("Emergency"), QStringLiteral("FugaToxica"));
        QCOMPARE(sent->field("Description"), QStringLiteral("Huele a gas en la entrada"));
        QList<QColor> sentColours;
        for (const auto& part : sent->parts) {
            if (part.name != QLatin1String("sos"))
                continue;
            QCOMPARE(part.fileName, QStringLiteral("sos.png"));
            QCOMPARE(part.contentType, QByteArray("image/png"));
            sentColours.append(QImage::fromData(part.value, "PNG").pixelColor(0, 0));
        }
        QCOMPARE(sentColours, (QList<QColor> { Qt::red, Qt::blue }));

        WAIT_COMPARE(count("GetActiveAlert"), 2);
        QVERIFY(screen->listimages.isEmpty());
        QCOMPARE(screen->formPictures().count(), 0);
    }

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
        VigilantAlert alert
            = anAlert(7, kNeighbour, sos ? AlertType::Sos : AlertType::NeighbourWatch, QStringLiteral("Inundación"));
        alert.Images = JsonList<QString>(
            QStringList { server->baseUrl() + QStringLiteral("a.png"), server->baseUrl() + QStringLiteral("b.png") });
        std::unique_ptr<AlertScreenController> screen;
        if (sos)
            screen = open<sosController>({ alert });
        else
            screen = open<VigilantController>({ alert });
        ViewState& card = screen->activeAlerts().item(0);
        QCOMPARE(card(QStringLiteral("NamePlace")).text(), QStringLiteral("Casa club"));
        QCOMPARE(card(QStringLiteral("NameUser")).text(), nameUser);
        QCOMPARE(card(QStringLiteral("NameEmergency")).text(), QStringLiteral("Inundación"));
        QCOMPARE(card(QStringLiteral("DateRegister")).text(), QStringLiteral("Hora de reporte: 2026/12/23 14:05"));
        QVERIFY(!card(QStringLiteral("ImageEmergency")).hasPicture()); // a custom emergency has no sprite
        QVERIFY(card(QStringLiteral("ImagePlace")).hasPicture());
        QCOMPARE(card(QStringLiteral("Description")).shown(), description);
        QCOMPARE(card(QStringLiteral("gridImages")).index(), description ? 2 : -1);
        QCOMPARE(card(QStringLiteral("btnLocation")).shown(), location);
        QVERIFY(card(QStringLiteral("btnReport")).shown());
    }

    void theGuardAttendsAnAlertWithAWrittenReport()
    {
        logIn(true);
        auto screen = open<VigilantController>({ anAlert(7, kNeighbour, AlertType::NeighbourWatch, Emergency::Fire) });
        screen->AlertButton(0, QStringLiteral("btnReport"));
        QCOMPARE(screen->currentSection(), QStringLiteral("ActiveAlertReport"));
        QCOMPARE(screen->reportCard()(QStringLiteral("NameEmergency")).text(), QStringLiteral("Incendio"));
        QVERIFY(screen->reportCard()(QStringLiteral("ImageEmergency")).hasPicture());

        // The panel shows only this alert's pictures, not those of an alert reported before.
        VigilantAlert withPictures = anAlert(6, kNeighbour, AlertType::NeighbourWatch, Emergency::Fire);
        withPictures.Images = JsonList<QString>(QStringList { server->baseUrl() + QStringLiteral("a.png") });
        screen->SetReportAlert(withPictures);
        QCOMPARE(screen->reportCard()(QStringLiteral("gridImages")).index(), 1);
        screen->AlertButton(0, QStringLiteral("btnReport"));
        QCOMPARE(screen->reportCard()(QStringLiteral("gridImages")).index(), -1);
        QCOMPARE(screen->reportedAlert()->Id, 7);

        screen->ReportButton(QStringLiteral("btnSaveReport"));
        QCOMPARE(screen->alert().Title, QStringLiteral("Reporte de emergencia"));
        QCOMPARE(screen->alert().Content, QStringLiteral("Debes escribir el contenido del reporte"));
        QCOMPARE(count("SaveReportVigilantAlert"), 0);

        server->replyTo("SaveReportVigilantAlert", 200, success());
        server->replyTo("GetActiveAlert", 200, alertsAnswer({}));
        screen->ui(QStringLiteral("txtReport")).setText(QStringLiteral("Se apagó el asador"));
        screen->ReportButton(QStringLiteral("btnSaveReport"));
        WAIT_COMPARE(count("SaveReportVigilantAlert"), 1);
        const auto* sent = last("SaveReportVigilantAlert");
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
    void residentsAcknowledgeOrReportByScreen()
    {
        QFETCH(bool, sos);
        QFETCH(QString, typed);
        QFETCH(QString, report);
        const QString type = sos ? AlertType::Sos : AlertType::NeighbourWatch;
        std::unique_ptr<AlertScreenController> screen;
        if (sos) {
            screen = open<sosController>({ anAlert(7, kNeighbour, type, Emergency::Robbery) });
            screen->SetReportAlert(anAlert(7, kNeighbour, type, Emergency::Robbery)); // the SOS list is the guard's
        } else {
            screen = open<VigilantController>({ anAlert(7, kNeighbour, type, Emergency::Robbery) });
        }
        server->replyTo("SaveReportVigilantAlert", 200, success());
        screen->ui(QStringLiteral("txtReport")).setText(typed);
        if (sos)
            screen->ReportButton(QStringLiteral("btnSaveReport"));
        else
            screen->AlertButton(0, QStringLiteral("btnSaveReport"));
        if (report.isEmpty()) {
            QCOMPARE(screen->alert().Content, QStringLiteral("Debes escribir el contenido del reporte"));
            test::waitUntil([] { return false; }, 50);
            QCOMPARE(count("SaveReportVigilantAlert"), 0);
            return;
        }
        WAIT_COMPARE(count("SaveReportVigilantAlert"), 1);
        QCOMPARE(last("SaveReportVigilantAlert")->field("Report"), report);
        WAIT_COMPARE(count("GetActiveAlert"), 2);
    }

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
        VigilantAlert active = anAlert(7, kNeighbour, type, Emergency::Fire);
        active.View = view;
        VigilantAlert done = anAlert(6, kNeighbour, type, Emergency::Medical);
        done.Status = AlertStatus::Done;
        done.ReportDate = QDateTime(QDate(2026, 12, 23), QTime(14, 40));
        done.Report = QStringLiteral("Atendido por la caseta");
        done.View = true;
        std::unique_ptr<AlertScreenController> screen;
        if (sos)
            screen = open<sosController>({});
        else
            screen = open<VigilantController>({});
        server->replyTo("GetAlertHistory", 200, alertsAnswer({ active, done }));
        screen->ViewHistoryAlert();
        QCOMPARE(screen->currentSection(), QStringLiteral("HistoryAlert"));
        WAIT_COMPARE(screen->history().count(), 2);
        QCOMPARE(last("GetAlertHistory")->field("Type"), type);

        ViewState& first = screen->history().item(0);
        QCOMPARE(first(QStringLiteral("Status")).text(), QStringLiteral("Activa"));
        QCOMPARE(first(QStringLiteral("Status")).color(), screen->colorAlertActive);
        QCOMPARE(first(QStringLiteral("DateReport")).text(), QStringLiteral("En espera"));
        QCOMPARE(first(QStringLiteral("Report")).text(), QStringLiteral("No atendida"));
        QCOMPARE(first(QStringLiteral("Date")).text(), QStringLiteral("23/12/2026 14:05"));
        QCOMPARE(first(QStringLiteral("User")).text(), QStringLiteral("Mateo Ortega - Calle Jacaranda #12"));
        QCOMPARE(first(QStringLiteral("btnDone")).shown(), button);
        ViewState& second = screen->history().item(1);
        QCOMPARE(second(QStringLiteral("Status")).text(), QStringLiteral("Atendida"));
        QCOMPARE(second(QStringLiteral("Status")).color(), screen->colorAlertDone);
        QCOMPARE(second(QStringLiteral("DateReport")).text(), QStringLiteral("23/12/2026 14:40"));
        QCOMPARE(second(QStringLiteral("Report")).text(), QStringLiteral("Atendido por la caseta"));
        QVERIFY(!second(QStringLiteral("btnDone")).shown());

        // A hidden button does nothing; a shown one acts.
        server->replyTo("SaveReportVigilantAlert", 200, success());
        screen->HistoryButton(1);
        screen->HistoryButton(0);
        if (!button) {
            test::waitUntil([] { return false; }, 50);
            QCOMPARE(count("SaveReportVigilantAlert"), 0);
            QCOMPARE(screen->currentSection(), QStringLiteral("HistoryAlert"));
        } else if (guard) {
            QCOMPARE(screen->currentSection(), QStringLiteral("ActiveAlertReport"));
        } else {
            WAIT_COMPARE(count("SaveReportVigilantAlert"), 1);
            QCOMPARE(last("SaveReportVigilantAlert")->field("Report"), QStringLiteral("Enterado"));
            WAIT_COMPARE(screen->alert().Content, QStringLiteral("Se ha registrado tu estatus en la alerta"));
            QCOMPARE(screen->alert().Type, 0);
            WAIT_COMPARE(count("GetAlertHistory"), 2);
        }

        // An empty history leaves the table as it was.
        server->replyTo("GetAlertHistory", 200, alertsAnswer({}));
        const int asked = count("GetAlertHistory");
        screen->GetAlertHistory();
        WAIT_COMPARE(count("GetAlertHistory"), asked + 1);
        test::waitUntil([] { return false; }, 50);
        QCOMPARE(screen->history().count(), 2);
    }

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
                                      << "-98.762519"
                                      << "20.101301"
                                      << QByteArray("https://mapas.example.org/maps?q=loc:20.101301,-98.762519");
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
        RecordingOpener opener;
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
        QCOMPARE(opener.opened.first().toEncoded(), address);
    }

    void theMapsHostIsASettingOverriddenAtRunTime()
    {
        Settings built = Settings::fromBuild();
        QCOMPARE(built.mapsHost, QStringLiteral("maps.google.com"));
        qputenv("VELMORA_MAPS_HOST", "mapas.example.org");
        built.applyEnvironment();
        qunsetenv("VELMORA_MAPS_HOST");
        QCOMPARE(built.mapsHost, QStringLiteral("mapas.example.org"));
        QCommandLineParser parser;
        Settings::addOptions(parser);
        QVERIFY(parser.parse(
            { QStringLiteral("velmora"), QStringLiteral("--maps-host"), QStringLiteral("maps.example.net") }));
        QString error;
        QVERIFY(built.applyOptions(parser, &error));
        QCOMPARE(built.mapsHost, QStringLiteral("maps.example.net"));
    }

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
        RecordingOpener opener;
        if (!opened)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused to open")));
        QCOMPARE(AddressOpener::Open(QUrl(address)), opened);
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
        test::waitUntil([] { return false; }, 50);
        QVERIFY(!alarm->playing);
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
        host->controller = nullptr;
        screen.reset();
        QVERIFY(!alarm->playing);
    }

    void theWaitingGuardStationAsksAgainAndSoundsANewAlert()
    {
        Clock::useManualTime(QDateTime(QDate(2026, 12, 23), QTime(15, 0)));
        logIn(true);
        auto screen = open<sosController>({});
        QCOMPARE(screen->currentSection(), QStringLiteral("StandbyActiveAlert"));
        QVERIFY(!alarm->playing);

        server->replyTo(
            "GetActiveAlert", 200, alertsAnswer({ anAlert(7, kNeighbour, AlertType::Sos, Emergency::Robbery) }));
        Clock::advance(AlertScreenController::kGuardRefreshMs - 1);
        test::waitUntil([] { return false; }, 50);
        QCOMPARE(count("GetActiveAlert"), 1);
        Clock::advance(1);
        WAIT_COMPARE(count("GetActiveAlert"), 2);
        WAIT_VERIFY(alarm->playing);
        QCOMPARE(screen->currentSection(), QStringLiteral("ActiveAlert"));

        // Writing a report, the guard is left alone until back at the list.
        screen->AlertButton(0, QStringLiteral("btnReport"));
        Clock::advance(AlertScreenController::kGuardRefreshMs);
        test::waitUntil([] { return false; }, 50);
        QCOMPARE(count("GetActiveAlert"), 2);
        QCOMPARE(screen->currentSection(), QStringLiteral("ActiveAlertReport"));
        screen->Return();
        Clock::advance(AlertScreenController::kGuardRefreshMs);
        WAIT_COMPARE(count("GetActiveAlert"), 3);
    }

    void residentsNeverHearTheAlarm()
    {
        auto screen = open<VigilantController>({ anAlert(7, kNeighbour, AlertType::NeighbourWatch, Emergency::Fire) });
        QCOMPARE(screen->currentSection(), QStringLiteral("ActiveAlert"));
        QCOMPARE(alarm->starts, 0);
        QVERIFY(!screen->ui(QStringLiteral("pnlAlarm")).shown());
    }

    void theBackActionGoesOneSectionUp_data()
    {
        QTest::addColumn<bool>("sos");
        QTest::addColumn<bool>("guard");
        QTest::addColumn<bool>("inAlert");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("expected"); // a section, or "screen:" and the screen opened

        QTest::newRow("watch: create") << false << false << false << "CreateAlert"
                                       << "screen:sos";
        QTest::newRow("watch: standby, guard") << false << true << false << "StandbyActiveAlert"
                                               << "screen:Dashboard";
        QTest::newRow("watch: more information") << false << false << false << "MoreInformation"
                                                 << "CreateAlert";
        QTest::newRow("watch: owner, in alert") << false << false << true << "OwnerAlert"
                                                << "screen:sos";
        QTest::newRow("watch: owner") << false << false << false << "OwnerAlert"
                                      << "CreateAlert";
        QTest::newRow("watch: active, resident") << false << false << true << "ActiveAlert"
                                                 << "screen:sos";
        QTest::newRow("watch: active, guard") << false << true << true << "ActiveAlert"
                                              << "screen:Dashboard";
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
        screen->inAlert = inAlert;
        screen->SetPanel(section);
        screen->Return();
        if (expected.startsWith(QLatin1String("screen:"))) {
            QCOMPARE(host->opened, QStringList { expected.mid(7) });
        } else {
            QVERIFY(host->opened.isEmpty());
            QCOMPARE(screen->currentSection(), expected);
        }
    }

    void aRefusalShowsTheServersMessage()
    {
        server->replyTo("GetActiveAlert", 200,
            envelope(QStringLiteral("Error"), QStringLiteral("No perteneces a esta asociación")));
        server->replyTo("GetPlaceVigilant", 200, placesAnswer({}));
        sosController screen;
        host->controller = &screen;
        screen.Start();
        WAIT_COMPARE(screen.alert().Content, QStringLiteral("No perteneces a esta asociación"));
        QCOMPARE(screen.alert().Title, QStringLiteral("Vecino vigilante"));
        QCOMPARE(screen.alert().Type, 1);
        QCOMPARE(screen.currentSection(), QStringLiteral("CreateAlert"));
    }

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
        const qint16 lastSample = qFromLittleEndian<qint16>(wav.constData() + wav.size() - 2);
        QVERIFY(qAbs(int(first) - int(lastSample)) < 6000);
    }
};

QTEST_MAIN(TestAlertScreens)
#include "tst_alert_screens.moc"
