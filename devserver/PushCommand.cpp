/*
 * Queues one push notification from the command line, turning a missing database, a refusal by the
 * store or a DbError into a line on stderr and exit code 1.
 */
#include "PushCommand.h"

#include "Database.h"
#include "PushStore.h"
#include "Schema.h"

#include <QFileInfo>

#include <cstdio>

namespace velmora::devserver {

namespace {
int complain(const QString& text)
{
    std::fprintf(stderr, "velmora-devserver push: %s\n", text.toUtf8().constData());
    return 1;
}
} // namespace

int runPushCommand(const PushOptions& o)
{
    // Checked before opening, so a mistyped path ends with a hint instead of reaching
    // Database::open.
    if (!QFileInfo::exists(o.dbPath))
        return complain(QStringLiteral("no database at %1 (start the server once, or pass --db)").arg(o.dbPath));
    try {
        const auto db = Database::open(o.dbPath);
        prepareDatabase(*db, false, SeedOptions { o.demoPassword });
        QString error;
        const auto queued = PushStore::queue(*db, PushMessage { o.user, o.userId, o.title, o.body, o.data }, &error);
        if (!queued)
            return complain(error);
        // The user text wins when present; with it empty, userId must hold a value, since it is
        // dereferenced unchecked.
        const QString who = o.user.isEmpty() ? QStringLiteral("user %1").arg(*o.userId) : o.user;
        std::printf("queued %d notification(s) for %s\n", *queued, who.toUtf8().constData());
        return 0;
    } catch (const DbError& e) {
        return complain(QString::fromUtf8(e.what()));
    }
}

} // namespace velmora::devserver
