// The stand-in server's API as the client meets it: login, the token check, the envelope on
// every failure, and what the server keeps (hashes) and writes (its log).

#include "DevServer.h"

#include "crypto/PreferenceCipher.h"
#include "net/Form.h"
#include "records/Neighbor.h"
#include "state/SecureToken.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <openssl/evp.h>
#include <sqlite3.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// Accounts the server seeds in its demo data; the tests below log into them with demoPassword().
// They are spelled in lower case because the login test compares the returned e-mail with the
// lower-cased input.
const QString kResident = QStringLiteral("residente@velmora.test");
const QString kTenant = QStringLiteral("inquilino@velmora.test");
const QString kAdmin = QStringLiteral("admin@velmora.test");
const QString kGuard = QStringLiteral("caseta@velmora.test");
const QString kNewcomer = QStringLiteral("nuevo@velmora.test");
// The two refusals are separate on purpose: this one means the token itself was not accepted, the
// next one that a valid token belongs to someone other than the user the request names. The tests
// compare the whole text, so a changed wording on the server shows up here.
const QString kTokenRefused = QStringLiteral("Token de autorización no válido");
const QString kNotThatUser = QStringLiteral("El token de autorización no corresponde al usuario");

// Lets a request be written in a single expression at the call. The pairs are added in the order
// given.
Form fields(std::initializer_list<std::pair<QString, QString>> list)
{
    Form f;
    for (const auto& [name, value] : list)
        f.AddField(name, value);
    return f;
}

// Reads the first column of each row over a read-only connection of its own, so a test sees what
// is stored and not what the API reports. A database that won't open or a statement that won't
// prepare gives an empty list and no error, so callers must compare with a result that is not
// empty.
QList<QString> columnTexts(const QString& dbPath, const char* sql)
{
    QList<QString> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW)
                out.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
        }
        // Also reached when the prepare failed; st is then null, and finalizing null does nothing.
        sqlite3_finalize(st);
    }
    // SQLite usually hands back a handle even when opening fails, so the close is outside the
    // condition. It must come after the finalize, since sqlite3_close refuses a connection that
    // still has a statement.
    sqlite3_close(db);
    return out;
}

} // namespace

// Most tests share one server, started in initTestCase. They reach it in two ways: freshClient and
// clientPost send through the application's own client code, while httpGet and httpPost send raw
// requests whose bytes, headers and status the test controls. Tests that need other start options
// or another day start a second DevServer on their own database. Slots ending in _data supply the
// rows for the slot of the same name.
class DevServerApiTest : public QObject {
    Q_OBJECT

private:
    // Declared before the server that keeps its database here, so that on destruction, which runs
    // in reverse order, the directory goes last.
    QTemporaryDir m_dir;
    std::unique_ptr<DevServer> m_server;
    // E-mail to user id, filled by idOf as ids are first asked for.
    QHash<QString, int> m_ids;

    // Logs in through the client and returns the answer.
    std::optional<ResponseAPI> login(const QString& user, const QString& password)
    {
        // Sets the client up anew with no token given, so whatever a previous test left in it
        // plays no part in the login. This also means that calling login discards a token the
        // caller had set up before.
        freshClient(*m_server);
        return clientPost(QStringLiteral("LoginUser"),
            fields({ { QStringLiteral("user"), user }, { QStringLiteral("password"), password } }));
    }

    // Ids are given out by the server, so they are learned from the profile in a login answer and
    // not written into the tests. The first call for an e-mail sends a real login, with its line
    // in the server's log and a reset of the client; later calls answer from the map. A failed
    // login is remembered as -1.
    int idOf(const QString& email)
    {
        if (!m_ids.contains(email)) {
            const auto answer = login(email, demoPassword());
            const auto profile = answer ? answer->Decode<ProfileUserNeighbor>(QStringLiteral("Profile")) : std::nullopt;
            m_ids.insert(email, profile ? profile->Id : -1);
        }
        return m_ids.value(email);
    }

    // Plain concatenation: apiUrl() has to end in a slash, and an empty name addresses the API's
    // root, which the "no endpoint" row relies on.
    QUrl endpoint(const QString& name) const { return QUrl(m_server->apiUrl() + name); }

private slots:
    // Qt Test runs this once before the other slots; if a check in it fails, none of the tests are
    // run.
    void initTestCase()
    {
        QVERIFY2(!DevServer::program().isEmpty(), "VELMORA_DEVSERVER names the server binary");
        QVERIFY(m_dir.isValid());
        m_server = std::make_unique<DevServer>(m_dir.filePath(QStringLiteral("api.sqlite")));
        QVERIFY(m_server->start());
        // The whole line is compared, including the port in use and the closing slash of the API
        // path.
        QCOMPARE(m_server->listeningLine(),
            QStringLiteral("velmora-devserver listening on http://127.0.0.1:%1/api/Mobile/").arg(m_server->port()));
    }

