// A visitor's way through the gate against the real stand-in server: a resident creates a code,
// the guard validates it typed and records the entry with plates and a photo, the resident's
// list reads it as validated with its trail, the guard records the exit, the list reads "Salida".

#include "DevServer.h"
#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "QrPictures.h"
#include "account/LoginController.h"
#include "account/LogoutController.h"
#include "platform/FileCameraFeed.h"
#include "platform/PhotoPicker.h"
#include "security/AccessControlController.h"
#include "state/AppDataConfig.h"
#include "time/Clock.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;

namespace {

// Counts the server's log entries for one endpoint. The space after the name is part of the
// search, so an endpoint whose name merely begins with this one is not counted.
int countOf(const QString& log, const QString& endpoint)
{
    return int(log.count(QStringLiteral("POST ") + endpoint + QLatin1Char(' ')));
}

} // namespace

// One server and one database serve the whole run, while the host and the client's state are new
// for each row. Codes made by earlier tests therefore remain in the lists, and a test finds its
// own by the code's text and not by its row. Resident and guard share a single client, so each
// change of role is a new login.
class TestGateDevServer : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Declared after the directory and so destroyed before it, which ends the server before the
    // folder with its database is removed.
    std::unique_ptr<test::DevServer> server;
    std::unique_ptr<test::RecordingSceneHost> host;
    test::CameraDouble camera;

    void logInAs(const QString& user)
    {
        // The profile is shared by the whole client, so the user who is still logged in has to
        // leave before the next one comes in.
        if (AppDataConfig::Instance()->CurrentProfileUser)
            LogoutController::Instance()->LogOutSession();
        LoginController login;
        // Taken after the logout. An earlier login may have left "Dashboard" as the last entry, so
        // the wait below also asks for the list to have grown.
        const qsizetype before = host->opened.size();
        login.LoginUser(user, test::demoPassword());
        WAIT_VERIFY(host->opened.size() > before && host->opened.last() == QStringLiteral("Dashboard"));
    }

    // The caller owns the screen and ends it with reset. The host is given the controller before
    // Start, so it is already in place for whatever starting the screen triggers.
    std::unique_ptr<AccessControlController> openAccessControl()
    {
        auto screen = std::make_unique<AccessControlController>();
        host->controller = screen.get();
        screen->Start();
        return screen;
    }

    // The text of a column of the resident's listed code.
    QString residentColumn(const QString& code, const QString& column)
    {
        // Leaves the resident logged in, so a test that goes on as the guard has to log in again
        // after each call.
        logInAs(QStringLiteral("residente@velmora.test"));
        auto resident = openAccessControl();
        resident->MyCodes();
        // A timeout comes back as a text, so the comparison in the calling test fails and shows
        // "<no list>" as the value it got.
        if (!test::waitUntil([&] { return resident->codes().count() > 0; }))
            return QStringLiteral("<no list>");
        for (int row = 0; row < resident->codes().count(); ++row) {
            // The record is tested before use, so a row without one is passed over.
            const auto* listed = resident->codes().record<VisitCodeVigilant>(row);
            if (listed && listed->Code == code)
                return resident->codes().item(row)(column).text();
        }
        return QStringLiteral("<not listed>");
    }

