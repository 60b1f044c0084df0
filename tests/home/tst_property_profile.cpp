// The property profile against a scripted loopback server: the property's form on the wire
// and its answers, the subtoken list as drawn, the areas and ids a saved subtoken carries, the
// delete confirmation, the share text, the sections and the way back.

#include "../helpers/HelperDoubles.h"
#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "home/PropertyProfileController.h"
#include "state/AppDataConfig.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace velmora;
using test::envelope;

namespace {

// Both codes also appear as plain text in expected strings: OLIVO-7K2M in the share text and
// M4R2-QX7T in the delete question. Changing a code here means changing those strings too.
const QString kStandbyCode = QStringLiteral("OLIVO-7K2M");
const QString kActiveCode = QStringLiteral("M4R2-QX7T");

// The baseline that init() stores as the current property, so most expected values come from it.
// Id 7 goes out as idProperty or PropertyId, and name, street and outer number form the label
// "Casa Olivo Av. de las Palmas #101". The coordinates are text here and become numbers only on
// the map.
NeighborProperty casaOlivo()
{
    NeighborProperty p;
    p.Id = 7;
    p.Name = QStringLiteral("Casa Olivo");
    p.Street = QStringLiteral("Av. de las Palmas");
    p.NumExt = 101;
    p.NumInt = 0;
    p.ZipCode = QStringLiteral("45110");
    p.Latitude = QStringLiteral("20.6736");
    p.Longuitude = QStringLiteral("-103.4440");
    p.IsOwner = true;
    return p;
}

// One subtoken as the server writes it; `person` null writes NeighborCode as null.
QJsonObject subtokenJson(int id, const QString& code, const QString& status, const QJsonValue& person,
    const QStringList& areas = { QStringLiteral("Payments") })
{
    // The texts follow from the id: 2 gives "Para 2" and "Persona 2". DateAccess is filled in even
    // for a waiting subtoken, so a use time drawn as "En espera" comes from the status and not
    // from an absent date.
    return QJsonObject { { "Id", id }, { "Code", code }, { "Description", QStringLiteral("Para %1").arg(id) },
        { "Status", status }, { "DateRegister", "2026-11-03T18:20:00" }, { "DateAccess", "2026-11-05T09:42:00" },
        { "Areas", QJsonArray::fromStringList(areas) }, { "Type", "Familiar" },
        { "PersonAccess", QStringLiteral("Persona %1").arg(id) }, { "NeighborCode", person },
        { "Property", QJsonValue() } };
}

// Name and LastName arrive separately; the list draws them joined, as "Mariana Fuentes".
QJsonObject mariana()
{
    return QJsonObject { { "Id", 31 }, { "Name", "Mariana" }, { "LastName", "Fuentes" } };
}

QByteArray listAnswer(const QJsonArray& list, const QString& message = QString())
{
    // The list travels as JSON text inside a string entry, not as a nested array, so it is
    // serialized on its own before the envelope is built. An empty list therefore still sends an
    // entry holding "[]", which differs from an answer with no Subtokens entry.
    return envelope(QStringLiteral("Success"), message,
        { { QStringLiteral("Subtokens"), QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)) } });
}

