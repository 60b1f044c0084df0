// The money demo: what Residencial Las Palmas charges for, and two years of charges and payments
// of the residents' homes, dated from the moment of seeding.

#include "DemoPictures.h"
#include "Payments.h"
#include "SeedData.h"
#include "ServerTime.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <optional>

namespace velmora::devserver {

namespace {

// Fills the database with demo money data in two passes. The first writes the concepts and their
// discounts, then walks the months of the homes, writing charges whose status decides whether a
// payment goes with them; special cases and reminders follow, and the financial statuses are
// refreshed at the end. The second adds the decision columns to the payment parts, seeds two
// further homes from concepts already stored, and gives undecided parts their payment's status.
// Both find their rows by name or e-mail and skip a step whose rows are absent or already seeded.
struct Concept {
    qint64 id = 0;
    qint64 amountCents = 0;
    int dayMonth = 10;
};

// A charge being prepared, before it has a row. `kind` only points at the concept and insertCharge
// reads its id through it, so the concept must outlive the charge. `status` starts empty and has
// to be set before the insert.
struct DemoCharge {
    qint64 propertyId = 0;
    const Concept* kind = nullptr;
    QDate month; // its first day
    QString status;
    qint64 amountCents = 0;
    qint64 pendingCents = 0;
    int dayMonth = 10;
    QString description;
    QString receipt;
    int reading = 0;
    int previousReading = 0;
    QString readingPicture;
};

// Must agree with the "$18.50 por m³" text stored as the water concept's fee: 1850 cents are
// $18.50.
constexpr qint64 kWaterCentsPerCubicMeter = 1850;

// The statement takes one parameter and selects an integer id first; only the first row counts,
// and no row gives nullopt. Some callers pass a numeric id as text, which SQLite converts when it
// compares it with a column of numeric affinity.
std::optional<qint64> idOf(Database::Session& s, const char* sql, const QString& key)
{
    Statement st = s.prepare(sql);
    st.bind(1, key);
    return st.step() ? std::optional<qint64>(st.integer(0)) : std::nullopt;
}

Concept insertConcept(Database::Session& s, qint64 associationId, const QString& name, const QString& type,
    qint64 amountCents, int dayMonth, const QString& unit = {}, const QString& fee = {})
{
    s.prepare("INSERT INTO payment_concepts (association_id, name, description, type, amount_cents, day_month,"
              " service_unit, service_fee) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
        .bindAll(associationId, name, QStringLiteral("Concepto de cobro de Residencial Las Palmas"), type, amountCents,
            dayMonth, unit, fee)
        .run();
    // The new id is read before another insert can replace it; later discounts and charges refer
    // to the concept through this value.
    return Concept { s.lastInsertId(), amountCents, dayMonth };
}

void insertDiscount(
    Database::Session& s, const Concept& c, int numPeriod, double discount, const char* type, int position)
{
    s.prepare("INSERT INTO payment_discounts (concept_id, num_period, discount, type, position)"
              " VALUES (?1, ?2, ?3, ?4, ?5)")
        .bindAll(c.id, numPeriod, QString::number(discount), type, position)
        .run(); // the column's REAL affinity stores the text as a number
}

// The moment a month's charge was settled: its due day at noon, UTC, or an hour ago for a
// charge that falls due later.
QString settledAt(const DemoCharge& c)
{
    const QDate due = Payments::dueDate(c.month.year(), c.month.month(), c.dayMonth);
    // Noon of the due day is the candidate; a charge not yet due would get a payment date in the
    // future, so the line after next caps it.
    QDateTime at(due, QTime(12, 0), QTimeZone::utc());
    const QDateTime hourAgo = ServerTime::nowUtc().addSecs(-3600);
    // The cap is an hour ago, cut to the full hour. At 10:20 UTC on the due day the cap is 09:00,
    // earlier than noon, so 09:00 is stored; at 14:37 the cap is 13:00 and noon stands.
    return std::min(at, QDateTime(hourAgo.date(), QTime(hourAgo.time().hour(), 0), QTimeZone::utc()))
        .toString(Qt::ISODate);
}

qint64 insertCharge(Database::Session& s, const DemoCharge& c)
{
    // Only these two statuses give the charge a paid_at. A pending, partial, rejected or
    // under-review charge keeps NULL there, even when a payment row is written for it.
    const bool settled = c.status == Payments::kPay || c.status == Payments::kPayInitial;
    // ?6 appears twice on purpose: the subtotal equals the amount, as the demo charges carry no
    // surcharge of their own.
    Statement st
        = s.prepare("INSERT INTO charges (property_id, concept_id, year, month, day_month, amount_cents, pending_cents,"
                    " subtotal_cents, status, description, receipt, service_quantity, service_quantity_previous,"
                    " service_image, paid_at, registered_at)"
                    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?6, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)");
    // Fills parameters 1 to 13 in the order of the column list; 14 and 15 are bound below, so a
    // new column means renumbering all three places.
    st.bindAll(c.propertyId, c.kind->id, c.month.year(), c.month.month(), c.dayMonth, c.amountCents, c.pendingCents,
        c.status, c.description, c.receipt, c.reading, c.previousReading, c.readingPicture);
    if (settled)
        st.bind(14, settledAt(c));
    else
        st.bindNull(14);
    // Registered at 06:00 UTC on the first day of the charge's own month, so a charge for a coming
    // month also has a registration date to come.
    st.bind(15, QDateTime(c.month, QTime(6, 0), QTimeZone::utc()).toString(Qt::ISODate)).run();
    return s.lastInsertId();
}

// Writes one payment with a single part for one charge. Without a receipt the channel is
// "Validation", otherwise "Receipt". The same moment serves as paid, registered and validated
// time, except that a payment in 'Standby' has no validation time yet.
void insertPayment(Database::Session& s, qint64 userId, const DemoCharge& c, qint64 chargeId, const QString& status,
    qint64 cents, const QString& method, const QString& receipt, const QString& note = {})
{
    const QString at = settledAt(c);
    s.prepare("INSERT INTO payments (user_id, property_id, channel, method, status, amount_cents, receipt, note,"
              " validated_at, paid_at, registered_at)"
              " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, CASE WHEN ?5 = 'Standby' THEN NULL ELSE ?9 END, ?9, ?9)")
        .bindAll(userId, c.propertyId, receipt.isEmpty() ? QStringLiteral("Validation") : QStringLiteral("Receipt"),
            method, status, cents, receipt, note, at)
        .run();
    // lastInsertId() is read here while the payment is still the latest insert. The charge's id
    // has to come in as an argument, because the payment's insert has already replaced it.
    s.prepare("INSERT INTO payment_charges (payment_id, charge_id, amount_cents) VALUES (?1, ?2, ?3)")
        .bindAll(s.lastInsertId(), chargeId, cents)
        .run();
}

// Monthly methods of the settled months, in turn.
void insertSettlement(Database::Session& s, qint64 userId, const DemoCharge& c, qint64 chargeId)
{
    // March, June, September and December give 0, a transfer; January, April, July and October
    // give 1, a deposit; the other months are cash, with no receipt. The whole amount is settled
    // each time.
    switch (c.month.month() % 3) {
    case 0:
        insertPayment(s, userId, c, chargeId, Payments::kPay, c.amountCents, QStringLiteral("Transferencia"),
            DemoPictures::kReceiptTransfer);
        break;
    case 1:
        insertPayment(s, userId, c, chargeId, Payments::kPay, c.amountCents, QStringLiteral("Depósito"),
            DemoPictures::kReceiptDeposit);
        break;
    default:
        insertPayment(s, userId, c, chargeId, Payments::kPay, c.amountCents, QStringLiteral("Efectivo"), {});
    }
}

// Counts calendar months and ignores the days; the result is negative when `to` is earlier. From
// November 2024 to February 2025: 12 + 2 - 11 = 3.
int monthsFrom(QDate from, QDate to)
{
    return (to.year() - from.year()) * 12 + to.month() - from.month();
}

// How one home stands in one month, `offset` months from the current one (negative: past).
using Standing = QString (*)(int offset, bool firstMonth);

QString upToDate(int offset, bool firstMonth)
{
    // Tested before the offset, since the first month is also a past one and would otherwise come
    // out as an ordinary paid month with a payment row.
    if (firstMonth)
        return Payments::kPayInitial;
    return offset < 0 ? Payments::kPay : Payments::kChargePending;
}

// Offsets -3, -2 and -1 are unpaid; -4 and older fall through to the up-to-date rule. The first
// month is at least twelve months back, so it never lands in the unpaid range.
QString behindThreeMonths(int offset, bool firstMonth)
{
    if (offset >= -3 && offset < 0)
        return Payments::kNoPay;
    return upToDate(offset, firstMonth);
}

// The same rule with a shorter arrears: only offsets -2 and -1 are unpaid.
QString behindTwoMonths(int offset, bool firstMonth)
{
    if (offset >= -2 && offset < 0)
        return Payments::kNoPay;
    return upToDate(offset, firstMonth);
}

// Writes the charges of one home, with their payments in the name of one user. Both months given
// must be the first day of a month, because the loops compare whole dates. The members are open to
// seedOlivoSpecialCases, which builds its own charges from base().
class HomeSeeder {
public:
    HomeSeeder(Database::Session& s, qint64 userId, qint64 propertyId, QDate firstMonth, QDate currentMonth)
        : m_s(s)
        , m_userId(userId)
        , m_propertyId(propertyId)
        , m_first(firstMonth)
        , m_current(currentMonth)
    {
    }

    // Every month of the two years but the skipped ones (offsets), with this standing.
    void monthly(const Concept& item, Standing standing, const QList<int>& skipOffsets = {})
    {
        // Runs to December of the current year, past the current month, so the coming months exist
        // as charges too. Starting in January of the year before, that makes 24 months less the
        // skipped ones.
        for (QDate month = m_first; month.year() <= m_current.year(); month = month.addMonths(1)) {
            const int offset = monthsFrom(m_current, month);
            // A skipped month is left for the caller to write; without the skip it would hold two
            // charges of the same concept.
            if (skipOffsets.contains(offset))
                continue;
            DemoCharge c = base(item, month, offset);
            c.status = standing(offset, month == m_first);
            add(c);
        }
    }

    // Water, read every month up to the current one.
    void water(const Concept& item, Standing standing)
    {
        // Carried from month to month: each charge's previous reading is the reading of the month
        // before, so the meter never runs backwards.
        int reading = 1200;
        for (QDate month = m_first; monthsFrom(m_current, month) <= 0; month = month.addMonths(1)) {
            const int offset = monthsFrom(m_current, month);
            // Varies the use between 12 and 22 m³ and gives the same figure for a month on each
            // run. January 2024: 7 + 2024 = 2031, remainder 7, so 19 m³ are used.
            const int used = 12 + (month.month() * 7 + month.year()) % 11;
            DemoCharge c = base(item, month, offset);
            c.previousReading = reading;
            c.reading = reading + used;
            reading = c.reading;
            // Replaces the amount base() took from the concept, which is 0 for water. 19 m³ cost
            // 19 * 1850 = 35150 cents, or $351.50.
            c.amountCents = c.pendingCents = used * kWaterCentsPerCubicMeter;
            // Only the current month and the one before carry a picture of the meter.
            c.readingPicture = offset >= -1 ? DemoPictures::kWaterMeter : QString();
            c.status = standing(offset, month == m_first);
            add(c);
        }
    }

    // Takes a copy, so clearing the pending amount leaves the caller's charge as it was. The
    // status must be set by now: it decides both the pending amount and the payment.
    void add(DemoCharge c)
    {
        const bool settled = c.status == Payments::kPay || c.status == Payments::kPayInitial;
        if (settled)
            c.pendingCents = 0;
        const qint64 id = insertCharge(m_s, c);
        // An initially paid charge is settled as well, but gets no payment row; only kPay brings
        // one.
        if (c.status == Payments::kPay)
            insertSettlement(m_s, m_userId, c, id);
    }

    // Starts a charge that is owed in full and has no status. It keeps the address of `item`, so
    // the concept must live until the charge is inserted.
    DemoCharge base(const Concept& item, QDate month, int offset) const
    {
        DemoCharge c;
        c.propertyId = m_propertyId;
        c.kind = &item;
        c.month = month;
        c.amountCents = c.pendingCents = item.amountCents;
        // This month's charges fall due on its last day, so a fresh demo owes nothing overdue
        // unless a home is meant to.
        c.dayMonth = offset == 0 ? month.daysInMonth() : item.dayMonth;
        return c;
    }

    Database::Session& m_s;
    qint64 m_userId;
    qint64 m_propertyId;
    QDate m_first;
    QDate m_current;
};

// Casa Olivo this month and last: a receipt under review, a partial payment, a rejected receipt.
void seedOlivoSpecialCases(HomeSeeder& home, const Concept& dues, const Concept& reserve)
{
    Database::Session& s = home.m_s;
    const QDate last = home.m_current.addMonths(-1);
    // These charges fill the two months that monthly() was told to skip for this home. They go
    // straight to insertCharge because add() writes a payment only for kPay, and always for the
    // full amount.
    for (const Concept* c : { &dues, &reserve }) {
        DemoCharge standby = home.base(*c, last, -1);
        standby.status = Payments::kStandby;
        standby.receipt = DemoPictures::kReceiptTransfer;
        const qint64 id = insertCharge(s, standby);
        insertPayment(s, home.m_userId, standby, id, Payments::kStandby, standby.amountCents,
            QStringLiteral("Transferencia"), DemoPictures::kReceiptTransfer);
    }
    DemoCharge partial = home.base(dues, home.m_current, 0);
    partial.status = Payments::kPartial;
    // 150000 - 50000 leaves 100000 cents pending. The payment below must carry the same 50000, so
    // that paid and pending add up to the charge.
    partial.pendingCents = partial.amountCents - 50000;
    const qint64 partialId = insertCharge(s, partial);
    insertPayment(s, home.m_userId, partial, partialId, Payments::kPay, 50000, QStringLiteral("Efectivo"), {});

    // The full amount stays pending, since the payment was refused. The reason is kept twice: as
    // the charge's description and as the payment's note.
    DemoCharge rejected = home.base(reserve, home.m_current, 0);
    rejected.status = Payments::kReject;
    rejected.description = QStringLiteral("El monto del comprobante no coincide con el cargo");
    rejected.receipt = DemoPictures::kReceiptDeposit;
    const qint64 rejectedId = insertCharge(s, rejected);
    insertPayment(s, home.m_userId, rejected, rejectedId, Payments::kReject, rejected.amountCents,
        QStringLiteral("Depósito"), DemoPictures::kReceiptDeposit, rejected.description);
}

void insertReminder(
    Database::Session& s, qint64 userId, qint64 propertyId, const QString& text, const char* type, QDate date)
{
    s.prepare("INSERT INTO payment_reminders (user_id, property_id, concept, type, payment_date)"
              " VALUES (?1, ?2, ?3, ?4, ?5)")
        .bindAll(userId, propertyId, text, type, date.toString(Qt::ISODate))
        .run();
}

// Lucía's fourth home, in her own association, the one behind on its dues.
qint64 insertEncino(Database::Session& s, qint64 associationId, qint64 residentId, qint64 olivoId)
{
    s.prepare("INSERT INTO properties (association_id, name, image, type, street, num_ext, num_int, zip_code, latitude,"
              " longitude) VALUES (?1, 'Casa Encino', ?2, 'Casa', 'Calle Encino', 48, 0, '45110', '20.6729',"
              " '-103.4473')")
        .bindAll(associationId, DemoPictures::kCasaEncino)
        .run();
    // Kept at once, as the two inserts below move lastInsertId() on.
    const qint64 encino = s.lastInsertId();
    // Copies the resident's link to Casa Olivo and dates it 120 days earlier. With no such link
    // the SELECT yields no row, and the new home gets no link.
    s.prepare("INSERT INTO user_properties (user_id, property_id, is_owner, linked_at)"
              " SELECT ?1, ?2, 1, strftime('%Y-%m-%dT%H:%M:%SZ', linked_at, '-120 days') FROM user_properties"
              " WHERE user_id = ?1 AND property_id = ?3")
        .bindAll(residentId, encino, olivoId)
        .run();
    s.prepare("INSERT INTO dashboard_totals (property_id, payments, finances, notices, community, documents, tickets,"
              " vigilant, access, voting, sos, comments) VALUES (?1, 6, 0, 3, 1, 2, 0, 1, 0, 1, 0, 2)")
        .bind(1, encino)
        .run();
    return encino;
}

} // namespace

void seedPaymentDemoData(Database::Session& s, const SeedOptions&)
{
    const auto palmas
        = idOf(s, "SELECT id FROM associations WHERE name = ?1", QStringLiteral("Residencial Las Palmas"));
    const auto resident = idOf(s, "SELECT id FROM users WHERE email = ?1", QStringLiteral("residente@velmora.test"));
    const auto tenant = idOf(s, "SELECT id FROM users WHERE email = ?1", QStringLiteral("inquilino@velmora.test"));
    const auto olivo = idOf(s, "SELECT id FROM properties WHERE name = ?1", QStringLiteral("Casa Olivo"));
    const auto almendro = idOf(s, "SELECT id FROM properties WHERE name = ?1", QStringLiteral("Casa Almendro"));
    const auto jacaranda = idOf(s, "SELECT id FROM properties WHERE name = ?1", QStringLiteral("Casa Jacaranda"));
    // All six rows are needed before anything is written, so a database without one of them gets
    // no half-made demo.
    if (!palmas || !resident || !tenant || !olivo || !almendro || !jacaranda)
        return;
    // One concept in this association is enough to count as seeded; a repeated call ends here and
    // adds no second set.
    if (idOf(s, "SELECT id FROM payment_concepts WHERE association_id = ?1", QString::number(*palmas)))
        return; // seeded before

    // Amounts are in cents: 150000 is $1,500.00, due on the 10th.
    const Concept dues
        = insertConcept(s, *palmas, QStringLiteral("Cuota de mantenimiento"), QStringLiteral("Mensual"), 150000, 10);
    insertDiscount(s, dues, 3, 150, "Monto", 0);
    insertDiscount(s, dues, 12, 10, "Porcentaje", 1);
    insertDiscount(s, dues, 6, 5, "Porcentaje", 2);
    // The concept's own amount is 0 because water() works out each month's price from the reading.
    const Concept water = insertConcept(s, *palmas, QStringLiteral("Agua"), QStringLiteral("Servicio"), 0, 15,
        QStringLiteral("m³"), QStringLiteral("$18.50 por m³"));
    const Concept reserve
        = insertConcept(s, *palmas, QStringLiteral("Fondo de reserva"), QStringLiteral("Mensual"), 25000, 10);
    insertDiscount(s, reserve, 6, 100, "Monto", 0);
    // A one-time charge, so it has no monthly series; the homes that owe it get a single charge
    // each further down.
    const Concept roof = insertConcept(
        s, *palmas, QStringLiteral("Cuota extraordinaria: impermeabilización"), QStringLiteral("Unico"), 240000, 20);

    const QDate today = ServerTime::todayUtc();
    // Day 1 matters: the seeder steps in whole months and recognises the first month by comparing
    // dates. In July 2025 `current` is 1 July 2025 and `first` is 1 January 2024.
    const QDate current(today.year(), today.month(), 1);
    const QDate first(today.year() - 1, 1, 1);

    HomeSeeder olivoHome(s, *resident, *olivo, first, current);
    // The current month and the one before are left out here and written by seedOlivoSpecialCases
    // instead.
    olivoHome.monthly(dues, &upToDate, { -1, 0 });
    olivoHome.monthly(reserve, &upToDate, { -1, 0 });
    seedOlivoSpecialCases(olivoHome, dues, reserve);
    olivoHome.water(water, &upToDate);
    DemoCharge olivoRoof = olivoHome.base(roof, current.addMonths(-3), -3);
    // With kPay, add() clears the pending amount and writes the payment as well.
    olivoRoof.status = Payments::kPay;
    olivoHome.add(olivoRoof);

    HomeSeeder almendroHome(s, *resident, *almendro, first, current);
    almendroHome.monthly(dues, &upToDate);

    const qint64 encino = insertEncino(s, *palmas, *resident, *olivo);
    HomeSeeder encinoHome(s, *resident, encino, first, current);
    encinoHome.monthly(dues, &behindThreeMonths);
    encinoHome.monthly(reserve, &behindThreeMonths);

    HomeSeeder jacarandaHome(s, *tenant, *jacaranda, first, current);
    jacarandaHome.monthly(dues, &behindTwoMonths);
    jacarandaHome.monthly(reserve, &behindTwoMonths);
    jacarandaHome.water(water, &behindTwoMonths);
    DemoCharge jacarandaRoof = jacarandaHome.base(roof, current.addMonths(-1), -1);
    // Unpaid, so add() leaves the whole amount pending and writes no payment.
    jacarandaRoof.status = Payments::kNoPay;
    jacarandaHome.add(jacarandaRoof);

    insertReminder(s, *resident, *olivo, QStringLiteral("Pago de mantenimiento"), "Mensual",
        QDate(current.year(), current.month(), 10));
    insertReminder(s, *resident, *olivo, QStringLiteral("Seguro de la casa"), "Semestral",
        QDate(current.year(), current.month(), 25));
    insertReminder(s, *resident, *olivo, QStringLiteral("Internet y teléfono"), "Mensual",
        QDate(current.year(), current.month(), 5));
    insertReminder(
        s, *tenant, *jacaranda, QStringLiteral("Renta del mes"), "Mensual", QDate(current.year(), current.month(), 1));

    // Comes last so that the refresh sees the charges of all the homes above.
    Payments::refreshAllFinancialStatuses(s, today);
}

namespace {

bool hasColumn(Database::Session& s, const char* table, const QString& column)
{
    Statement st = s.prepare("SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2");
    st.bindAll(QString::fromLatin1(table), column);
    return st.step();
}

void addDecisionColumns(Database::Session& s)
{
    // SQLite's ADD COLUMN fails on a column that exists, so the presence of `decision` stands for
    // both columns having been added.
    if (hasColumn(s, "payment_charges", QStringLiteral("decision")))
        return;
    // Existing rows take the defaults, then `whole` is worked out once: a part of 150000 on a
    // charge of 150000 gives 1, a part of 50000 gives 0. Inside the subquery amount_cents is the
    // charge's, outside it is the part's.
    s.exec(
        "ALTER TABLE payment_charges ADD COLUMN decision TEXT NOT NULL DEFAULT 'Standby'"
        " CHECK (decision IN ('Standby', 'Pay', 'Reject'));"
        "ALTER TABLE payment_charges ADD COLUMN whole INTEGER NOT NULL DEFAULT 0;"
        "UPDATE payment_charges SET whole = amount_cents >= (SELECT amount_cents FROM charges WHERE id = charge_id);");
}

void seedTreasurerWater(Database::Session& s)
{
    const auto treasurer = idOf(s, "SELECT id FROM users WHERE email = ?1", QStringLiteral("tesorero@velmora.test"));
    const auto nogal = idOf(s, "SELECT id FROM properties WHERE name = ?1", QStringLiteral("Casa Nogal"));
    const auto water
        = idOf(s, "SELECT id FROM payment_concepts WHERE type = 'Servicio' AND name = ?1", QStringLiteral("Agua"));
    if (!treasurer || !nogal || !water)
        return;
    // Any charge on this home counts as seeded, whatever its concept.
    if (idOf(s, "SELECT id FROM charges WHERE property_id = ?1", QString::number(*nogal)))
        return; // seeded before
    const QDate today = ServerTime::todayUtc();
    const QDate current(today.year(), today.month(), 1);
    HomeSeeder home(s, *treasurer, *nogal, QDate(today.year() - 1, 1, 1), current);
    // Rebuilds the water concept from its id, with the amount 0 and due day 15 it was stored with.
    // The temporary lives until the call returns, which is long enough for the pointers the
    // charges keep to it.
    home.water(Concept { *water, 0, 15 }, &upToDate);
    Payments::refreshFinancialStatus(s, *nogal, today);
}

// Casa Roble paid its next three months of dues ahead, online, with the three-period discount:
// the books of this month show the discount as a line of its own.
void seedDuesPaidAhead(Database::Session& s)
{
    const auto roble = idOf(s, "SELECT id FROM properties WHERE name = ?1", QStringLiteral("Casa Roble"));
    const auto owner = idOf(s, "SELECT id FROM users WHERE email = ?1", QStringLiteral("roble@velmora.test"));
    const auto dues = idOf(s, "SELECT id FROM payment_concepts WHERE type = 'Mensual' AND name = ?1",
        QStringLiteral("Cuota de mantenimiento"));
    if (!roble || !owner || !dues)
        return;
    const QDate today = ServerTime::todayUtc();
    const QDate current(today.year(), today.month(), 1);
    // Year and month become one running number, so the comparison holds across a new year:
    // December 2025 is 24311 and January 2026 is 24312. Any charge after the current month counts
    // as seeded.
    Statement ahead = s.prepare("SELECT 1 FROM charges WHERE property_id = ?1 AND (year * 12 + month - 1) > ?2");
    ahead.bindAll(*roble, current.year() * 12 + current.month() - 1);
    if (ahead.step())
        return; // seeded before
    Statement amount = s.prepare("SELECT amount_cents FROM payment_concepts WHERE id = ?1");
    amount.bind(1, *dues);
    // Moves to the row, which exists because its id was looked up just above; the amount can be
    // read only after this.
    amount.step();
    const Concept duesConcept { *dues, amount.integer(0), 10 };
    Payments::NewPayment payment { *owner, *roble, QStringLiteral("Online"), QStringLiteral("Pago en línea"),
        Payments::kPay, 0, {}, {}, {} };
    QList<PaymentUser> paid;
    for (int offset = 1; offset <= 3; ++offset) {
        DemoCharge c;
        c.propertyId = *roble;
        c.kind = &duesConcept;
        c.month = current.addMonths(offset);
        // Inserted as still owed; the payment is applied to the three charges only after the loop,
        // once they all exist.
        c.status = Payments::kChargePending;
        c.amountCents = c.pendingCents = duesConcept.amountCents;
        const qint64 id = insertCharge(s, c);
        payment.parts.append({ id, c.amountCents });
        // The discount is worked out from PaymentUser records, so the charge just written is read
        // back in that form.
        paid.append(*Payments::charge(s, *roble, id, MediaStore(QString())));
    }
    // Needs all three charges together, since a discount depends on the number of periods, and
    // must be set before the payment is recorded.
    payment.discountCents = Payments::discountCents(paid);
    // Recorded first and applied second, the same order the payment page uses.
    Payments::recordPayment(s, payment);
    Payments::applyPaidParts(s, payment.parts);
}

} // namespace

void seedPaymentDecisions(Database::Session& s, const SeedOptions&)
{
    // The columns must exist before the last statement sets `decision`. That statement follows
    // both seeders, so the parts they leave at the default 'Standby' are covered too.
    addDecisionColumns(s);
    seedTreasurerWater(s);
    seedDuesPaidAhead(s);
    // Parts written without a decision of their own (the demo's, older payments) take their
    // payment's once it is decided; a payment under review keeps its parts' decisions.
    s.exec("UPDATE payment_charges SET decision = (SELECT status FROM payments WHERE id = payment_id)"
           " WHERE decision = 'Standby' AND (SELECT status FROM payments WHERE id = payment_id) <> 'Standby';");
}

} // namespace velmora::devserver
