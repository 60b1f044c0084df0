// The household registry's lists on the settings screen: deleting an entry and the recount after
// it, refusals that keep the form, and sharing a staff member's permanent access code.

#include "HouseholdFixture.h"

#include "../helpers/HelperDoubles.h"
#include "TestDoubles.h"
#include "tours/SettingsDemo.h"

#include <QtTest>

using namespace velmora;
using namespace velmora::test::household;
using test::envelope;

// Drives the settings screen against a loopback server that gives prepared answers, so both the
// request sent and the reaction to a chosen reply can be checked. A test puts a home into the
// client state with logIn(), sets the reply, opens the screen and presses a row button or saves a
// form. It then waits for the loader to disappear before looking at the request, the summary, the
// counters and the alert. The sharing tests send nothing to the registry and watch a recording
// share service instead.
Q_DECLARE_METATYPE(velmora::StaffPerson)

class TestHouseholdLists : public QObject {
    Q_OBJECT

    Screen fixture;
    std::unique_ptr<ConfigurationController> open() { return fixture.open(); }
    // Both pointers are borrowed from the fixture and set again by init(), so they must not be
    // deleted here or used after cleanup().
    test::LoopbackServer* server = nullptr;
    test::RecordingSceneHost* host = nullptr;
    static QStringList summaryTitles(ConfigurationController& screen) { return Screen::summaryTitles(screen); }
    const test::CapturedRequest* lastTo(const QByteArray& endpoint) const { return fixture.lastTo(endpoint); }
    void fillPet(ConfigurationController& screen, const QString& day, const QString& month, const QString& year)
    {
        fixture.fillPet(screen, day, month, year);
    }

private slots:
    void init()
    {
        fixture.init();
        server = fixture.server.get();
        host = fixture.host.get();
    }
    void cleanup() { fixture.cleanup(); }

    // The nurse is the sole member of her kind, so her whole item must leave the summary, while a
    // kind that still has a member stays.
    void deletingTheOnlyNurseRemovesItsItem()
    {
        logIn(home(
            { member(7, QStringLiteral("ENFERMERA"), QStringLiteral("R05AMT")), member(8, QStringLiteral("OTRO")) }));
        // The reply carries the list as it stands after the delete: member 8 without member 7. The
        // summary checked below has to match it.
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
        // Row 0 of the nurse list must be translated into the member's id, 7. The row number
        // itself would be 0.
        QCOMPARE(sent->field(QStringLiteral("StaffId")), QStringLiteral("7"));
        QCOMPARE(sent->field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(sent->field(QStringLiteral("PropertyId")), QStringLiteral("5"));
        QCOMPARE(summaryTitles(*screen), QStringList { "OTRO" });
        QCOMPARE(screen->counters[0], 0);
        // With no nurse left to show, the screen goes back from the detail list to the main
        // section.
        QCOMPARE(screen->currentSection(), QStringLiteral("Configuration"));
        QCOMPARE(screen->alert().contentText(), QStringLiteral("Se ha eliminado el personal"));
    }

    // Vehicle and pet share the id 31 on purpose, so the endpoint and the field name are what tell
    // the two requests apart.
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
        // An empty list under the right entry name clears that kind. The other kind is not
        // mentioned in the reply and must survive.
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
        // The remaining title is that of the kind that was not deleted: removing the vehicle
        // leaves MASCOTAS, removing the pet leaves VEHÍCULOS.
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
        // A failed request shows no alert and leaves a warning in the log, whereas a refusal from
        // the server is shown to the user with its message.
        QTest::newRow("network failure") << 500 << QByteArray("down") << false;
    }
    // After either failure the user must be able to try again without retyping: the form stays
    // open with its name and photo, and the stored home is unchanged.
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
        screen->petPhoto().FromCamera();
        // The picture is waited for, because saving before it has arrived would send the form
        // without the Profile part checked at the end.
        WAIT_VERIFY(screen->ui(QStringLiteral("imgPet")).hasPicture());
        // The expectation has to be set before saving. Qt Test also fails the test if the
        // announced message does not appear, so this checks that the failure is logged.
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

    // A success without a Staff entry is not the same as one with an empty list: "[]" clears the
    // kind, as in the delete test above, while a missing entry must leave the member and the open
    // section alone.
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
    // Covers two routes. Without the panel, pressing the button leads straight to WhatsApp; with
    // it, the ShareQR section opens first and nothing is sent until ShareStaffWhatsapp() is
    // called.
    void aStaffCodeIsSharedWithItsQr()
    {
        QFETCH(bool, ios);
        QFETCH(QString, addon);
        test::RecordingShareService share;
        test::LogCapture log;
        logIn(home(
            { member(4, QStringLiteral("ENFERMERA"), QStringLiteral("R05AMT")) }, std::nullopt, std::nullopt, addon));
        auto screen = open();
        // Chooses the route by a flag, so both can be tested on whatever platform runs the tests.
        DemoAccess<ConfigurationController>::shareThroughPanel(*screen, ios);
        screen->ViewStaffInfo(QStringLiteral("ENFERMERA"));
        screen->InfoButton(0, QStringLiteral("btnShare"));
        QCOMPARE(screen->codeShare, QStringLiteral("R05AMT"));
        QCOMPARE(screen->descriptionShare, QStringLiteral("para Persona 4"));
        // The value records which route the QR code is being made for: 2 for the panel, 1 for
        // direct sharing.
        QCOMPARE(screen->typeEncodeQR, ios ? 2 : 1);
        WAIT_VERIFY(screen->ui(QStringLiteral("imgShareQR")).hasPicture());
        QString expected
            = QStringLiteral("Lucía te da el código de acceso permanente R05AMT para Persona 4, recuerda que "
                             "debes proporcionarlo en la entrada.");
        // The association's text is added after one space. When it is empty the message must end
        // at the full stop, with no trailing blank.
        if (!addon.isEmpty())
            expected += QLatin1Char(' ') + addon;
        // The code's picture belongs in imgShareQR; the profile's own QR image must stay
        // untouched.
        QVERIFY(!screen->ui(QStringLiteral("imgProfileQR")).hasPicture());
        if (ios) {
            QCOMPARE(screen->currentSection(), QStringLiteral("ShareQR"));
            QCOMPARE(screen->ui(QStringLiteral("ShareText")).text(), expected);
            // Checked before the button call below, to show that opening the panel has not shared
            // anything yet.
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
        // Set before the button is pressed, since the warning may come at any point after that.
        // The test fails if it is not logged.
        QTest::ignoreMessage(QtWarningMsg, "Failed to share: WhatsApp is not installed");
        screen->InfoButton(0, QStringLiteral("btnShare"));
        WAIT_VERIFY(!share.calls.isEmpty());
    }

    // The member is created without a code, so the button must end in an alert, with typeEncodeQR
    // still at -1 because no QR code was requested.
    void aMemberWithoutCodeHasNothingToShare()
    {
        test::RecordingShareService share;
        logIn(home({ member(4, QStringLiteral("OTRO")) }));
        auto screen = open();
        screen->ViewStaffInfo(QStringLiteral("OTRO"));
        screen->InfoButton(0, QStringLiteral("btnShare"));
        QCOMPARE(screen->alert().Type, 1);
        QCOMPARE(screen->typeEncodeQR, -1);
        // Sharing happens asynchronously in the other tests, so the event loop runs for 20 ms to
        // give a wrongly started share time to be recorded before its absence is checked.
        QTest::qWait(20);
        QVERIFY(share.calls.isEmpty());
    }
};

QTEST_MAIN(TestHouseholdLists)
#include "tst_household_lists.moc"
