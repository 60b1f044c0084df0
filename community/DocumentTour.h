#pragma once

namespace velmora {

class DocumentsController;

// The documents grid filled without a server, for the screenshot tour and the self-test.
void showDocumentsGrid(DocumentsController& screen);

} // namespace velmora
