/*
 * Drives a running server by two routes and turns its answers into typed records. API calls go
 * through call() and postAs, which start a fresh client run with the named user's token, so one
 * request does not depend on the token left by the one before. Web page requests go through
 * browse(), where the caller carries the cookie from pageLogin() to the next request itself.
 * startServer() has to succeed before the other helpers of MoneyTest are used, because they
 * dereference its server. Ids and homes are looked up by e-mail address and alias, so tests need
 * not know database numbers.
 */
#pragma once

// What the money tests share: the real server with its demo data, the demo users' calls, and a
// browser's requests to the web payment page (no API token, cookies and redirects by hand).

#include "DevServer.h"
#include "money/records/FinanceRecords.h"
#include "money/records/PaymentRecords.h"

#include "net/Form.h"
#include "records/Neighbor.h"

#include <QDate>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <sqlite3.h>

namespace velmora::test::money {

using velmora::DetailPaymentsUser;
using velmora::PaymentData;
using velmora::PaymentReminder;
using velmora::PaymentUser;
using velmora::PaymentUserShort;

// The addresses serve as login names and as keys of the id cache, so they have to match the seeded
// accounts letter for letter.
inline const QString kResident = QStringLiteral("residente@velmora.test");
inline const QString kTenant = QStringLiteral("inquilino@velmora.test");
inline const QString kAdmin = QStringLiteral("admin@velmora.test");
// Charge names are compared exactly in chargeAt(), accents and capitals included; a changed name
// in the demo data shows up there as a charge not found.
inline const QString kDues = QStringLiteral("Cuota de mantenimiento");
inline const QString kReserve = QStringLiteral("Fondo de reserva");
inline const QString kWater = QStringLiteral("Agua");
inline const QString kRoof = QStringLiteral("Cuota extraordinaria: impermeabilización");

using Charges = QList<PaymentUser>;

// The first day of the month `offset` months from the current one, on the day the server takes
// for today (the shared day: the months of its demo data do not move as the calendar turns).
inline QDate monthAt(int offset)
{
    // Going to day 1 before adding months keeps the step exact: from January 31 a month more would
    // be cut to the end of February. With a shared day in June 2025, offset -6 gives 2024-12-01.
    const QDate today = sharedToday();
    return QDate(today.year(), today.month(), 1).addMonths(offset);
}

// How the money tests start the server: quiet, on the shared day.
inline QStringList moneyServerArguments()
{
    // A test that starts the server without the shared day would seed data around another date
    // than the one monthAt() counts from.
    return QStringList { QStringLiteral("--quiet") } + serverOnSharedToday();
}

// Whether a charge still waits for money. The match is exact, and a status outside the list, an
// empty or unknown one included, counts as not owed.
inline bool isOwed(const QString& status)
{
    return QStringList { "NoPay", "ChargePending", "Partial", "Reject" }.contains(status);
}

// Rounds instead of cutting, because a decimal amount is seldom exact in binary: 19.99 * 100 comes
// out just under 1999 and a plain cast would give 1998.
inline qint64 cents(double amount)
{
    return qRound64(amount * 100);
}

// What the lines of the books add up to, in cents.
inline qint64 totalOf(const QList<FinancialResult>& lines)
{
    // Each line is rounded to cents before it is added, so the sum is exact and can be compared
    // with ==. No lines give 0.
    qint64 sum = 0;
    for (const FinancialResult& line : lines)
        sum += cents(line.Amount);
    return sum;
}

// Owed on that day: of an owed status and past its due day (a day the month lacks is its last).
inline bool isPastDue(const PaymentUser& c, QDate today)
{
    // The date is checked before daysInMonth() is used, since an invalid date has 0 days and
    // std::clamp needs its lower bound not above the upper. For day 31 in February 2025 the clamp
    // gives 28, 27 days are added to the 1st, and the charge is past due from March 1, not on the
    // 28th itself.
    const QDate first(c.YearPay, c.MonthPay, 1);
    return isOwed(c.Status) && first.isValid()
        && first.addDays(std::clamp(c.DayMonth, 1, first.daysInMonth()) - 1) < today;
}

// The compact JSON the client builds for the web page, in Base64 with padding.
inline QString payData(const QList<PaymentUserShort>& items)
{
    // The standard Base64 alphabet can yield "+", "/" and "=", which is why pageUrl() has to
    // percent-encode the result.
    return QString::fromLatin1(json::toJson(JsonList<PaymentUserShort>(items)).toBase64());
}

// The page's entry for a charge, with the amount to pay given apart so that it may differ from
// what the charge says. It carries IdPaymentAssociation, not the Id that review() and historyOf()
// send.
inline PaymentUserShort shortOf(const PaymentUser& c, double payment)
{
    return PaymentUserShort { c.IdPaymentAssociation, payment, c.MonthPay, c.YearPay };
}

// A browser's request: no API token, cookies and redirects by hand.
struct Page {
    // Stays 0 when no answer came in time, which no HTTP status equals.
    int status = 0;
    QString body;
    QByteArray cookie; // name=value of a Set-Cookie
    QByteArray setCookie;
    QByteArray location;
    QList<QNetworkReply::RawHeaderPair> headers;
};

using FormFields = QList<std::pair<QString, QString>>;

// application/x-www-form-urlencoded, each name and value percent-encoded.
inline QByteArray encodedForm(const FormFields& fields)
{
    // Encoding each part before joining keeps a "&" or "=" inside a value from being read as a
    // separator.
    QByteArrayList parts;
    for (const auto& [name, value] : fields)
        parts << QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    return parts.join('&');
}

// Sends a POST when a form is given, even an empty one, and a GET otherwise, then waits for the
// answer. An empty cookie or origin leaves that header out.
inline Page browse(const QUrl& url, const QByteArray& cookie = {}, const std::optional<FormFields>& form = std::nullopt,
    const QByteArray& origin = {})
{
    // A new manager for each request means a new cookie jar, so a session reaches the server only
    // through the cookie argument.
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    // Without this Qt could follow a redirect itself, and the 303 with its Location and
    // Set-Cookie, which pageLogin() reads, would be lost.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (!cookie.isEmpty())
        request.setRawHeader("Cookie", cookie);
    if (!origin.isEmpty())
        request.setRawHeader("Origin", origin);
    QNetworkReply* reply = nullptr;
    if (form) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        reply = network.post(request, encodedForm(*form));
    } else {
        reply = network.get(request);
    }
    QSignalSpy finished(reply, &QNetworkReply::finished);
    Page page;
    // An answer that has already finished would not signal again, so that is checked before
    // waiting. After 10 seconds without an answer the default Page goes back; the reply belongs to
    // the manager and goes with it.
    if (!reply->isFinished() && !finished.wait(10000))
        return page;
    page.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    page.body = QString::fromUtf8(reply->readAll());
    page.setCookie = reply->rawHeader("Set-Cookie");
    // Drops the cookie's attributes: "name=value; Path=/" becomes "name=value", the form a Cookie
    // header takes.
    page.cookie = page.setCookie.left(page.setCookie.indexOf(';'));
    page.location = reply->rawHeader("Location");
    page.headers = reply->rawHeaderPairs();
    reply->deleteLater();
    return page;
}