QByteArray propertyAnswer(const NeighborProperty& property)
{
    // As with the list, the property is JSON text in a string entry. The message is fixed because
    // the success test expects to read it back in the alert.
    return envelope(QStringLiteral("Success"), QStringLiteral("Se han guardado los cambios"),
        { { QStringLiteral("Property"), QString::fromUtf8(json::toJson(property)) } });
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function and each data row, so no row
// sees another's server, host or requests. A test scripts an answer, opens the screen, drives it
// through its public methods, waits for the request or the alert, then checks the widgets, the
// captured fields and the shared AppDataConfig. Requests are numbered from 0 within one row, so
// their indices depend on what the test has already sent.
class TestPropertyProfile : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LoopbackServer> server;
    // Holds the screen without owning it: open() passes a bare pointer, and the test function's
    // own unique_ptr destroys the screen before cleanup() runs.
    std::unique_ptr<test::RecordingSceneHost> host;

    // Attaches the controller to the host before Start(), so whatever Start() sets off finds the
    // host in place. Start() can already ask for another screen, as it does when there is no
    // property, and it reads AppDataConfig, so a test must change the config before calling this.
    std::unique_ptr<PropertyProfileController> open()
    {
        auto screen = std::make_unique<PropertyProfileController>();
        host->controller = screen.get();
        screen->Start();
        return screen;
    }

    // The screen on its subtoken list, drawn from these subtokens.
    std::unique_ptr<PropertyProfileController> openOnList(const QJsonArray& list)
    {
        // The answer has to be scripted before ViewSubtokens() sends its request. That request
        // takes index 0, which is why tests built on this helper look for their own at index 1 and
        // wait for two.
        server->replyTo("GetSubTokens", 200, listAnswer(list));
        auto screen = open();
        screen->ViewSubtokens();
        // The hidden loader marks the answer as handled. QVERIFY returns without a value on
        // failure and so cannot be used in a function that returns a pointer; a timeout gives
        // nullptr instead, and callers check it with QVERIFY(screen) before touching the screen.
        if (!test::waitUntil([&] { return !screen->loader().shown(); }))
            return nullptr;
        return screen;
    }

private slots:
    void init()
    {
        test::freshRun();
        server = std::make_unique<test::LoopbackServer>();
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("PropertyProfile"));
        // The config is one instance shared by all tests, and some of them edit or reset the
        // property in it, so user, property and server address are stored anew each time. The
        // address can only be set once the server exists.
        AppDataConfig* config = AppDataConfig::Instance();
        config->UrlServer = server->baseUrl();
        ProfileUserNeighbor user;
        // Id 42 is the idUser expected in the subtoken requests.
        user.Id = 42;
        user.Name = QStringLiteral("Lucía");
        user.LastName = QStringLiteral("Hernández Ruiz");
        config->CurrentProfileUser = user;
        config->CurrentProperty = casaOlivo();
    }
    void cleanup()
    {
        // Taken down in the reverse of the order in init(), so the host never outlives the server.
        host.reset();
        server.reset();
    }

    void openingFillsTheFormAndPlacesTheMap()
    {
        auto screen = open();
        QCOMPARE(screen->currentSection(), QStringLiteral("Main"));
        QCOMPARE(screen->ui(QStringLiteral("txtAlias")).text(), QStringLiteral("Casa Olivo"));
        QCOMPARE(screen->ui(QStringLiteral("txtStreet")).text(), QStringLiteral("Av. de las Palmas"));
        QCOMPARE(screen->ui(QStringLiteral("txtNumExt")).text(), QStringLiteral("101"));
        // An inner number of 0 is shown as "0", not as an empty field.
        QCOMPARE(screen->ui(QStringLiteral("txtNumInt")).text(), QStringLiteral("0"));
        QCOMPARE(screen->ui(QStringLiteral("txtZipCode")).text(), QStringLiteral("45110"));
        // Y is the latitude and X the longitude, here and wherever the map position is read or
        // set. Swapping them would put the property at latitude -103, outside the valid range.
        QCOMPARE(screen->map().currentPositionY(), 20.6736);
        QCOMPARE(screen->map().currentPositionX(), -103.4440);
        for (const char* panel : { "pnlMain", "pnlProfile" })
            QVERIFY2(screen->ui(QString::fromLatin1(panel)).shown(), panel);
        for (const char* panel : { "pnlSubtoken", "pnlSubtokenForm", "pnlDeleteSubtoken", "pnlUserCutter" })
            QVERIFY2(!screen->ui(QString::fromLatin1(panel)).shown(), panel);
    }

    // One bad half is enough to drop both. In the first row the longitude -103.4440 is fine, yet X
    // is still expected at the panel's own -98.762519, because mixing a stored half with a default
    // half would mark a place that is neither.
    void aPositionMissingOrUnreadableKeepsThePanelsOwn_data()
    {
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::newRow("no latitude") << QString() << QStringLiteral("-103.4440");
        QTest::newRow("no longitude") << QStringLiteral("20.6736") << QString();
        QTest::newRow("not a number") << QStringLiteral("norte") << QStringLiteral("-103.4440");
    }
    void aPositionMissingOrUnreadableKeepsThePanelsOwn()
    {
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        // Changed before open(), since the position is placed while the screen starts.
        AppDataConfig::Instance()->CurrentProperty->Latitude = latitude;
        AppDataConfig::Instance()->CurrentProperty->Longuitude = longitude;
        auto screen = open();
        QCOMPARE(screen->map().currentPositionX(), -98.762519);
        QCOMPARE(screen->map().currentPositionY(), 20.101301);
    }

    void withoutAPropertyTheDashboardOpens()
    {
        // With no property there is nothing to fill the form from, so the screen hands over to the
        // dashboard during Start(); the check needs no wait.
        AppDataConfig::Instance()->CurrentProperty.reset();
        auto screen = open();
        QCOMPARE(host->opened, QStringList { QStringLiteral("Dashboard") });
    }

    void thePropertyGoesOutWithItsPosition()
    {
        server->replyTo("UpdateProperty", 200, propertyAnswer(casaOlivo()));
        auto screen = open();
        // The edits are made after opening and never stored in the config, so finding them in the
        // request shows that it is built from the widgets and the map rather than from
        // CurrentProperty.
        screen->ui(QStringLiteral("txtAlias")).setText(QStringLiteral("Casa Olivo Norte"));
        screen->ui(QStringLiteral("txtNumInt")).setText(QString());
        screen->map().setCurrentPositionY(20.5);
        screen->map().setCurrentPositionX(-103.25);
        screen->UpdatePropertyHanled();
        // Read before any wait, while the request is still under way.
        QCOMPARE(screen->loader().TextLoad, QStringLiteral("Registrando propiedad"));
        QVERIFY(server->waitForRequests(1));
        const test::CapturedRequest& sent = server->requests().at(0);
        QCOMPARE(sent.endpoint(), QByteArray("UpdateProperty"));
        // Coordinates go out with six decimals, so 20.5 becomes "20.500000" and -103.25 becomes
        // "-103.250000". The emptied inner number does not block the update; it is the one text
        // field that may be left blank.
        const QList<std::pair<QString, QString>> expected { { "alias", "Casa Olivo Norte" }, { "numExt", "101" },
            { "numInt", "" }, { "street", "Av. de las Palmas" }, { "zipCode", "45110" }, { "latitude", "20.500000" },
            { "longuitude", "-103.250000" }, { "idProperty", "7" } };
        for (const auto& [name, value] : expected)
            QCOMPARE(sent.field(name), value);
        // Unlike the subtoken requests, the update names no user. With no picture chosen, the
        // image part is left out altogether.
        QVERIFY(sent.field(QStringLiteral("idUser")).isNull());
        QVERIFY(!sent.part(QStringLiteral("ImageProperty")));
    }

    void aCroppedPictureGoesOutAndIsKept()
    {
        // Only the answer carries the new name; the form still says "Casa Olivo". Finding "Casa
        // Olivo Norte" in the config afterwards shows that the stored property is replaced by the
        // server's version, not by what was typed.
        NeighborProperty saved = casaOlivo();
        saved.Name = QStringLiteral("Casa Olivo Norte");
        server->replyTo("UpdateProperty", 200, propertyAnswer(saved));
        auto screen = open();
        const QImage picture = test::aPhoto(Qt::darkGreen, QSize(60, 60));
        // Hands over the picture directly, without going through the cropper. It also raises
        // imageSelected, and the upload then carries the picture as a PNG file part.
        screen->SetImageProperty(picture);
        QVERIFY(screen->imageSelected);
        screen->UpdatePropertyHanled();
        QVERIFY(server->waitForRequests(1));
        const auto part = server->requests().at(0).part(QStringLiteral("ImageProperty"));
        QVERIFY(part && part->isFile());
        QCOMPARE(part->fileName, QStringLiteral("property.png"));
        QCOMPARE(QImage::fromData(part->value, "PNG").size(), QSize(60, 60));
        WAIT_VERIFY(screen->alert().shown());
        QCOMPARE(screen->alert().titleText(), QStringLiteral("Perfil actualizado"));
        QCOMPARE(screen->alert().contentText(), QStringLiteral("Se han guardado los cambios"));
        // The alert types seen in these tests: 0 after a success, 1 for a warning or an incomplete
        // form, 2 for an error.
        QCOMPARE(screen->alert().Type, 0);
        const AppDataConfig* config = AppDataConfig::Instance();
        QCOMPARE(config->CurrentProperty->Name, QStringLiteral("Casa Olivo Norte"));
        // The picture is kept locally once the update succeeds; the scripted answer contains no
        // image to take it from.
        QCOMPARE(config->PictureProperty.size(), QSize(60, 60));
    }

    void anIncompleteFormSendsNothing_data()
    {
        QTest::addColumn<QString>("input");
        // The four required inputs, each emptied in a row of its own while the others stay filled.
        // txtNumInt is absent because a property may have no inner number.
        for (const char* input : { "txtAlias", "txtNumExt", "txtStreet", "txtZipCode" })
            QTest::newRow(input) << QString::fromLatin1(input);
    }
    void anIncompleteFormSendsNothing()
    {
        QFETCH(QString, input);
        auto screen = open();
        screen->ui(input).setText(QString());
        screen->UpdatePropertyHanled();
        QCOMPARE(screen->alert().titleText(), QStringLiteral("Formulario incompleto"));
        QCOMPARE(screen->alert().contentText(), QStringLiteral("Debes completar todos los campos"));
        QCOMPARE(screen->alert().Type, 1);
        // Runs the event loop for a moment so that a request sent by mistake has time to reach the
        // server. Checked at once, the list would be empty either way.
        QTest::qWait(20);
        QVERIFY(server->requests().isEmpty());
    }

    // The answers differ in status, but each comes with HTTP code 200, so it is the status inside
    // the envelope that picks the title and the alert type.
    void aRefusedUpdateSaysWhy_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("type");
        QTest::newRow("warning") << envelope(
            QStringLiteral("Warnning"), QStringLiteral("El número exterior debe ser un número"))
                                 << "No se ha creado la propiedad"
                                 << "El número exterior debe ser un número" << 1;
        QTest::newRow("error") << envelope(
            QStringLiteral("Error"), QStringLiteral("Solo el propietario puede administrar la propiedad"))
                               << "Error al crear la propiedad"
                               << "Solo el propietario puede administrar la propiedad" << 2;
        // A success without a Property entry gives the screen nothing to store, so it ends like
        // the warning, with the same title and type 1, and shows the server's message.
        QTest::newRow("success without a property")
            << envelope(QStringLiteral("Success"), QStringLiteral("Sin cambios")) << "No se ha creado la propiedad"
            << "Sin cambios" << 1;
    }
    void aRefusedUpdateSaysWhy()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, title);
        QFETCH(QString, content);
        QFETCH(int, type);
        server->replyTo("UpdateProperty", 200, answer);
        auto screen = open();
        screen->ui(QStringLiteral("txtAlias")).setText(QStringLiteral("Otra"));
        screen->UpdatePropertyHanled();
        WAIT_VERIFY(screen->alert().shown());
        QCOMPARE(screen->alert().titleText(), title);
        QCOMPARE(screen->alert().contentText(), content);
        QCOMPARE(screen->alert().Type, type);
        // The alias was changed to "Otra" before sending; the config still holding "Casa Olivo"
        // shows that typed values are not stored ahead of a successful answer.
        QCOMPARE(AppDataConfig::Instance()->CurrentProperty->Name, QStringLiteral("Casa Olivo"));
        QCOMPARE(screen->ui(QStringLiteral("txtAlias")).text(), QStringLiteral("Otra")); // the form stays
    }

    void theListDrawsEachSubtoken()
    {
        // One row for each case the drawing tells apart: waiting, used by a named person with two
        // areas, and used with neither a person nor an area.
        auto screen = openOnList({ subtokenJson(1, kStandbyCode, QStringLiteral("Standby"), QJsonValue()),
            subtokenJson(2, kActiveCode, QStringLiteral("Active"), mariana(),
                { QStringLiteral("Payments"), QStringLiteral("Voting") }),
            subtokenJson(3, QStringLiteral("ABCD-EF23"), QStringLiteral("Active"), QJsonValue(), {}) });
        QVERIFY(screen);
        const test::CapturedRequest& sent = server->requests().at(0);
        QCOMPARE(sent.endpoint(), QByteArray("GetSubTokens"));
        QCOMPARE(sent.field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(sent.field(QStringLiteral("PropertyId")), QStringLiteral("7"));
        QCOMPARE(screen->currentSection(), QStringLiteral("Subtokens"));
        QCOMPARE(screen->ListSubtokens.size(), 3);
        ListModel& list = screen->subtokenList();
        // Qt's own model checker examines the list model on construction and keeps watching its
        // signals while it lives, which catches inconsistent row counts or indexes that the text
        // comparison below would miss.
        QAbstractItemModelTester tester(&list);
        QCOMPARE(list.count(), 3);
        // The order here is the column order of the expected rows, so a widget added or moved
        // needs the same change in each of them.
        const QStringList widgets { "Status", "Code", "Description", "PersonAccess", "Type", "UserCode", "UsedTime",
            "Created", "Areas" };
        // What the server sends is translated for display: "Payments" and "Voting" become "Pagos,
        // Votaciones", no areas becomes "Sin áreas", and 2026-11-03T18:20:00 becomes "3 nov 2026,
        // 18:20".
        const QList<QStringList> expected {
            // Waiting: "En espera" as its state and as its use, and nobody named.
            { "En espera", kStandbyCode, "Para 1", "Persona 1", "Familiar", "", "En espera", "3 nov 2026, 18:20",
                "Pagos" },
            { "En uso", kActiveCode, "Para 2", "Persona 2", "Familiar", "Mariana Fuentes", "5 nov 2026, 09:42",
                "3 nov 2026, 18:20", "Pagos, Votaciones" },
            // Used, but the server left out who used it.
            { "En uso", "ABCD-EF23", "Para 3", "Persona 3", "Familiar", "", "5 nov 2026, 09:42", "3 nov 2026, 18:20",
                "Sin áreas" },
        };
        for (int row = 0; row < 3; ++row) {
            QStringList drawn;
            for (const QString& widget : widgets)
                drawn << list.item(row)(widget).text();
            QCOMPARE(drawn, expected.at(row));
        }
    }

    void anEmptyListSaysSo()
    {
        auto screen = openOnList({});
        QVERIFY(screen);
        // The notice is itself an item, so an empty list counts 1 and not 0. It carries no
        // SubtokenProperty record, and code that goes from a row to its subtoken has to cope with
        // that.
        QCOMPARE(screen->subtokenList().count(), 1);
        QCOMPARE(screen->subtokenList().item(0).objectName(), QStringLiteral("EmptyItem"));
        QCOMPARE(screen->subtokenList().item(0)(QStringLiteral("Title")).text(),
            QStringLiteral("No hay subtokens registrados"));
        QVERIFY(!screen->subtokenList().record<SubtokenProperty>(0));
        screen->SubtokenButton(0, QStringLiteral("btnDelete")); // the notice has no buttons
        QCOMPARE(screen->currentSection(), QStringLiteral("Subtokens"));
    }

    void aRefusedOrEmptyListAnswerChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("alert");
        QTest::newRow("refused") << envelope(
            QStringLiteral("Error"), QStringLiteral("Solo el propietario puede administrar la propiedad"))
                                 << true;
        // A success with no Subtokens entry at all. The list already drawn stays and no alert
        // appears, whereas an entry holding "[]" would replace it with the notice.
        QTest::newRow("no entries") << envelope(QStringLiteral("Success")) << false;
    }
    void aRefusedOrEmptyListAnswerChangesNothing()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, alert);
        auto screen = openOnList({ subtokenJson(1, kStandbyCode, QStringLiteral("Standby"), QJsonValue()) });
        QVERIFY(screen);
        server->replyTo("GetSubTokens", 200, answer);
        screen->ViewSubtokens();
        // Waiting for the second request first makes sure the refresh really went out; a hidden
        // loader alone could still be the state left by the first load.
        QVERIFY(server->waitForRequests(2));
        WAIT_VERIFY(!screen->loader().shown());
        QCOMPARE(screen->alert().shown(), alert);
        if (alert) {
            QCOMPARE(screen->alert().titleText(), QStringLiteral("Subtokens"));
            QCOMPARE(
                screen->alert().contentText(), QStringLiteral("Solo el propietario puede administrar la propiedad"));
            QCOMPARE(screen->alert().Type, 1);
        }
        // Both the stored list and the drawn one keep the subtoken from the first answer.
        QCOMPARE(screen->ListSubtokens.size(), 1);
        QCOMPARE(screen->subtokenList().item(0)(QStringLiteral("Code")).text(), kStandbyCode);
    }

    // The toggles are switched on in a different order from the one expected. Voting then Payments
    // still gives ["Payments","Voting"], so the order is fixed as Payments, Reservations,
    // Finances, Voting and does not follow the clicks. tglBooking is the one whose name differs
    // from its area, "Reservations".
    void theAreasGoOutInTheirOrder_data()
    {
        QTest::addColumn<QStringList>("switchedOn");
        QTest::addColumn<QString>("areas");
        // No area selected is allowed and goes out as an empty array.
        QTest::newRow("none") << QStringList {} << "[]";
        QTest::newRow("payments and voting")
            << QStringList { "tglVoting", "tglPayments" } << R"(["Payments","Voting"])";
        QTest::newRow("booking and finances")
            << QStringList { "tglFinances", "tglBooking" } << R"(["Reservations","Finances"])";
        QTest::newRow("all four") << QStringList { "tglVoting", "tglFinances", "tglBooking", "tglPayments" }
                                  << R"(["Payments","Reservations","Finances","Voting"])";
    }
    void theAreasGoOutInTheirOrder()
    {
        QFETCH(QStringList, switchedOn);
        QFETCH(QString, areas);
        server->replyTo("SaveSubToken", 200, listAnswer({}));
        auto screen = open();
        screen->ViewNewSubtoken();
        screen->ui(QStringLiteral("txtDescriptionSubtoken")).setText(QStringLiteral("Para mi hermana"));
        for (const QString& toggle : switchedOn)
            screen->ui(toggle).setChecked(true);
        screen->SaveSubTokenHandled();
        // The list was never loaded here, so the save is the first request, at index 0.
        QVERIFY(server->waitForRequests(1));
        QCOMPARE(server->requests().at(0).field(QStringLiteral("Areas")), areas);
    }

    void aNewSubtokenGoesOutWithIdZeroAndAnEditedOneWithItsOwn_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("idToken");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("person");
        // Id 0 tells the server to create a subtoken. Both rows start from a list that holds
        // subtoken 2, so the 0 also shows that a new one does not pick up an id from the list.
        QTest::newRow("new") << false << "0"
                             << "Familiar"
                             << "";
        QTest::newRow("edited") << true << "2"
                                << "Familiar"
                                << "Persona 2";
    }
    void aNewSubtokenGoesOutWithIdZeroAndAnEditedOneWithItsOwn()
    {
        QFETCH(bool, edit);
        QFETCH(QString, idToken);
        QFETCH(QString, type);
        QFETCH(QString, person);
        auto screen = openOnList({ subtokenJson(2, kActiveCode, QStringLiteral("Active"), mariana(),
            { QStringLiteral("Payments"), QStringLiteral("Voting") }) });
        QVERIFY(screen);
        if (edit) {
            screen->SubtokenButton(0, QStringLiteral("btnEdit"));
            QCOMPARE(screen->ui(QStringLiteral("txtDescriptionSubtoken")).text(), QStringLiteral("Para 2"));
            // Editing turns the stored areas back into toggles: Payments and Voting came with the
            // subtoken, so exactly those two are on.
            QVERIFY(screen->ui(QStringLiteral("tglPayments")).checked());
            QVERIFY(!screen->ui(QStringLiteral("tglBooking")).checked());
            QVERIFY(!screen->ui(QStringLiteral("tglFinances")).checked());
            QVERIFY(screen->ui(QStringLiteral("tglVoting")).checked());
        } else {
            screen->ViewNewSubtoken();
            screen->ui(QStringLiteral("txtDescriptionSubtoken")).setText(QStringLiteral("Para 2"));
            for (const char* toggle : { "tglPayments", "tglBooking", "tglFinances", "tglVoting" })
                QVERIFY2(!screen->ui(QString::fromLatin1(toggle)).checked(), toggle);
        }
        QCOMPARE(screen->currentSection(), QStringLiteral("FormSubtoken"));
        QCOMPARE(screen->ui(QStringLiteral("lblDescriptionProperty")).text(),
            QStringLiteral("Casa Olivo Av. de las Palmas #101"));
        QCOMPARE(screen->ui(QStringLiteral("dplTypeSubtoken")).text(), type);
        // The save answers with the whole new list. Two rows are expected afterwards with no
        // further GetSubTokens, so the screen draws from this answer.
        server->replyTo("SaveSubToken", 200,
            listAnswer({ subtokenJson(2, kActiveCode, QStringLiteral("Active"), mariana()),
                           subtokenJson(5, QStringLiteral("NEW2-CODE"), QStringLiteral("Standby"), QJsonValue()) },
                QStringLiteral("Se ha guardado el subtoken correctamente")));
        screen->SaveSubTokenHandled();
        QVERIFY(server->waitForRequests(2));
        const test::CapturedRequest& sent = server->requests().at(1);
        QCOMPARE(sent.endpoint(), QByteArray("SaveSubToken"));
        QCOMPARE(sent.field(QStringLiteral("IdToken")), idToken);
        QCOMPARE(sent.field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(sent.field(QStringLiteral("PropertyId")), QStringLiteral("7"));
        QCOMPARE(sent.field(QStringLiteral("Description")), QStringLiteral("Para 2"));
        QCOMPARE(sent.field(QStringLiteral("TypeSubtoken")), type);
        QCOMPARE(sent.field(QStringLiteral("PersonAccess")), person);
        WAIT_VERIFY(screen->alert().shown());
        QCOMPARE(screen->alert().titleText(), QStringLiteral("Subtokens"));
        QCOMPARE(screen->alert().contentText(), QStringLiteral("Se ha guardado el subtoken correctamente"));
        QCOMPARE(screen->alert().Type, 0);
        QCOMPARE(screen->currentSection(), QStringLiteral("Subtokens"));
        QCOMPARE(screen->subtokenList().count(), 2);
        // Forgotten after saving; if it stayed, the id of the subtoken just edited could go along
        // with a later one.
        QVERIFY(!screen->currentSubtoken);
    }

    void aSubtokenWithoutDescriptionIsNotSent()
    {
        auto screen = open();
        screen->ViewNewSubtoken();
        // The description is the only thing missing a check can complain about here: no area was
        // chosen either, and that is allowed.
        screen->SaveSubTokenHandled();
        QCOMPARE(screen->alert().titleText(), QStringLiteral("Subtokens"));
        QCOMPARE(screen->alert().contentText(), QStringLiteral("Escribe una descripción del token"));
        QCOMPARE(screen->alert().Type, 1);
        // The form stays open so the text can be added.
        QCOMPARE(screen->currentSection(), QStringLiteral("FormSubtoken"));
        QTest::qWait(20);
        QVERIFY(server->requests().isEmpty());
    }

    void aKindTheListDoesNotHaveStaysAsItCame()
    {
        QJsonObject tenant = subtokenJson(4, kStandbyCode, QStringLiteral("Standby"), QJsonValue());
        // Overwrites the type set by subtokenJson() with one that SubtokenTypes() does not offer.
        tenant.insert(QStringLiteral("Type"), QStringLiteral("Vecino"));
        auto screen = openOnList({ tenant });
        QVERIFY(screen);
        screen->SubtokenButton(0, QStringLiteral("btnEdit"));
        // Held by reference, so the checks after Return() and ViewNewSubtoken() see the widget's
        // current state and not a copy from the first edit.
        const Widget& type = screen->ui(QStringLiteral("dplTypeSubtoken"));
        QCOMPARE(type.text(), QStringLiteral("Vecino"));
        // The unknown type is added to the options so that it can be selected, and saving would
        // not silently change it to another.
        QCOMPARE(type.options().value(type.index()), QStringLiteral("Vecino"));
        screen->Return();
        screen->ViewNewSubtoken();
        QCOMPARE(type.text(), QStringLiteral("Familiar"));
        // The extra option must not linger: a new subtoken is offered the standard types again,
        // with "Familiar" selected.
        QCOMPARE(type.options(), PropertyProfileController::SubtokenTypes());
    }

    // The header's title and where back goes, section by section.
    void sectionTitlesAndBack_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("back");
        // An empty target means that back leaves the screen altogether, for Configuration.
        QTest::newRow("Main") << "Main"
                              << "Perfil de la propiedad"
                              << "";
        QTest::newRow("Subtokens") << "Subtokens"
                                   << "Subtokens"
                                   << "Main";
        QTest::newRow("FormSubtoken") << "FormSubtoken"
                                      << "Subtoken"
                                      << "Subtokens";
        // The confirmation shares its title with the list and goes back to it, not to Main.
        QTest::newRow("DeleteSubtoken") << "DeleteSubtoken"
                                        << "Subtokens"
                                        << "Subtokens";
    }
    void sectionTitlesAndBack()
    {
        QFETCH(QString, section);
        QFETCH(QString, title);
        QFETCH(QString, back);
        auto screen = open();
        screen->SetPanel(section);
        QCOMPARE(screen->ui(QStringLiteral("lblTitle")).text(), title);
        screen->Return();
        if (back.isEmpty())
            QCOMPARE(host->opened, QStringList { QStringLiteral("Configuration") });
        else
            QCOMPARE(screen->currentSection(), back);
    }

    void theListSectionForgetsTheSubtokenAtHand()
    {
        auto screen = openOnList({ subtokenJson(2, kActiveCode, QStringLiteral("Active"), mariana()) });
        QVERIFY(screen);
        screen->SubtokenButton(0, QStringLiteral("btnEdit"));
        QCOMPARE(screen->currentSubtoken->Id, 2);
        // Calls SetPanel() directly to show that entering the list section clears the subtoken by
        // itself, whichever way it is reached.
        screen->SetPanel(QStringLiteral("Subtokens"));
        QVERIFY(!screen->currentSubtoken);

        // A delete left through the back key: confirming afterwards sends nothing.
        screen->SubtokenButton(0, QStringLiteral("btnDelete"));
        QCOMPARE(screen->currentSubtoken->Id, 2);
        screen->Return();
        QCOMPARE(screen->currentSection(), QStringLiteral("Subtokens"));
        QVERIFY(!screen->currentSubtoken);
        screen->ConfirmDeleteSubtokenHandled();
        QTest::qWait(20);
        // The single request is the GetSubTokens from opening; the late confirmation has no
        // subtoken to name and adds none.
        QCOMPARE(server->requests().size(), 1);
    }

    void aSubtokenIsDeletedAfterTheConfirmation()
    {
        auto screen = openOnList({ subtokenJson(1, kStandbyCode, QStringLiteral("Standby"), QJsonValue()),
            subtokenJson(2, kActiveCode, QStringLiteral("Active"), mariana()) });
        QVERIFY(screen);
        // Row 1 is the second subtoken, so the id 2 expected below shows that the row is resolved
        // to its own record and not to the first one.
        screen->SubtokenButton(1, QStringLiteral("btnDelete"));
        QCOMPARE(screen->currentSection(), QStringLiteral("DeleteSubtoken"));
        QCOMPARE(screen->ui(QStringLiteral("lblDeleteSubtoken")).text(), QStringLiteral("(M4R2-QX7T) Para 2"));
        // The question lies over the list: pnlSubtoken stays shown beneath it.
        for (const char* panel : { "pnlMain", "pnlSubtoken", "pnlDeleteSubtoken" })
            QVERIFY2(screen->ui(QString::fromLatin1(panel)).shown(), panel);
        QTest::qWait(20);
        QCOMPARE(server->requests().size(), 1); // nothing goes out before the confirmation

        server->replyTo("DeleteSubToken", 200,
            listAnswer({ subtokenJson(1, kStandbyCode, QStringLiteral("Standby"), QJsonValue()) }));
        screen->ConfirmDeleteSubtokenHandled();
        QVERIFY(server->waitForRequests(2));
        const test::CapturedRequest& sent = server->requests().at(1);
        QCOMPARE(sent.endpoint(), QByteArray("DeleteSubToken"));
        QCOMPARE(sent.field(QStringLiteral("IdToken")), QStringLiteral("2"));
        QCOMPARE(sent.field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(sent.field(QStringLiteral("PropertyId")), QStringLiteral("7"));
        WAIT_VERIFY(screen->alert().shown());
        // This answer carries no message, so the text is the screen's own, unlike the save, which
        // shows the server's.
        QCOMPARE(screen->alert().contentText(), QStringLiteral("Se ha eliminado el subtoken correctamente"));
        QCOMPARE(screen->alert().Type, 0);
        QCOMPARE(screen->currentSection(), QStringLiteral("Subtokens"));
        QVERIFY(!screen->ui(QStringLiteral("pnlDeleteSubtoken")).shown());
        QCOMPARE(screen->subtokenList().count(), 1);
        QVERIFY(!screen->currentSubtoken);
    }

    void aCodeIsSharedWithTheOwnersName_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("logged");
        // The trailing space is part of the text searched for in the log.
        QTest::newRow("started") << true << "Sharing started ";
        QTest::newRow("failed") << false << "Failed to share: cancelado";
    }
    void aCodeIsSharedWithTheOwnersName()
    {
        QFETCH(bool, ok);
        QFETCH(QString, logged);
        // Never passed to the screen, so it has to exist while the button is pressed. Declared
        // before the screen, it is also destroyed after it.
        test::RecordingShareService share;
        share.ok = ok;
        share.error = ok ? QString() : QStringLiteral("cancelado");
        auto screen = openOnList({ subtokenJson(1, kStandbyCode, QStringLiteral("Standby"), QJsonValue()),
            subtokenJson(2, QString(), QStringLiteral("Standby"), QJsonValue()) });
        QVERIFY(screen);
        test::LogCapture log;
        screen->SubtokenButton(0, QStringLiteral("btnShare"));
        QCOMPARE(share.calls.size(), 1);
        QCOMPARE(share.calls.at(0).target, QStringLiteral("sheet"));
        // Only the first name is used: "Lucía", without "Hernández Ruiz".
        QCOMPARE(share.calls.at(0).text,
            QStringLiteral("Lucía ha creado un subtoken para acceder a Velmora, al registrar la propiedad utliza el "
                           "siguiente código: OLIVO-7K2M"));
        QVERIFY(log.contains(logged));
        // The code grants access to the property, so it must not end up in the log, whether
        // sharing succeeds or fails.
        QVERIFY(!log.contains(kStandbyCode));
        screen->SubtokenButton(1, QStringLiteral("btnShare")); // no code: nothing to share
        QCOMPARE(share.calls.size(), 1);
    }

    void theBackKeyGoesUpOneSection_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("screen");
        // Only from Main does back open another screen; the section itself stays Main, since
        // nothing lies above it.
        QTest::newRow("Main") << "Main"
                              << "Main"
                              << "Configuration";
        QTest::newRow("Map") << "Map"
                             << "Main"
                             << "";
        QTest::newRow("Subtokens") << "Subtokens"
                                   << "Main"
                                   << "";
        QTest::newRow("FormSubtoken") << "FormSubtoken"
                                      << "Subtokens"
                                      << "";
        QTest::newRow("DeleteSubtoken") << "DeleteSubtoken"
                                        << "Subtokens"
                                        << "";
    }
    void theBackKeyGoesUpOneSection()
    {
        QFETCH(QString, section);
        QFETCH(QString, after);
        QFETCH(QString, screen);
        auto profile = open();
        // The map has no section of its own to pass to SetPanel(); it is opened by ViewMap(), and
        // back then closes it and shows the profile panel again.
        if (section == QLatin1String("Map"))
            profile->ViewMap();
        else
            profile->SetPanel(section);
        QCOMPARE(profile->map().panel()->shown(), section == QLatin1String("Map"));
        profile->Return();
        QCOMPARE(profile->currentSection(), after);
        QVERIFY(!profile->map().panel()->shown());
        QCOMPARE(host->opened, screen.isEmpty() ? QStringList {} : QStringList { screen });
        if (after == QLatin1String("Main"))
            QVERIFY(profile->ui(QStringLiteral("pnlProfile")).shown());
    }

    void theBackKeyClosesAnOpenCropperFirst()
    {
        // Like the share double, it is declared before the screen and not handed to it; the photo
        // in next is what FromCamera() receives.
        test::CameraDouble camera;
        camera.next = test::aPhoto(Qt::blue, QSize(300, 200));
        auto screen = open();
        screen->propertyPhoto().FromCamera();
        // The cropper does not open within the call, hence the wait.
        WAIT_VERIFY(screen->ui(QStringLiteral("pnlUserCutter")).shown());
        screen->Return();
        QVERIFY(!screen->ui(QStringLiteral("pnlUserCutter")).shown());
        // Leaving the cropper discards the photo, so a later update would carry no picture. Back
        // is used up by closing it: the screen was on Main, where it would otherwise have opened
        // Configuration.
        QVERIFY(!screen->imageSelected);
        QVERIFY(host->opened.isEmpty());
    }
};

// Supplies main() with a Qt application around the test class. The moc file has to follow the
// class, because a Q_OBJECT class defined in a .cpp gets its meta-object code by including it
// there.
QTEST_MAIN(TestPropertyProfile)
#include "tst_property_profile.moc"
