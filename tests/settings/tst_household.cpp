// The household registry on the settings screen: the recount and summary, the three forms with
// their checks and what goes on the wire (empty optional numbers as 0, the pet's birthday as local
// midnight without zone whatever the zone).

#include "HouseholdFixture.h"

#include "../helpers/HelperDoubles.h"
#include "TestDoubles.h"

#include <QTimeZone>
#include <QtTest>

using namespace velmora;
using namespace velmora::test::household;
using test::envelope;

// Drives the settings screen's household registry against a loopback server and checks three
// things: what the screen shows, what was sent, and what the logged-in property holds afterwards.
// A test first logs in a home made of staff, vehicles and pets, queues the server's answer if a
// save is to succeed, and then opens the screen. It types into the fields by name, calls a save
// handler, waits for the loader to go away and reads the captured request. The fixture is set up
// again before each test and each data row, so none depends on another. The metatype declared here
// lets QList<StaffPerson> be a column of a data table.
Q_DECLARE_METATYPE(velmora::StaffPerson)

class TestHousehold : public QObject {
    Q_OBJECT

    Screen fixture;
    std::unique_ptr<ConfigurationController> open() { return fixture.open(); }
    // Borrowed from the fixture, which owns the objects through smart pointers; init() takes the
    // addresses again before each test, so they must not be used earlier or deleted here.
    test::LoopbackServer* server = nullptr;
    test::RecordingSceneHost* host = nullptr;
    static QStringList summaryTitles(ConfigurationController& screen) { return Screen::summaryTitles(screen); }
    // The result is a pointer that can be null when nothing went to that endpoint, so the tests
    // put QVERIFY(sent) before reading it.
    const test::CapturedRequest* lastTo(const QByteArray& endpoint) const { return fixture.lastTo(endpoint); }
    void fillPet(ConfigurationController& screen, const QString& day, const QString& month, const QString& year)
    {
        fixture.fillPet(screen, day, month, year);
    }

private slots:
    // QtTest calls this before every test function and again for every row of its data table. The
    // fixture has to be initialised first, because the two pointers are copied from objects it
    // holds.
    void init()
    {
        fixture.init();
        server = fixture.server.get();
        host = fixture.host.get();
    }
    void cleanup() { fixture.cleanup(); }

