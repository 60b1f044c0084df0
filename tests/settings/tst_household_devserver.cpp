// The household registry against the real stand-in server: who may change a home's registry,
// what is stored and served back (records, photos), the demo household, and the way through
// the gate: a resident registers a gardener on the settings screen, the guard station admits
// the gardener's permanent code, and no longer once the gardener is deleted.

#include "DevServer.h"
#include "RecordingSceneHost.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "account/LoginController.h"
#include "account/LogoutController.h"
#include "records/AccessRecords.h"
#include "security/AccessControlController.h"
#include "settings/ConfigurationController.h"
#include "state/AppDataConfig.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

using namespace velmora;
using namespace velmora::test;

namespace {

// Tests talk to one DevServer process over HTTP, either by posting hand-made fields and forms or
// by driving the client's own controllers. initTestCase() logs the four accounts in once and
// stores their user ids and homes, which home() later turns into request fields. The database
// lives as long as the test class, so a record saved by one test stays until something deletes it.
// Client state and the scene host are renewed between tests, while the stored ids and homes are
// kept.
const QString kResident = QStringLiteral("residente@velmora.test");
const QString kTenant = QStringLiteral("inquilino@velmora.test");
const QString kNeighbour = QStringLiteral("tesorero@velmora.test");
const QString kGuard = QStringLiteral("caseta@velmora.test");

// Serialises a StaffPerson with just a name and a kind, so the other fields go out with their
// default values. The kind is not checked here, which lets the refusal tests send one the server
// does not know.
QString staffJson(const QString& name, const QString& kind)
{
    StaffPerson m;
    m.Name = name;
    m.TypeStaff = kind;
    return QString::fromUtf8(json::toJson(m));
}

// Reads the access code out of the member's Code value. Anything that is not an object, or does
// not decode as a VisitCodeVigilant, gives an empty string, so the callers' size check of 6 fails
// instead of the decoding.
QString codeOf(const StaffPerson& member)
{
    VisitCodeVigilant code;
    json::DecodeError error;
    return member.Code.isObject() && json::decodeValue(member.Code, code, error) ? code.Code : QString();
}

} // namespace

// Members are destroyed in reverse order, so the server goes before the temporary directory that
// holds its database file.
class TestHouseholdDevServer : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<DevServer> server;
    std::unique_ptr<RecordingSceneHost> host;
    // Both tables are keyed by the account's address and filled by logInAs(). A later login of the
    // same user replaces the entry, so homes holds the state of the home at that user's latest
    // login, not its current state on the server.
    QHash<QString, NeighborProperty> homes;
    QHash<QString, int> ids;

    // Logs in through the client's own path; remembers the user and the home the login chose.
    void logInAs(const QString& user)
    {
        // A session left by an earlier login is closed first, because a test may switch between
        // resident and guard.
        if (AppDataConfig::Instance()->CurrentProfileUser)
            LogoutController::Instance()->LogOutSession();
        LoginController login;
        // Success is seen as a newly opened scene. The count is taken before the request, since
        // the host may already have recorded scenes from earlier logins.
        const qsizetype before = host->opened.size();
        login.LoginUser(user, demoPassword());
        QVERIFY(waitUntil([&] { return host->opened.size() > before; }));
        const AppDataConfig* state = AppDataConfig::Instance();
        QVERIFY(state->CurrentProfileUser && state->CurrentProperty);
        ids.insert(user, state->CurrentProfileUser->Id);
        homes.insert(user, *state->CurrentProperty);
    }

    // Builds the two identity fields from separate accounts: idUser from user, PropertyId from
    // owner. Passing the same account twice gives an honest request, while home(kNeighbour,
    // kResident) is the neighbour under their own id asking to change the resident's home.
    Fields home(const QString& user, const QString& owner)
    {
        return { { QStringLiteral("idUser"), QString::number(ids.value(user)) },
            { QStringLiteral("PropertyId"), QString::number(homes.value(owner).Id) } };
    }

    // Posts a staff record with the token of user. The record is plain text rather than a
    // StaffPerson so that broken JSON can be sent too, and an empty photo leaves the Profile part
    // out of the form altogether.
    std::optional<ResponseAPI> saveStaff(
        const QString& user, const QString& owner, const QString& record, const QByteArray& photo = {})
    {
        Form form;
        for (const auto& [name, value] : home(user, owner))
            form.AddField(name, value);
        form.AddField(QStringLiteral("StaffPerson"), record);
        if (!photo.isEmpty())
            form.AddBinaryData(QStringLiteral("Profile"), photo, QStringLiteral("staff.png"), "image/png");
        return postAs(*server, user, QStringLiteral("SaveStaffPerson"), form);
    }

    // Logs in as the guard, starts the gate screen and enters the code as if typed. It returns
    // without waiting for the verdict, so callers wait for pnlValidCode or pnlInvalidCode. The
    // host keeps a bare pointer to the controller, so the caller must hold the returned object
    // while the screen is in use.
    std::unique_ptr<AccessControlController> guardTyping(const QString& code)
    {
        logInAs(kGuard);
        auto guard = std::make_unique<AccessControlController>();
        host->controller = guard.get();
        guard->Start();
        guard->ui(QStringLiteral("txtCodeValidate")).setText(code);
        guard->CodeEnteredHandled();
        return guard;
    }

