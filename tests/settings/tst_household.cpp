// The household registry on the settings screen: the recount and summary, the three forms with
// their checks and what goes on the wire, the lists of one kind, deleting, and sharing a staff
// member's permanent access code.

#include "../helpers/HelperDoubles.h"
#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "security/records/AccessRecords.h"
#include "settings/ConfigurationController.h"
#include "state/AppDataConfig.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <ctime>

using namespace velmora;
using test::envelope;

Q_DECLARE_METATYPE(velmora::StaffPerson)

namespace {

StaffPerson member(int id, const QString& kind, const QString& code = QString())
{
    StaffPerson m;
    m.Id = id;
    m.Name = QStringLiteral("Persona %1").arg(id);
    m.CellPhone = QStringLiteral("33155501%1").arg(id);
    m.TypeStaff = kind;
    if (!code.isEmpty()) {
        VisitCodeVigilant c;
        c.Code = code;
        c.Description = QStringLiteral("para Persona %1").arg(id);
        m.Code = json::encodeValue(c);
    }
    return m;
}

Vehicle vehicle(int id)
{
    Vehicle v;
    v.Id = id;
    v.Name = QStringLiteral("Auto %1").arg(id);
    v.Brand = QStringLiteral("Mazda");
    v.Model = QStringLiteral("3");
    v.Year = 2021;
    v.Type = QStringLiteral("Automóvil");
    return v;
}

Pet pet(int id)
{
    Pet p;
    p.Id = id;
    p.Name = QStringLiteral("Canela");
    p.Specie = QStringLiteral("Perro");
    p.Breed = QStringLiteral("Labrador");
    p.Gender = QStringLiteral("Hembra");
    return p;
}

void logIn(const NeighborProperty& property)
{
    ProfileUserNeighbor user;
    user.Id = 42;
    user.Name = QStringLiteral("Lucía");
    AppDataConfig::Instance()->CurrentProfileUser = user;
    AppDataConfig::Instance()->CurrentProperty = property;
}

NeighborProperty home(QList<StaffPerson> staff = {}, std::optional<QList<Vehicle>> vehicles = std::nullopt,
    std::optional<QList<Pet>> pets = std::nullopt, const QString& addon = QString())
{
    NeighborProperty p;
    p.Id = 5;
    p.Name = QStringLiteral("Casa Olivo");
    p.Staff = staff;
    if (vehicles)
        p.Vehicules = *vehicles;
    if (pets)
        p.Pets = *pets;
    AssociationNeighbor a;
    a.AddonShare = addon;
    p.Assocation = a;
    return p;
}

template <class Record> QString listJson(const QList<Record>& list)
{
    return QString::fromUtf8(json::toJson(JsonList<Record>(list)));
}

QJsonObject recordSent(const test::CapturedRequest& request, const QString& field)
{
    return QJsonDocument::fromJson(request.field(field).toUtf8()).object();
}

// Switches the process's local time zone (POSIX TZ) for the time of a test.
class ZoneSwitch {
public:
    explicit ZoneSwitch(const QByteArray& zone)
        : m_old(qgetenv("TZ"))
        , m_had(qEnvironmentVariableIsSet("TZ"))
    {
        set(zone);
    }
    ~ZoneSwitch()
    {
        if (m_had)
            set(m_old);
        else {
            qunsetenv("TZ");
            tzset();
        }
    }
    static void set(const QByteArray& zone)
    {
        qputenv("TZ", zone);
        tzset();
    }

private:
    QByteArray m_old;
    bool m_had;
};

} // namespace