// The rows of the page's table: period, concept, status, amount.
inline QList<QStringList> tableRows(const QString& html)
{
    // Matches rows of exactly this markup. A cell with a nested tag or a further attribute makes
    // the row drop out of the result without a failure, so tests should also check the number of
    // rows. Entities stay as written.
    static const QRegularExpression row(
        QStringLiteral("<tr><td>([^<]*)</td><td>([^<]*)</td><td>([^<]*)</td><td class=\"amount\">([^<]*)</td></tr>"));
    QList<QStringList> rows;
    for (auto it = row.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        rows.append({ m.captured(1), m.captured(2), m.captured(3), m.captured(4) });
    }
    return rows;
}

// The value of the first field with this name, empty when there is none. It relies on value
// following name directly, and the name goes into the pattern unescaped, so it should hold no
// regular expression characters.
inline QString hiddenValue(const QString& html, const QString& name)
{
    const QRegularExpression field(QStringLiteral("name=\"%1\" value=\"([^\"]*)\"").arg(name));
    return field.match(html).captured(1);
}

// A test of the money endpoints: one server, one demo database for the whole test.
class MoneyTest : public QObject {
protected:
    // Declared before the server, so it is destroyed after it: the process has ended by the time
    // its database folder is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<DevServer> m_server;
    QHash<QString, int> m_ids;

    std::optional<ResponseAPI> call(const QString& endpoint, const QString& tokenUser, const Fields& fields)
    {
        return postAs(*m_server, tokenUser, endpoint, fields);
    }

    // Logs in once for each user and remembers the id. A failed login is remembered as -1 and not
    // tried again. The login replaces the client run, which does no harm in the helpers here, as
    // they compute their fields before postAs sets up its own run.
    int idOf(const QString& user)
    {
        if (!m_ids.contains(user)) {
            freshClient(*m_server);
            Form f;
            f.AddField(QStringLiteral("user"), user);
            f.AddField(QStringLiteral("password"), demoPassword());
            const auto answer = clientPost(QStringLiteral("LoginUser"), f);
            const auto profile = answer ? answer->Decode<ProfileUserNeighbor>(QStringLiteral("Profile")) : std::nullopt;
            m_ids.insert(user, profile ? profile->Id : -1);
        }
        return m_ids.value(user);
    }
    QString id(const QString& user) { return QString::number(idOf(user)); }

