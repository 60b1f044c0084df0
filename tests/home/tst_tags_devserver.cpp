// The tags against the real stand-in server: the demo tags (every state the screen shows), who
// may see and switch a home's tags, the switches toggling on the server, a vehicle's tags leaving
// with it, and the tags screen switching a tag and its notifications end to end.

#include "DevServer.h"
#include "RecordingSceneHost.h"
#include "TestEnvironment.h"

#include "account/LoginController.h"
#include "account/LogoutController.h"
#include "home/TagsController.h"
#include "state/AppDataConfig.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// Runs the client's code and hand-made requests against one DevServer, whose SQLite file lasts for
// the whole run. initTestCase logs in the three demo users and fills homes and ids, from which the
// tests build their requests by name. The server is reached either directly, through postAs with
// tagFields and tagsOf, or through a TagsController from openTags, and several tests use the
// direct path to check what the screen did. Data changes carry over from one test to the next, so
// the tests that flip a switch flip it back, and the one that deletes a vehicle stands last.
const QString kResident = QStringLiteral("residente@velmora.test");
const QString kTenant = QStringLiteral("inquilino@velmora.test");
const QString kGuard = QStringLiteral("caseta@velmora.test");

} // namespace

// QtTest runs the private slots in the order they are declared, which the shared database makes
// significant here.
class TestTagsDevServer : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Declared after dir, so it is destroyed first and the directory outlives the database file
    // the server keeps in it.
    std::unique_ptr<DevServer> server;
    std::unique_ptr<RecordingSceneHost> host;
    // A snapshot taken at login: later changes on the server do not reach it until logInAs runs
    // again for that user.
    QHash<QString, NeighborProperty> homes; // by name, every demo user's
    QHash<QString, int> ids;

    // Logs in through the client's own path and remembers the user and all their homes.
    void logInAs(const QString& user)
    {
        // In initTestCase the users follow one another without a fresh run between them, so the
        // previous session has to be closed first.
        if (AppDataConfig::Instance()->CurrentProfileUser)
            LogoutController::Instance()->LogOutSession();
        LoginController login;
        // The host may already have opened scenes for an earlier user, so the end of this login is
        // recognised by the list growing rather than by it being non-empty.
        const qsizetype before = host->opened.size();
        login.LoginUser(user, demoPassword());
        QVERIFY(waitUntil([&] { return host->opened.size() > before; }));
        const AppDataConfig* state = AppDataConfig::Instance();
        QVERIFY(state->CurrentProfileUser);
        ids.insert(user, state->CurrentProfileUser->Id);
        // The homes are asked for directly with the id just learned, so that all homes in the
        // answer become known by name, not only the one the client would make current.
        const auto answer = postAs(*server, user, QStringLiteral("GetPropertiesNeighborByUser"),
            Fields { { QStringLiteral("idUser"), QString::number(ids.value(user)) },
                { QStringLiteral("idProperty"), QStringLiteral("0") } });
        QVERIFY(answer);
        const auto list = answer->Decode<JsonList<NeighborProperty>>(QStringLiteral("Properties"));
        QVERIFY(list);
        for (const NeighborProperty& p : *list)
            homes.insert(p.Name, p);
    }

    // Without a tag id the field is left out altogether rather than sent empty, which is what the
    // row "no tag named" needs to get its message about the missing field.
    Fields tagFields(const QString& home, std::optional<int> tagId = std::nullopt)
    {
        Fields fields { { QStringLiteral("PropertyId"), QString::number(homes.value(home).Id) } };
        if (tagId)
            fields.append({ QStringLiteral("TagId"), QString::number(*tagId) });
        return fields;
    }

    // No answer, a refusal and a list that cannot be decoded all give an empty list. Tests that
    // expect tags therefore check the size before they index into the result.
    QList<TagPropertyMobile> tagsOf(const QString& user, const QString& home)
    {
        const auto answer = postAs(*server, user, QStringLiteral("GetTagsProperty"), tagFields(home));
        if (!answer || answer->Type != QLatin1String("Success"))
            return {};
        return answer->Decode<JsonList<TagPropertyMobile>>(QStringLiteral("Tags"))
            .value_or(JsonList<TagPropertyMobile>());
    }

    // The home must be current before Start, because the screen works on CurrentProperty. It
    // returns without waiting for the list; the callers wait for the row count themselves.
    std::unique_ptr<TagsController> openTags(const QString& home)
    {
        AppDataConfig::Instance()->CurrentProperty = homes.value(home);
        auto screen = std::make_unique<TagsController>();
        host->controller = screen.get();
        screen->Start();
        return screen;
    }

