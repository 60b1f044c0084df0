// Notices and the board end to end against the real stand-in server: the secretary publishes a
// notice; a resident sees it with its badge, reacts and comments; the secretary sees the
// comment. A resident posts an advert with two pictures and marks it sold.

#include "DevServer.h"
#include "RecordingSceneHost.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "account/LoginController.h"
#include "account/LogoutController.h"
#include "community/CommunityController.h"
#include "community/NewsController.h"
#include "home/DashboardController.h"
#include "state/AppDataConfig.h"
#include "tours/CommunityDemos.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;

namespace {

// Every lookup goes by this title, and rowOf() stops at its first match, so no other notice in the
// list may share it.
const QString kNotice = QStringLiteral("Corte de agua el martes");

// Scans the rows from the top and returns the first whose Title matches exactly, or -1 if there is
// none. The tests poll for a result >= 0 to learn that a load has brought the item in. A row
// number is good only until the list is refilled.
int rowOf(ListModel& list, const QString& title)
{
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)(QStringLiteral("Title")).text() == title)
            return row;
    }
    return -1;
}

} // namespace

class TestCommunityDevServer : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Started once and shared by the tests, so what one test stores is still there for the next.
    // It is declared after dir and therefore destroyed before it, while the database directory
    // still exists.
    std::unique_ptr<test::DevServer> server;
    std::unique_ptr<test::RecordingSceneHost> host;

    // Can be called several times in one test to change user: a session that is still open is
    // logged out first. It returns once the Dashboard has been opened for the new login.
    void logInAs(const QString& user)
    {
        if (AppDataConfig::Instance()->CurrentProfileUser)
            LogoutController::Instance()->LogOutSession();
        LoginController login;
        // Counted before the request, so that a Dashboard left in the history by an earlier login
        // in the same test does not end the wait too soon.
        const qsizetype before = host->opened.size();
        login.LoginUser(user, test::demoPassword());
        WAIT_VERIFY(host->opened.size() > before && host->opened.last() == QStringLiteral("Dashboard"));
    }

    // The caller owns the screen and the host gets a plain pointer. The pointer is set before
    // Start() so that the host already knows the controller while the screen starts.
    template <class Screen> std::unique_ptr<Screen> openScreen()
    {
        auto screen = std::make_unique<Screen>();
        host->controller = screen.get();
        screen->Start();
        return screen;
    }

    // Returns the screen even if the notice does not turn up in time; rowOf() then gives -1.
    std::unique_ptr<NewsController> openNewsWith(const QString& title)
    {
        auto news = openScreen<NewsController>();
        test::waitUntil([&] { return rowOf(news->news(), title) >= 0; });
        return news;
    }

