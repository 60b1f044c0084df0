#pragma once

#include <QString>

class QCoreApplication;

namespace velmora {

// Installs Qt's own Spanish texts, whatever the machine's language: the words of its dialogs'
// buttons ("Cancelar", "Abrir") and of its controls, from Qt's translations folder (or
// `folder`). The client speaks Spanish only. Answers whether any was found; without them the
// client runs as before, with Qt's own words in English.
bool installQtSpanish(QCoreApplication& app, const QString& folder = {});

} // namespace velmora
