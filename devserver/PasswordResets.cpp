/*
 * Keeps at most one temporary password hash for each user, with an expiry time that is checked on
 * reading.
 */
#include "PasswordResets.h"

#include "Schema.h"
#include "ServerTime.h"

namespace velmora::devserver::PasswordResets {

void issue(Database::Session& s, qint64 userId, const QString& passwordHash)
{
    const QString expires = ServerTime::nowUtc().addSecs(qint64(kValidHours) * 3600).toString(Qt::ISODate);
    // A second request overwrites the first, so the earlier temporary password stops working and
    // the 24 hours start again.
    s.prepare("INSERT INTO password_resets (user_id, password_hash, expires_at) VALUES (?1, ?2, ?3)"
              " ON CONFLICT (user_id) DO UPDATE SET password_hash = excluded.password_hash,"
              " expires_at = excluded.expires_at")
        .bindAll(userId, passwordHash, expires)
        .run();
}

std::optional<QString> pendingHash(Database::Session& s, qint64 userId)
{
    // An expired row may still be in the table; this condition is what keeps it from being
    // returned.
    Statement st = s.prepare("SELECT password_hash FROM password_resets WHERE user_id = ?1 AND expires_at > ?2");
    st.bindAll(userId, utcNow());
    if (!st.step())
        return std::nullopt;
    return st.text(0);
}

void clear(Database::Session& s, qint64 userId)
{
    s.prepare("DELETE FROM password_resets WHERE user_id = ?1").bind(1, userId).run();
}

} // namespace velmora::devserver::PasswordResets