    // The user's property with that alias, read again from the server each time. No answer, no
    // list and no such alias all give nullopt.
    std::optional<NeighborProperty> property(const QString& user, const QString& alias)
    {
        const auto answer = call(QStringLiteral("GetPropertiesNeighborByUser"), user,
            Fields { { "idUser", id(user) }, { "idProperty", "0" } });
        const auto list
            = answer ? answer->Decode<JsonList<NeighborProperty>>(QStringLiteral("Properties")) : std::nullopt;
        for (const NeighborProperty& p : list.value_or(JsonList<NeighborProperty>())) {
            if (p.Name == alias)
                return p;
        }
        return std::nullopt;
    }
    // A missing home becomes "-1", so the request is still sent and the test sees the server's
    // answer to it.
    QString homeId(const QString& user, const QString& alias)
    {
        const auto p = property(user, alias);
        return p ? QString::number(p->Id) : QStringLiteral("-1");
    }

    // The caller's token and the user's id are separate, so a test can ask for someone else's
    // statement. The home is looked up as its own user, which works even when the caller may not
    // see it.
    std::optional<ResponseAPI> statementAnswer(
        const QString& caller, const QString& user, const QString& alias, int year)
    {
        const auto home = property(user, alias);
        return call(QStringLiteral("GetAllDetailPayments"), caller,
            Fields { { "idUser", id(user) }, { "AssociationId", QString::number(home ? home->Association().Id : 0) },
                { "period", QStringLiteral("%1-01-01").arg(year) }, { "period2", QStringLiteral("%1-12-31").arg(year) },
                { "PropertyId", QString::number(home ? home->Id : -1) } });
    }

    // The user's own statement of one calendar year, nullopt when it is refused or cannot be read.
    std::optional<PaymentData> statement(const QString& user, const QString& alias, int year)
    {
        const auto answer = statementAnswer(user, user, alias, year);
        if (!answer || !answer->IsSuccess())
            return std::nullopt;
        return answer->Decode<PaymentData>(QStringLiteral("PaymentData"));
    }

    // Reads the whole year of the month's date and picks the charge by name, month and year; the
    // day of the date plays no part.
    std::optional<PaymentUser> chargeAt(const QString& user, const QString& alias, const QString& name, QDate month)
    {
        const auto data = statement(user, alias, month.year());
        for (const PaymentUser& c : data ? data->PaymentsUser : JsonList<PaymentUser>()) {
            if (c.Name == name && c.MonthPay == month.month() && c.YearPay == month.year())
                return c;
        }
        return std::nullopt;
    }

    // Every charge of the home still owed, over both demo years, oldest first.
    Charges owedOf(const QString& user, const QString& alias)
    {
        Charges owed;
        // The earlier year is read first; within a year the charges keep the order of the
        // statement.
        for (const int year : { monthAt(0).year() - 1, monthAt(0).year() }) {
            for (const PaymentUser& c : statement(user, alias, year).value_or(PaymentData()).PaymentsUser) {
                if (isOwed(c.Status))
                    owed.append(c);
            }
        }
        return owed;
    }

    // Sends the charges as JSON with the receipt. An empty picture leaves the file out of the
    // form, and a given propertyId replaces the home found by alias, for requests that name
    // another property.
    std::optional<ResponseAPI> upload(const QString& user, const QString& alias, const Charges& charges,
        const QByteArray& png, const QString& method = QStringLiteral("Transferencia"), const QString& propertyId = {})
    {
        Form form;
        form.AddField(QStringLiteral("idUser"), id(user));
        form.AddField(QStringLiteral("PropertyId"), propertyId.isEmpty() ? homeId(user, alias) : propertyId);
        form.AddField(QStringLiteral("Payments"), QString::fromUtf8(json::toJson(JsonList<PaymentUser>(charges))));
        form.AddField(QStringLiteral("paymentMethod"), method);
        if (!png.isEmpty())
            form.AddBinaryData(QStringLiteral("payment"), png, QStringLiteral("payment.png"), "image/png");
        return postAs(*m_server, user, QStringLiteral("UploadImagePayment"), form);
    }

    // The charges the server picks for an amount, read from the first entry by position. A refusal
    // gives the same empty list as no charges, so a test of the refusal has to use call() instead.
    Charges partial(const QString& user, const QString& alias, const QString& amount)
    {
        const auto answer = call(QStringLiteral("GetPartialPayments"), user,
            Fields { { "idUser", id(user) }, { "PropertyId", homeId(user, alias) }, { "Amount", amount } });
        if (!answer || !answer->IsSuccess() || answer->Data.isEmpty())
            return {};
        return json::fromJson<JsonList<PaymentUser>>(answer->EntryAt(0).value_or(QString()))
            .value_or(JsonList<PaymentUser>());
    }

