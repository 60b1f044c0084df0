// The finances screen's expense form and the page-by-page retrieval of the accounts receivable.

#include "money/FinancesController.h"

#include "money/PaymentsShared.h"
#include "money/records/PaymentRules.h"
#include "net/Completion.h"
#include "text/DisplayText.h"
#include "ui/UtilsCommon.h"

namespace velmora {

namespace R = PaymentRules;
using namespace payments;

namespace {

const QString kNewPurchaseTitle = QStringLiteral("Nuevo egreso");
const QString kDeletePurchaseTitle = QStringLiteral("Eliminar egreso");
const QString kReceivablesTitle = QStringLiteral("Cuentas por cobrar");

// The names keep the order of the kinds. SavePurchaseHandled finds the kind again by this text, so
// it must be shown unchanged.
QStringList kindNames(const QList<PurchaseAssocType>& kinds)
{
    QStringList names;
    for (const PurchaseAssocType& kind : kinds)
        names.append(kind.Name);
    return names;
}

} // namespace

void FinancesController::ViewNewPurchase()
{
    // There is no stored expense to delete yet; EditPurchase shows the button again, since both
    // sections share one panel.
    ui(S("btnDeletePurchase")).hide();
    Widget& kinds = ui(S("dplConcept"));
    kinds.setOptions(kindNames(TypesPurchaces));
    kinds.setIndex(-1);
    kinds.setText(S("Concepto"));
    for (const char* input : { "txtAmount", "txtName", "txtDescription" })
        ui(QString::fromLatin1(input)).setText(QString());
    // A new expense starts without a receipt: the previous expense's picture would otherwise be
    // sent with it.
    ui(S("imgPurchase")).setPicture(QImage());
    ui(S("imgPurchaseStored")).setPicture(QImage());
    // Entering this section drops any movement left from an earlier correction, so saving sends
    // PurchaseId 0.
    SetPanel(S("NewPurchase"));
}

void FinancesController::EditPurchase(int row)
{
    if (row < 0 || row >= m_detailMovements.size())
        return;
    // The button's enabled state is the permission itself: ViewDetailPayment sets it for a
    // treasurer and a stored expense.
    const Widget& edit = m_details.item(row)(S("btnEdit"));
    if (!edit.enabled())
        return;
    // Must come before the receipt is copied below, because this call empties the stored picture.
    EditPurchase(m_detailMovements.at(row));
    // The receipt the detail has already downloaded shows at once.
    if (const Widget& receipt = m_details.item(row)(S("Image")); receipt.hasPicture())
        ui(S("imgPurchaseStored")).setPicture(receipt.picture());
}

void FinancesController::EditPurchase(const FinancialDetail& movement)
{
    ui(S("btnDeletePurchase")).show();
    // The options come first, since ShowKind looks the kind up among them.
    ui(S("dplConcept")).setOptions(kindNames(TypesPurchaces));
    ShowKind(m_detailKind);
    ShowPaymentMethod(movement.PaymentMethod);
    // Its presence turns the next save into a correction and gives the delete its Id. It is set
    // before SetPanel, and the EditPurchase section does not clear it.
    currentFinancialDetail = movement;
    ui(S("txtAmount")).setText(R::PlainNumberText(movement.Amount));
    ui(S("txtDescription")).setText(movement.Description);
    ui(S("txtName")).setText(movement.Concept);
    ui(S("txtDatePurchase")).setText(movement.Date.toString(S("dd/MM/yyyy")));
    // The expense keeps the receipt it has unless a new picture is picked: that one is shown,
    // not sent again.
    ui(S("imgPurchase")).setPicture(QImage());
    Widget& stored = ui(S("imgPurchaseStored"));
    stored.setPicture(QImage());
    if (!movement.Image.isEmpty())
        UtilsCommon::Instance()->GetTextureWWW(movement.Image, &stored);
    SetPanel(S("EditPurchase"));
}

void FinancesController::ShowKind(const QString& kind)
{
    Widget& kinds = ui(S("dplConcept"));
    // An empty or unlisted kind gives -1 and the "Concepto" text, so one must be chosen before
    // saving. It is not added to the options, because a save needs the Id held in TypesPurchaces.
    const qsizetype at = kind.isEmpty() ? -1 : kinds.options().indexOf(kind);
    kinds.setIndex(int(at));
    kinds.setText(at < 0 ? S("Concepto") : kind);
}

void FinancesController::ShowPaymentMethod(const QString& method)
{
    if (method.isEmpty())
        return; // not told: the list keeps what it shows
    Widget& methods = ui(S("dplPaymentMethod"));
    QStringList options = methods.options();
    // A method outside the list is appended so that the correction keeps it: with four options it
    // becomes index 4.
    if (!options.contains(method)) {
        options.append(method);
        methods.setOptions(options);
    }
    methods.setIndex(int(options.indexOf(method)));
    methods.setText(method);
}

void FinancesController::SavePurchaseHandled()
{
    const QString amountText = ui(S("txtAmount")).text().trimmed();
    const QString name = ui(S("txtName")).text().trimmed();
    const QString description = ui(S("txtDescription")).text().trimmed();
    const QString kindText = ui(S("dplConcept")).text();
    const auto amount = R::ReadAmount(amountText);
    if (amountText.isEmpty() || name.isEmpty() || description.isEmpty() || kindText == QLatin1String("Concepto")
        || !amount) {
        ShowAlert(kNewPurchaseTitle, S("Revisa los campos del formulario"), 1);
        return;
    }
    // The text must fit the pattern and be a real day, so 31/02/2024 is refused. The server gets
    // the other order: 05/03/2024 goes out as 2024-03-05.
    const QDate date = QDate::fromString(ui(S("txtDatePurchase")).text().trimmed(), S("dd/MM/yyyy"));
    if (!date.isValid()) {
        ShowAlert(kNewPurchaseTitle, S("La fecha de egreso es incorrecta"), 1);
        return;
    }
    // The form holds a name, but the server is sent an Id. If two kinds share a name, the later
    // one is taken.
    std::optional<PurchaseAssocType> kind;
    for (const PurchaseAssocType& candidate : std::as_const(TypesPurchaces))
        if (candidate.Name == kindText)
            kind = candidate;
    if (!kind) {
        ShowAlert(kNewPurchaseTitle, S("Selecciona un concepto de egreso"), 1);
        return;
    }
    PlayHeaders(false);
    // Read now and carried into the answer's handler, because the kept movement may be cleared
    // before the answer arrives.
    const bool edited = currentFinancialDetail.has_value();
    ShowLoader(QString());
    Form form;
    addUserAndAssociation(form);
    form.AddField(S("Name"), name);
    form.AddField(S("Amount"), R::PlainNumberText(*amount));
    form.AddField(S("Description"), description);
    form.AddField(S("DatePurchase"), date.toString(S("yyyy-MM-dd")));
    form.AddField(S("ConceptId"), kind->Id);
    form.AddField(S("PurchaseId"), edited ? currentFinancialDetail->Id : 0);
    form.AddField(S("PaymentMethod"), ui(S("dplPaymentMethod")).text());
    // This widget holds a newly picked picture only; a receipt already stored sits in
    // imgPurchaseStored and is not sent.
    const Widget& picture = ui(S("imgPurchase"));
    if (picture.hasPicture())
        form.AddPicture(S("purchase"), picture.picture(), S("purchase.png"));
    ServerConnect::Instance()->Post(S("SavePurchase"), form, this, [this, edited](const RequestResult& result) {
        if (AnswerCheck::Refusal(this, kNewPurchaseTitle)(result))
            AfterPurchaseSaved(edited);
    });
}

void FinancesController::DeletePurchaseHandled()
{
    if (!currentFinancialDetail)
        return;
    ShowLoader(QString());
    Form form;
    addUserAndAssociation(form);
    form.AddField(S("PurchaseId"), currentFinancialDetail->Id);
    ServerConnect::Instance()->Post(S("DeletePurchase"), form, this, [this](const RequestResult& result) {
        // Deleting starts from the correction form, so it returns two sections, as a saved
        // correction does.
        if (AnswerCheck::Refusal(this, kDeletePurchaseTitle)(result))
            AfterPurchaseSaved(true);
    });
}

void FinancesController::AfterPurchaseSaved(bool edited)
{
    GetPublicFinances(openingMonth);
    Return();
    // A new expense is one step from Main. A correction is two: the first Return reaches the
    // detail, whose rows still show the old movement, and the second reaches Main.
    if (edited)
        Return();
}

// ---- accounts receivable, page by page

void FinancesController::GetReceivablesAccountsHandled()
{
    Widget& button = ui(S("btnReceivables"));
    if (!button.enabled())
        return; // one retrieval at a time
    button.setEnabled(false);
    // Starts from the month's answer and not from listAccounts, which holds the sums of an earlier
    // run; starting there would count those debtors twice.
    m_runAccounts = finances.AccountsReceivables;
    currentProgress = 0;
    ui(S("pgbReceivables")).show();
    ui(S("pgbReceivables")).setValue(0);
    // With no homes there is no page to ask for, so the run finishes at once and frees the button.
    if (totProperties <= 0) {
        FinishReceivables();
        return;
    }
    RequestReceivablesPage();
}

void FinancesController::RequestReceivablesPage()
{
    ui(S("btnReceivables")).setText(QStringLiteral("%1 de %2").arg(currentProgress).arg(totProperties));
    ui(S("pgbReceivables")).setValue(totProperties > 0 ? double(currentProgress) / totProperties : 0);
    Form form;
    addUserAndAssociation(form);
    form.AddField(S("period"), openingMonth.toString(S("yyyy-MM-dd")));
    // Start is a count of homes already covered. For 12 homes in steps of 5, the requests start at
    // 0, 5 and 10; the next value, 15, ends the run.
    form.AddField(S("Start"), currentProgress);
    form.AddField(S("NumElements"), propertiesStep);
    ServerConnect::Instance()->Post(
        S("GetReceivablesAccounts"), form, this, [this](const RequestResult& result) { ShowReceivablesPage(result); });
}

void FinancesController::ShowReceivablesPage(const RequestResult& result)
{
    const auto envelope = AnswerCheck::Refusal(this, kReceivablesTitle)(result);
    if (!envelope)
        return; // the run ends; the button stays disabled until the screen opens again
    // A page without data adds nothing but still counts, and the run goes on to the next homes.
    if (!envelope->Data.isEmpty()) {
        const auto received = envelope->Decode<JsonList<AccountReceivaible>>(envelope->Data.first().Name);
        if (!received)
            return; // an answer that does not fit ends the run like a refusal (logged)
        for (const AccountReceivaible& page : *received) {
            for (AccountReceivaible& account : m_runAccounts) {
                // Pages are matched to accounts by Id; an account that the month's answer did not
                // list is left out. Debtors and amounts pile up, so pages of 300 and 200 add 500
                // to the starting amount.
                if (account.Id != page.Id)
                    continue;
                account.Debtors.append(page.Debtors);
                account.Amount += page.Amount;
            }
        }
    }
    currentProgress += propertiesStep;
    if (currentProgress < totProperties)
        RequestReceivablesPage();
    else
        FinishReceivables();
}

void FinancesController::FinishReceivables()
{
    // The results replace the shown accounts only here, at the end, so a run that stops midway
    // leaves the table as it was.
    listAccounts = m_runAccounts;
    m_accounts.clear();
    for (const AccountReceivaible& account : std::as_const(listAccounts)) {
        // The rows are rebuilt with the new records so that ViewDetailAccount finds the gathered
        // debtors.
        ViewState& item = m_accounts.append(account);
        item(S("Account")).setText(account.Account);
        item(S("Amount")).setText(display::SpacedAmount(account.Amount));
    }
    LayOut();
    Widget& button = ui(S("btnReceivables"));
    button.setEnabled(true);
    currentProgress = 0;
    button.setText(S("Obtener info"));
    ui(S("pgbReceivables")).setValue(1);
    ui(S("pgbReceivables")).hide();
}

} // namespace velmora
