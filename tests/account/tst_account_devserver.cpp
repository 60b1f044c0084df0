// Whole account journeys against the real stand-in server, screen by screen as a newcomer goes
// through them: register, log in, register a property with the association's token and land on
// its dashboard; forget the password, log in with the temporary one, set a new one and log in
// with it; join a neighbour's home with a subtoken and see only the areas it opened; from a home
// already had, join another or register a second one.

#include "DevServer.h"
#include "PushServiceDouble.h"
#include "RecordingSceneHost.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "account/LoginController.h"
#include "account/RegisterController.h"
#include "account/TokenPropertyController.h"
#include "account/UserProfileController.h"
#include "home/DashboardController.h"
#include "state/AppDataConfig.h"
#include "state/EncryptedPreferences.h"
#include "state/PushNotificationsHandler.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;

// Drives the account screens' controllers against one server process that initTestCase() starts
// and the test functions share, with its SQLite file in a temporary folder. Because that server
// outlives each function, a journey registers an e-mail of its own or, in one case, uses a demo
// account. init() gives every function a fresh client: empty run state, the server's address and a
// clean push double. A step fills fields through ui(), calls the handler, then waits for a scene
// name in the recording host or for a panel to show. Screens pass results to each other through
// AppDataConfig::Instance() and EncryptedPreferences.
class TestAccountDevServer : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Declared after dir, so it is destroyed first and the server object is gone before the
    // temporary folder with its database is removed.
    std::unique_ptr<test::DevServer> server;
    // PushNotificationsHandler gets the address of this member, so init() assigns a new value in
    // place and cleanup() takes the pointer back.
    test::PushServiceDouble push;

    // A failed check returns from this helper only: the test is already marked as failed, but the
    // caller goes on with its next line.
    void registerAccount(const QString& name, const QString& email, const QString& password)
    {
        RegisterController screen;
        // The birthday has no entry in the field list below; opening the picker is all this helper
        // does for it.
        screen.dtBirthday().Open();
        // The password goes in twice so that the confirmation matches. The surname is fixed, since
        // no journey looks at it.
        const std::pair<const char*, QString> fields[]
            = { { "txtName", name }, { "txtLastName", QStringLiteral("Prueba") }, { "txtEmail", email },
                  { "txtPassword", password }, { "txtPassword2", password } };
        for (const auto& [field, value] : fields)
            screen.ui(QString::fromLatin1(field)).setText(value);
        screen.RegisterHandled();
        // Waits for either outcome, so a refused registration ends the wait at once and the next
        // check prints the alert's text instead of a bare timeout.
        QVERIFY(
            test::waitUntil([&] { return screen.ui(QStringLiteral("welcome")).shown() || screen.alert().shown(); }));
        QVERIFY2(!screen.alert().shown(), qPrintable(screen.alert().contentText()));
    }
    // Fills the form and presses the button, but does not wait: the answer comes later through the
    // event loop. Callers wait themselves, because a login may end in a scene or in the
    // change-password panel, and they must keep the screen alive until then.
    void logIn(LoginController& screen, const QString& email, const QString& password)
    {
        screen.ui(QStringLiteral("txtName")).setText(email);
        screen.ui(QStringLiteral("txtPassword")).setText(password);
        screen.LoginUserHandled();
    }

