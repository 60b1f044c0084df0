// A resident with many charges: filling a statement of 24 months of 10 charges each into its
// lists, and refreshing a checkout of 100 selected charges with its discount. Each is timed
// over many runs; the medians are reported as fractions of one 60 Hz frame (16.7 ms), the
// budget being under one frame each.

#include "RecordingSceneHost.h"
#include "TestEnvironment.h"

#include "money/PaymentsController.h"
#include "state/AppDataConfig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace velmora;

namespace {

// An odd number, so that the median is a run that really took place: index 15 of 31, with 15 runs
// on either side.
constexpr int kRuns = 31;
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kMonths = 24;
constexpr int kChargesPerMonth = 10;

// Builds 24 * 10 = 240 unpaid charges with fixed values, so every run and every build measures the
// same data. The totals are summed from the charges: each month comes to 10 * 1000 + 37.5 * 45 =
// 11687.5.
PaymentData bigStatement()
{
    static const QString statuses[] = { QStringLiteral("NoPay"), QStringLiteral("ChargePending"),
        QStringLiteral("Partial"), QStringLiteral("Reject"), QStringLiteral("Standby") };
    PaymentData data;
    data.PaymentsDetails.setPresent(true);
    for (int m = 0; m < kMonths; ++m) {
        DetailPaymentsUser month;
        // Months run from 1/2025 for m = 0 to 12/2026 for m = 23.
        month.Month = m % 12 + 1;
        month.Year = 2025 + m / 12;
        month.Payments.setPresent(true);
        for (int c = 0; c < kChargesPerMonth; ++c) {
            PaymentUser charge;
            // Unique across the statement, from 1 to 240: month 2, charge 3 gets 24.
            charge.Id = m * kChargesPerMonth + c + 1;
            charge.Name = QStringLiteral("Concepto %1").arg(c + 1);
            // Ten charges over five statuses put each status twice in every month, starting one
            // further along each month.
            charge.Status = statuses[(m + c) % 5];
            charge.Payment = 1000 + 37.5 * c;
            charge.PendingAmountPayment = charge.Payment;
            charge.DayMonth = 10;
            charge.MonthPay = month.Month;
            charge.YearPay = month.Year;
            charge.IdPaymentAssociation = c + 1;
            charge.DiscountsPayment = { { 12, 5, QStringLiteral("Porcentaje") }, { 6, 300, QStringLiteral("Monto") },
                { 3, 2, QStringLiteral("Porcentaje") } };
            charge.DiscountsPayment.setPresent(true);
            month.Payments.append(charge);
            month.Amount += charge.PendingAmountPayment;
        }
        data.PendingAmount += month.Amount;
        data.PaymentsDetails.append(month);
    }
    data.PendingPays = kMonths * kChargesPerMonth;
    return data;
}

// Sorts its own copy and needs at least one value.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The verdict is only printed; going over the budget does not change the exit code.
void report(const char* what, double ms)
{
    const double frames = ms / kFrameMs;
    std::printf(
        "%-52s median %7.3f ms = %.3f of a frame (budget 1) %s\n", what, ms, frames, frames < 1 ? "ok" : "OVER");
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QGuiApplication is constructed, as that is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    test::freshRun();
    test::RecordingSceneHost host(QStringLiteral("Payments"));
    AppDataConfig::Instance()->UrlServer = QStringLiteral("http://127.0.0.1:9/api/Mobile/");
    test::logInAs(1, 1, {});
    const PaymentData data = bigStatement();

    PaymentsController screen;
    host.controller = &screen;
    std::vector<double> fill;
    std::vector<double> checkout;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        screen.ShowStatement(data);
        fill.push_back(double(clock.nsecsElapsed()) / 1e6);

        // Selects the first ten months, 10 * 10 = 100 charges. It sits between the two timings so
        // that the cost of selecting counts in neither.
        for (int month = 0; month < 10; ++month)
            screen.SelectAllPaymentDetail(month, true);
        clock.restart();
        screen.RefreshCheckout();
        checkout.push_back(double(clock.nsecsElapsed()) / 1e6);
        // No event loop runs here, so objects released with deleteLater would pile up from run to
        // run. They are deleted after both times are taken.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The count is read from the screen after the last run, which shows whether the checkout
    // really held the 100 charges named below.
    std::printf("bench_payments: %d runs; a checkout of %d charges\n", kRuns, screen.checkoutCount());
    report("filling 24 months x 10 charges into the statement", median(fill));
    report("refreshing a checkout of 100 charges with discount", median(checkout));
    return 0;
}
