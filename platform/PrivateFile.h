#pragma once

#include <QByteArray>
#include <QString>

namespace velmora {

// Files of this device that only their owner may read (preferences, the push identifier).

// Replaces the file whole with the data, readable and writable by its owner only: written to a
// temporary file, flushed to disk, then renamed over the old one, so a crash mid-write keeps
// either the old or the new file. Creates the folder if needed. False when it could not.
bool WritePrivateFile(const QString& path, const QByteArray& data);

// Narrows an existing file (for example one written by an older build) to its owner only.
void KeepPrivate(const QString& path);

} // namespace velmora
