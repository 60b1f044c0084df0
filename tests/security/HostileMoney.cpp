// The money screens' own calls: the resident's statement and receipts, reminders, and the
// staff's validation, custom payments, service readings and the association's books.

#include "HostileCalls.h"

#include "TestDoubles.h"

#include "money/FinancesController.h"
#include "money/PaymentsController.h"
#include "time/Clock.h"
#include "tours/MoneyDemos.h"

namespace velmora::test::hostile {

namespace {

using PaymentsDemo = DemoAccess<PaymentsController>;
using FinancesDemo = DemoAccess<FinancesController>;

// The Finances rows run under this account; the Payments rows below use kResident or kAdmin
// instead.
const QString kTreasurer = QStringLiteral("tesorero@velmora.test");

// The first charge of a statement that is still owed: its month and row; -1 when none is.
std::pair<int, int> firstOwed(const std::vector<StatementMonth>& months)
{
    for (int m = 0; m < int(months.size()); ++m) {
        for (int r = 0; r < int(months[size_t(m)].charges.size()); ++r) {
            if (months[size_t(m)].charges.at(r)->Status == QLatin1String("NoPay"))
                return { m, r };
        }
    }
    return { -1, -1 };
}

// A charge of the resident's, where the demo data shows none.
PaymentUser aCharge()
{
    // Used when firstCharge() finds nothing, so the validation and service rows still have a
    // record to send. Month 1 of the current Clock year is a real period on whatever day the test
    // runs.
    PaymentUser charge;
    charge.Id = 1;
    charge.MonthPay = 1;
    charge.YearPay = Clock::now().date().year();
    return charge;
}

// Passes over months without charges: with 0, 0 and 2 charges, the third month's first one is
// returned. The result is a copy, so it stays usable if a later answer replaces the statement it
// came from; nullopt means no month holds a charge.
std::optional<PaymentUser> firstCharge(const std::vector<StatementMonth>& months)
{
    for (const StatementMonth& month : months) {
        if (!month.charges.isEmpty())
            return *month.charges.first();
    }
    return std::nullopt;
}

// The checkout holds the statement's first charge.
void pickCharge(PaymentsController& s)
{
    // The checkout gets its own copy in a new shared pointer, so changing it leaves the
    // statement's record alone. With no charge at all the list keeps whatever it held.
    if (const auto charge = firstCharge(s.months()))
        s.listPaymentCheckout = { std::make_shared<PaymentUser>(*charge) };
}

// The staff's list of residents, then the statement of its first resident.
void openFirstResident(PaymentsController& s)
{
    s.ViewValidatePayment();
}
// Row 0 needs the residents that openFirstResident() asks for, so rows that work on a statement
// pass this as a further step instead of doing both in one go.
void pickFirstResident(PaymentsController& s)
{
    s.SelectUser(0);
}

} // namespace

QList<Call> moneyCalls()
{
    QList<Call> calls;
    // The resident's statement.
    calls.append({ "UploadImagePayment", QStringLiteral("Payments"), kResident, {},
        on<PaymentsController>([](PaymentsController& s) {
            // Charge and picture have to be in place before the handler runs, because
            // UploadPaymentHandled() takes no arguments and works from the screen's state.
            pickCharge(s);
            s.ui(QStringLiteral("currentImagePayment")).setPicture(aPhoto(Qt::darkGreen));
            s.UploadPaymentHandled();
        }),
        true });
    calls.append({ "GetPartialPayments", QStringLiteral("Payments"), kResident,
        on<PaymentsController>([](PaymentsController& s) { s.ViewPartialUser(); }),
        on<PaymentsController>([](PaymentsController& s) {
            s.ui(QStringLiteral("txtAmountPartial")).setText(QStringLiteral("500"));
            s.GetPartialPaymentsHandled();
        }) });
    calls.append({ "GetPaymentHistory", QStringLiteral("Payments"), kResident, {},
        on<PaymentsController>([](PaymentsController& s) {
            // Without a charge there is no Id to ask for, and the step then does nothing.
            if (const auto charge = firstCharge(s.months()))
                s.GetPaymentHistory(charge->Id);
        }) });
    calls.append({ "UpdateStatusPayment", QStringLiteral("Payments"), kResident, {},
        on<PaymentsController>([](PaymentsController& s) {
            // Calls UploadPayment() directly with a status, so this row sets up neither the
            // checkout nor a picture, unlike UploadImagePayment.
            if (const auto charge = firstCharge(s.months()))
                s.UploadPayment(*charge, QStringLiteral("Standby"));
        }),
        true });
    calls.append({ "GetReminderPayment", QStringLiteral("Payments"), kResident,
        on<PaymentsController>([](PaymentsController& s) { s.ViewReminders(); }),
        on<PaymentsController>([](PaymentsController& s) { s.GetRemminders(); }) });
    calls.append({ "SaveReminderPayment", QStringLiteral("Payments"), kResident,
        on<PaymentsController>([](PaymentsController& s) { s.ViewReminders(); }),
        on<PaymentsController>([](PaymentsController& s) {
            PaymentReminder reminder;
            reminder.Concept = QStringLiteral("Cuota");
            // Counted from Clock rather than the system date, so a manual time moves it too: on 25
            // December it falls on 4 January, at midnight.
            reminder.PaymentDate = QDateTime(Clock::now().date().addDays(10), QTime(0, 0));
            reminder.Type = QStringLiteral("Monthly");
            s.SaveReminder(reminder);
        }),
        true });
    // The staff's validation of payments.
    calls.append({ "GetUsersVigilant", QStringLiteral("Payments"), kAdmin, on<PaymentsController>(openFirstResident),
        on<PaymentsController>([](PaymentsController& s) { s.GetUsersValidation(); }), false, false,
        QStringLiteral("GetUsersVigilant@Payments validation") });
    // The last string gives the row a name of its own: GetAllDetailPayments on Payments also
    // occurs among the screen loads and the service readings, and endpoint plus screen would not
    // tell them apart.
    calls.append(
        { "GetAllDetailPayments", QStringLiteral("Payments"), kAdmin, on<PaymentsController>(openFirstResident),
            on<PaymentsController>([](PaymentsController& s) { s.SelectUser(0); }), false, false,
            QStringLiteral("GetAllDetailPayments@Payments validation") });
    calls.append({ "UpdateValidatedPayment", QStringLiteral("Payments"), kAdmin,
        on<PaymentsController>(openFirstResident), on<PaymentsController>([](PaymentsController& s) {
            // The checkout is filled directly through PaymentsDemo instead of by choosing rows,
            // with aCharge() when the resident's statement shows none, so
            // RegisterPaymentValidated() finds exactly one entry in it.
            PaymentsDemo::validationCheckout(s)
                = { std::make_shared<PaymentUser>(firstCharge(s.monthsValidate()).value_or(aCharge())) };
            s.RegisterPaymentValidated();
        }),
        true, false, QString(), {}, on<PaymentsController>(pickFirstResident) });
    calls.append({ "GetPartialPayments", QStringLiteral("Payments"), kAdmin, on<PaymentsController>(openFirstResident),
        on<PaymentsController>([](PaymentsController& s) {
            // The validation side has its own amount field and handler; the resident's row above
            // uses txtAmountPartial. The view is opened before the amount is typed, as in real
            // use.
            s.ViewPartialValidation();
            s.ui(QStringLiteral("txtAmountPartialValidation")).setText(QStringLiteral("500"));
            s.GetPartialPaymentsValidationHandled();
        }),
        false, false, QStringLiteral("GetPartialPayments@Payments validation"), {},
        on<PaymentsController>(pickFirstResident) });
    calls.append({ "UpdateStatusPaymentValidation", QStringLiteral("Payments"), kAdmin,
        on<PaymentsController>(openFirstResident), on<PaymentsController>([](PaymentsController& s) {
            // Falls back to a blank PaymentUser, not to aCharge(), so without a charge the handler
            // works on a default record.
            s.currentPaymentImageValidation = firstCharge(s.monthsValidate()).value_or(PaymentUser());
            s.ValidateImagePaymentHandled();
        }),
        true, false, QString(), {}, on<PaymentsController>(pickFirstResident) });
    // Custom payments.
    calls.append({ "GetCustomPayments", QStringLiteral("Payments"), kAdmin, on<PaymentsController>(openFirstResident),
        on<PaymentsController>([](PaymentsController& s) { s.ViewCustomPayments(); }), false, false, QString(), {},
        on<PaymentsController>(pickFirstResident) });
    calls.append({ "SaveCustomPayment", QStringLiteral("Payments"), kAdmin, on<PaymentsController>(openFirstResident),
        on<PaymentsController>([](PaymentsController& s) {
            s.ui(QStringLiteral("txtCustomPaymentAmount")).setText(QStringLiteral("250"));
            // The type field takes a name, so it is copied from the loaded list rather than
            // written out; with an empty list the field stays as it was.
            if (!s.listCustomPaymentsAssoc.isEmpty())
                s.ui(QStringLiteral("dplCustomPaymentType")).setText(s.listCustomPaymentsAssoc.first().Name);
            // One month ahead of Clock's today. QDate::addMonths() keeps to the month's length, so
            // 31 January gives the last day of February.
            s.customDate().SetCustomDate(Clock::now().date().addMonths(1));
            s.SaveCustomPaymentHandled();
        }),
        true, false, QString(), {}, on<PaymentsController>([](PaymentsController& s) {
            // Picks the resident before opening the custom payments, which are those of the chosen
            // resident.
            s.SelectUser(0);
            s.ViewCustomPayments();
        }) });
    calls.append({ "DeleteCustomPayment", QStringLiteral("Payments"), kAdmin, on<PaymentsController>(openFirstResident),
        on<PaymentsController>([](PaymentsController& s) {
            PaymentUser entry;
            entry.Id = 1;
            // record() gives null when row 0 has no payment behind it, and the entry then keeps Id
            // 1. The record is copied, so the delete call doesn't hold a pointer into a list that
            // a reload may rebuild.
            if (const PaymentUser* shown = s.customPayments().record<PaymentUser>(0))
                entry = *shown;
            // Home and resident are optional values; blank records take their place when unset, so
            // the call can still be made.
            s.DeleteCustomPayment(PaymentsDemo::residentHome(s).value_or(NeighborProperty()),
                PaymentsDemo::resident(s).value_or(ProfileUserNeighbor()), entry);
        }),
        true, false, QString(), {}, on<PaymentsController>([](PaymentsController& s) {
            s.SelectUser(0);
            s.ViewCustomPayments();
        }) });
    // Service readings.
    calls.append({ "GetUsersVigilant", QStringLiteral("Payments"), kAdmin,
        on<PaymentsController>([](PaymentsController& s) { s.ViewServices(); }),
        on<PaymentsController>([](PaymentsController& s) { s.GetUsersServices(); }), false, false,
        QStringLiteral("GetUsersVigilant@Payments services") });
    calls.append({ "GetAllDetailPayments", QStringLiteral("Payments"), kAdmin,
        on<PaymentsController>([](PaymentsController& s) { s.ViewServices(); }),
        on<PaymentsController>([](PaymentsController& s) { s.SelectUserServices(0); }), false, false,
        QStringLiteral("GetAllDetailPayments@Payments services") });
    calls.append({ "UploadRegisterService", QStringLiteral("Payments"), kAdmin,
        on<PaymentsController>([](PaymentsController& s) { s.ViewServices(); }),
        on<PaymentsController>([](PaymentsController& s) {
            // The charge is selected before the reading and the amount are typed, since the
            // handler takes no argument and has to know which charge the reading is for. aCharge()
            // steps in when the statement is empty.
            s.SelectPaymentUserService(firstCharge(s.monthsServices()).value_or(aCharge()));
            s.ui(QStringLiteral("txtCurrentService")).setText(QStringLiteral("1234"));
            s.ui(QStringLiteral("txtAmountPayService")).setText(QStringLiteral("320"));
            s.SaveRegisterServiceHandled();
        }),
        true, false, QString(), {}, on<PaymentsController>([](PaymentsController& s) { s.SelectUserServices(0); }) });
    // The association's books.
    calls.append({ "GetPublicFinances", QStringLiteral("Finances"), kTreasurer, {},
        on<FinancesController>([](FinancesController& s) { s.GetPublicFinances(Clock::now().date().addMonths(-1)); }),
        false, false, QStringLiteral("GetPublicFinances@Finances another month") });
    calls.append({ "SavePurchase", QStringLiteral("Finances"), kTreasurer, {},
        on<FinancesController>([](FinancesController& s) {
            s.ViewNewPurchase();
            s.ui(QStringLiteral("txtAmount")).setText(QStringLiteral("350.5"));
            s.ui(QStringLiteral("txtName")).setText(QStringLiteral("Recibo de luz"));
            s.ui(QStringLiteral("txtDescription")).setText(QStringLiteral("Alumbrado"));
            if (!FinancesDemo::purchaseKinds(s).isEmpty())
                s.ui(QStringLiteral("dplConcept")).setText(FinancesDemo::purchaseKinds(s).first().Name);
            // The date goes in as text, day first: 5 March 2026 is typed as 05/03/2026.
            s.ui(QStringLiteral("txtDatePurchase")).setText(Clock::now().date().toString(QStringLiteral("dd/MM/yyyy")));
            s.SavePurchaseHandled();
        }),
        true });
    calls.append(
        { "DeletePurchase", QStringLiteral("Finances"), kTreasurer, on<FinancesController>([](FinancesController& s) {
             // DeletePurchaseHandled() takes no purchase, so this step has to make one current:
             // the detail at index 0 on the "Out" side is opened, then its row 0 is put up for
             // editing.
             s.ViewDetailPayment(0, QStringLiteral("Out"));
             s.EditPurchase(0);
         }),
            on<FinancesController>([](FinancesController& s) { s.DeletePurchaseHandled(); }), true });
    calls.append({ "GetReceivablesAccounts", QStringLiteral("Finances"), kTreasurer, {},
        on<FinancesController>([](FinancesController& s) {
            // A failed run leaves the button disabled until the screen opens again.
            s.ui(QStringLiteral("btnReceivables")).setEnabled(true);
            s.GetReceivablesAccountsHandled();
        }) });
    return calls;
}

} // namespace velmora::test::hostile