private slots:
    void initTestCase()
    {
        server = std::make_unique<DevServer>(dir.filePath(QStringLiteral("household.sqlite")));
        QVERIFY(server->start());
        // The server address is written after freshRun() here and in init(), so it is in place for
        // whatever the test requests next.
        freshRun();
        AppDataConfig::Instance()->UrlServer = server->apiUrl();
        // logInAs() counts the scenes this host has opened, so the host must exist before the
        // first login.
        host = std::make_unique<RecordingSceneHost>(QStringLiteral("Login"));
        for (const QString& user : { kResident, kTenant, kNeighbour, kGuard })
            logInAs(user);
        host.reset();
    }

    void init()
    {
        freshRun();
        AppDataConfig::Instance()->UrlServer = server->apiUrl();
        host = std::make_unique<RecordingSceneHost>(QStringLiteral("Login"));
    }
    void cleanup() { host.reset(); }

    void theDemoHomeHasItsHousehold()
    {
        // This is the copy of the home received at login; the requests made below are just those
        // for the photos.
        const NeighborProperty& olivo = homes.value(kResident);
        QCOMPARE(olivo.Name, QStringLiteral("Casa Olivo"));
        QStringList staff;
        for (const StaffPerson& m : olivo.Staff) {
            staff << m.TypeStaff;
            QCOMPARE(codeOf(m).size(), 6);
        }
        // The comparison covers order as well as content: the nurse must come before the cleaner.
        QCOMPARE(staff, (QStringList { "ENFERMERA", "ASEO DOMESTICO" }));
        QCOMPARE(olivo.Vehicules.size(), 1);
        QCOMPARE(olivo.Vehicules.at(0).Plates, QStringLiteral("JAL-482-K"));
        QCOMPARE(olivo.Pets.size(), 1);
        QCOMPARE(olivo.Pets.at(0).Birthday.date, QDate(2020, 5, 12));
        QCOMPARE(olivo.Pets.at(0).Birthday.time, QTime(0, 0));
        // Each entry's photo is served as a picture.
        QStringList photos { olivo.Vehicules.at(0).ImageProfile, olivo.Pets.at(0).ImageProfile };
        for (const StaffPerson& m : olivo.Staff)
            photos << m.ImageProfile;
        // Four pictures are fetched: one vehicle, one pet and two staff members. Decoding the body
        // as PNG catches an answer that has status 200 but carries no image.
        for (const QString& address : photos) {
            const HttpAnswer served = httpGet(QUrl(address));
            QCOMPARE(served.status, 200);
            QVERIFY2(!QImage::fromData(served.body, "PNG").isNull(), qPrintable(address));
        }
    }

    void onlyTheHomesResidentsChangeItsRegistry_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("message");
        QTest::newRow("a resident of another home")
            << kNeighbour << QStringLiteral("La propiedad no pertenece al usuario");
        QTest::newRow("the guard station") << kGuard << QStringLiteral("La propiedad no pertenece al usuario");
    }
    // Both callers use their own id with their own token, so what is left to refuse is the claim
    // on the resident's home. Saving and deleting are tried separately because they are separate
    // endpoints.
    void onlyTheHomesResidentsChangeItsRegistry()
    {
        QFETCH(QString, caller);
        QFETCH(QString, message);
        verifyEnvelope(saveStaff(caller, kResident, staffJson(QStringLiteral("Intruso"), QStringLiteral("OTRO"))),
            QStringLiteral("Error"), message);
        Fields fields = home(caller, kResident);
        // The id of a vehicle that really exists in that home is sent. An invented id could be
        // refused as a missing vehicle, which would not show that ownership is checked.
        fields.append({ QStringLiteral("VehicleId"), QString::number(homes.value(kResident).Vehicules.at(0).Id) });
        verifyEnvelope(
            postAs(*server, caller, QStringLiteral("DeleteVehicle"), fields), QStringLiteral("Error"), message);
    }

    // Here the guard names the property from its own login, so the request gets past the ownership
    // refusal seen above and meets a different one, with its own message.
    void theGuardStationDoesNotKeepItsOwnPostsRegistry()
    {
        verifyEnvelope(saveStaff(kGuard, kGuard, staffJson(QStringLiteral("Turno"), QStringLiteral("OTRO"))),
            QStringLiteral("Error"), QStringLiteral("La caseta de vigilancia no administra el registro del hogar"));
    }

    void aTokenActsOnlyForItsOwnUser()
    {
        // The tenant's token with the owner's idUser.
        Form form;
        // Id and property both belong to the resident and fit together, so the mismatch lies
        // between them and the tenant's token.
        for (const auto& [name, value] : home(kResident, kResident))
            form.AddField(name, value);
        form.AddField(QStringLiteral("StaffPerson"), staffJson(QStringLiteral("Otro"), QStringLiteral("OTRO")));
        const auto answer = postAs(*server, kTenant, QStringLiteral("SaveStaffPerson"), form);
        QVERIFY(answer);
        QCOMPARE(answer->Type, QStringLiteral("Error"));
    }

    // Type and message are both compared. "Warnning" is the spelling used on the wire, so the
    // expected value has to carry it as well.
    void theServerRefusesWhatTheFormWouldNot_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("photo");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        // The name is two spaces, not an empty string, so the server has to disregard blanks when
        // it decides that a name is missing.
        QTest::newRow("no name") << staffJson(QStringLiteral("  "), QStringLiteral("OTRO")) << QByteArray()
                                 << "Warnning" << QStringLiteral("Debes escribir al menos el nombre");
        QTest::newRow("unknown kind") << staffJson(QStringLiteral("Tomás"), QStringLiteral("JARDINERO")) << QByteArray()
                                      << "Warnning" << QStringLiteral("El tipo de personal no es válido");
        // Text that cannot be parsed is answered with Error, unlike the other three rows, where a
        // readable request with an unacceptable value gets Warnning.
        QTest::newRow("not JSON") << QStringLiteral("{nombre") << QByteArray() << "Error"
                                  << QStringLiteral("La información del personal no es válida");
        // saveStaff() labels the upload as staff.png with type image/png, so the refusal has to
        // come from looking at the bytes.
        QTest::newRow("a photo that is no picture")
            << staffJson(QStringLiteral("Tomás"), QStringLiteral("OTRO")) << QByteArray("not a png") << "Warnning"
            << QStringLiteral("La imagen no es válida");
    }
    void theServerRefusesWhatTheFormWouldNot()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, photo);
        QFETCH(QString, type);
        QFETCH(QString, message);
        verifyEnvelope(saveStaff(kTenant, kTenant, record, photo), type, message);
    }

    void aPhotoIsStoredAndServedBack()
    {
        const QByteArray photo = pngPicture(7);
        Form form;
        for (const auto& [name, value] : home(kTenant, kTenant))
            form.AddField(name, value);
        Vehicle car;
        car.Name = QStringLiteral("Moto");
        car.Brand = QStringLiteral("Italika");
        car.Model = QStringLiteral("FT150");
        // Blanks and lower case are deliberate: " abc-12 " must come back trimmed and in capitals
        // as "ABC-12".
        car.Plates = QStringLiteral(" abc-12 ");
        form.AddField(QStringLiteral("Vehicle"), QString::fromUtf8(json::toJson(car)));
        form.AddBinaryData(QStringLiteral("Profile"), photo, QStringLiteral("vehi.png"), "image/png");
        const auto answer = postAs(*server, kTenant, QStringLiteral("SaveVehicle"), form);
        verifyEnvelope(answer, QStringLiteral("Success"), QStringLiteral("Se ha guardado el vehículo"));
        // The answer's first entry holds the home's vehicle list as JSON text, and the record just
        // saved is expected at its end.
        const auto list
            = decodePayload<JsonList<Vehicle>>(answer->EntryAt(0).value_or(QString()), QStringLiteral("Vehicules"));
        QVERIFY(list && !list->isEmpty());
        const Vehicle& saved = list->last();
        QCOMPARE(saved.Plates, QStringLiteral("ABC-12"));
        QVERIFY(saved.ImageProfile.startsWith(QStringLiteral("http://127.0.0.1:")));
        const HttpAnswer served = httpGet(QUrl(saved.ImageProfile));
        QCOMPARE(served.status, 200);
        // The served bytes must equal the uploaded ones, so a picture that was re-encoded on the
        // way would fail here even if it looked the same.
        QCOMPARE(served.body, photo);

        Fields fields = home(kTenant, kTenant);
        fields.append({ QStringLiteral("VehicleId"), QString::number(saved.Id) });
        verifyEnvelope(postAs(*server, kTenant, QStringLiteral("DeleteVehicle"), fields), QStringLiteral("Success"),
            QStringLiteral("Se ha eliminado el vehículo"));
        // Deleting the vehicle also takes its photo out of service. The same fields are then
        // posted again to show that a repeated delete is reported as an error and not as a second
        // success.
        QCOMPARE(httpGet(QUrl(saved.ImageProfile)).status, 404);
        verifyEnvelope(postAs(*server, kTenant, QStringLiteral("DeleteVehicle"), fields), QStringLiteral("Error"),
            QStringLiteral("El vehículo no existe"));
    }

    // The record is written by hand and the answer is searched as raw text, which leaves the
    // client's own date conversion out of the check. The date must return with no zone suffix and
    // no shift.
    void aPetsBirthdayComesBackAsSent()
    {
        Fields fields = home(kTenant, kTenant);
        fields.append({ QStringLiteral("Pet"),
            QStringLiteral("{\"Id\":0,\"Name\":\"Milo\",\"Birthday\":\"2021-02-28T00:00:00\"}") });
        const auto answer = postAs(*server, kTenant, QStringLiteral("SavePet"), fields);
        verifyEnvelope(answer, QStringLiteral("Success"), QStringLiteral("Se ha guardado la mascota"));
        QVERIFY(
            answer->EntryAt(0).value_or(QString()).contains(QStringLiteral("\"Birthday\":\"2021-02-28T00:00:00\"")));
    }

    // A server and a client in a zone whose summer time starts at midnight (Chile's rule):
    // 2022-09-04 has no local 00:00, yet a pet born that day is kept and comes back that day.
    void aPetBornWhenMidnightIsSkippedIsKeptInThatZone()
    {
        // A POSIX zone rule: UTC-4 in winter, UTC-3 in summer, starting on the first Saturday of
        // September at 24:00. In 2022 that is Saturday the 3rd, so the clock jumps from the end of
        // that day straight to 01:00 on Sunday the 4th.
        const QByteArray chile("<-04>4<-03>,M9.1.6/24,M4.1.6/24");
        const QByteArray previous = qgetenv("TZ");
        // qgetenv() gives an empty array both for an unset variable and for an empty one, so
        // whether TZ existed is remembered separately.
        const bool hadZone = qEnvironmentVariableIsSet("TZ");
        // The guard also runs when a failing check returns early, so later tests do not inherit
        // the zone. tzset() makes the C library read the variable again, both here and after the
        // change below.
        const auto restore = qScopeGuard([&] {
            if (hadZone)
                qputenv("TZ", previous);
            else
                qunsetenv("TZ");
            tzset();
        });
        qputenv("TZ", chile);
        tzset();
        // Proves that the zone is in force in this process. Without this check the test could pass
        // in a zone where that midnight exists.
        QVERIFY(!QDateTime(QDate(2022, 9, 4), QTime(0, 0), Qt::LocalTime).isValid());
        // A second server with its own database runs under the same zone. The ids sent by home()
        // were learned from the shared server, so the test relies on both databases numbering the
        // demo accounts and homes alike.
        DevServer zoned(dir.filePath(QStringLiteral("zoned.sqlite")));
        QVERIFY(zoned.start({}, { { QStringLiteral("TZ"), QString::fromLatin1(chile) } }));
        Pet milo;
        milo.Name = QStringLiteral("Milo");
        milo.Birthday = CivilDateTime::midnightOf(QDate(2022, 9, 4));
        Fields fields = home(kTenant, kTenant);
        fields.append({ QStringLiteral("Pet"), QString::fromUtf8(json::toJson(milo)) });
        const auto answer = postAs(zoned, kTenant, QStringLiteral("SavePet"), fields);
        verifyEnvelope(answer, QStringLiteral("Success"), QStringLiteral("Se ha guardado la mascota"));
        const auto pets = decodePayload<JsonList<Pet>>(answer->EntryAt(0).value_or(QString()), QStringLiteral("Pets"));
        QVERIFY(pets && !pets->isEmpty());
        QCOMPARE(pets->last().Birthday.date, QDate(2022, 9, 4));
        QVERIFY(answer->EntryAt(0)->contains(QStringLiteral("\"Birthday\":\"2022-09-04T00:00:00\"")));
    }

    // Follows one code through both screens: saved as resident, accepted at the gate, deleted as
    // resident, refused at the gate. Each change of user goes through logInAs(), and a new
    // controller is made for every visit to a screen.
    void aGardenerRegisteredOnTheSettingsScreenIsAdmittedAtTheGate()
    {
        logInAs(kResident);
        auto settings = std::make_unique<ConfigurationController>();
        host->controller = settings.get();
        settings->Start();
        // Slot 7 goes up by one when a member of kind OTRO is saved and must return to this value
        // after the delete.
        const int before = settings->counters[7];
        settings->ViewAddMoreInfo();
        settings->SelectStaff(QStringLiteral("OTRO"));
        settings->ui(QStringLiteral("txtStaffName")).setText(QStringLiteral("Tomás"));
        settings->ui(QStringLiteral("txtStaffLastName")).setText(QStringLiteral("Jardinero"));
        settings->SaveStaffHandled();
        WAIT_VERIFY(settings->alert().shown());
        QCOMPARE(settings->alert().contentText(), QStringLiteral("Se ha guardado el personal"));
        QCOMPARE(settings->counters[7], before + 1);
        settings->ViewStaffInfo(QStringLiteral("OTRO"));
        // The new member is looked for in the last row of the list for its kind.
        const StaffPerson* gardener = settings->moreInfo().record<StaffPerson>(settings->moreInfo().count() - 1);
        QVERIFY(gardener);
        // A copy is taken because the record belongs to the screen, which is destroyed before the
        // id is needed again for the delete.
        const StaffPerson saved = *gardener;
        const QString code = codeOf(saved);
        QCOMPARE(code.size(), 6);
        QCOMPARE(settings->moreInfo().item(settings->moreInfo().count() - 1)(QStringLiteral("Code")).text(), code);
        settings.reset();

        auto guard = guardTyping(code);
        WAIT_VERIFY(guard->ui(QStringLiteral("pnlValidCode")).shown());
        QCOMPARE(guard->currentCodeVigilant.Code, code);
        QCOMPARE(guard->currentCodeVigilant.Type, QStringLiteral("Permanente"));
        QVERIFY(guard->currentCodeVigilant.Description.contains(QStringLiteral("Tomás Jardinero")));
        // The home's vehicles come with the code, so the gate can tell the household's plates.
        QStringList plates;
        for (const Vehicle& v : guard->currentCodeVigilant.ResidentProperty().Vehicules)
            plates << v.Plates;
        QVERIFY2(plates.contains(QStringLiteral("JAL-482-K")), qPrintable(plates.join(QLatin1Char(','))));
        guard.reset();

        // Deleted, the gardener's code no longer opens the gate.
        logInAs(kResident);
        settings = std::make_unique<ConfigurationController>();
        host->controller = settings.get();
        settings->Start();
        settings->ViewStaffInfo(QStringLiteral("OTRO"));
        // The row is found by the member's id, since InfoButton() works on row positions and the
        // list was built anew after the second login.
        int row = -1;
        for (int i = 0; i < settings->moreInfo().count(); ++i) {
            if (settings->moreInfo().record<StaffPerson>(i)->Id == saved.Id)
                row = i;
        }
        QVERIFY(row >= 0);
        settings->InfoButton(row, QStringLiteral("btnDelete"));
        WAIT_VERIFY(settings->alert().shown());
        QCOMPARE(settings->alert().contentText(), QStringLiteral("Se ha eliminado el personal"));
        QCOMPARE(settings->counters[7], before);
        settings.reset();

        // The same six characters are typed into a new gate screen, so neither panel can still be
        // showing from the first visit.
        guard = guardTyping(code);
        WAIT_VERIFY(guard->ui(QStringLiteral("pnlInvalidCode")).shown());
        QVERIFY(!guard->ui(QStringLiteral("pnlValidCode")).shown());
    }

    void aDeletedMemberCannotBeDeletedAgainNorFromAnotherHome()
    {
        const auto answer = saveStaff(kTenant, kTenant, staffJson(QStringLiteral("Rosa"), QStringLiteral("COCINERA")));
        verifyEnvelope(answer, QStringLiteral("Success"), QStringLiteral("Se ha guardado el personal"));
        const auto list
            = decodePayload<JsonList<StaffPerson>>(answer->EntryAt(0).value_or(QString()), QStringLiteral("Staff"));
        QVERIFY(list && !list->isEmpty());
        const QString id = QString::number(list->last().Id);
        // The neighbour names their own home, which passes the ownership check, but the staff id
        // belongs to the tenant's home. The answer is the same as for a member that does not
        // exist.
        Fields other = home(kNeighbour, kNeighbour);
        other.append({ QStringLiteral("StaffId"), id });
        verifyEnvelope(postAs(*server, kNeighbour, QStringLiteral("DeleteStaff"), other), QStringLiteral("Error"),
            QStringLiteral("El personal no existe"));
        Fields own = home(kTenant, kTenant);
        own.append({ QStringLiteral("StaffId"), id });
        // This success also shows that the neighbour's attempt left the member in place. Repeating
        // the identical request then finds nothing to delete.
        verifyEnvelope(postAs(*server, kTenant, QStringLiteral("DeleteStaff"), own), QStringLiteral("Success"),
            QStringLiteral("Se ha eliminado el personal"));
        verifyEnvelope(postAs(*server, kTenant, QStringLiteral("DeleteStaff"), own), QStringLiteral("Error"),
            QStringLiteral("El personal no existe"));
    }
};

QTEST_MAIN(TestHouseholdDevServer)
#include "tst_household_devserver.moc"
