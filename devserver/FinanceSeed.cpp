/*
 * Fills the demo association with neighbours, six months of dues and payments, and six months of
 * expenses for the finance calls to show. seedFinanceDemoData writes nothing unless the
 * association and a monthly concept exist and no purchase type is there yet. It then adds the
 * homes, the purchase types and the expenses that refer to them, and ends by refreshing the stored
 * financial statuses. Months are offsets from -5 to 0, zero being the current UTC month.
 */
#include "Finances.h"
#include "PasswordHash.h"
#include "Payments.h"
#include "ServerTime.h"

#include <QDateTime>

namespace velmora::devserver {

namespace {

// Returns the first column of the first row, or nullopt when there is none. The parameter is bound
// as text, so a numeric id is passed as text too.
std::optional<qint64> idOf(Database::Session& s, const char* sql, const QString& value)
{
    Statement st = s.prepare(sql);
    st.bind(1, value);
    if (!st.step())
        return std::nullopt;
    return st.integer(0);
}

struct DemoHome {
    const char* email;
    const char* name;
    const char* lastName;
    const char* alias;
    const char* type;
    int numExt;
    // With 4, the charges at offsets 0 to -3 stay owed and those at -4 and -5 are paid; 0 means
    // all six are paid.
    int monthsBehind; // dues not paid, newest months first
};

// Neighbours of the demo homes added for the finances; they log in with the demo password.
const DemoHome kHomes[] = {
    { "roble@velmora.test", "Elena", "Cárdenas Vega", "Casa Roble", "Casa", 12, 0 },
    { "pino@velmora.test", "Jorge", "Salazar Montes", "Casa Pino", "Casa", 14, 1 },
    { "cedro@velmora.test", "Patricia", "Lozano Ríos", "Casa Cedro", "Casa", 16, 0 },
    { "sauce@velmora.test", "Ricardo", "Navarro Gil", "Casa Sauce", "Casa", 18, 4 },
    { "fresno@velmora.test", "Sofía", "Aguilar Paz", "Casa Fresno", "Inactive", 20, 0 },
};

// The order matters: the expenses pick their type by position, 0 to 3, so moving a row would file
// them under another concept.
const char* const kPurchaseTypes[][2] = {
    { "Mantenimiento", "Reparaciones y mantenimiento de áreas comunes" },
    { "Jardinería", "Cuidado de jardines y áreas verdes" },
    { "Vigilancia", "Servicio de seguridad de la caseta" },
    { "Electricidad", "Alumbrado y bombas de agua" },
};

// Creates the user, the home and the ownership link, then one charge per month and, for a paid
// month, a payment covering it in full. Each lastInsertId is read before the next insert replaces
// it.
void addHome(Database::Session& s, const QString& password, qint64 associationId, qint64 duesId, qint64 duesCents,
    const DemoHome& home, QDate current)
{
    s.prepare("INSERT INTO users (email, password_hash, name, last_name) VALUES (?1, ?2, ?3, ?4)")
        .bindAll(QString::fromUtf8(home.email), PasswordHash::make(password), QString::fromUtf8(home.name),
            QString::fromUtf8(home.lastName))
        .run();
    const qint64 userId = s.lastInsertId();
    s.prepare(
         "INSERT INTO properties (association_id, name, type, street, num_ext) VALUES (?1, ?2, ?3, 'Calle Palmas', ?4)")
        .bindAll(associationId, QString::fromUtf8(home.alias), QString::fromUtf8(home.type), home.numExt)
        .run();
    const qint64 propertyId = s.lastInsertId();
    s.prepare("INSERT INTO user_properties (user_id, property_id, is_owner) VALUES (?1, ?2, 1)")
        .bindAll(userId, propertyId)
        .run();
    for (int offset = -5; offset <= 0; ++offset) {
        const QDate month = current.addMonths(offset);
        const bool owed = -offset < home.monthsBehind;
        // Gives text such as "2025-03-05T17:00:00Z". It starts with year and month, which is the
        // part the monthly queries in Finances compare.
        const QString paidAt = QDateTime(QDate(month.year(), month.month(), 5), QTime(17, 0), Qt::UTC)
                                   .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
        Statement charge = s.prepare(
            "INSERT INTO charges (property_id, concept_id, year, month, day_month, amount_cents, pending_cents,"
            " subtotal_cents, status, paid_at) VALUES (?1, ?2, ?3, ?4, 10, ?5, ?6, ?5, ?7, ?8)");
        // An owed charge keeps its full amount pending, as kChargePending in the current month and
        // kNoPay in earlier ones. The eighth value is bound apart because it is null for an owed
        // charge.
        charge.bindAll(propertyId, duesId, month.year(), month.month(), duesCents, owed ? duesCents : 0,
            owed ? (offset == 0 ? Payments::kChargePending : Payments::kNoPay) : Payments::kPay);
        if (owed)
            charge.bindNull(8);
        else
            charge.bind(8, paidAt);
        charge.run();
        const qint64 chargeId = s.lastInsertId();
        if (owed)
            continue;
        // Even offsets (-4, -2, 0) pay by deposit and odd ones by transfer, so Finances::deposits
        // finds some of these payments and skips the rest.
        s.prepare("INSERT INTO payments (user_id, property_id, channel, method, status, amount_cents, validated_at,"
                  " paid_at, registered_at) VALUES (?1, ?2, 'Validation', ?3, 'Pay', ?4, ?5, ?5, ?5)")
            .bindAll(userId, propertyId,
                offset % 2 == 0 ? QStringLiteral("Depósito bancario") : QStringLiteral("Transferencia"), duesCents,
                paidAt)
            .run();
        s.prepare("INSERT INTO payment_charges (payment_id, charge_id, amount_cents) VALUES (?1, ?2, ?3)")
            .bindAll(s.lastInsertId(), chargeId, duesCents)
            .run();
    }
}

} // namespace

void seedFinanceDemoData(Database::Session& s, const SeedOptions& options)
{
    const auto palmas
        = idOf(s, "SELECT id FROM associations WHERE name = ?1", QStringLiteral("Residencial Las Palmas"));
    if (!palmas)
        return;
    // Purchase types mark an earlier run, so a single one, however it got there, stops the
    // seeding.
    if (idOf(s, "SELECT id FROM purchase_types WHERE association_id = ?1", QString::number(*palmas)))
        return; // seeded before
    Statement dues = s.prepare(
        "SELECT id, amount_cents FROM payment_concepts WHERE association_id = ?1 AND type = 'Mensual' ORDER BY id");
    dues.bind(1, *palmas);
    if (!dues.step())
        return;
    const qint64 duesId = dues.integer(0);
    const qint64 duesCents = dues.integer(1);

    const QDate today = ServerTime::todayUtc();
    // Offsets count from the first of the month: on 2025-03-20, offset -5 is October 2024.
    const QDate current(today.year(), today.month(), 1);
    for (const DemoHome& home : kHomes)
        addHome(s, options.demoPassword, *palmas, duesId, duesCents, home, current);

    QList<qint64> types;
    for (const auto& type : kPurchaseTypes) {
        s.prepare("INSERT INTO purchase_types (association_id, name, description) VALUES (?1, ?2, ?3)")
            .bindAll(*palmas, QString::fromUtf8(type[0]), QString::fromUtf8(type[1]))
            .run();
        types.append(s.lastInsertId());
    }
    const auto treasurer = idOf(s, "SELECT id FROM users WHERE email = ?1", QStringLiteral("tesorero@velmora.test"));
    // Expenses of the last six months: the fixed services every month, repairs now and then.
    for (int offset = -5; offset <= 0; ++offset) {
        const QDate month = current.addMonths(offset);
        auto add = [&](int type, const char* name, qint64 cents, int day, const char* description, const char* method) {
            Statement st
                = s.prepare("INSERT INTO purchases (association_id, type_id, name, amount_cents, description,"
                            " purchase_date, payment_method, registered_by) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
            st.bindAll(*palmas, types[type], QString::fromUtf8(name), cents, QString::fromUtf8(description),
                QDate(month.year(), month.month(), day).toString(Qt::ISODate), QString::fromUtf8(method));
            st.bind(8, treasurer);
            st.run();
        };
        add(2, "Guardias de seguridad", 480000, 2, "Servicio mensual de la caseta", "Transferencia");
        // Rises by 5000 cents a month, from 95000 in the oldest month to 120000 in the current
        // one.
        add(3, "Recibo de luz", 95000 + 5000 * (offset + 5), 4, "Alumbrado de las calles", "Transferencia");
        add(1, "Jardinero", 180000, 3, "Poda y riego", "Efectivo");
        // Runs at offsets -4, -2 and 0. The current month's expenses then sum to 480000 + 120000 +
        // 180000 + 220000 = 1000000 cents.
        if (offset % 2 == 0)
            add(0, "Bomba de la cisterna", 220000, 3, "Cambio de sello de la bomba", "Cheque");
    }
    // Goes last, when the new homes and charges are in place; addHome sets no financial_status on
    // a property.
    Payments::refreshAllFinancialStatuses(s, today);
}

} // namespace velmora::devserver
