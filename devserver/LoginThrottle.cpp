/*
 * Decides whether a password attempt may be checked now or must wait, from failure counts kept per
 * address, per account and per pair of the two. admit() reserves a place under m_lock and hands
 * out a Ticket; the check then runs without the lock, and done() or the Ticket's destructor takes
 * the outcome to settle(), which updates the counts and wakes the attempts waiting in admit().
 * decide() only reads, so waitFor() asks the same question without reserving. The throttle must
 * outlive its Tickets, which hold a plain pointer to it.
 */
#include "LoginThrottle.h"

#include <algorithm>

namespace velmora::devserver {

namespace {
constexpr size_t kPruneAbove = 10000;
constexpr size_t kMostPairs = 10 * kPruneAbove;
constexpr auto kPruneEvery = std::chrono::seconds(10); // a full look over the maps, at most this often
constexpr int kMostFailures = 1000;

std::string keyOf(const QString& kind, const char* what, const QString& who)
{
    return (kind + QLatin1Char(' ') + QLatin1String(what) + QLatin1Char(' ') + who).toStdString();
}
} // namespace

// The source is left without a throttle, so its destructor does nothing. admit() relies on this:
// its temporary Ticket dies while m_lock is still held, and a settle() from there would lock the
// same mutex again.
LoginThrottle::Ticket::Ticket(Ticket&& other) noexcept
    : m_throttle(std::exchange(other.m_throttle, nullptr))
    , m_keys(std::move(other.m_keys))
    , m_accountLane(other.m_accountLane)
{
}

LoginThrottle::Ticket::~Ticket()
{
    if (m_throttle)
        m_throttle->settle(m_keys, true, m_accountLane, Outcome::None);
}

void LoginThrottle::Ticket::done(bool succeeded)
{
    if (auto* throttle = std::exchange(m_throttle, nullptr))
        throttle->settle(m_keys, true, m_accountLane, succeeded ? Outcome::Succeeded : Outcome::Failed);
}

LoginThrottle::Ticket::Keys LoginThrottle::keysOf(const QString& kind, const QString& email, const QString& address)
{
    // Spellings that differ in case or outer blanks share one count, instead of each getting free
    // failures of its own.
    const QString account = email.trimmed().toCaseFolded();
    return { keyOf(kind, "account", account), keyOf(kind, "address", address),
        keyOf(kind, "pair", account + QLatin1Char(' ') + address) };
}

LoginThrottle::Admission LoginThrottle::admit(const QString& kind, const QString& email, const QString& address)
{
    Ticket::Keys keys = keysOf(kind, email, address);
    std::unique_lock lock(m_lock);
    const auto giveUp = Clock::now() + m_policy.busyWait;
    bool lastLook = false;
    for (;;) {
        const Decision d = decide(keys, m_now());
        if (d.lane) {
            const bool accountLane = *d.lane == Lane::Account;
            // Counted under the lock that decided, so the next decide() already sees this check as
            // a possible failure. The Ticket remembers whether the account was charged, so that
            // settle() takes back exactly what was added.
            ++m_counts[keys.address].pending;
            ++m_pairs[keys.pair].pending;
            if (accountLane)
                ++m_counts[keys.account].pending;
            return { Ticket(this, std::move(keys), accountLane), {} };
        }
        if (!d.busy)
            return { std::nullopt, d.wait };
        if (lastLook)
            return { std::nullopt, m_policy.firstDelay };
        // A timeout still earns one more decide(), as an outcome may have come in at the last
        // moment; if that is busy too, the attempt is turned away.
        lastLook = m_settled.wait_until(lock, giveUp) == std::cv_status::timeout;
    }
}

std::optional<std::chrono::milliseconds> LoginThrottle::waitFor(
    const QString& kind, const QString& email, const QString& address) const
{
    std::lock_guard lock(m_lock);
    const Decision d = decide(keysOf(kind, email, address), m_now());
    if (d.lane)
        return std::nullopt;
    return d.busy ? m_policy.firstDelay : d.wait;
}

void LoginThrottle::record(const QString& kind, const QString& email, const QString& address, bool succeeded)
{
    settle(keysOf(kind, email, address), false, false, succeeded ? Outcome::Succeeded : Outcome::Failed);
}

LoginThrottle::Decision LoginThrottle::decide(const Ticket::Keys& keys, Clock::time_point now) const
{
    bool busy = false;
    // The address comes first, so its wait holds even an address the right password came from.
    if (const auto wait = laneWait(current(keys.address, now), m_policy.addressFreeFailures, now, busy))
        return { std::nullopt, false, *wait };
    if (busy)
        return { std::nullopt, true, {} };
    const Pair pair = currentPair(keys.pair, now);
    if (pair.succeededAt && now - *pair.succeededAt <= m_policy.trustFor)
        return { Lane::Trusted, false, {} };
    const auto accountWait = laneWait(current(keys.account, now), m_policy.freeFailures, now, busy);
    if (!accountWait && !busy)
        return { Lane::Account, false, {} };
    // The account is held: an address that has not been guessing at it is still heard, one
    // check at a time.
    if (pair.failures == 0)
        return pair.pending == 0 ? Decision { Lane::Clean, false, {} } : Decision { std::nullopt, true, {} };
    if (busy)
        return { std::nullopt, true, {} };
    return { std::nullopt, false, *accountWait };
}

// Gives the wait of a key still held, otherwise sets busy. With 5 free failures, 3 failures and 2
// checks under way let another in, while 3 and 3 make 6 and it must wait for an outcome. After a
// wait the failures still stand, so this lane then runs one check at a time.
std::optional<std::chrono::milliseconds> LoginThrottle::laneWait(
    const Count& c, int freeFailures, Clock::time_point now, bool& busy) const
{
    if (c.until > now)
        return std::chrono::ceil<std::chrono::milliseconds>(c.until - now);
    // Were the checks under way all to fail, this one would come after a wait.
    busy = c.pending > 0 && c.failures + c.pending > freeFailures;
    return std::nullopt;
}

LoginThrottle::Count LoginThrottle::current(const std::string& key, Clock::time_point now) const
{
    const auto found = m_counts.find(key);
    if (found == m_counts.end())
        return {};
    Count c = found->second;
    if (c.failures > 0 && now - c.last > m_policy.forgetAfter && c.until <= now)
        c = Count { 0, c.pending, {}, {} };
    return c;
}

LoginThrottle::Pair LoginThrottle::currentPair(const std::string& key, Clock::time_point now) const
{
    const auto found = m_pairs.find(key);
    if (found == m_pairs.end())
        return {};
    Pair p = found->second;
    if (p.failures > 0 && now - p.lastFailure > m_policy.forgetAfter)
        p.failures = 0;
    return p;
}

void LoginThrottle::settle(const Ticket::Keys& keys, bool reserved, bool accountLane, Outcome outcome)
{
    {
        std::lock_guard lock(m_lock);
        const auto now = m_now();
        // Swept before the references below are taken, because forgetStale() erases entries they
        // could point to.
        if ((m_counts.size() > kPruneAbove || m_pairs.size() > kPruneAbove) && now - m_lastPrune > kPruneEvery) {
            forgetStale(now);
            m_lastPrune = now;
        }
        Count& address = m_counts[keys.address];
        Count& account = m_counts[keys.account];
        Pair& pair = m_pairs[keys.pair];
        address = current(keys.address, now);
        account = current(keys.account, now);
        pair = currentPair(keys.pair, now);
        if (reserved) {
            --address.pending;
            --pair.pending;
            if (accountLane)
                --account.pending;
        }
        if (outcome == Outcome::Failed) {
            failed(address, m_policy.addressFreeFailures, now);
            failed(account, m_policy.freeFailures, now);
            pair.failures = std::min(pair.failures + 1, kMostFailures);
            pair.lastFailure = now;
        } else if (outcome == Outcome::Succeeded) {
            pair.succeededAt = now;
            // An account at 7 failures with 3 from this pair drops to 4, within the 5 free ones,
            // and its wait ends; at 9 with 1 it stays at 8 and keeps waiting. The floor is needed
            // because of the cap: two pairs at 600 leave the account at 1000, and forgiving both
            // would give -200.
            account.failures = std::max(0, account.failures - pair.failures);
            if (account.failures <= m_policy.freeFailures)
                account.until = {};
            pair.failures = 0;
        }
        for (const std::string* key : { &keys.address, &keys.account }) {
            const Count& c = m_counts[*key];
            if (c.failures == 0 && c.pending == 0)
                m_counts.erase(*key);
        }
        if (pair.failures == 0 && pair.pending == 0 && !pair.succeededAt)
            m_pairs.erase(keys.pair);
    }
    m_settled.notify_all();
}

void LoginThrottle::failed(Count& c, int freeFailures, Clock::time_point now) const
{
    c.failures = std::min(c.failures + 1, kMostFailures);
    c.last = now;
    // With the defaults an account's 6th failure brings a wait of 1 s, the 7th 2 s, the 8th 4 s;
    // the 16th would bring 1024 s and is cut to 900 s.
    const int over = c.failures - freeFailures;
    if (over <= 0)
        return;
    auto delay = m_policy.firstDelay;
    for (int i = 1; i < over && delay < m_policy.maxDelay; ++i)
        delay *= 2;
    c.until = now + std::min(delay, m_policy.maxDelay);
}

void LoginThrottle::forgetStale(Clock::time_point now)
{
    // Entries with pending checks must stay, or the subtraction in settle() would start from a new
    // entry at 0 and leave -1.
    std::erase_if(m_counts, [&](const auto& entry) {
        const Count& c = entry.second;
        return c.pending == 0 && c.until <= now && (c.failures == 0 || now - c.last > m_policy.forgetAfter);
    });
    std::erase_if(m_pairs, [&](const auto& entry) {
        const Pair& p = entry.second;
        const bool trusted = p.succeededAt && now - *p.succeededAt <= m_policy.trustFor;
        return p.pending == 0 && !trusted && (p.failures == 0 || now - p.lastFailure > m_policy.forgetAfter);
    });
    // Past this many, the addresses right passwords came from are forgotten too: that only takes
    // from their owners the pass through an account's wait until they come in again.
    if (m_pairs.size() > kMostPairs)
        std::erase_if(
            m_pairs, [](const auto& entry) { return entry.second.pending == 0 && entry.second.failures == 0; });
}

} // namespace velmora::devserver
