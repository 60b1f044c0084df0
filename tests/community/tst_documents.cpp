// The documents screen against a scripted server: the folder grid (emptied by an empty answer),
// a folder's documents, the addresses handed to the device (web pages only), and folder creation
// with its answers.

#include "AddressOpenerDouble.h"
#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestEnvironment.h"

#include "community/DocumentsController.h"
#include "state/AppDataConfig.h"
#include "tours/CommunityDemos.h"

#include <QtTest>

using namespace velmora;
using test::envelope;

namespace {

// Drives the documents screen against a loopback server whose answers each test sets beforehand,
// then checks the screen, the recorded requests and the addresses passed to the opener. Most tests
// go through open(), which scripts the folder list, starts the controller and waits for its first
// load; later steps replace an answer and trigger the next request. Server, scene host and opener
// are new for every test, so request counts begin at zero. Checks rest on exact counts: the first
// load is request 1 for the folders, and a reload makes it 2.
FolderDocument aFolder(int id, const QStringList& links)
{
    FolderDocument f;
    f.Id = id;
    f.Name = QStringLiteral("Carpeta %1").arg(id);
    for (int i = 0; i < links.size(); ++i) {
        DocumentFile d;
        // Gives folder 1 the ids 10, 11 and so on, and folder 2 those from 20. They stay unique as
        // long as a folder has at most ten links.
        d.Id = id * 10 + i;
        d.Name = QStringLiteral("Documento %1").arg(i + 1);
        d.Link = links.at(i);
        f.Documents.append(d);
    }
    return f;
}

// The list is turned into JSON first and then placed in the envelope as a text entry, so it is
// encoded twice. An empty list still produces the listDocument entry, unlike an envelope without
// entries.
QByteArray foldersAnswer(const QList<FolderDocument>& list)
{
    return envelope(QStringLiteral("Success"), QStringLiteral("ok"),
        { { QStringLiteral("listDocument"), QString::fromUtf8(json::toJson(JsonList<FolderDocument>(list))) } });
}

// User 42 and association 7 are the values the tests later expect in the idUser and AssociationId
// fields. The association is attached to the current property, so logInAs() goes first.
void logIn(const QStringList& roles)
{
    test::logInAs(42, 12, roles);
    AssociationNeighbor association;
    association.Id = 7;
    AppDataConfig::Instance()->CurrentProperty->Assocation = association;
}

} // namespace

// The screen is not a member: each test owns the one open() returns, so it is gone before
// cleanup() releases the doubles and the server.
class TestDocuments : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LoopbackServer> server;
    std::unique_ptr<test::RecordingSceneHost> host;
    std::unique_ptr<test::RecordingAddressOpener> opener;

    // Counts every recorded request to one endpoint, whatever its fields, so a test can also show
    // that nothing was sent.
    int count(const QByteArray& endpoint) const
    {
        int n = 0;
        for (const auto& r : server->requests())
            n += r.endpoint() == endpoint ? 1 : 0;
        return n;
    }
    // Goes through the whole list without stopping, so the latest match wins. Null when the
    // endpoint was not called; read it once a request is known to have arrived.
    const test::CapturedRequest* last(const QByteArray& endpoint) const
    {
        const test::CapturedRequest* found = nullptr;
        for (const auto& r : server->requests()) {
            if (r.endpoint() == endpoint)
                found = &r;
        }
        return found;
    }

    // The answer is scripted before Start(), which sends the request. Call it once per test,
    // because the wait expects exactly one folder request.
    std::unique_ptr<DocumentsController> open(const QList<FolderDocument>& list)
    {
        server->replyTo("GetDocumentInFolder", 200, foldersAnswer(list));
        auto screen = std::make_unique<DocumentsController>();
        host->controller = screen.get();
        screen->Start();
        // Both conditions are needed: the request is counted when it reaches the server, while the
        // loader hides only once the screen has dealt with the answer.
        test::waitUntil([&] { return count("GetDocumentInFolder") == 1 && !screen->loader().shown(); });
        return screen;
    }

