#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// Fills the numbered places of a share text ("{0} invita a su casa a {2}...") with the values,
// in one pass, so that a value holding "{1}" stays as typed. A place without a value stays.
QString FillPlaceholders(const QString& pattern, const QStringList& values);

} // namespace velmora