private slots:
    void initTestCase()
    {
        server = std::make_unique<test::DevServer>(dir.filePath(QStringLiteral("news.sqlite")));
        QVERIFY(server->start());
    }
    void init()
    {
        // Comes first, so whatever it resets cannot undo the server address set below.
        test::freshRun();
        AppDataConfig::Instance()->UrlServer = server->apiUrl();
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("Login"));
    }
    void cleanup() { host.reset(); }

    // Each screen is released before the next user logs in, so what the next one shows has to come
    // from the server. WAIT_ checks cover results that need a server answer; plain checks cover
    // what must already hold.
    void aNoticeIsPublishedReadReactedToAndCommented()
    {
        logInAs(QStringLiteral("secretaria@velmora.test"));
        auto secretary = openScreen<NewsController>();
        QVERIFY(secretary->ui(QStringLiteral("btnNewAdvice")).shown());
        secretary->ViewNewAdvice();
        secretary->ui(QStringLiteral("txtTitleAdvice")).setText(kNotice);
        secretary->ui(QStringLiteral("txtDescriptionAdvice"))
            .setText(QStringLiteral("De 9:00 a 13:00 por reparación."));
        secretary->SaveAdviceHandled();
        WAIT_COMPARE(secretary->alert().contentText(), QStringLiteral("Se ha creado el aviso correctamente"));
        // Waited for apart from the message above, because the success alert does not by itself
        // mean the list has been filled again.
        WAIT_VERIFY(rowOf(secretary->news(), kNotice) >= 0);
        secretary.reset();

        // The resident's dashboard counts it before the notices are opened.
        logInAs(QStringLiteral("residente@velmora.test"));
        auto dashboard = openScreen<DashboardController>();
        // Four unseen notices: the new one and three the server supplies itself, since the
        // database starts in an empty directory. Changing that supplied data changes this number.
        WAIT_COMPARE(dashboard->ui(QStringLiteral("Dashboard_News")).text(), QStringLiteral("4"));
        QVERIFY(dashboard->ui(QStringLiteral("Dashboard_News")).shown());
        dashboard.reset();

        auto resident = openNewsWith(kNotice);
        QVERIFY(!resident->ui(QStringLiteral("btnNewAdvice")).shown());
        const int row = rowOf(resident->news(), kNotice);
        QVERIFY(row >= 0);
        resident->NewsButton(row, QStringLiteral("btnLike"));
        WAIT_COMPARE(resident->alert().contentText(), QStringLiteral("Se ha registrado tu reacción"));
        // Looked up again, because the reaction may have refilled the list and moved the row.
        const int liked = rowOf(resident->news(), kNotice);
        QVERIFY(resident->news().item(liked)(QStringLiteral("btnLike")).checked());
        QCOMPARE(resident->news().item(liked)(QStringLiteral("NumLikes")).text(), QStringLiteral("1"));
        // Pressing "item" picks the notice that ViewComments() and SaveCommentHandled() then work
        // on.
        resident->NewsButton(liked, QStringLiteral("item"));
        resident->ViewComments();
        QCOMPARE(resident->currentSection(), QStringLiteral("Comments"));
        resident->ui(QStringLiteral("txtComment")).setText(QStringLiteral("¿Habrá pipas de agua?"));
        resident->SaveCommentHandled();
        WAIT_COMPARE(resident->comments().count(), 1);
        QCOMPARE(resident->comments().item(0)(QStringLiteral("User")).text(), QStringLiteral("Lucía Hernández Ruiz"));
        resident.reset();

        // Opening the notices marked them seen.
        dashboard = openScreen<DashboardController>();
        WAIT_COMPARE(dashboard->ui(QStringLiteral("Dashboard_News")).text(), QStringLiteral("0"));
        dashboard.reset();

        logInAs(QStringLiteral("secretaria@velmora.test"));
        auto again = openNewsWith(kNotice);
        again->NewsButton(rowOf(again->news(), kNotice), QStringLiteral("item"));
        // No wait is needed: the counts came with the list openNewsWith() waited for, and the
        // comment is there as soon as ViewComments() returns.
        QCOMPARE(again->detail()(QStringLiteral("Messages")).text(), QStringLiteral("1 Comentarios"));
        QCOMPARE(again->detail()(QStringLiteral("NumLikes")).text(), QStringLiteral("1"));
        again->ViewComments();
        QCOMPARE(again->comments().count(), 1);
        QCOMPARE(again->comments().item(0)(QStringLiteral("Message")).text(), QStringLiteral("¿Habrá pipas de agua?"));
    }

    void anAdvertIsPostedWithTwoPicturesAndSold()
    {
        // Declared before the board, so it outlives the screen that takes pictures from it.
        test::CameraDouble camera;
        logInAs(QStringLiteral("residente@velmora.test"));
        auto board = openScreen<CommunityController>();
        // The server already holds Garage adverts, so a filled tab shows that the first load is
        // over.
        WAIT_VERIFY(board->tab(AdviceType::Garage).count() > 0);
        // Selected before the form opens; it decides the tab, and the advert is looked for under
        // Rent below.
        board->SelectType(1);
        board->AddAdviceHandled();
        // The ampersand must come back unchanged, since the advert is later found by this same
        // title.
        board->form()(QStringLiteral("txtTitle")).setText(QStringLiteral("Departamento & cochera"));
        board->form()(QStringLiteral("txtDescription")).setText(QStringLiteral("Dos recámaras, amueblado."));
        board->form()(QStringLiteral("txtPrice")).setText(QStringLiteral("$9,000"));
        for (QColor colour : { QColor(Qt::red), QColor(Qt::blue) }) {
            // FromCamera() takes whatever is in next, so it must be set before each shot: red
            // first, then blue.
            camera.next = test::aPhoto(colour, QSize(48, 32));
            board->advicePhoto().FromCamera();
        }
        board->SaveAdviceHandled();
        WAIT_COMPARE(board->alert().contentText(), QStringLiteral("Se han guardado las imagenes de la publicación"));
        QCOMPARE(board->currentSection(), QStringLiteral("List"));
        const QString title = QStringLiteral("Departamento & cochera");
        // The row test comes first so that record() is not asked for row -1 while the advert is
        // still missing.
        WAIT_VERIFY(rowOf(board->tab(AdviceType::Rent), title) >= 0
            && board->tab(AdviceType::Rent)
                    .record<AdviceCommunity>(rowOf(board->tab(AdviceType::Rent), title))
                    ->Images.size()
                == 2);
        const int row = rowOf(board->tab(AdviceType::Rent), title);
        WAIT_VERIFY(board->tab(AdviceType::Rent).item(row)(QStringLiteral("Image_1")).hasPicture());
        // The plain colours tell the pictures apart: Image_1 must be blue, the second one taken.
        // The comparison is exact, so the colour has to survive storage unchanged.
        QCOMPARE(board->tab(AdviceType::Rent).item(row)(QStringLiteral("Image_1")).picture().pixelColor(0, 0),
            QColor(Qt::blue));

        board->ViewDetailAt(AdviceType::Rent, row);
        QVERIFY(board->detail()(QStringLiteral("btnSold")).shown());
        board->SoldAdvice();
        WAIT_COMPARE(board->alert().contentText(), QStringLiteral("Se ha actualizado el estatus de la publicación"));
        QCOMPARE(board->currentSection(), QStringLiteral("List"));
        WAIT_VERIFY(
            board->tab(AdviceType::Rent).record<AdviceCommunity>(rowOf(board->tab(AdviceType::Rent), title))->Status
            == AdviceStatus::Sold);
        // Marking the advert sold went back to the list, so the detail is opened again to see
        // btnActive take the place of btnSold.
        board->ViewDetailAt(AdviceType::Rent, rowOf(board->tab(AdviceType::Rent), title));
        QVERIFY(board->detail()(QStringLiteral("btnActive")).shown());
        QVERIFY(!board->detail()(QStringLiteral("btnSold")).shown());
        board.reset();

        // A neighbour sees it sold, with no way to edit it.
        logInAs(QStringLiteral("inquilino@velmora.test"));
        auto neighbour = openScreen<CommunityController>();
        WAIT_VERIFY(rowOf(neighbour->tab(AdviceType::Rent), title) >= 0);
        neighbour->ViewDetailAt(AdviceType::Rent, rowOf(neighbour->tab(AdviceType::Rent), title));
        // Reads the advert the controller itself holds open, not the text on the screen.
        QCOMPARE(DemoAccess<CommunityController>::openAdvert(*neighbour)->Status, AdviceStatus::Sold);
        QVERIFY(!neighbour->detail()(QStringLiteral("btnEdit")).shown());
        QVERIFY(!neighbour->detail()(QStringLiteral("btnActive")).shown());
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc file has to be included after its
// definition.
QTEST_MAIN(TestCommunityDevServer)
#include "tst_community_devserver.moc"
