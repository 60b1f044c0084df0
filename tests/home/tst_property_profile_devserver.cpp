// The property profile against the real stand-in server: only a property's owner changes it or
// its subtokens, the picture is stored and served back, the demo subtokens; and the way of a
// subtoken from end to end: the owner creates one for Payments and Voting, a new user joins with
// it and sees only those areas, the owner widens them, then deletes it and the person is gone.

#include "DevServer.h"
#include "RecordingSceneHost.h"
#include "TestEnvironment.h"

#include "account/LoginController.h"
#include "account/LogoutController.h"
#include "account/TokenPropertyController.h"
#include "home/DashboardController.h"
#include "home/PropertyProfileController.h"
#include "state/AppDataConfig.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kOwner = QStringLiteral("residente@velmora.test");
const QString kTenant = QStringLiteral("inquilino@velmora.test");
const QString kOtherOwner = QStringLiteral("tesorero@velmora.test");
const QString kNewcomer = QStringLiteral("nuevo@velmora.test");
const QString kGuard = QStringLiteral("caseta@velmora.test");

// An empty list can mean no answer, an answer other than Success, a payload that does not decode,
// or a user without homes. The list itself is read from the answer's first entry, under the key
// Properties.
QList<NeighborProperty> propertiesIn(const std::optional<ResponseAPI>& answer)
{
    if (!answer || answer->Type != QLatin1String("Success"))
        return {};
    return decodePayload<JsonList<NeighborProperty>>(
        answer->EntryAt(0).value_or(QString()), QStringLiteral("Properties"))
        .value_or(JsonList<NeighborProperty> {});
}

// Works like propertiesIn, with the key Subtokens, so an empty result has the same several
// meanings. Tests that go on to use an element check the list or its size first.
QList<SubtokenProperty> subtokensIn(const std::optional<ResponseAPI>& answer)
{
    if (!answer || answer->Type != QLatin1String("Success"))
        return {};
    return decodePayload<JsonList<SubtokenProperty>>(
        answer->EntryAt(0).value_or(QString()), QStringLiteral("Subtokens"))
        .value_or(JsonList<SubtokenProperty> {});
}

} // namespace

