// The community board against a scripted server: the tabs by category, the poster's buttons,
// saving new and edited adverts with their pictures, status changes that the server accepts
// or refuses, and the call and e-mail addresses handed to the device.

#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "community/CommunityController.h"
#include "platform/AddressOpener.h"
#include "sharing/ExternalAddress.h"
#include "state/AppDataConfig.h"
#include "time/Clock.h"
#include "tours/CommunityDemos.h"

#include <QtTest>

using namespace velmora;
using CommunityDemo = DemoAccess<CommunityController>;
using test::envelope;

namespace {

// The logged-in user's id. anAdvert takes it as the default poster, so an advert is the user's own
// unless a test says otherwise.
const int kMe = 42;
// The id of the user's property. It differs from the association id 7 set in init, so a request
// field shows which of the two it carries.
const int kProperty = 12;

// The device's handler of addresses for the time of a test: records what it is given.
class OpenerDouble : public AddressOpener {
public:
    // The double is active from its construction to its destruction. A test declares it as a local
    // variable before the call that opens an address; two at once would replace each other.
    OpenerDouble() { install(this); }
    ~OpenerDouble() override { install(nullptr); }
    // Reports success for whatever it is given, so a false from ExternalAddress::Open must come
    // from the check in front of it.
    bool Open(const QUrl& address) override
    {
        opened.append(address);
        return true;
    }
    QList<QUrl> opened;
};

// Builds an advert whose texts follow from its id: id 3 gives "Anuncio 3", "Descripción 3" and
// "$300", so a row on the screen can be traced to its record. Contacts and date are the same for
// all of them, and pictures are left out.
AdviceCommunity anAdvert(int id, const QString& type, int poster = kMe, const QString& status = AdviceStatus::Active)
{
    AdviceCommunity a;
    a.Id = id;
    a.Title = QStringLiteral("Anuncio %1").arg(id);
    a.Description = QStringLiteral("Descripción %1").arg(id);
    a.Price = QStringLiteral("$%1").arg(id * 100);
    a.Phone = QStringLiteral("33 1234 5678");
    a.Email = QStringLiteral("ana@velmora.test");
    a.Type = type;
    a.Status = status;
    // Three days before the clock set in init, so a form shows whether it took the advert's date
    // or today's.
    a.RegisterDate = QDateTime(QDate(2026, 12, 20), QTime(18, 30));
    ProfileUserNeighbor user;
    user.Id = poster;
    a.UserNeighbor = user;
    return a;
}

// The adverts go into listAdvices as a string that holds a JSON list, not as nested JSON.
QByteArray advertsAnswer(const QList<AdviceCommunity>& list)
{
    return envelope(QStringLiteral("Success"), QStringLiteral("ok"),
        { { QStringLiteral("listAdvices"), QString::fromUtf8(json::toJson(JsonList<AdviceCommunity>(list))) } });
}

} // namespace

// Runs the community board's controller against a loopback server and a recording scene host, both
// made new for each test. A test opens the board on a scripted list through open(), calls the
// handlers its buttons would call, and compares the requests received with the tabs, the form, the
// detail and the alert. DemoAccess gives it the state that the views do not show: the open advert,
// the kind chosen for a new one and the pictures picked. The clock is set by hand and the user has
// fixed contacts, so dates and prefilled fields can be compared as plain text.
class TestCommunity : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LoopbackServer> server;
    // Keeps a plain pointer to the controller that open() hands out; the test itself owns the
    // controller.
    std::unique_ptr<test::RecordingSceneHost> host;

    // Starts the board and returns when its first load is done. The answer is scripted before
    // Start, which sends the request. The wait expects exactly one load, so this is meant to be
    // called once per test, on a fresh server. Its outcome is not asserted here; a failed load
    // shows in the test's own comparisons.
    std::unique_ptr<CommunityController> open(const QList<AdviceCommunity>& list)
    {
        server->replyTo("GetAdviceCommunity", 200, advertsAnswer(list));
        auto screen = std::make_unique<CommunityController>();
        host->controller = screen.get();
        screen->Start();
        test::waitUntil(
            [&] { return server->requestsTo("GetAdviceCommunity").size() == 1 && !screen->loader().shown(); });
        return screen;
    }

    // Fills in the fields that a new advert does not get by itself; e-mail and phone come from the
    // user's profile when the form opens. It therefore has to run after AddAdviceHandled.
    static void fillForm(CommunityController& screen)
    {
        ViewState& f = screen.form();
        f(QStringLiteral("txtTitle")).setText(QStringLiteral("Bicicleta"));
        f(QStringLiteral("txtDescription")).setText(QStringLiteral("Rodada 26"));
        // Left empty on purpose: the tests that save this form show that a price is not required.
        f(QStringLiteral("txtPrice")).setText(QString());
    }

