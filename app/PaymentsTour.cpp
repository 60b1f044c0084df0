/*
 * Fills a PaymentsController with made-up charges so that its panels can be shown without a
 * server, and checks a month's switch in a live window. demoCharge and demoMonth build the data,
 * demoStatement loads it, and the detail, checkout, upload and history views build on that
 * statement by calling one another. The reminder form loads only reminders. paymentsVariants lists
 * the views by name, while tapMonthSwitchTwice works the real switches and reports the first
 * mismatch as text.
 */
#include "app/PaymentsTour.h"

#include "money/PaymentsController.h"
#include "time/Clock.h"

#include <QEventLoop>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace velmora {

namespace {

// A paid charge owes nothing and any other status leaves the whole amount pending, Partial
// included. Concept 1 alone carries discounts, one by percentage and one by amount, so both kinds
// appear.
PaymentUser demoCharge(int id, const char* name, int conceptId, int month, int year, double owed, const QString& status)
{
    PaymentUser c;
    c.Id = id;
    c.Name = QString::fromUtf8(name);
    c.IdPaymentAssociation = conceptId;
    c.MonthPay = month;
    c.YearPay = year;
    c.DayMonth = 10;
    c.Payment = owed;
    c.PendingAmountPayment = status == PaymentStatus::Pay ? 0 : owed;
    c.Status = status;
    if (conceptId == 1) {
        c.DiscountsPayment = { { 2, 10, DiscountType::Percentage }, { 6, 500, DiscountType::Amount } };
        c.DiscountsPayment.setPresent(true);
    }
    return c;
}

DetailPaymentsUser demoMonth(int month, int year, const QList<PaymentUser>& charges)
{
    DetailPaymentsUser m;
    m.Month = month;
    m.Year = year;
    // Charges already paid stay in the list but add nothing to the month's total: October's 1500
    // under Standby and 280 under Reject give 1780.
    for (const PaymentUser& c : charges)
        if (c.Status != PaymentStatus::Pay && c.Status != PaymentStatus::PayInitial)
            m.Amount += c.PendingAmountPayment;
    m.Payments = JsonList<PaymentUser>(charges);
    m.Payments.setPresent(true);
    return m;
}

void demoStatement(PaymentsController& screen)
{
    const int year = Clock::now().date().year();
    PaymentData data;
    data.PaymentsDetails = {
        demoMonth(9, year,
            { demoCharge(1, "Cuota de mantenimiento", 1, 9, year, 1500, PaymentStatus::Pay),
                demoCharge(2, "Agua", 2, 9, year, 320, PaymentStatus::Pay) }),
        demoMonth(10, year,
            { demoCharge(3, "Cuota de mantenimiento", 1, 10, year, 1500, PaymentStatus::Standby),
                demoCharge(4, "Agua", 2, 10, year, 280, PaymentStatus::Reject) }),
        demoMonth(11, year,
            { demoCharge(5, "Cuota de mantenimiento", 1, 11, year, 1500, PaymentStatus::NoPay),
                demoCharge(6, "Agua", 2, 11, year, 300, PaymentStatus::Partial) }),
        demoMonth(12, year,
            { demoCharge(7, "Cuota de mantenimiento", 1, 12, year, 1500, PaymentStatus::NoPay),
                demoCharge(8, "Fondo de reserva", 3, 12, year, 250, PaymentStatus::ChargePending) }),
    };
    // demoCharge has no parameter for these two fields, so they are set by index afterwards, on
    // December's reserve fund and October's rejected water charge.
    data.PaymentsDetails[3].Payments[1].Type = QStringLiteral("Unico");
    data.PaymentsDetails[1].Payments[1].Description = QStringLiteral("El comprobante no corresponde al monto");
    // The total follows the months' own sums: 0 for September, then 1780, 1800 and 1750, which
    // makes 5330. The same loop flattens the charges into one list.
    for (const DetailPaymentsUser& m : data.PaymentsDetails) {
        data.PendingAmount += m.Amount;
        data.PaymentsUser.append(m.Payments);
    }
    data.PendingPays = 5;
    screen.ShowStatement(data);
}

void demoDetail(PaymentsController& screen)
{
    demoStatement(screen);
    screen.SelectPaymentUser(1, 1);
}

void demoCheckout(PaymentsController& screen)
{
    demoStatement(screen);
    screen.SelectAllPaymentDetail(2, true);
    screen.SelectPaymentToCheckout(3, 0, true);
    screen.ui(QStringLiteral("pnlCheckoutList")).show();
}

void demoReminderForm(PaymentsController& screen)
{
    // Read once, so the date and the day of the month agree even if midnight passes in between.
    const QDateTime now = Clock::now();
    PaymentReminder rent;
    rent.Id = 1;
    rent.Concept = QStringLiteral("Renta del local");
    rent.Type = QStringLiteral("Mensual");
    rent.PaymentDate = QDateTime(now.date().addDays(7), QTime(0, 0));
    rent.DayOfMonth = now.date().addDays(7).day();
    PaymentReminder school = rent;
    school.Id = 2;
    school.Concept = QStringLiteral("Colegiatura");
    school.DayOfMonth = 1;
    screen.SetPanel(QStringLiteral("Reminders"));
    screen.FillReminders({ rent, school });
    screen.EditReminderHandled(0);
}

void demoUpload(PaymentsController& screen)
{
    demoCheckout(screen);
    screen.SetUploadPaymentHandled();
    QImage receipt(240, 320, QImage::Format_RGB32);
    receipt.fill(Qt::white);
    QPainter painter(&receipt);
    painter.fillRect(QRect(20, 20, 200, 24), QColor(0x1f, 0x5f, 0x8b));
    // Eight grey bars 26 pixels apart, their widths cycling through 120, 150 and 180, stand in for
    // lines of text.
    for (int line = 0; line < 8; ++line)
        painter.fillRect(QRect(20, 70 + line * 26, 120 + (line % 3) * 30, 10), QColor(0xb0, 0xbe, 0xc5));
    painter.end();
    screen.ui(QStringLiteral("currentImagePayment")).setPicture(receipt);
}

void demoHistory(PaymentsController& screen)
{
    demoDetail(screen);
    screen.SetPanel(QStringLiteral("History"));
    // Relies on demoDetail having loaded the statement: index 1 twice is October's rejected water
    // charge. A null entry gives an empty charge instead.
    PaymentUser first = screen.months()[1].charges.at(1) ? *screen.months()[1].charges.at(1) : PaymentUser {};
    first.Image = QStringLiteral("https://example.org/recibos/4.png");
    PaymentUser second = first;
    second.Name = QStringLiteral("Agua (comprobante rechazado)");
    screen.FillHistory({ first, second });
}

} // namespace

