#include "Limits.h"

#include "ApiRequest.h"
#include "ServerTime.h"

namespace velmora::devserver::Limits {

void requireLength(const QString& text, int max, const QString& label)
{
    if (text.size() > max)
        throw Refusal::warning(QStringLiteral("El campo %1 no debe pasar de %2 caracteres").arg(label).arg(max));
}

QString dayAgo()
{
    return ServerTime::nowUtc().addSecs(-24 * 3600).toString(Qt::ISODate);
}

QString wallClockDayAgo()
{
    return ServerTime::now().addSecs(-24 * 3600).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

namespace {

void refuseAtLimit(Statement& count, int limit, const QString& message)
{
    if (count.step() && count.integer(0) >= limit)
        throw Refusal::warning(message);
}

} // namespace

void requireBelow(Database::Session& s, const char* countSql, qint64 id, int limit, const QString& message)
{
    Statement st = s.prepare(countSql);
    st.bind(1, id);
    refuseAtLimit(st, limit, message);
}

void requireBelowInDay(
    Database::Session& s, const char* countSql, qint64 id, int limit, const QString& message, const QString& since)
{
    Statement st = s.prepare(countSql);
    st.bindAll(id, since);
    refuseAtLimit(st, limit, message);
}

void requireCommentsLeftToday(Database::Session& s, qint64 userId)
{
    requireBelowInDay(s,
        "SELECT (SELECT COUNT(*) FROM news_comments WHERE user_id = ?1 AND registered_at > ?2)"
        " + (SELECT COUNT(*) FROM comment_box_entries WHERE user_id = ?1 AND type <> 'Admin' AND created_at > ?2)"
        " + (SELECT COUNT(*) FROM comment_box_messages WHERE user_id = ?1 AND created_at > ?2)",
        userId, kCommentsPerDay,
        QStringLiteral("Ya escribiste %1 comentarios en las últimas 24 horas, el máximo permitido; intenta más tarde")
            .arg(kCommentsPerDay));
}

} // namespace velmora::devserver::Limits
