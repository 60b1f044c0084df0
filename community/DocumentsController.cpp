// The folders of the association's documents, a folder's documents and a new folder.

#include "community/DocumentsController.h"

#include "net/Completion.h"
#include "net/Form.h"
#include "sharing/ExternalAddress.h"
#include "state/AppDataConfig.h"

namespace velmora {

namespace {

// Shows the association's folders, opens one of them and creates new ones through a server
// request. Start sets the button's visibility from the user's roles and asks for the folders, and
// the answer fills the grid. Each folder record carries its documents, so opening a folder needs
// no further request. After a folder is saved the whole list is fetched again, since the answer is
// read only for its message.
const QString kFolderTitle = QStringLiteral("Carpeta de documentos");

} // namespace

DocumentsController::DocumentsController(QObject* parent)
    : ScreenController(parent)
    , m_folders(this)
    , m_documents(this)
{
    // "Documents" has no fixed title because ViewDocumentsFolder writes the folder's name there.
    // Entering "Folders" again forgets the open folder.
    declareSections({
        { .name = "Folders",
            .panels = { "pnlFolders" },
            .title = "DOCUMENTOS",
            .back = "Dashboard",
            .onEnter = [this] { currentFolder.reset(); } },
        { .name = "Documents", .panels = { "pnlDocuments" }, .back = "Folders" },
    });
    ui(QStringLiteral("pnlNewFolder")).setShown(false); // the form opens on its button
    ui(QStringLiteral("btnNewFolder")).setShown(false); // until the roles are read
    SetPanel(QStringLiteral("Folders"));
}

void DocumentsController::Start()
{
    const auto& property = AppDataConfig::Instance()->CurrentProperty;
    // With no property selected the button stays hidden.
    ui(QStringLiteral("btnNewFolder")).setShown(property && CanCreateFolders(property->RolesUser));
    GetFolders();
}

// One of the three roles is enough; an empty list gives false.
bool DocumentsController::CanCreateFolders(const QStringList& roles)
{
    return roles.contains(Role::Administrator) || roles.contains(Role::Secretary) || roles.contains(Role::Treasurer);
}

void DocumentsController::RefreshScene()
{
    // While a folder is open a refresh does nothing, so its documents stay on screen. In the grid
    // it goes through Start, which also reads the roles again.
    if (currentSection() == QLatin1String("Folders"))
        Start();
}

void DocumentsController::GetFolders()
{
    ShowLoader(QString());
    Form form;
    addUserAndAssociation(form);
    ServerConnect::Instance()->Post(QStringLiteral("GetDocumentInFolder"), form, this,
        [this](const RequestResult& result) { ShowFolders(result); });
}

void DocumentsController::ShowFolders(const RequestResult& result)
{
    // A refused answer ends here and leaves the folders already shown.
    const auto envelope = AnswerCheck::Refusal(this, QStringLiteral("Datos de propiedad"))(result);
    if (!envelope)
        return;
    // A missing list empties the grid; one that does not fit leaves the folders shown.
    if (const auto folders = envelope->DecodeOrEmpty<JsonList<FolderDocument>>(QStringLiteral("listDocument")))
        FillFolders(*folders);
}

void DocumentsController::FillFolders(const QList<FolderDocument>& folders)
{
    m_folders.clear(); // also for an empty answer
    for (const FolderDocument& folder : folders)
        m_folders.append(folder)(QStringLiteral("Name")).setText(folder.Name);
}

void DocumentsController::ViewFolderAt(int row)
{
    // A row without a folder record is ignored. The copy keeps the folder independent of the
    // list's own storage.
    if (const FolderDocument* folder = m_folders.record<FolderDocument>(row))
        ViewDocumentsFolder(FolderDocument(*folder));
}

void DocumentsController::ViewDocumentsFolder(const FolderDocument& folder)
{
    currentFolder = folder;
    ui(QStringLiteral("lblTitle")).setText(folder.Name);
    // Without this the previous folder's documents would stay above the new ones.
    m_documents.clear();
    for (const DocumentFile& document : folder.Documents)
        m_documents.append(document)(QStringLiteral("Name")).setText(document.Name);
    SetPanel(QStringLiteral("Documents"));
}

void DocumentsController::DownloadDocumentAt(int row)
{
    if (const DocumentFile* document = m_documents.record<DocumentFile>(row))
        DownloadDocumentsFolder(DocumentFile(*document));
}

void DocumentsController::DownloadDocumentsFolder(const DocumentFile& document)
{
    // Strict parsing rejects a malformed link instead of repairing it, and a stray space at either
    // end would already make it invalid, hence the trim.
    ExternalAddress::OpenWebPage(QUrl(document.Link.trimmed(), QUrl::StrictMode));
}

void DocumentsController::ViewNewFolder()
{
    // The button's visibility doubles as the permission check, so a call from the view cannot open
    // the form before Start has found a suitable role.
    if (!ui(QStringLiteral("btnNewFolder")).shown())
        return;
    ui(QStringLiteral("pnlNewFolder")).setShown(true);
}

void DocumentsController::CancelNewFolder()
{
    ui(QStringLiteral("txtNameFolder")).setText(QString());
    ui(QStringLiteral("pnlNewFolder")).setShown(false);
}

void DocumentsController::CreateFolderHandled()
{
    const QString name = ui(QStringLiteral("txtNameFolder")).text();
    // An empty name sends nothing and leaves the form open.
    if (name.isEmpty())
        return;
    ShowLoader(QString());
    Form form;
    addUserAndAssociation(form);
    form.AddField(QStringLiteral("NameFolder"), name);
    form.AddField(QStringLiteral("FolderId"), QStringLiteral("0"));
    ServerConnect::Instance()->Post(
        QStringLiteral("SaveFolder"), form, this, [this](const RequestResult& result) { ShowFolderSaved(result); });
}

void DocumentsController::ShowFolderSaved(const RequestResult& result)
{
    // On a refusal the form and the typed name stay, so the user can try again.
    const auto envelope = AnswerCheck::Refusal(this, kFolderTitle)(result);
    if (!envelope)
        return;
    // Any other message keeps the alert's previous text.
    QString text = alert().Content;
    if (envelope->Message == QLatin1String("Created"))
        text = QStringLiteral("Se ha creado la carpeta");
    else if (envelope->Message == QLatin1String("Updated"))
        text = QStringLiteral("Se ha actualizado la carpeta");
    ShowAlert(kFolderTitle, text, 0);
    ui(QStringLiteral("txtNameFolder")).setText(QString());
    ui(QStringLiteral("pnlNewFolder")).setShown(false);
    GetFolders();
}

} // namespace velmora