    // Each row gives a home and the two results expected from it: ten counters by position, and
    // the titles of the summary, where a kind with a count of zero has no entry.
    void theRecountBuildsTheSummary_data()
    {
        QTest::addColumn<QList<StaffPerson>>("staff");
        // For both lists -1 and 0 are different inputs: -1 logs in a home whose list is absent, 0
        // one whose list is present but empty. Both must count as zero.
        QTest::addColumn<int>("vehicles"); // -1: no list at all
        QTest::addColumn<int>("pets");
        QTest::addColumn<QList<int>>("counters");
        QTest::addColumn<QStringList>("summary");
        // Four people of whom three are counted: one ENFERMERA at position 0 and two OTRO at
        // position 7. JARDINERO is a kind the screen doesn't know, so it adds to no counter and
        // gets no title.
        const QList<StaffPerson> mixed { member(1, QStringLiteral("OTRO")), member(2, QStringLiteral("ENFERMERA")),
            member(3, QStringLiteral("OTRO")), member(4, QStringLiteral("JARDINERO")) };
        QTest::newRow("empty home") << QList<StaffPerson> {} << -1 << -1 << QList<int> { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }
                                    << QStringList {};
        // ENFERMERA comes before OTRO in the summary although an OTRO is first in the staff list:
        // the order follows the counters, not the data. Position 8 holds the two vehicles, and the
        // empty pet list leaves position 9 at zero.
        QTest::newRow("kinds in table order, unknown kind nowhere")
            << mixed << 2 << 0 << QList<int> { 1, 0, 0, 0, 0, 0, 0, 2, 2, 0 }
            << QStringList { "ENFERMERA", "OTRO", "VEHÍCULOS" };
        QTest::newRow("pets without a vehicle list")
            << QList<StaffPerson> {} << -1 << 1 << QList<int> { 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 }
            << QStringList { "MASCOTAS" };
        // The staff go in almost the reverse of the summary's order, so a summary that merely
        // followed the list would fail. DRIVER is the stored kind, CHOFER the title shown for it.
        QTest::newRow("every kind") << QList<StaffPerson> { member(1, QStringLiteral("OBRA")),
            member(2, QStringLiteral("DRIVER")), member(3, QStringLiteral("ASEO DOMESTICO")),
            member(4, QStringLiteral("COCINERA")), member(5, QStringLiteral("LAVANDERA")),
            member(6, QStringLiteral("NIÑERA")) }
                                    << 1 << 1 << QList<int> { 0, 1, 1, 1, 1, 1, 1, 0, 1, 1 }
                                    << QStringList { "NIÑERA", "LAVANDERA", "COCINERA", "ASEO DOMESTICO", "CHOFER",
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
        // With -1 the loop doesn't run, just as with 0; the difference between absent and empty is
        // made below, where a negative count becomes std::nullopt.
        for (int i = 0; i < vehicles; ++i)
            vs << vehicle(i + 1);
        QList<Pet> ps;
        for (int i = 0; i < pets; ++i)
            ps << pet(i + 1);
        logIn(
            home(staff, vehicles < 0 ? std::nullopt : std::optional(vs), pets < 0 ? std::nullopt : std::optional(ps)));
        auto screen = open();
        // Copied into a QList so that QCOMPARE can compare it with the column and report the
        // position that differs.
        QCOMPARE(QList<int>(screen->counters.begin(), screen->counters.end()), counters);
        QCOMPARE(summaryTitles(*screen), summary);
        // Building the tester already runs its consistency checks on the model, and a broken rule
        // is reported as a failure of this test.
        QAbstractItemModelTester tester(&screen->summary());
    }

    // The index given to OpenSummaryItem is a position in the summary as built, without the kinds
    // that are missing. This home gives ENFERMERA 0, OTRO 1, VEHÍCULOS 2 and MASCOTAS 3.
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
        // Persons 2 and 3 are the nurses; person 1 is OTRO and must not be listed.
        QCOMPARE(screen->moreInfo().count(), 2);
        // Read before the next OpenSummaryItem, which fills the same list with another kind.
        ViewState& first = screen->moreInfo().item(0);
        QCOMPARE(first(QStringLiteral("Name")).text(), QStringLiteral("Persona 2"));
        // The cell named Email carries the person's kind, not a mail address.
        QCOMPARE(first(QStringLiteral("Email")).text(), QStringLiteral("ENFERMERA"));
        QCOMPARE(first(QStringLiteral("CellPhone")).text(), QStringLiteral("331555012"));
        QCOMPARE(first(QStringLiteral("Code")).text(), QStringLiteral("R05AMT"));
        QCOMPARE(screen->moreInfo().item(1)(QStringLiteral("Code")).text(), QString()); // no code
        screen->OpenSummaryItem(2); // VEHÍCULOS
        QCOMPARE(screen->ui(QStringLiteral("lblMoreInfoTitle")).text(), QStringLiteral("VEHÍCULOS"));
        // The same list now shows vehicles, whose cells have other names than those of staff; the
        // pets below have their own again.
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
        // The text given here is both the form's title and the kind kept in typeStaffSelected. For
        // DRIVER the two differ, as the photo test shows.
        screen->SelectStaff(QStringLiteral("NIÑERA"));
        QCOMPARE(screen->currentSection(), QStringLiteral("FormStaff"));
        QCOMPARE(screen->ui(QStringLiteral("lblStaffTitle")).text(), QStringLiteral("NIÑERA"));
        QCOMPARE(screen->typeStaffSelected, QStringLiteral("NIÑERA"));
    }

