#pragma once

#include "Database.h"
#include "Media.h"
#include "SeedData.h"
#include "money/records/FinanceRecords.h"

#include <QDate>
#include <QList>

namespace velmora::devserver {

// The association's books, computed from the statements: income is what the properties paid in
// a month, expenses are the treasurer's purchases, the standing of each home comes from its
// charges. Amounts are kept in cents and leave as doubles.
namespace Finances {

// The income line of the discounts granted for paying several periods together (negative).
inline const QString kDiscountLine = QStringLiteral("Descuentos por pago de varios periodos");

// The subfolder of expense receipts.
inline const QString kPurchaseFolder = QStringLiteral("purchases");

// The owner of a property of the association, or a non-owner admitted with the "Finances" area.
bool mayRead(Database::Session& s, qint64 userId, qint64 associationId);
// Holds "Finanzas" in a property of the association.
bool isTreasurer(Database::Session& s, qint64 userId, qint64 associationId);

// What the association lets this caller see: it may hide its financial standing ("Hide": the
// houses up to date and in debt, who they are, what is paid and owed, the accounts receivable),
// only its accounts receivable ("HideAccounts") or its neighbours' names. Its "Administrador" and
// "Finanzas" see everything: their work needs it.
struct Visibility {
    bool standing = true;
    bool receivables = true;
    bool names = true;
};
Visibility visibilityFor(Database::Session& s, qint64 userId, qint64 associationId);
// Leaves out of the books what the caller may not see.
void hideWhatIsHidden(PublicFinances& books, const Visibility& visibility);
void hideWhatIsHidden(QList<AccountReceivaible>& accounts, const Visibility& visibility);

// The homes of the association (every property but the guard station), by id.
QList<qint64> homes(Database::Session& s, qint64 associationId);

PublicFinances publicFinances(Database::Session& s, qint64 associationId, QDate month, const MediaStore& media);
QList<PurchaseAssocType> purchaseTypes(Database::Session& s, qint64 associationId);
QList<DepositAssocProperty> deposits(Database::Session& s, qint64 associationId, QDate month, const MediaStore& media);
// The accounts receivable with the debtors among the homes start .. start + count - 1, owed up
// to the month.
QList<AccountReceivaible> receivables(
    Database::Session& s, qint64 associationId, QDate month, int start, int count, const MediaStore& media);

} // namespace Finances

// Demo homes that make the association's lists long enough to page, expense kinds and expenses.
void seedFinanceDemoData(Database::Session& s, const SeedOptions& options);

} // namespace velmora::devserver
