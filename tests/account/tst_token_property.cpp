// Property registration by token and joining with a subtoken, checked on the wire against a
// scripted loopback server: when the pre-registration check goes out and which answer counts,
// the locked address, the picture part, the refusals, and leaving with or without a property.

#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "account/TokenPropertyController.h"
#include "state/AppDataConfig.h"
#include "tours/AccountDemo.h"

#include <QtTest>

using namespace velmora;
using test::envelope;

namespace {

// The cases pass id 0 for a pre-registered address that is offered to the form, and a real id such
// as 31 for a property the server has registered.
QString propertyJson(int id, const QString& street = QStringLiteral("Calle Ficus"))
{
    NeighborProperty p;
    p.Id = id;
    p.Name = QStringLiteral("Casa Ficus");
    p.Street = street;
    p.NumExt = 34;
    p.NumInt = 2;
    p.ZipCode = QStringLiteral("45110");
    return QString::fromUtf8(json::toJson(p));
}

// The property is carried as JSON text in a string field, not as a nested object. That is why a
// case can also answer with a string that holds no property.
QByteArray propertyAnswer(const QString& json)
{
    return envelope(QStringLiteral("Success"), QString(), { { QStringLiteral("Property"), json } });
}

// Setting the text is followed by an explicit call of the handler, so each call stands for one
// edit of the token.
void typeToken(TokenPropertyController& screen, const QString& token)
{
    screen.ui(QStringLiteral("txtToken")).setText(token);
    screen.ValidatePreregisterPropertyHandled();
}

// The handler for the token is not called here, although "LPALMAS02" is long enough for a check.
// The first request a registration case sees is therefore the registration itself.
void fillForm(TokenPropertyController& screen)
{
    const std::pair<const char*, const char*> values[] = { { "txtAlias", "Casa Ficus" }, { "txtToken", "LPALMAS02" },
        { "txtStreet", "Calle Ficus" }, { "txtNumExt", "34" }, { "txtNumInt", "" }, { "txtZipCode", "45110" } };
    for (const auto& [name, value] : values)
        screen.ui(QString::fromLatin1(name)).setText(QString::fromUtf8(value));
}

// One locked input is enough for false, so a negative result would not tell whether the whole
// address is locked. The case about locking checks each input for that reason.
bool addressEditable(TokenPropertyController& screen)
{
    for (const char* input : { "txtStreet", "txtNumExt", "txtNumInt", "txtZipCode" }) {
        if (!screen.ui(QString::fromLatin1(input)).enabled())
            return false;
    }
    return true;
}

} // namespace

// Each case gets its own loopback server and scene host, and builds its controller itself, so
// requests and opened scenes can be counted from zero.
class TestTokenProperty : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LoopbackServer> server;
    std::unique_ptr<test::RecordingSceneHost> host;