// One server and one database serve the whole run, while the scene host is new for each test, so
// what a test saves is still there for the next one. Qt Test runs the slots in the order they are
// declared. Tests either put back what they change or, like the last one, change what nothing
// later reads. The helpers post straight to the server as a given user, or drive the real screen
// controllers through the logged-in session.
class TestPropertyProfileDevServer : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Declared after dir, so it is destroyed first, while the folder that holds its database still
    // exists.
    std::unique_ptr<DevServer> server;
    // Records the scenes the client opens. logInAs reads that record, so a host must exist before
    // any login.
    std::unique_ptr<RecordingSceneHost> host;
    // Server ids by user, filled by logInAs. A user who has not logged in yields 0, so the request
    // helpers need that login to have happened once.
    QHash<QString, int> ids;
    // The homes as they were in initTestCase, not refreshed afterwards. Name lookups therefore
    // keep working when a test renames a home; a test that wants the current state calls
    // propertiesOf. The newcomer has no entry.
    QHash<QString, QList<NeighborProperty>> properties;

    // Logs in through the client's own path (a user without property lands on registration).
    void logInAs(const QString& user)
    {
        // Ends a session left by an earlier login, so the profile checked below is the one this
        // login set.
        if (AppDataConfig::Instance()->CurrentProfileUser)
            LogoutController::Instance()->LogOutSession();
        LoginController login;
        // Counted after the logout, so a scene opened during that call is not taken for the result
        // of the login.
        const qsizetype before = host->opened.size();
        login.LoginUser(user, demoPassword());
        // Waits for one more scene rather than a named one, because the landing scene differs:
        // TokenRegister for a user without property, another for the rest.
        QVERIFY(waitUntil([&] { return host->opened.size() > before; }));
        QVERIFY(AppDataConfig::Instance()->CurrentProfileUser);
        ids.insert(user, AppDataConfig::Instance()->CurrentProfileUser->Id);
    }

    // Asks the server afresh, under the given user's name and whatever session the client holds.
    // The id comes from ids, so logInAs must have run for that user.
    QList<NeighborProperty> propertiesOf(const QString& user)
    {
        return propertiesIn(postAs(*server, user, QStringLiteral("GetPropertiesNeighborByUser"),
            Fields { { QStringLiteral("idUser"), QString::number(ids.value(user)) },
                { QStringLiteral("idProperty"), QStringLiteral("0") } }));
    }

    // Looks in the snapshot from initTestCase, not on the server. Returns 0 when the user has no
    // home of that name, which is why tests compare the result with 0 before relying on it.
    int propertyNamed(const QString& user, const QString& name)
    {
        for (const NeighborProperty& p : properties.value(user)) {
            if (p.Name == name)
                return p.Id;
        }
        return 0;
    }

    // The two fields the property endpoints used here share; callers append what their endpoint
    // needs besides. Nothing checks that the user belongs to the home, so refusal tests can pair a
    // user with someone else's.
    Fields homeOf(const QString& user, int propertyId)
    {
        return { { QStringLiteral("idUser"), QString::number(ids.value(user)) },
            { QStringLiteral("PropertyId"), QString::number(propertyId) } };
    }

    // A complete, well-formed SaveSubToken request, so that a refusal comes from who asks or what
    // is named, not from a missing field. idToken is 0 where no existing subtoken is meant, and an
    // id taken from GetSubTokens where the test tries an edit.
    Fields saveFields(const QString& user, int propertyId, int idToken)
    {
        Fields fields = homeOf(user, propertyId);
        fields << std::pair { QStringLiteral("Description"), QStringLiteral("Para una visita") }
               << std::pair { QStringLiteral("Areas"), QStringLiteral("[\"Voting\"]") }
               << std::pair { QStringLiteral("IdToken"), QString::number(idToken) }
               << std::pair { QStringLiteral("TypeSubtoken"), QStringLiteral("Amistad") }
               << std::pair { QStringLiteral("PersonAccess"), QStringLiteral("Nadie") };
        return fields;
    }

    // A form with valid values except where a test passes its own alias or numExt. The field names
    // are matched by the server as spelled, longuitude included. numInt is sent empty on purpose:
    // the picture test expects it back as 0.
    Form updateForm(int propertyId, const QString& alias, const QString& numExt = QStringLiteral("101"))
    {
        Form form;
        form.AddField(QStringLiteral("alias"), alias);
        form.AddField(QStringLiteral("numExt"), numExt);
        form.AddField(QStringLiteral("numInt"), QString());
        form.AddField(QStringLiteral("street"), QStringLiteral("Av. de las Palmas"));
        form.AddField(QStringLiteral("zipCode"), QStringLiteral("45110"));
        form.AddField(QStringLiteral("latitude"), QStringLiteral("20.674000"));
        form.AddField(QStringLiteral("longuitude"), QStringLiteral("-103.445000"));
        form.AddField(QStringLiteral("idProperty"), propertyId);
        return form;
    }

    // A visitor code the user makes for the home, as the access-control screen asks for it.
    QString visitorCode(const QString& user, int propertyId)
    {
        Fields fields = homeOf(user, propertyId);
        fields << std::pair { QStringLiteral("Type"), QStringLiteral("Personal") }
               << std::pair { QStringLiteral("Description"), QStringLiteral("Primo Luis") }
               << std::pair { QStringLiteral("Validity"), endOfDay(1) }
               << std::pair { QStringLiteral("NumCodes"), QStringLiteral("1") }
               << std::pair { QStringLiteral("TimeLimit"), QStringLiteral("0") }
               << std::pair { QStringLiteral("TypePermanent"), QString() }
               << std::pair { QStringLiteral("AuthorizedPerson"), QString() };
        const auto answer = postAs(*server, user, QStringLiteral("GetAccessCode"), fields);
        // A missing or refused answer becomes an empty string, which the caller catches by
        // checking that the code has 6 characters.
        return answer && answer->Type == QLatin1String("Success") ? answer->EntryAt(0).value_or(QString()) : QString();
    }

    // Asks as the guard, at the first home in the guard's snapshot, not at the home the code was
    // made for. The raw answer is returned because callers expect both an admission and a refusal.
    std::optional<ResponseAPI> validateAtTheGate(const QString& code)
    {
        return postAs(*server, kGuard, QStringLiteral("ValidateAccessCode"),
            Fields { { QStringLiteral("idUser"), QString::number(ids.value(kGuard)) },
                { QStringLiteral("PropertyId"), QString::number(properties.value(kGuard).value(0).Id) },
                { QStringLiteral("AccessCode"), code }, { QStringLiteral("Scanner"), QStringLiteral("Disabled") } });
    }

    // The host gets a bare pointer, while the returned unique_ptr owns the screen, so the caller
    // must hold on to it for as long as the screen is used. The user must be logged in beforehand,
    // since the screen works on the current session.
    std::unique_ptr<PropertyProfileController> openProfile()
    {
        auto screen = std::make_unique<PropertyProfileController>();
        host->controller = screen.get();
        screen->Start();
        return screen;
    }

    // The owner's property profile on the subtoken list.
    std::unique_ptr<PropertyProfileController> ownersList()
    {
        logInAs(kOwner);
        auto screen = openProfile();
        screen->ViewSubtokens();
        // The list arrives asynchronously, and a hidden loader marks the end of the request. If it
        // stays up, the result is null, so callers verify the pointer before using it.
        if (!waitUntil([&] { return !screen->loader().shown(); }))
            return nullptr;
        return screen;
    }

    // Finds the row by code because positions shift as subtokens are added or deleted. The index
    // holds until the list is loaded again, so look it up anew on each fresh screen. Returns -1
    // when the code is not listed, which the deletion check uses as proof.
    static int rowOf(PropertyProfileController& screen, const QString& code)
    {
        for (int row = 0; row < screen.subtokenList().count(); ++row) {
            const SubtokenProperty* s = screen.subtokenList().record<SubtokenProperty>(row);
            if (s && s->Code == code)
                return row;
        }
        return -1;
    }

