// What the alert screens ask of the stand-in server: the places, the active alerts and the
// history of each kind, raising an alert with its pictures (which reaches the guard station's
// phone by push), the guard's report that closes it and the residents' acknowledgements, and
// who may do which. Every call goes over the wire through the client's request path.

#include "DevServer.h"
#include "TestEnvironment.h"

#include "net/Form.h"
#include "platform/LoopbackPushService.h"
#include "records/Neighbor.h"
#include "security/records/AlertRecords.h"

#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// These accounts exist in the demo data, and idOf() signs each of them in with the same
// demoPassword(). The first three have a home at Las Palmas, and the first has a second one at Los
// Arcos. kGuard is the guard station, which may read alerts and close them but not raise them.
const QString kResident = QStringLiteral("residente@velmora.test");
const QString kTenant = QStringLiteral("inquilino@velmora.test");
const QString kTreasurer = QStringLiteral("tesorero@velmora.test");
const QString kGuard = QStringLiteral("caseta@velmora.test");

} // namespace

// Qt Test runs the slots in the order they are declared, here against one server and one database
// for the whole class. The tests that check the demo data and its exact counts therefore come
// before the two that raise alerts. A new test that raises or closes an alert belongs after them.
class DevServerAlertsTest : public QObject {
    Q_OBJECT

private:
    // Holds the server's database file. It is declared before m_server, so it is destroyed after
    // it and the directory outlives the server that writes there.
    QTemporaryDir m_dir;
    std::unique_ptr<DevServer> m_server;
    // User name to server id, filled by idOf() on first use. A login that failed is kept as -1 and
    // not tried again, so later requests for that user go out with idUser -1.
    QHash<QString, int> m_ids;
    // The LastProperty of each login, written only by idOf(). A user whose login brought no home
    // has no entry, and reading one gives a default NeighborProperty rather than an error.
    QHash<QString, NeighborProperty> m_homes;

    // Logs the user in the first time and answers from m_ids afterwards. The one login answer
    // fills both caches, because it carries the profile and the home together.
    int idOf(const QString& user)
    {
        if (!m_ids.contains(user)) {
            freshClient(*m_server);
            Form f;
            f.AddField(QStringLiteral("user"), user);
            f.AddField(QStringLiteral("password"), demoPassword());
            const auto answer = clientPost(QStringLiteral("LoginUser"), f);
            const auto profile = answer ? answer->Decode<ProfileUserNeighbor>(QStringLiteral("Profile")) : std::nullopt;
            // The entry is stored on failure too, so contains() is true from here on and the login
            // happens once per user.
            m_ids.insert(user, profile ? profile->Id : -1);
            const auto home = answer ? answer->Decode<NeighborProperty>(QStringLiteral("LastProperty")) : std::nullopt;
            if (home)
                m_homes.insert(user, *home);
        }
        return m_ids.value(user);
    }
    QString id(const QString& user) { return QString::number(idOf(user)); }
    QString home(const QString& user)
    {
        // Called for its side effect: the login inside it fills m_homes, which the next line
        // reads. Without it the first call for a user would return the id of an empty property.
        idOf(user);
        return QString::number(m_homes.value(user).Id);
    }
    QString association(const QString& user)
    {
        // As in home(), the login has to come first or there is no home to take the association
        // from.
        idOf(user);
        return QString::number(m_homes.value(user).Association().Id);
    }