private slots:
    // The server has to be running before its URL is stored, and the host has to exist before
    // logInAs, which watches the scenes it opens. The host is dropped at the end because init
    // makes a new one for each test.
    void initTestCase()
    {
        server = std::make_unique<DevServer>(dir.filePath(QStringLiteral("tags.sqlite")));
        QVERIFY(server->start());
        freshRun();
        AppDataConfig::Instance()->UrlServer = server->apiUrl();
        host = std::make_unique<RecordingSceneHost>(QStringLiteral("Login"));
        for (const QString& user : { kTenant, kGuard, kResident })
            logInAs(user);
        host.reset();
    }

    // Renews the client's side only and leaves the server and its data alone. Tests that open the
    // screen log in again after this.
    void init()
    {
        freshRun();
        AppDataConfig::Instance()->UrlServer = server->apiUrl();
        host = std::make_unique<RecordingSceneHost>(QStringLiteral("Login"));
    }
    void cleanup() { host.reset(); }

    void theDemoTagsShowEveryState()
    {
        const QList<TagPropertyMobile> olivo = tagsOf(kResident, QStringLiteral("Casa Olivo"));
        QCOMPARE(olivo.size(), 2);
        QCOMPARE(olivo.at(0).Code, QStringLiteral("LP-TAG-104582"));
        QCOMPARE(olivo.at(0).Status, QStringLiteral("Active"));
        QCOMPARE(olivo.at(0).PropertyStatus, QStringLiteral("Enabled"));
        QVERIFY(olivo.at(0).Notifications);
        QVERIFY(olivo.at(0).LastActivity && olivo.at(0).LastActivity->isValid());
        QCOMPARE(olivo.at(0).CarBrand, QStringLiteral("Mazda"));
        QCOMPARE(olivo.at(0).CarModel, QStringLiteral("3 Sedán"));
        QCOMPARE(olivo.at(0).CarPlates, QStringLiteral("JAL-482-K"));
        QCOMPARE(olivo.at(0).CarInfo, QStringLiteral("Automóvil, Blanco, 2021"));
        QCOMPARE(olivo.at(1).Status, QStringLiteral("Inactive"));
        QVERIFY(!olivo.at(1).Notifications);
        QVERIFY(!olivo.at(1).LastActivity); // never used: null on the wire
        // The resident's switch is on while the association's is off, which gives the tests a home
        // where the two differ.
        const QList<TagPropertyMobile> almendro = tagsOf(kResident, QStringLiteral("Casa Almendro"));
        QCOMPARE(almendro.size(), 1);
        QCOMPARE(almendro.at(0).Status, QStringLiteral("Active"));
        QCOMPARE(almendro.at(0).PropertyStatus, QStringLiteral("Disabled"));
        // The server still reports the tag as "Active" although the home is in arrears: the debt
        // is found in the home's FinancialStatus, and it is the screen that draws the tag off
        // because of it.
        const QList<TagPropertyMobile> encino = tagsOf(kResident, QStringLiteral("Casa Encino"));
        QCOMPARE(encino.size(), 1);
        QCOMPARE(encino.at(0).Status, QStringLiteral("Active"));
        QCOMPARE(homes.value(QStringLiteral("Casa Encino")).FinancialStatus, QStringLiteral("Debtor"));
        QCOMPARE(homes.value(QStringLiteral("Casa Olivo")).FinancialStatus, QStringLiteral("Pay"));
        QCOMPARE(tagsOf(kTenant, QStringLiteral("Casa Jacaranda")).size(), 0);
    }

    // Two refusals are kept apart here. A home that is not the caller's is refused as such, even
    // when the tag does belong to that home. A home that is the caller's, named with a tag from
    // elsewhere, is answered as if the tag did not exist, even when the same resident owns both
    // homes.
    void whoMaySeeAndSwitchTags_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("tagOf"); // the home whose first tag is named; empty: none sent
        QTest::addColumn<QString>("message");
        const QString notYours = QStringLiteral("La propiedad no pertenece al usuario");
        const QString noSuchTag = QStringLiteral("El tag no existe");
        QTest::newRow("another household's list") << kTenant << "GetTagsProperty"
                                                  << "Casa Olivo"
                                                  << "" << notYours;
        QTest::newRow("another household's tag") << kTenant << "EnableTagProperty"
                                                 << "Casa Olivo"
                                                 << "Casa Olivo" << notYours;
        QTest::newRow("a tag of another home of one's own") << kResident << "EnableTagProperty"
                                                            << "Casa Olivo"
                                                            << "Casa Almendro" << noSuchTag;
        QTest::newRow("a tag of another household through one's own home") << kTenant << "EnableTagNotificationProperty"
                                                                           << "Casa Jacaranda"
                                                                           << "Casa Olivo" << noSuchTag;
        QTest::newRow("the guard station")
            << kGuard << "GetTagsProperty"
            << "Caseta principal"
            << "" << QStringLiteral("La caseta de vigilancia no administra el registro del hogar");
        QTest::newRow("no token") << QString() << "GetTagsProperty"
                                  << "Casa Olivo"
                                  << "" << QStringLiteral("Token de autorización no válido");
        // The empty tagOf leaves tagId without a value, so the request carries PropertyId alone.
        QTest::newRow("no tag named") << kResident << "EnableTagProperty"
                                      << "Casa Olivo"
                                      << "" << QStringLiteral("Falta el campo TagId");
    }
    void whoMaySeeAndSwitchTags()
    {
        QFETCH(QString, user);
        QFETCH(QString, endpoint);
        QFETCH(QString, home);
        QFETCH(QString, tagOf);
        QFETCH(QString, message);
        // Covers both homes whose tags the rows name. Comparing the full lists before and after
        // shows that a refused request did not change a tag on its way to the error.
        const QList<TagPropertyMobile> before
            = tagsOf(kResident, QStringLiteral("Casa Olivo")) + tagsOf(kResident, QStringLiteral("Casa Almendro"));
        std::optional<int> tagId;
        // Looked up as the resident, because the tenant of the other rows is not allowed to read
        // these tags.
        if (!tagOf.isEmpty())
            tagId = tagsOf(kResident, tagOf).value(0).Id;
        verifyEnvelope(postAs(*server, user, endpoint, tagFields(home, tagId)), QStringLiteral("Error"), message);
        const QList<TagPropertyMobile> after
            = tagsOf(kResident, QStringLiteral("Casa Olivo")) + tagsOf(kResident, QStringLiteral("Casa Almendro"));
        QCOMPARE(after, before);
    }

    void theServerTogglesEachSwitch_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::newRow("the tag") << QStringLiteral("EnableTagProperty");
        QTest::newRow("its notifications") << QStringLiteral("EnableTagNotificationProperty");
    }
    // The request holds no wanted state, so only a repeated call can show that the server toggles.
    // For the tag the states seen are "Active", "Inactive", "Active"; for its notifications they
    // are "0", "1", "0". The second call also puts the demo data back for the tests that follow.
    void theServerTogglesEachSwitch()
    {
        QFETCH(QString, endpoint);
        const bool notifications = endpoint.contains(QLatin1String("Notification"));
        const QList<TagPropertyMobile> start = tagsOf(kResident, QStringLiteral("Casa Almendro"));
        QCOMPARE(start.size(), 1);
        // Turns either switch into text, so one list comparison serves both rows; the flag becomes
        // "0" or "1".
        const auto state
            = [&](const TagPropertyMobile& t) { return notifications ? QString::number(t.Notifications) : t.Status; };
        QStringList seen { state(start.at(0)) };
        for (int i = 0; i < 2; ++i) {
            const auto answer
                = postAs(*server, kResident, endpoint, tagFields(QStringLiteral("Casa Almendro"), start.at(0).Id));
            verifyEnvelope(answer, QStringLiteral("Success"),
                notifications ? QStringLiteral("Notificaciones actualizadas correctamente")
                              : QStringLiteral("Estado actualizado correctamente"));
            const auto list = answer->Decode<JsonList<TagPropertyMobile>>(QStringLiteral("Tags"));
            QVERIFY(list && list->size() == 1);
            seen << state(list->at(0));
            QCOMPARE(list->at(0).PropertyStatus, QStringLiteral("Disabled")); // the association's, untouched
        }
        const QStringList expected
            = notifications ? QStringList { "0", "1", "0" } : QStringList { "Active", "Inactive", "Active" };
        QCOMPARE(seen, expected);
    }

    // Walks both switches of the first tag off and on again through the screen, ending with the
    // data as it began.
    void theScreenSwitchesATagAndItsNotifications()
    {
        logInAs(kResident);
        auto screen = openTags(QStringLiteral("Casa Olivo"));
        WAIT_COMPARE(screen->tags().count(), 2);
        ViewState& first = screen->tags().item(0);
        QCOMPARE(first(QStringLiteral("Status")).text(), QStringLiteral("Activo"));
        QCOMPARE(first(QStringLiteral("Plates")).text(), QStringLiteral("JAL-482-K"));
        QCOMPARE(screen->tags().item(1)(QStringLiteral("LastActivity")).text(), QStringLiteral("Sin actividad"));

        screen->EnableNotificationsAt(0);
        WAIT_COMPARE(screen->alert().contentText(), QStringLiteral("Notificaciones actualizadas correctamente"));
        // The row is fetched again rather than read through the earlier reference, since the
        // answer has redrawn the list.
        QCOMPARE(screen->tags().item(0)(QStringLiteral("btnNotifications")).color(), screen->colorStandby);
        // This second answer brings the same confirmation text as the first, so waiting for the
        // text would succeed at once. The wait is on the loader and the button's state instead.
        screen->EnableNotificationsAt(0);
        WAIT_VERIFY(!screen->loader().shown() && screen->tags().item(0)(QStringLiteral("btnNotifications")).checked());

        // Here the confirmation differs from the one before it, so its text does mark the arrival
        // of the new answer.
        screen->EnableTagAt(0);
        WAIT_COMPARE(screen->alert().contentText(), QStringLiteral("Estado actualizado correctamente"));
        QCOMPARE(screen->tags().item(0)(QStringLiteral("AdminStatus")).text(), QStringLiteral("Deshabilitado"));
        // The association's side is still on, but Status needs both, so it falls together with
        // AdminStatus.
        QCOMPARE(screen->tags().item(0)(QStringLiteral("Status")).text(), QStringLiteral("Desactivado"));
        // The server keeps it off: the list read again says so.
        screen->Reload();
        WAIT_VERIFY(!screen->loader().shown());
        QCOMPARE(screen->tags().item(0)(QStringLiteral("AdminStatus")).text(), QStringLiteral("Deshabilitado"));
        // Off, it is switched on again from the list.
        QVERIFY(screen->tags().item(0)(QStringLiteral("btnActive")).enabled());
        // The alert may still show the earlier status confirmation, which is why the checked
        // button is awaited and not the text.
        screen->EnableTagAt(0);
        WAIT_VERIFY(!screen->loader().shown() && screen->tags().item(0)(QStringLiteral("btnActive")).checked());
        QCOMPARE(screen->tags().item(0)(QStringLiteral("AdminStatus")).text(), QStringLiteral("Habilitado"));
        QCOMPARE(screen->tags().item(0)(QStringLiteral("Status")).text(), QStringLiteral("Activo"));
        // Asks the server directly, past the screen, to make sure that the tag is really on again
        // there.
        QCOMPARE(tagsOf(kResident, QStringLiteral("Casa Olivo")).at(0).Status, QStringLiteral("Active"));
    }

    // The last check reads "Active" from the server for the tag just drawn as "Deshabilitado", so
    // the screen's labels come from the standing and nothing was written back.
    void aHomeInArrearsShowsEveryTagOff()
    {
        logInAs(kResident);
        auto screen = openTags(QStringLiteral("Casa Encino"));
        WAIT_COMPARE(screen->tags().count(), 1);
        ViewState& tag = screen->tags().item(0);
        QCOMPARE(tag(QStringLiteral("Status")).text(), QStringLiteral("Desactivado"));
        QCOMPARE(tag(QStringLiteral("AdminStatus")).text(), QStringLiteral("Deshabilitado"));
        QVERIFY(!tag(QStringLiteral("btnActive")).enabled());
        QCOMPARE(tagsOf(kResident, QStringLiteral("Casa Encino")).at(0).Status, QStringLiteral("Active"));
    }

    // Removes Casa Almendro's only tag for the rest of the run. Tests that read that home's first
    // tag, such as theServerTogglesEachSwitch, have to stay above this one.
    void aVehicleTakesItsTagsAlong()
    {
        const NeighborProperty almendro = homes.value(QStringLiteral("Casa Almendro"));
        // The vehicle's id comes from the snapshot taken at login, and the size is checked before
        // its first entry is used.
        QCOMPARE(almendro.Vehicules.size(), 1);
        verifyEnvelope(postAs(*server, kResident, QStringLiteral("DeleteVehicle"),
                           Fields { { QStringLiteral("idUser"), QString::number(ids.value(kResident)) },
                               { QStringLiteral("PropertyId"), QString::number(almendro.Id) },
                               { QStringLiteral("VehicleId"), QString::number(almendro.Vehicules.at(0).Id) } }),
            QStringLiteral("Success"), QStringLiteral("Se ha eliminado el vehículo"));
        QCOMPARE(tagsOf(kResident, QStringLiteral("Casa Almendro")).size(), 0);
    }
};

QTEST_MAIN(TestTagsDevServer)
#include "tst_tags_devserver.moc"