private slots:
    void initTestCase()
    {
        camera.next = test::aPhoto(QColor(0x1f, 0x5f, 0x8b), QSize(64, 48));
        server = std::make_unique<test::DevServer>(dir.filePath(QStringLiteral("gate.sqlite")));
        // When this check fails, Qt Test skips the test functions altogether, so they don't each
        // run into a server that is not there.
        QVERIFY(server->start(test::serverOnSharedToday()));
    }

    void init()
    {
        test::freshRun();
        // The codes' days are the server's: a run that crosses midnight keeps them valid.
        Clock::useShiftedTime(test::nowOnSharedToday());
        // Set anew for each row, because the test with the server down points it elsewhere and may
        // fail before it puts it back.
        AppDataConfig::Instance()->UrlServer = server->apiUrl();
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("Login"));
    }
    void cleanup()
    {
        host.reset();
        // The shifted clock applies to the whole process. Resetting it here covers a test that
        // stopped at a failed check.
        Clock::useSystemTime();
    }

    void aPersonalCodeGoesInAndOut_data()
    {
        QTest::addColumn<bool>("byCamera");
        QTest::newRow("typed") << false;
        QTest::newRow("scanned from its QR picture") << true;
    }
    // Both rows share the whole path and differ only in how the code reaches the guard: read from
    // a picture or typed into the field.
    void aPersonalCodeGoesInAndOut()
    {
        QFETCH(bool, byCamera);
        logInAs(QStringLiteral("residente@velmora.test"));
        auto resident = openAccessControl();
        resident->ui(QStringLiteral("tglPersonal")).setChecked(true);
        resident->SelectAccess();
        resident->ui(QStringLiteral("txtDescription")).setText(QStringLiteral("Juan Pérez"));
        resident->GetAccessCodeHandled();
        WAIT_VERIFY(!resident->currentCode.isEmpty());
        // Copied before the screen is destroyed, since the rest of the test identifies the visit
        // by this text.
        const QString code = resident->currentCode;
        resident.reset();
        // Shows the state before the guard acts, so the later "Validado" can only come from the
        // entry recorded in between.
        QCOMPARE(residentColumn(code, QStringLiteral("Vigilant")), QStringLiteral("No se ha validado"));

        logInAs(QStringLiteral("caseta@velmora.test"));
        auto guard = openAccessControl();
        // Hides the member of the same name inside this test. This feed serves the scanner with
        // one frame that holds the code's picture.
        FileCameraFeed camera(QList<QImage> { test::frameAround(test::qrPicture(code, 256)) });
        if (byCamera) {
            guard->qrProController().setCamera(&camera);
            guard->Scan();
            // The macro evaluates its expression again and again: the comma first scans a frame,
            // then yields whether the panel is shown. Each try therefore does a scan of its own,
            // for up to 10 seconds.
            QTRY_VERIFY_WITH_TIMEOUT((guard->ScanFrame(), guard->ui(QStringLiteral("pnlValidCode")).shown()), 10000);
            // The feed is declared after the guard's screen and would be destroyed before it, so
            // the controller must let go of it here.
            guard->qrProController().setCamera(nullptr);
        } else {
            guard->ui(QStringLiteral("txtCodeValidate")).setText(code);
            guard->CodeEnteredHandled();
            WAIT_VERIFY(guard->ui(QStringLiteral("pnlValidCode")).shown());
        }
        guard->ui(QStringLiteral("txtPlates")).setText(QStringLiteral("XYZ-123"));
        guard->idPhoto().FromCamera();
        guard->SaveReportCodeHandled();
        // The screen empties the plates once the entry has been dealt with, which makes the empty
        // field the sign that saving has finished.
        WAIT_VERIFY(guard->ui(QStringLiteral("txtPlates")).text().isEmpty());
        QCOMPARE(guard->alert().contentText(), QStringLiteral("Se ha validado el código correctamente"));
        guard.reset();

        QCOMPARE(residentColumn(code, QStringLiteral("Status")), QStringLiteral("Validado"));
        QVERIFY(residentColumn(code, QStringLiteral("Tracking")).contains(QStringLiteral("XYZ-123")));

        logInAs(QStringLiteral("caseta@velmora.test"));
        guard = openAccessControl();
        guard->HistoryVigilantCodes();
        WAIT_VERIFY(guard->history().count() > 0);
        // Recording the exit takes the record's id, not the code, so the id is looked up in the
        // history. It stays 0 if the code is not listed, and the check below stops the test.
        int id = 0;
        for (int row = 0; row < guard->history().count(); ++row) {
            const auto* listed = guard->history().record<VisitCodeVigilant>(row);
            if (listed && listed->Code == code)
                id = listed->Id;
        }
        QVERIFY(id > 0);
        guard->GetOutCodeHandled(id);
        WAIT_VERIFY(!guard->loader().shown());
        QTest::qWait(100);
        guard.reset();

        QCOMPARE(residentColumn(code, QStringLiteral("Status")), QStringLiteral("Salida"));
    }

    // The code is created and validated while the server can be reached, and only the saving of
    // the entry meets a dead address. The entry then has to survive the end of the screen and go
    // out when the next one opens.
    void anEntryRecordedWhileTheServerIsDownReachesItOnceAfterARestart()
    {
        logInAs(QStringLiteral("residente@velmora.test"));
        auto resident = openAccessControl();
        resident->ui(QStringLiteral("tglPersonal")).setChecked(true);
        resident->SelectAccess();
        resident->ui(QStringLiteral("txtDescription")).setText(QStringLiteral("Repartidor"));
        resident->GetAccessCodeHandled();
        WAIT_VERIFY(!resident->currentCode.isEmpty());
        const QString code = resident->currentCode;
        resident.reset();

        logInAs(QStringLiteral("caseta@velmora.test"));
        auto guard = openAccessControl();
        guard->ui(QStringLiteral("txtCodeValidate")).setText(code);
        guard->CodeEnteredHandled();
        WAIT_VERIFY(guard->ui(QStringLiteral("pnlValidCode")).shown());
        AppDataConfig::Instance()->UrlServer = test::refusingBaseUrl(); // the network drops
        guard->ui(QStringLiteral("txtPlates")).setText(QStringLiteral("OFF-123"));
        guard->SaveReportCodeHandled();
        // The form is emptied just as after a successful save, so the guard can go on. Only the
        // message and the outbox row tell that the entry is still waiting.
        WAIT_VERIFY(guard->ui(QStringLiteral("txtPlates")).text().isEmpty());
        QVERIFY(guard->alert().contentText().contains(QStringLiteral("pendiente de enviar")));
        QCOMPARE(guard->outboxRows().count(), 1);
        guard.reset(); // the client stops

        // Comes before the screen is opened again, because opening is what sends the waiting
        // entries.
        AppDataConfig::Instance()->UrlServer = server->apiUrl();
        // The log covers the whole run and may hold entries saved by other tests, so the checks
        // below compare with this count and not with a fixed number.
        const int before = countOf(server->log(), QStringLiteral("SaveReportAccessControl"));
        guard = openAccessControl(); // the next run sends what was kept
        WAIT_VERIFY(guard->outboxRows().count() == 0);
        guard.reset();
        guard = openAccessControl();
        QCOMPARE(guard->outboxRows().count(), 0); // a second run has nothing left to send
        guard.reset();
        WAIT_COMPARE(countOf(server->log(), QStringLiteral("SaveReportAccessControl")), before + 1);

        QCOMPARE(residentColumn(code, QStringLiteral("Status")), QStringLiteral("Validado"));
        QVERIFY(residentColumn(code, QStringLiteral("Tracking")).contains(QStringLiteral("OFF-123")));
        // Reading the two columns above opened the screen twice more, and neither opening may have
        // sent the entry again.
        QCOMPARE(countOf(server->log(), QStringLiteral("SaveReportAccessControl")), before + 1); // once, not twice
    }

    // One code admits three guests on three separate visits. Each visit scans the same picture,
    // ticks one guest and saves its own plates.
    void aPartyCodesGuestsComeInOneByOneFromTheCamera()
    {
        logInAs(QStringLiteral("residente@velmora.test"));
        auto resident = openAccessControl();
        resident->ui(QStringLiteral("tglParty")).setChecked(true);
        resident->SelectAccess();
        resident->ui(QStringLiteral("txtDescription")).setText(QStringLiteral("Cumpleaños"));
        // The number decides how many guests the guard sees later. The list is opened and
        // completed without entering names, and still gives three rows.
        resident->ui(QStringLiteral("txtNumPersons")).setText(QStringLiteral("3"));
        resident->ListAuthorizedPersonHandled();
        resident->CompleteListAuthorizedPersonHandled();
        resident->GetAccessCodeHandled();
        WAIT_VERIFY(!resident->currentCode.isEmpty());
        const QString code = resident->currentCode;
        resident.reset();

        logInAs(QStringLiteral("caseta@velmora.test"));
        const QImage frame = test::frameAround(test::qrPicture(code, 256));
        for (int guest = 0; guest < 3; ++guest) {
            // A new screen for each guest, so what it knows about earlier guests has to come from
            // the server and not from the visit before.
            auto guard = openAccessControl();
            FileCameraFeed camera(QList<QImage> { frame });
            guard->qrProController().setCamera(&camera);
            guard->Scan();
            QTRY_VERIFY_WITH_TIMEOUT((guard->ScanFrame(), guard->ui(QStringLiteral("pnlValidCode")).shown()), 10000);
            guard->ViewAuthorizedPersonListValidation();
            WAIT_COMPARE(guard->validationGuests().count(), 3);
            // Has nothing to check for the first guest. For the third, with guest at 2, rows 0 and
            // 1 must be locked, so nobody can be let in twice.
            for (int row = 0; row < guest; ++row)
                QVERIFY(!guard->validationGuests().item(row)(QStringLiteral("tglGuest")).enabled()); // already in
            guard->validationGuests().item(guest)(QStringLiteral("tglGuest")).setChecked(true);
            guard->SelectAuthPersonValidation(guest);
            // Different plates for each visit, PARTY-1 to PARTY-3, let the trail be checked for
            // every single entry.
            guard->ui(QStringLiteral("txtPlates")).setText(QStringLiteral("PARTY-%1").arg(guest + 1));
            guard->SaveReportCodeHandled();
            WAIT_VERIFY(guard->ui(QStringLiteral("txtPlates")).text().isEmpty());
            // The feed ends with this round of the loop and before the guard's screen does, so it
            // is taken out first.
            guard->qrProController().setCamera(nullptr);
        }
        QCOMPARE(residentColumn(code, QStringLiteral("Status")), QStringLiteral("Validado"));
        const QString trail = residentColumn(code, QStringLiteral("Tracking"));
        // All three plates must be in the trail: a later entry is added to the earlier ones and
        // does not replace them. A failure prints the whole trail.
        for (const char* plates : { "PARTY-1", "PARTY-2", "PARTY-3" })
            QVERIFY2(trail.contains(QLatin1String(plates)), qPrintable(trail));
    }
};

QTEST_MAIN(TestGateDevServer)
#include "tst_gate_devserver.moc"
