#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace velmora::devserver {

// Slows down password guessing: failed attempts are counted per key (an account, an address);
// past a few free ones, each failure makes the key wait, twice as long as the time before, up
// to a ceiling. While a key waits its attempts are refused unchecked, the right password too;
// after the wait the right password works again and clears its account's count.
class LoginThrottle {
public:
    // The kind every password check of a login counts under: the app's login, a token, the
    // web payment page's login.
    static inline const QString kLogin = QStringLiteral("login");

    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    struct Policy {
        int freeFailures = 5;                            // failures of an account before its first wait
        int addressFreeFailures = 20;                    // failures from one address before its first wait
        std::chrono::milliseconds firstDelay{1000};      // then 2x, 4x... per further failure
        std::chrono::milliseconds maxDelay{15 * 60 * 1000};
        std::chrono::milliseconds forgetAfter{60 * 60 * 1000}; // a key quiet this long starts afresh
    };

    explicit LoginThrottle(Policy policy, Now now = Clock::now) : m_policy(policy), m_now(std::move(now)) {}

    // One attempt of a kind ("login", "reset") on the account of this e-mail, from this address:
    // how long it must still wait (the longer of the account's and the address's), or nullopt
    // when it may be checked now; then record() its outcome.
    std::optional<std::chrono::milliseconds> waitFor(const QString& kind, const QString& email,
                                                     const QString& address) const;
    void record(const QString& kind, const QString& email, const QString& address, bool succeeded);

private:
    struct Entry {
        int failures = 0;
        Clock::time_point last;
        Clock::time_point until;
    };
    std::optional<std::chrono::milliseconds> waitFor(const std::string& key) const;
    void failed(const std::string& key, int freeFailures);
    void forgetStale(Clock::time_point now);
    static std::string accountKey(const QString& kind, const QString& email);
    static std::string addressKey(const QString& kind, const QString& address);

    Policy m_policy;
    Now m_now;
    mutable std::mutex m_lock;
    std::unordered_map<std::string, Entry> m_entries;
};

} // namespace velmora::devserver
