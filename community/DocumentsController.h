#pragma once

#include "community/records/DocumentRecords.h"
#include "ui/DemoAccess.h"
#include "ui/ListModel.h"
#include "ui/ScreenController.h"

#include <optional>

namespace velmora {

struct RequestResult;

// The association's documents: the grid of folders, a folder's documents opened outside the
// app, and the form that creates a folder.
class DocumentsController : public ScreenController {
    Q_OBJECT
    Q_PROPERTY(QObject* folders READ foldersObject CONSTANT)
    Q_PROPERTY(QObject* documents READ documentsObject CONSTANT)

public:
    explicit DocumentsController(QObject* parent = nullptr);

    void Start() override;

    Q_INVOKABLE void GetFolders();
    void FillFolders(const QList<FolderDocument>& folders);
    void ViewDocumentsFolder(const FolderDocument& folder);
    Q_INVOKABLE void ViewFolderAt(int row);
    void DownloadDocumentsFolder(const DocumentFile& document);
    Q_INVOKABLE void DownloadDocumentAt(int row);
    // Shows the folder-creation form, to the association's staff only: the server refuses a
    // folder from anybody else.
    Q_INVOKABLE void ViewNewFolder();
    // Closes the form, forgetting the typed name.
    Q_INVOKABLE void CancelNewFolder();
    Q_INVOKABLE void CreateFolderHandled();
    Q_INVOKABLE void RefreshScene();

    ListModel& folders() { return m_folders; }
    ListModel& documents() { return m_documents; }

    // Whether the selected property's roles let it create folders.
    static bool CanCreateFolders(const QStringList& roles);

private:
    friend struct DemoAccess<DocumentsController>;

    // Set when a folder is opened and reset whenever the folder grid is entered again.
    std::optional<FolderDocument> currentFolder;

    void ShowFolders(const RequestResult& result);
    void ShowFolderSaved(const RequestResult& result);

    QObject* foldersObject() { return &m_folders; }
    QObject* documentsObject() { return &m_documents; }

    ListModel m_folders;
    ListModel m_documents;
};

} // namespace velmora