class TestHousehold : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LoopbackServer> server;
    std::unique_ptr<test::RecordingSceneHost> host;

    std::unique_ptr<ConfigurationController> open()
    {
        auto screen = std::make_unique<ConfigurationController>();
        host->controller = screen.get();
        screen->Start();
        return screen;
    }

    static QStringList summaryTitles(ConfigurationController& screen)
    {
        QStringList titles;
        for (int row = 0; row < screen.summary().count(); ++row)
            titles << screen.summary().item(row)(QStringLiteral("Title")).text();
        return titles;
    }

    const test::CapturedRequest* lastTo(const QByteArray& endpoint) const
    {
        for (auto it = server->requests().crbegin(); it != server->requests().crend(); ++it) {
            if (it->endpoint() == endpoint)
                return &*it;
        }
        return nullptr;
    }

    void fillPet(ConfigurationController& screen, const QString& day, const QString& month, const QString& year)
    {
        screen.SelectPet();
        screen.ui(QStringLiteral("txtPetName")).setText(QStringLiteral("Canela"));
        screen.ui(QStringLiteral("txtPetDay")).setText(day);
        screen.ui(QStringLiteral("txtPetMonth")).setText(month);
        screen.ui(QStringLiteral("txtPetYear")).setText(year);
    }

private slots:
    void init()
    {
        test::freshRun();
        server = std::make_unique<test::LoopbackServer>();
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("Configuration"));
        AppDataConfig::Instance()->UrlServer = server->baseUrl();
    }
    void cleanup()
    {
        host.reset();
        server.reset();
    }

    void theRecountBuildsTheSummary_data()
    {
        QTest::addColumn<QList<StaffPerson>>("staff");
        QTest::addColumn<int>("vehicles"); // -1: no list at all
        QTest::addColumn<int>("pets");
        QTest::addColumn<QList<int>>("counters");
        QTest::addColumn<QStringList>("summary");
        const QList<StaffPerson> mixed { member(1, QStringLiteral("OTRO")), member(2, QStringLiteral("ENFERMERA")),
            member(3, QStringLiteral("OTRO")), member(4, QStringLiteral("JARDINERO")) };
        QTest::newRow("empty home") << QList<StaffPerson> {} << -1 << -1 << QList<int> { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }
                                    << QStringList {};
        QTest::newRow("kinds in table order, unknown kind nowhere")
            << mixed << 2 << 0 << QList<int> { 1, 0, 0, 0, 0, 0, 0, 2, 2, 0 }
            << QStringList { "ENFERMERA", "OTRO", "VEHÍCULOS" };
        QTest::newRow("pets without a vehicle list")
            << QList<StaffPerson> {} << -1 << 1 << QList<int> { 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 }
            << QStringList { "MASCOTAS" };
        QTest::newRow("every kind") << QList<StaffPerson> { member(1, QStringLiteral("OBRA")),
            member(2, QStringLiteral("DRIVER")), member(3, QStringLiteral("ASEO DOMESTICO")),
            member(4, QStringLiteral("COCINERA")), member(5, QStringLiteral("LAVANDERA")),
            member(6, QStringLiteral("NIÑERA")) }
                                    << 1 << 1 << QList<int> { 0, 1, 1, 1, 1, 1, 1, 0, 1, 1 }
                                    << QStringList { "NIÑERA", "LAVANDERA", "COCINERA", "ASEO DOMESTICO", "DRIVER",
                                           "OBRA", "VEHÍCULOS", "MASCOTAS" };
    }
    void theRecountBuildsTheSummary()
    {
        QFETCH(QList<StaffPerson>, staff);
        QFETCH(int, vehicles);
        QFETCH(int, pets);
        QFETCH(QList<int>, counters);
        QFETCH(QStringList, summary);
        QList<Vehicle> vs;
        for (int i = 0; i < vehicles; ++i)
            vs << vehicle(i + 1);
        QList<Pet> ps;
        for (int i = 0; i < pets; ++i)
            ps << pet(i + 1);
        logIn(
            home(staff, vehicles < 0 ? std::nullopt : std::optional(vs), pets < 0 ? std::nullopt : std::optional(ps)));
        auto screen = open();
        QCOMPARE(QList<int>(screen->counters.begin(), screen->counters.end()), counters);
        QCOMPARE(summaryTitles(*screen), summary);
        QAbstractItemModelTester tester(&screen->summary());
    }

    void aSummaryItemListsItsKind()
    {
        logIn(
            home({ member(1, QStringLiteral("OTRO")), member(2, QStringLiteral("ENFERMERA"), QStringLiteral("R05AMT")),
                     member(3, QStringLiteral("ENFERMERA")) },
                QList<Vehicle> { vehicle(1) }, QList<Pet> { pet(1) }));
        auto screen = open();
        screen->OpenSummaryItem(0); // ENFERMERA
        QCOMPARE(screen->currentSection(), QStringLiteral("MoreInfo"));
        QCOMPARE(screen->ui(QStringLiteral("lblMoreInfoTitle")).text(), QStringLiteral("ENFERMERA"));
        QCOMPARE(screen->moreInfo().count(), 2);
        ViewState& first = screen->moreInfo().item(0);
        QCOMPARE(first(QStringLiteral("Name")).text(), QStringLiteral("Persona 2"));
        QCOMPARE(first(QStringLiteral("Email")).text(), QStringLiteral("ENFERMERA"));
        QCOMPARE(first(QStringLiteral("CellPhone")).text(), QStringLiteral("331555012"));
        QCOMPARE(first(QStringLiteral("Code")).text(), QStringLiteral("R05AMT"));
        QCOMPARE(screen->moreInfo().item(1)(QStringLiteral("Code")).text(), QString()); // no code
        screen->OpenSummaryItem(2); // VEHÍCULOS
        QCOMPARE(screen->ui(QStringLiteral("lblMoreInfoTitle")).text(), QStringLiteral("VEHÍCULOS"));
        QCOMPARE(screen->moreInfo().item(0)(QStringLiteral("Year")).text(), QStringLiteral("2021"));
        QCOMPARE(screen->moreInfo().item(0)(QStringLiteral("Type")).text(), QStringLiteral("Automóvil"));
        screen->OpenSummaryItem(3); // MASCOTAS
        QCOMPARE(screen->ui(QStringLiteral("lblMoreInfoTitle")).text(), QStringLiteral("MASCOTAS"));
        QCOMPARE(screen->moreInfo().item(0)(QStringLiteral("Species")).text(), QStringLiteral("Perro"));
        QCOMPARE(screen->moreInfo().item(0)(QStringLiteral("Gender")).text(), QStringLiteral("Hembra"));
    }

    void aStaffChoiceOpensItsForm()
    {
        logIn(home());
        auto screen = open();
        screen->ViewAddMoreInfo();
        QCOMPARE(screen->currentSection(), QStringLiteral("AddSelect"));
        screen->SelectStaff(QStringLiteral("NIÑERA"));
        QCOMPARE(screen->currentSection(), QStringLiteral("FormStaff"));
        QCOMPARE(screen->ui(QStringLiteral("lblStaffTitle")).text(), QStringLiteral("NIÑERA"));
        QCOMPARE(screen->typeStaffSelected, QStringLiteral("NIÑERA"));
    }

    void aStaffFormWithOnlyTheNameSendsEmptyTextsAndZeros()
    {
        logIn(home());
        server->replyTo("SaveStaffPerson", 200,
            envelope(QStringLiteral("Success"), {},
                { { QStringLiteral("Staff"),
                    listJson(
                        QList<StaffPerson> { member(9, QStringLiteral("NIÑERA"), QStringLiteral("N1N3RA")) }) } }));
        auto screen = open();
        screen->SelectStaff(QStringLiteral("NIÑERA"));
        screen->ui(QStringLiteral("txtStaffName")).setText(QStringLiteral("Laura"));
        screen->ui(QStringLiteral("txtStaffAge")).setText(QStringLiteral("veinte")); // not a number
        screen->SaveStaffHandled();
        QVERIFY(screen->loader().shown());
        QCOMPARE(screen->loader().labelText(), QString());
        WAIT_VERIFY(!screen->loader().shown());
        const test::CapturedRequest* sent = lastTo("SaveStaffPerson");
        QVERIFY(sent);
        QCOMPARE(sent->field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(sent->field(QStringLiteral("PropertyId")), QStringLiteral("5"));
        const QJsonObject record = recordSent(*sent, QStringLiteral("StaffPerson"));
        QCOMPARE(record.value(QStringLiteral("Name")).toString(), QStringLiteral("Laura"));
        QCOMPARE(record.value(QStringLiteral("TypeStaff")).toString(), QStringLiteral("NIÑERA"));
        for (const char* text : { "LastName", "BloodType", "Disease", "SocialReg", "Address", "CellPhone", "Phone",
                 "CarPlates", "CarColor", "CarModel", "CarBrand" })
            QVERIFY2(record.value(QLatin1String(text)) == QJsonValue(QString()), text); // "" and not null
        for (const char* notSet : { "Recomended", "Identification", "Education", "License", "ImageProfile", "Code" })
            QVERIFY2(record.value(QLatin1String(notSet)).isNull(), notSet);
        for (const char* number : { "Id", "Age", "CarYear" })
            QVERIFY2(record.value(QLatin1String(number)) == QJsonValue(0), number);
        QCOMPARE(record.value(QStringLiteral("HasCar")), QJsonValue(false));
        QCOMPARE(record.value(QStringLiteral("RegisterDate")).toString(), QStringLiteral("0001-01-01T00:00:00"));
        QCOMPARE(record.keys().size(), 24);
        QVERIFY(!sent->part(QStringLiteral("Profile"))); // no photo taken, none sent
        // The answer's list is the property's, the summary is rebuilt, the form keeps its texts.
        QCOMPARE(AppDataConfig::Instance()->CurrentProperty->Staff.size(), 1);
        QCOMPARE(summaryTitles(*screen), QStringList { "NIÑERA" });
        QCOMPARE(screen->currentSection(), QStringLiteral("Configuration"));
        QCOMPARE(screen->alert().titleText(), QStringLiteral("Personal"));
        QCOMPARE(screen->alert().contentText(), QStringLiteral("Se ha guardado el personal"));
        QCOMPARE(screen->alert().Type, 0);
        QCOMPARE(screen->ui(QStringLiteral("txtStaffName")).text(), QStringLiteral("Laura"));
    }

    void theStaffPhotosGoAsPngAndAreClearedAfterASave()
    {
        logIn(home());
        server->replyTo("SaveStaffPerson", 200,
            envelope(QStringLiteral("Success"), {}, { { QStringLiteral("Staff"), listJson(QList<StaffPerson> {}) } }));
        test::CameraDouble camera;
        camera.next = test::aPhoto(Qt::darkGreen);
        auto screen = open();
        screen->SelectStaff(QStringLiteral("DRIVER"));
        screen->ui(QStringLiteral("txtStaffName")).setText(QStringLiteral("Pedro"));
        screen->ui(QStringLiteral("txtStaffCarYear")).setText(QStringLiteral(" 2019 "));
        screen->ui(QStringLiteral("tglStaffHasCar")).setChecked(true);
        for (const char* slot : { "imgStaffProfile", "imgStaffLicense", "imgStaffRecommend" })
            screen->TakePhoto(QString::fromLatin1(slot), true);
        WAIT_VERIFY(screen->ui(QStringLiteral("imgStaffRecommend")).hasPicture());
        screen->SaveStaffHandled();
        WAIT_VERIFY(!screen->loader().shown());
        const test::CapturedRequest* sent = lastTo("SaveStaffPerson");
        QVERIFY(sent);
        const std::pair<const char*, const char*> files[]
            = { { "License", "lic.png" }, { "Profile", "staff.png" }, { "Recommend", "rcm.png" } };
        for (const auto& [field, name] : files) {
            const auto part = sent->part(QString::fromLatin1(field));
            QVERIFY2(part && part->isFile(), field);
            QCOMPARE(part->fileName, QString::fromLatin1(name));
            QCOMPARE(part->contentType, QByteArray("image/png"));
            QVERIFY(!QImage::fromData(part->value, "PNG").isNull());
        }
        const QJsonObject record = recordSent(*sent, QStringLiteral("StaffPerson"));
        QCOMPARE(record.value(QStringLiteral("CarYear")), QJsonValue(2019));
        QCOMPARE(record.value(QStringLiteral("HasCar")), QJsonValue(true));
        for (const char* slot : { "imgStaffProfile", "imgStaffLicense", "imgStaffRecommend" })
            QVERIFY2(!screen->ui(QString::fromLatin1(slot)).hasPicture(), slot);
    }

    void theFormsRefuseWhatIsMissing_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("filled"); // input=value
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        const QString general = QStringLiteral("Guardar información general");
        QTest::newRow("staff without name")
            << "staff" << QStringList {} << general << QStringLiteral("Debes escribir al menos el nombre");
        QTest::newRow("vehicle without model")
            << "vehicle" << QStringList { "txtVehicleName=Auto", "txtVehicleBrand=Kia" } << general
            << QStringLiteral("Debes escribir los datos del vehículo");
        QTest::newRow("pet without year")
            << "pet" << QStringList { "txtPetName=Canela", "txtPetDay=1", "txtPetMonth=2" } << general
            << QStringLiteral("Debes escribir los datos de la mascota");
        QTest::newRow("pet on 31 February")
            << "pet" << QStringList { "txtPetName=Canela", "txtPetDay=31", "txtPetMonth=2", "txtPetYear=2021" }
            << QStringLiteral("Información de mascota") << QStringLiteral("La fecha de nacimiento es incorrecta");
        QTest::newRow("pet with a word for a day")
            << "pet" << QStringList { "txtPetName=Canela", "txtPetDay=uno", "txtPetMonth=2", "txtPetYear=2021" }
            << QStringLiteral("Información de mascota") << QStringLiteral("La fecha de nacimiento es incorrecta");
    }
    void theFormsRefuseWhatIsMissing()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, filled);
        QFETCH(QString, title);
        QFETCH(QString, message);
        logIn(home());
        auto screen = open();
        for (const QString& pair : filled)
            screen->ui(pair.section(QLatin1Char('='), 0, 0)).setText(pair.section(QLatin1Char('='), 1));
        if (form == QLatin1String("staff")) {
            screen->SelectStaff(QStringLiteral("OTRO"));
            screen->SaveStaffHandled();
        } else if (form == QLatin1String("vehicle")) {
            screen->SaveVehicleHandled();
        } else {
            screen->SavePetHandled();
        }
        QVERIFY(screen->alert().shown());
        QCOMPARE(screen->alert().titleText(), title);
        QCOMPARE(screen->alert().contentText(), message);
        QCOMPARE(screen->alert().Type, 2);
        QVERIFY(!screen->loader().shown());
        QTest::qWait(20);
        QVERIFY(server->requests().isEmpty());
    }

    void aVehicleIsSentWithItsTypeAndAnEmptyYearAsZero()
    {
        logIn(home());
        server->replyTo("SaveVehicle", 200,
            envelope(QStringLiteral("Success"), {},
                { { QStringLiteral("Vehicules"), listJson(QList<Vehicle> { vehicle(3) }) } }));
        auto screen = open();
        screen->SelectVehicle();
        screen->ui(QStringLiteral("txtVehicleName")).setText(QStringLiteral("Camioneta"));
        screen->ui(QStringLiteral("txtVehicleBrand")).setText(QStringLiteral("Honda"));
        screen->ui(QStringLiteral("txtVehicleModel")).setText(QStringLiteral("CR-V"));
        screen->ui(QStringLiteral("txtVehiclePlates")).setText(QStringLiteral("JAL-1"));
        screen->ui(QStringLiteral("ddVehicleType")).setIndex(2);
        screen->ui(QStringLiteral("ddVehicleType")).setText(QStringLiteral("Motocicleta"));
        screen->SaveVehicleHandled();
        WAIT_VERIFY(!screen->loader().shown());
        const test::CapturedRequest* sent = lastTo("SaveVehicle");
        QVERIFY(sent);
        const QJsonObject record = recordSent(*sent, QStringLiteral("Vehicle"));
        QCOMPARE(record.value(QStringLiteral("Type")).toString(), QStringLiteral("Motocicleta"));
        QCOMPARE(record.value(QStringLiteral("Year")), QJsonValue(0));
        QCOMPARE(record.value(QStringLiteral("Color")), QJsonValue(QString()));
        QCOMPARE(record.value(QStringLiteral("Plates")).toString(), QStringLiteral("JAL-1"));
        QCOMPARE(summaryTitles(*screen), QStringList { "VEHÍCULOS" });
        QCOMPARE(screen->alert().titleText(), QStringLiteral("Vehículo"));
        QCOMPARE(screen->alert().contentText(), QStringLiteral("Se ha guardado el vehículo"));
    }

    void thePetsBirthdayIsLocalMidnightWithoutZoneInEveryZone_data()
    {
        QTest::addColumn<QByteArray>("typedIn");
        QTest::addColumn<QByteArray>("savedIn");
        QTest::newRow("UTC") << QByteArray("UTC0") << QByteArray("UTC0");
        QTest::newRow("west to east") << QByteArray("VLM+6") << QByteArray("VLE-9");
        QTest::newRow("east to west") << QByteArray("VLE-9") << QByteArray("VLM+6");
        QTest::newRow("into summer time") << QByteArray("VLM+6") << QByteArray("VLS3VLD,M1.1.0/2,M12.1.0/2");
    }
    void thePetsBirthdayIsLocalMidnightWithoutZoneInEveryZone()
    {
        QFETCH(QByteArray, typedIn);
        QFETCH(QByteArray, savedIn);
        ZoneSwitch zone(typedIn);
        logIn(home());
        server->replyTo("SavePet", 200,
            envelope(QStringLiteral("Success"), {}, { { QStringLiteral("Pets"), listJson(QList<Pet> { pet(1) }) } }));
        auto screen = open();
        fillPet(*screen, QStringLiteral("28"), QStringLiteral("2"), QStringLiteral("2021"));
        ZoneSwitch::set(savedIn);
        screen->SavePetHandled();
        WAIT_VERIFY(!screen->loader().shown());
        const test::CapturedRequest* sent = lastTo("SavePet");
        QVERIFY(sent);
        const QJsonObject record = recordSent(*sent, QStringLiteral("Pet"));
        QCOMPARE(record.value(QStringLiteral("Birthday")).toString(), QStringLiteral("2021-02-28T00:00:00"));
        QCOMPARE(record.value(QStringLiteral("Gender")).toString(), QStringLiteral("Macho"));
        QCOMPARE(screen->alert().contentText(), QStringLiteral("Se ha guardado la mascota"));
    }

    void deletingTheOnlyNurseRemovesItsItem()
    {
        logIn(home(
            { member(7, QStringLiteral("ENFERMERA"), QStringLiteral("R05AMT")), member(8, QStringLiteral("OTRO")) }));
        server->replyTo("DeleteStaff", 200,
            envelope(QStringLiteral("Success"), {},
                { { QStringLiteral("Staff"), listJson(QList<StaffPerson> { member(8, QStringLiteral("OTRO")) }) } }));
        auto screen = open();
        QCOMPARE(summaryTitles(*screen), (QStringList { "ENFERMERA", "OTRO" }));
        screen->ViewStaffInfo(QStringLiteral("ENFERMERA"));
        screen->InfoButton(0, QStringLiteral("btnDelete"));
        WAIT_VERIFY(!screen->loader().shown());
        const test::CapturedRequest* sent = lastTo("DeleteStaff");
        QVERIFY(sent);
        QCOMPARE(sent->field(QStringLiteral("StaffId")), QStringLiteral("7"));
        QCOMPARE(sent->field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(sent->field(QStringLiteral("PropertyId")), QStringLiteral("5"));
        QCOMPARE(summaryTitles(*screen), QStringList { "OTRO" });
        QCOMPARE(screen->counters[0], 0);
        QCOMPARE(screen->currentSection(), QStringLiteral("Configuration"));
        QCOMPARE(screen->alert().contentText(), QStringLiteral("Se ha eliminado el personal"));
    }

    void deletesSendTheirIdentifiers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("endpoint");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("done");
        QTest::newRow("vehicle") << "vehicle" << QByteArray("DeleteVehicle") << "VehicleId"
                                 << "Vehicules" << QStringLiteral("Vehículo")
                                 << QStringLiteral("Se ha eliminado el vehículo");
        QTest::newRow("pet") << "pet" << QByteArray("DeletePet") << "PetId"
                             << "Pets" << QStringLiteral("Mascota")
                             << QStringLiteral("Se ha eliminado la mascota correctamente");
    }
    void deletesSendTheirIdentifiers()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, endpoint);
        QFETCH(QString, field);
        QFETCH(QString, entry);
        QFETCH(QString, title);
        QFETCH(QString, done);
        logIn(home({}, QList<Vehicle> { vehicle(31) }, QList<Pet> { pet(31) }));
        server->replyTo(endpoint, 200, envelope(QStringLiteral("Success"), {}, { { entry, QStringLiteral("[]") } }));
        auto screen = open();
        if (kind == QLatin1String("vehicle"))
            screen->ViewVehicleInfo();
        else
            screen->ViewPetInfo();
        screen->InfoButton(0, QStringLiteral("btnDelete"));
        WAIT_VERIFY(!screen->loader().shown());
        const test::CapturedRequest* sent = lastTo(endpoint);
        QVERIFY(sent);
        QCOMPARE(sent->field(field), QStringLiteral("31"));
        QCOMPARE(summaryTitles(*screen), QStringList { kind == QLatin1String("vehicle") ? "MASCOTAS" : "VEHÍCULOS" });
        QCOMPARE(screen->alert().titleText(), title);
        QCOMPARE(screen->alert().contentText(), done);
    }

    void aRefusalKeepsTheFormAndTheList_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("alert");
        QTest::newRow("refused") << 200
                                 << envelope(QStringLiteral("Warnning"), QStringLiteral("La imagen no es válida"))
                                 << true;
        QTest::newRow("network failure") << 500 << QByteArray("down") << false;
    }
    void aRefusalKeepsTheFormAndTheList()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(bool, alert);
        logIn(home({ member(1, QStringLiteral("OTRO")) }));
        server->replyTo("SavePet", status, answer);
        test::CameraDouble camera;
        camera.next = test::aPhoto(Qt::blue);
        auto screen = open();
        fillPet(*screen, QStringLiteral("3"), QStringLiteral("8"), QStringLiteral("2022"));
        screen->TakePhoto(QStringLiteral("imgPet"), true);
        WAIT_VERIFY(screen->ui(QStringLiteral("imgPet")).hasPicture());
        if (!alert)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Response: down error: ")));
        screen->SavePetHandled();
        WAIT_VERIFY(!screen->loader().shown());
        QCOMPARE(screen->currentSection(), QStringLiteral("FormPet"));
        QVERIFY(screen->ui(QStringLiteral("imgPet")).hasPicture());
        QCOMPARE(screen->ui(QStringLiteral("txtPetName")).text(), QStringLiteral("Canela"));
        QCOMPARE(AppDataConfig::Instance()->CurrentProperty->Staff.size(), 1);
        QCOMPARE(screen->alert().shown(), alert);
        if (alert) {
            QCOMPARE(screen->alert().titleText(), QStringLiteral("Mascota"));
            QCOMPARE(screen->alert().contentText(), QStringLiteral("La imagen no es válida"));
            QCOMPARE(screen->alert().Type, 1);
        }
        const test::CapturedRequest* sent = lastTo("SavePet");
        QVERIFY(sent && sent->part(QStringLiteral("Profile")));
        QCOMPARE(sent->part(QStringLiteral("Profile"))->fileName, QStringLiteral("pet.png"));
    }

    void anAnswerWithoutTheListChangesNothing()
    {
        logIn(home({ member(1, QStringLiteral("OTRO")) }));
        server->replyTo("DeleteStaff", 200, envelope(QStringLiteral("Success")));
        auto screen = open();
        screen->ViewStaffInfo(QStringLiteral("OTRO"));
        screen->InfoButton(0, QStringLiteral("btnDelete"));
        WAIT_VERIFY(!screen->loader().shown());
        QCOMPARE(AppDataConfig::Instance()->CurrentProperty->Staff.size(), 1);
        QCOMPARE(screen->currentSection(), QStringLiteral("MoreInfo"));
    }

    void aStaffCodeIsSharedWithItsQr_data()
    {
        QTest::addColumn<bool>("ios");
        QTest::addColumn<QString>("addon");
        QTest::newRow("WhatsApp") << false << QString();
        QTest::newRow("WhatsApp with the association's addon") << false << QStringLiteral("Residencial Las Palmas");
        QTest::newRow("share panel") << true << QString();
    }
    void aStaffCodeIsSharedWithItsQr()
    {
        QFETCH(bool, ios);
        QFETCH(QString, addon);
        test::RecordingShareService share;
        test::LogCapture log;
        logIn(home(
            { member(4, QStringLiteral("ENFERMERA"), QStringLiteral("R05AMT")) }, std::nullopt, std::nullopt, addon));
        auto screen = open();
        screen->isIos = ios;
        screen->ViewStaffInfo(QStringLiteral("ENFERMERA"));
        screen->InfoButton(0, QStringLiteral("btnShare"));
        QCOMPARE(screen->codeShare, QStringLiteral("R05AMT"));
        QCOMPARE(screen->descriptionShare, QStringLiteral("para Persona 4"));
        QCOMPARE(screen->typeEncodeQR, ios ? 2 : 1);
        WAIT_VERIFY(screen->ui(QStringLiteral("imgShareQR")).hasPicture());
        QString expected
            = QStringLiteral("Lucía te da el código de acceso permanente R05AMT para Persona 4, recuerda que "
                             "debes proporcionarlo en la entrada.");
        if (!addon.isEmpty())
            expected += QLatin1Char(' ') + addon;
        QVERIFY(!screen->ui(QStringLiteral("imgProfileQR")).hasPicture());
        if (ios) {
            QCOMPARE(screen->currentSection(), QStringLiteral("ShareQR"));
            QCOMPARE(screen->ui(QStringLiteral("ShareText")).text(), expected);
            QVERIFY(share.calls.isEmpty());
            screen->ShareStaffWhatsapp();
        }
        QCOMPARE(share.calls.size(), 1);
        QCOMPARE(share.calls.at(0).target, QStringLiteral("whatsapp"));
        QCOMPARE(share.calls.at(0).text, expected);
        QVERIFY(!share.calls.at(0).picture.isNull());
        // The message carries a permanent access code: the log says sharing started, not what.
        QVERIFY(log.contains(QStringLiteral("Sharing started")));
        QVERIFY2(!log.contains(QStringLiteral("R05AMT")), qPrintable(log.texts().join(QLatin1Char('\n'))));
    }

    void aFailedShareIsLogged()
    {
        test::RecordingShareService share;
        share.ok = false;
        share.error = QStringLiteral("WhatsApp is not installed");
        logIn(home({ member(4, QStringLiteral("OTRO"), QStringLiteral("0TR0CD")) }));
        auto screen = open();
        screen->ViewStaffInfo(QStringLiteral("OTRO"));
        QTest::ignoreMessage(QtWarningMsg, "Failed to share: WhatsApp is not installed");
        screen->InfoButton(0, QStringLiteral("btnShare"));
        WAIT_VERIFY(!share.calls.isEmpty());
    }

    void aMemberWithoutCodeHasNothingToShare()
    {
        test::RecordingShareService share;
        logIn(home({ member(4, QStringLiteral("OTRO")) }));
        auto screen = open();
        screen->ViewStaffInfo(QStringLiteral("OTRO"));
        screen->InfoButton(0, QStringLiteral("btnShare"));
        QCOMPARE(screen->alert().Type, 1);
        QCOMPARE(screen->typeEncodeQR, -1);
        QTest::qWait(20);
        QVERIFY(share.calls.isEmpty());
    }

    void wholeNumbersOfOptionalFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("blank") << QStringLiteral("  ") << 0;
        QTest::newRow("word") << QStringLiteral("dos") << 0;
        QTest::newRow("decimal point") << QStringLiteral("2.5") << 0;
        QTest::newRow("number with spaces") << QStringLiteral(" 2019 ") << 2019;
        QTest::newRow("too large") << QStringLiteral("99999999999") << 0;
    }
    void wholeNumbersOfOptionalFields()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(ConfigurationController::WholeNumber(text), value);
    }
};

QTEST_MAIN(TestHousehold)
#include "tst_household.moc"