private slots:
    void init()
    {
        test::freshRun();
        server = std::make_unique<test::LoopbackServer>();
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("TokenRegister"));
        AppDataConfig* config = AppDataConfig::Instance();
        config->UrlServer = server->baseUrl();
        // The id 42 is what the cases later expect as idUser in the requests.
        ProfileUserNeighbor user;
        user.Id = 42;
        config->CurrentProfileUser = user;
        // A standing answer for the request a logout sends. It is tied to its endpoint, so it does
        // not use up an answer queued for other requests.
        server->replyTo("UnlinkUser", 200, envelope(QStringLiteral("Success")));
    }
    void cleanup()
    {
        host.reset();
        server.reset();
    }

    void thePreregistrationCheckStartsAtTheNinthCharacter()
    {
        // Tied to the endpoint, this answer serves both checks that the case provokes.
        server->replyTo(
            "GetPropertyPreregister", 200, envelope(QStringLiteral("Warnning"), QStringLiteral("Sin preregistro")));
        TokenPropertyController screen;
        screen.Start();
        // Eight characters, one short of the length at which the check starts.
        typeToken(screen, QStringLiteral("LPALMAS0"));
        // Lets the event loop run, so that a request wrongly sent would have time to arrive before
        // the list is found empty.
        QTest::qWait(30);
        QVERIFY(server->requests().isEmpty());

        typeToken(screen, QStringLiteral("LPALMAS02"));
        QVERIFY(server->waitForRequests(1));
        QCOMPARE(server->requests().at(0).endpoint(), QByteArray("GetPropertyPreregister"));
        QCOMPARE(server->requests().at(0).field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(server->requests().at(0).field(QStringLiteral("token")), QStringLiteral("LPALMAS02"));
        // Ten characters: the check goes out again for a longer token, so the rule is "nine or
        // more" and not "exactly nine".
        typeToken(screen, QStringLiteral("LPALMAS02X"));
        QVERIFY(server->waitForRequests(2));
        QCOMPARE(server->requests().at(1).field(QStringLiteral("token")), QStringLiteral("LPALMAS02X"));
        // The loader disappears when the answers have been handled. Without this wait the two
        // checks below could pass merely because nothing had come back yet.
        WAIT_VERIFY(!screen.loader().shown());
        // A refused check shows nothing and leaves the address editable.
        QVERIFY(!screen.alert().shown());
        QVERIFY(addressEditable(screen));
    }

    void aPreregisteredAddressIsFilledAndLocked()
    {
        server->replyTo("GetPropertyPreregister", 200, propertyAnswer(propertyJson(0)));
        TokenPropertyController screen;
        screen.Start();
        typeToken(screen, QStringLiteral("LPALMAS01"));
        WAIT_VERIFY(screen.alert().shown());
        QCOMPARE(screen.alert().titleText(), QStringLiteral("Preregistro de propiedad"));
        QCOMPARE(screen.alert().contentText(),
            QStringLiteral("El token tiene un preregistro y se utilizarán los datos ya registrados"));
        // The notice has type 0; the refusals of a registration further down use 1 for a warning
        // and 2 for an error.
        QCOMPARE(screen.alert().Type, 0);
        QCOMPARE(screen.ui(QStringLiteral("txtStreet")).text(), QStringLiteral("Calle Ficus"));
        QCOMPARE(screen.ui(QStringLiteral("txtNumExt")).text(), QStringLiteral("34"));
        QCOMPARE(screen.ui(QStringLiteral("txtNumInt")).text(), QStringLiteral("2"));
        QCOMPARE(screen.ui(QStringLiteral("txtZipCode")).text(), QStringLiteral("45110"));
        // Checked one by one with the input's name as message, so a failure tells which of the
        // four stayed open.
        for (const char* input : { "txtStreet", "txtNumExt", "txtNumInt", "txtZipCode" })
            QVERIFY2(!screen.ui(QString::fromLatin1(input)).enabled(), input);

        // Another token: the inputs open again while its check runs.
        server->replyTo(
            "GetPropertyPreregister", 200, envelope(QStringLiteral("Warnning"), QStringLiteral("Sin preregistro")));
        typeToken(screen, QStringLiteral("LPALMAS02"));
        // Checked without a wait: the unlocking belongs to the edit itself and does not depend on
        // the answer for the new token.
        QVERIFY(addressEditable(screen));
    }

    void theAnswerForAnOlderTokenIsIgnored()
    {
        // The first token has a pre-registered address, the latest has none: whichever answer
        // arrives first, only the latest token's may change the form.
        server->reply(200, propertyAnswer(propertyJson(0)));
        // Plain replies are handed out in the order of the requests, so the first token gets the
        // address and the second the refusal.
        server->reply(200, envelope(QStringLiteral("Warnning"), QStringLiteral("Sin preregistro")));
        TokenPropertyController screen;
        screen.Start();
        typeToken(screen, QStringLiteral("LPALMAS01"));
        // Typed without running the event loop in between, so the first token's answer cannot have
        // been handled when the second check is started.
        typeToken(screen, QStringLiteral("LPALMAS01Z"));
        QVERIFY(server->waitForRequests(2));
        WAIT_VERIFY(!screen.loader().shown());
        // The loader may already be gone while an outdated answer is still on its way; this gives
        // it time to do its damage before the form is inspected.
        QTest::qWait(30);
        QVERIFY(!screen.alert().shown());
        // Had the older answer been used, "Calle Ficus" would stand here and the address would be
        // locked.
        QCOMPARE(screen.ui(QStringLiteral("txtStreet")).text(), QString());
        QVERIFY(addressEditable(screen));
    }

    void registeringWithoutAPictureSendsNoFilePart()
    {
        server->replyTo("RegisterProperty", 200, propertyAnswer(propertyJson(31)));
        TokenPropertyController screen;
        screen.Start();
        fillForm(screen);
        // Longitude comes first, latitude second. Swapped, the values would end up in each other's
        // fields, which the two coordinate checks below would show.
        screen.map().SetPosition(-103.444, 20.6736);
        screen.RegisterPropertyHanled();
        // Read before the event loop runs again, so the loader still shows the text of the running
        // request.
        QCOMPARE(screen.loader().TextLoad, QStringLiteral("Registrando propiedad"));
        QVERIFY(server->waitForRequests(1));
        const auto& request = server->requests().at(0);
        QCOMPARE(request.endpoint(), QByteArray("RegisterProperty"));
        QStringList names;
        for (const auto& part : request.parts) {
            QVERIFY2(!part.isFile(), qPrintable(part.name));
            names.append(part.name);
        }
        // Compares names and order of the whole form, so an extra or missing part fails too.
        // "longuitude" is the field's name on the wire and has to stay spelled this way.
        QCOMPARE(names,
            (QStringList {
                "alias", "token", "numExt", "numInt", "street", "zipCode", "latitude", "longuitude", "idUser" }));
        // A blank interior number is sent as an empty part and not left out; the name list above
        // still contains it.
        QCOMPARE(request.field(QStringLiteral("numInt")), QString());
        // Coordinates are written with six decimals, so 20.6736 becomes "20.673600".
        QCOMPARE(request.field(QStringLiteral("latitude")), QStringLiteral("20.673600"));
        QCOMPARE(request.field(QStringLiteral("longuitude")), QStringLiteral("-103.444000"));
        QCOMPARE(request.field(QStringLiteral("idUser")), QStringLiteral("42"));

        WAIT_COMPARE(host->opened, QStringList { QStringLiteral("Dashboard") });
        // The id comes from the server's answer, which shows that the returned property became the
        // current one.
        QCOMPARE(AppDataConfig::Instance()->CurrentProperty->Id, 31);
    }

    void aCroppedPictureGoesAsThePropertysPng()
    {
        server->replyTo("RegisterProperty", 200, propertyAnswer(propertyJson(32)));
        test::CameraDouble camera;
        // The photo is 60 by 60 while the cropped image further down is 20 by 20, so the size of
        // the uploaded picture tells which of the two was sent.
        camera.next = test::aPhoto(Qt::darkGreen, QSize(60, 60));
        TokenPropertyController screen;
        screen.Start();
        screen.propertyPhoto().FromCamera();
        // The cutter panel opens once the camera has delivered its photo, which need not happen
        // within the call.
        WAIT_VERIFY(screen.ui(QStringLiteral("pnlUserCUtter")).shown());
        // Stands in for the cutter's result: the case hands over the cropped image itself, which
        // must also close the panel.
        screen.SetImageProperty(test::aPhoto(Qt::darkGreen, QSize(20, 20)));
        QVERIFY(DemoAccess<TokenPropertyController>::pictureChosen(screen));
        QVERIFY(!screen.ui(QStringLiteral("pnlUserCUtter")).shown());
        fillForm(screen);
        screen.RegisterPropertyHanled();
        QVERIFY(server->waitForRequests(1));
        const auto file = server->requests().at(0).part(QStringLiteral("ImageProperty"));
        // Checked first because the lines below dereference the part; isFile() tells a file part
        // from a plain field.
        QVERIFY(file && file->isFile());
        QCOMPARE(file->fileName, QStringLiteral("property.png"));
        QCOMPARE(file->contentType, QByteArray("image/png"));
        // Decoding with the format named proves that the bytes really are PNG and not just
        // labelled so, and the size proves that the cropped image went out.
        QCOMPARE(QImage::fromData(file->value, "PNG").size(), QSize(20, 20));
    }

    void anIncompleteFormIsRefusedLocally_data()
    {
        QTest::addColumn<QString>("emptied");
        // The interior number is missing from this list on purpose: it may stay blank, as the
        // registration without a picture shows.
        for (const char* input : { "txtAlias", "txtNumExt", "txtStreet", "txtToken", "txtZipCode" })
            QTest::newRow(input) << QString::fromLatin1(input);
    }
    void anIncompleteFormIsRefusedLocally()
    {
        QFETCH(QString, emptied);
        TokenPropertyController screen;
        screen.Start();
        fillForm(screen);
        // Emptied after the form has been filled, so exactly one input is missing in each row.
        screen.ui(emptied).setText(QString());
        screen.RegisterPropertyHanled();
        // Checked without a wait, since the refusal is decided in the screen. The pause below then
        // confirms that no request went out.
        QVERIFY(screen.alert().shown());
        QCOMPARE(screen.alert().titleText(), QStringLiteral("Formulario incompleto"));
        QCOMPARE(screen.alert().contentText(), QStringLiteral("Debes completar todos los campos"));
        QTest::qWait(30);
        QVERIFY(server->requests().isEmpty());
    }

    void answersOfTheRegistration_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("type");
        // "Warnning" is the type's spelling on the wire and has to be matched as it stands.
        QTest::newRow("warning") << envelope(QStringLiteral("Warnning"), QStringLiteral("El token ya fue utilizado"))
                                 << "No se ha creado la propiedad"
                                 << "El token ya fue utilizado" << 1;
        QTest::newRow("error") << envelope(QStringLiteral("Error"), QStringLiteral("Falla"))
                               << "Error al crear la propiedad"
                               << "Falla" << 2;
        // A success whose property field holds nothing to parse is treated like a warning: same
        // title, type 1 and the server's text.
        QTest::newRow("success without property") << envelope(
            QStringLiteral("Success"), QStringLiteral("Sin datos"), { { QStringLiteral("Property"), QString() } })
                                                  << "No se ha creado la propiedad"
                                                  << "Sin datos" << 1;
    }
    void answersOfTheRegistration()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, title);
        QFETCH(QString, content);
        QFETCH(int, type);
        server->replyTo("RegisterProperty", 200, answer);
        TokenPropertyController screen;
        screen.Start();
        fillForm(screen);
        screen.RegisterPropertyHanled();
        WAIT_VERIFY(screen.alert().shown());
        QCOMPARE(screen.alert().titleText(), title);
        QCOMPARE(screen.alert().contentText(), content);
        QCOMPARE(screen.alert().Type, type);
        QVERIFY(host->opened.isEmpty());
        // None of the three answers may leave a current property behind; otherwise leaving the
        // screen would lead to the dashboard instead of logging out.
        QVERIFY(!AppDataConfig::Instance()->CurrentProperty);
    }

    void theSubtokenForm()
    {
        // Has to be set before Start(), which picks the opening section from it.
        AppDataConfig::Instance()->InternalSection = QStringLiteral("Subtoken");
        TokenPropertyController screen;
        // Text left from earlier use; Start() must clear it, as checked below.
        screen.ui(QStringLiteral("txtSubtoken")).setText(QStringLiteral("viejo"));
        screen.Start();
        QCOMPARE(screen.currentSection(), QStringLiteral("RegisterSubtoken"));
        QVERIFY(screen.ui(QStringLiteral("pnlRegisterSubtoken")).shown());
        QCOMPARE(screen.ui(QStringLiteral("txtSubtoken")).text(), QString());
        QCOMPARE(AppDataConfig::Instance()->InternalSection, QStringLiteral("Subtoken")); // kept for the run

        // With the input cleared this is refused in the screen. No request is used up, so the
        // first one recorded below is the one with the typed subtoken.
        screen.RegisterSubtokenHandled();
        QCOMPARE(screen.alert().titleText(), QStringLiteral("Subtoken"));
        QCOMPARE(screen.alert().contentText(), QStringLiteral("Escribe el subtoken"));

        // Three answers for three presses of the button, handed out in this order: a refusal, a
        // success without a property, and a success with one.
        server->reply(200, envelope(QStringLiteral("Warnning"), QStringLiteral("El subtoken no es válido")));
        server->reply(200, envelope(QStringLiteral("Success")));
        server->reply(200, propertyAnswer(propertyJson(1)));
        screen.ui(QStringLiteral("txtSubtoken")).setText(QStringLiteral("OLIVO-7K2M"));
        screen.RegisterSubtokenHandled();
        QVERIFY(server->waitForRequests(1));
        QCOMPARE(server->requests().at(0).endpoint(), QByteArray("RegisterSubToken"));
        QCOMPARE(server->requests().at(0).field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(server->requests().at(0).field(QStringLiteral("Subtoken")), QStringLiteral("OLIVO-7K2M"));
        WAIT_COMPARE(screen.alert().contentText(), QStringLiteral("El subtoken no es válido"));
        QCOMPARE(screen.alert().titleText(), QStringLiteral("Subtoken"));

        // The subtoken is not typed again for this press or the next, so a refusal has to leave it
        // in the input. If it were cleared, the local message about the missing subtoken would
        // appear instead.
        screen.RegisterSubtokenHandled();
        WAIT_COMPARE(screen.alert().contentText(), QStringLiteral("No se encontró la privada"));
        QVERIFY(host->opened.isEmpty());

        screen.RegisterSubtokenHandled();
        WAIT_COMPARE(host->opened, QStringList { QStringLiteral("Dashboard") });
        // The property counts from the third answer alone; the success without one neither opened
        // a scene nor set anything.
        QCOMPARE(AppDataConfig::Instance()->CurrentProperty->Id, 1);
    }

    void theSectionsAndTheBackControl()
    {
        TokenPropertyController screen;
        QCOMPARE(screen.currentSection(), QString());
        screen.Return(); // before any section: nothing
        QVERIFY(host->opened.isEmpty());
        screen.Start();
        QCOMPARE(screen.currentSection(), QStringLiteral("Main"));
        // The map replaces the main panel, while the token form around it stays visible. Return()
        // then goes back one level and does not leave the screen.
        screen.ViewMap();
        QCOMPARE(screen.currentSection(), QStringLiteral("Map"));
        QVERIFY(screen.map().panel()->shown());
        QVERIFY(!screen.ui(QStringLiteral("pnlMain")).shown());
        QVERIFY(screen.ui(QStringLiteral("pnlFormToken")).shown());
        screen.Return();
        QCOMPARE(screen.currentSection(), QStringLiteral("Main"));
        QVERIFY(!screen.map().panel()->shown());
        QVERIFY(screen.ui(QStringLiteral("pnlMain")).shown());

        screen.ViewMap();
        // The order matters: the position is set, then selected, and then confirmed, which brings
        // the screen back to the main section by itself.
        screen.map().SetPosition(-103.5, 20.7);
        screen.map().selectPosition();
        screen.map().UseUbication(); // the panel's confirm button
        QCOMPARE(screen.currentSection(), QStringLiteral("Main"));
        QVERIFY(screen.ui(QStringLiteral("pnlMain")).shown());

        screen.ViewRegisterSubtoken();
        screen.Return();
        QCOMPARE(screen.currentSection(), QStringLiteral("Main"));
        QVERIFY(!screen.ui(QStringLiteral("pnlRegisterSubtoken")).shown());
        // Moving between the sections, in whichever way, must not have opened another scene.
        QVERIFY(host->opened.isEmpty());
    }

    void backWithoutAPropertyLogsOut()
    {
        TokenPropertyController screen;
        screen.Start();
        // From the main section there is no level left to go back to, so without a property this
        // ends the session.
        screen.Return();
        // Compared without a wait, before the server's answer can have been handled: going back to
        // the login does not depend on the outcome of UnlinkUser.
        QCOMPARE(host->opened, QStringList { QStringLiteral("Login") });
        QVERIFY(!AppDataConfig::Instance()->CurrentProfileUser);
        QVERIFY(server->waitForRequests(1));
        QCOMPARE(server->requests().at(0).endpoint(), QByteArray("UnlinkUser"));
    }

    void leavingWithAPropertyGoesToTheDashboard()
    {
        // A default property is enough, since what counts is that one is set and not what it
        // contains.
        AppDataConfig::Instance()->CurrentProperty = NeighborProperty {};
        TokenPropertyController screen;
        screen.Start();
        screen.LogOut();
        QCOMPARE(host->opened, QStringList { QStringLiteral("Dashboard") });
        // Despite the method's name the user stays signed in here; with a current property the
        // call just leads to the dashboard.
        QVERIFY(AppDataConfig::Instance()->CurrentProfileUser);
    }
};

// A QCoreApplication gives the loopback server its event loop; the images used here need no window
// system.
QTEST_GUILESS_MAIN(TestTokenProperty)
#include "tst_token_property.moc"