private slots:
    void initTestCase()
    {
        // The database lives in the temporary folder, so each run starts from new demo data and
        // leaves nothing behind.
        server = std::make_unique<DevServer>(dir.filePath(QStringLiteral("profile.sqlite")));
        QVERIFY(server->start());
        freshRun();
        AppDataConfig::Instance()->UrlServer = server->apiUrl();
        host = std::make_unique<RecordingSceneHost>(QStringLiteral("Login"));
        // Each account logs in once so that ids knows it; the loop below depends on those ids.
        for (const QString& user : { kOwner, kTenant, kOtherOwner, kNewcomer, kGuard })
            logInAs(user);
        // The newcomer is left out, having no property until a subtoken admits them.
        for (const QString& user : { kOwner, kTenant, kOtherOwner, kGuard })
            properties.insert(user, propertiesOf(user));
        host.reset();
        // Stops the run early if the demo data is not as expected: when initTestCase fails, Qt
        // Test skips the test functions.
        QVERIFY(propertyNamed(kOwner, QStringLiteral("Casa Olivo")) != 0);
    }

    // Runs before every test function and every data row, so no row sees the session or the
    // recorded scenes of the one before. The server address is set after freshRun, in the same
    // order as in initTestCase.
    void init()
    {
        freshRun();
        AppDataConfig::Instance()->UrlServer = server->apiUrl();
        host = std::make_unique<RecordingSceneHost>(QStringLiteral("Login"));
    }
    // Runs after the test function has returned, so screens held in its local variables are gone
    // before the host is.
    void cleanup() { host.reset(); }

    void casaOlivoHasItsDemoSubtokens()
    {
        const int olivo = propertyNamed(kOwner, QStringLiteral("Casa Olivo"));
        const QList<SubtokenProperty> list
            = subtokensIn(postAs(*server, kOwner, QStringLiteral("GetSubTokens"), homeOf(kOwner, olivo)));
        // Keyed by code, so the checks do not depend on the order in which the server lists them.
        QHash<QString, SubtokenProperty> byCode;
        for (const SubtokenProperty& s : list)
            byCode.insert(s.Code, s);
        QCOMPARE(byCode.size(), 3);
        const SubtokenProperty sister = byCode.value(QStringLiteral("OLIVO-7K2M"));
        QCOMPARE(sister.Status, QStringLiteral("Standby"));
        // A subtoken nobody has used is Standby and carries no person; a used one, like the
        // cousin's below, is Active and does.
        QVERIFY(!sister.NeighborCode);
        QCOMPARE(QStringList(sister.Areas), (QStringList { "Payments", "Voting" }));
        const SubtokenProperty cousin = byCode.value(QStringLiteral("M4R2-QX7T"));
        QCOMPARE(cousin.Status, QStringLiteral("Active"));
        QVERIFY(cousin.NeighborCode);
        QCOMPARE(cousin.NeighborCode->FullName(), QStringLiteral("Mariana Fuentes"));
        QVERIFY(cousin.DateAccess.isValid() && cousin.DateAccess > cousin.DateRegister);
        // Only the name of the person travels to the owner.
        QVERIFY(cousin.NeighborCode->Email.isEmpty());
        QCOMPARE(byCode.value(QStringLiteral("RNT8-H3KD")).Type, QStringLiteral("Inquilino"));
        QCOMPARE(cousin.Property ? cousin.Property->Id : 0, olivo);
    }

    // Twelve rows, three callers for each of four endpoints. The column owner names the user whose
    // snapshot holds the home, used to find its id, and not always its real owner: in the Magnolia
    // row it is residente, who is just admitted there.
    void onlyTheOwnerManagesTheProperty_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("message");
        // Two different refusals: this one for someone linked to the home without owning it, the
        // next for someone with no link to it at all. Comparing the text shows which check
        // answered.
        const QString notOwner = QStringLiteral("Solo el propietario puede administrar la propiedad");
        const QString notLinked = QStringLiteral("La propiedad no pertenece al usuario");
        for (const char* endpoint : { "GetSubTokens", "SaveSubToken", "DeleteSubToken", "UpdateProperty" }) {
            const QString e = QString::fromLatin1(endpoint);
            QTest::addRow("%s by a tenant of the home", endpoint)
                << kTenant << kTenant << "Casa Jacaranda" << e << notOwner;
            QTest::addRow("%s by a resident admitted to the home", endpoint)
                << kOwner << kOwner << "Depto. Magnolia 4B" << e << notOwner;
            QTest::addRow("%s by the owner of another home", endpoint)
                << kOtherOwner << kOwner << "Casa Olivo" << e << notLinked;
        }
    }
    void onlyTheOwnerManagesTheProperty()
    {
        QFETCH(QString, caller);
        QFETCH(QString, owner);
        QFETCH(QString, home);
        QFETCH(QString, endpoint);
        QFETCH(QString, message);
        const int propertyId = propertyNamed(owner, home);
        QVERIFY(propertyId != 0);
        std::optional<ResponseAPI> answer;
        // UpdateProperty takes a form, since it can carry a picture; the other three take plain
        // fields.
        if (endpoint == QLatin1String("UpdateProperty")) {
            answer = postAs(*server, caller, endpoint, updateForm(propertyId, QStringLiteral("Mía")));
        } else {
            Fields fields = endpoint == QLatin1String("SaveSubToken") ? saveFields(caller, propertyId, 0)
                                                                      : homeOf(caller, propertyId);
            fields << std::pair { QStringLiteral("IdToken"), QStringLiteral("1") };
            answer = postAs(*server, caller, endpoint, fields);
        }
        verifyEnvelope(answer, QStringLiteral("Error"), message);
        // Read from the server again, as the snapshot could not show a change. Mía is the alias
        // the UpdateProperty rows try to save, so finding it would mean a refused request was
        // stored anyway.
        const auto after = propertiesOf(owner);
        for (const NeighborProperty& p : after)
            QVERIFY(p.Name != QLatin1String("Mía"));
    }

    void aSubtokenOfAnotherHomeIsRefused_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::newRow("edit") << "SaveSubToken";
        QTest::newRow("delete") << "DeleteSubToken";
    }
    void aSubtokenOfAnotherHomeIsRefused()
    {
        QFETCH(QString, endpoint);
        const int olivo = propertyNamed(kOwner, QStringLiteral("Casa Olivo"));
        const QList<SubtokenProperty> olivos
            = subtokensIn(postAs(*server, kOwner, QStringLiteral("GetSubTokens"), homeOf(kOwner, olivo)));
        QVERIFY(!olivos.isEmpty());
        // The treasurer, owner of Casa Nogal, names Casa Nogal and a subtoken of Casa Olivo.
        const int nogal = propertyNamed(kOtherOwner, QStringLiteral("Casa Nogal"));
        // The caller really owns the home named here, so the ownership check passes and the
        // refusal has to come from the subtoken not belonging to that home.
        Fields fields = endpoint == QLatin1String("SaveSubToken") ? saveFields(kOtherOwner, nogal, olivos.first().Id)
                                                                  : homeOf(kOtherOwner, nogal);
        if (endpoint == QLatin1String("DeleteSubToken"))
            fields << std::pair { QStringLiteral("IdToken"), QString::number(olivos.first().Id) };
        verifyEnvelope(postAs(*server, kOtherOwner, endpoint, fields), QStringLiteral("Error"),
            QStringLiteral("El subtoken no existe"));
        const QList<SubtokenProperty> after
            = subtokensIn(postAs(*server, kOwner, QStringLiteral("GetSubTokens"), homeOf(kOwner, olivo)));
        // The size would give away a deletion that went through, and the description an edit,
        // since saveFields sends a text of its own.
        QCOMPARE(after.size(), olivos.size());
        QCOMPARE(after.first().Description, olivos.first().Description);
    }

    void theServerRefusesWhatTheFormWouldNot_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("areas");
        QTest::addColumn<QString>("message");
        // Two spaces count as no description. The areas are a valid empty list, so the description
        // is the one thing to object to.
        QTest::newRow("no description") << "  "
                                        << "[]"
                                        << "Escribe una descripción del token";
        // Payments is a known area and Gym is not: a single unknown name is enough to refuse the
        // whole list.
        QTest::newRow("an unknown area") << "Para Ana"
                                         << R"(["Payments","Gym"])"
                                         << "Las áreas no son válidas";
        // A known area name on its own, but not a JSON list, so it is refused with the same
        // message.
        QTest::newRow("areas that are no list") << "Para Ana"
                                                << "Payments"
                                                << "Las áreas no son válidas";
    }
    void theServerRefusesWhatTheFormWouldNot()
    {
        QFETCH(QString, description);
        QFETCH(QString, areas);
        QFETCH(QString, message);
        // Sent by the real owner for their own home, so the request gets past the ownership check
        // and reaches the checks on its content.
        Fields fields = homeOf(kOtherOwner, propertyNamed(kOtherOwner, QStringLiteral("Casa Nogal")));
        fields << std::pair { QStringLiteral("Description"), description }
               << std::pair { QStringLiteral("Areas"), areas }
               << std::pair { QStringLiteral("IdToken"), QStringLiteral("0") }
               << std::pair { QStringLiteral("TypeSubtoken"), QStringLiteral("Familiar") }
               << std::pair { QStringLiteral("PersonAccess"), QString() };
        verifyEnvelope(
            postAs(*server, kOtherOwner, QStringLiteral("SaveSubToken"), fields), QStringLiteral("Warnning"), message);
    }

    void thePropertysPictureIsStoredAndServedBack()
    {
        const int nogal = propertyNamed(kOtherOwner, QStringLiteral("Casa Nogal"));
        Form form = updateForm(nogal, QStringLiteral("Casa Nogal del Bosque"), QStringLiteral("23"));
        const QByteArray picture = pngPicture(11, QSize(32, 32));
        form.AddBinaryData(QStringLiteral("ImageProperty"), picture, QStringLiteral("property.png"), "image/png");
        const auto answer = postAs(*server, kOtherOwner, QStringLiteral("UpdateProperty"), form);
        verifyEnvelope(answer, QStringLiteral("Success"), QStringLiteral("Se han guardado los cambios"));
        const auto saved
            = decodePayload<NeighborProperty>(answer->EntryAt(0).value_or(QString()), QStringLiteral("Property"));
        QVERIFY(saved);
        QCOMPARE(saved->Id, nogal);
        QCOMPARE(saved->Name, QStringLiteral("Casa Nogal del Bosque"));
        // updateForm sent numInt empty, and it comes back as 0.
        QCOMPARE(saved->NumInt, 0);
        QCOMPARE(saved->Latitude, QStringLiteral("20.674000"));
        QCOMPARE(saved->Longuitude, QStringLiteral("-103.445000"));
        QVERIFY(saved->IsOwner);
        const HttpAnswer served = httpGet(QUrl(saved->Image));
        QCOMPARE(served.status, 200);
        // Compared byte for byte: the server must hand back the upload as it came, without
        // encoding it again.
        QCOMPARE(served.body, picture);

        // Without a new picture the stored one stays; a second picture replaces the first.
        const auto kept = postAs(*server, kOtherOwner, QStringLiteral("UpdateProperty"),
            updateForm(nogal, QStringLiteral("Casa Nogal"), QStringLiteral("23")));
        verifyEnvelope(kept, QStringLiteral("Success"), QStringLiteral("Se han guardado los cambios"));
        // The answer must still name the same picture address, which is how the test knows that an
        // update without a picture keeps the old one.
        QVERIFY(kept->EntryAt(0).value_or(QString()).contains(saved->Image));
        Form again = updateForm(nogal, QStringLiteral("Casa Nogal"), QStringLiteral("23"));
        again.AddBinaryData(QStringLiteral("ImageProperty"), pngPicture(12, QSize(32, 32)),
            QStringLiteral("property.png"), "image/png");
        verifyEnvelope(postAs(*server, kOtherOwner, QStringLiteral("UpdateProperty"), again), QStringLiteral("Success"),
            QStringLiteral("Se han guardado los cambios"));
        // The old address stops working after the replacement, so the new picture is stored under
        // another one. Clients must take the address from the latest property data and not keep an
        // earlier one.
        QCOMPARE(httpGet(QUrl(saved->Image)).status, 404);
    }

    void anUpdateTheFormsWouldRefuseChangesNothing_data()
    {
        QTest::addColumn<QString>("numExt");
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<QString>("message");
        // An empty picture means that none is attached, so the house number is the single thing
        // wrong in this row.
        QTest::newRow("a house number that is no number")
            << "12b" << QByteArray() << "El número exterior debe ser un número";
        // The part is sent with a png file name and the type image/png, so the refusal shows that
        // the server looks at the bytes and not at the label. The house number 23 is valid.
        QTest::newRow("a picture that is no picture") << "23" << QByteArray("not a png") << "La imagen no es válida";
    }
    void anUpdateTheFormsWouldRefuseChangesNothing()
    {
        QFETCH(QString, numExt);
        QFETCH(QByteArray, picture);
        QFETCH(QString, message);
        const int nogal = propertyNamed(kOtherOwner, QStringLiteral("Casa Nogal"));
        Form form = updateForm(nogal, QStringLiteral("Rechazada"), numExt);
        if (!picture.isEmpty())
            form.AddBinaryData(QStringLiteral("ImageProperty"), picture, QStringLiteral("property.png"), "image/png");
        verifyEnvelope(
            postAs(*server, kOtherOwner, QStringLiteral("UpdateProperty"), form), QStringLiteral("Warnning"), message);
        // The alias was valid in both rows, so its absence shows that the update is refused as a
        // whole and not saved in part.
        for (const NeighborProperty& p : propertiesOf(kOtherOwner))
            QVERIFY(p.Name != QLatin1String("Rechazada"));
    }

    // One long test because each stage needs the one before: create, join, widen, delete. The
    // client holds one session at a time, so every change of person goes through logInAs, and the
    // screen in use is released first. The last stage deletes the subtoken, which brings Casa
    // Olivo back to its demo list.
    void aSubtokenAdmitsToChosenAreasUntilItIsDeleted()
    {
        // The owner creates it on the property profile.
        auto screen = ownersList();
        QVERIFY(screen);
        // A copy, kept to compare sizes: one more after creating and after editing, the same again
        // after deleting.
        const QList<SubtokenProperty> demo = screen->ListSubtokens;
        screen->ViewNewSubtoken();
        screen->ui(QStringLiteral("txtDescriptionSubtoken")).setText(QStringLiteral("Para mi sobrino"));
        screen->ui(QStringLiteral("txtPersonAccessSubtoken")).setText(QStringLiteral("Andrés Fuentes Lara"));
        screen->ui(QStringLiteral("tglPayments")).setChecked(true);
        screen->ui(QStringLiteral("tglVoting")).setChecked(true);
        screen->SaveSubTokenHandled();
        WAIT_VERIFY(screen->alert().shown());
        QCOMPARE(screen->alert().contentText(), QStringLiteral("Se ha guardado el subtoken correctamente"));
        QCOMPARE(screen->ListSubtokens.size(), demo.size() + 1);
        const SubtokenProperty created = screen->ListSubtokens.first(); // newest first
        QCOMPARE(created.Description, QStringLiteral("Para mi sobrino"));
        QCOMPARE(created.Status, QStringLiteral("Standby"));
        QCOMPARE(QStringList(created.Areas), (QStringList { "Payments", "Voting" }));
        // Two groups of four, from capitals and the digits 2 to 9. M4R2-QX7T from the demo data
        // would match; OLIVO-7K2M would not, its first group having five characters.
        QVERIFY(QRegularExpression(QStringLiteral("^[2-9A-Z]{4}-[2-9A-Z]{4}$")).match(created.Code).hasMatch());
        screen.reset();

        // A new user joins with it through property registration and sees only those areas.
        logInAs(kNewcomer);
        QCOMPARE(host->opened.last(), QStringLiteral("TokenRegister"));
        {
            TokenPropertyController registration;
            registration.Start();
            registration.ui(QStringLiteral("txtSubtoken")).setText(created.Code);
            registration.RegisterSubtokenHandled();
            WAIT_COMPARE(host->opened.last(), QStringLiteral("Dashboard"));
        }
        // Copied, because the owner's login further down replaces the current property while the
        // id is still needed for the visitor code.
        const NeighborProperty joined = *AppDataConfig::Instance()->CurrentProperty;
        QCOMPARE(joined.Name, QStringLiteral("Casa Olivo"));
        QVERIFY(!joined.IsOwner);
        {
            DashboardController dashboard;
            host->controller = &dashboard;
            dashboard.Start();
            // What the dashboard must show for Payments and Voting: those two buttons enabled, the
            // other two disabled. The button's name is passed to QVERIFY2 so a failure says which
            // one was wrong.
            const QHash<QString, bool> open { { "btnPayments", true }, { "btnFinances", false },
                { "btnBooking", false }, { "btnVoting", true } };
            for (auto it = open.cbegin(); it != open.cend(); ++it)
                QVERIFY2(dashboard.ui(it.key()).enabled() == it.value(), qPrintable(it.key()));
            // The dashboard is a local of this block, so the host must let go of it before it is
            // destroyed.
            host->controller = nullptr;
        }

        // The owner sees who used it, and widens what it opens: the person sees that at once.
        screen = ownersList();
        QVERIFY(screen);
        int row = rowOf(*screen, created.Code);
        QVERIFY(row >= 0);
        QCOMPARE(screen->subtokenList().item(row)(QStringLiteral("Status")).text(), QStringLiteral("En uso"));
        QCOMPARE(
            screen->subtokenList().item(row)(QStringLiteral("UserCode")).text(), QStringLiteral("Andrés Fuentes Lara"));
        screen->SubtokenButton(row, QStringLiteral("btnEdit"));
        // Payments and Voting are not touched: the edit form must have them ticked already, or the
        // areas checked below would lack them.
        screen->ui(QStringLiteral("tglBooking")).setChecked(true);
        screen->SaveSubTokenHandled();
        WAIT_VERIFY(screen->alert().shown());
        // Still one more than the demo list: saving after btnEdit changes the existing subtoken
        // and adds none.
        QCOMPARE(screen->ListSubtokens.size(), demo.size() + 1);
        screen.reset();
        QStringList areas;
        // The newcomer has a single home, so the last one read is that home. The owner is still
        // logged in on the client; the request names the newcomer itself.
        for (const NeighborProperty& p : propertiesOf(kNewcomer))
            areas = p.Areas;
        // The toggle tglBooking stands for the area Reservations. It was ticked last yet comes
        // back between the others, so the list does not follow the order of ticking.
        QCOMPARE(areas, (QStringList { "Payments", "Reservations", "Voting" }));
        // A code the person makes for a visitor opens the gate while the person belongs to the home.
        const QString guestCode = visitorCode(kNewcomer, joined.Id);
        QCOMPARE(guestCode.size(), 6);
        // Checked before the deletion, so that the NoValid further down is a change of answer and
        // not a code that failed from the start.
        const auto admitted = validateAtTheGate(guestCode);
        QVERIFY(admitted);
        QCOMPARE(admitted->Type, QStringLiteral("Success"));

        // Deleted: the code admits nobody, and the person it admitted leaves the property.
        screen = ownersList();
        QVERIFY(screen);
        // Looked up again, since this is a new screen with a newly loaded list.
        row = rowOf(*screen, created.Code);
        // The button picks the subtoken and the confirmation on the next line carries out the
        // deletion; both steps are needed.
        screen->SubtokenButton(row, QStringLiteral("btnDelete"));
        screen->ConfirmDeleteSubtokenHandled();
        WAIT_COMPARE(screen->alert().contentText(), QStringLiteral("Se ha eliminado el subtoken correctamente"));
        QCOMPARE(rowOf(*screen, created.Code), -1);
        QCOMPARE(screen->ListSubtokens.size(), demo.size());
        screen.reset();
        QVERIFY(propertiesOf(kNewcomer).isEmpty());
        verifyEnvelope(validateAtTheGate(guestCode), QStringLiteral("Warnning"), QStringLiteral("NoValid"));
        // Tried by a user who is not in Casa Olivo, so the refusal is about the deleted code and
        // not about someone who already belongs there.
        verifyEnvelope(postAs(*server, kOtherOwner, QStringLiteral("RegisterSubToken"),
                           Fields { { QStringLiteral("idUser"), QString::number(ids.value(kOtherOwner)) },
                               { QStringLiteral("Subtoken"), created.Code } }),
            QStringLiteral("Warnning"), QStringLiteral("El subtoken no es válido"));
        // The owner keeps the home.
        bool stillOwner = false;
        // The owner also has Depto. Magnolia 4B, so the loop looks for one home that is both Casa
        // Olivo and owned, and ignores the rest.
        for (const NeighborProperty& p : propertiesOf(kOwner))
            stillOwner = stillOwner || (p.Name == QLatin1String("Casa Olivo") && p.IsOwner);
        QVERIFY(stillOwner);
    }

    void theOwnerSavesThePropertyFromTheProfile()
    {
        logInAs(kOwner);
        auto screen = openProfile();
        QCOMPARE(screen->ui(QStringLiteral("txtAlias")).text(), QStringLiteral("Casa Olivo"));
        // On the map, Y is the latitude and X the longitude. Swapping them would put the home
        // somewhere else entirely.
        QCOMPARE(screen->map().currentPositionY(), 20.6736);
        screen->ui(QStringLiteral("txtZipCode")).setText(QStringLiteral("45116"));
        screen->map().setCurrentPositionX(-103.4441);
        screen->UpdatePropertyHanled();
        WAIT_VERIFY(screen->alert().shown());
        QCOMPARE(screen->alert().titleText(), QStringLiteral("Perfil actualizado"));
        QCOMPARE(AppDataConfig::Instance()->CurrentProperty->ZipCode, QStringLiteral("45116"));
        // Coordinates travel as text with six decimals: the -103.4441 set on the map becomes
        // -103.444100. A change in that format breaks this comparison even when the position is
        // right.
        QCOMPARE(AppDataConfig::Instance()->CurrentProperty->Longuitude, QStringLiteral("-103.444100"));
        // The session's property is updated by the save, and it must keep the ownership mark.
        QVERIFY(AppDataConfig::Instance()->CurrentProperty->IsOwner);
    }
};

// Supplies main and runs the class above. The moc file included after it is needed because a class
// with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestPropertyProfileDevServer)
#include "tst_property_profile_devserver.moc"
