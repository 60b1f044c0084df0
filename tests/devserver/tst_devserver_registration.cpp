// The stand-in server's account side: new accounts, the forgotten and the forced password,
// the registration of a property with an association's token or an owner's subtoken, and the
// profile, each checked through the answers the client would get and what the database keeps.

#include "DevServer.h"
#include "TestEnvironment.h"

#include "net/Form.h"
#include "records/Neighbor.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// These are compared letter by letter with an answer's Type.
const QString kSuccess = QStringLiteral("Success");
// The double n belongs to the value the server sends; spelling it otherwise here would fail every
// refusal checked against it.
const QString kWarning = QStringLiteral("Warnning");

// Runs a query with one text parameter on a connection of its own and returns the first column of
// the first row. A database that doesn't open, SQL that doesn't compile, no row and a NULL all
// give an empty string, so a comparison with a non-empty text fails in each of these cases.
QString firstText(const QString& dbPath, const char* sql, const QString& parameter)
{
    QString out;
    sqlite3* db = nullptr;
    // Opened for reading only, so a wrong path is an error and doesn't create an empty database,
    // and a check can't alter what the running server keeps.
    if (sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
            const QByteArray bytes = parameter.toUtf8();
            // The length is given in UTF-8 bytes, not characters. SQLITE_TRANSIENT makes SQLite
            // take its own copy of the text.
            sqlite3_bind_text(st, 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
                out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        // Reached after a failed prepare too; finalizing a null statement does nothing.
        sqlite3_finalize(st);
    }
    // Also closes after a failed open, since SQLite normally hands out a handle even then and it
    // has to be released.
    sqlite3_close(db);
    return out;
}

// The form of a new account. The birthday goes in day first, as 14/03/1990, and the name is the
// same for every account, so tests tell accounts apart by e-mail alone.
Form registration(const QString& email, const QString& password, const QString& birthday = QStringLiteral("14/03/1990"))
{
    Form f;
    f.AddField(QStringLiteral("name"), QStringLiteral("Elena"));
    f.AddField(QStringLiteral("lastname"), QStringLiteral("Hernández Ruiz"));
    f.AddField(QStringLiteral("birthday"), birthday);
    f.AddField(QStringLiteral("email"), email);
    f.AddField(QStringLiteral("password"), password);
    return f;
}

} // namespace

