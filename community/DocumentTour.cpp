/*
 * Fills a documents screen's folder grid with six fixed folders, numbered 1 to 6 and holding no
 * documents, through the same FillFolders that server answers go through.
 */
#include "community/DocumentTour.h"

#include "community/DocumentsController.h"

namespace velmora {

void showDocumentsGrid(DocumentsController& screen)
{
    QList<FolderDocument> folders;
    int id = 0;
    for (const char* name : { "Reglamentos", "Actas de asamblea", "Finanzas", "Mantenimiento", "Avisos anteriores",
             "Contratos" }) {
        FolderDocument folder;
        folder.Id = ++id;
        folder.Name = QString::fromUtf8(name);
        folders.append(folder);
    }
    screen.FillFolders(folders);
}

} // namespace velmora
