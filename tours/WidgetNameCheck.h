#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace velmora {

// Every name the client's C++ writes as a string, collected at build time (see
// cmake/CppWidgetNames.cmake).
const QSet<QString>& cppWidgetNames();

// The names a view asked for that the controller neither used while the screen was open nor
// names anywhere in its code (as written, or as a written prefix and a number: "bar_" + n):
// misspelt names, as "panel/name" inside a panel and "row/name" in a list's row.
QStringList namesNoControllerDeclares(const QStringList& askedUnused);

} // namespace velmora
