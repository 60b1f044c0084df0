/*
 * Fills the finances screen with a made-up month of books and six months of chart figures. The
 * receivables and expense views both start from demoBooks, then change the widgets or open the
 * form they are about. Each view is registered through tourViewOn, which runs it only on a
 * FinancesController.
 */
#include "tours/FinancesTour.h"

#include "tours/PaymentsTour.h"

#include "money/FinancesController.h"
#include "time/Clock.h"
#include "tours/MoneyDemos.h"

#include <QColor>
#include <QImage>

namespace velmora {

namespace {

using FinancesDemo = DemoAccess<FinancesController>;

// The line holds a single movement with the same amount and concept, so its detail adds up to its
// total.
FinancialResult demoLine(const char* name, double amount)
{
    FinancialResult line;
    line.Concept = QString::fromUtf8(name);
    line.Amount = amount;
    FinancialDetail movement;
    movement.Id = 1;
    movement.Concept = line.Concept;
    movement.Amount = amount;
    movement.Description = QStringLiteral("Pago del mes");
    movement.Date = Clock::now();
    line.Detail = JsonList<FinancialDetail>({ movement });
    return line;
}

void demoBooks(FinancesController& screen)
{
    PublicFinances f;
    f.Pay = 9;
    f.NoPay = 3;
    f.CurrentAmount = 48250;
    f.PayAmount = 15750;
    f.NoPayAmount = 9000;
    // The two incomes add up to 13500 + 2250 = 15750, the same as PayAmount; change them together.
    f.In = JsonList<FinancialResult>({ demoLine("Cuota de mantenimiento", 13500), demoLine("Fondo de reserva", 2250) });
    f.Out = JsonList<FinancialResult>(
        { demoLine("Vigilancia", 4800), demoLine("Jardinería", 1800), demoLine("Electricidad", 1200) });
    AccountReceivaible dues;
    dues.Id = 1;
    dues.Account = QStringLiteral("Cuota de mantenimiento");
    AccountReceivaible reserve;
    reserve.Id = 2;
    reserve.Account = QStringLiteral("Fondo de reserva");
    f.AccountsReceivables = JsonList<AccountReceivaible>({ dues, reserve });
    screen.Fill(f);
    // Oldest month first. The last pair matches the books above: 15750 received and 4800 + 1800 +
    // 1200 = 7800 spent.
    const double incomes[] = { 12000, 13500, 10500, 15000, 12750, 15750 };
    const double expenses[] = { 9800, 7800, 10000, 7800, 9900, 7800 };
    const QDate opening = FinancesDemo::openingMonth(screen);
    // The chart's months end at the opening month: back = 5 takes index 0, and back = 0 takes
    // index 5. The arrays hold six values, so kChartMonths may not exceed 6.
    for (int back = FinancesController::kChartMonths - 1; back >= 0; --back)
        screen.RecordChartMonth(opening.addMonths(-back), incomes[5 - back], expenses[5 - back]);
}

// The receivables retrieval under way: the second of three pages asked for.
void demoReceivables(FinancesController& screen)
{
    demoBooks(screen);
    screen.ui(QStringLiteral("btnReceivables")).setEnabled(false);
    screen.ui(QStringLiteral("btnReceivables")).setText(QStringLiteral("5 de 12"));
    screen.ui(QStringLiteral("pgbReceivables")).show();
    // The same 5 of 12 as the button's text, about 0.42. Written as 5.0 because 5 / 12 in integers
    // would be 0.
    screen.ui(QStringLiteral("pgbReceivables")).setValue(5.0 / 12);
}

// A treasurer correcting an expense: the form on its kind, its payment method and its receipt.
void demoEditExpense(FinancesController& screen)
{
    demoBooks(screen);
    FinancesDemo::purchaseKinds(screen) = { { 1, QStringLiteral("Vigilancia"), QString() },
        { 2, QStringLiteral("Jardinería"), QString() }, { 3, QStringLiteral("Electricidad"), QString() } };
    // Position 1 is the gardening expense that demoBooks put second, so the books have to be
    // filled first and their order matters.
    FinancialResult garden = FinancesDemo::finances(screen).Out.at(1);
    garden.Detail[0].PaymentMethod = QStringLiteral("Cheque");
    garden.Detail[0].Concept = QStringLiteral("Poda de los jardines");
    // The same changed record goes to the detail and, through its only movement, to the form, so
    // both show the cheque and the new concept.
    screen.ViewDetailPayment(garden, QStringLiteral("Out"));
    screen.EditPurchase(garden.Detail.first());
    screen.ui(QStringLiteral("imgPurchaseStored")).setPicture(demoPaper(QColor(0x2e, 0x7d, 0x32)));
}

} // namespace

QList<TourView> financesTourViews()
{
    const QString screen = QStringLiteral("Finances");
    return {
        tourViewOn(screen, QStringLiteral("Finances-Charts"), demoBooks),
        tourViewOn(screen, QStringLiteral("Finances-Receivables"), demoReceivables),
        tourViewOn(screen, QStringLiteral("Finances-EditExpense"), demoEditExpense),
    };
}

} // namespace velmora