    // Every key of the record is checked, because empty text, null and zero are three different
    // things on the wire and each field has its own rule.
    void aStaffFormWithOnlyTheNameSendsEmptyTextsAndZeros()
    {
        logIn(home());
        // The answer has to be queued before the save. It holds the whole staff list, here one
        // person with a code the form never had, so the list seen afterwards can be told from what
        // was typed.
        server->replyTo("SaveStaffPerson", 200,
            envelope(QStringLiteral("Success"), {},
                { { QStringLiteral("Staff"),
                    listJson(
                        QList<StaffPerson> { member(9, QStringLiteral("NIÑERA"), QStringLiteral("N1N3RA")) }) } }));
        auto screen = open();
        screen->SelectStaff(QStringLiteral("NIÑERA"));
        screen->ui(QStringLiteral("txtStaffName")).setText(QStringLiteral("Laura"));
        // Text that isn't a number doesn't stop the save: the age goes out as 0, as if the field
        // were empty.
        screen->ui(QStringLiteral("txtStaffAge")).setText(QStringLiteral("veinte")); // not a number
        screen->SaveStaffHandled();
        // The loader is up as soon as the handler returns, since the answer comes later through
        // the event loop. The request and the property may be read only after it has gone.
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
        // Compared as JSON values, because toString() would also give an empty text for null or
        // for a missing key and hide the difference.
        for (const char* text : { "LastName", "BloodType", "Disease", "SocialReg", "Address", "CellPhone", "Phone",
                 "CarPlates", "CarColor", "CarModel", "CarBrand" })
            QVERIFY2(record.value(QLatin1String(text)) == QJsonValue(QString()), text); // "" and not null
        // A missing key reads as undefined, for which isNull() is false, so each of these keys
        // must be present with an explicit null.
        for (const char* notSet : { "Recomended", "Identification", "Education", "License", "ImageProfile", "Code" })
            QVERIFY2(record.value(QLatin1String(notSet)).isNull(), notSet);
        // A missing number would pass toInt() as 0; comparing with QJsonValue(0) demands that the
        // key is there and holds a number.
        for (const char* number : { "Id", "Age", "CarYear" })
            QVERIFY2(record.value(QLatin1String(number)) == QJsonValue(0), number);
        QCOMPARE(record.value(QStringLiteral("HasCar")), QJsonValue(false));
        // The form sets no registration date, and an unset date goes as the first day of year 1
        // rather than as null.
        QCOMPARE(record.value(QStringLiteral("RegisterDate")).toString(), QStringLiteral("0001-01-01T00:00:00"));
        // The 24 keys are the name and kind, 11 texts, 6 nulls, 3 numbers, HasCar and
        // RegisterDate. A field added to the record fails here until it gets a check above.
        QCOMPARE(record.keys().size(), 24);
        QVERIFY(!sent->part(QStringLiteral("Profile"))); // no photo taken, none sent
        // The answer's list is the property's, the summary is rebuilt, the form keeps its texts.
        QCOMPARE(AppDataConfig::Instance()->CurrentProperty->Staff.size(), 1);
        QCOMPARE(summaryTitles(*screen), QStringList { "NIÑERA" });
        QCOMPARE(screen->currentSection(), QStringLiteral("Configuration"));
        QCOMPARE(screen->alert().titleText(), QStringLiteral("Personal"));
        QCOMPARE(screen->alert().contentText(), QStringLiteral("Se ha guardado el personal"));
        // Type 0 is the alert of a successful save; the refused forms further down expect 2.
        QCOMPARE(screen->alert().Type, 0);
        QCOMPARE(screen->ui(QStringLiteral("txtStaffName")).text(), QStringLiteral("Laura"));
    }

