#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace velmora::devserver {

// Slows down password guessing without handing the owner's account to whoever guesses.
//
// Failed attempts are counted per address (over all accounts) and per account; past a few free
// ones each failure makes the key wait, twice as long as the time before, up to a ceiling.
// - While an address waits, every attempt from it is refused unchecked.
// - While an account waits, only the addresses that have been guessing at it are refused
//   unchecked. An address that has not failed on the account gets its attempt checked (one at a
//   time), and an address the account's right password came from is not held by the account's
//   wait at all: the owner's token and the owner's login keep working during an attack.
// - Deciding and recording are one step: a check that runs counts as a possible failure until
//   its outcome is in, so checks sent at once get no more than the free failures allow.
// - The right password forgives the failures its own address made on the account, not the
//   others' guesses.
class LoginThrottle {
public:
    // The kind every password check of a login counts under: the app's login, a token, the
    // web payment page's login.
    static inline const QString kLogin = QStringLiteral("login");

    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    struct Policy {
        int freeFailures = 5; // failures of an account before its first wait
        int addressFreeFailures = 20; // failures from one address before its first wait
        std::chrono::milliseconds firstDelay { 1000 }; // then 2x, 4x... per further failure
        std::chrono::milliseconds maxDelay { 15 * 60 * 1000 };
        std::chrono::milliseconds forgetAfter { 60 * 60 * 1000 }; // a key quiet this long starts afresh
        std::chrono::hours trustFor { 30 * 24 }; // an address the right password came from
        // How long an attempt waits for the checks under way that decide whether it may run
        // (real time: they take a password hash each).
        std::chrono::milliseconds busyWait { 3000 };
    };

    // A check under way; dropped without an outcome, it counts for nothing.
    class Ticket {
    public:
        Ticket(Ticket&& other) noexcept;
        Ticket& operator=(Ticket&&) = delete;
        ~Ticket();
        void done(bool succeeded);

    private:
        friend class LoginThrottle;
        struct Keys {
            std::string account;
            std::string address;
            std::string pair;
        };
        Ticket(LoginThrottle* throttle, Keys keys, bool accountLane)
            : m_throttle(throttle)
            , m_keys(std::move(keys))
            , m_accountLane(accountLane)
        {
        }
        LoginThrottle* m_throttle;
        Keys m_keys;
        bool m_accountLane;
    };

    struct Admission {
        // Set when the attempt may be checked now: record its outcome through it.
        std::optional<Ticket> ticket;
        // Otherwise how long it must still wait; it was not checked.
        std::chrono::milliseconds wait { 0 };
    };

    explicit LoginThrottle(Policy policy, Now now = Clock::now)
        : m_policy(policy)
        , m_now(std::move(now))
    {
    }

    // One attempt of a kind ("login", "reset") on the account of this e-mail, from this address.
    Admission admit(const QString& kind, const QString& email, const QString& address);

    // Runs the check of an admitted attempt and records whether it passed (the result converts to
    // bool); nullopt when the attempt was refused unchecked, with its wait in `wait`.
    template <class Check>
    auto checked(const QString& kind, const QString& email, const QString& address, Check check,
        std::chrono::milliseconds& wait) -> std::optional<decltype(check())>
    {
        Admission admission = admit(kind, email, address);
        if (!admission.ticket) {
            wait = admission.wait;
            return std::nullopt;
        }
        auto result = check();
        admission.ticket->done(bool(result));
        return result;
    }

    // How long an attempt now would have to wait, or nullopt when it would be checked.
    std::optional<std::chrono::milliseconds> waitFor(
        const QString& kind, const QString& email, const QString& address) const;
    // Records the outcome of an attempt that was not admitted through admit().
    void record(const QString& kind, const QString& email, const QString& address, bool succeeded);

private:
    struct Count {
        int failures = 0;
        int pending = 0; // checks under way
        Clock::time_point last;
        Clock::time_point until;
    };
    struct Pair { // one address on one account
        int failures = 0;
        int pending = 0;
        Clock::time_point lastFailure;
        std::optional<Clock::time_point> succeededAt;
    };
    enum class Lane { Account, Clean, Trusted };
    struct Decision {
        std::optional<Lane> lane; // admitted by it
        bool busy = false; // else: a check under way decides
        std::chrono::milliseconds wait { 0 }; // else: the wait
    };
    enum class Outcome { Failed, Succeeded, None };

    static Ticket::Keys keysOf(const QString& kind, const QString& email, const QString& address);
    Decision decide(const Ticket::Keys& keys, Clock::time_point now) const;
    std::optional<std::chrono::milliseconds> laneWait(
        const Count& c, int freeFailures, Clock::time_point now, bool& busy) const;
    Count current(const std::string& key, Clock::time_point now) const;
    Pair currentPair(const std::string& key, Clock::time_point now) const;
    void settle(const Ticket::Keys& keys, bool reserved, bool accountLane, Outcome outcome);
    void failed(Count& c, int freeFailures, Clock::time_point now) const;
    void forgetStale(Clock::time_point now);

    Policy m_policy;
    Now m_now;
    mutable std::mutex m_lock;
    std::condition_variable m_settled;
    std::unordered_map<std::string, Count> m_counts; // accounts and addresses
    std::unordered_map<std::string, Pair> m_pairs;
    Clock::time_point m_lastPrune;
};

} // namespace velmora::devserver