    // Ends the shared server while its temporary directory still exists; m_dir is removed later,
    // with the test object.
    void cleanupTestCase() { m_server.reset(); }

    void testProbeNeedsNoToken()
    {
        // No token is passed here, and the answer must still be a success. SecureTest, with the
        // same field, refuses such a request.
        freshClient(*m_server);
        const auto answer
            = clientPost(QStringLiteral("Test"), fields({ { QStringLiteral("Test"), QStringLiteral("Test") } }));
        QVERIFY(answer);
        QCOMPARE(answer->Type, QStringLiteral("Success"));
        QCOMPARE(answer->Message, QStringLiteral("Test ok"));
    }

    void login_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("hasProperty");
        QTest::addColumn<bool>("isOwner");
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<QStringList>("areas");
        QTest::addColumn<QString>("financialStatus");

        const QString pw = demoPassword();
        // A string literal in a row is stored as a QString by Qt Test's own operator for const
        // char*, so it fits the QString columns without a conversion here.
        QTest::newRow("owner") << kResident << pw << true << true << QStringList {} << QStringList {} << "Pay";
        QTest::newRow("tenant") << kTenant << pw << true << false << QStringList {}
                                << QStringList { Area::Payments, Area::Voting } << "Debtor";
        QTest::newRow("administrator") << kAdmin << pw << true << true << QStringList { Role::Administrator }
                                       << QStringList {} << "Pay";
        QTest::newRow("secretary") << "secretaria@velmora.test" << pw << true << true << QStringList { Role::Secretary }
                                   << QStringList {} << "Pay";
        QTest::newRow("treasurer") << "tesorero@velmora.test" << pw << true << true << QStringList { Role::Treasurer }
                                   << QStringList {} << "Pay";
        QTest::newRow("guard station") << kGuard << pw << true << false << QStringList { Role::Guard } << QStringList {}
                                       << "Pay";
        // The columns after hasProperty are only placeholders in this row: login() returns before
        // it looks at them.
        QTest::newRow("no property") << kNewcomer << pw << false << false << QStringList {} << QStringList {} << "";
        // The account must be found whatever the case of the e-mail, and the profile must still
        // return it in lower case. Passwords are treated differently: loginRefused has a row with
        // the right password in capitals.
        QTest::newRow("e-mail in capitals")
            << "RESIDENTE@Velmora.Test" << pw << true << true << QStringList {} << QStringList {} << "Pay";
    }

    // Shares its name with the helper that takes two arguments. Only this overload is a test,
    // because Qt Test runs private slots without parameters and the helper is neither a slot nor
    // free of parameters.
    void login()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, hasProperty);
        QFETCH(bool, isOwner);
        QFETCH(QStringList, roles);
        QFETCH(QStringList, areas);
        QFETCH(QString, financialStatus);

        const auto answer = login(user, password);
        QVERIFY(answer);
        QCOMPARE(answer->Type, QStringLiteral("Success"));
        // Both entries, Profile and LastProperty, are present even for a user with no property.
        QCOMPARE(answer->Data.size(), 2);

        const auto profile = answer->Decode<ProfileUserNeighbor>(QStringLiteral("Profile"));
        QVERIFY(profile);
        QVERIFY(profile->Id > 0);
        QCOMPARE(profile->Email, user.toLower());
        QCOMPARE(profile->Status, QStringLiteral("Active"));
        QVERIFY(!profile->Name.isEmpty() && !profile->LastName.isEmpty());
        QVERIFY(profile->LastLogin.isValid()); // this login is recorded

        const auto last = answer->Entry(QStringLiteral("LastProperty"));
        QVERIFY(last);
        // Without a property the entry holds the bare word none, which is not JSON, so it is
        // compared as text and must not reach the decoder below.
        if (!hasProperty) {
            QCOMPARE(*last, QStringLiteral("none"));
            return;
        }
        // Decoded from the entry's text and not through answer->Decode, so that a failure can
        // print the text that did not parse.
        const auto property = json::fromJson<NeighborProperty>(*last);
        QVERIFY2(property, qPrintable(*last));
        QVERIFY(property->Id > 0);
        QCOMPARE(property->IsOwner, isOwner);
        // The lists are compared with their order, so the tenant's areas must arrive as Payments,
        // then Voting.
        QCOMPARE(QStringList(property->RolesUser), roles);
        QCOMPARE(QStringList(property->Areas), areas);
        QCOMPARE(property->FinancialStatus, financialStatus);
        // Checked before it is dereferenced on the next line; a failed QVERIFY returns from the
        // test.
        QVERIFY(property->Assocation);
        const AssociationNeighbor& a = *property->Assocation;
        QCOMPARE(a.Name, QStringLiteral("Residencial Las Palmas"));
        QCOMPARE(a.EnabledPreloader, QStringLiteral("Show"));
        QCOMPARE(a.EnabledImageDashboard, QStringLiteral("User"));
        QVERIFY(!a.AddonShare.isEmpty());
        QVERIFY(!a.City.isEmpty() && !a.Province.isEmpty() && !a.Country.isEmpty());
    }

    // The rows share one expected message, held in loginRefused. A caller therefore can't tell an
    // unknown e-mail from a wrong password, and empty fields are answered in the same way.
    void loginRefused_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("wrong password") << kResident << "velmora2";
        // Tests something only as long as the demo password contains a lower-case letter;
        // otherwise toUpper() would return the valid password.
        QTest::newRow("password in other case") << kResident << demoPassword().toUpper();
        QTest::newRow("empty password") << kResident << "";
        QTest::newRow("unknown user") << "nadie@velmora.test" << demoPassword();
        QTest::newRow("empty user") << "" << demoPassword();
    }

    void loginRefused()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        const auto answer = login(user, password);
        QVERIFY(answer);
        QCOMPARE(answer->Type, QStringLiteral("Error"));
        QCOMPARE(answer->Message, QStringLiteral("Usuario o contraseña incorrectos"));
        // A refusal must carry no data at all, not even a partial profile.
        QVERIFY(answer->Data.isEmpty());
    }

    void loginAsMultipart()
    {
        // A form with a file part goes out as multipart/form-data; its text parts are the fields.
        freshClient(*m_server);
        Form form = fields({ { QStringLiteral("user"), kGuard }, { QStringLiteral("password"), demoPassword() } });
        form.AddBinaryData(
            QStringLiteral("profile"), QByteArray("\x89PNG\r\n\x1a\n", 8), QStringLiteral("profile.png"), "image/png");
        // Makes sure the form really takes the multipart route. Without a file the login would
        // succeed as an ordinary form and the test would prove nothing.
        QVERIFY(form.hasFiles());
        const auto answer = clientPost(QStringLiteral("LoginUser"), form);
        QVERIFY(answer);
        QCOMPARE(answer->Type, QStringLiteral("Success"));
        const auto property = answer->Decode<NeighborProperty>(QStringLiteral("LastProperty"));
        QVERIFY(property);
        QVERIFY(property->HasRole(Role::Guard));
    }

    // A valid token is the text user:password in Base64, then encrypted with the key both sides
    // share. The refused rows each break one part of that: the credentials, the key, the
    // encryption or the inner Base64. They all expect the same message, so the answer does not
    // reveal which step failed.
    void secureTest_data()
    {
        QTest::addColumn<std::optional<QString>>("token"); // nullopt: the client sends "noToken"
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");

        const QString pw = demoPassword();
        const QString key = clientKey();
        using T = std::optional<QString>;
        QTest::newRow("resident's token") << T(tokenFor(kResident, pw, key)) << "Success"
                                          << "SecureTest ok";
        QTest::newRow("guard's token") << T(tokenFor(kGuard, pw, key)) << "Success"
                                       << "SecureTest ok";
        // T() is an empty optional, not an optional holding an empty string.
        QTest::newRow("noToken") << T() << "Error" << kTokenRefused;
        QTest::newRow("wrong password") << T(tokenFor(kResident, QStringLiteral("velmora2"), key)) << "Error"
                                        << kTokenRefused;
        QTest::newRow("unknown user") << T(tokenFor(QStringLiteral("nadie@velmora.test"), pw, key)) << "Error"
                                      << kTokenRefused;
        QTest::newRow("encrypted with another key")
            << T(tokenFor(kResident, pw, QStringLiteral("OtraClaveDePrueba99"))) << "Error" << kTokenRefused;
        QTest::newRow("credentials in plain Base64")
            << T(QString::fromLatin1((kResident + QLatin1Char(':') + pw).toUtf8().toBase64())) << "Error"
            << kTokenRefused;
        QTest::newRow("not a cipher text") << T(QStringLiteral("%%not-base64%%")) << "Error" << kTokenRefused;
        // The right key and the right credentials, but encrypted directly: after decryption the
        // server finds user:password where it expects Base64.
        QTest::newRow("encrypted without Base64 inside")
            << T(PreferenceCipher::Encrypt(kResident + QLatin1Char(':') + pw, key)) << "Error" << kTokenRefused;
    }

    void secureTest()
    {
        QFETCH(std::optional<QString>, token);
        QFETCH(QString, type);
        QFETCH(QString, message);
        freshClient(*m_server, token);
        const auto answer
            = clientPost(QStringLiteral("SecureTest"), fields({ { QStringLiteral("Test"), QStringLiteral("Test") } }));
        QVERIFY(answer);
        QCOMPARE(answer->Type, type);
        QCOMPARE(answer->Message, message);
    }

    void secureTestWithTheClientsOwnToken()
    {
        freshClient(*m_server);
        // Must follow freshClient, which sets the client up without a token. Here the client
        // builds the token itself, so this test covers the agreement between client and server
        // that tokenFor stands in for elsewhere.
        SecureToken::setToken(kTenant, demoPassword());
        // noToken is what the client sends when it has none, so this shows that setToken took
        // effect before the request goes out.
        QVERIFY(SecureToken::getToken() != QLatin1String("noToken"));
        const auto answer
            = clientPost(QStringLiteral("SecureTest"), fields({ { QStringLiteral("Test"), QStringLiteral("Test") } }));
        QVERIFY(answer);
        QCOMPARE(answer->Type, QStringLiteral("Success"));
    }

    // The user in the token and the user id in the request must be the same. The rows cross the
    // two: own id, another user's id, no token, an id that is not a number, and no id at all.
    void actingUser_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("tokenUser"); // empty: no token
        QTest::addColumn<QString>("userField");
        QTest::addColumn<QString>("userValue"); // an e-mail (its id is sent), other text as is, null: field left out
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");

        const QString push = QStringLiteral("UpdatePushNotification");
        const QString unlink = QStringLiteral("UnlinkUser");
        QTest::newRow("register own device") << push << kResident << "idUser" << kResident << "Success"
                                             << "Dispositivo registrado";
        QTest::newRow("register for another user")
            << push << kAdmin << "idUser" << kResident << "Error" << kNotThatUser;
        QTest::newRow("register without token") << push << ""
                                                << "idUser" << kResident << "Error" << kTokenRefused;
        QTest::newRow("register, idUser not a number") << push << kResident << "idUser"
                                                       << "uno"
                                                       << "Error"
                                                       << "El campo idUser debe ser un número entero";
        // QString() is null, unlike the empty string that a "" literal would give, and only a null
        // value makes actingUser leave the field out.
        QTest::newRow("register without idUser") << push << kResident << "idUser" << QString() << "Error"
                                                 << "Falta el campo idUser";
        QTest::newRow("unlink own device") << unlink << kResident << "idUser" << kResident << "Success"
                                           << "Dispositivo desvinculado";
        QTest::newRow("unlink for another user")
            << unlink << kGuard << "idUser" << kResident << "Error" << kNotThatUser;
        // SecureTest also works without a UserId, as the secureTest rows show; when one is sent,
        // it has to be the token's own user.
        QTest::newRow("secure probe naming another UserId")
            << "SecureTest" << kResident << "UserId" << kAdmin << "Error" << kNotThatUser;
        QTest::newRow("secure probe naming its own UserId")
            << "SecureTest" << kResident << "UserId" << kResident << "Success"
            << "SecureTest ok";
    }

    void actingUser()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, tokenUser);
        QFETCH(QString, userField);
        QFETCH(QString, userValue);
        QFETCH(QString, type);
        QFETCH(QString, message);

        // A value with an @ becomes that user's id in digits, "uno" stays as it is, and a null
        // string stays null because it contains no @. This has to happen before the client is set
        // up below: idOf may send a login, which would replace the client's token.
        const QString value = userValue.contains(QLatin1Char('@')) ? QString::number(idOf(userValue)) : userValue;
        freshClient(*m_server,
            tokenUser.isEmpty() ? std::optional<QString>() : tokenFor(tokenUser, demoPassword(), clientKey()));
        Form form;
        if (!value.isNull())
            form.AddField(userField, value);
        // One form serves all three endpoints, so each row sends the probe's Test field and both
        // spellings of the device field, whether or not its endpoint asks for them.
        form.AddField(QStringLiteral("Test"), QStringLiteral("Test"));
        form.AddField(QStringLiteral("PushNotificationId"), QStringLiteral("device-acting-user"));
        form.AddField(QStringLiteral("IdPushNotification"), QStringLiteral("device-acting-user"));
        const auto answer = clientPost(endpoint, form);
        QVERIFY(answer);
        QCOMPARE(answer->Type, type);
        QCOMPARE(answer->Message, message);
    }

    // Sent as raw HTTP, since these are requests the client's own Form would not produce. Each row
    // expects a message that names the particular problem, not a general failure.
    void malformedRequests_data()
    {
        QTest::addColumn<QString>("path"); // after /api/Mobile/
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");

        const QByteArray form = "application/x-www-form-urlencoded";
        QTest::newRow("unknown endpoint") << "GetNothing" << QByteArray("POST") << form << QByteArray("Test=Test")
                                          << "Operación desconocida: GetNothing";
        QTest::newRow("no endpoint") << "" << QByteArray("POST") << form << QByteArray("Test=Test")
                                     << "Operación desconocida: ";
        // Endpoint names are matched with their case, unlike e-mails at login.
        QTest::newRow("endpoint in other case")
            << "loginuser" << QByteArray("POST") << form << QByteArray("user=a&password=b")
            << "Operación desconocida: loginuser";
        QTest::newRow("GET instead of POST")
            << "Test" << QByteArray("GET") << QByteArray() << QByteArray() << "Las operaciones se envían con POST";
        // The length is given because the body begins with a zero byte, where a QByteArray made
        // from a plain C string would end. The literal has 11 bytes, and 12 takes in its
        // terminating zero as well.
        QTest::newRow("binary garbage") << "Test" << QByteArray("POST") << form
                                        << QByteArray("\x00\xff\xfe%%%==&&\x01", 12) << "Falta el campo Test";
        QTest::newRow("missing field") << "LoginUser" << QByteArray("POST") << form
                                       << QByteArray("user=residente%40velmora.test") << "Falta el campo password";
        // The body does contain a user, but JSON is not read as form fields, so the first field
        // the endpoint needs is reported missing.
        QTest::newRow("JSON instead of a form")
            << "LoginUser" << QByteArray("POST") << QByteArray("application/json")
            << QByteArray(R"({"user":"residente@velmora.test"})") << "Falta el campo user";
        QTest::newRow("multipart that is not")
            << "Test" << QByteArray("POST") << QByteArray("multipart/form-data; boundary=xyz")
            << QByteArray("this is not multipart at all") << "El cuerpo de la solicitud no es un formulario válido";
        QTest::newRow("multipart without boundary")
            << "Test" << QByteArray("POST") << QByteArray("multipart/form-data") << QByteArray("--x\r\n\r\n--x--\r\n")
            << "El cuerpo de la solicitud no es un formulario válido";
        QTest::newRow("wrong probe value")
            << "Test" << QByteArray("POST") << form << QByteArray("Test=Prueba") << "El campo Test debe valer \"Test\"";
    }

    void malformedRequests()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);

        // A GET row has no use for its body and content type, which is why they are empty there.
        const HttpAnswer a = method == "GET" ? httpGet(endpoint(path)) : httpPost(endpoint(path), body, contentType);
        QVERIFY(!a.transportError);
        // Failures come with status 200 as well; the client tells them apart by the envelope's
        // Type, so the server must not answer with a 4xx or 5xx status here.
        QCOMPARE(a.status, 200);
        QVERIFY(a.contentType.startsWith("application/json"));
        const auto envelope = a.envelope();
        QVERIFY2(envelope, a.body.constData());
        QCOMPARE(envelope->Type, QStringLiteral("Error"));
        QCOMPARE(envelope->Message, message);

        // ...and the server goes on serving.
        const HttpAnswer next
            = httpPost(endpoint(QStringLiteral("Test")), "Test=Test", "application/x-www-form-urlencoded");
        QCOMPARE(next.status, 200);
        QCOMPARE(next.envelope()->Type, QStringLiteral("Success"));
    }

    void longFormIsRead()
    {
        // Larger than the HTTP library's own limit for URL-encoded forms, in fields within the server's.
        QByteArray body = "Test=Test";
        // Fifty values of 4096 bytes make 204,800 bytes, and with the field names the body comes
        // to 205,349. The size is spread over many fields so that the total is large while each
        // single field stays small.
        for (int i = 0; i < 50; ++i)
            body += "&Comment" + QByteArray::number(i) + '=' + QByteArray(4096, 'a');
        const HttpAnswer a = httpPost(endpoint(QStringLiteral("Test")), body, "application/x-www-form-urlencoded");
        QCOMPARE(a.status, 200);
        QCOMPARE(a.envelope()->Type, QStringLiteral("Success"));
    }

    void envelopeValuesAreJsonText()
    {
        // Value is a JSON string holding JSON text, not a nested object.
        const HttpAnswer a = httpPost(endpoint(QStringLiteral("LoginUser")),
            "user=residente%40velmora.test&password=" + QUrl::toPercentEncoding(demoPassword()),
            "application/x-www-form-urlencoded");
        // Read from the raw JSON and not through the client's decoder, which would hide how Value
        // is written on the wire.
        const QJsonArray data = a.json().value(QStringLiteral("Data")).toArray();
        QCOMPARE(data.size(), 2);
        for (const QJsonValue& entry : data)
            QVERIFY(entry.toObject().value(QStringLiteral("Value")).isString());
        // Compared as text because a parsed QJsonObject does not keep the order of its members:
        // the answer must begin with Type, then Message, with no spaces between.
        QVERIFY(a.body.startsWith(R"({"Type":"Success","Message":)"));
    }

    void storedPasswordsAreSaltedHashes()
    {
        const QList<QString> hashes = columnTexts(m_server->dbPath(), "SELECT password_hash FROM users ORDER BY id");
        // the seven users of each standing, five neighbours of the finances' demo homes and the demo Facebook person
        QCOMPARE(hashes.size(), 13);
        // The stored form is scheme, iteration count, salt and hash, separated by dollar signs,
        // with salt and hash in Base64. The captures 1, 2 and 3 used below are the count, the salt
        // and the hash.
        static const QRegularExpression form(
            QStringLiteral(R"(^pbkdf2-sha256\$(\d+)\$([A-Za-z0-9+/=]+)\$([A-Za-z0-9+/=]+)$)"));
        for (const QString& h : hashes) {
            const auto m = form.match(h);
            QVERIFY2(m.hasMatch(), qPrintable(h));
            // A lower bound and not an exact count, so the server may raise its iterations without
            // breaking this test.
            QVERIFY(m.captured(1).toInt() >= 100000);
            QCOMPARE(QByteArray::fromBase64(m.captured(2).toLatin1()).size(), 16);
            QVERIFY(!h.contains(demoPassword()));
        }
        // Every user has the same password, and yet every hash differs: each has its own salt.
        QCOMPARE(QSet<QString>(hashes.cbegin(), hashes.cend()).size(), hashes.size());

        // The hash is PBKDF2-HMAC-SHA256 of the password under that salt.
        const auto m = form.match(hashes.first());
        const QByteArray salt = QByteArray::fromBase64(m.captured(2).toLatin1());
        const QByteArray password = demoPassword().toUtf8();
        // 32 bytes is the output size of SHA-256. The hash is computed here directly with OpenSSL,
        // using the salt and count read from the stored row, so it does not depend on the server's
        // own code.
        QByteArray expected(32, '\0');
        QCOMPARE(PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                     reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), m.captured(1).toInt(),
                     EVP_sha256(), 32, reinterpret_cast<unsigned char*>(expected.data())),
            1);
        QCOMPARE(QByteArray::fromBase64(m.captured(3).toLatin1()), expected);

        // Nowhere in the files of the database does the password appear.
        for (const QString& suffix : { QString(), QStringLiteral("-wal") }) {
            // In write-ahead mode SQLite keeps recent changes in a second file with this suffix
            // until they are copied into the main one, so looking at the main file alone could
            // miss them. The server is still running at this point.
            QFile file(m_server->dbPath() + suffix);
            // The -wal file need not exist, so a file that can't be opened is passed over.
            if (file.open(QIODevice::ReadOnly))
                QVERIFY(!file.readAll().contains(password));
        }
    }

    void logCarriesNoSecrets()
    {
        const QString token = tokenFor(kResident, demoPassword(), clientKey());
        freshClient(*m_server, token);
        QCOMPARE(
            clientPost(QStringLiteral("SecureTest"), fields({ { QStringLiteral("Test"), QStringLiteral("Test") } }))
                ->Type,
            QStringLiteral("Success"));
        QVERIFY(login(kResident, demoPassword()));
        // A refusal is an answer too, so this only checks that an envelope came back. The password
        // is one used nowhere else, which makes it easy to look for in the log.
        QVERIFY(login(kResident, QStringLiteral("ContraseñaEquivocada7")));

        // The line of the last request, the refused login, may still be on its way through the pipe.
        QString log;
        QVERIFY(QTest::qWaitFor([&] {
            // Each poll takes a new copy of the log, and the checks below read the last one. A
            // login that idOf may send afterwards is therefore not part of what they examine.
            log = m_server->log();
            return log.contains(QLatin1String("POST LoginUser user=- -> Error"));
        }));
        QVERIFY(log.contains(QStringLiteral("POST SecureTest user=%1 -> Success").arg(idOf(kResident))));
        QVERIFY(log.contains(QStringLiteral("POST LoginUser user=%1 -> Success").arg(idOf(kResident))));
        QVERIFY(!log.contains(demoPassword()));
        QVERIFY(!log.contains(QLatin1String("ContraseñaEquivocada")));
        QVERIFY(!log.contains(token));
        // The token travels in the Authorization header after the word Basic, so finding that word
        // in any case would mean the header had been logged.
        QVERIFY(!log.contains(QLatin1String("Basic"), Qt::CaseInsensitive));
        QVERIFY(!log.contains(clientKey()));
    }

    // Code 0 goes with help on standard output, 2 with a mistake in the arguments, explained on
    // standard error. A correct command line that fails at run time gives 1, as
    // portInUseIsReported shows.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says"); // on standard output for 0, on standard error otherwise

        QTest::newRow("help") << QStringList { "--help" } << 0 << "--prefs-key";
        QTest::newRow("help of push") << QStringList { "push", "--help" } << 0 << "--data";
        QTest::newRow("port not a number") << QStringList { "--port", "http" } << 2 << "--port";
        // A number, but above 65535, the highest TCP port.
        QTest::newRow("port out of range") << QStringList { "--port", "70000" } << 2 << "--port";
        QTest::newRow("unknown option") << QStringList { "--verbose" } << 2 << "verbose";
        QTest::newRow("unknown command") << QStringList { "pull" } << 2 << "pull";
        QTest::newRow("empty key") << QStringList { "--prefs-key", "" } << 2 << "key";
        QTest::newRow("push without user") << QStringList { "push", "--title", "Hola" } << 2 << "--user";
        QTest::newRow("code validity of zero")
            << QStringList { "--profile-code-seconds", "0" } << 2 << "--profile-code-seconds";
        QTest::newRow("code validity not a number")
            << QStringList { "--profile-code-seconds", "5m" } << 2 << "--profile-code-seconds";
        QTest::newRow("empty media folder") << QStringList { "--media", "" } << 2 << "--media";
        QTest::newRow("today not a day") << QStringList { "--today", "tomorrow" } << 2 << "--today";
        // Has the right shape but names no real day, so checking the pattern alone would not be
        // enough.
        QTest::newRow("today of 30 February") << QStringList { "--today", "2026-02-30" } << 2 << "--today";
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        const DevServer::Run r = DevServer::run(arguments);
        QCOMPARE(r.exitCode, exitCode);
        // Looks only in the stream that belongs to the exit code, but prints both on failure, so a
        // message sent to the wrong one is easy to spot.
        QVERIFY2((exitCode == 0 ? r.out : r.err).contains(says), qPrintable(r.out + r.err));
    }

    void helpListsEveryOption()
    {
        const DevServer::Run r = DevServer::run({ QStringLiteral("--help") });
        for (const char* option : { "--port", "--db", "--media", "--reset", "--prefs-key", "--profile-code-seconds",
                 "--quiet", "--today", "push" })
            QVERIFY2(r.out.contains(QLatin1String(option)), option);
    }

    // Started on another day, the server seeds its demo around it and stamps what it writes, in
    // C++ and in SQL alike, on that day.
    void aServerStartedOnAnotherDayLivesOnIt_data()
    {
        // Days chosen for their month arithmetic. From 1 January 2031 the three months before are
        // 2030-10 to 2030-12, across a new year; from 29 February 2028 they are 2027-11 to
        // 2028-01; from 31 December 2019 they are 2019-09 to 2019-11, where September and November
        // have no 31st.
        QTest::addColumn<QDate>("today");
        QTest::newRow("a new year's day") << QDate(2031, 1, 1);
        QTest::newRow("a leap day") << QDate(2028, 2, 29);
        QTest::newRow("a year's last day") << QDate(2019, 12, 31);
    }
    void aServerStartedOnAnotherDayLivesOnIt()
    {
        QFETCH(QDate, today);
        QTemporaryDir dir;
        DevServer server(dir.filePath(QStringLiteral("day.sqlite")));
        QVERIFY(server.start({ QStringLiteral("--today"), today.toString(Qt::ISODate) }));
        // Built by hand because the login helper always talks to the shared server, not to this
        // one.
        Form f;
        f.AddField(QStringLiteral("user"), QStringLiteral("residente@velmora.test"));
        f.AddField(QStringLiteral("password"), demoPassword());
        freshClient(server);
        // Gives the server a last_login to write, which the final query reads.
        QVERIFY(clientPost(QStringLiteral("LoginUser"), f));
        server.stop();

        // Casa Encino owes the three months before today's.
        QList<QString> behind;
        // Counts down from 3 so that the oldest month comes first, in the order the query below
        // returns them. addMonths falls back to the month's last day when needed, so 31 December
        // less one month is 30 November and not a day in December.
        for (int back = 3; back >= 1; --back)
            behind.append(today.addMonths(-back).toString(QStringLiteral("yyyy-MM")));
        // printf pads year and month to the same yyyy-MM text as the expected list, and DISTINCT
        // folds several unpaid charges of one month into one entry.
        const QList<QString> owed = columnTexts(server.dbPath(),
            "SELECT DISTINCT printf('%04d-%02d', c.year, c.month) FROM charges c JOIN properties p ON p.id = "
            "c.property_id"
            " WHERE p.name = 'Casa Encino' AND c.status = 'NoPay' ORDER BY c.year, c.month");
        QCOMPARE(owed, behind);
        const QString day = today.toString(Qt::ISODate);
        // DISTINCT leaves a single row only if all users were created on the same day, so
        // comparing with a list of one checks every user at once. The first ten characters are the
        // date part.
        const QList<QString> created
            = columnTexts(server.dbPath(), "SELECT DISTINCT substr(created_at, 1, 10) FROM users");
        QCOMPARE(created, QList<QString> { day });
        const QList<QString> login = columnTexts(
            server.dbPath(), "SELECT substr(last_login, 1, 10) FROM users WHERE email = 'residente@velmora.test'");
        QCOMPARE(login, QList<QString> { day });
    }

    void portInUseIsReported()
    {
        QTemporaryDir dir;
        QProcess second;
        // Started with a database of its own, so the port is the one thing it shares with the
        // running server and the only cause for it to fail.
        second.start(DevServer::program(),
            { QStringLiteral("--port"), QString::number(m_server->port()), QStringLiteral("--db"),
                dir.filePath(QStringLiteral("second.sqlite")) });
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 1);
        QVERIFY(second.readAllStandardError().contains(
            "cannot listen on 127.0.0.1:" + QByteArray::number(m_server->port())));
    }

    // The key can be given as an option or through the environment. Both rows use the same key, so
    // the test can expect the same behaviour from either.
    void preferencesKeySetting_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::newRow("--prefs-key") << QStringList { "--prefs-key", "ClaveDeLaDemo2026xy" } << QString();
        QTest::newRow("VELMORA_PREFS_KEY") << QStringList {} << "ClaveDeLaDemo2026xy";
    }

    void preferencesKeySetting()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        const QString key = QStringLiteral("ClaveDeLaDemo2026xy");
        QTemporaryDir dir;
        DevServer other(dir.filePath(QStringLiteral("key.sqlite")));
        QList<std::pair<QString, QString>> env;
        // Set only in the row that uses it, so that each way of passing the key is tested alone.
        if (!environment.isEmpty())
            env.append({ QStringLiteral("VELMORA_PREFS_KEY"), environment });
        QVERIFY(other.start(arguments + QStringList { QStringLiteral("--quiet") }, env));

        const QUrl url(other.apiUrl() + QStringLiteral("SecureTest"));
        // Writes the Authorization header itself, so that tokens made with different keys can be
        // sent to the same server without touching the client's state.
        auto probe = [&](const QString& tokenKey) {
            const QByteArray auth = "Basic " + tokenFor(kResident, demoPassword(), tokenKey).toLatin1();
            return httpPost(url, "Test=Test", "application/x-www-form-urlencoded", { { "Authorization", auth } })
                .envelope()
                ->Type;
        };
        QCOMPARE(probe(key), QStringLiteral("Success"));
        // The key given at the start replaces the usual one: a token that the shared server would
        // accept is refused here.
        QCOMPARE(probe(clientKey()), QStringLiteral("Error"));
        // Both probes have been answered by now, and without --quiet each would have left a line
        // beginning this way, as logCarriesNoSecrets expects of the shared server.
        QVERIFY(!other.log().contains(QLatin1String("POST SecureTest"))); // --quiet
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(DevServerApiTest)
#include "tst_devserver_api.moc"