private slots:
    void init()
    {
        // Comes first, since the login and the settings below are written into the state that this
        // call resets.
        test::freshRun();
        // Fixed so that the date on a new advert can be compared: it must read "23 dic 2026".
        Clock::useManualTime(QDateTime(QDate(2026, 12, 23), QTime(15, 0)));
        server = std::make_unique<test::LoopbackServer>();
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("Community"));
        AppDataConfig::Instance()->UrlServer = server->baseUrl();
        test::logInAs(kMe, kProperty, {});
        // These contacts differ from those in anAdvert, so a test can tell the profile's values
        // from an advert's.
        AppDataConfig::Instance()->CurrentProfileUser->Email = QStringLiteral("yo@velmora.test");
        AppDataConfig::Instance()->CurrentProfileUser->Phone = QStringLiteral("33 9999 0000");
        // The list of adverts is asked for by this association, so it has to be in place before a
        // test opens the board.
        AssociationNeighbor association;
        association.Id = 7;
        AppDataConfig::Instance()->CurrentProperty->Assocation = association;
    }
    void cleanup()
    {
        host.reset();
        server.reset();
        // The manual time is global and would otherwise stay in force after the test.
        Clock::useSystemTime();
    }

    void advertsGoToTheTabOfTheirCategory()
    {
        AdviceCommunity withPictures = anAdvert(1, AdviceType::Garage);
        // Only the number of addresses matters here; the pictures themselves are not compared.
        withPictures.Images
            = { QStringLiteral("http://127.0.0.1:1/a.png"), QStringLiteral("http://127.0.0.1:1/b.png") };
        // Five adverts come in and four are shown: "Venta" is none of the three categories, so
        // advert 3 appears in no tab and causes no error.
        auto screen = open({ withPictures, anAdvert(2, AdviceType::Rent), anAdvert(3, QStringLiteral("Venta")),
            anAdvert(4, AdviceType::Garage), anAdvert(5, AdviceType::Service) });
        QCOMPARE(server->requestsTo("GetAdviceCommunity").first().field(QStringLiteral("AssociationId")),
            QStringLiteral("7"));
        QCOMPARE(screen->tab(AdviceType::Garage).count(), 2);
        QCOMPARE(screen->tab(AdviceType::Rent).count(), 1);
        QCOMPARE(screen->tab(AdviceType::Service).count(), 1);
        ViewState& first = screen->tab(AdviceType::Garage).item(0);
        QCOMPARE(first(QStringLiteral("Title")).text(), QStringLiteral("Anuncio 1"));
        QCOMPARE(first(QStringLiteral("ContentLine")).text(), QStringLiteral("Descripción 1"));
        QCOMPARE(first(QStringLiteral("Price")).text(), QStringLiteral("$100"));
        // One RegisterDate is split over two labels, the day in Date and the 24-hour time in Time.
        QCOMPARE(first(QStringLiteral("Date")).text(), QStringLiteral("20 dic 2026"));
        QCOMPARE(first(QStringLiteral("Time")).text(), QStringLiteral("18:30"));
        // Two picture addresses give index 2. Advert 4, the second garage row, has no pictures and
        // its Images is disabled.
        QCOMPARE(first(QStringLiteral("Images")).index(), 2);
        QVERIFY(first(QStringLiteral("Images")).enabled());
        QVERIFY(!screen->tab(AdviceType::Garage).item(1)(QStringLiteral("Images")).enabled());
        // Row 1 of the tab is advert 4, the fourth in the answer: rows are counted within a tab
        // and keep the order of the answer.
        QCOMPARE(screen->tab(AdviceType::Garage).record<AdviceCommunity>(1)->Id, 4);
        QCOMPARE(screen->ui(QStringLiteral("lblTitle")).text(), QStringLiteral("COMUNIDAD"));
    }

    void anAnswerWithoutACategoryLeavesItsTab()
    {
        auto screen = open({ anAdvert(1, AdviceType::Garage), anAdvert(2, AdviceType::Rent) });
        // Replaces the answer for the second load: the new list has a rent advert and no garage
        // advert.
        server->replyTo("GetAdviceCommunity", 200, advertsAnswer({ anAdvert(3, AdviceType::Rent) }));
        screen->RefreshScene();
        QVERIFY(test::waitUntil(
            [&] { return server->requestsTo("GetAdviceCommunity").size() == 2 && !screen->loader().shown(); }));
        // The garage tab was not in the second answer and keeps advert 1 from the first.
        QCOMPARE(screen->tab(AdviceType::Garage).record<AdviceCommunity>(0)->Id, 1);
        // A category that is in the answer is replaced, not added to: advert 2 is gone and advert
        // 3 stands alone.
        QCOMPARE(screen->tab(AdviceType::Rent).count(), 1);
        QCOMPARE(screen->tab(AdviceType::Rent).record<AdviceCommunity>(0)->Id, 3);
    }

    void onlyThePosterSeesTheEditAndStatusButtons_data()
    {
        QTest::addColumn<int>("poster");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("sold");
        QTest::addColumn<bool>("active");
        QTest::newRow("my active advert") << kMe << "Active" << true << true << false;
        QTest::newRow("my sold advert") << kMe << "Sold" << true << false << true;
        // Any status other than Active or Sold leaves the poster the edit button and offers
        // neither status change.
        QTest::newRow("my advert of another status") << kMe << "Pending" << true << false << false;
        QTest::newRow("a neighbour's active advert") << 7 << "Active" << false << false << false;
        QTest::newRow("a neighbour's sold advert") << 7 << "Sold" << false << false << false;
        // Poster 0 is a mark for the test body, which then removes the poster from the advert
        // altogether.
        QTest::newRow("an advert without poster") << 0 << "Active" << false << false << false;
    }
    void onlyThePosterSeesTheEditAndStatusButtons()
    {
        QFETCH(int, poster);
        QFETCH(QString, status);
        QFETCH(bool, edit);
        QFETCH(bool, sold);
        QFETCH(bool, active);
        AdviceCommunity advert = anAdvert(1, AdviceType::Rent, poster, status);
        // An advert may come without its poster. It must open like the others and count as
        // somebody else's.
        if (poster == 0)
            advert.UserNeighbor.reset();
        auto screen = open({ advert });
        screen->ViewDetailAt(AdviceType::Rent, 0);
        QCOMPARE(screen->currentSection(), QStringLiteral("Detail"));
        // The detail's title is the advert's own title in capitals.
        QCOMPARE(screen->ui(QStringLiteral("lblTitle")).text(), QStringLiteral("ANUNCIO 1"));
        QCOMPARE(screen->detail()(QStringLiteral("Sold")).shown(), status == AdviceStatus::Sold);
        QCOMPARE(screen->tab(AdviceType::Rent).item(0)(QStringLiteral("Sold")).text(),
            status == AdviceStatus::Sold ? QStringLiteral("Vendido") : QString());
        // A button that does not apply must be both hidden and disabled, so the two are compared
        // separately.
        for (const auto& [name, expected] :
            { std::pair { "btnEdit", edit }, { "btnSold", sold }, { "btnActive", active } }) {
            QCOMPARE(screen->detail()(QString::fromLatin1(name)).shown(), expected);
            QCOMPARE(screen->detail()(QString::fromLatin1(name)).enabled(), expected);
        }
        // Called directly, as if the button were there. The handler has to check the poster
        // itself, so a neighbour's advert stays in the detail instead of opening the form.
        screen->EditAdviceHandled();
        QCOMPARE(screen->currentSection(), edit ? QStringLiteral("FormAdvice") : QStringLiteral("Detail"));
        // Leads back to the list from the form as well as from the detail, so that the status
        // calls below start from a freshly opened detail in both cases.
        screen->Return();
        screen->ViewDetailAt(AdviceType::Rent, 0);
        // Both changes are called although at most one button is on show. For the poster both are
        // sent, whatever the status, so these handlers depend on who posted the advert and not on
        // its status.
        screen->SoldAdvice();
        screen->ActiveAdvice();
        if (edit) {
            QVERIFY(test::waitUntil([&] { return server->requestsTo("ChangeStatusCommunity").size() == 2; }));
        } else {
            // One turn of the event loop, so that a request sent by mistake has a chance to show
            // up before the list is found empty.
            QTest::qWait(0);
            QVERIFY(server->requestsTo("ChangeStatusCommunity").isEmpty());
        }
    }

    void anAcceptedStatusChangeReturnsToTheListAndReloads()
    {
        auto screen = open({ anAdvert(5, AdviceType::Garage) });
        server->replyTo("ChangeStatusCommunity", 200, envelope(QStringLiteral("Success"), QStringLiteral("Updated")));
        screen->ViewDetailAt(AdviceType::Garage, 0);
        screen->SoldAdvice();
        // The alert comes with the server's answer, so once it is there the request can be read
        // and the section compared.
        WAIT_COMPARE(screen->alert().contentText(), QStringLiteral("Se ha actualizado el estatus de la publicación"));
        const auto sent = server->requestsTo("ChangeStatusCommunity").first();
        QCOMPARE(sent.field(QStringLiteral("idUser")), QString::number(kMe));
        QCOMPARE(sent.field(QStringLiteral("AssociationId")), QString::number(kProperty));
        QCOMPARE(sent.field(QStringLiteral("AdiviceId")), QStringLiteral("5"));
        // SoldAdvice sends the status as the word "Sold"; the advert is named by its id in the
        // field spelled "AdiviceId".
        QCOMPARE(sent.field(QStringLiteral("Status")), QStringLiteral("Sold"));
        QCOMPARE(screen->currentSection(), QStringLiteral("List"));
        // Two loads: the one from opening the board and the one after the accepted change.
        QVERIFY(test::waitUntil([&] { return server->requestsTo("GetAdviceCommunity").size() == 2; }));
    }

    void aRefusedStatusChangeLeavesTheAdvertsStatus()
    {
        auto screen = open({ anAdvert(5, AdviceType::Garage) });
        server->replyTo("ChangeStatusCommunity", 200,
            envelope(QStringLiteral("Error"), QStringLiteral("La publicación no pertenece al usuario")));
        screen->ViewDetailAt(AdviceType::Garage, 0);
        screen->SoldAdvice();
        // The server's own text is shown when it refuses, while an accepted change shows the
        // screen's wording.
        WAIT_COMPARE(screen->alert().contentText(), QStringLiteral("La publicación no pertenece al usuario"));
        QCOMPARE(screen->alert().Title, QStringLiteral("Publicación en comunidad"));
        QCOMPARE(screen->alert().Type, 1);
        // The open advert changes its status after an accepted answer, not when the button is
        // pressed. Here it is still Active, so the detail keeps offering "sold" and not "active".
        QCOMPARE(CommunityDemo::openAdvert(*screen)->Status, AdviceStatus::Active);
        QCOMPARE(screen->currentSection(), QStringLiteral("Detail"));
        QVERIFY(screen->detail()(QStringLiteral("btnSold")).shown());
        QVERIFY(!screen->detail()(QStringLiteral("btnActive")).shown());
        // Still the single load from opening: a refusal changes nothing that would need a new
        // list.
        QCOMPARE(server->requestsTo("GetAdviceCommunity").size(), 1);
    }

    void aNewAdvertStartsWithTheUsersContacts()
    {
        auto screen = open({});
        // A new advert gets the category of the tab selected when it is added. Index 2 is Service,
        // as the last check confirms; index 1 is Rent, as used further down.
        screen->SelectType(2);
        screen->AddAdviceHandled();
        QCOMPARE(screen->currentSection(), QStringLiteral("FormAdvice"));
        QCOMPARE(screen->ui(QStringLiteral("lblTitle")).text(), QStringLiteral("NUEVA PUBLICACIÓN"));
        QCOMPARE(screen->form()(QStringLiteral("txtEmail")).text(), QStringLiteral("yo@velmora.test"));
        QCOMPARE(screen->form()(QStringLiteral("txtPhone")).text(), QStringLiteral("33 9999 0000"));
        QCOMPARE(screen->form()(QStringLiteral("lblDate")).text(), QStringLiteral("23 dic 2026"));
        // No open advert is what tells a new one from an edit; the kind is therefore kept apart
        // from it.
        QVERIFY(!CommunityDemo::openAdvert(*screen));
        QCOMPARE(CommunityDemo::advertKind(*screen), AdviceType::Service);
    }

    void anIncompleteAdvertIsNotSent_data()
    {
        // The four required inputs. The price is not among them, and fillForm leaves it empty in
        // these rows too.
        QTest::addColumn<QString>("emptied");
        QTest::newRow("title") << "txtTitle";
        QTest::newRow("text") << "txtDescription";
        QTest::newRow("e-mail") << "txtEmail";
        QTest::newRow("phone") << "txtPhone";
    }
    void anIncompleteAdvertIsNotSent()
    {
        QFETCH(QString, emptied);
        auto screen = open({});
        screen->AddAdviceHandled();
        fillForm(*screen);
        // The rest of the form is complete at this point, so the alert can be due to this one
        // field alone.
        screen->form()(emptied).setText(QString());
        screen->SaveAdviceHandled();
        QCOMPARE(screen->alert().Title, QStringLiteral("Guardar publicación"));
        QCOMPARE(
            screen->alert().contentText(), QStringLiteral("Debes escribir la información completa de la publicación"));
        QCOMPARE(screen->alert().Type, 1);
        // Gives a request sent in spite of the alert one turn of the event loop to arrive.
        QTest::qWait(0);
        QCOMPARE(server->requestsTo("SaveAdviceCommunity").size(), 0);
    }

    // A new advert with three pictures: one save, then one upload carrying the three.
    void aCreatedAdvertReturnsToTheListAndUploadsItsPictures()
    {
        // Made before the screen, so it is destroyed after it and stays available to the photo
        // picker throughout.
        test::CameraDouble camera;
        auto screen = open({});
        // The id of the new advert comes from this answer. The upload has to wait for it, since it
        // must name the advert the pictures belong to: 31.
        server->replyTo("SaveAdviceCommunity", 200,
            envelope(QStringLiteral("Success"), QStringLiteral("Created"),
                { { QStringLiteral("Id"), QStringLiteral("31") } }));
        server->replyTo("UploadImageAdviceCommunity", 200, envelope(QStringLiteral("Success")));
        screen->SelectType(1);
        screen->AddAdviceHandled();
        fillForm(*screen);
        // Three plain colours, so that both the number and the order of the pictures can be
        // checked at the other end. The next picture has to be set before each shot.
        for (QColor colour : { QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue) }) {
            camera.next = test::aPhoto(colour);
            screen->advicePhoto().FromCamera();
        }
        QCOMPARE(screen->formImages().count(), 3);
        screen->SaveAdviceHandled();
        QVERIFY(test::waitUntil([&] { return server->requestsTo("UploadImageAdviceCommunity").size() == 1; }));
        QCOMPARE(screen->currentSection(), QStringLiteral("List"));
        // Once created, the advert is not kept open; the user is back in the list.
        QVERIFY(!CommunityDemo::openAdvert(*screen));
        const auto saved = server->requestsTo("SaveAdviceCommunity");
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().field(QStringLiteral("AssociationId")), QString::number(kProperty));
        // The advert travels as JSON in the single field "Advice" and is parsed back here to
        // compare its members.
        const auto advert = json::fromJson<AdviceCommunity>(saved.first().field(QStringLiteral("Advice")).toUtf8());
        QVERIFY(advert);
        // Id 0 tells the server to create an advert; an edit sends the existing id, as the test
        // below shows.
        QCOMPARE(advert->Id, 0);
        QCOMPARE(advert->Title, QStringLiteral("Bicicleta"));
        QCOMPARE(advert->Type, AdviceType::Rent);
        // Filled in from the profile when the form opened, since fillForm does not touch it.
        QCOMPARE(advert->Email, QStringLiteral("yo@velmora.test"));
        const auto upload = server->requestsTo("UploadImageAdviceCommunity").first();
        QCOMPARE(upload.field(QStringLiteral("AdviceId")), QStringLiteral("31"));
        QList<QColor> colours;
        for (const auto& part : upload.parts) {
            // The pictures share one part name, so they are told apart by their order; the other
            // parts are ordinary fields such as AdviceId.
            if (part.name == QLatin1String("advice")) {
                QCOMPARE(part.fileName, QStringLiteral("advice.png"));
                QCOMPARE(part.contentType, QByteArray("image/png"));
                // One pixel is enough for a picture of a single colour, and PNG is lossless, so
                // the colour comes back exactly.
                colours.append(QImage::fromData(part.value, "PNG").pixelColor(0, 0));
            }
        }
        QCOMPARE(colours, (QList<QColor> { Qt::red, Qt::green, Qt::blue }));
        WAIT_COMPARE(screen->alert().contentText(), QStringLiteral("Se han guardado las imagenes de la publicación"));
        // The alert's colour follows typeShown, which is compared here in place of Type.
        QCOMPARE(screen->alert().typeShown(), 0); // a confirmation, in the success colour
        // Emptied after an accepted upload, so the pictures cannot end up in the next advert.
        QVERIFY(CommunityDemo::formPictures(*screen).isEmpty());
        // The load from opening the board and two more that follow the save.
        QVERIFY(test::waitUntil([&] { return server->requestsTo("GetAdviceCommunity").size() == 3; }));
    }

    // An edit stays in the form; pictures the server took are not sent again by a second save.
    void anUpdatedAdvertStaysOpenAndSendsEachPictureOnce()
    {
        test::CameraDouble camera;
        AdviceCommunity mine = anAdvert(8, AdviceType::Garage);
        // A picture the server already has. It counts among the form's pictures but must not be
        // uploaded again.
        mine.Images = { QStringLiteral("http://127.0.0.1:1/old.png") };
        auto screen = open({ mine });
        server->replyTo("SaveAdviceCommunity", 200, envelope(QStringLiteral("Success"), QStringLiteral("Updated")));
        server->replyTo("UploadImageAdviceCommunity", 200, envelope(QStringLiteral("Success")));
        screen->ViewDetailAt(AdviceType::Garage, 0);
        screen->EditAdviceHandled();
        QCOMPARE(screen->ui(QStringLiteral("lblTitle")).text(), QStringLiteral("EDITAR PUBLICACIÓN"));
        QCOMPARE(screen->form()(QStringLiteral("txtTitle")).text(), QStringLiteral("Anuncio 8"));
        // The date of the advert itself and not the clock's 23 December, which a new advert would
        // get.
        QCOMPARE(screen->form()(QStringLiteral("lblDate")).text(), QStringLiteral("20 dic 2026"));
        QCOMPARE(screen->formImages().count(), 1);
        camera.next = test::aPhoto(Qt::yellow);
        screen->advicePhoto().FromCamera();
        screen->form()(QStringLiteral("txtPrice")).setText(QStringLiteral("$900"));
        screen->SaveAdviceHandled();
        WAIT_COMPARE(screen->alert().contentText(), QStringLiteral("Se han guardado las imagenes de la publicación"));
        // An edit leaves the form open, where a new advert would have returned to the list.
        QCOMPARE(screen->currentSection(), QStringLiteral("FormAdvice"));
        const auto advert = json::fromJson<AdviceCommunity>(
            server->requestsTo("SaveAdviceCommunity").first().field(QStringLiteral("Advice")).toUtf8());
        // The id goes along with the edit, so the server changes advert 8 instead of adding one.
        QCOMPARE(advert->Id, 8);
        QCOMPARE(advert->Price, QStringLiteral("$900"));
        // Images still lists just the old address. The new photo is not mentioned in the save and
        // travels in the upload alone.
        QCOMPARE(advert->Images, mine.Images);
        // Saved again without a new photo: the advert is sent a second time, but there is nothing
        // left to upload.
        screen->SaveAdviceHandled();
        QVERIFY(test::waitUntil(
            [&] { return server->requestsTo("SaveAdviceCommunity").size() == 2 && !screen->loader().shown(); }));
        // An upload would start after the save's answer, so it gets one more turn of the event
        // loop before the count is taken.
        QTest::qWait(0);
        QCOMPARE(server->requestsTo("UploadImageAdviceCommunity").size(), 1);
    }

    void aRefusedUploadKeepsThePicturesPicked_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("alertType");
        // Both types refuse the upload, but they differ on the screen: a warning has alert type 1
        // and an error type 2, each with its own title.
        QTest::newRow("warning") << "Warnning"
                                 << "No se ha subido la imágen de publicación" << 1;
        QTest::newRow("error") << "Error"
                               << "Error al actualizar la publicación" << 2;
    }
    void aRefusedUploadKeepsThePicturesPicked()
    {
        QFETCH(QString, type);
        QFETCH(QString, title);
        QFETCH(int, alertType);
        test::CameraDouble camera;
        camera.next = test::aPhoto(Qt::yellow);
        auto screen = open({ anAdvert(8, AdviceType::Garage) });
        // The save itself is accepted, so the failure can come from the upload alone.
        server->replyTo("SaveAdviceCommunity", 200, envelope(QStringLiteral("Success"), QStringLiteral("Updated")));
        server->replyTo("UploadImageAdviceCommunity", 200, envelope(type, QStringLiteral("La imagen no es válida")));
        screen->ViewDetailAt(AdviceType::Garage, 0);
        screen->EditAdviceHandled();
        screen->advicePhoto().FromCamera();
        screen->SaveAdviceHandled();
        // Waits for the title, since it is what tells this alert from one about the save; the
        // content is the server's text in both rows.
        WAIT_COMPARE(screen->alert().Title, title);
        QCOMPARE(screen->alert().contentText(), QStringLiteral("La imagen no es válida"));
        QCOMPARE(screen->alert().Type, alertType);
        // The picked picture is dropped after an accepted upload and not before, so here it is
        // still in the form.
        QCOMPARE(CommunityDemo::formPictures(*screen).size(), 1);
    }

    void aRefusedSaveKeepsTheForm()
    {
        test::CameraDouble camera;
        camera.next = test::aPhoto(Qt::yellow);
        auto screen = open({});
        // This time the save is refused, before there could be any upload.
        server->replyTo("SaveAdviceCommunity", 200,
            envelope(QStringLiteral("Warnning"), QStringLiteral("La categoría de la publicación no es válida")));
        screen->AddAdviceHandled();
        fillForm(*screen);
        screen->advicePhoto().FromCamera();
        screen->SaveAdviceHandled();
        WAIT_COMPARE(screen->alert().contentText(), QStringLiteral("La categoría de la publicación no es válida"));
        QCOMPARE(screen->alert().Title, QStringLiteral("Publicación en comunidad"));
        QCOMPARE(screen->currentSection(), QStringLiteral("FormAdvice"));
        // What was typed and the photo are both kept, so the user can correct the advert and save
        // it again.
        QCOMPARE(screen->form()(QStringLiteral("txtTitle")).text(), QStringLiteral("Bicicleta"));
        QCOMPARE(CommunityDemo::formPictures(*screen).size(), 1);
        // The pictures follow an accepted save; a refused one must not lead to an upload.
        QCOMPARE(server->requestsTo("UploadImageAdviceCommunity").size(), 0);
    }

    // The addresses byte for byte: every value is percent-encoded as UTF-8.
    void contactAddressesAreEscaped_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QByteArray>("mailto");
        QTest::newRow("plain") << "ana@velmora.test"
                               << "Bicicleta" << QByteArray("mailto:ana@velmora.test?subject=Bicicleta");
        // The ampersand becomes %26, the question mark %3F and a space %20. An accented letter
        // takes two bytes in UTF-8, so "í" becomes %C3%AD.
        QTest::newRow("ampersand, question mark, spaces and accents")
            << "ana@velmora.test"
            << "Cochera & jardín? Sí"
            << QByteArray("mailto:ana@velmora.test?subject=Cochera%20%26%20jard%C3%ADn%3F%20S%C3%AD");
        // The ampersand, equals sign and hash would otherwise end the subject and start a body or
        // a fragment; encoded, they remain part of the subject's text.
        QTest::newRow("a subject that tries to add a body")
            << "ana@velmora.test"
            << "Renta&body=hola#x" << QByteArray("mailto:ana@velmora.test?subject=Renta%26body%3Dhola%23x");
        // The same for the address: its question mark and equals signs are encoded, so the copy
        // recipient does not become a header. The at signs stay as they are.
        QTest::newRow("an address with a query of its own")
            << "ana@velmora.test?cc=otro@x.mx"
            << "Hola" << QByteArray("mailto:ana@velmora.test%3Fcc%3Dotro@x.mx?subject=Hola");
        // A plus is encoded as %2B, since some mail programs read it as a space, and a percent
        // sign as %25, since it would otherwise start an escape.
        QTest::newRow("plus and percent")
            << "ana+casa@velmora.test"
            << "50% menos" << QByteArray("mailto:ana%2Bcasa@velmora.test?subject=50%25%20menos");
    }
    void contactAddressesAreEscaped()
    {
        QFETCH(QString, address);
        QFETCH(QString, subject);
        QFETCH(QByteArray, mailto);
        OpenerDouble opener;
        // An empty board will do, because the handler gets the address and the subject as
        // arguments.
        auto screen = open({});
        screen->EmailToUserHandled(address, subject);
        QCOMPARE(opener.opened.size(), 1);
        // Compared in encoded form, since a readable form of the address could hide whether a
        // character was escaped.
        QCOMPARE(opener.opened.first().toEncoded(), mailto);
    }

    void phoneAddressesAreEscaped_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QByteArray>("tel");
        QTest::newRow("digits") << "3312345678" << QByteArray("tel:3312345678");
        QTest::newRow("spaces and dashes") << "33 1234-5678" << QByteArray("tel:33%201234-5678");
        // The leading plus is part of an international number and stays, unlike in a mail address;
        // brackets and spaces are encoded.
        QTest::newRow("international") << "+52 (33) 1234" << QByteArray("tel:+52%20%2833%29%201234");
        QTest::newRow("ampersand, question mark and accents") << "33&x?ñ" << QByteArray("tel:33%26x%3F%C3%B1");
    }
    void phoneAddressesAreEscaped()
    {
        QFETCH(QString, number);
        QFETCH(QByteArray, tel);
        OpenerDouble opener;
        auto screen = open({});
        // Takes the number as written in the advert, spaces and signs included, and does not
        // reduce it to digits.
        screen->CallToUserHandled(number);
        QCOMPARE(opener.opened.size(), 1);
        QCOMPARE(opener.opened.first().toEncoded(), tel);
    }

    void theDetailsButtonsCallAndWriteToThePoster()
    {
        OpenerDouble opener;
        // Posted by user 7, so the buttons are tried on a neighbour's advert, the case they are
        // meant for.
        AdviceCommunity advert = anAdvert(3, AdviceType::Service, 7);
        advert.Title = QStringLiteral("Clases de piano");
        auto screen = open({ advert });
        screen->ViewDetailAt(AdviceType::Service, 0);
        screen->DetailButton(QStringLiteral("btnCall"));
        screen->DetailButton(QStringLiteral("btnEmail"));
        QCOMPARE(opener.opened.size(), 2);
        // The number is the one from anAdvert, with its two spaces encoded.
        QCOMPARE(opener.opened.at(0).toEncoded(), QByteArray("tel:33%201234%205678"));
        // The advert's title becomes the subject of the mail, escaped like the other values.
        QCOMPARE(opener.opened.at(1).toEncoded(), QByteArray("mailto:ana@velmora.test?subject=Clases%20de%20piano"));
    }

    void onlyWebDialAndMailAddressesLeaveTheApp_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://example.org/a" << true;
        QTest::newRow("http") << "http://example.org/a" << true;
        QTest::newRow("tel") << "tel:123" << true;
        QTest::newRow("mailto") << "mailto:a@b.mx" << true;
        // The last three schemes are refused: they would reach local files, run a script or start
        // another app, and are neither web, dial nor mail addresses.
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("intent") << "intent://scan/#Intent;end" << false;
    }
    void onlyWebDialAndMailAddressesLeaveTheApp()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        OpenerDouble opener;
        // The return value tells the caller whether the address was let through; the double would
        // have answered true for any of them.
        QCOMPARE(ExternalAddress::Open(QUrl(address)), opened);
        // A refused address must not reach the device at all, so it is not enough that the call
        // returns false.
        QCOMPARE(opener.opened.size(), opened ? 1 : 0);
    }

    void theBackAction_data()
    {
        // Detail and form both lead back to the list, one level up; from the list the action
        // leaves the board.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("detail") << "Detail"
                                << "List";
        QTest::newRow("form") << "FormAdvice"
                              << "List";
        QTest::newRow("list") << "List"
                              << "Dashboard";
    }
    void theBackAction()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        auto screen = open({ anAdvert(1, AdviceType::Garage) });
        // No branch for "List", since the board is there already after open().
        if (from == QLatin1String("Detail"))
            screen->ViewDetailAt(AdviceType::Garage, 0);
        else if (from == QLatin1String("FormAdvice"))
            screen->AddAdviceHandled();
        screen->Return();
        if (to == QLatin1String("Dashboard")) {
            // Leaving is recorded by the scene host, which notes the scene asked for; the board's
            // own section no longer matters, hence the early return.
            QCOMPARE(host->opened, QStringList { QStringLiteral("Dashboard") });
            return;
        }
        QCOMPARE(screen->currentSection(), to);
        // Going back must drop the open advert, or the next new advert would be taken for an edit
        // of it.
        QVERIFY(!CommunityDemo::openAdvert(*screen));
        // The detail and the form put their own text in the title, so it has to be restored for
        // the list.
        QCOMPARE(screen->ui(QStringLiteral("lblTitle")).text(), QStringLiteral("COMUNIDAD"));
    }
};

QTEST_MAIN(TestCommunity)
#include "tst_community.moc"