private slots:
    // Qt Test runs this once before the first test function, and a failure here keeps the others
    // from running without a server.
    void initTestCase()
    {
        server = std::make_unique<test::DevServer>(dir.filePath(QStringLiteral("account.sqlite")));
        QVERIFY(server->start());
    }
    // Runs before every test function. The server's address is set after freshRun(), and the
    // journeys that call freshRun() halfway repeat that order.
    void init()
    {
        test::freshRun();
        AppDataConfig::Instance()->UrlServer = server->apiUrl();
        // Drops the tags recorded by the function before, which would otherwise upset the check
        // that none were set.
        push = test::PushServiceDouble();
        PushNotificationsHandler::setService(&push);
    }
    // Qt Test calls this after a failed function too, so the handler does not hold on to the
    // double between functions.
    void cleanup() { PushNotificationsHandler::setService(nullptr); }

    // Follows one account from no home to a home, then starts a second run with the same account
    // to show that the home is kept by the server and not just by this client.
    void aNewcomerRegistersAPropertyWithTheAssociationsToken()
    {
        const QString email = QStringLiteral("pablo@velmora.test");
        registerAccount(QStringLiteral("Pablo"), email, QStringLiteral("pablo123"));

        // Created after the registration, so its list holds only what is opened from the login on
        // and can be compared whole.
        test::RecordingSceneHost host(QStringLiteral("Login"));
        {
            // The block destroys the login screen before the next one is built, as a change of
            // scene would.
            LoginController login;
            logIn(login, email, QStringLiteral("pablo123"));
            WAIT_COMPARE(host.opened, QStringList { QStringLiteral("TokenRegister") });
        }
        TokenPropertyController screen;
        screen.Start();
        screen.ui(QStringLiteral("txtToken")).setText(QStringLiteral("LPALMAS01"));
        // Only the token has been typed so far. The street arrives with the server's answer and is
        // then locked, unlike in the journey with LPALMAS02, where the address is typed by hand.
        screen.ValidatePreregisterPropertyHandled();
        WAIT_COMPARE(screen.ui(QStringLiteral("txtStreet")).text(), QStringLiteral("Calle Ficus"));
        QVERIFY(!screen.ui(QStringLiteral("txtStreet")).enabled());
        screen.ui(QStringLiteral("txtAlias")).setText(QStringLiteral("Casa Ficus"));
        // Longitude comes first, then latitude: the second number, 20.6739, is the one found below
        // as the text "20.673900", written with six decimals.
        screen.map().SetPosition(-103.4451, 20.6739);
        screen.SetImageProperty(test::aPhoto(Qt::darkCyan, QSize(32, 32)));
        screen.RegisterPropertyHanled();
        // The list already holds TokenRegister from the login, so only its last entry is compared.
        WAIT_COMPARE(host.opened.last(), QStringLiteral("Dashboard"));

        // A reference into the shared instance, not a copy, so it is used only before the
        // freshRun() further down. The null check comes before the first access through it.
        const auto& property = AppDataConfig::Instance()->CurrentProperty;
        QVERIFY(property);
        QCOMPARE(property->Name, QStringLiteral("Casa Ficus"));
        QVERIFY(property->IsOwner);
        QCOMPARE(property->Association().Name, QStringLiteral("Residencial Las Palmas"));
        QCOMPARE(property->Latitude, QStringLiteral("20.673900"));
        QVERIFY(!property->Image.isEmpty());
        // For this run only: not stored, and no push registration yet.
        QCOMPARE(EncryptedPreferences::Read(QStringLiteral("CurrentProperty")), QString());
        QVERIFY(push.tags.isEmpty());

        DashboardController dashboard;
        dashboard.Start();
        // An owner gets all four areas; the subtoken journey checks the same four buttons and
        // finds two of them closed.
        for (const char* button : { "btnPayments", "btnFinances", "btnBooking", "btnVoting" })
            QVERIFY2(dashboard.ui(QString::fromLatin1(button)).enabled(), button);

        // The next login finds the new property itself.
        test::freshRun();
        // freshRun() starts the client anew, so the address has to be given again before the
        // login.
        AppDataConfig::Instance()->UrlServer = server->apiUrl();
        // A second recorder with an empty list, so the comparison below sees nothing of the first
        // run.
        test::RecordingSceneHost again(QStringLiteral("Login"));
        LoginController login;
        logIn(login, email, QStringLiteral("pablo123"));
        // The same account went to TokenRegister the first time; now that it has a home it goes
        // straight to the dashboard.
        WAIT_COMPARE(again.opened, QStringList { QStringLiteral("Dashboard") });
        QCOMPARE(AppDataConfig::Instance()->CurrentProperty->Name, QStringLiteral("Casa Ficus"));
    }

    void aForgottenPasswordIsReplacedThroughTheForcedChange()
    {
        const QString email = QStringLiteral("olvidadiza@velmora.test");
        registerAccount(QStringLiteral("Inés"), email, QStringLiteral("primera1"));

        test::RecordingSceneHost host(QStringLiteral("Login"));
        LoginController login;
        login.ShowForgotPassword();
        login.ui(QStringLiteral("txtEmailForgot")).setText(email);
        login.ForgotPasswordHandled();
        WAIT_VERIFY(login.ui(QStringLiteral("successForgot")).shown());
        // The address in the pattern keeps lines for other accounts of the shared server from
        // matching, and \S+ ends the password at the first white space.
        const QRegularExpression line(QStringLiteral("temporary password for olvidadiza@velmora\\.test: (\\S+)"));
        QRegularExpressionMatch match;
        // The console is read anew on each try, as the line may come after the screen reports
        // success. The assignment inside the condition keeps the match for use after the wait.
        QVERIFY(test::waitUntil([&] { return (match = line.match(server->console())).hasMatch(); }));
        const QString temporary = match.captured(1);

        logIn(login, email, temporary);
        WAIT_VERIFY(login.ui(QStringLiteral("pnlChangePassword")).shown());
        // The login was accepted, yet no scene may open while the new password is still due.
        QVERIFY(host.opened.isEmpty());
        login.ui(QStringLiteral("txtNewPassword")).setText(QStringLiteral("segunda2"));
        login.ui(QStringLiteral("txtNewPassword2")).setText(QStringLiteral("segunda2"));
        login.ChangePasswordHandled();
        WAIT_VERIFY(login.ui(QStringLiteral("successChangedPassword")).shown());
        QVERIFY2(!login.alert().shown(), qPrintable(login.alert().contentText()));
        // Changing the password does not log the person in, so the new one has to be typed in a
        // login of its own.
        QCOMPARE(EncryptedPreferences::Read(QStringLiteral("Logged")), QStringLiteral("False"));

        login.CloseChangePassword();
        logIn(login, email, QStringLiteral("segunda2"));
        // The list has exactly one entry, which also shows that nothing was opened during the
        // reset and the change.
        WAIT_COMPARE(host.opened, QStringList { QStringLiteral("TokenRegister") });
        QCOMPARE(AppDataConfig::Instance()->CurrentProfileUser->Status, QStringLiteral("Active"));
        QCOMPARE(EncryptedPreferences::Read(QStringLiteral("Logged")), QStringLiteral("True"));
    }

    // Someone who knows the e-mail asks for a reset: the owner logging in with his own password is
    // not asked for a new one; whoever logs in with the temporary one is, and may leave instead.
    void onlyTheTemporaryPasswordAsksForANewOne()
    {
        const QString email = QStringLiteral("duena@velmora.test");
        registerAccount(QStringLiteral("Sofía"), email, QStringLiteral("propia12"));
        test::RecordingSceneHost host(QStringLiteral("Login"));
        // Held by pointer so that the screen can be replaced by a new one while the test goes on.
        auto login = std::make_unique<LoginController>();
        login->ShowForgotPassword();
        login->ui(QStringLiteral("txtEmailForgot")).setText(email);
        login->ForgotPasswordHandled();
        WAIT_VERIFY(login->ui(QStringLiteral("successForgot")).shown());
        const QRegularExpression line(QStringLiteral("temporary password for duena@velmora\\.test: (\\S+)"));
        QRegularExpressionMatch match;
        // The temporary password is captured here but left aside until the owner's own password
        // has been tried with the reset still pending.
        QVERIFY(test::waitUntil([&] { return (match = line.match(server->console())).hasMatch(); }));

        logIn(*login, email, QStringLiteral("propia12"));
        WAIT_COMPARE(host.opened, QStringList { QStringLiteral("TokenRegister") });
        QVERIFY(!login->ui(QStringLiteral("pnlChangePassword")).shown());
        QCOMPARE(EncryptedPreferences::Read(QStringLiteral("Logged")), QStringLiteral("True"));

        // Starts a new run so that the login just remembered plays no part in the one with the
        // temporary password.
        test::freshRun();
        AppDataConfig::Instance()->UrlServer = server->apiUrl();
        test::RecordingSceneHost again(QStringLiteral("Login"));
        login = std::make_unique<LoginController>();
        logIn(*login, email, match.captured(1));
        WAIT_VERIFY(login->ui(QStringLiteral("pnlChangePassword")).shown());
        login->CancelChangePassword();
        // Compared without waiting: leaving opens the Login scene before CancelChangePassword()
        // returns.
        QCOMPARE(again.opened, QStringList { QStringLiteral("Login") });
        QCOMPARE(EncryptedPreferences::Read(QStringLiteral("Logged")), QStringLiteral("False"));

        // Left that way, the own password still opens the account, with no change asked.
        login = std::make_unique<LoginController>();
        logIn(*login, email, QStringLiteral("propia12"));
        // The last entry is still Login from the cancel, so this passes only once the new login
        // has opened its scene.
        WAIT_COMPARE(again.opened.last(), QStringLiteral("TokenRegister"));
        QVERIFY(!login->ui(QStringLiteral("pnlChangePassword")).shown());
        QCOMPARE(AppDataConfig::Instance()->CurrentProfileUser->Status, QStringLiteral("Active"));
    }

    // The subtoken used here opens payments and voting but not finances or booking, so the four
    // checks at the end cover both the open and the closed case.
    void aSecondPersonJoinsWithASubtokenAndSeesOnlyTheOpenedAreas()
    {
        const QString email = QStringLiteral("elena.hermana@velmora.test");
        registerAccount(QStringLiteral("Elena"), email, QStringLiteral("elena123"));

        test::RecordingSceneHost host(QStringLiteral("Login"));
        {
            LoginController login;
            logIn(login, email, QStringLiteral("elena123"));
            WAIT_COMPARE(host.opened, QStringList { QStringLiteral("TokenRegister") });
        }
        TokenPropertyController screen;
        screen.Start();
        // Without a home the subtoken form has to be opened by hand; for a person who has one,
        // Start() goes to it directly, as the next journey shows.
        screen.ViewRegisterSubtoken();
        screen.ui(QStringLiteral("txtSubtoken")).setText(QStringLiteral("OLIVO-7K2M"));
        screen.RegisterSubtokenHandled();
        WAIT_COMPARE(host.opened.last(), QStringLiteral("Dashboard"));
        const auto& property = AppDataConfig::Instance()->CurrentProperty;
        QCOMPARE(property->Name, QStringLiteral("Casa Olivo"));
        // Joining gives the use of the home but not its ownership.
        QVERIFY(!property->IsOwner);

        DashboardController dashboard;
        dashboard.Start();
        QVERIFY(dashboard.ui(QStringLiteral("btnPayments")).enabled());
        QVERIFY(dashboard.ui(QStringLiteral("btnVoting")).enabled());
        QVERIFY(!dashboard.ui(QStringLiteral("btnFinances")).enabled());
        QVERIFY(!dashboard.ui(QStringLiteral("btnBooking")).enabled());
    }

    // From the dashboard's menu a person who has a home joins a neighbour's with a subtoken, then
    // goes back from the subtoken form to register a home of his own with the association's token.
    void aPersonWithAHomeJoinsAnotherAndRegistersASecond()
    {
        test::RecordingSceneHost host(QStringLiteral("Login"));
        {
            LoginController login;
            // A demo account that already has a home, so there is nothing to register and the
            // login goes to the dashboard.
            logIn(login, QStringLiteral("tesorero@velmora.test"), test::demoPassword());
            WAIT_COMPARE(host.opened, QStringList { QStringLiteral("Dashboard") });
        }
        QCOMPARE(AppDataConfig::Instance()->CurrentProperty->Name, QStringLiteral("Casa Nogal"));
        // Each call builds a dashboard of its own and destroys it before the token screen exists.
        // A failed comparison inside leaves the lambda only, not the test.
        const auto throughTheMenu = [&] {
            DashboardController dashboard;
            dashboard.Start();
            dashboard.RegisterSubtoken();
            QCOMPARE(host.opened.last(), QStringLiteral("TokenRegister"));
        };

        throughTheMenu();
        {
            TokenPropertyController screen;
            // Read by name through the meta-object: a missing property would give an invalid
            // value, which counts as false and fails here. It is checked before Start(), so the
            // constructor alone has to make it true.
            QVERIFY(screen.property("hasProperty").toBool());
            screen.Start();
            QCOMPARE(screen.currentSection(), QStringLiteral("RegisterSubtoken"));
            screen.ui(QStringLiteral("txtSubtoken")).setText(QStringLiteral("RNT8-H3KD"));
            screen.RegisterSubtokenHandled();
            // The dashboard was opened before, but throughTheMenu() left TokenRegister as the last
            // entry, so an old one cannot satisfy this wait.
            WAIT_COMPARE(host.opened.last(), QStringLiteral("Dashboard"));
            QVERIFY2(!screen.alert().shown(), qPrintable(screen.alert().contentText()));
        }
        // The home just joined becomes the current one in place of Casa Nogal.
        QCOMPARE(AppDataConfig::Instance()->CurrentProperty->Name, QStringLiteral("Casa Olivo"));
        QVERIFY(!AppDataConfig::Instance()->CurrentProperty->IsOwner);

        throughTheMenu();
        {
            TokenPropertyController screen;
            screen.Start();
            screen.Return(); // from the subtoken form to the token form
            QCOMPARE(screen.currentSection(), QStringLiteral("Main"));
            // Here the address is typed with no validation of the token first. The values go
            // through fromUtf8 below because of their accents, while the field names are plain
            // ASCII.
            const std::pair<const char*, const char*> fields[]
                = { { "txtToken", "LPALMAS02" }, { "txtAlias", "Casa Tabachín" }, { "txtStreet", "Calle Tabachín" },
                      { "txtNumExt", "12" }, { "txtZipCode", "45110" } };
            for (const auto& [field, value] : fields)
                screen.ui(QString::fromLatin1(field)).setText(QString::fromUtf8(value));
            screen.RegisterPropertyHanled();
            WAIT_COMPARE(host.opened.last(), QStringLiteral("Dashboard"));
            QVERIFY2(!screen.alert().shown(), qPrintable(screen.alert().contentText()));
        }
        QCOMPARE(AppDataConfig::Instance()->CurrentProperty->Name, QStringLiteral("Casa Tabachín"));
        QVERIFY(AppDataConfig::Instance()->CurrentProperty->IsOwner);

        // The dashboard's list of homes has all three.
        DashboardController dashboard;
        dashboard.Start();
        dashboard.ShowPropertyInfo();
        // The rows arrive after the call, so the count is waited for before the names are read.
        WAIT_COMPARE(dashboard.properties().count(), 3);
        QStringList names;
        for (int row = 0; row < dashboard.properties().count(); ++row)
            names << dashboard.properties().item(row)(QStringLiteral("Property")).text();
        // Sorted so that the test does not depend on the order of the rows.
        names.sort();
        QCOMPARE(names, (QStringList { "Casa Nogal", "Casa Olivo", "Casa Tabachín" }));
        // InternalSection lives in the shared instance, beyond the life of these screens, so it is
        // emptied before the next function.
        AppDataConfig::Instance()->InternalSection.clear();
    }

    // One save carries two changes with different fates: the phone is taken over at once, while
    // the form goes back to the old e-mail.
    void theProfileIsSavedAndANewEmailAwaitsConfirmation()
    {
        const QString email = QStringLiteral("perfil.e2e@velmora.test");
        registerAccount(QStringLiteral("Rocío"), email, QStringLiteral("rocio123"));
        test::RecordingSceneHost host(QStringLiteral("Login"));
        {
            LoginController login;
            logIn(login, email, QStringLiteral("rocio123"));
            WAIT_COMPARE(host.opened, QStringList { QStringLiteral("TokenRegister") });
        }
        UserProfileController screen;
        screen.Start();
        QCOMPARE(screen.ui(QStringLiteral("txtName")).text(), QStringLiteral("Rocío"));
        screen.ui(QStringLiteral("txtPhone")).setText(QStringLiteral("3398765432"));
        screen.ui(QStringLiteral("txtEmail")).setText(QStringLiteral("rocio.nueva@velmora.test"));
        screen.UpdateUserProfileHandled();
        WAIT_VERIFY(screen.ui(QStringLiteral("emailChanged")).shown());
        // A successful save also uses the alert, so its title has to be checked to tell it from a
        // failure.
        QCOMPARE(screen.alert().titleText(), QStringLiteral("Perfil actualizado"));
        QCOMPARE(AppDataConfig::Instance()->CurrentProfileUser->Phone, QStringLiteral("3398765432"));
        QCOMPARE(screen.ui(QStringLiteral("txtEmail")).text(), email); // until the new one is confirmed
    }
};

// A QCoreApplication is enough, since the controllers are driven without a window. The moc file is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestAccountDevServer)
#include "tst_account_devserver.moc"