    // Returns the raw answer, so a test can check a refusal as well as a success. An empty
    // associationId means the user's own association; passing another one is how a test asks about
    // a place where the user may not belong.
    std::optional<ResponseAPI> alerts(
        const QString& endpoint, const QString& user, const QString& type, const QString& associationId = QString())
    {
        return postAs(*m_server, user, endpoint,
            Fields { { "idUser", id(user) },
                { "AssociationId", associationId.isEmpty() ? association(user) : associationId }, { "Type", type } });
    }
    // Folds a missing answer, a refusal and an unreadable list into an empty list. A test that has
    // to tell "refused" from "nothing there" should call alerts() and look at the envelope.
    QList<VigilantAlert> list(const QString& endpoint, const QString& user, const QString& type)
    {
        const auto answer = alerts(endpoint, user, type);
        if (!answer || !answer->IsSuccess())
            return {};
        return answer->Decode<JsonList<VigilantAlert>>(QStringLiteral("listAlert")).value_or(JsonList<VigilantAlert>());
    }
    // Returns the first alert with that emergency, so a test must raise one that no other active
    // or past alert of the same kind uses. The demo's active alert is ActSopechosa; the tests
    // below raise Incendio and Inundación.
    std::optional<VigilantAlert> find(const QList<VigilantAlert>& alerts, const QString& emergency)
    {
        for (const VigilantAlert& a : alerts)
            if (a.Emergency == emergency)
                return a;
        return std::nullopt;
    }
    // Looks the name up among the places of the user's own association and returns -1 when the
    // request fails or no place has it.
    int placeId(const QString& user, const QString& name)
    {
        const auto answer = postAs(*m_server, user, QStringLiteral("GetPlaceVigilant"),
            Fields { { "idUser", id(user) }, { "AssociationId", association(user) } });
        const auto places
            = answer ? answer->Decode<JsonList<VigilantinPlace>>(QStringLiteral("listPlaces")) : std::nullopt;
        for (const VigilantinPlace& p : places.value_or(JsonList<VigilantinPlace>()))
            if (p.Name == name)
                return p.Id;
        return -1;
    }

    // Builds a request that is valid by default, so a test changes only the field it is about; it
    // comes back as a Form so that pictures can still be added. The defaults put -99.1 in Lat and
    // 19.4 in Lon. Since -99.1 lies outside the ±90 of a latitude, Lat carries the longitude on
    // this wire, and swapping the two would change what the range test sends.
    Form raiseForm(const QString& user, const QString& type, const QString& emergency, const QString& description,
        int place, const QString& lat = QStringLiteral("-99.1"), const QString& lon = QStringLiteral("19.4"))
    {
        Form f;
        f.AddField(QStringLiteral("idUser"), id(user));
        f.AddField(QStringLiteral("PropertyId"), home(user));
        f.AddField(QStringLiteral("Type"), type);
        f.AddField(QStringLiteral("Emergency"), emergency);
        f.AddField(QStringLiteral("IdPlace"), place);
        f.AddField(QStringLiteral("Description"), description);
        f.AddField(QStringLiteral("Lat"), lat);
        f.AddField(QStringLiteral("Lon"), lon);
        return f;
    }
    // One endpoint serves both roles: sent by the guard station the text closes the alert, sent by
    // a resident it only acknowledges it. The home is always the sender's own, so the test for a
    // foreign home builds its fields by hand.
    std::optional<ResponseAPI> report(const QString& user, int alertId, const QString& text)
    {
        return postAs(*m_server, user, QStringLiteral("SaveReportVigilantAlert"),
            Fields { { "idUser", id(user) }, { "PropertyId", home(user) },
                { "IdVigilantAlert", QString::number(alertId) }, { "Report", text } });
    }

private slots:
    // A failed check here keeps Qt Test from running the test functions, which would otherwise
    // dereference a server that was not created or did not start.
    void initTestCase()
    {
        QVERIFY2(!DevServer::program().isEmpty(), "VELMORA_DEVSERVER names the server binary");
        QVERIFY(m_dir.isValid());
        m_server = std::make_unique<DevServer>(m_dir.filePath(QStringLiteral("alerts.sqlite")));
        QVERIFY(m_server->start());
    }
    // Ends the server while the directory with its database still exists.
    void cleanupTestCase() { m_server.reset(); }

