#pragma once

#include "LoadClient.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velmora::load {

enum class Kind { Login, Dashboard, CreateCode, ValidateCode };
constexpr std::array<Kind, 4> kKinds { Kind::Login, Kind::Dashboard, Kind::CreateCode, Kind::ValidateCode };
const char* nameOf(Kind kind);

// A demo account as the load drives it: its id and the home it acts through, learnt at login.
struct Account {
    QString email;
    QByteArray token;
    qint64 id = 0;
    qint64 propertyId = 0;
    bool guard = false;
    bool createsCodes = false; // a home that may make codes: not a debtor, open to visits
};

// What one kind of request gave: latencies of the answered ones, and the counts.
struct KindStats {
    std::vector<double> latenciesMs;
    long ok = 0; // a "Success" envelope
    long refused = 0; // another envelope ("Warnning", "Error")
    long failed = 0; // no envelope: transport failure, HTTP status, not JSON
    std::map<std::string, long> failures; // by what went wrong
    void merge(const KindStats& other);
};
using Stats = std::array<KindStats, kKinds.size()>;

// A code whose creation the server acknowledged.
struct AckedCode {
    qint64 id = 0;
    QString code;
};

// What the clients share: the codes the residents made (the guards validate them), every
// acknowledged creation, and the file where each is appended as soon as it is acknowledged.
class Shared {
public:
    explicit Shared(std::FILE* ackedFile)
        : m_ackedFile(ackedFile)
    {
    }

    void acknowledged(const AckedCode& code);
    std::optional<QString> codeToValidate();
    std::vector<AckedCode> allAcknowledged() const;

private:
    mutable std::mutex m_lock;
    std::vector<AckedCode> m_acked;
    std::deque<QString> m_toValidate;
    std::FILE* m_ackedFile;
};

struct Target {
    int port = 0;
    QByteArray apiPath; // "/api/Mobile/"
    QString demoPassword;
};

// Logs every account in once, from the first source address, and fills in ids and homes.
// False when an account cannot log in.
bool learnAccounts(const Target& target, QList<Account>& accounts, QString* error);

// One simulated phone: until the deadline (or, with stopOnFailure, its first request without an
// answer), a resident logs in now and then, reads its dashboard and makes visitor codes; a guard
// validates the codes the residents made.
Stats runClient(int index, const Account& account, const Target& target, Shared& shared,
    std::chrono::steady_clock::time_point deadline, bool stopOnFailure, const std::atomic<bool>& stop);

} // namespace velmora::load
