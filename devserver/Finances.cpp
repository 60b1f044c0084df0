/*
 * Works out an association's books for one month from payments, purchases and charges, and decides
 * who may read them and how much they see. publicFinances and receivables build complete results;
 * hiding is a separate step, in which the caller passes what visibilityFor returned to
 * hideWhatIsHidden. Payments and purchases are matched to a month by "yyyy-MM" text, charges by a
 * month number. Sums are made in whole cents. Standing is read from properties.financial_status,
 * so it must be refreshed beforehand.
 */
#include "Finances.h"

#include "Accounts.h"
#include "Payments.h"
#include "ServerTime.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <map>

namespace velmora::devserver::Finances {

namespace {

// Text that is not a JSON array gives an empty list, so a home with unreadable roles or areas
// grants nothing.
QStringList texts(const QString& json)
{
    QStringList out;
    for (const QJsonValue& v : QJsonDocument::fromJson(json.toUtf8()).array())
        out.append(v.toString());
    return out;
}

// Numbers months without a gap at the turn of the year: December 2024 is 24299 and January 2025 is
// 24300. The query in owedByConcept repeats this formula, so the two must change together.
int monthIndex(QDate month)
{
    return month.year() * 12 + month.month() - 1;
}

// Year first and zero padded, so comparing keys as text also puts them in order of time.
QString monthKey(QDate month)
{
    return month.toString(QStringLiteral("yyyy-MM"));
}

QDateTime utc(const QString& text)
{
    QDateTime at = QDateTime::fromString(text, Qt::ISODate);
    if (!at.isValid())
        at = QDate::fromString(text, Qt::ISODate).startOfDay(Qt::UTC);
    return at.toUTC();
}

NeighborProperty propertyOf(Database::Session& s, qint64 propertyId, const MediaStore& media)
{
    NeighborProperty p;
    Statement st = s.prepare(
        "SELECT id, name, type, street, num_ext, num_int, image, financial_status FROM properties WHERE id = ?1");
    st.bind(1, propertyId);
    if (st.step()) {
        p.Id = int(st.integer(0));
        p.Name = st.text(1);
        p.Type = st.text(2);
        p.Street = st.text(3);
        p.NumExt = int(st.integer(4));
        p.NumInt = int(st.integer(5));
        p.Image = media.address(st.text(6));
        p.FinancialStatus = st.text(7);
    }
    return p;
}

// The resident shown for a home: its owner, else whoever is linked first. Only the name and
// picture leave: neighbours do not read each other's contacts.
std::optional<ProfileUserNeighbor> residentOf(Database::Session& s, qint64 propertyId, const MediaStore& media)
{
    Statement st = s.prepare("SELECT user_id FROM user_properties WHERE property_id = ?1 ORDER BY is_owner DESC, id");
    st.bind(1, propertyId);
    if (!st.step())
        return std::nullopt;
    const auto profile = Accounts::profile(s, st.integer(0), media);
    if (!profile)
        return std::nullopt;
    // Copied field by field from an empty record, so a field added to the profile does not reach
    // neighbours unless it is added here too.
    ProfileUserNeighbor shown;
    shown.Id = profile->Id;
    shown.Name = profile->Name;
    shown.LastName = profile->LastName;
    shown.ImageProfile = profile->ImageProfile;
    return shown;
}

// Property is always set, which lets publicFinances dereference it unchecked; Neighbor stays empty
// for a home nobody is linked to.
NeighborInAsociation pairOf(Database::Session& s, qint64 propertyId, const MediaStore& media)
{
    NeighborInAsociation pair;
    pair.Neighbor = residentOf(s, propertyId, media);
    pair.Property = propertyOf(s, propertyId, media);
    return pair;
}

// Cents paid into the association before the month (before = true) or in it.
qint64 incomeCents(Database::Session& s, qint64 associationId, QDate month, bool before)
{
    // For March 2025 the key is "2025-03": a payment of 2025-02-28 counts as before, one of
    // 2025-03-05 as in the month. What counts is the date of payment, not the month of the charge
    // it covers.
    Statement st
        = s.prepare(before ? "SELECT COALESCE(SUM(pay.amount_cents), 0) FROM payments pay"
                             " JOIN properties p ON p.id = pay.property_id"
                             " WHERE p.association_id = ?1 AND pay.status = 'Pay' AND substr(pay.paid_at, 1, 7) < ?2"
                           : "SELECT COALESCE(SUM(pay.amount_cents), 0) FROM payments pay"
                             " JOIN properties p ON p.id = pay.property_id"
                             " WHERE p.association_id = ?1 AND pay.status = 'Pay' AND substr(pay.paid_at, 1, 7) = ?2");
    st.bindAll(associationId, monthKey(month));
    // SUM without GROUP BY yields exactly one row, and COALESCE makes it 0 when nothing matches,
    // so the result of the step is not needed.
    st.step();
    return st.integer(0);
}

qint64 expenseCentsBefore(Database::Session& s, qint64 associationId, QDate month)
{
    Statement st = s.prepare("SELECT COALESCE(SUM(amount_cents), 0) FROM purchases"
                             " WHERE association_id = ?1 AND substr(purchase_date, 1, 7) < ?2");
    st.bindAll(associationId, monthKey(month));
    st.step();
    return st.integer(0);
}

// Movements grouped into lines by concept, in the order each concept first comes, each line
// with the total of its movements.
class LinesByConcept {
public:
    // Lines are matched by name, so two concepts with the same name share one line.
    void add(const QString& name, FinancialDetail movement, qint64 cents)
    {
        auto line
            = std::find_if(m_lines.begin(), m_lines.end(), [&](const FinancialResult& l) { return l.Concept == name; });
        if (line == m_lines.end()) {
            m_lines.append(FinancialResult { name, 0, {} });
            // Appending can invalidate the old iterator, so it is taken again.
            line = m_lines.end() - 1;
        }
        line->Detail.append(std::move(movement));
        m_totals[name] += cents;
    }
    QList<FinancialResult> lines()
    {
        // Line amounts stay 0 until this call, which converts each total from cents once. The map
        // serves only for lookup; the order comes from m_lines.
        for (FinancialResult& line : m_lines)
            line.Amount = Payments::fromCents(m_totals[line.Concept]);
        return m_lines;
    }

private:
    QList<FinancialResult> m_lines;
    std::map<QString, qint64> m_totals;
};

// Adds one movement per row: line name, home, method, date, cents.
void addMovements(Statement& st, LinesByConcept& lines)
{
    while (st.step()) {
        FinancialDetail d;
        d.Concept = st.text(1);
        d.Amount = Payments::fromCents(st.integer(4));
        d.Date = utc(st.text(3));
        d.Description = st.text(2);
        lines.add(st.text(0), d, st.integer(4));
    }
}

// The income of the month, what was received: by concept, each approved part of a charge one
// movement at its full amount; then the discounts granted, a line of their own with one negative
// movement per payment.
QList<FinancialResult> incomeLines(Database::Session& s, qint64 associationId, QDate month)
{
    // A payment with approved parts of 30000 and 20000 cents and a discount of 5000 gives two
    // positive movements here and one of -5000 below, 45000 in all. A part that was not approved
    // is left out even if its payment counts.
    Statement parts = s.prepare("SELECT pc.name, p.name, pay.method, pay.paid_at, part.amount_cents FROM payments pay"
                                " JOIN payment_charges part ON part.payment_id = pay.id"
                                " JOIN charges c ON c.id = part.charge_id"
                                " JOIN payment_concepts pc ON pc.id = c.concept_id"
                                " JOIN properties p ON p.id = pay.property_id"
                                " WHERE p.association_id = ?1 AND pay.status = 'Pay' AND part.decision = 'Pay'"
                                " AND substr(pay.paid_at, 1, 7) = ?2 ORDER BY pc.id, pay.paid_at, pay.id");
    parts.bindAll(associationId, monthKey(month));
    LinesByConcept lines;
    addMovements(parts, lines);
    // The line name is bound as ?3 and selected as the first column, which gives the rows the
    // shape addMovements reads.
    Statement discounts = s.prepare("SELECT ?3, p.name, pay.method, pay.paid_at, -pay.discount_cents FROM payments pay"
                                    " JOIN properties p ON p.id = pay.property_id"
                                    " WHERE p.association_id = ?1 AND pay.status = 'Pay' AND pay.discount_cents > 0"
                                    " AND substr(pay.paid_at, 1, 7) = ?2 ORDER BY pay.paid_at, pay.id");
    discounts.bindAll(associationId, monthKey(month), kDiscountLine);
    addMovements(discounts, lines);
    return lines.lines();
}

QList<FinancialResult> expenseLines(Database::Session& s, qint64 associationId, QDate month, const MediaStore& media)
{
    // Sorting by type id first fixes the order of the lines, since LinesByConcept keeps the order
    // of first appearance.
    Statement st = s.prepare("SELECT t.name, e.id, e.name, e.amount_cents, e.purchase_date, e.image, e.description,"
                             " e.payment_method FROM purchases e JOIN purchase_types t ON t.id = e.type_id"
                             " WHERE e.association_id = ?1 AND substr(e.purchase_date, 1, 7) = ?2"
                             " ORDER BY t.id, e.purchase_date, e.id");
    st.bindAll(associationId, monthKey(month));
    LinesByConcept lines;
    while (st.step()) {
        FinancialDetail d;
        d.Id = int(st.integer(1));
        d.Concept = st.text(2);
        d.Amount = Payments::fromCents(st.integer(3));
        d.Date = utc(st.text(4));
        d.Image = st.text(5).isEmpty() ? QString() : media.address(st.text(5));
        d.Description = st.text(6);
        d.PaymentMethod = st.text(7);
        lines.add(st.text(0), d, st.integer(3));
    }
    return lines.lines();
}

// What a home owes per concept on charges of the month or earlier.
std::map<qint64, qint64> owedByConcept(Database::Session& s, qint64 propertyId, QDate month)
{
    // Only concepts with something pending get a key, so an empty map means nothing is owed. With
    // 20000 cents pending for January and 15000 for April, asking for March gives 20000. Charges
    // in 'Standby' are left out.
    Statement st = s.prepare("SELECT concept_id, SUM(pending_cents) FROM charges WHERE property_id = ?1"
                             " AND pending_cents > 0 AND status <> 'Standby' AND (year * 12 + month - 1) <= ?2"
                             " GROUP BY concept_id");
    st.bindAll(propertyId, monthIndex(month));
    std::map<qint64, qint64> owed;
    while (st.step())
        owed[st.integer(0)] = st.integer(1);
    return owed;
}

} // namespace

bool mayRead(Database::Session& s, qint64 userId, qint64 associationId)
{
    // A user can be linked to several homes of the association; one link as owner or with the
    // finance area is enough. Without a link the answer is no.
    Statement st
        = s.prepare("SELECT up.is_owner, up.areas FROM user_properties up JOIN properties p ON p.id = up.property_id"
                    " WHERE up.user_id = ?1 AND p.association_id = ?2");
    st.bindAll(userId, associationId);
    while (st.step()) {
        if (st.integer(0) == 1 || texts(st.text(1)).contains(Area::Finances))
            return true;
    }
    return false;
}

bool isTreasurer(Database::Session& s, qint64 userId, qint64 associationId)
{
    // Looks at roles only: neither ownership nor the finance area makes a treasurer.
    Statement st = s.prepare("SELECT up.roles FROM user_properties up JOIN properties p ON p.id = up.property_id"
                             " WHERE up.user_id = ?1 AND p.association_id = ?2");
    st.bindAll(userId, associationId);
    while (st.step()) {
        if (texts(st.text(0)).contains(Role::Treasurer))
            return true;
    }
    return false;
}

Visibility visibilityFor(Database::Session& s, qint64 userId, qint64 associationId)
{
    if (Payments::isStaffOf(s, userId, associationId))
        return {};
    Statement st = s.prepare("SELECT enabled_financial, enabled_name_neighbor FROM associations WHERE id = ?1");
    st.bind(1, associationId);
    if (!st.step())
        return {};
    const QString financial = st.text(0);
    // "Hide" turns off both standing and receivables, "HideAccounts" only receivables, and any
    // other text leaves both on. Names follow their own column.
    Visibility v;
    v.standing = financial != QLatin1String("Hide");
    v.receivables = v.standing && financial != QLatin1String("HideAccounts");
    v.names = st.text(1) != QLatin1String("Hide");
    return v;
}

// Trims in place. The opening balance and the In and Out lines stay whatever the settings are, and
// with names hidden the homes remain listed without their resident.
void hideWhatIsHidden(PublicFinances& books, const Visibility& visibility)
{
    if (!visibility.standing) {
        books.Pay = books.NoPay = 0;
        books.PayAmount = books.NoPayAmount = 0;
        books.PayNeighbor.clear();
        books.NoPayNeighbor.clear();
    }
    if (!visibility.receivables)
        books.AccountsReceivables.clear();
    if (!visibility.names) {
        for (auto* list : { &books.PayNeighbor, &books.NoPayNeighbor }) {
            for (NeighborInAsociation& pair : *list)
                pair.Neighbor.reset();
        }
    }
}

void hideWhatIsHidden(QList<AccountReceivaible>& accounts, const Visibility& visibility)
{
    if (!visibility.receivables)
        accounts.clear();
    if (visibility.names)
        return;
    for (AccountReceivaible& account : accounts) {
        for (NeighborInAsociationDebtor& debtor : account.Debtors)
            debtor.Neighbor.reset();
    }
}

// The order by id matters: receivables pages by position in this list, so a changing order would
// repeat or skip homes between pages. 'Caseta' properties enter neither the counts nor the debts.
QList<qint64> homes(Database::Session& s, qint64 associationId)
{
    Statement st = s.prepare("SELECT id FROM properties WHERE association_id = ?1 AND type <> 'Caseta' ORDER BY id");
    st.bind(1, associationId);
    QList<qint64> ids;
    while (st.step())
        ids.append(st.integer(0));
    return ids;
}

PublicFinances publicFinances(Database::Session& s, qint64 associationId, QDate month, const MediaStore& media)
{
    PublicFinances f;
    f.ConsultationDate = ServerTime::nowUtc();
    f.MonthPay = month.month();
    f.YearPay = month.year();
    // The balance as the month opens, without the month's own movements: 1000000 cents received
    // earlier less 750000 spent earlier leaves 250000. It goes negative when more was spent.
    f.CurrentAmount
        = Payments::fromCents(incomeCents(s, associationId, month, true) - expenseCentsBefore(s, associationId, month));
    f.In = incomeLines(s, associationId, month);
    f.Out = expenseLines(s, associationId, month, media);
    const qint64 paid = incomeCents(s, associationId, month, false);
    f.PayAmount = Payments::fromCents(paid);
    qint64 owed = 0;
    for (const qint64 home : homes(s, associationId)) {
        const auto byConcept = owedByConcept(s, home, month);
        qint64 homeOwes = 0;
        for (const auto& [conceptId, cents] : byConcept)
            homeOwes += cents;
        // Added for every home before the split below, which goes by stored status and not by this
        // sum. NoPayAmount therefore includes what homes listed under Pay still have pending.
        owed += homeOwes;
        NeighborInAsociation pair = pairOf(s, home, media);
        if (pair.Property->FinancialStatus == Payments::kDebtor) {
            ++f.NoPay;
            f.NoPayNeighbor.append(pair);
        } else {
            ++f.Pay;
            f.PayNeighbor.append(pair);
        }
    }
    f.NoPayAmount = Payments::fromCents(owed);
    // The accounts come without debtors: the client asks for them page by page.
    Statement st = s.prepare("SELECT id, name FROM payment_concepts WHERE association_id = ?1 ORDER BY id");
    st.bind(1, associationId);
    while (st.step())
        f.AccountsReceivables.append(AccountReceivaible { int(st.integer(0)), st.text(1), 0, {} });
    return f;
}

QList<PurchaseAssocType> purchaseTypes(Database::Session& s, qint64 associationId)
{
    Statement st = s.prepare("SELECT id, name, description FROM purchase_types WHERE association_id = ?1 ORDER BY id");
    st.bind(1, associationId);
    QList<PurchaseAssocType> types;
    while (st.step())
        types.append(PurchaseAssocType { int(st.integer(0)), st.text(1), st.text(2) });
    return types;
}

QList<DepositAssocProperty> deposits(Database::Session& s, qint64 associationId, QDate month, const MediaStore& media)
{
    // The pattern matches methods such as "Depósito bancario" by their unaccented start and passes
    // over "Transferencia".
    Statement st = s.prepare("SELECT pay.id, pay.amount_cents, pay.note, pay.property_id FROM payments pay"
                             " JOIN properties p ON p.id = pay.property_id"
                             " WHERE p.association_id = ?1 AND pay.status = 'Pay' AND pay.method LIKE 'Dep%'"
                             " AND substr(pay.paid_at, 1, 7) = ?2 ORDER BY pay.paid_at, pay.id");
    st.bindAll(associationId, monthKey(month));
    // The rows are read out in full first, so the property lookups run after this query has
    // finished.
    QList<std::tuple<qint64, qint64, QString, qint64>> rows;
    while (st.step())
        rows.append({ st.integer(0), st.integer(1), st.text(2), st.integer(3) });
    QList<DepositAssocProperty> out;
    for (const auto& [id, cents, note, property] : rows)
        out.append(DepositAssocProperty { int(id), Payments::fromCents(cents), note, propertyOf(s, property, media) });
    return out;
}

QList<AccountReceivaible> receivables(
    Database::Session& s, qint64 associationId, QDate month, int start, int count, const MediaStore& media)
{
    // Every concept gets an account, even if no home on this page owes it; such an account keeps
    // amount 0 and no debtors.
    QList<AccountReceivaible> accounts;
    Statement st = s.prepare("SELECT id, name FROM payment_concepts WHERE association_id = ?1 ORDER BY id");
    st.bind(1, associationId);
    while (st.step())
        accounts.append(AccountReceivaible { int(st.integer(0)), st.text(1), 0, {} });
    const QList<qint64> all = homes(s, associationId);
    // Start 20 and count 10 visit positions 20 to 29; a start past the end visits none. The sum is
    // made in 64 bits so that a large start cannot overflow int.
    for (int i = std::max(0, start); i < all.size() && i < qint64(start) + count; ++i) {
        const auto owed = owedByConcept(s, all[i], month);
        // A home that owes nothing is skipped but still uses up its place in the page.
        if (owed.empty())
            continue;
        const NeighborInAsociation pair = pairOf(s, all[i], media);
        for (AccountReceivaible& account : accounts) {
            const auto it = owed.find(account.Id);
            if (it == owed.end())
                continue;
            account.Debtors.append(
                NeighborInAsociationDebtor { pair.Neighbor, pair.Property, Payments::fromCents(it->second) });
            // Goes back to cents to add whole numbers: 150.50 becomes 15050, plus 4950 gives
            // 20000, stored as 200.00. The total covers the debtors of this page only.
            account.Amount = Payments::fromCents(Payments::toCents(account.Amount) + it->second);
        }
    }
    return accounts;
}

} // namespace velmora::devserver::Finances
