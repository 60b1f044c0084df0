// The user's profile screen, checked on the wire against a scripted loopback server: the form
// filled from the session (the birthday's own day in any time zone), what a save sends, the
// order of its checks, and the answers, "Updated-Email" among them.

#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestEnvironment.h"

#include "account/UserProfileController.h"
#include "state/AppDataConfig.h"
#include "state/EncryptedPreferences.h"

#include <QtTest>

#include <ctime>

using namespace velmora;
using test::envelope;

namespace {

// Serves both as the signed-in user of every test and as the base of the profiles the server
// answers with. The accented names go through the form and the request as UTF-8, and the empty
// phone stands for a field the user never filled in.
ProfileUserNeighbor lucia()
{
    ProfileUserNeighbor u;
    u.Id = 42;
    u.Name = QStringLiteral("Lucía");
    u.LastName = QStringLiteral("Hernández Ruiz");
    u.Email = QStringLiteral("residente@velmora.test");
    u.Phone = QString();
    // Midnight UTC: a day earlier on the clocks of the Americas.
    u.BirthDay = QDateTime(QDate(1986, 3, 14), QTime(0, 0), Qt::UTC);
    return u;
}

// The profile travels as JSON text inside a string field of the envelope, not as a nested object,
// so it is encoded twice. `message` is what tells a plain save from an "Updated-Email" one; the
// type is "Success" in both.
QByteArray profileAnswer(const QString& message, const ProfileUserNeighbor& profile)
{
    return envelope(QStringLiteral("Success"), message,
        { { QStringLiteral("Profile"), QString::fromUtf8(json::toJson(profile)) } });
}

} // namespace

// Each test gets its own server, scene host and session from init(), scripts the reply it needs,
// and only then builds its controller. The controller is a local of the test, so it is gone before
// cleanup() takes the host and the server away.
class TestUserProfile : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LoopbackServer> server;
    // Its `opened` list holds the scenes asked for, in order, which is how the log-out tests see
    // the way back to "Login".
    std::unique_ptr<test::RecordingSceneHost> host;
    QByteArray previousZone;