const QList<PaymentsVariant>& paymentsVariants()
{
    static const QList<PaymentsVariant> variants {
        { "Payments-Statement", demoStatement },
        { "Payments-Detail", demoDetail },
        { "Payments-Checkout", demoCheckout },
        { "Payments-ReminderForm", demoReminderForm },
        { "Payments-Upload", demoUpload },
        { "Payments-History", demoHistory },
    };
    return variants;
}

namespace {

void wait(int ms)
{
    // A nested loop keeps timers, bindings and animations running while the caller waits.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// List delegates hang from their list visually only: the search follows the visual tree.
QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

// What a tap on a switch does: it flips and says it was toggled by the user.
void tap(QQuickItem& control)
{
    // In Qt Quick Controls toggle() changes the state without emitting toggled(), so the second
    // call is what reaches the handlers.
    QMetaObject::invokeMethod(&control, "toggle");
    QMetaObject::invokeMethod(&control, "toggled");
    wait(50);
}

} // namespace

// Taps October's switch on and then off, and returns an empty string on success or a text saying
// which step failed. Each tap must give exactly one checkoutChanged although two charges change,
// and the rejected charge's own switch must follow the month's.
QString tapMonthSwitchTwice(QQuickWindow& window, PaymentsController& screen)
{
    demoStatement(screen);
    wait(400); // the panels' fades
    // October: a charge under review (no switch of its own) and a rejected one.
    auto* month = findItem(window.contentItem(), QStringLiteral("tglMonth_1"));
    auto* charge = findItem(window.contentItem(), QStringLiteral("tglPay_1_1"));
    if (!month || !charge)
        return QStringLiteral("no switch for October on screen");
    int refreshes = 0;
    QObject::connect(&screen, &PaymentsController::checkoutChanged, month, [&refreshes] { ++refreshes; });
    tap(*month);
    if (refreshes != 1 || screen.checkoutCount() != 2 || !charge->property("checked").toBool())
        return QStringLiteral("on: %1 refreshes, %2 charges").arg(refreshes).arg(screen.checkoutCount());
    tap(*month);
    if (refreshes != 2 || screen.checkoutCount() != 0 || charge->property("checked").toBool())
        return QStringLiteral("off: %1 refreshes, %2 charges").arg(refreshes).arg(screen.checkoutCount());
    return {};
}

} // namespace velmora
