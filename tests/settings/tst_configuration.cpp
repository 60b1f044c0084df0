// The settings screen: the profile summary, the edit-property button, the profile picture
// through the cropper, the personal access code and its QR, the support page and the sections'
// back action.

#include "AddressOpenerDouble.h"
#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "net/Form.h"
#include "settings/ConfigurationController.h"
#include "sharing/ExternalAddress.h"
#include "state/AppDataConfig.h"
#include "state/EncryptedPreferences.h"
#include "time/Clock.h"
#include "ui/ThemeMode.h"
#include "json/Json.h"

#include <QtTest>

using namespace velmora;
using test::envelope;

namespace {

// Just the ownership and the picture switch vary. The property id 5 is the value that the code
// requests are later expected to carry as PropertyId.
NeighborProperty aProperty(bool owner, const QString& dashboardImage = QString())
{
    NeighborProperty p;
    p.Id = 5;
    p.Name = QStringLiteral("Casa Olivo");
    p.IsOwner = owner;
    AssociationNeighbor a;
    a.Id = 7;
    a.EnabledImageDashboard = dashboardImage;
    p.Assocation = a;
    return p;
}

// Passing std::nullopt logs in a user without a property. The access code is stored without its
// issue date, so a test that needs a dated code sets AccessCodeDate after this call.
void logIn(const std::optional<NeighborProperty>& property, const QString& accessCode = QString())
{
    ProfileUserNeighbor user;
    user.Id = 42;
    user.Name = QStringLiteral("Lucía");
    user.LastName = QStringLiteral("Hernández");
    user.Email = QStringLiteral("lucia@example.org");
    user.Phone = QStringLiteral("3312345601");
    user.BirthDay = QDateTime(QDate(1986, 3, 14), QTime(0, 0));
    user.AccessCode = accessCode;
    AppDataConfig::Instance()->CurrentProfileUser = user;
    AppDataConfig::Instance()->CurrentProperty = property;
}

// Builds the "Profile" entry of a GetAccessCodeProfile answer, which is a JSON text carried inside
// a string. It copies the logged-in user and changes just the code and its date, so logIn() has to
// come first: the current user is dereferenced without a check.
QString profileWithCode(const QString& code, const QDateTime& issued)
{
    ProfileUserNeighbor user = *AppDataConfig::Instance()->CurrentProfileUser;
    user.AccessCode = code;
    user.AccessCodeDate = issued;
    return QString::fromUtf8(json::toJson(user));
}

QByteArray png(QColor color)
{
    QImage picture(6, 6, QImage::Format_RGB32);
    picture.fill(color);
    return Form::EncodePng(picture);
}

} // namespace