private slots:
    void initTestCase()
    {
        previousZone = qgetenv("TZ");
        // Mexico City was six hours behind UTC in 1986, so the stored birthday, 14 March at 00:00
        // UTC, reads 13 March 18:00 on its clocks. Code that took the day from local time would
        // show the 13th and send 13/03/1986, and the date checks below would fail.
        qputenv("TZ", "America/Mexico_City");
        // Changing the environment alone is not enough: tzset() makes the C library read TZ again.
        tzset();
    }
    void cleanupTestCase()
    {
        // qgetenv() gives an empty array for a variable that is not set. Writing that back would
        // leave TZ set but empty, which is not the same as having no TZ, so it is removed instead.
        if (previousZone.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", previousZone);
        tzset();
    }
    void init()
    {
        test::freshRun();
        server = std::make_unique<test::LoopbackServer>();
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("UserProfile"));
        AppDataConfig* config = AppDataConfig::Instance();
        // The server is new for each test, so its address has to be stored again before a
        // controller sends anything. The user is stored again too, because a save replaces it and
        // a log-out clears it.
        config->UrlServer = server->baseUrl();
        config->CurrentProfileUser = lucia();
        server->replyTo("UnlinkUser", 200, envelope(QStringLiteral("Success")));
    }
    void cleanup()
    {
        host.reset();
        server.reset();
    }

    void openingFillsTheFormFromTheSession()
    {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        AppDataConfig::Instance()->PictureProfile = picture;
        UserProfileController screen;
        // Shown on purpose before Start(), so that the check further down proves Start() hides the
        // notice and does not merely find it hidden from the beginning.
        screen.ui(QStringLiteral("emailChanged")).show();
        screen.Start();
        screen.dtBirthday().Open(); // what the view does once built: the stored birthday stays
        QVERIFY(!screen.ui(QStringLiteral("emailChanged")).shown());
        QCOMPARE(screen.ui(QStringLiteral("txtName")).text(), QStringLiteral("Lucía"));
        QCOMPARE(screen.ui(QStringLiteral("txtLastName")).text(), QStringLiteral("Hernández Ruiz"));
        QCOMPARE(screen.ui(QStringLiteral("txtEmail")).text(), QStringLiteral("residente@velmora.test"));
        QCOMPARE(screen.ui(QStringLiteral("txtPhone")).text(), QString());
        QCOMPARE(screen.dtBirthday().dateTimeValue().date(), QDate(1986, 3, 14));
        QVERIFY(screen.ui(QStringLiteral("imgProfile")).hasPicture());
    }

    void savingWithoutChangesSendsTheSameValues()
    {
        server->replyTo("UpdateProfileUser", 200, profileAnswer(QStringLiteral("Perfil actualizado"), lucia()));
        UserProfileController screen;
        screen.Start();
        screen.UpdateUserProfileHandled();
        // Read before waiting for the server, so the loader's text must already be set when the
        // save call returns.
        QCOMPARE(screen.loader().TextLoad, QStringLiteral("Guardando"));
        QVERIFY(server->waitForRequests(1));
        const auto& request = server->requests().at(0);
        QCOMPARE(request.endpoint(), QByteArray("UpdateProfileUser"));
        // Names, values and order must all match. The birthday goes out as day/month/year with
        // leading zeros, and the empty phone is still sent as a part of its own: six parts, not
        // five.
        const QList<std::pair<QString, QString>> expected { { QStringLiteral("userId"), QStringLiteral("42") },
            { QStringLiteral("name"), QStringLiteral("Lucía") },
            { QStringLiteral("lastname"), QStringLiteral("Hernández Ruiz") },
            { QStringLiteral("birthday"), QStringLiteral("14/03/1986") },
            { QStringLiteral("email"), QStringLiteral("residente@velmora.test") },
            { QStringLiteral("phone"), QString() } };
        // Comparing the sizes first ends the test on a mismatch, so the loop can't index past the
        // parts received.
        QCOMPARE(request.parts.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(request.parts.at(i).name, expected.at(i).first);
            QCOMPARE(request.parts.at(i).text(), expected.at(i).second);
        }
        WAIT_VERIFY(screen.alert().shown());
        QCOMPARE(screen.alert().titleText(), QStringLiteral("Perfil actualizado"));
        QCOMPARE(screen.alert().contentText(), QStringLiteral("Se han guardado los cambios"));
        // The alert types seen in these tests are 0 for a success, 1 for a warning or an
        // incomplete form, and 2 for an error.
        QCOMPARE(screen.alert().Type, 0);
        QVERIFY(!screen.ui(QStringLiteral("emailChanged")).shown());
    }

    // The rows leave later checks failing as well, so the text shown tells which check ran first.
    // With "txtName" emptied, the birthday is 31 February and the e-mail is "mal", yet the alert
    // must speak of the empty field. A row that broke only one rule would say nothing about the
    // order.
    void theFirstFailingCheckShows_data()
    {
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<bool>("badBirthday");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("content");
        const QString all = QStringLiteral("Debes completar todos los campos");
        QTest::newRow("name") << "txtName" << true << "mal" << all;
        QTest::newRow("last name") << "txtLastName" << true << "mal" << all;
        QTest::newRow("e-mail") << "txtEmail" << true << "" << all;
        // An empty first column means that no field is emptied. Here both the birthday and the
        // e-mail are wrong, and the birthday must win.
        QTest::newRow("birthday before e-mail") << "" << true << "mal"
                                                << "La fecha de nacimiento es incorrecta";
        // Only the e-mail is wrong here: "lucia@velmora" has an @ but no dot in its domain.
        QTest::newRow("e-mail rule") << "" << false << "lucia@velmora"
                                     << "El correo no tiene el formato correcto";
    }
    void theFirstFailingCheckShows()
    {
        QFETCH(QString, emptied);
        QFETCH(bool, badBirthday);
        QFETCH(QString, email);
        QFETCH(QString, content);
        UserProfileController screen;
        screen.Start();
        if (!emptied.isEmpty())
            screen.ui(emptied).setText(QString());
        // An empty e-mail column means "leave the field alone", so the "e-mail" row keeps the
        // field that was emptied just above, while the other rows type their address over the
        // session's.
        if (!email.isEmpty())
            screen.ui(QStringLiteral("txtEmail")).setText(email);
        if (badBirthday) {
            // Starts from a real date in February and then moves only the day to 31. SetDatetime()
            // puts the picked parts together, and IsValidDate() confirms that the form really
            // holds an impossible date before the save is tried.
            screen.dtBirthday().SetCustomDate(QDate(1986, 2, 28));
            screen.dtBirthday().dayPicker()->SelectValue(31); // 31 February
            screen.dtBirthday().SetDatetime();
            QVERIFY(!screen.dtBirthday().IsValidDate());
        }
        screen.UpdateUserProfileHandled();
        // No waiting here: the checks run inside the save call, so the alert must be up when it
        // returns.
        QVERIFY(screen.alert().shown());
        QCOMPARE(screen.alert().titleText(), QStringLiteral("Formulario incompleto"));
        QCOMPARE(screen.alert().contentText(), content);
        QCOMPARE(screen.alert().Type, 1);
        // Runs the event loop for 30 ms, so that a request sent by mistake has time to reach the
        // server. Without it the list would be empty simply because nothing had been delivered
        // yet.
        QTest::qWait(30);
        QVERIFY(server->requests().isEmpty());
    }

    void anUpdatedEmailShowsTheNoticeAndTheNewProfileFillsTheForm()
    {
        // The answer carries the new phone but still the old e-mail, so the two fields must end
        // differently: the phone as typed, the e-mail back to the session's.
        ProfileUserNeighbor updated = lucia();
        updated.Phone = QStringLiteral("3312345601");
        server->replyTo("UpdateProfileUser", 200, profileAnswer(QStringLiteral("Updated-Email"), updated));
        UserProfileController screen;
        screen.Start();
        screen.ui(QStringLiteral("txtEmail")).setText(QStringLiteral("lucia@velmora.test"));
        screen.ui(QStringLiteral("txtPhone")).setText(QStringLiteral("3312345601"));
        screen.UpdateUserProfileHandled();
        WAIT_VERIFY(screen.ui(QStringLiteral("emailChanged")).shown());
        QVERIFY(screen.alert().shown());
        QCOMPARE(screen.alert().titleText(), QStringLiteral("Perfil actualizado"));
        QCOMPARE(screen.alert().Type, 0);
        QCOMPARE(AppDataConfig::Instance()->CurrentProfileUser->Phone, QStringLiteral("3312345601"));
        // The form shows what the server keeps: the old e-mail until the new one is confirmed.
        QCOMPARE(screen.ui(QStringLiteral("txtEmail")).text(), QStringLiteral("residente@velmora.test"));
    }

    void refusalsOfTheSave_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("alertType");
        // "Warnning" is a value on the wire and goes out exactly as spelled; the user sees the
        // title and the server's message instead.
        QTest::newRow("warning") << "Warnning"
                                 << "No se ha creado el usuario" << 1;
        QTest::newRow("error") << "Error"
                               << "Error al crear el usuario" << 2;
    }
    void refusalsOfTheSave()
    {
        QFETCH(QString, type);
        QFETCH(QString, title);
        QFETCH(int, alertType);
        server->replyTo("UpdateProfileUser", 200, envelope(type, QStringLiteral("El correo ya está registrado")));
        UserProfileController screen;
        screen.Start();
        // The typed name differs from the session's, so a refusal can be checked on both sides:
        // the form keeps "Lucy" for another try, and the session keeps "Lucía".
        screen.ui(QStringLiteral("txtName")).setText(QStringLiteral("Lucy"));
        screen.UpdateUserProfileHandled();
        WAIT_VERIFY(screen.alert().shown());
        QCOMPARE(screen.alert().titleText(), title);
        QCOMPARE(screen.alert().contentText(), QStringLiteral("El correo ya está registrado"));
        QCOMPARE(screen.alert().Type, alertType);
        QCOMPARE(screen.ui(QStringLiteral("txtName")).text(), QStringLiteral("Lucy"));
        QCOMPARE(AppDataConfig::Instance()->CurrentProfileUser->Name, QStringLiteral("Lucía"));
    }

    void thePasswordChangeChecks_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<QString>("content");
        // Each row breaks one rule only. "abc12" is repeated correctly but has five characters;
        // "abc123" has six, enough to pass the length check, and differs from its repetition in
        // the last one.
        QTest::newRow("short") << "abc12"
                               << "abc12"
                               << "Escribe la nueva contraseña";
        QTest::newRow("differ") << "abc123"
                                << "abc124"
                                << "Las contraseñas no coinciden";
    }
    void thePasswordChangeChecks()
    {
        QFETCH(QString, password);
        QFETCH(QString, repeated);
        QFETCH(QString, content);
        UserProfileController screen;
        screen.Start();
        screen.ViewChangePassword();
        screen.ui(QStringLiteral("txtNewPassword")).setText(password);
        screen.ui(QStringLiteral("txtNewPassword2")).setText(repeated);
        screen.ChangePasswordHandled();
        QCOMPARE(screen.alert().titleText(), QStringLiteral("Nueva contraseña"));
        QCOMPARE(screen.alert().contentText(), content);
        QTest::qWait(30);
        QVERIFY(server->requests().isEmpty());
    }

    void aChangedPasswordEndsTheStoredLogin()
    {
        server->replyTo("ChangePassword", 200, envelope(QStringLiteral("Success")));
        // Starts as "True" so that the "False" read at the end can only come from the password
        // change. It is read before LogOut(), which therefore can't be what wrote it.
        EncryptedPreferences::Write(QStringLiteral("Logged"), QStringLiteral("True"));
        UserProfileController screen;
        screen.Start();
        screen.ViewChangePassword();
        QVERIFY(screen.ui(QStringLiteral("pnlChangePassword")).shown());
        screen.ui(QStringLiteral("txtNewPassword")).setText(QStringLiteral("otra1234"));
        screen.ui(QStringLiteral("txtNewPassword2")).setText(QStringLiteral("otra1234"));
        screen.ChangePasswordHandled();
        QVERIFY(server->waitForRequests(1));
        QCOMPARE(server->requests().at(0).endpoint(), QByteArray("ChangePassword"));
        QCOMPARE(server->requests().at(0).field(QStringLiteral("password")), QStringLiteral("otra1234"));
        QCOMPARE(server->requests().at(0).field(QStringLiteral("idUser")), QStringLiteral("42"));
        WAIT_VERIFY(screen.ui(QStringLiteral("pnlPasswordChanged")).shown());
        QVERIFY(!screen.ui(QStringLiteral("pnlChangePassword")).shown());
        QCOMPARE(EncryptedPreferences::Read(QStringLiteral("Logged")), QStringLiteral("False"));
        screen.LogOut();
        // The whole list is compared, so the password change itself must not have opened a scene:
        // "Login" comes from LogOut() alone.
        QCOMPARE(host->opened, QStringList { QStringLiteral("Login") });
    }

    void logOutEndsTheSession()
    {
        UserProfileController screen;
        screen.Start();
        screen.LogOut();
        QCOMPARE(host->opened, QStringList { QStringLiteral("Login") });
        QVERIFY(!AppDataConfig::Instance()->CurrentProfileUser);
    }
};

// The controllers run without a window, so a QCoreApplication is enough. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestUserProfile)
#include "tst_user_profile.moc"
