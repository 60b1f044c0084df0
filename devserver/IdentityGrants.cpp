#include "IdentityGrants.h"

#include "MemoryUse.h"

namespace velmora::devserver {

namespace {

// Dropping at least this many entries at once shrinks the tables and gives the memory back.
constexpr qsizetype kManyDropped = 1000;

template <typename Grant> qsizetype removeExpired(QHash<QString, Grant>& table, qint64 now)
{
    const qsizetype dropped = table.removeIf([now](const auto& entry) { return entry.value().expires < now; });
    if (dropped >= kManyDropped)
        table.squeeze();
    return dropped;
}

} // namespace

// Drops what has expired on the way in; gives the memory back once the lock is released.
class IdentityGrants::Entry {
public:
    Entry(IdentityGrants& grants, qint64 now)
        : m_lock(grants.m_lock)
    {
        m_droppedMany = grants.dropExpired(now);
    }
    ~Entry()
    {
        m_lock.unlock();
        if (m_droppedMany)
            MemoryUse::giveBackFreed();
    }

private:
    std::unique_lock<std::mutex> m_lock;
    bool m_droppedMany = false;
};

void IdentityGrants::addCode(const QString& code, const PendingCode& pending, qint64 now)
{
    const Entry entry(*this, now);
    m_codes.insert(code, pending);
}

std::optional<PendingCode> IdentityGrants::redeem(const QString& code, qint64 now)
{
    const Entry entry(*this, now);
    const auto it = m_codes.constFind(code);
    if (it == m_codes.constEnd())
        return std::nullopt;
    const PendingCode pending = *it;
    m_codes.erase(it);
    return pending.expires >= now ? std::optional(pending) : std::nullopt;
}

void IdentityGrants::addToken(TokenKind kind, const QString& token, const IssuedToken& issued, qint64 now)
{
    const Entry entry(*this, now);
    tokens(kind).insert(token, issued);
}

std::optional<IssuedToken> IdentityGrants::liveToken(
    TokenKind kind, const QString& provider, const QString& token, qint64 now)
{
    const Entry entry(*this, now);
    const QHash<QString, IssuedToken>& table = tokens(kind);
    const auto it = table.constFind(token);
    if (token.isEmpty() || it == table.constEnd() || it->provider != provider || it->expires < now)
        return std::nullopt;
    return *it;
}

qsizetype IdentityGrants::held()
{
    std::lock_guard lock(m_lock);
    return m_codes.size() + m_accessTokens.size() + m_identityTokens.size();
}

bool IdentityGrants::dropExpired(qint64 now)
{
    if (now == m_sweptAt)
        return false;
    m_sweptAt = now;
    const qsizetype dropped
        = removeExpired(m_codes, now) + removeExpired(m_accessTokens, now) + removeExpired(m_identityTokens, now);
    return dropped >= kManyDropped;
}

} // namespace velmora::devserver
