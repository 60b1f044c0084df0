/*
 * Answers the finance calls of the API: reads for owners and residents with the finance area, and
 * expense writes for the treasurer. A handler opens a session, passes a gate that also yields the
 * association id, then checks the remaining fields and does its work through that session. A
 * failed check throws a Refusal, so later code can rely on the values. The gates dereference
 * req.user() at once, so the handlers need a request that carries a user; they are registered with
 * Access::User.
 */
#include "ApiRegistry.h"
#include "Cents.h"
#include "Endpoints.h"
#include "Envelope.h"
#include "Finances.h"
#include "Media.h"
#include "Payments.h"
#include "ServerContext.h"
#include "ServerTime.h"

#include <cmath>

namespace velmora::devserver {

namespace {

const QString kNotReadable = QStringLiteral("No tienes acceso a las finanzas de la asociación");
const QString kNotTreasurer = QStringLiteral("Solo la tesorería puede registrar egresos");
// Ten billion pesos, in cents.
constexpr qint64 kLargestExpense = 1'000'000'000'000;
const QString kNoPurchase = QStringLiteral("El egreso no pertenece a la asociación");

// The id comes from the request and means nothing until mayRead has tied it to a home of the user;
// this keeps both steps together.
qint64 readableAssociation(const ApiRequest& req, Database::Session& s)
{
    const qint64 associationId = req.integer(QStringLiteral("AssociationId"));
    if (!Finances::mayRead(s, req.user()->id, associationId))
        throw Refusal::error(kNotReadable);
    return associationId;
}

qint64 treasurersAssociation(const ApiRequest& req, Database::Session& s)
{
    const qint64 associationId = req.integer(QStringLiteral("AssociationId"));
    if (!Finances::isTreasurer(s, req.user()->id, associationId))
        throw Refusal::error(kNotTreasurer);
    return associationId;
}

// Any day of the month will do, since the result moves to the first: "2025-03-17" gives
// 2025-03-01. A date that does not exist, such as "2025-02-30", is refused.
QDate readMonth(const ApiRequest& req)
{
    const QDate day = QDate::fromString(req.text(QStringLiteral("period")).trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        throw Refusal::warning(QStringLiteral("El periodo no es válido"));
    return QDate(day.year(), day.month(), 1);
}

// The stored picture of an expense of the association; nullopt when it is not one of its.
std::optional<QString> purchaseImage(Database::Session& s, qint64 associationId, qint64 purchaseId)
{
    // Matching on both ids makes an expense of another association look like one that does not
    // exist. An expense without a picture still returns a value, so callers test the optional and
    // not the string.
    Statement st = s.prepare("SELECT image FROM purchases WHERE id = ?1 AND association_id = ?2");
    st.bindAll(purchaseId, associationId);
    if (!st.step())
        return std::nullopt;
    return st.text(0);
}

ResponseAPI getFinances(ApiRequest& req)
{
    auto s = req.db().session();
    const qint64 associationId = readableAssociation(req, s);
    const QDate month = readMonth(req);
    const MediaStore& media = req.context().media;
    // Has to run before publicFinances, which sorts homes by the financial_status stored in
    // properties and does not work it out itself.
    Payments::refreshAllFinancialStatuses(s, ServerTime::todayUtc());
    PublicFinances books = Finances::publicFinances(s, associationId, month, media);
    // publicFinances hides nothing, so this must come before the books are added to the reply as
    // JSON text.
    Finances::hideWhatIsHidden(books, Finances::visibilityFor(s, req.user()->id, associationId));
    ResponseAPI reply = Envelope::success(QStringLiteral("Finanzas de la asociación"));
    Envelope::addJson(reply, QStringLiteral("Finances"), books);
    Envelope::addJson(
        reply, QStringLiteral("Types"), JsonList<PurchaseAssocType>(Finances::purchaseTypes(s, associationId)));
    Envelope::addJson(reply, QStringLiteral("Deposits"),
        JsonList<DepositAssocProperty>(Finances::deposits(s, associationId, month, media)));
    return reply;
}

ResponseAPI getReceivables(ApiRequest& req)
{
    auto s = req.db().session();
    const qint64 associationId = readableAssociation(req, s);
    const QDate month = readMonth(req);
    // Start and NumElements count homes, not debtors: Start 20 with NumElements 10 looks at the
    // homes at positions 20 to 29 and may return fewer debtors, or none.
    const qint64 start = req.integer(QStringLiteral("Start"));
    const qint64 count = req.integer(QStringLiteral("NumElements"));
    if (start < 0 || count <= 0 || count > 100)
        throw Refusal::warning(QStringLiteral("La página solicitada no es válida"));
    const Finances::Visibility visibility = Finances::visibilityFor(s, req.user()->id, associationId);
    if (!visibility.receivables)
        throw Refusal::error(QStringLiteral("La asociación no publica sus cuentas por cobrar"));
    QList<AccountReceivaible> accounts
        = Finances::receivables(s, associationId, month, int(start), int(count), req.context().media);
    Finances::hideWhatIsHidden(accounts, visibility);
    ResponseAPI reply = Envelope::success(QStringLiteral("Cuentas por cobrar"));
    Envelope::addJson(reply, QStringLiteral("Accounts"), JsonList<AccountReceivaible>(accounts));
    return reply;
}

ResponseAPI savePurchase(ApiRequest& req)
{
    auto s = req.db().session();
    const qint64 associationId = treasurersAssociation(req, s);
    const QString name = req.text(QStringLiteral("Name")).trimmed();
    const QString description = req.text(QStringLiteral("Description")).trimmed();
    const QString method = req.text(QStringLiteral("PaymentMethod")).trimmed();
    const auto cents = Cents::read(req.text(QStringLiteral("Amount")));
    // An amount without a value is caught before *cents is read. The limit itself is accepted; one
    // cent more is refused. The payment method may be empty.
    if (name.isEmpty() || description.isEmpty() || !cents || *cents <= 0 || *cents > kLargestExpense)
        throw Refusal::warning(QStringLiteral("Revisa los campos del formulario"));
    const QDate date
        = QDate::fromString(req.text(QStringLiteral("DatePurchase")).trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        throw Refusal::warning(QStringLiteral("La fecha de egreso es incorrecta"));
    const qint64 typeId = req.integer(QStringLiteral("ConceptId"));
    Statement type = s.prepare("SELECT 1 FROM purchase_types WHERE id = ?1 AND association_id = ?2");
    type.bindAll(typeId, associationId);
    if (!type.step())
        throw Refusal::warning(QStringLiteral("Selecciona un concepto de egreso"));
    const qint64 purchaseId = req.integer(QStringLiteral("PurchaseId"));
    // Empty for a new expense, the stored picture for an edit, and replaced below if a file was
    // uploaded. Editing without a file therefore keeps the old picture, and *image has a value
    // whenever it is bound.
    std::optional<QString> image = QString();
    if (purchaseId > 0) {
        image = purchaseImage(s, associationId, purchaseId);
        if (!image)
            throw Refusal::error(kNoPurchase);
    }
    const MediaStore& media = req.context().media;
    if (const UploadedFile* picture = req.file(QStringLiteral("purchase"))) {
        // The upload is checked before it is stored and before the row is written, so a refused
        // picture leaves the expense as it was.
        if (!isAcceptablePng(picture->content))
            throw Refusal::warning(QStringLiteral("La imagen no es válida"));
        image = media.storePicture(Finances::kPurchaseFolder, QString::number(associationId), picture->content);
    }
    // A PurchaseId of zero or below means a new expense. The update leaves registered_by alone, so
    // it keeps naming whoever first recorded the expense.
    if (purchaseId > 0) {
        s.prepare("UPDATE purchases SET type_id = ?1, name = ?2, amount_cents = ?3, description = ?4,"
                  " purchase_date = ?5, payment_method = ?6, image = ?7 WHERE id = ?8 AND association_id = ?9")
            .bindAll(typeId, name, *cents, description, date.toString(Qt::ISODate), method, *image, purchaseId,
                associationId)
            .run();
        return Envelope::success(QStringLiteral("Se ha actualizado el egreso"));
    }
    s.prepare("INSERT INTO purchases (association_id, type_id, name, amount_cents, description, purchase_date,"
              " payment_method, image, registered_by) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)")
        .bindAll(associationId, typeId, name, *cents, description, date.toString(Qt::ISODate), method, *image,
            req.user()->id)
        .run();
    return Envelope::success(QStringLiteral("Se ha registrado el egreso"));
}

ResponseAPI deletePurchase(ApiRequest& req)
{
    auto s = req.db().session();
    const qint64 associationId = treasurersAssociation(req, s);
    const qint64 purchaseId = req.integer(QStringLiteral("PurchaseId"));
    // For a foreign id the delete would match no row and still be answered as a success; this
    // lookup turns that case into a refusal.
    if (!purchaseImage(s, associationId, purchaseId))
        throw Refusal::error(kNoPurchase);
    s.prepare("DELETE FROM purchases WHERE id = ?1 AND association_id = ?2").bindAll(purchaseId, associationId).run();
    return Envelope::success(QStringLiteral("Se ha eliminado el egreso"));
}

} // namespace

void addFinanceEndpoints(ApiRegistry& api)
{
    // idUser, AssociationId, period -> "Finances", "Types", "Deposits" (owner or area "Finances").
    api.add(QStringLiteral("GetPublicFinances"), Access::User, &getFinances);
    // idUser, AssociationId, period, Start, NumElements -> "Accounts": the debtors of those homes.
    api.add(QStringLiteral("GetReceivablesAccounts"), Access::User, &getReceivables);
    // Expense writes: "Finanzas" only.
    api.add(QStringLiteral("SavePurchase"), Access::User, &savePurchase);
    api.add(QStringLiteral("DeletePurchase"), Access::User, &deletePurchase);
}

} // namespace velmora::devserver
