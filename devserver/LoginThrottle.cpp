/*
 * Keeps failure counts in memory, charging each failed attempt to two keys, its account and its
 * address. A caller asks waitFor() first, checks the password only on nullopt, then hands the
 * outcome to record(). Failures pass through failed(), which sets the time until which a key
 * waits.
 */
#include "LoginThrottle.h"

#include <algorithm>

namespace velmora::devserver {

namespace {
constexpr size_t kPruneAbove = 10000;
}

std::string LoginThrottle::accountKey(const QString& kind, const QString& email)
{
    return (kind + QStringLiteral(" account ") + email.trimmed().toCaseFolded()).toStdString();
}

std::string LoginThrottle::addressKey(const QString& kind, const QString& address)
{
    return (kind + QStringLiteral(" address ") + address).toStdString();
}

std::optional<std::chrono::milliseconds> LoginThrottle::waitFor(const QString& kind, const QString& email,
                                                                const QString& address) const
{
    const auto account = waitFor(accountKey(kind, email));
    const auto fromAddress = waitFor(addressKey(kind, address));
    if (account && fromAddress)
        return std::max(*account, *fromAddress);
    return account ? account : fromAddress;
}

void LoginThrottle::record(const QString& kind, const QString& email, const QString& address, bool succeeded)
{
    // Success clears the account alone; the address keeps its count, so one good login does not
    // reset it.
    if (succeeded) {
        std::lock_guard lock(m_lock);
        m_entries.erase(accountKey(kind, email));
        return;
    }
    failed(accountKey(kind, email), m_policy.freeFailures);
    failed(addressKey(kind, address), m_policy.addressFreeFailures);
}

std::optional<std::chrono::milliseconds> LoginThrottle::waitFor(const std::string& key) const
{
    std::lock_guard lock(m_lock);
    const auto found = m_entries.find(key);
    const auto now = m_now();
    if (found == m_entries.end() || found->second.until <= now)
        return std::nullopt;
    // Rounded up, so a key with 0.4 ms left reports 1 ms and not zero.
    return std::chrono::ceil<std::chrono::milliseconds>(found->second.until - now);
}

void LoginThrottle::failed(const std::string& key, int freeFailures)
{
    std::lock_guard lock(m_lock);
    const auto now = m_now();
    if (m_entries.size() > kPruneAbove)
        forgetStale(now);
    Entry& e = m_entries[key];
    if (e.failures > 0 && now - e.last > m_policy.forgetAfter)
        e = Entry{};
    e.failures = std::min(e.failures + 1, 1000);
    e.last = now;
    const int over = e.failures - freeFailures;
    if (over <= 0)
        return;
    auto delay = m_policy.firstDelay;
    // With the default policy the 6th account failure waits 1 s, the 7th 2 s, the 8th 4 s; the
    // 16th would reach 1024 s and is cut to 900 s.
    for (int i = 1; i < over && delay < m_policy.maxDelay; ++i)
        delay *= 2;
    e.until = now + std::min(delay, m_policy.maxDelay);
}

// The caller must already hold m_lock, which is not recursive.
void LoginThrottle::forgetStale(Clock::time_point now)
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (now - it->second.last > m_policy.forgetAfter && it->second.until <= now)
            it = m_entries.erase(it);
        else
            ++it;
    }
}

} // namespace velmora::devserver
