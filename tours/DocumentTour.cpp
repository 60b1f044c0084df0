/*
 * Fills the documents screen with six made-up folders, and can then open the new-folder form over
 * them with a name already typed.
 */
#include "tours/DocumentTour.h"

#include "community/DocumentsController.h"
#include "state/AppDataConfig.h"

namespace velmora {

void showDocumentsGrid(DocumentsController& screen)
{
    QList<FolderDocument> folders;
    int id = 0;
    for (const char* name :
        { "Reglamentos", "Actas de asamblea", "Finanzas", "Mantenimiento", "Avisos anteriores", "Contratos" }) {
        FolderDocument folder;
        folder.Id = ++id;
        folder.Name = QString::fromUtf8(name);
        folders.append(folder);
    }
    screen.FillFolders(folders);
}

void showDocumentsNewFolder(DocumentsController& screen)
{
    showDocumentsGrid(screen);
    // The button's visibility comes from the controller's own rule, asked for a secretary, so the
    // current user's roles do not matter here.
    screen.ui(QStringLiteral("btnNewFolder")).setShown(DocumentsController::CanCreateFolders({ Role::Secretary }));
    screen.ViewNewFolder();
    screen.ui(QStringLiteral("txtNameFolder")).setText(QStringLiteral("Contratos de mantenimiento"));
}

} // namespace velmora