private slots:
    void init()
    {
        test::freshRun();
        server = std::make_unique<test::LoopbackServer>();
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("Documents"));
        opener = std::make_unique<test::RecordingAddressOpener>();
        AppDataConfig::Instance()->UrlServer = server->baseUrl();
        // A secretary by default, because the folder creation tests need a role that is offered
        // the form. Tests about roles log in again.
        logIn({ QStringLiteral("Secretario") });
    }
    void cleanup()
    {
        host.reset();
        opener.reset();
        server.reset();
    }

    void foldersAndTheirDocuments()
    {
        auto screen = open({ aFolder(1, { "https://x.example/a.pdf", "http://x.example/b.pdf" }), aFolder(2, {}) });
        QCOMPARE(last("GetDocumentInFolder")->field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(last("GetDocumentInFolder")->field(QStringLiteral("AssociationId")), QStringLiteral("7"));
        QCOMPARE(screen->currentSection(), QStringLiteral("Folders"));
        QCOMPARE(screen->ui(QStringLiteral("lblTitle")).text(), QStringLiteral("DOCUMENTOS"));
        QCOMPARE(screen->folders().count(), 2);
        // Rows keep the order of the answer, so row 1 is the second folder.
        QCOMPARE(screen->folders().item(1)(QStringLiteral("Name")).text(), QStringLiteral("Carpeta 2"));

        screen->ViewFolderAt(0);
        QCOMPARE(screen->currentSection(), QStringLiteral("Documents"));
        QCOMPARE(screen->ui(QStringLiteral("lblTitle")).text(), QStringLiteral("Carpeta 1"));
        QCOMPARE(screen->documents().count(), 2);
        QCOMPARE(screen->documents().item(1)(QStringLiteral("Name")).text(), QStringLiteral("Documento 2"));
        // Return() goes back one level at a time: from the documents to the grid, forgetting the
        // open folder, and from the grid to the Dashboard.
        screen->Return();
        QVERIFY(!DemoAccess<DocumentsController>::openFolder(*screen));
        screen->ViewFolderAt(1);
        QCOMPARE(screen->documents().count(), 0); // a folder without documents: an empty list
        screen->Return();
        QCOMPARE(screen->currentSection(), QStringLiteral("Folders"));
        screen->Return();
        QCOMPARE(host->opened.last(), QStringLiteral("Dashboard"));
    }

    // "No folders" is an entry with an empty list; "no entry" is a success without listDocument.
    // Both must clear the grid.
    void anEmptyAnswerEmptiesTheGrid_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("no folders") << foldersAnswer({});
        QTest::newRow("no entry") << envelope(QStringLiteral("Success"));
    }
    void anEmptyAnswerEmptiesTheGrid()
    {
        QFETCH(QByteArray, answer);
        // Starts with one folder on the grid, so that the final zero shows it was cleared and not
        // merely never filled.
        auto screen = open({ aFolder(1, {}) });
        QCOMPARE(screen->folders().count(), 1);
        // The new answer has to be in place before RefreshScene() asks for it.
        server->replyTo("GetDocumentInFolder", 200, answer);
        screen->RefreshScene();
        QVERIFY(test::waitUntil([&] { return count("GetDocumentInFolder") == 2 && !screen->loader().shown(); }));
        QCOMPARE(screen->folders().count(), 0);
    }

    // Only http and https links reach the opener. Other schemes and an empty link are dropped
    // without a call.
    void aDocumentOpensOnlyAsAWebPage_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://docs.example.mx/reglamento.pdf" << true;
        QTest::newRow("http") << "http://127.0.0.1:8724/documents/acta.pdf" << true;
        QTest::newRow("file") << "file:///data/secret.pdf" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("tel") << "tel:123" << false;
        QTest::newRow("empty") << "" << false;
    }
    void aDocumentOpensOnlyAsAWebPage()
    {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        auto screen = open({ aFolder(1, { link }) });
        screen->ViewFolderAt(0);
        screen->DownloadDocumentAt(0);
        // Checking the size covers the refused links too: the opener must have recorded nothing.
        // The address is read only when one is expected, as first() needs a non-empty list.
        QCOMPARE(opener->opened.size(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(opener->opened.first(), QUrl(link));
    }

    // On success the message selects the alert's text: Created and Updated have their own
    // sentences, and any other leaves the text as it was. A refusal shows the server's message
    // itself, with alert type 1 instead of 0.
    void creatingAFolder_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("alertText");
        QTest::addColumn<int>("alertType");
        QTest::newRow("created") << "Success"
                                 << "Created"
                                 << "Se ha creado la carpeta" << 0;
        QTest::newRow("updated") << "Success"
                                 << "Updated"
                                 << "Se ha actualizado la carpeta" << 0;
        QTest::newRow("another message keeps the text") << "Success"
                                                        << "Hecho"
                                                        << "anterior" << 0;
        QTest::newRow("refused") << "Warnning"
                                 << "Solo la administración puede crear carpetas"
                                 << "Solo la administración puede crear carpetas" << 1;
    }
    void creatingAFolder()
    {
        QFETCH(QString, type);
        QFETCH(QString, message);
        QFETCH(QString, alertText);
        QFETCH(int, alertType);
        auto screen = open({});
        // A known earlier text, so the row with an unrecognised message can show that the alert
        // keeps it.
        screen->alert().Content = QStringLiteral("anterior");
        screen->ViewNewFolder();
        // The outer spaces and the ampersand check that the name arrives as typed; an unescaped &
        // would split the field in a form body.
        screen->ui(QStringLiteral("txtNameFolder")).setText(QStringLiteral(" Actas & acuerdos "));
        server->replyTo("SaveFolder", 200, envelope(type, message));
        screen->CreateFolderHandled();
        QVERIFY(test::waitUntil([&] { return count("SaveFolder") == 1 && screen->alert().shown(); }));
        const auto* request = last("SaveFolder");
        QCOMPARE(request->field(QStringLiteral("NameFolder")), QStringLiteral(" Actas & acuerdos "));
        // Folder id 0 goes with a folder that does not exist yet.
        QCOMPARE(request->field(QStringLiteral("FolderId")), QStringLiteral("0"));
        QCOMPARE(request->field(QStringLiteral("AssociationId")), QStringLiteral("7"));
        QCOMPARE(screen->alert().Title, QStringLiteral("Carpeta de documentos"));
        QCOMPARE(screen->alert().Content, alertText);
        QCOMPARE(screen->alert().Type, alertType);
        // Success empties the name, closes the form and loads the folders again. A refusal leaves
        // both name and form in place, so the user can correct it and retry.
        const bool accepted = type == QLatin1String("Success");
        QCOMPARE(screen->ui(QStringLiteral("txtNameFolder")).text().isEmpty(), accepted);
        QCOMPARE(screen->ui(QStringLiteral("pnlNewFolder")).shown(), !accepted);
        // Accepted gives 2, the load from open() plus the reload; refused stays at 1.
        QVERIFY(test::waitUntil([&] { return count("GetDocumentInFolder") == (accepted ? 2 : 1); }));
    }

    // The server takes a folder from the association's staff only; nobody else is offered the form.
    void theNewFolderFormIsOfferedToStaffOnly_data()
    {
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<bool>("offered");
        QTest::newRow("a resident") << QStringList {} << false;
        // Having a role is not enough: the guard has one and is still not offered the form.
        QTest::newRow("the guard") << QStringList { QStringLiteral("Vigilancia") } << false;
        QTest::newRow("the administrator") << QStringList { QStringLiteral("Administrador") } << true;
        QTest::newRow("the secretary") << QStringList { QStringLiteral("Secretario") } << true;
        QTest::newRow("the treasurer") << QStringList { QStringLiteral("Finanzas") } << true;
    }
    void theNewFolderFormIsOfferedToStaffOnly()
    {
        QFETCH(QStringList, roles);
        QFETCH(bool, offered);
        // Replaces the secretary from init(), and must happen before open() builds the screen for
        // that role.
        logIn(roles);
        auto screen = open({ aFolder(1, {}) });
        QCOMPARE(screen->ui(QStringLiteral("btnNewFolder")).shown(), offered);
        // Called even when the button is hidden, to show that the method itself keeps the form
        // closed for those who are not staff.
        screen->ViewNewFolder();
        QCOMPARE(screen->ui(QStringLiteral("pnlNewFolder")).shown(), offered);
    }

    void cancellingTheFormClosesItAndSendsNothing()
    {
        auto screen = open({});
        screen->ViewNewFolder();
        screen->ui(QStringLiteral("txtNameFolder")).setText(QStringLiteral("Borrador"));
        screen->CancelNewFolder();
        QVERIFY(!screen->ui(QStringLiteral("pnlNewFolder")).shown());
        QVERIFY(screen->ui(QStringLiteral("btnNewFolder")).shown());
        // Cancelling discards the draft, so the next time the form opens it starts without the old
        // name.
        QCOMPARE(screen->ui(QStringLiteral("txtNameFolder")).text(), QString());
        // Lets pending events run once, so a request that was already queued could show up before
        // the count is checked.
        QTest::qWait(0);
        QCOMPARE(count("SaveFolder"), 0);
        // Opening it again shows that cancelling leaves the form usable.
        screen->ViewNewFolder();
        QVERIFY(screen->ui(QStringLiteral("pnlNewFolder")).shown());
    }

    // The name field is left untouched and therefore empty. The attempt ends before any request,
    // without an alert and without leaving the loader on.
    void anEmptyNameSendsNothing()
    {
        auto screen = open({});
        screen->CreateFolderHandled();
        QTest::qWait(0);
        QCOMPARE(count("SaveFolder"), 0);
        QVERIFY(!screen->alert().shown());
        QVERIFY(!screen->loader().shown());
    }
};

QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