    // Las Palmas' books of a month as the caller reads them.
    std::optional<PublicFinances> books(const QString& caller, QDate month)
    {
        // The association is found through the resident's home whoever the caller is, so the
        // caller needs no home there for the request to name it.
        const auto home = property(kResident, QStringLiteral("Casa Olivo"));
        const auto answer = call(QStringLiteral("GetPublicFinances"), caller,
            Fields { { "idUser", id(caller) }, { "AssociationId", QString::number(home ? home->Association().Id : 0) },
                { "period", month.toString(QStringLiteral("yyyy-MM-dd")) } });
        if (!answer || !answer->IsSuccess())
            return std::nullopt;
        return answer->Decode<PublicFinances>(QStringLiteral("Finances"));
    }

    // A staff member's decision on a charge whose receipt waits for review.
    std::optional<ResponseAPI> review(const QString& staff, const QString& staffHome, const PaymentUser& charge,
        const char* status, const QString& reason = {})
    {
        // The property sent is the staff member's own home, not that of the charge.
        return call(QStringLiteral("UpdateStatusPaymentValidation"), staff,
            Fields { { "idUser", id(staff) }, { "PropertyId", homeId(staff, staffHome) }, { "Status", status },
                { "PaymentId", QString::number(charge.Id) }, { "AditionalInfo", reason } });
    }

    // The recorded steps of one charge, found by its Id. No answer and no entry by that name both
    // give an empty list.
    Charges historyOf(const QString& user, int chargeId)
    {
        const auto answer = call(QStringLiteral("GetPaymentHistory"), user,
            Fields { { "idUser", id(user) }, { "PaymentId", QString::number(chargeId) } });
        return answer
            ? answer->Decode<JsonList<PaymentUser>>(QStringLiteral("ListPayments")).value_or(JsonList<PaymentUser>())
            : Charges();
    }

    // Changes the demo data behind the server's back. The text may hold several statements
    // separated by semicolons; the first that fails ends the run and gives false, a locked
    // database included.
    bool exec(const QString& sql)
    {
        sqlite3* db = nullptr;
        if (sqlite3_open(m_server->dbPath().toUtf8().constData(), &db) != SQLITE_OK)
            return false;
        const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return ok;
    }

    // The page's address for these charges. The ids are taken as texts, so a test can also pass
    // wrong ones.
    QUrl pageUrl(const QString& userId, const QString& propertyId, const QString& data)
    {
        QUrl url = m_server->baseUrl();
        url.setPath(QStringLiteral("/Association/UserPayment"));
        // Each value percent-encoded, as the client sends it: "+", "/" and "=" included.
        url.setQuery(QStringLiteral("userId=%1&PropertyId=%2&PayData=%3")
                         .arg(userId, propertyId, QString::fromLatin1(QUrl::toPercentEncoding(data))),
            QUrl::StrictMode);
        return url;
    }

    // The three values of the page's address, as a form posts them back.
    static FormFields pageFields(const QUrl& page)
    {
        // Decoding here and encoding again in encodedForm() brings the Base64 data back unchanged,
        // for example "%2B" to "+" and again to "%2B".
        FormFields fields;
        for (const auto& [name, value] : QUrlQuery(page).queryItems(QUrl::FullyDecoded))
            fields.append({ name, value });
        return fields;
    }

    QUrl pagePath(const char* path)
    {
        QUrl url = m_server->baseUrl();
        url.setPath(QString::fromLatin1(path));
        return url;
    }

    // Logs in on the page as the user; the session cookie (empty when refused).
    QByteArray pageLogin(const QUrl& page, const QString& email, Page* answer = nullptr)
    {
        // The address's own values go along with the e-mail and password, as the page's form would
        // send them. A 303 counts as a successful login; any other status gives an empty cookie,
        // and the full answer is in *answer if the caller asked for it.
        const Page login = browse(pagePath("/Association/UserPayment/Login"), {},
            pageFields(page) + FormFields { { "email", email }, { "password", demoPassword() } });
        if (answer)
            *answer = login;
        return login.status == 303 ? login.cookie : QByteArray();
    }

    // False when no server binary is named, the folder could not be made or the server did not
    // start. A second call ends the running server and opens the same database with a new one.
    bool startServer()
    {
        if (DevServer::program().isEmpty() || !m_dir.isValid())
            return false;
        m_server = std::make_unique<DevServer>(m_dir.filePath(QStringLiteral("money.sqlite")));
        return m_server->start(moneyServerArguments());
    }
};

} // namespace velmora::test::money
