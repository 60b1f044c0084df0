// The money side of the stand-in server, over the wire against the real binary and its demo
// data: statements per property and year, who may see and pay what, receipts, partial payments,
// status updates, history, reminders, and the association's web payment page.

#include "DevServer.h"
#include "PaymentRecords.h"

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

using namespace velmora;
using namespace velmora::test;
using velmora::devserver::DetailPaymentsUser;
using velmora::devserver::PaymentData;
using velmora::devserver::PaymentReminder;
using velmora::devserver::PaymentUser;
using velmora::devserver::PaymentUserShort;

namespace {

const QString kResident = QStringLiteral("residente@velmora.test");
const QString kTenant = QStringLiteral("inquilino@velmora.test");
const QString kAdmin = QStringLiteral("admin@velmora.test");
const QString kDues = QStringLiteral("Cuota de mantenimiento");
const QString kReserve = QStringLiteral("Fondo de reserva");
const QString kWater = QStringLiteral("Agua");
const QString kRoof = QStringLiteral("Cuota extraordinaria: impermeabilización");

using Charges = QList<PaymentUser>;

// The first day of the month `offset` months from the current one (UTC).
QDate monthAt(int offset)
{
    const QDate today = QDateTime::currentDateTimeUtc().date();
    return QDate(today.year(), today.month(), 1).addMonths(offset);
}

bool isOwed(const QString& status)
{
    return QStringList { "NoPay", "ChargePending", "Partial", "Reject" }.contains(status);
}

// The compact JSON the client builds for the web page, in Base64 with padding.
QString payData(const QList<PaymentUserShort>& items)
{
    return QString::fromLatin1(json::toJson(JsonList<PaymentUserShort>(items)).toBase64());
}

PaymentUserShort shortOf(const PaymentUser& c, double payment)
{
    return PaymentUserShort { c.IdPaymentAssociation, payment, c.MonthPay, c.YearPay };
}

// A browser's request: no API token, cookies and redirects by hand.
struct Page {
    int status = 0;
    QString body;
    QByteArray cookie; // name=value of a Set-Cookie
    QByteArray setCookie;
    QByteArray location;
};

using FormFields = QList<std::pair<QString, QString>>;

// application/x-www-form-urlencoded, each name and value percent-encoded.
QByteArray encodedForm(const FormFields& fields)
{
    QByteArrayList parts;
    for (const auto& [name, value] : fields)
        parts << QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    return parts.join('&');
}

Page browse(const QUrl& url, const QByteArray& cookie = {}, const std::optional<FormFields>& form = std::nullopt,
    const QByteArray& origin = {})
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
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
    if (!reply->isFinished() && !finished.wait(10000))
        return page;
    page.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    page.body = QString::fromUtf8(reply->readAll());
    page.setCookie = reply->rawHeader("Set-Cookie");
    page.cookie = page.setCookie.left(page.setCookie.indexOf(';'));
    page.location = reply->rawHeader("Location");
    reply->deleteLater();
    return page;
}

// The rows of the page's table: period, concept, status, amount.
QList<QStringList> tableRows(const QString& html)
{
    static const QRegularExpression row(
        QStringLiteral("<tr><td>([^<]*)</td><td>([^<]*)</td><td>([^<]*)</td><td class=\"amount\">([^<]*)</td></tr>"));
    QList<QStringList> rows;
    for (auto it = row.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        rows.append({ m.captured(1), m.captured(2), m.captured(3), m.captured(4) });
    }
    return rows;
}

QString hiddenValue(const QString& html, const QString& name)
{
    const QRegularExpression field(QStringLiteral("name=\"%1\" value=\"([^\"]*)\"").arg(name));
    return field.match(html).captured(1);
}

} // namespace

class DevServerPaymentsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DevServer> m_server;
    QHash<QString, int> m_ids;

    std::optional<ResponseAPI> call(const QString& endpoint, const QString& tokenUser, const Fields& fields)
    {
        return postAs(*m_server, tokenUser, endpoint, fields);
    }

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
    QString homeId(const QString& user, const QString& alias)
    {
        const auto p = property(user, alias);
        return p ? QString::number(p->Id) : QStringLiteral("-1");
    }

    std::optional<ResponseAPI> statementAnswer(
        const QString& caller, const QString& user, const QString& alias, int year)
    {
        const auto home = property(user, alias);
        return call(QStringLiteral("GetAllDetailPayments"), caller,
            Fields { { "idUser", id(user) }, { "AssociationId", QString::number(home ? home->Association().Id : 0) },
                { "period", QStringLiteral("%1-01-01").arg(year) }, { "period2", QStringLiteral("%1-12-31").arg(year) },
                { "PropertyId", QString::number(home ? home->Id : -1) } });
    }

    std::optional<PaymentData> statement(const QString& user, const QString& alias, int year)
    {
        const auto answer = statementAnswer(user, user, alias, year);
        if (!answer || !answer->IsSuccess())
            return std::nullopt;
        return answer->Decode<PaymentData>(QStringLiteral("PaymentData"));
    }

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
        for (const int year : { monthAt(0).year() - 1, monthAt(0).year() }) {
            for (const PaymentUser& c : statement(user, alias, year).value_or(PaymentData()).PaymentsUser) {
                if (isOwed(c.Status))
                    owed.append(c);
            }
        }
        return owed;
    }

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

    Charges partial(const QString& user, const QString& alias, const QString& amount)
    {
        const auto answer = call(QStringLiteral("GetPartialPayments"), user,
            Fields { { "idUser", id(user) }, { "PropertyId", homeId(user, alias) }, { "Amount", amount } });
        if (!answer || !answer->IsSuccess() || answer->Data.isEmpty())
            return {};
        return json::fromJson<JsonList<PaymentUser>>(answer->EntryAt(0).value_or(QString()))
            .value_or(JsonList<PaymentUser>());
    }

    Charges historyOf(const QString& user, int chargeId)
    {
        const auto answer = call(QStringLiteral("GetPaymentHistory"), user,
            Fields { { "idUser", id(user) }, { "PaymentId", QString::number(chargeId) } });
        return answer
            ? answer->Decode<JsonList<PaymentUser>>(QStringLiteral("ListPayments")).value_or(JsonList<PaymentUser>())
            : Charges();
    }

    bool exec(const QString& sql)
    {
        sqlite3* db = nullptr;
        if (sqlite3_open(m_server->dbPath().toUtf8().constData(), &db) != SQLITE_OK)
            return false;
        const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return ok;
    }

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
        const Page login = browse(pagePath("/Association/UserPayment/Login"), {},
            pageFields(page) + FormFields { { "email", email }, { "password", demoPassword() } });
        if (answer)
            *answer = login;
        return login.status == 303 ? login.cookie : QByteArray();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!DevServer::program().isEmpty(), "VELMORA_DEVSERVER names the server binary");
        QVERIFY(m_dir.isValid());
        m_server = std::make_unique<DevServer>(m_dir.filePath(QStringLiteral("money.sqlite")));
        QVERIFY(m_server->start({ QStringLiteral("--quiet") }));
    }

    void cleanupTestCase() { m_server.reset(); }

    // ---- statements -----------------------------------------------------------------------

    void demoChargesPerYear_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("conceptName");
        QTest::addColumn<int>("monthOffset"); // from the current month
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("pending"); // -1: any amount above zero

        const int firstOfLastYear = -(12 + monthAt(0).month() - 1);
        QTest::newRow("opening balance") << kResident << "Casa Olivo" << kDues << firstOfLastYear << "PayInitial"
                                         << 0.0;
        QTest::newRow("paid last year") << kResident << "Casa Olivo" << kDues << firstOfLastYear + 5 << "Pay" << 0.0;
        QTest::newRow("paid") << kResident << "Casa Olivo" << kReserve << -2 << "Pay" << 0.0;
        QTest::newRow("receipt under review") << kResident << "Casa Olivo" << kDues << -1 << "Standby" << 1500.0;
        QTest::newRow("partly paid") << kResident << "Casa Olivo" << kDues << 0 << "Partial" << 1000.0;
        QTest::newRow("rejected receipt") << kResident << "Casa Olivo" << kReserve << 0 << "Reject" << 250.0;
        QTest::newRow("metered, this month") << kResident << "Casa Olivo" << kWater << 0 << "ChargePending" << -1.0;
        QTest::newRow("one-off, paid") << kResident << "Casa Olivo" << kRoof << -3 << "Pay" << 0.0;
        QTest::newRow("debtor, overdue") << kResident << "Casa Encino" << kDues << -3 << "NoPay" << 1500.0;
        QTest::newRow("debtor, paid before") << kResident << "Casa Encino" << kReserve << -4 << "Pay" << 0.0;
        QTest::newRow("tenant, overdue one-off") << kTenant << "Casa Jacaranda" << kRoof << -1 << "NoPay" << 2400.0;
        QTest::newRow("tenant, this month") << kTenant << "Casa Jacaranda" << kDues << 0 << "ChargePending" << 1500.0;
    }

    void demoChargesPerYear()
    {
        QFETCH(QString, user);
        QFETCH(QString, home);
        QFETCH(QString, conceptName);
        QFETCH(int, monthOffset);
        QFETCH(QString, status);
        QFETCH(double, pending);

        const auto charge = chargeAt(user, home, conceptName, monthAt(monthOffset));
        QVERIFY(charge);
        QCOMPARE(charge->Status, status);
        if (pending < 0)
            QVERIFY(charge->PendingAmountPayment > 0);
        else
            QCOMPARE(charge->PendingAmountPayment, pending);
        QVERIFY(charge->Id > 0 && charge->IdPaymentAssociation > 0 && charge->DayMonth > 0);
        if (status == QLatin1String("Standby") || status == QLatin1String("Reject")) {
            QVERIFY(charge->Image.startsWith(m_server->baseUrl().toString() + QStringLiteral("/media/demo/")));
            QCOMPARE(httpGet(QUrl(charge->Image)).status, 200);
        }
        if (status == QLatin1String("Reject"))
            QCOMPARE(charge->Description, QStringLiteral("El monto del comprobante no coincide con el cargo"));
        if (conceptName == kWater) {
            QCOMPARE(charge->Type, QStringLiteral("Servicio"));
            QCOMPARE(charge->ServiceUnit, QStringLiteral("m³"));
            QVERIFY(charge->ServiceQuantity > charge->ServiceQuantityPrevious);
            QCOMPARE(charge->Payment, (charge->ServiceQuantity - charge->ServiceQuantityPrevious) * 18.5);
        }
        if (conceptName == kDues) {
            QCOMPARE(charge->DiscountsPayment.size(), 3);
            QCOMPARE(charge->DiscountsPayment.at(0).Type, QStringLiteral("Monto"));
        }
    }

    // The summary and the months add up the charges of the year, whatever month it is.
    void summaryFollowsTheCharges_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("home");
        QTest::addColumn<int>("year");
        const int now = monthAt(0).year();
        for (const int year : { now - 1, now }) {
            for (const char* home : { "Casa Olivo", "Casa Encino", "Casa Almendro" })
                QTest::addRow("%s %d", home, year) << kResident << QString::fromLatin1(home) << year;
            QTest::addRow("Casa Jacaranda %d", year) << kTenant << QStringLiteral("Casa Jacaranda") << year;
        }
    }

    void summaryFollowsTheCharges()
    {
        QFETCH(QString, user);
        QFETCH(QString, home);
        QFETCH(int, year);

        const auto data = statement(user, home, year);
        QVERIFY(data);
        QCOMPARE(data->PaymentsDetails.size(), 12);
        double owed = 0;
        int owedCount = 0;
        int flat = 0;
        for (qsizetype i = 0; i < data->PaymentsDetails.size(); ++i) {
            const DetailPaymentsUser& month = data->PaymentsDetails.at(i);
            QCOMPARE(month.Month, int(i) + 1);
            QCOMPARE(month.Year, year);
            double monthOwed = 0;
            for (const PaymentUser& c : month.Payments) {
                QCOMPARE(c.MonthPay, month.Month);
                QCOMPARE(c.YearPay, year);
                QCOMPARE(data->PaymentsUser.at(flat++), c);
                if (isOwed(c.Status)) {
                    monthOwed += c.PendingAmountPayment;
                    ++owedCount;
                } else if (c.Status != QLatin1String("Standby")) {
                    QCOMPARE(c.PendingAmountPayment, 0.0);
                }
            }
            QCOMPARE(month.Amount, monthOwed);
            owed += monthOwed;
        }
        QCOMPARE(flat, data->PaymentsUser.size());
        QCOMPARE(data->PendingAmount, owed);
        if (owedCount > 0)
            QCOMPARE(data->PendingPays, owedCount);
        else
            QVERIFY(data->PendingPays <= 0);
        QVERIFY(qAbs(data->ConsultationDate.secsTo(QDateTime::currentDateTimeUtc())) < 60);
    }

    void debtorsFollowTheirStatements_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("financialStatus");
        QTest::newRow("up to date") << kResident << "Casa Olivo"
                                    << "Pay";
        QTest::newRow("all paid") << kResident << "Casa Almendro"
                                  << "Pay";
        QTest::newRow("three months behind") << kResident << "Casa Encino"
                                             << "Debtor";
        QTest::newRow("tenant behind") << kTenant << "Casa Jacaranda"
                                       << "Debtor";
    }

    void debtorsFollowTheirStatements()
    {
        QFETCH(QString, user);
        QFETCH(QString, home);
        QFETCH(QString, financialStatus);
        const auto p = property(user, home);
        QVERIFY(p);
        QCOMPARE(p->FinancialStatus, financialStatus);
    }

    // ---- who may call what ----------------------------------------------------------------

    void refusals_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<Fields>("fields"); // {resident}, {tenant}, {olivo}, {jacaranda}, {magnolia}, {tenantCharge}
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");

        const QString year = QString::number(monthAt(0).year());
        const Fields period { { "period", year + "-01-01" }, { "period2", year + "-12-31" } };
        QTest::newRow("another user's property")
            << kResident << "GetAllDetailPayments"
            << Fields { { "idUser", "{resident}" }, { "AssociationId", "1" }, { "PropertyId", "{jacaranda}" } } + period
            << "Error"
            << "La propiedad no pertenece al usuario";
        QTest::newRow("home without the payments area")
            << kResident << "GetAllDetailPayments"
            << Fields { { "idUser", "{resident}" }, { "AssociationId", "2" }, { "PropertyId", "{magnolia}" } } + period
            << "Error"
            << "No tienes acceso a los pagos de esta propiedad";
        QTest::newRow("a resident asking for another resident")
            << kResident << "GetAllDetailPayments"
            << Fields { { "idUser", "{tenant}" }, { "AssociationId", "1" }, { "PropertyId", "{jacaranda}" } } + period
            << "Error"
            << "El token de autorización no corresponde al usuario";
        QTest::newRow("another association")
            << kResident << "GetAllDetailPayments"
            << Fields { { "idUser", "{resident}" }, { "AssociationId", "2" }, { "PropertyId", "{olivo}" } } + period
            << "Error"
            << "La propiedad no pertenece a la asociación";
        QTest::newRow("no period") << kResident << "GetAllDetailPayments"
                                   << Fields { { "idUser", "{resident}" }, { "AssociationId", "1" },
                                          { "PropertyId", "{olivo}" }, { "period", "2026-13-01" },
                                          { "period2", "2026-12-31" } }
                                   << "Warnning"
                                   << "El periodo no es válido";
        QTest::newRow("missing property")
            << kResident << "GetAllDetailPayments"
            << Fields { { "idUser", "{resident}" }, { "AssociationId", "1" } } + period << "Error"
            << "Falta el campo PropertyId";
        QTest::newRow("partial for another user's property")
            << kResident << "GetPartialPayments"
            << Fields { { "idUser", "{resident}" }, { "PropertyId", "{jacaranda}" }, { "Amount", "100" } } << "Error"
            << "La propiedad no pertenece al usuario";
        QTest::newRow("partial of zero") << kResident << "GetPartialPayments"
                                         << Fields { { "idUser", "{resident}" }, { "PropertyId", "{olivo}" },
                                                { "Amount", "0" } }
                                         << "Warnning"
                                         << "El abono debe ser mayor a cero";
        QTest::newRow("partial not a number")
            << kResident << "GetPartialPayments"
            << Fields { { "idUser", "{resident}" }, { "PropertyId", "{olivo}" }, { "Amount", "mil" } } << "Warnning"
            << "El monto del abono no es válido";
        QTest::newRow("history of another user's charge")
            << kResident << "GetPaymentHistory"
            << Fields { { "idUser", "{resident}" }, { "PaymentId", "{tenantCharge}" } } << "Error"
            << "El pago no pertenece al usuario";
        QTest::newRow("a resident validating a charge")
            << kTenant << "UpdateStatusPayment"
            << Fields { { "idUser", "{tenant}" }, { "PropertyId", "{jacaranda}" }, { "PaymentId", "{tenantCharge}" },
                   { "MonthPay", "{tenantChargeMonth}" }, { "YearPay", "{tenantChargeYear}" }, { "status", "Pay" } }
            << "Warnning"
            << "Solo la administración puede asignar ese estatus";
        QTest::newRow("a status of another month")
            << kTenant << "UpdateStatusPayment"
            << Fields { { "idUser", "{tenant}" }, { "PropertyId", "{jacaranda}" }, { "PaymentId", "{tenantCharge}" },
                   { "MonthPay", "13" }, { "YearPay", "{tenantChargeYear}" }, { "status", "Standby" } }
            << "Error"
            << "El pago no pertenece a la propiedad";
        QTest::newRow("an unknown status")
            << kTenant << "UpdateStatusPayment"
            << Fields { { "idUser", "{tenant}" }, { "PropertyId", "{jacaranda}" }, { "PaymentId", "{tenantCharge}" },
                   { "MonthPay", "{tenantChargeMonth}" }, { "YearPay", "{tenantChargeYear}" }, { "status", "Pagado" } }
            << "Warnning"
            << "El estatus del pago no es válido";
        QTest::newRow("reminders of another user's property")
            << kResident << "GetReminderPayment"
            << Fields { { "idUser", "{resident}" }, { "PropertyId", "{jacaranda}" } } << "Error"
            << "La propiedad no pertenece al usuario";
        QTest::newRow("reminder of an unknown kind")
            << kResident << "SaveReminderPayment"
            << Fields { { "idUser", "{resident}" }, { "PropertyId", "{olivo}" }, { "DatePayment", "2026-05-10" },
                   { "Concept", "Gas" }, { "Type", "Diario" }, { "idRemminder", "0" } }
            << "Warnning"
            << "El tipo de recordatorio no es válido";
        QTest::newRow("reminder without concept")
            << kResident << "SaveReminderPayment"
            << Fields { { "idUser", "{resident}" }, { "PropertyId", "{olivo}" }, { "DatePayment", "2026-05-10" },
                   { "Concept", " " }, { "Type", "Mensual" }, { "idRemminder", "0" } }
            << "Warnning"
            << "Debes registrar los datos del formulario";
        QTest::newRow("reminder without a real date")
            << kResident << "SaveReminderPayment"
            << Fields { { "idUser", "{resident}" }, { "PropertyId", "{olivo}" }, { "DatePayment", "2026-02-30" },
                   { "Concept", "Gas" }, { "Type", "Mensual" }, { "idRemminder", "0" } }
            << "Warnning"
            << "La fecha del recordatorio no es válida";
    }

    void refusals()
    {
        QFETCH(QString, caller);
        QFETCH(QString, endpoint);
        QFETCH(Fields, fields);
        QFETCH(QString, type);
        QFETCH(QString, message);

        const auto tenantCharge = chargeAt(kTenant, QStringLiteral("Casa Jacaranda"), kDues, monthAt(0));
        QVERIFY(tenantCharge);
        const QHash<QString, QString> values {
            { "{resident}", id(kResident) },
            { "{tenant}", id(kTenant) },
            { "{olivo}", homeId(kResident, QStringLiteral("Casa Olivo")) },
            { "{magnolia}", homeId(kResident, QStringLiteral("Depto. Magnolia 4B")) },
            { "{jacaranda}", homeId(kTenant, QStringLiteral("Casa Jacaranda")) },
            { "{tenantCharge}", QString::number(tenantCharge->Id) },
            { "{tenantChargeMonth}", QString::number(tenantCharge->MonthPay) },
            { "{tenantChargeYear}", QString::number(tenantCharge->YearPay) },
        };
        for (auto& [name, value] : fields)
            value = values.value(value, value);
        verifyEnvelope(call(endpoint, caller, fields), type, message);
    }

    // Staff of the association read a resident's statement and what an amount settles for them.
    void staffActForAResident()
    {
        const auto answer = statementAnswer(kAdmin, kTenant, QStringLiteral("Casa Jacaranda"), monthAt(0).year());
        QVERIFY(answer);
        QCOMPARE(answer->Type, QStringLiteral("Success"));
        const auto data = answer->Decode<PaymentData>(QStringLiteral("PaymentData"));
        QVERIFY(data && !data->PaymentsUser.isEmpty());
        const auto settled = call(QStringLiteral("GetPartialPayments"), kAdmin,
            Fields { { "idUser", id(kTenant) }, { "PropertyId", homeId(kTenant, QStringLiteral("Casa Jacaranda")) },
                { "Amount", "100" } });
        QVERIFY(settled && settled->IsSuccess());
    }

    // ---- partial payments -----------------------------------------------------------------

    // Casa Encino owes, oldest first: the dues (1500) and the reserve fund (250) of each of the
    // three months behind, then this month's.
    void partialPaymentSettlesTheOldestFirst_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("whole"); // charges settled whole, from the oldest owed
        QTest::addColumn<double>("lastPart"); // 0: none settled in part

        QTest::newRow("the oldest dues") << "1500" << 1 << 0.0;
        QTest::newRow("the oldest month") << "1750" << 2 << 0.0;
        QTest::newRow("into the next month") << "1800" << 2 << 50.0;
        QTest::newRow("part of the oldest, with cents") << "100.5" << 0 << 100.5;
        QTest::newRow("three months") << "5250" << 6 << 0.0;
        QTest::newRow("more than is owed") << "1000000" << -1 << 0.0;
    }

    void partialPaymentSettlesTheOldestFirst()
    {
        QFETCH(QString, amount);
        QFETCH(int, whole);
        QFETCH(double, lastPart);

        const Charges owed = owedOf(kResident, QStringLiteral("Casa Encino"));
        QVERIFY(owed.size() > 6);
        QCOMPARE(owed.at(0).Name, kDues);
        QCOMPARE(QDate(owed.at(0).YearPay, owed.at(0).MonthPay, 1), monthAt(-3));
        const int wholeCount = whole < 0 ? int(owed.size()) : whole;

        const Charges settled = partial(kResident, QStringLiteral("Casa Encino"), amount);
        QCOMPARE(settled.size(), wholeCount + (lastPart > 0 ? 1 : 0));
        for (int i = 0; i < wholeCount; ++i) {
            QCOMPARE(settled.at(i).Id, owed.at(i).Id);
            QCOMPARE(settled.at(i).PendingAmountPayment, owed.at(i).PendingAmountPayment);
            QCOMPARE(settled.at(i).Status, owed.at(i).Status);
        }
        if (lastPart > 0) {
            QCOMPARE(settled.last().Id, owed.at(wholeCount).Id);
            QCOMPARE(settled.last().PendingAmountPayment, lastPart);
            QCOMPARE(settled.last().Status, QStringLiteral("Partial"));
        }
        // Only a calculation: nothing changed.
        QCOMPARE(owedOf(kResident, QStringLiteral("Casa Encino")), owed);
    }

    // ---- the web payment page -------------------------------------------------------------

    // Casa Olivo's two charges of this month. The client's own pay data holds only digits and
    // ASCII keys, whose Base64 never has "+" or "/": a key the page does not know (it ignores
    // it) carries the bytes that make them, so the page must decode all three signs.
    void pageDecodesPayDataToTheSelectedCharges()
    {
        const QString home = QStringLiteral("Casa Olivo");
        const auto dues = chargeAt(kResident, home, kDues, monthAt(0));
        const auto reserve = chargeAt(kResident, home, kReserve, monthAt(0));
        QVERIFY(dues && reserve);
        const QList<PaymentUserShort> items { shortOf(*dues, 999.99),
            shortOf(*reserve, reserve->PendingAmountPayment) };
        const QByteArray json = ::velmora::json::toJson(JsonList<PaymentUserShort>(items));
        const auto hasAllSigns = [](const QString& t) {
            return t.contains(QLatin1Char('+')) && t.contains(QLatin1Char('/')) && t.endsWith(QLatin1Char('='));
        };
        QString data;
        for (int shift = 0; shift < 3 && !hasAllSigns(data); ++shift) {
            for (int length = 1; length < 6 && !hasAllSigns(data); ++length) {
                const QByteArray extra
                    = ",\"Nota\":\"" + QByteArray(shift, 'a') + QByteArray("\xC2\xBF?~>").repeated(length) + "\"}";
                QByteArray text = json;
                text.replace(text.indexOf('}'), 1, extra);
                data = QString::fromLatin1(text.toBase64());
            }
        }
        QVERIFY2(hasAllSigns(data), qPrintable(data));

        const QUrl page = pageUrl(id(kResident), homeId(kResident, home), data);
        QVERIFY(page.toString(QUrl::FullyEncoded).contains(QStringLiteral("%2B")));
        const Page anonymous = browse(page);
        QCOMPARE(anonymous.status, 200);
        QVERIFY(anonymous.body.contains(QStringLiteral("Iniciar sesión")));
        QVERIFY(tableRows(anonymous.body).isEmpty()); // nothing shown before signing in

        const QByteArray cookie = pageLogin(page, kResident);
        QVERIFY(!cookie.isEmpty());
        const Page shown = browse(page, cookie);
        QCOMPARE(shown.status, 200);
        const QLocale mx(QLocale::Spanish, QLocale::Mexico);
        const auto money = [&](double v) { return QStringLiteral("$ ") + mx.toString(v, 'f', 2); };
        const QString period
            = shown.body.contains(QStringLiteral("Abono")) ? QStringLiteral("Abono") : QStringLiteral("Por pagar");
        const QString monthText = tableRows(shown.body).value(0).value(0);
        const QList<QStringList> expected {
            { monthText, kDues, period, money(items.at(0).Payment) },
            { monthText, kReserve, QStringLiteral("Por pagar"), money(items.at(1).Payment) },
        };
        QCOMPARE(tableRows(shown.body), expected);
        QVERIFY(monthText.endsWith(QString::number(monthAt(0).year())));
        QCOMPARE(hiddenValue(shown.body, QStringLiteral("PayData")), data); // posted back exactly
        QVERIFY(
            shown.body.contains(QStringLiteral("Total a pagar: ") + money(items.at(0).Payment + items.at(1).Payment)));

        // The same address with its "+" left unescaped still names the same charges.
        QUrl loose = page;
        loose.setQuery(
            QStringLiteral("userId=%1&PropertyId=%2&PayData=%3").arg(id(kResident), homeId(kResident, home), data));
        QCOMPARE(tableRows(browse(loose, cookie).body), expected);
    }

    void pageRefusals_data()
    {
        QTest::addColumn<QString>("signIn"); // who signs in on the page ("" nobody)
        QTest::addColumn<QString>("linkUser"); // whose link it is
        QTest::addColumn<QString>("linkHome"); // "resident/alias"
        QTest::addColumn<QString>("payData"); // "" the current dues of the home
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");

        QTest::newRow("another user signs in") << kTenant << kResident << "Casa Olivo"
                                               << "" << 403 << "Esta liga de pago pertenece a otro usuario";
        QTest::newRow("wrong password") << "wrong" << kResident << "Casa Olivo"
                                        << "" << 401 << "Usuario o contraseña incorrectos";
        QTest::newRow("another user's property") << kResident << kResident << "Casa Jacaranda"
                                                 << "" << 403 << "La propiedad no pertenece al usuario";
        QTest::newRow("not Base64") << kResident << kResident << "Casa Olivo"
                                    << "no es base64!" << 400 << "Los datos del pago no son válidos";
        QTest::newRow("not a list") << kResident << kResident << "Casa Olivo"
                                    << QString::fromLatin1(QByteArray("{\"a\":1}").toBase64()) << 400
                                    << "Los datos del pago no son válidos";
        QTest::newRow("a month that is none")
            << kResident << kResident << "Casa Olivo" << payData({ PaymentUserShort { 1, 100, 13, monthAt(0).year() } })
            << 400 << "Los datos del pago no son válidos";
        QTest::newRow("a concept the home is not charged")
            << kResident << kResident << "Casa Olivo" << payData({ PaymentUserShort { 99, 100, 1, monthAt(0).year() } })
            << 404 << "Los cargos no corresponden a la propiedad";
    }

    void pageRefusals()
    {
        QFETCH(QString, signIn);
        QFETCH(QString, linkUser);
        QFETCH(QString, linkHome);
        QFETCH(QString, payData);
        QFETCH(int, status);
        QFETCH(QString, message);

        const QString propertyId
            = linkHome == QLatin1String("Casa Jacaranda") ? homeId(kTenant, linkHome) : homeId(linkUser, linkHome);
        if (payData.isEmpty()) {
            const QString owner = linkHome == QLatin1String("Casa Jacaranda") ? kTenant : linkUser;
            const auto dues = chargeAt(owner, linkHome, kDues, monthAt(0));
            QVERIFY(dues);
            payData = ::payData({ shortOf(*dues, dues->PendingAmountPayment) });
        }
        const QUrl page = pageUrl(id(linkUser), propertyId, payData);
        Page answer;
        QByteArray cookie;
        if (signIn == QLatin1String("wrong")) {
            answer = browse(pagePath("/Association/UserPayment/Login"), {},
                pageFields(page) + FormFields { { "email", linkUser }, { "password", "incorrecta" } });
        } else {
            cookie = pageLogin(page, signIn, &answer);
            if (!cookie.isEmpty())
                answer = browse(page, cookie);
        }
        QCOMPARE(answer.status, status);
        QVERIFY2(answer.body.contains(message), qPrintable(answer.body));
        QVERIFY(tableRows(answer.body).isEmpty());
    }

    // The page's total takes the concept's discounts, as the app's checkout does.
    void pageAppliesTheDiscount_data()
    {
        QTest::addColumn<QList<int>>("duesMonths"); // offsets of the dues paid whole
        QTest::addColumn<QList<int>>("reserveMonths"); // offsets of the reserve fund paid whole
        QTest::addColumn<double>("partOfThisMonthsDues"); // 0: not paid
        QTest::addColumn<double>("subtotal");
        QTest::addColumn<double>("discount");

        QTest::newRow("three dues: fixed amount")
            << QList<int> { -2, -1, 0 } << QList<int> {} << 0.0 << 4500.0 << 150.0;
        QTest::newRow("two dues: none") << QList<int> { -2, -1 } << QList<int> {} << 0.0 << 3000.0 << 0.0;
        QTest::newRow("each concept its own")
            << QList<int> { -2, -1, 0 } << QList<int> { -2, -1, 0 } << 0.0 << 5250.0 << 150.0;
        QTest::newRow("a charge paid in part does not count")
            << QList<int> { -2, -1 } << QList<int> {} << 500.0 << 3500.0 << 0.0;
    }

    void pageAppliesTheDiscount()
    {
        QFETCH(QList<int>, duesMonths);
        QFETCH(QList<int>, reserveMonths);
        QFETCH(double, partOfThisMonthsDues);
        QFETCH(double, subtotal);
        QFETCH(double, discount);

        const QString home = QStringLiteral("Casa Jacaranda");
        QList<PaymentUserShort> items;
        for (const auto& [name, months] : { std::pair { kDues, duesMonths }, std::pair { kReserve, reserveMonths } }) {
            for (const int offset : months) {
                const auto c = chargeAt(kTenant, home, name, monthAt(offset));
                QVERIFY(c);
                items.append(shortOf(*c, c->PendingAmountPayment));
            }
        }
        if (partOfThisMonthsDues > 0)
            items.append(shortOf(*chargeAt(kTenant, home, kDues, monthAt(0)), partOfThisMonthsDues));
        std::stable_sort(items.begin(), items.end(),
            [](const PaymentUserShort& a, const PaymentUserShort& b) { return a.MonthPay < b.MonthPay; });

        const QUrl page = pageUrl(id(kTenant), homeId(kTenant, home), payData(items));
        const Page shown = browse(page, pageLogin(page, kTenant));
        QCOMPARE(shown.status, 200);
        QCOMPARE(tableRows(shown.body).size(), items.size());
        const QLocale mx(QLocale::Spanish, QLocale::Mexico);
        const auto money = [&](double v) { return QStringLiteral("$ ") + mx.toString(v, 'f', 2); };
        QVERIFY(shown.body.contains(QStringLiteral("Subtotal: ") + money(subtotal)));
        QCOMPARE(shown.body.contains(QStringLiteral("Descuento de ")), discount > 0);
        if (discount > 0)
            QVERIFY(shown.body.contains(QStringLiteral("Descuento de ") + money(discount)));
        QVERIFY(shown.body.contains(QStringLiteral("Total a pagar: ") + money(subtotal - discount)));
    }

    void pageEscapesWhatItShows()
    {
        QVERIFY(exec(QStringLiteral("UPDATE payment_concepts SET name = '<script>alert(\"x\")</script> & ''Techo'''"
                                    " WHERE type = 'Unico'")));
        const QString home = QStringLiteral("Casa Jacaranda");
        const auto roof
            = chargeAt(kTenant, home, QStringLiteral("<script>alert(\"x\")</script> & 'Techo'"), monthAt(-1));
        QVERIFY(roof);
        const QUrl page = pageUrl(id(kTenant), homeId(kTenant, home), payData({ shortOf(*roof, 2400) }));
        const Page shown = browse(page, pageLogin(page, kTenant));
        QVERIFY(exec(QStringLiteral("UPDATE payment_concepts SET name = '%1' WHERE type = 'Unico'").arg(kRoof)));
        QCOMPARE(shown.status, 200);
        QVERIFY(!shown.body.contains(QStringLiteral("<script>")));
        QVERIFY(shown.body.contains(
            QStringLiteral("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; &#39;Techo&#39;")));
    }

    // "Pagar" pays what the page showed, once; a forged or replayed form pays nothing.
    void payingOnThePage()
    {
        const QString home = QStringLiteral("Casa Olivo");
        const auto dues = chargeAt(kResident, home, kDues, monthAt(0));
        const auto reserve = chargeAt(kResident, home, kReserve, monthAt(0));
        QVERIFY(dues && reserve);
        QCOMPARE(dues->PendingAmountPayment, 1000.0);
        const QUrl page = pageUrl(id(kResident), homeId(kResident, home),
            payData({ shortOf(*dues, 400), shortOf(*reserve, reserve->PendingAmountPayment) }));
        const QByteArray cookie = pageLogin(page, kResident);
        const Page shown = browse(page, cookie);
        const QString csrf = hiddenValue(shown.body, QStringLiteral("csrf"));
        QCOMPARE(csrf.size(), 64);
        const QByteArray origin = m_server->baseUrl().toString().toLatin1();
        const FormFields form = pageFields(page) + FormFields { { "csrf", csrf } };

        QCOMPARE(browse(pagePath("/Association/UserPayment"), cookie,
                     pageFields(page) + FormFields { { "csrf", "00" } }, origin)
                     .status,
            403);
        QCOMPARE(browse(pagePath("/Association/UserPayment"), cookie, form, "http://example.com").status, 403);
        QCOMPARE(browse(pagePath("/Association/UserPayment"), {}, form, origin).status, 401);
        QCOMPARE(chargeAt(kResident, home, kReserve, monthAt(0))->Status, QStringLiteral("Reject")); // nothing paid yet

        const Page paid = browse(pagePath("/Association/UserPayment"), cookie, form, origin);
        QCOMPARE(paid.status, 200);
        QVERIFY(paid.body.contains(QStringLiteral("Pago realizado")));
        QCOMPARE(tableRows(paid.body).size(), 2);
        QCOMPARE(tableRows(paid.body).at(1).at(2), QStringLiteral("Pagado"));
        const auto duesNow = chargeAt(kResident, home, kDues, monthAt(0));
        QCOMPARE(duesNow->Status, QStringLiteral("Partial"));
        QCOMPARE(duesNow->PendingAmountPayment, 600.0);
        const auto reserveNow = chargeAt(kResident, home, kReserve, monthAt(0));
        QCOMPARE(reserveNow->Status, QStringLiteral("Pay"));
        QCOMPARE(reserveNow->PendingAmountPayment, 0.0);
        const Charges history = historyOf(kResident, reserve->Id);
        QCOMPARE(history.first().Description, QStringLiteral("Pago en línea"));
        QCOMPARE(history.first().Status, QStringLiteral("Pay"));

        QCOMPARE(browse(pagePath("/Association/UserPayment"), cookie, form, origin).status, 403); // the same form again
        QCOMPARE(chargeAt(kResident, home, kDues, monthAt(0))->PendingAmountPayment, 600.0);
    }

    // ---- receipts -------------------------------------------------------------------------

    void receiptPutsChargesOnStandbyAndIsServedBack()
    {
        const QString home = QStringLiteral("Casa Jacaranda");
        const auto older = chargeAt(kTenant, home, kDues, monthAt(-2));
        const auto newer = chargeAt(kTenant, home, kDues, monthAt(-1));
        QVERIFY(older && newer);
        QCOMPARE(older->Status, QStringLiteral("NoPay"));
        const QByteArray png = pngPicture(41);

        verifyEnvelope(upload(kTenant, home, { *older, *newer }, {}), "Warnning",
            "Debes agregar una imagen para comprobar el pago");
        verifyEnvelope(
            upload(kTenant, home, { *older, *newer }, "not a picture"), "Warnning", "La imagen no es válida");
        verifyEnvelope(upload(kTenant, home, {}, png), "Warnning", "Debes seleccionar un pago");
        verifyEnvelope(upload(kResident, home, { *older }, png, QStringLiteral("Transferencia"), homeId(kTenant, home)),
            "Error", "La propiedad no pertenece al usuario");
        const auto foreign = chargeAt(kResident, QStringLiteral("Casa Olivo"), kDues, monthAt(0));
        QVERIFY(foreign);
        verifyEnvelope(
            upload(kTenant, home, { *older, *foreign }, png), "Error", "El pago no pertenece a la propiedad");
        QCOMPARE(chargeAt(kTenant, home, kDues, monthAt(-2))->Status, QStringLiteral("NoPay")); // nothing happened

        verifyEnvelope(upload(kTenant, home, { *older, *newer }, png), "Success", "Se ha registrado tu pago");
        for (const QDate month : { monthAt(-2), monthAt(-1) }) {
            const auto now = chargeAt(kTenant, home, kDues, month);
            QVERIFY(now);
            QCOMPARE(now->Status, QStringLiteral("Standby"));
            QVERIFY(now->Image.contains(QStringLiteral("/media/payments/")));
            const HttpAnswer served = httpGet(QUrl(now->Image));
            QCOMPARE(served.status, 200);
            QCOMPARE(served.contentType, QByteArray("image/png"));
            QCOMPARE(served.body, png);
        }
        const Charges history = historyOf(kTenant, older->Id);
        QVERIFY(!history.isEmpty());
        QCOMPARE(history.first().Status, QStringLiteral("Standby"));
        QCOMPARE(history.first().Description, QStringLiteral("Transferencia"));
        QCOMPARE(history.first().Payment, 1500.0);
        QCOMPARE(history.first().Image, chargeAt(kTenant, home, kDues, monthAt(-2))->Image);

        // Under review: not sent again, and no longer overdue.
        verifyEnvelope(upload(kTenant, home, { *older, *newer }, png), "Warnning",
            "Los pagos seleccionados ya fueron pagados o están en revisión");
    }

    // A receipt for what an amount settles: the charge covered in part is on review for that part.
    void receiptForAPartialAmount()
    {
        const QString home = QStringLiteral("Casa Encino");
        const Charges settled = partial(kResident, home, QStringLiteral("1800"));
        QCOMPARE(settled.size(), 3);
        verifyEnvelope(upload(kResident, home, settled, pngPicture(42), QStringLiteral("Depósito")), "Success",
            "Se ha registrado tu pago");
        const Charges history = historyOf(kResident, settled.last().Id);
        QVERIFY(!history.isEmpty());
        QCOMPARE(history.first().Payment, 50.0);
        QCOMPARE(history.first().Description, QStringLiteral("Depósito"));
        const auto reviewed = chargeAt(kResident, home, kDues, monthAt(-2));
        QVERIFY(reviewed);
        QCOMPARE(reviewed->Status, QStringLiteral("Standby"));
        QCOMPARE(partial(kResident, home, QStringLiteral("1500")).first().Id,
            chargeAt(kResident, home, kReserve, monthAt(-2))->Id);
    }

    void statusUpdateAsksForValidation()
    {
        const QString home = QStringLiteral("Casa Olivo");
        const auto water = chargeAt(kResident, home, kWater, monthAt(0));
        QVERIFY(water);
        const Fields fields { { "idUser", id(kResident) }, { "PropertyId", homeId(kResident, home) },
            { "PaymentId", QString::number(water->Id) }, { "MonthPay", QString::number(water->MonthPay) },
            { "YearPay", QString::number(water->YearPay) }, { "status", "Standby" } };
        verifyEnvelope(call(QStringLiteral("UpdateStatusPayment"), kResident, fields), "Success",
            "Se ha actualizado el estatus del pago");
        QCOMPARE(chargeAt(kResident, home, kWater, monthAt(0))->Status, QStringLiteral("Standby"));
        QCOMPARE(historyOf(kResident, water->Id).first().Status, QStringLiteral("Standby"));
        verifyEnvelope(
            call(QStringLiteral("UpdateStatusPayment"), kResident, fields), "Warnning", "El pago ya fue registrado");
    }

    // After the receipts, what is still overdue decides: the tenant's one-off charge is.
    void debtorsFollowTheirPayments()
    {
        QCOMPARE(property(kTenant, QStringLiteral("Casa Jacaranda"))->FinancialStatus, QStringLiteral("Debtor"));
        const QString home = QStringLiteral("Casa Encino");
        Charges overdue;
        for (const PaymentUser& c : owedOf(kResident, home)) {
            if (QDate(c.YearPay, c.MonthPay, 1) < monthAt(0))
                overdue.append(c);
        }
        QVERIFY(!overdue.isEmpty());
        verifyEnvelope(upload(kResident, home, overdue, pngPicture(43)), "Success", "Se ha registrado tu pago");
        QCOMPARE(property(kResident, home)->FinancialStatus, QStringLiteral("Pay"));
    }

    // ---- reminders ------------------------------------------------------------------------

    void remindersArePerUserAndProperty()
    {
        const QString olivo = homeId(kResident, QStringLiteral("Casa Olivo"));
        const auto list = [&](const QString& user, const QString& home) {
            const auto answer = call(
                QStringLiteral("GetReminderPayment"), user, Fields { { "idUser", id(user) }, { "PropertyId", home } });
            return answer ? answer->Decode<JsonList<PaymentReminder>>(QStringLiteral("ListReminders"))
                                .value_or(JsonList<PaymentReminder>())
                          : JsonList<PaymentReminder>();
        };
        const auto save = [&](const QString& reminderId, const QString& conceptName, const QString& date) {
            return call(QStringLiteral("SaveReminderPayment"), kResident,
                Fields { { "idUser", id(kResident) }, { "PropertyId", olivo }, { "DatePayment", date },
                    { "Concept", conceptName }, { "Type", "Quincenal" }, { "idRemminder", reminderId } });
        };
        const auto seeded = list(kResident, olivo);
        QCOMPARE(seeded.size(), 3);
        QCOMPARE(seeded.first().Concept, QStringLiteral("Internet y teléfono"));
        QCOMPARE(seeded.first().DayOfMonth, 5);
        QCOMPARE(seeded.first().Type, QStringLiteral("Mensual"));

        verifyEnvelope(save("0", "Gas", "2026-03-31"), "Success", "Se ha guardado el recordatorio");
        auto now = list(kResident, olivo);
        QCOMPARE(now.size(), 4);
        const auto gas
            = std::find_if(now.begin(), now.end(), [](const PaymentReminder& r) { return r.Concept == "Gas"; });
        QVERIFY(gas != now.end());
        QCOMPARE(gas->DayOfMonth, 31);
        QCOMPARE(gas->PaymentDate.date(), QDate(2026, 3, 31));
        QCOMPARE(gas->Type, QStringLiteral("Quincenal"));

        verifyEnvelope(
            save(QString::number(gas->Id), "Gas natural", "2026-04-02"), "Success", "Se ha guardado el recordatorio");
        now = list(kResident, olivo);
        QCOMPARE(now.size(), 4);
        QVERIFY(std::any_of(now.begin(), now.end(), [&](const PaymentReminder& r) {
            return r.Id == gas->Id && r.Concept == "Gas natural" && r.DayOfMonth == 2;
        }));

        const auto tenants = list(kTenant, homeId(kTenant, QStringLiteral("Casa Jacaranda")));
        QCOMPARE(tenants.size(), 1);
        verifyEnvelope(save(QString::number(tenants.first().Id), "Renta", "2026-04-01"), "Error",
            "El recordatorio no pertenece al usuario");
        QCOMPARE(list(kTenant, homeId(kTenant, QStringLiteral("Casa Jacaranda"))).first().Concept,
            QStringLiteral("Renta del mes"));
    }
};

QTEST_GUILESS_MAIN(DevServerPaymentsTest)
#include "tst_devserver_payments.moc"
