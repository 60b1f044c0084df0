#pragma once

namespace velmora {

class DocumentsController;

// The documents grid filled without a server, for the screenshot tour and the self-test.
void showDocumentsGrid(DocumentsController& screen);
// The grid with the new-folder form open, as the association's staff see it.
void showDocumentsNewFolder(DocumentsController& screen);

} // namespace velmora
