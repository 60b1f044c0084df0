// The comment box the whole way through the client's screens against the real stand-in server:
// a resident's complaint, the administrator's reply, the resident reading it with its seen
// mark; a guard's report with a picture, read by the administration.

#include "CommentBoxServerFixture.h"

using namespace velmora;
using namespace velmora::test;
using namespace velmora::test::commentbox;

// Runs the comment box screens against a server that is started once for the class, with setUp and
// tearDown around each test. A test logs in as one role after another, and what one role saves has
// to come back through the server to the next. Each screen except the last lives in a block of its
// own, so it is destroyed before the next login. Saves, replies and pictures finish later than the
// call that starts them, so their results are awaited before the screen is checked.
class TestCommentBoxFlow : public QObject, public CommentBoxServerFixture {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(startServer()); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void aComplaintIsAnsweredAndRead()
    {
        const QString complaint = QStringLiteral("El portón eléctrico tarda mucho en abrir");
        const QString tenantId = id(kTenant); // before the screens: it takes a client run of its own
        logInAs(kTenant);
        {
            auto screen = openCommentBox();
            screen->NewCommentHandled();
            screen->ui(QStringLiteral("txtComment")).setText(complaint);
            screen->SaveCommentHandled();
            // rowWith finds the entry by its text and gives a negative number when there is none,
            // so this waits until the saved complaint is back in the list.
            QVERIFY(waitUntil([&] { return rowWith(screen->newComments(), complaint) >= 0; }));
            QCOMPARE(screen->alert().Content, QStringLiteral("Se ha registrado tu comentario"));
        }

        logInAs(kAdmin);
        {
            auto screen = openCommentBox();
            // The row number holds for the new list alone; once answered, the entry is looked up
            // again in the read list.
            const int row = rowWith(screen->newComments(), complaint);
            QVERIFY(row >= 0);
            QCOMPARE(
                screen->newComments().item(row)(QStringLiteral("Response")).text(), QStringLiteral("Sin respuesta"));
            // The first argument picks the list that row counts in: false for the new comments,
            // true for the read ones, as in the resident's part below.
            screen->EntryButton(false, row, QStringLiteral("btnReply"));
            screen->ui(QStringLiteral("txtReply")).setText(QStringLiteral("Lo ajustamos esta semana"));
            screen->SaveReplayHandled();
            QVERIFY(
                waitUntil([&] { return screen->alert().Content == QStringLiteral("Se ha registrado tu comentario"); }));
            QCOMPARE(screen->conversation().count(), 1);
            // Read now: in the read list with its archive button.
            QVERIFY(waitUntil([&] { return rowWith(screen->readComments(), complaint) >= 0; }));
            QVERIFY(screen->readComments()
                        .item(rowWith(screen->readComments(), complaint))(QStringLiteral("btnStore"))
                        .shown());
        }

        logInAs(kTenant);
        // Copied before the screen opens, because opening it marks the comments seen and would
        // change the numbers compared here.
        const DashboardProperty counters = *DashboardNotification::Instance()->DashboardInfo;
        QVERIFY(counters.TotComments > counters.Comments); // the badge shows the reply
        auto screen = openCommentBox();
        const int row = rowWith(screen->readComments(), complaint);
        QVERIFY(row >= 0);
        ViewState& item = screen->readComments().item(row);
        QCOMPARE(item(QStringLiteral("Response")).text(), QStringLiteral("Lo ajustamos esta semana"));
        QCOMPARE(item(QStringLiteral("Admin")).text(), QStringLiteral("Carmen Villalobos Treviño"));
        QCOMPARE(item(QStringLiteral("Check")).alpha(), 1.0);
        // The administrator had this button on the same entry; the resident must not get it.
        QVERIFY(!item(QStringLiteral("btnStore")).shown());
        screen->EntryButton(true, row, QStringLiteral("btnReply"));
        // The pattern is not anchored, so it matches anywhere in the log. With tenant id 7 it
        // looks for "user=7 -> Success" after the endpoint, which shows that the server accepted
        // the mark.
        const QRegularExpression seen(
            QStringLiteral("POST UpdateSeenReplayCommmentboxUser user=%1 -> Success").arg(tenantId));
        QVERIFY(waitUntil([&] { return server->log().contains(seen); }));
        QCOMPARE(unseenComments(kTenant), 0); // opening the screen marked the counter seen
    }

    void theGuardFilesAReportWithAPicture()
    {
        CameraDouble camera;
        // The odd size is what identifies the picture: the administrator's copy must again measure
        // 80 by 60.
        camera.next = aPhoto(QColor(0x80, 0x30, 0x30), QSize(80, 60));
        logInAs(kGuard);
        {
            auto screen = openCommentBox();
            QCOMPARE(screen->ui(QStringLiteral("lblTitle")).text(), QStringLiteral("REPORTE DE VIGILANCÌA"));
            screen->NewCommentHandled();
            // For a guard the same handler opens the report form, not the complaint form.
            QCOMPARE(screen->currentSection(), QStringLiteral("Report"));
            screen->reportPhoto().FromCamera();
            // The picture has to be in the form before the save, which takes what the form holds
            // at that moment.
            QVERIFY(waitUntil([&] { return screen->ui(QStringLiteral("imgReport")).hasPicture(); }));
            screen->ui(QStringLiteral("txtReport")).setText(QStringLiteral("Luz fundida en la caseta"));
            screen->SaveReportHandled();
            QVERIFY(waitUntil(
                [&] { return rowWith(screen->newComments(), QStringLiteral("Luz fundida en la caseta")) >= 0; }));
            QCOMPARE(screen->alert().Content, QStringLiteral("Se ha registrado tu reporte"));
        }
        logInAs(kAdmin);
        auto screen = openCommentBox();
        const int row = rowWith(screen->newComments(), QStringLiteral("Luz fundida en la caseta"));
        QVERIFY(row >= 0);
        ViewState& item = screen->newComments().item(row);
        QCOMPARE(item.objectName(), QStringLiteral("ItemReport"));
        QCOMPARE(item(QStringLiteral("User")).text(), QStringLiteral("REPORTE VIGILANCIA "));
        // The row can exist before its picture has been loaded, so the picture gets a wait of its
        // own.
        QVERIFY(waitUntil([&] { return item(QStringLiteral("ImgReport")).hasPicture(); }));
        QCOMPARE(item(QStringLiteral("ImgReport")).picture().size(), QSize(80, 60));
    }
};

QTEST_MAIN(TestCommentBoxFlow)
#include "tst_commentbox_flow.moc"
