// Documents against the real stand-in server: the demo folders with their PDF files served by
// the server, folders created by staff only, and the secretary creating one through the screen.

#include "DevServer.h"
#include "RecordingSceneHost.h"
#include "TestEnvironment.h"

#include "account/LoginController.h"
#include "account/LogoutController.h"
#include "community/DocumentsController.h"
#include "state/AppDataConfig.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// The id noted beside each account is what the tests pass as text in idUser, so an account and its
// id have to be changed together.
const QString kResident = QStringLiteral("residente@velmora.test"); // id 1
const QString kSecretary = QStringLiteral("secretaria@velmora.test"); // id 4
const QString kNewcomer = QStringLiteral("nuevo@velmora.test"); // id 7

} // namespace

// The slots run in declaration order against one server and one database file, so a folder made by
// one test can still be there for the next. Folder counts are therefore lower bounds or relative
// to an earlier count; the fixed total is that of the documents.
class TestDocumentsDevServer : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Declared after dir and so destroyed before it: the folder holding the database is removed
    // only once the DevServer object is gone.
    std::unique_ptr<DevServer> server;

    // Signs the request with one account and names a user id separately; the association is fixed
    // to 1. The result can be empty, so callers test it before reading the envelope.
    std::optional<ResponseAPI> folders(const QString& as, const QString& userId)
    {
        return postAs(*server, as, QStringLiteral("GetDocumentInFolder"),
            Fields { { QStringLiteral("idUser"), userId }, { QStringLiteral("AssociationId"), QStringLiteral("1") } });
    }

private slots:
    // When a check fails here Qt Test runs none of the test functions, which is why they
    // dereference server without testing it.
    void initTestCase()
    {
        server = std::make_unique<DevServer>(dir.filePath(QStringLiteral("documents.sqlite")));
        QVERIFY(server->start());
    }
    // Runs before each test function and each data row, but does not renew the server or its
    // database.
    void init() { freshRun(); }

    void theDemoDocumentsArePdfFilesOfTheServer()
    {
        const auto answer = folders(kResident, QStringLiteral("1"));
        QVERIFY(answer && answer->IsSuccess());
        const auto list = answer->Decode<JsonList<FolderDocument>>(QStringLiteral("listDocument"));
        QVERIFY(list && list->size() >= 5);
        int documents = 0;
        for (const FolderDocument& folder : *list) {
            for (const DocumentFile& document : folder.Documents) {
                ++documents;
                const HttpAnswer file = httpGet(QUrl(document.Link));
                QCOMPARE(file.status, 200);
                QCOMPARE(file.contentType, QByteArray("application/pdf"));
                QVERIFY(file.body.startsWith("%PDF-1.4"));
                // The trim drops a line break after the end marker.
                QVERIFY(file.body.trimmed().endsWith("%%EOF"));
                // The cross-reference table points at the objects.
                const qsizetype xref
                    = file.body.mid(file.body.lastIndexOf("startxref") + 10).trimmed().split('\n').first().toLongLong();
                // "startxref" has nine letters, so adding 10 steps past the word and its line
                // break, and the first line after that is the byte offset. Text that is no number
                // would give offset 0, where the body begins with %PDF, and the check would fail.
                QVERIFY(file.body.mid(xref).startsWith("xref"));
            }
        }
        // Also keeps the loop above from passing without having looked at a single file.
        QCOMPARE(documents, 4);
        QCOMPARE(rawHttpGet(server->port(), "/documents/../coupons.sqlite").status, 404);
        QCOMPARE(rawHttpGet(server->port(), "/documents/nada.pdf").status, 404);
        // The newcomer sends their own id, so the refusal is about membership of association 1.
        verifyEnvelope(folders(kNewcomer, QStringLiteral("7")), QStringLiteral("Error"),
            QStringLiteral("No perteneces a esta asociación"));
    }

    void onlyStaffCreateFolders_data()
    {
        QTest::addColumn<QString>("as");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        QTest::newRow("a resident") << kResident << "1"
                                    << "Mías"
                                    << "Warnning"
                                    << "Solo la administración puede crear carpetas";
        QTest::newRow("the secretary") << kSecretary << "4"
                                       << "Contratos"
                                       << "Success"
                                       << "Created";
        // A name of two blanks has to count as empty.
        QTest::newRow("an empty name") << kSecretary << "4"
                                       << "  "
                                       << "Warnning"
                                       << "Escribe el nombre de la carpeta (hasta 80 caracteres)";
    }
    void onlyStaffCreateFolders()
    {
        QFETCH(QString, as);
        QFETCH(QString, userId);
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, message);
        verifyEnvelope(
            postAs(*server, as, QStringLiteral("SaveFolder"),
                Fields { { QStringLiteral("idUser"), userId }, { QStringLiteral("AssociationId"), QStringLiteral("1") },
                    { QStringLiteral("NameFolder"), name }, { QStringLiteral("FolderId"), QStringLiteral("0") } }),
            type, message);
    }

    // Goes through the login and the screen's own handlers, so the request is built by the
    // controllers and not by the test.
    void theSecretaryCreatesAFolderOnTheScreen()
    {
        AppDataConfig::Instance()->UrlServer = server->apiUrl();
        RecordingSceneHost host(QStringLiteral("Login"));
        LoginController login;
        login.LoginUser(kSecretary, demoPassword());
        // The emptiness test comes first because last() must not be called on an empty list.
        WAIT_VERIFY(!host.opened.isEmpty() && host.opened.last() == QStringLiteral("Dashboard"));
        DocumentsController screen;
        host.controller = &screen;
        screen.Start();
        // Waits for the loader as well, so the count taken next belongs to a finished list.
        WAIT_VERIFY(screen.folders().count() >= 5 && !screen.loader().shown());
        const int before = screen.folders().count();
        screen.ViewNewFolder();
        screen.ui(QStringLiteral("txtNameFolder")).setText(QStringLiteral("Seguridad"));
        screen.CreateFolderHandled();
        WAIT_COMPARE(screen.alert().Content, QStringLiteral("Se ha creado la carpeta"));
        // Waited for separately, since the new row may appear later than the alert.
        WAIT_COMPARE(screen.folders().count(), before + 1);
        LogoutController::Instance()->LogOutSession();
    }
};

QTEST_MAIN(TestDocumentsDevServer)
#include "tst_documents_devserver.moc"