    // The three photos travel as file parts beside the JSON record, and a successful save empties
    // their slots while the typed texts stay.
    void theStaffPhotosGoAsPngAndAreClearedAfterASave()
    {
        logIn(home());
        // An empty list is a valid answer too: the photos are cleared because the save succeeded,
        // not because the person came back.
        server->replyTo("SaveStaffPerson", 200,
            envelope(QStringLiteral("Success"), {}, { { QStringLiteral("Staff"), listJson(QList<StaffPerson> {}) } }));
        // Made before the screen takes its photos, so that FromCamera() gets this one green
        // picture each time and no real camera is needed.
        test::CameraDouble camera;
        camera.next = test::aPhoto(Qt::darkGreen);
        auto screen = open();
        screen->SelectStaff(QStringLiteral("DRIVER"));
        QCOMPARE(screen->ui(QStringLiteral("lblStaffTitle")).text(), QStringLiteral("CHOFER")); // "DRIVER" on the wire
        screen->ui(QStringLiteral("txtStaffName")).setText(QStringLiteral("Pedro"));
        screen->ui(QStringLiteral("txtStaffCarYear")).setText(QStringLiteral(" 2019 "));
        screen->ui(QStringLiteral("tglStaffHasCar")).setChecked(true);
        for (PhotoPart* photo : { &screen->staffPhoto(), &screen->staffLicensePhoto(), &screen->staffRecommendPhoto() })
            photo->FromCamera();
        // The pictures arrive later than the calls. The wait is on the slot of the photo asked for
        // last, and the loop over the parts then proves that all three were there.
        WAIT_VERIFY(screen->ui(QStringLiteral("imgStaffRecommend")).hasPicture());
        screen->SaveStaffHandled();
        WAIT_VERIFY(!screen->loader().shown());
        const test::CapturedRequest* sent = lastTo("SaveStaffPerson");
        QVERIFY(sent);
        // Pairs of form field and file name. The field names differ from the slots' names: the
        // picture in imgStaffProfile goes as Profile with the name staff.png.
        const std::pair<const char*, const char*> files[]
            = { { "License", "lic.png" }, { "Profile", "staff.png" }, { "Recommend", "rcm.png" } };
        for (const auto& [field, name] : files) {
            const auto part = sent->part(QString::fromLatin1(field));
            QVERIFY2(part && part->isFile(), field);
            QCOMPARE(part->fileName, QString::fromLatin1(name));
            QCOMPARE(part->contentType, QByteArray("image/png"));
            // Naming the format makes Qt decode the bytes as PNG, so another image format sent
            // under a .png name would fail.
            QVERIFY(!QImage::fromData(part->value, "PNG").isNull());
        }
        const QJsonObject record = recordSent(*sent, QStringLiteral("StaffPerson"));
        QCOMPARE(record.value(QStringLiteral("TypeStaff")).toString(), QStringLiteral("DRIVER"));
        QCOMPARE(record.value(QStringLiteral("CarYear")), QJsonValue(2019));
        QCOMPARE(record.value(QStringLiteral("HasCar")), QJsonValue(true));
        for (const char* slot : { "imgStaffProfile", "imgStaffLicense", "imgStaffRecommend" })
            QVERIFY2(!screen->ui(QString::fromLatin1(slot)).hasPicture(), slot);
    }