// QtTest runs init() and cleanup() around every data row, so each row has its own server, host and
// fresh run. A slot ending in _data supplies the rows for the slot of the same name. The screens
// are local to the tests and are therefore destroyed before cleanup() releases the host and the
// server.
class TestConfiguration : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LoopbackServer> server;
    std::unique_ptr<test::RecordingSceneHost> host;

    // The summary labels are already filled when this returns, so logIn() and any change to the
    // logged-in user that the summary should show belong before the call.
    std::unique_ptr<ConfigurationController> open()
    {
        auto screen = std::make_unique<ConfigurationController>();
        host->controller = screen.get();
        screen->Start();
        return screen;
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
        // The manual clock is process-wide. Putting the system time back here, and not at the end
        // of a test, also covers a test that stops early at a failed check.
        Clock::useSystemTime();
        host.reset();
        server.reset();
    }

    // "Tema": the choice shows as kept, applies at once and is there for the next run.
    void theThemeChoiceAppliesAtOnceAndIsKept()
    {
        logIn(aProperty(true));
        auto screen = open();
        QCOMPARE(screen->property("themeChoice").toString(), QStringLiteral("system"));
        // The spies are attached after the screen has opened, so the counts of 1 below come from
        // SetTheme() and not from the start of the screen.
        QSignalSpy shown(screen.get(), &ConfigurationController::themeChoiceChanged);
        QSignalSpy applied(ThemeMode::Instance(), &ThemeMode::changed);
        screen->SetTheme(QStringLiteral("dark"));
        QCOMPARE(shown.count(), 1);
        QCOMPARE(applied.count(), 1);
        QVERIFY(ThemeMode::Instance()->dark());
        // The screen is destroyed while the singletons it worked with still exist; only then is
        // the registry reset, and the login is repeated for the new run.
        screen.reset();
        SingletonRegistry::resetAll(); // a new run, with the same preferences folder
        logIn(aProperty(true));
        QCOMPARE(open()->property("themeChoice").toString(), QStringLiteral("dark"));
    }

    void theSummaryShowsTheUserAndTheProperty()
    {
        logIn(aProperty(true));
        auto screen = open();
        QCOMPARE(screen->currentSection(), QStringLiteral("Configuration"));
        QCOMPARE(screen->ui(QStringLiteral("lblNameNeighbor")).text(), QStringLiteral("Lucía Hernández"));
        QCOMPARE(screen->ui(QStringLiteral("lblNameProperty")).text(), QStringLiteral("Casa Olivo"));
        QCOMPARE(screen->ui(QStringLiteral("lblPropertyActive")).text(), QStringLiteral("Casa Olivo"));
        QCOMPARE(screen->ui(QStringLiteral("lblBirthday")).text(), QStringLiteral("14 mar 1986"));
        QCOMPARE(screen->ui(QStringLiteral("lblEmail")).text(), QStringLiteral("lucia@example.org"));
        QCOMPARE(screen->ui(QStringLiteral("lblPhone")).text(), QStringLiteral("3312345601"));
        QVERIFY(screen->ui(QStringLiteral("lblVersion")).text().startsWith(QStringLiteral("Versión ")));
        // The loop passes the overlay's name as the failure message, since the line number alone
        // would not tell which of the eight panels was open.
        for (const char* overlay : { "pnlPrivacy", "pnlAddSelect", "pnlFormStaff", "pnlFormVehicle", "pnlFormPet",
                 "pnlMoreInfo", "pnlShareQR", "pnlProfileQR" })
            QVERIFY2(!screen->ui(QString::fromLatin1(overlay)).shown(), overlay);
    }

    void onlyTheOwnerEditsTheProperty_data()
    {
        QTest::addColumn<bool>("hasProperty");
        QTest::addColumn<bool>("owner");
        QTest::addColumn<bool>("button");
        QTest::newRow("owner") << true << true << true;
        QTest::newRow("tenant") << true << false << false;
        QTest::newRow("no property") << false << false << false;
    }
    void onlyTheOwnerEditsTheProperty()
    {
        QFETCH(bool, hasProperty);
        QFETCH(bool, owner);
        QFETCH(bool, button);
        logIn(hasProperty ? std::optional(aProperty(owner)) : std::nullopt);
        auto screen = open();
        QCOMPARE(screen->ui(QStringLiteral("btnEditProperty")).shown(), button);
        // The action is called even in the rows where the button is hidden, so the refusal is
        // checked in the method itself and not just in what the screen shows. Editing the user's
        // own profile has no such condition and opens in all three rows.
        screen->EditPropertyProfile();
        QCOMPARE(host->opened.contains(QStringLiteral("PropertyProfile")), button);
        screen->EditUserProfile();
        QCOMPARE(host->opened.last(), QStringLiteral("UserProfile"));
    }

    void theDownloadedPictureShowsWhereTheAssociationAllows_data()
    {
        QTest::addColumn<bool>("hasProperty");
        QTest::addColumn<QString>("dashboardImage");
        QTest::addColumn<bool>("shown");
        // "Association" is the one value here that keeps the downloaded picture off the screen; a
        // missing property and an empty switch both behave like "User".
        QTest::newRow("no property") << false << QString() << true;
        QTest::newRow("switch empty") << true << QString() << true;
        QTest::newRow("User") << true << QStringLiteral("User") << true;
        QTest::newRow("Association") << true << QStringLiteral("Association") << false;
    }
    void theDownloadedPictureShowsWhereTheAssociationAllows()
    {
        QFETCH(bool, hasProperty);
        QFETCH(QString, dashboardImage);
        QFETCH(bool, shown);
        logIn(hasProperty ? std::optional(aProperty(true, dashboardImage)) : std::nullopt);
        server->replyTo("lucia.png", 200, png(Qt::darkCyan));
        // Set after logIn(), which replaces the whole user, and before open(), which starts the
        // download. The address is built at run time from the server's own base.
        AppDataConfig::Instance()->CurrentProfileUser->ImageProfile = server->baseUrl() + QStringLiteral("lucia.png");
        auto screen = open();
        // The download ends later, so the test waits for the stored picture before it looks at the
        // screen. Otherwise the "Association" row would pass simply because nothing had arrived
        // yet. That row also shows that the picture is stored even where it is not displayed.
        WAIT_VERIFY(!AppDataConfig::Instance()->PictureProfile.isNull());
        QCOMPARE(screen->ui(QStringLiteral("imgProfile")).hasPicture(), shown);
    }

    void aCachedPictureIsShownWithoutDownload()
    {
        // "Association" hides a downloaded picture in the test above, yet one that is already in
        // PictureProfile is shown under the same setting.
        logIn(aProperty(true, QStringLiteral("Association")));
        QImage cached(4, 4, QImage::Format_RGB32);
        cached.fill(Qt::red);
        AppDataConfig::Instance()->PictureProfile = cached;
        AppDataConfig::Instance()->CurrentProfileUser->ImageProfile = server->baseUrl() + QStringLiteral("lucia.png");
        auto screen = open();
        QCOMPARE(screen->ui(QStringLiteral("imgProfile")).picture(), cached);
        QCOMPARE(server->requestCount("lucia.png"), 0);
    }

    void theCroppedPictureIsUploaded_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("cutterOpen");
        QTest::addColumn<int>("alertType");
        QTest::addColumn<QString>("alertTitle");
        // An alertType of -1 means that no alert is expected. A 200 answer closes the cutter
        // whatever its type, even the unknown one, which raises no alert; the 503 leaves it open,
        // also without an alert. Only "Success" stores the picture.
        QTest::newRow("success") << 200 << envelope(QStringLiteral("Success")) << true << false << -1 << QString();
        QTest::newRow("warning") << 200
                                 << envelope(QStringLiteral("Warnning"), QStringLiteral("La imagen no es válida"))
                                 << false << false << 1 << QStringLiteral("No se ha subido la imágen de perfil");
        QTest::newRow("error") << 200 << envelope(QStringLiteral("Error"), QStringLiteral("Sin espacio")) << false
                               << false << 2 << QStringLiteral("Error al actualizar el usuario");
        QTest::newRow("other type") << 200 << envelope(QStringLiteral("Otro")) << false << false << -1 << QString();
        QTest::newRow("network failure") << 503 << QByteArray("busy") << false << true << -1 << QString();
    }
    void theCroppedPictureIsUploaded()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(bool, stored);
        QFETCH(bool, cutterOpen);
        QFETCH(int, alertType);
        QFETCH(QString, alertTitle);
        logIn(aProperty(true));
        server->replyTo("UploadImageUser", status, answer);
        auto screen = open();
        // The grey picture stands for the one shown before the upload. A row that must not store
        // can then check that the screen still holds exactly this image, and the success row that
        // it no longer does.
        QImage old(4, 4, QImage::Format_RGB32);
        old.fill(Qt::gray);
        screen->ui(QStringLiteral("imgProfile")).setPicture(old);
        // UploadImageUser() is called directly and not through the cropper, so the cutter is
        // opened by hand to make its closing visible.
        screen->ui(QStringLiteral("pnlUserCutter")).show();
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::darkCyan);
        // Has to be registered before the upload begins. QtTest fails a test whose expected
        // message never comes, so it is limited to the failing row; "busy" in the pattern is that
        // row's response body.
        if (status >= 400)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Response: busy error: ")));
        screen->UploadImageUser(picture);
        // Read straight after the call, while the request is still pending. The loader hiding
        // again is then the sign that the answer has been handled, and the checks below depend on
        // that wait.
        QCOMPARE(screen->loader().labelText(), QStringLiteral("Subiendo imagen de perfil"));
        WAIT_VERIFY(!screen->loader().shown());
        QCOMPARE(server->requests().size(), 1);
        const auto& upload = server->requests().at(0);
        QCOMPARE(upload.endpoint(), QByteArray("UploadImageUser"));
        QCOMPARE(upload.field(QStringLiteral("UserId")), QStringLiteral("42"));
        const auto part = upload.part(QStringLiteral("profile"));
        // The pointer-like result is tested first, so a missing part fails the check instead of
        // being dereferenced.
        QVERIFY(part && part->isFile());
        QCOMPARE(part->fileName, QStringLiteral("profile.png"));
        QCOMPARE(part->contentType, QByteArray("image/png"));
        QCOMPARE(!AppDataConfig::Instance()->PictureProfile.isNull(), stored);
        QCOMPARE(screen->ui(QStringLiteral("imgProfile")).picture() == old, !stored);
        QCOMPARE(screen->ui(QStringLiteral("pnlUserCutter")).shown(), cutterOpen);
        // Type is read only while the alert is shown; a hidden alert counts as -1, to match the
        // rows without one.
        QCOMPARE(screen->alert().shown() ? screen->alert().Type : -1, alertType);
        if (alertType >= 0)
            QCOMPARE(screen->alert().titleText(), alertTitle);
    }

    // The login hands back the user's last code, which the guard station refuses once its
    // validity has passed: only a live one is shown, with the time it has left.
    void aKnownCodeIsShownOnlyWhileItIsLive_data()
    {
        QTest::addColumn<int>("ageSeconds"); // how long ago it was issued; negative: no date
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("left");
        // The time left is 300 minus the age: 100 s leaves 200 s, shown as 03:20, and 299 s leaves
        // 00:01. At exactly 300 s nothing is left and the code counts as expired, so the limit
        // itself is already outside the validity.
        QTest::newRow("just issued") << 0 << true << "05:00";
        QTest::newRow("issued 100 s ago") << 100 << true << "03:20";
        QTest::newRow("one second left") << 299 << true << "00:01";
        QTest::newRow("its last second gone") << 300 << false << "";
        QTest::newRow("from yesterday") << 86400 << false << "";
        QTest::newRow("without a date") << -1 << false << "";
    }
    void aKnownCodeIsShownOnlyWhileItIsLive()
    {
        QFETCH(int, ageSeconds);
        QFETCH(bool, shown);
        QFETCH(QString, left);
        // Two minutes past midnight, so a code 300 s old dates from 23:57 on the day before. The
        // age has to come from full timestamps, not from times of day.
        const QDateTime now(QDate(2027, 1, 3), QTime(0, 2), Qt::UTC);
        Clock::useManualTime(now);
        logIn(aProperty(true), QStringLiteral("K7M2QX"));
        if (ageSeconds >= 0)
            AppDataConfig::Instance()->CurrentProfileUser->AccessCodeDate = now.addSecs(-ageSeconds);
        // The answer is scripted for the live rows too. There the empty request list proves that
        // the screen did not ask, although a new code was available.
        server->replyTo("GetAccessCodeProfile", 200,
            envelope(QStringLiteral("Success"), {},
                { { QStringLiteral("AccessCode"), QStringLiteral("P4W9RT") },
                    { QStringLiteral("Profile"), profileWithCode(QStringLiteral("P4W9RT"), now) } }));
        auto screen = open();
        // Fixes the validity that the rows are calculated with, before ViewProfileCode() starts to
        // count.
        screen->profileCode().secondsCodeProfile = 300;
        screen->ViewProfileCode();
        QCOMPARE(screen->currentSection(), QStringLiteral("ProfileQR"));
        QVERIFY(screen->ui(QStringLiteral("pnlProfileQR")).shown());
        if (shown) {
            QCOMPARE(screen->ui(QStringLiteral("lblProfileCode")).text(), QStringLiteral("K7M2QX"));
            QCOMPARE(screen->ui(QStringLiteral("lblProfileCodeTime")).text(), left);
            QCOMPARE(screen->typeEncodeQR, 0);
            // The QR may be drawn after the call returns, hence the wait. It has to land in the
            // profile's image and leave the one of the share panel empty.
            WAIT_VERIFY(screen->ui(QStringLiteral("imgProfileQR")).hasPicture());
            QVERIFY(!screen->ui(QStringLiteral("imgShareQR")).hasPicture());
            QVERIFY(server->requests().isEmpty());
            return;
        }
        // The stale code is never drawn; a new one replaces it with its full validity.
        QVERIFY(screen->ui(QStringLiteral("lblProfileCode")).text().isEmpty());
        // This check and the one above it hold only until the answer is delivered, so they must
        // stay ahead of the wait that follows.
        QVERIFY(!screen->ui(QStringLiteral("imgProfileQR")).hasPicture());
        WAIT_COMPARE(screen->ui(QStringLiteral("lblProfileCode")).text(), QStringLiteral("P4W9RT"));
        QCOMPARE(screen->ui(QStringLiteral("lblProfileCodeTime")).text(), QStringLiteral("05:00"));
        QCOMPARE(server->requests().size(), 1);
        QCOMPARE(server->requests().at(0).endpoint(), QByteArray("GetAccessCodeProfile"));
        // The issue date travels only inside the "Profile" entry, so this shows that the entry was
        // decoded and taken over, beyond the code itself.
        QCOMPARE(AppDataConfig::Instance()->CurrentProfileUser->AccessCodeDate, now);
    }

    void theCodeCountsDownAndIsRenewedWhileOnScreen()
    {
        // The code is issued 290 s earlier, at 23:53:10, and with 300 s of validity it ends at
        // 23:58:10, which gives the 00:10 expected first.
        const QDateTime now(QDate(2027, 12, 31), QTime(23, 58), Qt::UTC);
        Clock::useManualTime(now);
        logIn(aProperty(true), QStringLiteral("K7M2QX"));
        AppDataConfig::Instance()->CurrentProfileUser->AccessCodeDate = now.addSecs(-290);
        // The new code is dated 10 s after the start, the very moment at which the old one runs
        // out. The renewal therefore shows the full 05:00 and not a few seconds less.
        server->replyTo("GetAccessCodeProfile", 200,
            envelope(QStringLiteral("Success"), {},
                { { QStringLiteral("AccessCode"), QStringLiteral("P4W9RT") },
                    { QStringLiteral("Profile"), profileWithCode(QStringLiteral("P4W9RT"), now.addSecs(10)) } }));
        auto screen = open();
        screen->profileCode().secondsCodeProfile = 300;
        screen->ViewProfileCode();
        QCOMPARE(screen->ui(QStringLiteral("lblProfileCodeTime")).text(), QStringLiteral("00:10"));
        // The clock advances in milliseconds. One second leaves 00:09 and no request; the further
        // 9000 ms reach the end of the validity exactly, and that triggers the renewal.
        Clock::advance(1000);
        QCOMPARE(screen->ui(QStringLiteral("lblProfileCodeTime")).text(), QStringLiteral("00:09"));
        QVERIFY(server->requests().isEmpty());
        Clock::advance(9000);
        WAIT_COMPARE(screen->ui(QStringLiteral("lblProfileCode")).text(), QStringLiteral("P4W9RT"));
        QCOMPARE(screen->ui(QStringLiteral("lblProfileCodeTime")).text(), QStringLiteral("05:00"));
        QCOMPARE(server->requests().size(), 1);
        QCOMPARE(server->requests().at(0).field(QStringLiteral("PropertyId")), QStringLiteral("5"));

        // Closed, the code stops counting and is not renewed behind the user's back.
        screen->Return();
        QCOMPARE(screen->currentSection(), QStringLiteral("Configuration"));
        // 400 s is longer than the validity of 300 s, so a counter still running would have
        // expired and asked again. The short wait after it gives such a request time to reach the
        // server before the count is checked.
        Clock::advance(400 * 1000);
        QTest::qWait(30);
        QCOMPARE(screen->ui(QStringLiteral("lblProfileCodeTime")).text(), QStringLiteral("05:00"));
        QCOMPARE(server->requests().size(), 1);
    }

    void anUnknownCodeIsAskedFor_data()
    {
        QTest::addColumn<QString>("profileEntry");
        QTest::addColumn<bool>("stored");
        // This profile has no AccessCode of its own. The code the user ends up with must come from
        // the separate "AccessCode" entry, and taking over the profile must not erase it.
        QTest::newRow("with the profile") << QStringLiteral("{\"Id\":42,\"Name\":\"Lucía\"}") << true;
        QTest::newRow("empty profile entry") << QString() << false;
    }
    void anUnknownCodeIsAskedFor()
    {
        QFETCH(QString, profileEntry);
        QFETCH(bool, stored);
        logIn(aProperty(true));
        server->replyTo("GetAccessCodeProfile", 200,
            envelope(QStringLiteral("Success"), {},
                { { QStringLiteral("AccessCode"), QStringLiteral("P4W9RT") },
                    { QStringLiteral("Profile"), profileEntry } }));
        auto screen = open();
        screen->ViewProfileCode();
        // The section and the loader's text are read before the answer can arrive; the code label
        // needs the wait.
        QCOMPARE(screen->currentSection(), QStringLiteral("ProfileQR")); // at once, while the code is asked for
        QCOMPARE(screen->loader().labelText(), QStringLiteral("Generando código de acceso"));
        WAIT_COMPARE(screen->ui(QStringLiteral("lblProfileCode")).text(), QStringLiteral("P4W9RT"));
        const auto& request = server->requests().at(0);
        QCOMPARE(request.field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(request.field(QStringLiteral("PropertyId")), QStringLiteral("5"));
        QCOMPARE(AppDataConfig::Instance()->CurrentProfileUser->AccessCode, QStringLiteral("P4W9RT"));
        // The preferences hold the entry's text as it was received, not a new encoding of the user
        // with the code added. An empty entry is not written, though the code still reaches the
        // user in memory.
        QCOMPARE(EncryptedPreferences::Read(QStringLiteral("UserProfile")), stored ? profileEntry : QString());
        WAIT_VERIFY(screen->ui(QStringLiteral("imgProfileQR")).hasPicture());
    }

    void aRefusedCodeSaysSo()
    {
        logIn(aProperty(true));
        // The answer's message becomes the alert's text under a fixed title. The alert is of type
        // 1 here although the answer is an "Error", which gives type 2 when a picture upload is
        // refused.
        server->replyTo("GetAccessCodeProfile", 200,
            envelope(QStringLiteral("Error"), QStringLiteral("La propiedad no pertenece al usuario")));
        auto screen = open();
        screen->ViewProfileCode();
        WAIT_VERIFY(screen->alert().shown());
        QCOMPARE(screen->alert().titleText(), QStringLiteral("Código de acceso"));
        QCOMPARE(screen->alert().contentText(), QStringLiteral("La propiedad no pertenece al usuario"));
        QCOMPARE(screen->alert().Type, 1);
        QVERIFY(screen->ui(QStringLiteral("lblProfileCode")).text().isEmpty());
    }

    void theBackActionWalksUpTheSections_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("parent");
        // The three forms go back to AddSelect, where a kind of record is chosen, and ShareQR goes
        // back to the MoreInfo list. The other sections lead straight to the top one.
        QTest::newRow("privacy") << "Privacy"
                                 << "Configuration";
        QTest::newRow("add") << "AddSelect"
                             << "Configuration";
        QTest::newRow("staff form") << "FormStaff"
                                    << "AddSelect";
        QTest::newRow("vehicle form") << "FormVehicle"
                                      << "AddSelect";
        QTest::newRow("pet form") << "FormPet"
                                  << "AddSelect";
        QTest::newRow("list") << "MoreInfo"
                              << "Configuration";
        QTest::newRow("share") << "ShareQR"
                               << "MoreInfo";
        QTest::newRow("code") << "ProfileQR"
                              << "Configuration";
    }
    void theBackActionWalksUpTheSections()
    {
        QFETCH(QString, section);
        QFETCH(QString, parent);
        logIn(aProperty(true));
        auto screen = open();
        // The section is entered directly, without passing through its parent, so Return() has to
        // know the parent from the section itself and not from the path taken.
        screen->SetPanel(section);
        screen->Return();
        QCOMPARE(screen->currentSection(), parent);
        QVERIFY(!host->opened.contains(QStringLiteral("Dashboard")));
    }

    // Over the top section, the back key closes an open cropper and stays: nothing is
    // uploaded and the screen is not left.
    void theBackKeyClosesAnOpenCropperFirst()
    {
        logIn(aProperty(true));
        // Declared before the screen, so the camera double outlives it. The photo has to be in
        // place before FromCamera() asks for one, since the cutter is checked immediately after
        // that call.
        test::CameraDouble camera;
        camera.next = test::aPhoto(Qt::blue, QSize(300, 200));
        auto screen = open();
        screen->SetPanel(QStringLiteral("Configuration"));
        screen->profilePhoto().FromCamera();
        QVERIFY(screen->ui(QStringLiteral("pnlUserCutter")).shown());
        screen->Return();
        QVERIFY(!screen->ui(QStringLiteral("pnlUserCutter")).shown());
        QCOMPARE(screen->currentSection(), QStringLiteral("Configuration"));
        QVERIFY(!host->opened.contains(QStringLiteral("Dashboard")));
        QVERIFY(server->requests().isEmpty());
        // The first Return() was used up by the cutter; with it closed, the same call now leaves
        // the screen.
        screen->Return();
        QCOMPARE(host->opened.last(), QStringLiteral("Dashboard"));
    }

    void theTopSectionLeavesForTheDashboardAndClearsTheFormPictures()
    {
        logIn(aProperty(true));
        auto screen = open();
        QImage photo(4, 4, QImage::Format_RGB32);
        photo.fill(Qt::green);
        for (const char* slot : { "imgStaffLicense", "imgStaffProfile", "imgStaffRecommend", "imgVehicle", "imgPet" })
            screen->ui(QString::fromLatin1(slot)).setPicture(photo);
        // Entering the top section is what empties the five form pictures. They are checked before
        // Return(), so leaving the screen cannot be what cleared them.
        screen->SetPanel(QStringLiteral("Configuration"));
        for (const char* slot : { "imgStaffLicense", "imgStaffProfile", "imgStaffRecommend", "imgVehicle", "imgPet" })
            QVERIFY2(!screen->ui(QString::fromLatin1(slot)).hasPicture(), slot);
        screen->Return();
        QCOMPARE(host->opened.last(), QStringLiteral("Dashboard"));
    }

    void supportOpensOnlyWebAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        // The scheme decides, not the host: plain http to a loopback address is opened as well,
        // while file and javascript addresses are refused.
        QTest::newRow("https") << QStringLiteral("https://velmora.example/Support") << true;
        QTest::newRow("http") << QStringLiteral("http://127.0.0.1:8720/Support") << true;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
    }
    void supportOpensOnlyWebAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        test::RecordingAddressOpener opener;
        // A reference and not a copy, so it also shows the addresses recorded after this point.
        const QList<QUrl>& seen = opener.opened;
        logIn(aProperty(true));
        auto screen = open();
        screen->urlSupport = address;
        // Only the refused rows expect the warning. As QtTest fails when an expected message is
        // missing, this also checks that a refusal is logged and not silent.
        if (!opened)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Refused to open")));
        screen->Support();
        QCOMPARE(seen.size(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(seen.at(0), QUrl(address));
    }
};

// Supplies main() for the test program. The moc file is included after it because the Q_OBJECT
// class is defined in this source and not in a header.
QTEST_MAIN(TestConfiguration)
#include "tst_configuration.moc"