// The tests share one server and one database and run in the order they are declared, so accounts,
// changed passwords and spent tokens stay for the tests that follow. Each test that registers an
// account therefore uses an address of its own, and the lookup of LPALMAS01 comes before the
// registration that spends it.
class TestDevServerRegistration : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Declared after the directory, so the server is destroyed first and its database file removed
    // afterwards.
    std::unique_ptr<DevServer> server;

    // A request with the token of these credentials.
    std::optional<ResponseAPI> postWith(
        const QString& user, const QString& password, const QString& endpoint, const Fields& fields)
    {
        // clientPost takes no credentials, so the client has to be set up with the token before
        // the request is sent. The password is a parameter because accounts made by these tests
        // don't have the demo one.
        freshClient(*server, tokenFor(user, password, clientKey()));
        Form form;
        for (const auto& [name, value] : fields)
            form.AddField(name, value);
        return clientPost(endpoint, form);
    }
    std::optional<ResponseAPI> login(const QString& user, const QString& password)
    {
        // Sent without a user, as a login comes before there is any token; the credentials travel
        // in the form.
        return postAs(*server, QString(), QStringLiteral("LoginUser"),
            Fields { { QStringLiteral("user"), user }, { QStringLiteral("password"), password } });
    }
    // The profile's Status in the answer to a login with these credentials.
    QString statusAtLogin(const QString& user, const QString& password)
    {
        // The two texts in angle brackets are no status the server gives, so a failed login shows
        // in a comparison as what it is. No answer at all and a refusal both read as <refused>.
        const auto answer = login(user, password);
        if (!answer || !answer->IsSuccess())
            return QStringLiteral("<refused>");
        const auto profile = answer->Decode<ProfileUserNeighbor>(QStringLiteral("Profile"));
        return profile ? profile->Status : QStringLiteral("<no profile>");
    }
    // Asks for a reset and reads the temporary password off the server's console, since the answer
    // to the request doesn't carry it. The result is empty if the line never appears, which
    // callers have to check.
    QString temporaryPasswordFor(const QString& email)
    {
        verifyEnvelope(
            postAs(*server, QString(), QStringLiteral("ForgotPassword"), Fields { { QStringLiteral("email"), email } }),
            kSuccess, QStringLiteral("Si el correo está registrado, recibirás una contraseña temporal"));
        // The address is escaped so that its dots match only dots; the group takes everything up
        // to the next white space.
        const QRegularExpression line(
            QStringLiteral("temporary password for %1: (\\S+)").arg(QRegularExpression::escape(email)));
        QRegularExpressionMatch match;
        // The console is read from another process and may lag behind the answer, so the match is
        // tried again until it is found or the wait ends. The assignment keeps the last attempt
        // for the line below.
        waitUntil([&] { return (match = line.match(server->console())).hasMatch(); });
        return match.captured(1);
    }
    // Gives 0 for an address without an account, because the empty text converts to 0.
    int userId(const QString& email)
    {
        return firstText(server->dbPath(), "SELECT id FROM users WHERE email = ?1", email).toInt();
    }
    // Creates the account through the endpoint and not by SQL, so its password hash and birthday
    // are stored as the server itself writes them.
    void registerAccount(const QString& email, const QString& password)
    {
        verifyEnvelope(postAs(*server, QString(), QStringLiteral("RegisterUser"), registration(email, password)),
            kSuccess, QStringLiteral("Usuario creado"));
    }
    // Reads the first entry's value as the property, whatever the entry is called. It doesn't look
    // at the answer's Type, so a test that needs a success checks that separately.
    std::optional<NeighborProperty> propertyOf(const std::optional<ResponseAPI>& answer)
    {
        if (!answer || answer->Data.isEmpty())
            return std::nullopt;
        return json::fromJson<NeighborProperty>(answer->Data.at(0).Value);
    }

