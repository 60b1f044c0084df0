/*
 * Plays residents and guards against the server and counts how their requests end. learnAccounts()
 * has to run first, as it fills in the ids and rights by which runClient() chooses its requests.
 * Each runClient() call keeps its own Stats and sends one request after another through timed(),
 * which files it as ok, refused or failed. What clients have in common goes through Shared under
 * its lock: codes that residents create are recorded there and queued for guards to validate.
 */
#include "Workload.h"

#include "net/ResponseAPI.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>

#include <random>

namespace velmora::load {

namespace {

using Fields = QList<std::pair<QString, QString>>;
using Clock = std::chrono::steady_clock;

// Of every ten requests of a resident: one login, five dashboards, four new codes (dashboards
// instead for a home that may not make codes).
constexpr int kLoginShare = 1;
constexpr int kCodeShare = 4;

QString number(qint64 n)
{
    return QString::number(n);
}

QJsonObject entryObject(const ResponseAPI& envelope, const QString& name)
{
    // The entry's value is itself JSON text. A missing entry, or one that holds no object, gives
    // an empty object whose fields then read as 0 or an empty string.
    return QJsonDocument::fromJson(envelope.Entry(name).value_or(QString()).toUtf8()).object();
}

// Sends one request and files its outcome under its kind; the envelope when one came back.
std::optional<ResponseAPI> timed(
    const LoadClient& client, Kind kind, const QString& endpoint, const Fields& fields, Stats& stats)
{
    const auto start = Clock::now();
    const Answer answer = client.post(endpoint, fields);
    // The time covers the whole post(), from opening the socket to the last byte, and leaves out
    // parsing the envelope.
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    KindStats& s = stats[size_t(kind)];
    const auto envelope
        = answer.transportFailed || answer.status != 200 ? std::nullopt : ResponseAPI::Parse(answer.body);
    if (!envelope) {
        ++s.failed;
        ++s.failures[answer.transportFailed ? answer.failure
                : answer.status != 200      ? "HTTP " + std::to_string(answer.status)
                                            : "not an envelope"];
        return std::nullopt;
    }
    // Only requests that brought an envelope add a sample, so the list is as long as ok plus
    // refused, and quick failures do not pull the latencies down.
    s.latenciesMs.push_back(ms);
    if (envelope->IsSuccess())
        ++s.ok;
    else
        ++s.refused;
    return envelope;
}

Fields loginFields(const Account& a, const Target& t)
{
    return { { QStringLiteral("user"), a.email }, { QStringLiteral("password"), t.demoPassword } };
}

Fields dashboardFields(const Account& a)
{
    return { { QStringLiteral("idUser"), number(a.id) }, { QStringLiteral("idPropertyId"), number(a.propertyId) } };
}

Fields newCodeFields(const Account& a, int client, long serial)
{
    const QString validity
        = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:00");
    return { { QStringLiteral("idUser"), number(a.id) }, { QStringLiteral("PropertyId"), number(a.propertyId) },
        { QStringLiteral("Type"), QStringLiteral("Personal") },
        { QStringLiteral("Description"), QStringLiteral("Visita de carga %1-%2").arg(client).arg(serial) },
        { QStringLiteral("Validity"), validity }, { QStringLiteral("NumCodes"), QStringLiteral("1") },
        { QStringLiteral("TimeLimit"), QStringLiteral("0") }, { QStringLiteral("TypePermanent"), QString() },
        { QStringLiteral("AuthorizedPerson"), QString() },
        { QStringLiteral("ListAuthorizedPerson"), QStringLiteral("[]") } };
}

Fields validationFields(const Account& guard, const QString& code)
{
    return { { QStringLiteral("idUser"), number(guard.id) }, { QStringLiteral("PropertyId"), number(guard.propertyId) },
        { QStringLiteral("AccessCode"), code }, { QStringLiteral("Scanner"), QStringLiteral("Disabled") } };
}

// A creation is acknowledged when the answer says "Success" and carries the code and its id.
std::optional<AckedCode> acknowledgedCode(const ResponseAPI& envelope)
{
    if (!envelope.IsSuccess())
        return std::nullopt;
    AckedCode code { entryObject(envelope, QStringLiteral("Code")).value(QStringLiteral("Id")).toInteger(),
        envelope.EntryAt(0).value_or(QString()) };
    // A missing Id reads as 0 and a missing code as empty. Either one means no acknowledgement, so
    // no empty code enters the list that is later looked up.
    if (code.id <= 0 || code.code.isEmpty())
        return std::nullopt;
    return code;
}

} // namespace

const char* nameOf(Kind kind)
{
    switch (kind) {
    case Kind::Login:
        return "login";
    case Kind::Dashboard:
        return "dashboard";
    case Kind::CreateCode:
        return "create code";
    case Kind::ValidateCode:
        return "validate code";
    }
    return "?";
}

void KindStats::merge(const KindStats& other)
{
    // Samples are appended unsorted, and no lock is taken here, so no other thread may be using
    // either object.
    latenciesMs.insert(latenciesMs.end(), other.latenciesMs.begin(), other.latenciesMs.end());
    ok += other.ok;
    refused += other.refused;
    failed += other.failed;
    for (const auto& [why, count] : other.failures)
        failures[why] += count;
}

void Shared::acknowledged(const AckedCode& code)
{
    // One lock covers both lists and the file, so lines from different clients do not mix and the
    // file keeps the order of m_acked.
    std::lock_guard guard(m_lock);
    m_acked.push_back(code);
    m_toValidate.push_back(code.code);
    if (m_ackedFile) {
        // One whole line per write, flushed at once: a kill of this process or of the server
        // leaves every acknowledgement it had.
        std::fprintf(m_ackedFile, "%lld %s\n", static_cast<long long>(code.id), qPrintable(code.code));
        std::fflush(m_ackedFile);
    }
}

std::optional<QString> Shared::codeToValidate()
{
    std::lock_guard guard(m_lock);
    if (m_toValidate.empty())
        return std::nullopt;
    // The oldest code goes first and leaves the queue under the lock, so two guards do not get the
    // same entry.
    QString code = m_toValidate.front();
    m_toValidate.pop_front();
    return code;
}

std::vector<AckedCode> Shared::allAcknowledged() const
{
    std::lock_guard guard(m_lock);
    return m_acked;
}

bool learnAccounts(const Target& target, QList<Account>& accounts, QString* error)
{
    const LoadClient client(sourceAddressOf(0), target.port, target.apiPath, {});
    for (Account& a : accounts) {
        const Answer answer = client.post(QStringLiteral("LoginUser"), loginFields(a, target));
        // Unlike in timed(), the status is not looked at: an envelope that came with another
        // status than 200 is still parsed, and its Message can reach the error text.
        const auto envelope = answer.transportFailed ? std::nullopt : ResponseAPI::Parse(answer.body);
        if (!envelope || !envelope->IsSuccess()) {
            *error = QStringLiteral("%1 cannot log in: %2")
                         .arg(a.email, envelope ? envelope->Message : QStringLiteral("no answer"));
            return false;
        }
        a.id = entryObject(*envelope, QStringLiteral("Profile")).value(QStringLiteral("Id")).toInteger();
        const QJsonObject home = entryObject(*envelope, QStringLiteral("LastProperty"));
        a.propertyId = home.value(QStringLiteral("Id")).toInteger();
        // A status the home does not carry reads as an empty string and does not forbid codes,
        // while a login without a home leaves propertyId at 0 and does.
        a.createsCodes = !a.guard && a.propertyId > 0
            && home.value(QStringLiteral("FinancialStatus")).toString() != QLatin1String("Debtor")
            && home.value(QStringLiteral("StatusVisit")).toString() != QLatin1String("No Disponible");
    }
    return true;
}

Stats runClient(int index, const Account& account, const Target& target, Shared& shared, Clock::time_point deadline,
    bool stopOnFailure, const std::atomic<bool>& stop)
{
    Stats stats;
    const LoadClient client(sourceAddressOf(index), target.port, target.apiPath, account.token);
    // The seed depends on the index alone, so a resident's client repeats its rolls from run to
    // run while other clients get other ones. Client 0 is seeded with 1 and first rolls 48271 % 10
    // = 1; client 1 is seeded with 7920 and first rolls 0, a login.
    std::minstd_rand random(std::uint_fast32_t(index) * 7919u + 1u);
    long serial = 0;
    // The deadline and the stop flag are looked at between requests, so the last request may end
    // after the deadline.
    while (Clock::now() < deadline && !stop.load()) {
        std::optional<ResponseAPI> envelope;
        if (account.guard) {
            if (const auto code = shared.codeToValidate())
                envelope = timed(client, Kind::ValidateCode, QStringLiteral("ValidateAccessCode"),
                    validationFields(account, *code), stats);
            else
                envelope = timed(client, Kind::Dashboard, QStringLiteral("GetDashboardPropertyNeighbor"),
                    dashboardFields(account), stats);
        } else {
            const int roll = int(random() % 10);
            // Roll 0 is a login, 1 to 4 a new code and 5 to 9 a dashboard. With propertyId 0 there
            // is no home to name in the other two, so each roll becomes a login.
            if (roll < kLoginShare || account.propertyId == 0) {
                envelope = timed(client, Kind::Login, QStringLiteral("LoginUser"), loginFields(account, target), stats);
            } else if (roll < kLoginShare + kCodeShare && account.createsCodes) {
                envelope = timed(client, Kind::CreateCode, QStringLiteral("GetAccessCode"),
                    newCodeFields(account, index, ++serial), stats);
                if (envelope) {
                    if (const auto code = acknowledgedCode(*envelope))
                        shared.acknowledged(*code);
                }
            } else {
                envelope = timed(client, Kind::Dashboard, QStringLiteral("GetDashboardPropertyNeighbor"),
                    dashboardFields(account), stats);
            }
        }
        // A refusal still brings an envelope and the loop goes on; only a failed request can end
        // it here.
        if (!envelope && stopOnFailure)
            break;
    }
    return stats;
}

} // namespace velmora::load
