// The association's web payment page, where the client sends a resident (in the system browser)
// with the charges to pay: GET /Association/UserPayment?userId=..&PropertyId=..&PayData=..
//
// The browser carries no API token, so the page has its own sign-in: the resident logs in on the
// page with e-mail and password, which opens a short session (an HttpOnly, SameSite=Strict cookie;
// the database keeps only its digest). The page then shows the charges PayData names, as the
// server holds them, with the discount and the total; "Pagar" posts the same three values with
// the session's anti-forgery token, and the server checks everything again before paying.

#include "Accounts.h"
#include "ApiRequest.h"
#include "Auth.h"
#include "Endpoints.h"
#include "Log.h"
#include "Payments.h"
#include "Schema.h"
#include "ServerContext.h"
#include "ServerTime.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QLocale>
#include <QSet>
#include <QUrl>

#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>

namespace velmora::devserver {

namespace {

// Serves three routes through which a resident signs in, sees chosen charges and pays them. Each
// request first goes through readPayRequest, which validates the three values; sessionOf then
// finds the user behind the cookie, and checkoutOf prices the charges from the database before the
// page builders turn them into HTML. login() opens the session that show() and pay() need, and
// pay() prices everything again inside a transaction, so what a displayed page said decides
// nothing. The state that lasts between requests is in the web_sessions table, and guarded() turns
// thrown errors into error pages.
const char* const kPath = "/Association/UserPayment";
const char* const kLoginPath = "/Association/UserPayment/Login";
const char* const kCookie = "velmora_pay";
// Sets both the row's expires_at and the cookie's Max-Age, so the two end together. The time runs
// from sign-in; using the page does not extend it.
constexpr int kSessionMinutes = 30;
// Counted in Base64 characters, before decoding: 65536 of them hold at most 48 KiB of JSON.
constexpr qsizetype kMaxPayData = 64 * 1024;
constexpr qsizetype kMaxCharges = 500;

// Indexed by month minus one, so callers must check the range 1 to 12 first, as period() does.
const char* const kMonths[] = { "Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic" };

// A page the request could not get past: its HTTP status and what it says.
struct PageError {
    // Not derived from std::exception, so guarded() needs a catch clause of its own for it.
    int status;
    QString message;
};

// What the address names: the user, the property and the charges to pay.
struct PayRequest {
    qint64 userId = 0;
    qint64 propertyId = 0;
    // Kept unchanged because the forms and the redirect send it back; every request decodes it
    // afresh.
    QString payData; // as received (after URL decoding)
    QList<PaymentUserShort> items;
};

// One charge as the page shows it: the part paid now, or why it is not paid.
struct PageLine {
    // The charge as read before the payment. After a payment its pending amount is still the old
    // one, which statusText relies on.
    PaymentUser charge;
    // Stays 0 for a line that is not payable, so such lines add nothing to the subtotal.
    qint64 payCents = 0;
    bool payable = false;
};

// Amounts are whole cents, so sums are exact. checkoutOf keeps the discount at or below the
// subtotal, which means the total cannot go negative.
struct Checkout {
    QList<PageLine> lines;
    qint64 subtotalCents = 0;
    qint64 discountCents = 0;
    qint64 totalCents() const { return subtotalCents - discountCents; }
};

// Makes text fit for both element content and quoted attributes, hence the two quote characters.
// Working one character at a time keeps the ampersand of an entity just written from being escaped
// again.
QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Converts to a double for display only: 1234567 cents becomes "$ 12,345.67". Nothing computes
// with the result.
QString money(qint64 cents)
{
    return QStringLiteral("$ ") + QLocale(QLocale::Spanish, QLocale::Mexico).toString(double(cents) / 100.0, 'f', 2);
}

// Month 3 of 2025 gives "Mar 2025". A month outside 1 to 12 is printed as its number instead of
// reading past the end of kMonths.
QString period(const PaymentUser& c)
{
    const QString month = c.MonthPay >= 1 && c.MonthPay <= 12 ? QString::fromLatin1(kMonths[c.MonthPay - 1])
                                                              : QString::number(c.MonthPay);
    return month + QLatin1Char(' ') + QString::number(c.YearPay);
}

// Returns two hex digits per byte, so 32 bytes give 64 characters that need no escaping in a
// cookie or a form.
QString randomHex(int bytes)
{
    QByteArray random(bytes, Qt::Uninitialized);
    // The buffer starts uninitialized, so a failed fill must not be used. The exception reaches
    // guarded() and ends as a 500 page.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(random.data()), bytes) != 1)
        throw std::runtime_error("no random bytes");
    return QString::fromLatin1(random.toHex());
}

// openSession stores this value and sessionOf looks it up, so both must hash in the same way; a
// change here ends every open session.
QString digest(const QString& token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// CRYPTO_memcmp takes the same time wherever the bytes differ, so timing does not reveal how much
// of a guess was right. The sizes are compared first because it reads the same count from both
// buffers.
bool sameSecret(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    return x.size() == y.size() && CRYPTO_memcmp(x.constData(), y.constData(), size_t(x.size())) == 0;
}

// httplib puts query values and URL-encoded form fields in the same list, so this serves GET and
// POST alike. A missing value and an empty one both come back empty.
QString param(const httplib::Request& req, const char* name)
{
    if (!req.has_param(name))
        return {};
    const std::string& value = req.get_param_value(name);
    return QString::fromUtf8(value.data(), qsizetype(value.size()));
}

// PayData: standard Base64 (with padding) of a compact JSON list of PaymentUserShort. A "+"
// that reached us unescaped reads as a space; no Base64 text holds one, so it is put back.
std::optional<QList<PaymentUserShort>> decodePayData(QString text)
{
    if (text.isEmpty() || text.size() > kMaxPayData)
        return std::nullopt;
    text.replace(QLatin1Char(' '), QLatin1Char('+'));
    // Characters outside Latin-1 turn into question marks here, which are not Base64 either, so
    // the abort option rejects them instead of skipping them.
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const auto list = json::fromJson<JsonList<PaymentUserShort>>(*decoded);
    if (!list || list->isEmpty() || list->size() > kMaxCharges)
        return std::nullopt;
    // A repeated charge must be refused: checkoutOf caps each item against the full pending
    // amount, so the same charge listed twice would be counted twice. Item 7 for month 3 of 2025
    // has the key "7/2025/3".
    QSet<QString> seen;
    for (const PaymentUserShort& item : *list) {
        const QString key
            = QStringLiteral("%1/%2/%3").arg(item.IdPaymentAssociation).arg(item.YearPay).arg(item.MonthPay);
        // The upper limit on Payment, with the finite check, keeps the later conversion to cents
        // far inside the range of 64 bits. One bad item rejects the whole list, so no subset is
        // ever paid silently.
        if (item.IdPaymentAssociation <= 0 || item.MonthPay < 1 || item.MonthPay > 12 || item.YearPay < 1
            || !std::isfinite(item.Payment) || item.Payment <= 0 || item.Payment > 1e9 || seen.contains(key))
            return std::nullopt;
        seen.insert(key);
    }
    return QList<PaymentUserShort>(*list);
}

// Gives a result only when all three values are valid. The user id is still just a claim at this
// point; show(), login() and pay() each compare it with the signed-in account.
std::optional<PayRequest> readPayRequest(const httplib::Request& req)
{
    const auto userId = parseIdentifier(param(req, "userId"));
    const auto propertyId = parseIdentifier(param(req, "PropertyId"));
    PayRequest pay;
    pay.payData = param(req, "PayData");
    const auto items = decodePayData(pay.payData);
    if (!userId || !propertyId || !items)
        return std::nullopt;
    pay.userId = *userId;
    pay.propertyId = *propertyId;
    pay.items = *items;
    return pay;
}

// The page's own address for these values, each percent-encoded.
QString pageAddress(const PayRequest& pay)
{
    const auto encoded = [](const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    // One arg call fills all four places in a single pass. An encoded "=" reads %3D, and a further
    // arg call over the finished text could take its %3 for a place.
    return QStringLiteral("%1?userId=%2&PropertyId=%3&PayData=%4")
        .arg(QLatin1String(kPath), QString::number(pay.userId), QString::number(pay.propertyId), encoded(pay.payData));
}

// The user of the session the browser's cookie names, with its anti-forgery token.
std::optional<std::pair<qint64, QString>> sessionOf(const httplib::Request& req, Database::Session& s)
{
    const std::string header = req.get_header_value("Cookie");
    const QString prefix = QString::fromLatin1(kCookie) + QLatin1Char('=');
    for (const QString& part : QString::fromLatin1(header.data(), qsizetype(header.size())).split(QLatin1Char(';'))) {
        const QString cookie = part.trimmed();
        if (!cookie.startsWith(prefix))
            continue;
        Statement st = s.prepare("SELECT user_id, csrf FROM web_sessions WHERE token_hash = ?1 AND expires_at > ?2");
        st.bindAll(digest(cookie.mid(prefix.size())), utcNow());
        if (st.step())
            return std::pair<qint64, QString>(st.integer(0), st.text(1));
    }
    return std::nullopt;
}

std::optional<std::pair<qint64, QString>> sessionOf(const httplib::Request& req, Database& db)
{
    auto s = db.session();
    return sessionOf(req, s);
}

// Replaces the session's anti-forgery token; true only when this call is the one that spent it.
bool spendFormToken(Database::Session& s, qint64 userId, const QString& csrf)
{
    s.prepare("UPDATE web_sessions SET csrf = ?3 WHERE user_id = ?1 AND csrf = ?2")
        .bindAll(userId, csrf, randomHex(32))
        .run();
    return s.changes() == 1;
}

QString openSession(Database& db, qint64 userId)
{
    const QString token = randomHex(32);
    auto s = db.session();
    s.prepare("DELETE FROM web_sessions WHERE expires_at <= ?1").bind(1, utcNow()).run();
    s.prepare("INSERT INTO web_sessions (token_hash, user_id, csrf, expires_at) VALUES (?1, ?2, ?3, ?4)")
        .bindAll(digest(token), userId, randomHex(32),
            ServerTime::nowUtc().addSecs(60 * kSessionMinutes).toString(Qt::ISODate))
        .run();
    return token;
}

// The charges PayData names, as the property holds them. A charge that is not the property's
// stops the page; one already paid or under review is shown but not paid again.
Checkout checkoutOf(Database::Session& s, const PayRequest& pay, const MediaStore& media)
{
    Checkout checkout;
    QList<PaymentUser> whole;
    for (const PaymentUserShort& item : pay.items) {
        const auto held
            = Payments::chargeOf(s, pay.propertyId, item.IdPaymentAssociation, item.YearPay, item.MonthPay, media);
        if (!held)
            throw PageError { 404, QStringLiteral("Los cargos no corresponden a la propiedad") };
        PageLine line { *held, 0, Payments::isOwed(held->Status) };
        if (line.payable) {
            const qint64 pending = Payments::toCents(held->PendingAmountPayment);
            // The client may ask for less than is pending but never gets to pay more. With
            // 1,500.00 pending, asking for 2,000.00 pays 150000 cents and asking for 500.00 pays
            // 50000.
            line.payCents = std::min(Payments::toCents(item.Payment), pending);
            checkout.subtotalCents += line.payCents;
            // Only charges settled in full count towards the discount, so a part payment earns
            // none.
            if (line.payCents == pending)
                whole.append(*held);
        }
        checkout.lines.append(line);
    }
    // The cap matters when the discount for the whole charges exceeds what is being paid.
    checkout.discountCents = std::min(Payments::discountCents(whole), checkout.subtotalCents);
    return checkout;
}

// The order of the tests matters: once paid, part payments also read "Pagado", and only lines that
// cannot be paid reach the last two texts.
QString statusText(const PageLine& line, bool paid)
{
    if (line.payable && paid)
        return QStringLiteral("Pagado");
    if (line.payable)
        return line.payCents < Payments::toCents(line.charge.PendingAmountPayment) ? QStringLiteral("Abono")
                                                                                   : QStringLiteral("Por pagar");
    if (line.charge.Status == Payments::kStandby)
        return QStringLiteral("En revisión, no se cobra");
    return QStringLiteral("Ya pagado, no se cobra");
}

// The title is escaped here, but body goes in as HTML, so callers must escape every value they put
// into it. Both are filled in one pass, so a percent sign and digit in a name stay as they are.
QString layout(const QString& title, const QString& body)
{
    return QStringLiteral(
        "<!DOCTYPE html><html lang=\"es\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>%1</title><style>"
        "body{font-family:sans-serif;margin:0;background:#f4f6f8;color:#263238}"
        "main{max-width:560px;margin:0 auto;padding:24px 16px}h1{font-size:1.4em;color:#1565c0}"
        "table{width:100%;border-collapse:collapse;background:#fff}td,th{padding:8px;border-bottom:1px solid #e0e0e0;"
        "text-align:left}td.amount,th.amount{text-align:right}.total{font-size:1.2em;font-weight:bold}"
        ".error{color:#c62828}.discount{color:#2e7d32}label{display:block;margin:12px 0 4px}"
        "input[type=email],input[type=password]{width:100%;padding:8px;box-sizing:border-box}"
        "button{margin-top:16px;padding:12px 32px;font-size:1.1em;background:#1565c0;color:#fff;border:0;"
        "border-radius:6px}</style></head><body><main><h1>%1</h1>%2</main></body></html>")
        .arg(escaped(title), body);
}

// Carries the request through the forms, so login() can redirect to it and pay() can read it
// again. PayData is filled last, after which nothing scans the text for places.
QString hiddenFields(const PayRequest& pay)
{
    return QStringLiteral("<input type=\"hidden\" name=\"userId\" value=\"%1\">"
                          "<input type=\"hidden\" name=\"PropertyId\" value=\"%2\">"
                          "<input type=\"hidden\" name=\"PayData\" value=\"%3\">")
        .arg(pay.userId)
        .arg(pay.propertyId)
        .arg(escaped(pay.payData));
}

// Shown for a first visit as well as for each sign-in refusal; an empty problem leaves out the
// error line.
QString loginPage(const PayRequest& pay, const QString& problem)
{
    QString body = QStringLiteral("<p>Inicia sesión con tu cuenta de Velmora para ver y pagar tus cargos.</p>");
    if (!problem.isEmpty())
        body += QStringLiteral("<p class=\"error\">%1</p>").arg(escaped(problem));
    body += QStringLiteral(
        "<form method=\"post\" action=\"%1\">%2"
        "<label for=\"email\">Correo electrónico</label>"
        "<input type=\"email\" id=\"email\" name=\"email\" autocomplete=\"username\" required>"
        "<label for=\"password\">Contraseña</label>"
        "<input type=\"password\" id=\"password\" name=\"password\" autocomplete=\"current-password\" required>"
        "<button type=\"submit\">Iniciar sesión</button></form>")
                .arg(QLatin1String(kLoginPath), hiddenFields(pay));
    return layout(QStringLiteral("Pago en línea"), body);
}

// The charges with the amounts paid now; `paid` once the payment went through.
QString chargesTable(const Checkout& checkout, bool paid)
{
    QString rows;
    for (const PageLine& line : checkout.lines) {
        // All four values go in with one arg call, so a charge name that contains something like
        // %4 is not mistaken for a place. Lines that are not payable get an empty amount, not a
        // zero.
        rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td class=\"amount\">%4</td></tr>")
                    .arg(escaped(period(line.charge)), escaped(line.charge.Name), escaped(statusText(line, paid)),
                        line.payable ? money(line.payCents) : QString());
    }
    QString table = QStringLiteral("<table><thead><tr><th>Periodo</th><th>Concepto</th><th>Estatus</th>"
                                   "<th class=\"amount\">Importe</th></tr></thead><tbody>%1</tbody></table>")
                        .arg(rows);
    table += QStringLiteral("<p>Subtotal: %1</p>").arg(money(checkout.subtotalCents));
    if (checkout.discountCents > 0)
        table += QStringLiteral("<p class=\"discount\">Descuento de %1</p>").arg(money(checkout.discountCents));
    table += QStringLiteral("<p class=\"total\">%1 %2</p>")
                 .arg(paid ? QStringLiteral("Total pagado:") : QStringLiteral("Total a pagar:"),
                     money(checkout.totalCents()));
    return table;
}

QString checkoutPage(const PayRequest& pay, const QString& propertyName, const Checkout& checkout, const QString& csrf)
{
    QString body = QStringLiteral("<p>Propiedad: %1</p>").arg(escaped(propertyName)) + chargesTable(checkout, false);
    // Without a payable amount there is no form at all; pay() repeats this test, because the
    // charges can change after the page was shown.
    if (checkout.subtotalCents > 0) {
        body += QStringLiteral("<form method=\"post\" action=\"%1\">%2"
                               "<input type=\"hidden\" name=\"csrf\" value=\"%3\">"
                               "<button type=\"submit\">Pagar</button></form>")
                    .arg(QLatin1String(kPath), hiddenFields(pay), escaped(csrf));
    } else {
        body += QStringLiteral("<p class=\"error\">No hay cargos pendientes por pagar</p>");
    }
    return layout(QStringLiteral("Pago en línea"), body);
}

// Takes the same Checkout that was recorded, so the amounts on the page are those of the payment.
QString paidPage(const QString& propertyName, const Checkout& checkout)
{
    const QString body = QStringLiteral("<p>Propiedad: %1</p><p>Se ha registrado tu pago de %2.</p>")
                             .arg(escaped(propertyName), money(checkout.totalCents()))
        + chargesTable(checkout, true);
    return layout(QStringLiteral("Pago realizado"), body);
}

void send(httplib::Response& res, int status, const QString& html)
{
    res.status = status;
    const QByteArray body = html.toUtf8();
    res.set_content(body.constData(), size_t(body.size()), "text/html; charset=utf-8");
    res.set_header("Cache-Control", "no-store");
    res.set_header("X-Frame-Options", "DENY");
    // The browser names this page's origin on its own forms (the origin check reads it) and
    // sends no referrer at all to another site, so the charges in the address stay here.
    res.set_header("Referrer-Policy", "same-origin");
    res.set_header("Content-Security-Policy",
        "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; frame-ancestors 'none'");
}

void sendError(httplib::Response& res, const PageError& e)
{
    send(res, e.status,
        layout(QStringLiteral("Pago en línea"), QStringLiteral("<p class=\"error\">%1</p>").arg(escaped(e.message))));
}

// A form posted from another site is refused: the browser names the page that posted it. An
// opaque origin ("null": a sandboxed frame, a data: page, a site without referrers) is not ours.
bool fromOurOrigin(const httplib::Request& req, const ServerContext& context)
{
    if (!req.has_header("Origin"))
        return true;
    const QUrl base(context.media.baseUrl());
    const QString ours = QStringLiteral("%1://%2:%3").arg(base.scheme(), base.host()).arg(base.port());
    return QString::fromStdString(req.get_header_value("Origin")) == ours;
}

class PaymentPage {
public:
    PaymentPage(Database& db, const Auth& auth, const ServerContext& context)
        : m_db(db)
        , m_auth(auth)
        , m_context(context)
    {
    }

    void show(const httplib::Request& req, httplib::Response& res)
    {
        const PayRequest pay = payRequest(req);
        const auto session = sessionOf(req, m_db);
        // A live session of another user counts as no session: the page asks for the account that
        // the address names.
        if (!session || session->first != pay.userId)
            return send(res, 200, loginPage(pay, {}));
        auto s = m_db.session();
        // The access check inside propertyName() must come before checkoutOf(), so that someone
        // without access learns nothing about the charges.
        const QString name = propertyName(s, pay);
        send(res, 200, checkoutPage(pay, name, checkoutOf(s, pay, m_context.media), session->second));
    }

    void login(const httplib::Request& req, httplib::Response& res)
    {
        const PayRequest pay = payRequest(req);
        // A password guess like any login: the same count and waits per account and address.
        const QString email = param(req, "email").trimmed();
        const QString address = QString::fromStdString(req.remote_addr);
        std::chrono::milliseconds wait { 0 };
        const auto checked = m_context.throttle->checked(
            LoginThrottle::kLogin, email, address, [&] { return m_auth.login(m_db, email, param(req, "password")); },
            wait);
        if (!checked)
            return send(res, 429, loginPage(pay, Refusal::tooManyAttempts(wait).message));
        const auto& account = *checked;
        if (!account)
            return send(res, 401, loginPage(pay, QStringLiteral("Usuario o contraseña incorrectos")));
        if (account->id != pay.userId)
            return send(res, 403, loginPage(pay, QStringLiteral("Esta liga de pago pertenece a otro usuario")));
        const QString token = openSession(m_db, account->id);
        res.set_header("Set-Cookie",
            QStringLiteral("%1=%2; Path=/Association/; Max-Age=%3; HttpOnly; SameSite=Strict")
                .arg(QLatin1String(kCookie), token)
                .arg(60 * kSessionMinutes)
                .toStdString());
        res.set_redirect(pageAddress(pay).toStdString(), 303);
    }

    // The form's token is read, checked and spent in the transaction that pays: of the same form
    // posted several times at once, only the post that spent the token pays.
    void pay(const httplib::Request& req, httplib::Response& res)
    {
        const PayRequest pay = payRequest(req);
        auto s = m_db.session();
        Transaction tx(s);
        const auto session = sessionOf(req, s);
        if (!session || session->first != pay.userId)
            return send(res, 401, loginPage(pay, QStringLiteral("Tu sesión terminó, vuelve a iniciar sesión")));
        if (!sameSecret(param(req, "csrf"), session->second) || !spendFormToken(s, session->first, session->second))
            throw PageError { 403,
                QStringLiteral("La solicitud de pago no es válida, vuelve a abrir la liga de pago") };
        const QString name = propertyName(s, pay);
        const Checkout checkout = checkoutOf(s, pay, m_context.media);
        if (checkout.subtotalCents <= 0)
            throw PageError { 409, QStringLiteral("No hay cargos pendientes por pagar") };
        Payments::NewPayment payment { pay.userId, pay.propertyId, QStringLiteral("Online"),
            QStringLiteral("Pago en línea"), Payments::kPay, checkout.discountCents, {}, {}, {} };
        for (const PageLine& line : checkout.lines) {
            if (line.payable)
                payment.parts.append({ line.charge.Id, line.payCents });
        }
        Payments::recordPayment(s, payment);
        Payments::applyPaidParts(s, payment.parts);
        Payments::refreshFinancialStatus(s, pay.propertyId, ServerTime::todayUtc());
        tx.commit();
        send(res, 200, paidPage(name, checkout));
    }

private:
    static PayRequest payRequest(const httplib::Request& req)
    {
        const auto pay = readPayRequest(req);
        if (!pay)
            throw PageError { 400, QStringLiteral("Los datos del pago no son válidos") };
        return *pay;
    }

    // The property's name, once the user may pay its charges.
    static QString propertyName(Database::Session& s, const PayRequest& pay)
    {
        try {
            // Turns a Refusal into a PageError so that guarded() answers 403 with its message
            // instead of a general failure.
            Payments::requirePaymentAccess(s, pay.userId, pay.propertyId);
        } catch (const Refusal& refusal) {
            throw PageError { 403, refusal.message };
        }
        Statement st = s.prepare("SELECT name FROM properties WHERE id = ?1");
        st.bind(1, pay.propertyId);
        return st.step() ? st.text(0) : QString();
    }

    Database& m_db;
    const Auth& m_auth;
    const ServerContext& m_context;
};

// Runs one step of the page; a PageError or a failure becomes an error page, never a crash.
template <class Step> void guarded(const char* method, const httplib::Request& req, httplib::Response& res, Step step)
{
    try {
        step();
    } catch (const PageError& e) {
        sendError(res, e);
    } catch (const std::exception& e) {
        // The detail goes to the log alone; the browser gets a fixed text.
        Log::info(QStringLiteral("internal failure on the payment page: %1").arg(QString::fromUtf8(e.what())));
        sendError(res, PageError { 500, QStringLiteral("Error interno del servidor") });
    }
    // Written after the try block, so it shows the final status, error pages included. req.path
    // leaves out the query, which keeps PayData out of the log.
    Log::request(
        QStringLiteral("%1 %2 -> %3").arg(QLatin1String(method), QString::fromStdString(req.path)).arg(res.status));
}

} // namespace

void registerPaymentPage(httplib::Server& server, Database& db, const Auth& auth, const ServerContext& context)
{
    // The handlers share ownership, so the page lives as long as the server keeps them. The
    // database, auth and context are only referenced and must outlive the server.
    auto page = std::make_shared<PaymentPage>(db, auth, context);
    server.Get(kPath, [page](const httplib::Request& req, httplib::Response& res) {
        guarded("GET", req, res, [&] { page->show(req, res); });
    });
    server.Post(kLoginPath, [page, &context](const httplib::Request& req, httplib::Response& res) {
        guarded("POST", req, res, [&] {
            if (!fromOurOrigin(req, context))
                throw PageError { 403, QStringLiteral("La solicitud de pago no es válida") };
            page->login(req, res);
        });
    });
    server.Post(kPath, [page, &context](const httplib::Request& req, httplib::Response& res) {
        guarded("POST", req, res, [&] {
            if (!fromOurOrigin(req, context))
                throw PageError { 403, QStringLiteral("La solicitud de pago no es válida") };
            page->pay(req, res);
        });
    });
}

} // namespace velmora::devserver