    void theAssociationsPlacesCarryTheBuiltInPictures()
    {
        const auto answer = postAs(*m_server, kResident, QStringLiteral("GetPlaceVigilant"),
            Fields { { "idUser", id(kResident) }, { "AssociationId", association(kResident) } });
        verifyEnvelope(answer, QStringLiteral("Success"), QStringLiteral("Lugares"));
        const auto places = answer->Decode<JsonList<VigilantinPlace>>(QStringLiteral("listPlaces"));
        QVERIFY(places);
        QStringList keys;
        for (const VigilantinPlace& p : *places) {
            // Default marks a place with a built-in picture; its Image is then a key such as
            // "pool" and not an address to fetch.
            QCOMPARE(p.Type, QStringLiteral("Default"));
            keys.append(p.Image);
        }
        // Compares the order as well as the contents, so adding, removing or moving a place in the
        // demo data fails here.
        QCOMPARE(keys, (QStringList { "club", "pool", "gym", "tennis", "park", "golf", "house" }));
    }

    void onlyMembersOfTheAssociationReadItsAlerts_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::newRow("places") << "GetPlaceVigilant";
        QTest::newRow("active alerts") << "GetActiveAlert";
        QTest::newRow("history") << "GetAlertHistory";
    }
    // Asks the same question as an outsider and as a member. The places endpoint gets a Type field
    // it has no use for elsewhere, and is still expected to succeed.
    void onlyMembersOfTheAssociationReadItsAlerts()
    {
        QFETCH(QString, endpoint);
        // The treasurer lives at Las Palmas only; Lucía also has a home at Los Arcos.
        const QString losArcos = QString::number(idOf(kResident) ? 2 : 0);
        verifyEnvelope(alerts(endpoint, kTreasurer, QStringLiteral("Vigilante"), losArcos), QStringLiteral("Error"),
            QStringLiteral("No perteneces a esta asociación"));
        // The same association id must work for a member, which shows that the refusal above is
        // about membership and not about a wrong id.
        QVERIFY(alerts(endpoint, kResident, QStringLiteral("Vigilante"), losArcos)->IsSuccess());
    }

    // Relies on untouched demo data: one active Vigilante alert, no active sos and one attended
    // sos.
    void theDemoShowsAnActiveNeighbourWatchAlertAndAnAttendedHistory()
    {
        const auto active = list(QStringLiteral("GetActiveAlert"), kResident, QStringLiteral("Vigilante"));
        QCOMPARE(active.size(), 1);
        const VigilantAlert& a = active.first();
        QCOMPARE(a.Emergency, QStringLiteral("ActSopechosa"));
        QCOMPARE(a.Status, QStringLiteral("Active"));
        QVERIFY(a.Place && a.Place->Name == QLatin1String("Parque central"));
        QVERIFY(a.UserNeighbor && a.UserNeighbor->Name == QLatin1String("Mateo"));
        // The raiser travels inside the alert, and the access code must not travel along.
        QVERIFY(a.UserNeighbor->AccessCode.isEmpty());
        QVERIFY(a.Property && a.Property->Street == QLatin1String("Calle Jacaranda"));
        QCOMPARE(a.Images.size(), 1);
        QCOMPARE(httpGet(QUrl(a.Images.first())).status, 200);
        // View tells whether the alert has nothing left to do for the user who asks. It is false
        // here because this resident neither raised nor acknowledged it; later tests see it true
        // for the raiser, after an acknowledgement and once the alert is attended.
        QVERIFY(!a.View);

        const auto sos = alerts(QStringLiteral("GetActiveAlert"), kResident, QStringLiteral("sos"));
        QVERIFY(sos && sos->IsSuccess());
        // Checks the raw text, because no alerts must arrive as a success with an empty list.
        // Through list() a missing field would look the same.
        QCOMPARE(sos->Entry(QStringLiteral("listAlert")), std::optional<QString>(QStringLiteral("[]")));

        const auto history = list(QStringLiteral("GetAlertHistory"), kGuard, QStringLiteral("sos"));
        QCOMPARE(history.size(), 1);
        QCOMPARE(history.first().Status, QStringLiteral("Done"));
        QVERIFY(!history.first().Report.isEmpty());
        QVERIFY(history.first().View);

        // Robo is an emergency, not an alert type. The spelling "Warnning" is the envelope type as
        // compared on the wire, so it must not be tidied up here alone.
        verifyEnvelope(alerts(QStringLiteral("GetActiveAlert"), kResident, QStringLiteral("Robo")),
            QStringLiteral("Warnning"), QStringLiteral("El tipo de alerta no es válido"));
    }

    // The alert cards draw the raiser's name and picture and the home's address: nothing else
    // of the person or the home leaves, for residents and guards alike.
    void alertsCarryOnlyWhatTheCardsDraw_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("viewer");
        QTest::addColumn<QString>("type");
        // Two endpoints, two viewers and two types give eight rows, with names such as
        // "GetActiveAlert resident Vigilante".
        for (const char* endpoint : { "GetActiveAlert", "GetAlertHistory" }) {
            for (const auto& [who, user] : { std::pair { "resident", kTreasurer }, std::pair { "guard", kGuard } }) {
                for (const char* type : { "Vigilante", "sos" }) {
                    QTest::addRow("%s %s %s", endpoint, who, type) << endpoint << user << type;
                }
            }
        }
    }
    void alertsCarryOnlyWhatTheCardsDraw()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, viewer);
        QFETCH(QString, type);
        const auto answer = alerts(endpoint, viewer, type);
        QVERIFY(answer && answer->IsSuccess());
        const auto listed = answer->Decode<JsonList<VigilantAlert>>(QStringLiteral("listAlert"));
        QVERIFY(listed);
        // Keeps the loop below from passing over nothing. Active sos is the one combination left
        // out, since the demo has none at this point.
        if (endpoint == QLatin1String("GetAlertHistory") || type == QLatin1String("Vigilante"))
            QVERIFY(!listed->isEmpty());
        for (const VigilantAlert& alert : *listed) {
            // The other half of the rule: what the cards do draw has to be there, so blanking the
            // whole person or home would fail as well.
            QVERIFY(alert.UserNeighbor && !alert.UserNeighbor->Name.isEmpty() && alert.UserNeighbor->Id > 0);
            QVERIFY(alert.Property && !alert.Property->Street.isEmpty());
            QVERIFY(alert.Property->FinancialStatus.isEmpty());
        }
        // Works on the whole answer rather than on the decoded records, which would show only the
        // fields those records know.
        QCOMPARE(personalDataIn(*answer), QStringList());
    }

    // Each row is meant to break a single rule and keep the rest valid, so that the expected
    // message can come from that rule alone.
    void raisingRefusesWhatCannotBeAnAlert_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("emergency");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("place"); // a place name of Las Palmas, or "Los Arcos"
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("envelope");
        QTest::addColumn<QString>("message");

        QTest::newRow("the guard station") << kGuard << "sos"
                                           << "Robo"
                                           << ""
                                           << "Alberca"
                                           << "-99.1"
                                           << "Error"
                                           << "La caseta de vigilancia no puede levantar alertas";
        // Only Vigilante needs a description. The sos rows leave it empty and expect other
        // messages, and a later test raises an sos without one.
        QTest::newRow("no description") << kResident << "Vigilante"
                                        << "Incendio"
                                        << ""
                                        << "Alberca"
                                        << "-99.1"
                                        << "Warnning"
                                        << "Debes ingresar los datos de la emergencia";
        // The emergency is checked against the alert type: the sos rows send Robo too, but under
        // Vigilante it is refused.
        QTest::newRow("an unknown emergency") << kResident << "Vigilante"
                                              << "Robo"
                                              << "Algo"
                                              << "Alberca"
                                              << "-99.1"
                                              << "Warnning"
                                              << "La emergencia no es válida";
        // An empty emergency has its own message, apart from the one for an unknown value.
        QTest::newRow("no emergency") << kResident << "sos"
                                      << ""
                                      << ""
                                      << "Alberca"
                                      << "-99.1"
                                      << "Warnning"
                                      << "Selecciona la emergencia";
        // "Los Arcos" is no place name but a mark the test turns into a number: the id of
        // Viviendas plus 2. If Viviendas is 7, it sends 9, past the last place of Las Palmas. This
        // leans on the order in which the demo places are numbered. The expected answer says the
        // place does not exist, not that it belongs to others.
        QTest::newRow("a place of another association") << kTenant << "sos"
                                                        << "Robo"
                                                        << ""
                                                        << "Los Arcos"
                                                        << "-99.1"
                                                        << "Error"
                                                        << "El lugar no existe";
        QTest::newRow("no position") << kResident << "sos"
                                     << "Robo"
                                     << ""
                                     << "Alberca"
                                     << "lejos"
                                     << "Warnning"
                                     << "La ubicación no es válida";
        // -200 is a number, unlike "lejos" above, but lies beyond the ±180 of a longitude. The
        // message is the same for both.
        QTest::newRow("a longitude out of range") << kResident << "sos"
                                                  << "Robo"
                                                  << ""
                                                  << "Alberca"
                                                  << "-200"
                                                  << "Warnning"
                                                  << "La ubicación no es válida";
    }
    void raisingRefusesWhatCannotBeAnAlert()
    {
        QFETCH(QString, user);
        QFETCH(QString, type);
        QFETCH(QString, emergency);
        QFETCH(QString, description);
        QFETCH(QString, place);
        QFETCH(QString, lat);
        QFETCH(QString, envelope);
        QFETCH(QString, message);
        // Los Arcos' places come after the seven of Las Palmas.
        const int placeNumber = place == QLatin1String("Los Arcos") ? placeId(kTenant, QStringLiteral("Viviendas")) + 2
                                                                    : placeId(kResident, place);
        // Counted before and after, so the check does not depend on how many alerts the demo
        // holds. The guard station reads both times because the sending user changes from row to
        // row.
        const int before = list(QStringLiteral("GetAlertHistory"), kGuard, type).size();
        verifyEnvelope(postAs(*m_server, user, QStringLiteral("CreateVigilantAlert"),
                           raiseForm(user, type, emergency, description, placeNumber, lat)),
            envelope, message);
        QCOMPARE(list(QStringLiteral("GetAlertHistory"), kGuard, type).size(), before);
    }

    // Registers two phones, empties what is already waiting for them, raises an alert as a
    // resident and then checks the push, the stored alert and its pictures in turn.
    void aRaisedAlertKeepsItsPicturesAndReachesTheGuardsPhone()
    {
        // The guard station's phone polls the server as the desktop push service does.
        QCOMPARE(postAs(*m_server, kGuard, QStringLiteral("UpdatePushNotification"),
                     Fields { { "idUser", id(kGuard) }, { "PushNotificationId", "guard-phone" } })
                     ->Type,
            QStringLiteral("Success"));
        QCOMPARE(postAs(*m_server, kResident, QStringLiteral("UpdatePushNotification"),
                     Fields { { "idUser", id(kResident) }, { "PushNotificationId", "resident-phone" } })
                     ->Type,
            QStringLiteral("Success"));
        // The callbacks below append to these lists by reference, so the lists are declared before
        // the services and outlive them.
        QList<PushNotification> guardPhone;
        QList<PushNotification> residentPhone;
        // The id must be the PushNotificationId registered above, since that is what ties this
        // poller to the guard's account.
        LoopbackPushService guardService(m_server->baseUrl(), QStringLiteral("guard-phone"), 60000);
        LoopbackPushService residentService(m_server->baseUrl(), QStringLiteral("resident-phone"), 60000);
        // Each phone polls with a token of its own user, so neither reads the other's
        // notifications.
        guardService.SetTokenSource([] { return tokenFor(kGuard, demoPassword(), clientKey()); });
        residentService.SetTokenSource([] { return tokenFor(kResident, demoPassword(), clientKey()); });
        QString error;
        QVERIFY(guardService.Initialise(
            {}, {}, [&](const PushNotification& n) { guardPhone.append(n); }, {}, &error));
        QVERIFY(residentService.Initialise(
            {}, {}, [&](const PushNotification& n) { residentPhone.append(n); }, {}, &error));
        guardService.PollNow();
        residentService.PollNow();
        // The condition never holds, so this just keeps the event loop running for the full time
        // and lets the answers to the first polls arrive. Clearing the lists straight away would
        // leave late ones to be counted as the new alert.
        waitUntil([] { return false; }, 100);
        guardPhone.clear();
        residentPhone.clear();

        Form f = raiseForm(kResident, QStringLiteral("Vigilante"), QStringLiteral("Incendio"),
            QStringLiteral("Sale humo de la alberca"), placeId(kResident, QStringLiteral("Alberca")));
        // Both pictures use the same field and the same file name on purpose: the server has to
        // keep two files and not let the second replace the first.
        f.AddBinaryData(QStringLiteral("sos"), pngPicture(1), QStringLiteral("sos.png"), "image/png");
        f.AddBinaryData(QStringLiteral("sos"), pngPicture(2), QStringLiteral("sos.png"), "image/png");
        verifyEnvelope(postAs(*m_server, kResident, QStringLiteral("CreateVigilantAlert"), f),
            QStringLiteral("Success"), QStringLiteral("Se ha enviado la alerta"));

        // One poll brings it to the guard; the raiser's own phone is not told.
        guardService.PollNow();
        residentService.PollNow();
        QVERIFY(waitUntil([&] { return !guardPhone.isEmpty(); }));
        // The guard's notification has arrived by now. The extra time gives a duplicate, or a push
        // wrongly sent to the raiser, the chance to show up before the counts are checked.
        waitUntil([] { return false; }, 100);
        QCOMPARE(guardPhone.size(), 1);
        QCOMPARE(guardPhone.first().title, QStringLiteral("Vecino vigilante"));
        // The body joins the emergency and the name of the place, here "Incendio" and "Alberca";
        // the id sent in IdPlace has been resolved to its name.
        QCOMPARE(guardPhone.first().body, QStringLiteral("Incendio en Alberca"));
        // The push says Vigilant where the alert's own type is Vigilante; the two words are not
        // interchangeable.
        QCOMPARE(guardPhone.first().additionalData.value(QStringLiteral("TypeNotification")).toString(),
            QStringLiteral("Vigilant"));
        QVERIFY(residentPhone.isEmpty());

        // The demo's alert is active as well, so the new one is picked by its emergency and not by
        // its position.
        const auto raised = find(
            list(QStringLiteral("GetActiveAlert"), kGuard, QStringLiteral("Vigilante")), QStringLiteral("Incendio"));
        QVERIFY(raised);
        // Lat comes back as Latitude and Lon as Longuitude, compared as text: the server must
        // return the position as it was sent, without reformatting the number.
        QCOMPARE(raised->Latitude, QStringLiteral("-99.1"));
        QCOMPARE(raised->Longuitude, QStringLiteral("19.4"));
        QCOMPARE(raised->Description, QStringLiteral("Sale humo de la alberca"));
        QCOMPARE(raised->Images.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const HttpAnswer picture = httpGet(QUrl(raised->Images.at(i)));
            QCOMPARE(picture.status, 200);
            // Pictures keep their order and their exact bytes: index 0 is pngPicture(1), index 1
            // is pngPicture(2).
            QCOMPARE(picture.body, pngPicture(i + 1));
        }
        // The raiser sees the own alert as nothing left to do.
        const auto own = find(
            list(QStringLiteral("GetActiveAlert"), kResident, QStringLiteral("Vigilante")), QStringLiteral("Incendio"));
        QVERIFY(own && own->View && own->UserNeighbor->Id == idOf(kResident));
    }

    // Follows one alert through its whole life: raised by the tenant, acknowledged by another
    // resident, closed by the guard station and read back from the history. The steps depend on
    // each other, so their order matters.
    void theGuardClosesAnAlertAndResidentsAcknowledgeIt()
    {
        Form f = raiseForm(kTenant, QStringLiteral("sos"), QStringLiteral("Inundación"), QString(),
            placeId(kTenant, QStringLiteral("Gimnasio")));
        verifyEnvelope(postAs(*m_server, kTenant, QStringLiteral("CreateVigilantAlert"), f), QStringLiteral("Success"),
            QStringLiteral("Se ha enviado la alerta"));
        const auto raised
            = find(list(QStringLiteral("GetActiveAlert"), kGuard, QStringLiteral("sos")), QStringLiteral("Inundación"));
        QVERIFY(raised);

        // A resident acknowledges: the alert stays active, and has nothing left for that resident.
        verifyEnvelope(report(kResident, raised->Id, QStringLiteral("Enterado")), QStringLiteral("Success"),
            QStringLiteral("Se ha registrado tu estatus en la alerta"));
        // View belongs to the viewer, not to the alert: the same alert is now true for this
        // resident and, in the next check, still false for the guard.
        QVERIFY(
            find(list(QStringLiteral("GetActiveAlert"), kResident, QStringLiteral("sos")), QStringLiteral("Inundación"))
                ->View);
        // The negation applies to View, so the alert must still be found. In the later check
        // without View it applies to the result of find() and means the alert is gone from the
        // list.
        QVERIFY(
            !find(list(QStringLiteral("GetActiveAlert"), kGuard, QStringLiteral("sos")), QStringLiteral("Inundación"))
                 ->View);

        // A report without text is refused and must leave the alert open, which the successful
        // report right after it proves.
        verifyEnvelope(report(kGuard, raised->Id, QString()), QStringLiteral("Warnning"),
            QStringLiteral("Debes escribir el contenido del reporte"));
        verifyEnvelope(report(kGuard, raised->Id, QStringLiteral("Se desazolvó la coladera")),
            QStringLiteral("Success"), QStringLiteral("Se ha atendido la alerta"));
        QVERIFY(
            !find(list(QStringLiteral("GetActiveAlert"), kGuard, QStringLiteral("sos")), QStringLiteral("Inundación")));
        // Read as the raiser, to show that the attended alert reaches residents' history with the
        // guard's text and the date of the report.
        const auto done = find(
            list(QStringLiteral("GetAlertHistory"), kTenant, QStringLiteral("sos")), QStringLiteral("Inundación"));
        QVERIFY(done);
        QCOMPARE(done->Status, QStringLiteral("Done"));
        QCOMPARE(done->Report, QStringLiteral("Se desazolvó la coladera"));
        QVERIFY(done->ReportDate.isValid());
        QVERIFY(done->View);
        // An alert is closed once; a second report is turned away instead of replacing the first.
        verifyEnvelope(report(kGuard, raised->Id, QStringLiteral("Otra vez")), QStringLiteral("Warnning"),
            QStringLiteral("La alerta ya fue atendida"));

        // Nobody reports through a home that is not theirs, nor on an alert that does not exist.
        const auto outsider = postAs(*m_server, kResident, QStringLiteral("SaveReportVigilantAlert"),
            Fields { { "idUser", id(kResident) }, { "PropertyId", home(kTenant) },
                { "IdVigilantAlert", QString::number(raised->Id) }, { "Report", "Enterado" } });
        // The alert is already attended by now, yet the expected answer is about the home, so
        // ownership of the home is what decides this case.
        verifyEnvelope(outsider, QStringLiteral("Error"), QStringLiteral("La propiedad no pertenece al usuario"));
        // The sender and the home are valid here, so only the alert id can be the cause. The
        // number just has to lie above the ids the demo and these tests create.
        verifyEnvelope(report(kResident, 999999, QStringLiteral("Enterado")), QStringLiteral("Error"),
            QStringLiteral("La alerta no existe"));
    }
};

// Runs on a QCoreApplication, which gives the requests and the push polling an event loop without
// needing a display.
QTEST_GUILESS_MAIN(DevServerAlertsTest)
#include "tst_devserver_alerts.moc"