    // Two kinds of refusal: a required field is empty, which gives the general title, or the pet's
    // date is complete but isn't a date, which gives the pet's own title and message.
    void theFormsRefuseWhatIsMissing_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("filled"); // input=value
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        const QString general = QStringLiteral("Guardar información general");
        QTest::newRow("staff without name")
            << "staff" << QStringList {} << general << QStringLiteral("Debes escribir al menos el nombre");
        // Name and brand are filled, so the row shows that the model alone is enough to refuse;
        // the year and colour are not required, as the vehicle test below proves.
        QTest::newRow("vehicle without model")
            << "vehicle" << QStringList { "txtVehicleName=Auto", "txtVehicleBrand=Kia" } << general
            << QStringLiteral("Debes escribir los datos del vehículo");
        QTest::newRow("pet without year")
            << "pet" << QStringList { "txtPetName=Canela", "txtPetDay=1", "txtPetMonth=2" } << general
            << QStringLiteral("Debes escribir los datos de la mascota");
        // All three numbers are in the usual ranges, so checking day and month separately would
        // let this through; only the whole date is wrong.
        QTest::newRow("pet on 31 February")
            << "pet" << QStringList { "txtPetName=Canela", "txtPetDay=31", "txtPetMonth=2", "txtPetYear=2021" }
            << QStringLiteral("Información de mascota") << QStringLiteral("La fecha de nacimiento es incorrecta");
        // The day isn't empty, so it passes the check for missing data and has to be caught by the
        // date check.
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
        // Splits at the first equals sign: "txtPetDay=31" gives the field txtPetDay and the text
        // 31. A value could itself contain the sign, since the second call takes everything after
        // the first one.
        for (const QString& pair : filled)
            screen->ui(pair.section(QLatin1Char('='), 0, 0)).setText(pair.section(QLatin1Char('='), 1));
        // Staff needs a kind chosen before the save. The vehicle and pet handlers are called
        // without opening their forms, as they read the fields whichever section is shown.
        if (form == QLatin1String("staff")) {
            screen->SelectStaff(QStringLiteral("OTRO"));
            screen->SaveStaffHandled();
        } else if (form == QLatin1String("vehicle")) {
            screen->SaveVehicleHandled();
        } else {
            screen->SavePetHandled();
        }
        // No wait is needed: a refusal is decided inside the handler, before anything is sent.
        QVERIFY(screen->alert().shown());
        QCOMPARE(screen->alert().titleText(), title);
        QCOMPARE(screen->alert().contentText(), message);
        QCOMPARE(screen->alert().Type, 2);
        QVERIFY(!screen->loader().shown());
        // Lets the event loop run for a moment, so that a request sent by mistake would reach the
        // server before the check that it received none.
        QTest::qWait(20);
        QVERIFY(server->requests().isEmpty());
    }

    // Year and colour stay untouched: the year must go as the number 0 and the colour as empty
    // text, neither as null.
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
        // The index and the text are set separately; what goes out as Type is the text.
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
        // The title comes from the list in the answer, which replaces the property's vehicles; the
        // home had none before.
        QCOMPARE(summaryTitles(*screen), QStringList { "VEHÍCULOS" });
        QCOMPARE(screen->alert().titleText(), QStringLiteral("Vehículo"));
        QCOMPARE(screen->alert().contentText(), QStringLiteral("Se ha guardado el vehículo"));
    }

    // The date is typed in one zone and saved in another. If the birthday were kept as an instant,
    // midnight of 28 February in UTC+9 would be 09:00 on the 27th in UTC-6, and the wrong day
    // would be sent.
    void thePetsBirthdayIsLocalMidnightWithoutZoneInEveryZone_data()
    {
        QTest::addColumn<QByteArray>("typedIn");
        QTest::addColumn<QByteArray>("savedIn");
        QTest::newRow("UTC") << QByteArray("UTC0") << QByteArray("UTC0");
        // In these POSIX rules the sign counts westwards: VLM+6 is UTC-6 and VLE-9 is UTC+9.
        QTest::newRow("west to east") << QByteArray("VLM+6") << QByteArray("VLE-9");
        QTest::newRow("east to west") << QByteArray("VLE-9") << QByteArray("VLM+6");
        // The second zone is UTC-3 with summer time from the first Sunday of January to the first
        // Sunday of December, so on 28 February it stands at UTC-2. Midnight typed in UTC-6 would
        // be 04:00 there.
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
        // The change has to come after the fields are filled and before the save, or both steps
        // would run in the same zone and the row would prove nothing.
        ZoneSwitch::set(savedIn);
        screen->SavePetHandled();
        WAIT_VERIFY(!screen->loader().shown());
        const test::CapturedRequest* sent = lastTo("SavePet");
        QVERIFY(sent);
        const QJsonObject record = recordSent(*sent, QStringLiteral("Pet"));
        QCOMPARE(record.value(QStringLiteral("Birthday")).toString(), QStringLiteral("2021-02-28T00:00:00"));
        // Macho can only come from the form, as the pet(1) in the answer is a Hembra.
        QCOMPARE(record.value(QStringLiteral("Gender")).toString(), QStringLiteral("Macho"));
        QCOMPARE(screen->alert().contentText(), QStringLiteral("Se ha guardado la mascota"));
    }

    // Zones whose summer time starts at midnight skip that day's 00:00: a birthday on that day
    // is still saved, sent as its midnight without zone, and read back as the same day.
    void aPetBornOnADayWithoutMidnightIsSaved_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("born");
        // True where the local clock jumps from 00:00 to 01:00 on that day. The two rows with
        // false are ordinary days that must give the same result.
        QTest::addColumn<bool>("midnightSkipped");
        QTest::newRow("America/Santiago") << QByteArray("America/Santiago") << QDate(2016, 8, 14) << true;
        QTest::newRow("America/Asuncion") << QByteArray("America/Asuncion") << QDate(2015, 10, 4) << true;
        QTest::newRow("America/Havana") << QByteArray("America/Havana") << QDate(2015, 3, 8) << true;
        QTest::newRow("Asia/Beirut") << QByteArray("Asia/Beirut") << QDate(2015, 3, 29) << true;
        QTest::newRow("America/Sao_Paulo") << QByteArray("America/Sao_Paulo") << QDate(2015, 10, 18) << true;
        // The change is at hour 24 of the first Saturday of September. In 2022 that is the 3rd, so
        // the jump falls on the very start of Sunday the 4th.
        QTest::newRow("Chile's rule, no zone files")
            << QByteArray("<-04>4<-03>,M9.1.6/24,M4.1.6/24") << QDate(2022, 9, 4) << true;
        QTest::newRow("America/Mexico_City, an ordinary day")
            << QByteArray("America/Mexico_City") << QDate(2015, 10, 4) << false;
        QTest::newRow("UTC") << QByteArray("UTC0") << QDate(2016, 8, 14) << false;
    }
    void aPetBornOnADayWithoutMidnightIsSaved()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, born);
        QFETCH(bool, midnightSkipped);
        // A zone name the system has no data for is usually taken as UTC, where no midnight is
        // missing, and the check below would then fail for a reason that has nothing to do with
        // the screen.
        if (zone.contains('/') && !QTimeZone(zone).isValid())
            QSKIP("this machine has no time-zone data for the zone");
        ZoneSwitch local(zone);
        // Proves the row's premise before the screen is involved: Qt calls a local time invalid
        // when the clock skips it. It also shows that the zone switch took effect.
        QCOMPARE(!QDateTime(born, QTime(0, 0), Qt::LocalTime).isValid(), midnightSkipped);
        logIn(home());
        Pet saved = pet(1);
        // The answer carries the same birthday, so the test covers both directions: the request
        // shows how the date is written, the property's list how it is read back.
        saved.Birthday = CivilDateTime::midnightOf(born);
        server->replyTo("SavePet", 200,
            envelope(QStringLiteral("Success"), {}, { { QStringLiteral("Pets"), listJson(QList<Pet> { saved }) } }));
        auto screen = open();
        // Day and month are typed without leading zeros, so 14 August 2016 is entered as 14, 8 and
        // 2016 and must still go out as 2016-08-14T00:00:00.
        fillPet(*screen, QString::number(born.day()), QString::number(born.month()), QString::number(born.year()));
        screen->SavePetHandled();
        WAIT_VERIFY(!screen->loader().shown());
        const test::CapturedRequest* sent = lastTo("SavePet");
        QVERIFY(sent);
        QCOMPARE(recordSent(*sent, QStringLiteral("Pet")).value(QStringLiteral("Birthday")).toString(),
            born.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00"));
        QCOMPARE(screen->alert().contentText(), QStringLiteral("Se ha guardado la mascota"));
        const QList<Pet> pets = AppDataConfig::Instance()->CurrentProperty->Pets;
        QCOMPARE(pets.size(), 1);
        // Date and time are compared as separate parts, with no QDateTime in the local zone, which
        // could not hold this midnight.
        QCOMPARE(pets.at(0).Birthday.date, born);
        QCOMPARE(pets.at(0).Birthday.time, QTime(0, 0));
    }

    // The rule behind the zeros in the saved records: spaces around a number are ignored, and
    // whatever is not a whole number that fits an int gives 0, with no error.
    void wholeNumbersOfOptionalFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("blank") << QStringLiteral("  ") << 0;
        QTest::newRow("word") << QStringLiteral("dos") << 0;
        // The result is 0 and not 2: the text is refused as a whole, neither cut at the point nor
        // rounded.
        QTest::newRow("decimal point") << QStringLiteral("2.5") << 0;
        QTest::newRow("number with spaces") << QStringLiteral(" 2019 ") << 2019;
        // Above 2147483647, the largest 32-bit int; it must become 0 and not a wrapped or clipped
        // number.
        QTest::newRow("too large") << QStringLiteral("99999999999") << 0;
    }
    void wholeNumbersOfOptionalFields()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(ConfigurationController::WholeNumber(text), value);
    }
};

// Supplies main() and runs the private slots as tests. The class with Q_OBJECT is defined in a
// .cpp file, so its generated moc code has to be included below it, or the program would not link.
QTEST_MAIN(TestHousehold)
#include "tst_household.moc"