private slots:
    void initTestCase()
    {
        // The directory is new, so the server begins with a database of its own; the demo accounts
        // and tokens the tests use must be there once start() returns.
        server = std::make_unique<DevServer>(dir.filePath(QStringLiteral("registration.sqlite")));
        QVERIFY(server->start());
    }

    void aNewAccountLogsInAndKeepsOnlyASlowSaltedHash()
    {
        const QString email = QStringLiteral("elena@velmora.test");
        registerAccount(email, QStringLiteral("secreto9"));
        // Read straight from the database, because only there can the stored form of the password
        // be seen.
        const QString hash = firstText(server->dbPath(), "SELECT password_hash FROM users WHERE email = ?1", email);
        QVERIFY2(hash.startsWith(QStringLiteral("pbkdf2-sha256$")), qPrintable(hash));
        QVERIFY(!hash.contains(QStringLiteral("secreto9")));
        // Sent as 14/03/1990 and kept as 1990-03-14: the day and month must not change places on
        // the way in.
        QCOMPARE(firstText(server->dbPath(), "SELECT birthday FROM users WHERE email = ?1", email),
            QStringLiteral("1990-03-14"));

        const auto answer = login(email, QStringLiteral("secreto9"));
        verifyEnvelope(answer, kSuccess, QStringLiteral("Bienvenido"));
        // An account without a property still has the entry, with the word none in it; a missing
        // entry would fail here.
        QCOMPARE(answer->Entry(QStringLiteral("LastProperty")), std::optional<QString>(QStringLiteral("none")));
        const auto profile = answer->Decode<ProfileUserNeighbor>(QStringLiteral("Profile"));
        QVERIFY(profile);
        QCOMPARE(profile->Name, QStringLiteral("Elena"));
        QCOMPARE(profile->BirthDay.date(), QDate(1990, 3, 14));
    }

    // Every row keeps the fields it isn't about valid, so the message it expects can be put down
    // to the e-mail, the password or the birthday alone.
    void registrationRefusals_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("birthday");
        QTest::addColumn<QString>("message");
        QTest::newRow("e-mail in use") << "residente@velmora.test"
                                       << "secreto9"
                                       << "01/02/1990"
                                       << "El correo residente@velmora.test ya está registrado";
        // The address is found in use whatever the case of its letters, while the message repeats
        // it as it was typed.
        QTest::newRow("in use in other letters") << "RESIDENTE@Velmora.test"
                                                 << "secreto9"
                                                 << "01/02/1990"
                                                 << "El correo RESIDENTE@Velmora.test ya está registrado";
        // Five characters are one short of the minimum of 6.
        QTest::newRow("five characters") << "cinco@velmora.test"
                                         << "12345"
                                         << "01/02/1990"
                                         << "La contraseña debe tener al menos 6 caracteres";
        // The app's own e-mail rule and a length an address can have.
        const QString wrongForm = QStringLiteral("El correo no tiene el formato correcto");
        const QString tooLong = QStringLiteral("El correo no puede pasar de 254 caracteres");
        QTest::newRow("a number for an e-mail") << "1.5"
                                                << "secreto9"
                                                << "01/02/1990" << wrongForm;
        QTest::newRow("an @ alone") << "@"
                                    << "secreto9"
                                    << "01/02/1990" << wrongForm;
        QTest::newRow("two @") << "ana@casa@velmora.test"
                               << "secreto9"
                               << "01/02/1990" << wrongForm;
        QTest::newRow("a domain without a dot") << "ana@velmora"
                                                << "secreto9"
                                                << "01/02/1990" << wrongForm;
        // This domain does have a dot, but nothing after it, so looking for a dot alone would let
        // it through.
        QTest::newRow("a domain ending in a dot") << "ana@velmora."
                                                  << "secreto9"
                                                  << "01/02/1990" << wrongForm;
        // Wrong in form as well as in length; the expected message shows that the length is judged
        // first.
        QTest::newRow("5,000 brackets") << QString(5000, QLatin1Char('[')) << "secreto9"
                                        << "01/02/1990" << tooLong;
        // "@velmora.test" has 13 characters, so 242 letters before it make 255, one more than is
        // allowed.
        QTest::newRow("255 characters") << QString(255 - 13, QLatin1Char('a')) + "@velmora.test"
                                        << "secreto9"
                                        << "01/02/1990" << tooLong;
        // Well formed as a date, yet February has no day 31: the server must check the calendar
        // and not just the pattern.
        QTest::newRow("no such day") << "dia@velmora.test"
                                     << "secreto9"
                                     << "31/02/1990"
                                     << "La fecha de nacimiento no es válida";
    }
    void registrationRefusals()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, birthday);
        QFETCH(QString, message);
        verifyEnvelope(
            postAs(*server, QString(), QStringLiteral("RegisterUser"), registration(email, password, birthday)),
            kWarning, message);
    }

    void theLongestAddressIsTaken()
    {
        // The other side of the limit: 241 letters and the 13 characters of "@velmora.test" make
        // exactly 254. The login afterwards shows that the address was stored whole and is
        // accepted there too.
        const QString longest = QString(254 - 13, QLatin1Char('b')) + QStringLiteral("@velmora.test");
        registerAccount(longest, QStringLiteral("secreto9"));
        verifyEnvelope(login(longest, QStringLiteral("secreto9")), kSuccess, QStringLiteral("Bienvenido"));
    }

    void aForgottenPasswordIsResetAndTheForcedChangeCompletes()
    {
        const QString email = QStringLiteral("olvido@velmora.test");
        registerAccount(email, QStringLiteral("primera1"));
        const auto forgot = postAs(
            *server, QString(), QStringLiteral("ForgotPassword"), Fields { { QStringLiteral("email"), email } });
        // Only the success is checked here; type and message become the measure for the unknown
        // address below.
        QVERIFY(forgot && forgot->IsSuccess());
        // The same answer for an address without an account: it tells nobody who is registered.
        const auto unknown = postAs(*server, QString(), QStringLiteral("ForgotPassword"),
            Fields { { QStringLiteral("email"), QStringLiteral("nadie@velmora.test") } });
        verifyEnvelope(unknown, forgot->Type, forgot->Message);

        const QRegularExpression line(QStringLiteral("temporary password for olvido@velmora\\.test: (\\S+)"));
        QRegularExpressionMatch match;
        QVERIFY(waitUntil([&] { return (match = line.match(server->console())).hasMatch(); }));
        const QString temporary = match.captured(1);
        // The temporary password is printed once on the console and must not be in the server's
        // log. The unknown address leaves no trace on the console.
        QCOMPARE(server->console().count(temporary), 1);
        QVERIFY(!server->log().contains(temporary));
        QVERIFY(!server->console().contains(QStringLiteral("nadie@velmora.test")));

        // Whoever asked, the owner's own password still opens the account, and its owner is not
        // asked for a new one; only a login with the temporary password is, and that login takes
        // nothing from the own password until the new one is set.
        QCOMPARE(statusAtLogin(email, QStringLiteral("primera1")), QStringLiteral("Active"));
        // The two passwords take turns, so each login is seen to work after the other one was
        // used: neither spends the other.
        QCOMPARE(statusAtLogin(email, temporary), QStringLiteral("PasswordReset"));
        QCOMPARE(statusAtLogin(email, QStringLiteral("primera1")), QStringLiteral("Active"));
        QCOMPARE(statusAtLogin(email, temporary), QStringLiteral("PasswordReset"));
        // PasswordReset belongs to the answer given to a login with the temporary password. The
        // account's row stays Active throughout.
        QCOMPARE(
            firstText(server->dbPath(), "SELECT status FROM users WHERE email = ?1", email), QStringLiteral("Active"));

        const QString id = QString::number(userId(email));
        // "corta" has five characters and is refused. The refusal must leave the temporary
        // password valid, because the next request is sent with the same token.
        verifyEnvelope(
            postWith(email, temporary, QStringLiteral("ChangePassword"),
                { { QStringLiteral("password"), QStringLiteral("corta") }, { QStringLiteral("idUser"), id } }),
            kWarning, QStringLiteral("La contraseña debe tener al menos 6 caracteres"));
        // A token made from the temporary password is enough to set the new one, which is how the
        // forced change is completed.
        verifyEnvelope(
            postWith(email, temporary, QStringLiteral("ChangePassword"),
                { { QStringLiteral("password"), QStringLiteral("segunda2") }, { QStringLiteral("idUser"), id } }),
            kSuccess, QStringLiteral("Contraseña actualizada"));
        // Once the new password is set, the temporary one and the former own one both stop
        // working, with the same error.
        for (const QString& spent : { temporary, QStringLiteral("primera1") })
            verifyEnvelope(
                login(email, spent), QStringLiteral("Error"), QStringLiteral("Usuario o contraseña incorrectos"));
        const auto again = login(email, QStringLiteral("segunda2"));
        QVERIFY(again && again->IsSuccess());
        QCOMPARE(again->Decode<ProfileUserNeighbor>(QStringLiteral("Profile"))->Status, QStringLiteral("Active"));
    }

    // A day after the request the temporary password no longer opens the account, on the day
    // the server reads as today; the own password still does.
    void aTemporaryPasswordLapsesAfterADay()
    {
        const QString email = QStringLiteral("caduca@velmora.test");
        registerAccount(email, QStringLiteral("primera1"));
        const QString temporary = temporaryPasswordFor(email);
        QVERIFY(!temporary.isEmpty());
        // Works before the date moves, so the later refusal comes from the lapse and not from a
        // password misread off the console.
        QCOMPARE(statusAtLogin(email, temporary), QStringLiteral("PasswordReset"));
        // Later tests use the same server, so it is started again with its normal date however
        // this test ends, even when a check fails and returns early.
        const auto restart = qScopeGuard([&] { QVERIFY(server->start()); });
        // Two days ahead is past the one-day term whatever the hour at which the password was
        // requested.
        const QString later = QDate::currentDate().addDays(2).toString(Qt::ISODate);
        QVERIFY(server->start({ QStringLiteral("--today"), later }));
        QCOMPARE(statusAtLogin(email, temporary), QStringLiteral("<refused>"));
        // The account and its own password outlast the restart; only the temporary password has
        // gone.
        QCOMPARE(statusAtLogin(email, QStringLiteral("primera1")), QStringLiteral("Active"));
    }

    // An account an earlier server marked for a reset on the request itself reads "Active" again
    // once its owner logs in with his own password.
    void aResetMarkOfAnEarlierServerIsClearedByTheOwnPassword()
    {
        const QString email = QStringLiteral("marcada@velmora.test");
        registerAccount(email, QStringLiteral("primera1"));
        // The mark is written straight into the database, since a reset request to this server
        // leaves the row Active, as the test of the forgotten password shows.
        QVERIFY(executeSql(server->dbPath(), "UPDATE users SET status = 'PasswordReset' WHERE email = ?1", { email }));
        QCOMPARE(statusAtLogin(email, QStringLiteral("primera1")), QStringLiteral("Active"));
        // The answer alone isn't enough: the mark must be gone from the row as well.
        QCOMPARE(
            firstText(server->dbPath(), "SELECT status FROM users WHERE email = ?1", email), QStringLiteral("Active"));
    }

    void aPasswordIsChangedOnlyByItsOwnToken()
    {
        const QString resident = QString::number(userId(QStringLiteral("residente@velmora.test")));
        // A valid token, but of another user than the one idUser names: the token decides whose
        // password may change, not the id in the form.
        verifyEnvelope(postAs(*server, QStringLiteral("inquilino@velmora.test"), QStringLiteral("ChangePassword"),
                           Fields { { QStringLiteral("password"), QStringLiteral("robada99") },
                               { QStringLiteral("idUser"), resident } }),
            QStringLiteral("Error"), QStringLiteral("El token de autorización no corresponde al usuario"));
        // Without a user's token the request fails earlier, with a different message.
        verifyEnvelope(postAs(*server, QString(), QStringLiteral("ChangePassword"),
                           Fields { { QStringLiteral("password"), QStringLiteral("robada99") },
                               { QStringLiteral("idUser"), resident } }),
            QStringLiteral("Error"), QStringLiteral("Token de autorización no válido"));
        // The resident's password still opens the account, so neither attempt changed it.
        QVERIFY(login(QStringLiteral("residente@velmora.test"), demoPassword())->IsSuccess());
    }

    // An empty street marks the rows where no property is expected; for those only the answer's
    // type is compared.
    void thePreregisteredAddressOfAToken_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("street");
        QTest::newRow("pre-registered") << "LPALMAS01"
                                        << "Success"
                                        << "Calle Ficus";
        // A token that exists but has no address gets the same type as one that doesn't exist.
        QTest::newRow("without address") << "LPALMAS02"
                                         << "Warnning"
                                         << "";
        QTest::newRow("unknown") << "NOEXISTE9"
                                 << "Warnning"
                                 << "";
    }
    void thePreregisteredAddressOfAToken()
    {
        QFETCH(QString, token);
        QFETCH(QString, type);
        QFETCH(QString, street);
        const QString id = QString::number(userId(QStringLiteral("nuevo@velmora.test")));
        const auto answer
            = postAs(*server, QStringLiteral("nuevo@velmora.test"), QStringLiteral("GetPropertyPreregister"),
                Fields { { QStringLiteral("idUser"), id }, { QStringLiteral("token"), token } });
        QVERIFY(answer);
        QCOMPARE(answer->Type, type);
        // Refused rows end here. The house number and postcode below belong to the one row that
        // has a street.
        if (street.isEmpty())
            return;
        const auto property = propertyOf(answer);
        QVERIFY(property);
        QCOMPARE(property->Street, street);
        QCOMPARE(property->NumExt, 34);
        QCOMPARE(property->ZipCode, QStringLiteral("45110"));
    }

    void aTokenRegistersOnePropertyWithItsPicture()
    {
        const QString email = QStringLiteral("duena@velmora.test");
        registerAccount(email, QStringLiteral("duena123"));
        Form form;
        // The number 99, "Otra calle" and 00000 all differ from what LPALMAS01 has registered, so
        // the checks below can tell which of the two was kept. The odd key longuitude is the name
        // that is sent, and the record's field is spelled the same way.
        const QList<std::pair<QString, QString>> fields { { QStringLiteral("alias"), QStringLiteral("Casa Ficus") },
            { QStringLiteral("token"), QStringLiteral("LPALMAS01") },
            { QStringLiteral("numExt"), QStringLiteral("99") }, { QStringLiteral("numInt"), QString() },
            { QStringLiteral("street"), QStringLiteral("Otra calle") },
            { QStringLiteral("zipCode"), QStringLiteral("00000") },
            { QStringLiteral("latitude"), QStringLiteral("20.673600") },
            { QStringLiteral("longuitude"), QStringLiteral("-103.444000") },
            { QStringLiteral("idUser"), QString::number(userId(email)) } };
        for (const auto& [name, value] : fields)
            form.AddField(name, value);
        form.AddBinaryData(QStringLiteral("ImageProperty"), pngPicture(3), QStringLiteral("property.png"), "image/png");
        // The client is set up here and not through postWith, which takes text fields only, while
        // this form also carries a picture.
        freshClient(*server, tokenFor(email, QStringLiteral("duena123"), clientKey()));
        const auto answer = clientPost(QStringLiteral("RegisterProperty"), form);
        QVERIFY(answer && answer->IsSuccess());
        const auto property = propertyOf(answer);
        QVERIFY(property);
        QCOMPARE(property->Name, QStringLiteral("Casa Ficus"));
        QVERIFY(property->IsOwner);
        QCOMPARE(property->Association().Name, QStringLiteral("Residencial Las Palmas"));
        // The association's pre-registered address wins over the typed one.
        QCOMPARE(property->Street, QStringLiteral("Calle Ficus"));
        QCOMPARE(property->NumExt, 34);
        QCOMPARE(property->Longuitude, QStringLiteral("-103.444000"));
        QVERIFY(property->Image.contains(QStringLiteral("/media/properties/")));
        // The picture is fetched from the address in the answer and compared byte for byte. This
        // relies on pngPicture giving the same bytes whenever it is called with the same number.
        QCOMPARE(httpGet(QUrl(property->Image)).body, pngPicture(3));

        const auto loggedIn = login(email, QStringLiteral("duena123"));
        // The new property is also what the next login hands over as LastProperty, now a record
        // and no longer the word none.
        QCOMPARE(json::fromJson<NeighborProperty>(*loggedIn->Entry(QStringLiteral("LastProperty")))->Id, property->Id);

        // The login in between was sent without this user's token, so the client is set up again.
        // The form is the very same one, which leaves the spent token as the reason for the
        // refusal.
        freshClient(*server, tokenFor(email, QStringLiteral("duena123"), clientKey()));
        verifyEnvelope(clientPost(QStringLiteral("RegisterProperty"), form), kWarning,
            QStringLiteral("El token ya fue utilizado"));
    }

    void aSubtokenAdmitsOnePersonWithTheOpenedAreas()
    {
        const QString email = QStringLiteral("hermana@velmora.test");
        registerAccount(email, QStringLiteral("hermana1"));
        const Fields fields { { QStringLiteral("idUser"), QString::number(userId(email)) },
            { QStringLiteral("Subtoken"), QStringLiteral("OLIVO-7K2M") } };
        const auto answer = postWith(email, QStringLiteral("hermana1"), QStringLiteral("RegisterSubToken"), fields);
        QVERIFY(answer && answer->IsSuccess());
        const auto property = propertyOf(answer);
        QVERIFY(property);
        QCOMPARE(property->Name, QStringLiteral("Casa Olivo"));
        QVERIFY(!property->IsOwner);
        // The list must match in content and order: the person gets these two areas and no others.
        QCOMPARE(QStringList(property->Areas), (QStringList { QStringLiteral("Payments"), QStringLiteral("Voting") }));
        // Using the subtoken sets its own row to Active, so here that status goes with a code that
        // has been taken.
        QCOMPARE(
            firstText(server->dbPath(), "SELECT status FROM subtokens WHERE code = ?1", QStringLiteral("OLIVO-7K2M")),
            QStringLiteral("Active"));

        // The same person with the same code is refused as well: a subtoken is good for one
        // registration, not for one person.
        verifyEnvelope(postWith(email, QStringLiteral("hermana1"), QStringLiteral("RegisterSubToken"), fields),
            kWarning, QStringLiteral("El subtoken ya fue utilizado"));
        // Quotes and SQL words in the code are taken as plain text that matches no subtoken, so
        // the answer is the ordinary one for an unknown code.
        verifyEnvelope(postWith(email, QStringLiteral("hermana1"), QStringLiteral("RegisterSubToken"),
                           { fields.at(0), { QStringLiteral("Subtoken"), QStringLiteral("' OR 1=1 --") } }),
            kWarning, QStringLiteral("El subtoken no es válido"));
    }

    void theProfileIsSavedAndANewEmailWaitsForItsConfirmation()
    {
        const QString email = QStringLiteral("perfil@velmora.test");
        registerAccount(email, QStringLiteral("perfil12"));
        const QString id = QString::number(userId(email));
        // Sends the whole profile each time and varies only the e-mail. The token keeps using the
        // old address, which works throughout because a new one doesn't take effect on saving.
        const auto save = [&](const QString& newEmail) {
            return postWith(email, QStringLiteral("perfil12"), QStringLiteral("UpdateProfileUser"),
                { { QStringLiteral("userId"), id }, { QStringLiteral("name"), QStringLiteral("Pilar") },
                    { QStringLiteral("lastname"), QStringLiteral("Ríos") },
                    { QStringLiteral("birthday"), QStringLiteral("02/01/1985") }, { QStringLiteral("email"), newEmail },
                    { QStringLiteral("phone"), QString() } });
        };
        const auto same = save(email);
        verifyEnvelope(same, kSuccess, QStringLiteral("Perfil actualizado"));
        const auto profile = same->Decode<ProfileUserNeighbor>(QStringLiteral("Profile"));
        QCOMPARE(profile->Name, QStringLiteral("Pilar"));
        // 02/01/1985 is read day first, as 2 January and not 1 February.
        QCOMPARE(profile->BirthDay.date(), QDate(1985, 1, 2));
        QCOMPARE(profile->Phone, QString());

        // The other message tells the client that the e-mail is still to be confirmed. Until then
        // the new address waits in email_changes and the account keeps the old one.
        verifyEnvelope(save(QStringLiteral("pilar@velmora.test")), kSuccess, QStringLiteral("Updated-Email"));
        QVERIFY(login(email, QStringLiteral("perfil12"))->IsSuccess()); // still the old e-mail
        QCOMPARE(firstText(server->dbPath(), "SELECT email FROM email_changes WHERE user_id = ?1", id),
            QStringLiteral("pilar@velmora.test"));
        // An address that belongs to another account is refused already on saving, before any
        // confirmation.
        verifyEnvelope(save(QStringLiteral("admin@velmora.test")), kWarning,
            QStringLiteral("El correo admin@velmora.test ya está registrado"));
        // A new e-mail follows the rule of a registration; nothing of the refused save is kept.
        verifyEnvelope(save(QStringLiteral("1.5")), kWarning, QStringLiteral("El correo no tiene el formato correcto"));
        // After both refusals the address waiting is still the one from the last accepted save.
        QCOMPARE(firstText(server->dbPath(), "SELECT email FROM email_changes WHERE user_id = ?1", id),
            QStringLiteral("pilar@velmora.test"));
    }
};

QTEST_GUILESS_MAIN(TestDevServerRegistration)
#include "tst_devserver_registration.moc"
