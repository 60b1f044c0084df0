/*
 * Fills the payments screen with made-up statements, residents and receipts for the tour, and runs
 * three checks that work the window's own items. The fillers build on each other: the checkout
 * starts from the statement, the upload from the checkout, the cropper from the upload, and most
 * staff views from a picked resident. They address charges by position, month first and then
 * charge, so the order of the demo statement matters to the other fillers and to the checks. A
 * check returns an empty string when it passes and otherwise one line saying what it found.
 */
#include "tours/PaymentsTour.h"

#include "money/PaymentsController.h"
#include "money/records/PaymentRules.h"
#include "time/Clock.h"
#include "tours/MoneyDemos.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace velmora {

// A white page with a coloured band and eight grey bars standing for text. The bars' widths cycle
// through 120, 150 and 180 px; the last one starts at 70 + 7 * 26 = 252 and ends at 262, inside
// the page's 320.
QImage demoPaper(QColor header)
{
    QImage paper(240, 320, QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.fillRect(QRect(20, 20, 200, 24), header);
    for (int line = 0; line < 8; ++line)
        painter.fillRect(QRect(20, 70 + line * 26, 120 + (line % 3) * 30, 10), QColor(0xb0, 0xbe, 0xc5));
    return paper;
}

namespace {

using PaymentsDemo = DemoAccess<PaymentsController>;

// A paid charge has nothing pending; with any other status the whole of `owed` is pending, a
// partial one included. Only concept 1 carries discounts, one by percentage and one by amount.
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

// The month's amount adds up what is pending on the charges that `PaymentRules::IsPayable`
// accepts; the others are still listed. The sum uses the pending amount and not the price, so a
// paid charge could add only 0.
DetailPaymentsUser demoMonth(int month, int year, const QList<PaymentUser>& charges)
{
    DetailPaymentsUser m;
    m.Month = month;
    m.Year = year;
    for (const PaymentUser& c : charges)
        if (PaymentRules::IsPayable(c))
            m.Amount += c.PendingAmountPayment;
    m.Payments = JsonList<PaymentUser>(charges);
    m.Payments.setPresent(true);
    return m;
}

// Four months of the current year, so index 0 is September and 3 is December. The charges' ids run
// from 1 to 8 in the same order, and between them they show seven different situations or concepts
// to draw.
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
    // Both changes come before the loop that copies the charges into the flat list, so the month's
    // list and the flat one agree. The second gives October's rejected water charge its reason,
    // which the detail view then has to show.
    data.PaymentsDetails[3].Payments[1].Type = QStringLiteral("Unico");
    data.PaymentsDetails[1].Payments[1].Description = QStringLiteral("El comprobante no corresponde al monto");
    for (const DetailPaymentsUser& m : data.PaymentsDetails) {
        data.PendingAmount += m.Amount;
        data.PaymentsUser.append(m.Payments);
    }
    // Charges 4 to 8, those neither paid nor under review. The number is written by hand and has
    // to follow any change to the charges above.
    data.PendingPays = 5;
    // Last year's last two months still owed: the line that opens that year.
    data.PendingAmountPreviousYears = 3500;
    data.OldestPendingYear = year - 1;
    // The earlier years' debt belongs to none of the four months, so the loop has not counted it
    // and it is added here.
    data.PendingAmount += data.PendingAmountPreviousYears;
    screen.ShowStatement(data);
}

void demoDetail(PaymentsController& screen)
{
    demoStatement(screen);
    // October's water charge: the rejected one, with a description.
    screen.SelectPaymentUser(1, 1);
}

void demoCheckout(PaymentsController& screen)
{
    demoStatement(screen);
    // All of November and December's maintenance fee, leaving the reserve fund out: 1500 + 300 +
    // 1500 = 3300 pending.
    screen.SelectAllPaymentDetail(2, true);
    screen.SelectPaymentToCheckout(3, 0, true);
    screen.ui(QStringLiteral("pnlCheckoutList")).show();
}

void demoReminderForm(PaymentsController& screen)
{
    const QDateTime now = Clock::now();
    PaymentReminder rent;
    rent.Id = 1;
    rent.Concept = QStringLiteral("Renta del local");
    rent.Type = QStringLiteral("Mensual");
    rent.PaymentDate = QDateTime(now.date().addDays(7), QTime(0, 0));
    // Taken from the shifted date and not from today's day plus 7, so it stays right over a
    // month's end: from the 28th of a 30-day month it gives 5, not 35.
    rent.DayOfMonth = now.date().addDays(7).day();
    PaymentReminder school = rent;
    school.Id = 2;
    school.Concept = QStringLiteral("Colegiatura");
    school.DayOfMonth = 1;
    screen.SetPanel(QStringLiteral("Reminders"));
    screen.FillReminders({ rent, school });
    // Edits the reminder in row 0, so the list has to be filled first.
    screen.EditReminderHandled(0);
}

void demoUpload(PaymentsController& screen)
{
    demoCheckout(screen);
    screen.SetUploadPaymentHandled();
    screen.ui(QStringLiteral("currentImagePayment")).setPicture(demoPaper(QColor(0x1f, 0x5f, 0x8b)));
}

// A white receipt just taken, in the cropper over the upload form.
void demoCropper(PaymentsController& screen)
{
    demoUpload(screen);
    // Takes off the picture demoUpload put on the form: here the receipt is still being cropped
    // and has not reached the form.
    screen.ui(QStringLiteral("currentImagePayment")).setPicture(QImage());
    screen.cutter().SetPicture(demoPaper(QColor(0x1f, 0x5f, 0x8b)));
    screen.ui(QStringLiteral("pnlCutter")).show();
}

void demoHistory(PaymentsController& screen)
{
    demoDetail(screen);
    screen.SetPanel(QStringLiteral("History"));
    // The charge is read through a pointer that may be null; a blank record then stands in, so the
    // view still opens. Otherwise it is a copy of October's water charge, and the changes below
    // leave the statement as it was.
    PaymentUser first = screen.months()[1].charges.at(1) ? *screen.months()[1].charges.at(1) : PaymentUser {};
    first.Image = QStringLiteral("https://example.org/recibos/4.png");
    PaymentUser second = first;
    second.Name = QStringLiteral("Agua (comprobante rechazado)");
    screen.FillHistory({ first, second });
}

// Home ids are the resident's id plus 100 (resident 3 lives in home 103), so the two kinds of id
// never coincide in the demo list. The texts are read as UTF-8 because the names have accents.
VisitCodeVigilant demoResident(
    int id, const char* name, const char* lastName, const char* street, int number, const char* type = "Active")
{
    VisitCodeVigilant entry;
    ProfileUserNeighbor user;
    user.Id = id;
    user.Name = QString::fromUtf8(name);
    user.LastName = QString::fromUtf8(lastName);
    NeighborProperty home;
    home.Id = 100 + id;
    home.Street = QString::fromUtf8(street);
    home.NumExt = number;
    home.Type = QString::fromUtf8(type);
    entry.UserNeighbor = user;
    entry.Property = home;
    return entry;
}

// The staff's views: the association's residents, the first one selected with the demo statement.
void demoResidents(PaymentsController& screen)
{
    screen.FillUsers({ demoResident(1, "Lucía", "Hernández Ruiz", "Av. de las Palmas", 101),
        demoResident(2, "Mateo", "Ortega Salinas", "Calle Jacaranda", 12),
        demoResident(3, "Carmen", "Villalobos Treviño", "Av. de las Palmas", 115),
        demoResident(4, "Javier", "Mendoza Ochoa", "Calle Nogal", 23),
        demoResident(5, "Elena", "Paredes Luna", "Calle Encino", 48, "Inactive") });
    // The views that need a resident picked, demoValidation and demoServiceReading, do it
    // themselves from row 0 once the list is filled.
    screen.ViewValidatePayment();
    screen.ViewUsersValidate();
}

void demoValidation(PaymentsController& screen)
{
    demoResidents(screen);
    // Needs the row that demoResidents has just filled, as the pointer is read directly. The
    // record is copied, so it no longer depends on the list.
    const VisitCodeVigilant first = *screen.usersValidate().record<VisitCodeVigilant>(0);
    PaymentsDemo::selectResident(screen, first);
    // selectResident sets only the two records, so the labels are written by hand. They repeat the
    // first resident's name and address and have to change together with demoResidents.
    screen.ui(QStringLiteral("lblUserSelected")).setText(QStringLiteral("Lucía Hernández Ruiz"));
    screen.ui(QStringLiteral("lblHomeSelected")).setText(QStringLiteral("Av. de las Palmas #101"));
    screen.SetPanel(QStringLiteral("ValidatePayment"));
    demoStatement(screen);
    // A copy of the statement the screen now holds. October's charge under review gets a receipt,
    // which demoReceiptReview opens, and the copy is then shown as the staff's statement.
    PaymentData data = PaymentsDemo::statement(screen);
    data.PaymentsDetails[1].Payments[0].Image = QStringLiteral("https://example.org/recibos/3.png");
    screen.ShowStatementValidate(data);
}

void demoValidationCheckout(PaymentsController& screen)
{
    demoValidation(screen);
    // The same three charges as in demoCheckout, chosen on the staff's side.
    // typeThroughACheckoutRefresh relies on this selection and hides the confirmation before it
    // types.
    screen.SelectAllPaymentDetailValidate(2, true);
    screen.SelectPaymentToCheckoutValidate(3, 0, true);
    screen.ConfirmValidatePayment();
}

void demoSingleCharge(PaymentsController& screen)
{
    demoValidation(screen);
    // November's maintenance fee, still unpaid.
    screen.OnCenterPaymentValidate(2, 0);
}

void demoPartialConfirmation(PaymentsController& screen)
{
    demoValidation(screen);
    screen.ViewPartialValidation();
    const int year = Clock::now().date().year();
    // The amount typed below is 2000: it covers November's 1500 in full and leaves 500 for
    // December's fee, hence the partial status there. Change one of the three numbers and the
    // others must follow.
    PaymentUser november = demoCharge(5, "Cuota de mantenimiento", 1, 11, year, 1500, PaymentStatus::NoPay);
    PaymentUser part = demoCharge(7, "Cuota de mantenimiento", 1, 12, year, 500, PaymentStatus::Partial);
    screen.FillPartialValidation({ november, part });
    screen.ui(QStringLiteral("txtAmountPartialValidation")).setText(QStringLiteral("2000"));
    screen.ConfirmPartialPaymentValidated();
}

// A treasurer's own statement with a metered charge: the top row holds the period and both
// staff views.
void demoStaffStatement(PaymentsController& screen)
{
    demoStatement(screen);
    // Shown by hand, without giving the user a staff role. staffTopRowFits counts both among the
    // buttons it expects.
    screen.ui(QStringLiteral("btnValdatePaymentUser")).show();
    screen.ui(QStringLiteral("btnServicesUser")).show();
}

void demoReceiptReview(PaymentsController& screen)
{
    demoValidation(screen);
    screen.ViewValidateImagePayment(1, 0);
    // Set after the viewer opens, straight from memory, so the view does not depend on the
    // receipt's example address.
    screen.viewer().Image()->setPicture(demoPaper(QColor(0x2e, 0x7d, 0x32)));
}

void demoCustomPayments(PaymentsController& screen)
{
    demoValidation(screen);
    const int year = Clock::now().date().year();
    // The resident's own charges have ids 40 and 41, apart from the statement's 1 to 8, and
    // amounts unlike their concepts': 1200 against 1500, and 180 against 300. In the second list
    // each id equals its concept's id.
    PaymentUser dues = demoCharge(40, "Cuota de mantenimiento", 1, 3, year, 1200, PaymentStatus::NoPay);
    PaymentUser water = demoCharge(41, "Agua", 2, 4, year, 180, PaymentStatus::NoPay);
    PaymentUser duesConcept = demoCharge(1, "Cuota de mantenimiento", 1, 1, year, 1500, PaymentStatus::NoPay);
    PaymentUser waterConcept = demoCharge(2, "Agua", 2, 1, year, 300, PaymentStatus::NoPay);
    PaymentUser reserveConcept = demoCharge(3, "Fondo de reserva", 3, 1, year, 250, PaymentStatus::NoPay);
    screen.SetPanel(QStringLiteral("CustomPayments"));
    screen.ShowCustomPayments({ dues, water }, { duesConcept, waterConcept, reserveConcept });
    screen.ui(QStringLiteral("txtCustomPaymentAmount")).setText(QStringLiteral("950"));
}

void demoServiceReading(PaymentsController& screen)
{
    demoResidents(screen);
    const VisitCodeVigilant first = *screen.usersServices().record<VisitCodeVigilant>(0);
    PaymentsDemo::selectResident(screen, first);
    screen.ui(QStringLiteral("lblUserSelectedServices")).setText(QStringLiteral("Lucía Hernández Ruiz"));
    screen.ui(QStringLiteral("lblHomeSelectedServices")).setText(QStringLiteral("Av. de las Palmas #101"));
    screen.SetPanel(QStringLiteral("Services"));
    const int year = Clock::now().date().year();
    PaymentUser water = demoCharge(50, "Agua", 2, 11, year, 300, PaymentStatus::NoPay);
    water.Type = QStringLiteral("Servicio");
    // Both readings start equal, so no use is recorded yet. The reading typed below is 1221, which
    // makes 17 m³, and the 340 to pay comes to 20 for each.
    water.ServiceQuantityPrevious = 1204;
    water.ServiceQuantity = 1204;
    water.ServiceUnit = QStringLiteral("m³");
    PaymentUser october = demoCharge(51, "Agua", 2, 10, year, 280, PaymentStatus::Pay);
    october.Type = QStringLiteral("Servicio");
    PaymentData data;
    data.PaymentsDetails = { demoMonth(10, year, { october }), demoMonth(11, year, { water }) };
    // Only November's 300 is owed, as October is paid. The totals are written by hand and have to
    // match the two months above.
    data.PendingAmount = 300;
    data.PendingPays = 1;
    screen.ShowStatementServices(data);
    // In this shorter statement month 1 is November; in demoStatement the same index is October.
    screen.SelectPaymentUserService(1, 0);
    screen.ui(QStringLiteral("txtCurrentService")).setText(QStringLiteral("1221"));
    screen.ui(QStringLiteral("txtAmountPayService")).setText(QStringLiteral("340"));
    screen.ui(QStringLiteral("imgCurrentService")).setPicture(demoPaper(QColor(0x1f, 0x5f, 0x8b)));
}

} // namespace

// Pairs each view's name with the function that fills it. The fillers are handed over here, not
// run; a new view needs its filler and a line in this list.
QList<TourView> paymentsTourViews()
{
    const QString screen = QStringLiteral("Payments");
    return {
        tourViewOn(screen, QStringLiteral("Payments-Statement"), demoStatement),
        tourViewOn(screen, QStringLiteral("Payments-Detail"), demoDetail),
        tourViewOn(screen, QStringLiteral("Payments-Checkout"), demoCheckout),
        tourViewOn(screen, QStringLiteral("Payments-ReminderForm"), demoReminderForm),
        tourViewOn(screen, QStringLiteral("Payments-Upload"), demoUpload),
        tourViewOn(screen, QStringLiteral("Payments-Cropper"), demoCropper),
        tourViewOn(screen, QStringLiteral("Payments-History"), demoHistory),
        tourViewOn(screen, QStringLiteral("Payments-Residents"), demoResidents),
        tourViewOn(screen, QStringLiteral("Payments-StaffStatement"), demoStaffStatement),
        tourViewOn(screen, QStringLiteral("Payments-ValidationCheckout"), demoValidationCheckout),
        tourViewOn(screen, QStringLiteral("Payments-SingleCharge"), demoSingleCharge),
        tourViewOn(screen, QStringLiteral("Payments-PartialConfirmation"), demoPartialConfirmation),
        tourViewOn(screen, QStringLiteral("Payments-ReceiptReview"), demoReceiptReview),
        tourViewOn(screen, QStringLiteral("Payments-CustomPayments"), demoCustomPayments),
        tourViewOn(screen, QStringLiteral("Payments-ServiceReading"), demoServiceReading),
    };
}

namespace {

// Runs an event loop for the time given, so fades, timers and layout go on meanwhile; a plain
// sleep would hold them all up.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// List delegates hang from their list visually only: the search follows the visual tree.
QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    // Depth first, the item itself before its children, so with a repeated name the first in child
    // order wins. Null means the name is nowhere below `root`.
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
    QMetaObject::invokeMethod(&control, "toggle");
    // `toggle` changes the state but does not emit `toggled`, which Qt Quick Controls keeps for a
    // user's own action. Without this second call the handlers of that signal would not run.
    QMetaObject::invokeMethod(&control, "toggled");
    wait(50);
}

// What typing on the keyboard does: the keys go to the item with the focus.
void typeInto(QQuickWindow& window, const QString& keys)
{
    for (const QChar c : keys) {
        // The character's code doubles as the key code, which holds for the digits typed here ("1"
        // is 0x31, as is Qt::Key_1) but not for small letters. The text goes along as the event's
        // own string.
        QKeyEvent press(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, c.unicode(), Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&window, &press);
        QCoreApplication::sendEvent(&window, &release);
    }
    wait(20);
}

} // namespace

// Turns October's switch on and off again, and expects each tap to announce the checkout once,
// however many charges it touches. The charge's own switch has to follow the month's.
QString tapMonthSwitchTwice(QQuickWindow& window, PaymentsController& screen)
{
    demoStatement(screen);
    wait(400); // the panels' fades
    // October: a charge under review (no switch of its own, and it stays out) and a rejected one.
    auto* month = findItem(window.contentItem(), QStringLiteral("tglMonth_1"));
    auto* charge = findItem(window.contentItem(), QStringLiteral("tglPay_1_1"));
    if (!month || !charge)
        return QStringLiteral("no switch for October on screen");
    // Counted only from here on, so the changes made by filling the statement are left out.
    int refreshes = 0;
    QObject::connect(&screen, &PaymentsController::checkoutChanged, month, [&refreshes] { ++refreshes; });
    tap(*month);
    // One charge and not two: only the rejected one goes in.
    if (refreshes != 1 || screen.checkoutCount() != 1 || !charge->property("checked").toBool())
        return QStringLiteral("on: %1 refreshes, %2 charges").arg(refreshes).arg(screen.checkoutCount());
    tap(*month);
    // The counter is not reset between taps, so 2 in total means one for this tap.
    if (refreshes != 2 || screen.checkoutCount() != 0 || charge->property("checked").toBool())
        return QStringLiteral("off: %1 refreshes, %2 charges").arg(refreshes).arg(screen.checkoutCount());
    return {};
}

// Checks the visible buttons of the top row from left to right in child order and reports the
// first that leaves the window or is narrower than it asks to be.
QString staffTopRowFits(QQuickWindow& window, PaymentsController& screen)
{
    demoStaffStatement(screen);
    wait(400); // the panels' fades
    QQuickItem* row = findItem(window.contentItem(), QStringLiteral("statementTopRow"));
    if (!row)
        return QStringLiteral("no top row on screen");
    int buttons = 0;
    for (QQuickItem* button : row->childItems()) {
        if (!button->isVisible())
            continue;
        ++buttons;
        // Measured in the scene, since a button's own x is relative to the row and would not tell
        // whether it passes the window's edge.
        const QRectF drawn = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
        const QString caption = button->property("text").toString();
        if (drawn.left() < 0 || drawn.right() > window.width())
            return QStringLiteral("\"%1\" runs out of the screen (%2 to %3 px)")
                .arg(caption)
                .arg(drawn.left())
                .arg(drawn.right());
        if (button->width() < button->implicitWidth())
            return QStringLiteral("\"%1\" is squeezed to %2 px of %3")
                .arg(caption)
                .arg(button->width())
                .arg(button->implicitWidth());
    }
    // Without the count, a row with no visible button would pass, as the loop would find nothing
    // to complain about.
    return buttons == 4 ? QString() : QStringLiteral("%1 buttons shown, not 4").arg(buttons);
}

// Types an amount in two parts with a checkout refresh between them, and expects the input to keep
// its focus, its text and its place for the next key.
QString typeThroughACheckoutRefresh(QQuickWindow& window, PaymentsController& screen)
{
    demoValidationCheckout(screen);
    screen.ui(QStringLiteral("pnlConfirmValidation")).hide();
    wait(400);
    // A QPointer turns null when its item is destroyed, which is how the check below notices that
    // the refresh replaced the input.
    QPointer<QQuickItem> field = findItem(window.contentItem(), QStringLiteral("txtAmountValidate_0"));
    if (!field)
        return QStringLiteral("no amount input in the checkout");
    field->forceActiveFocus();
    // With the old amount selected, the first key replaces it, so "1" and then "99" must read 199
    // and not follow the earlier digits.
    QMetaObject::invokeMethod(field, "selectAll");
    // The refresh comes 3 seconds after the first keystroke: the clock is moved, not waited for.
    const QDateTime now = Clock::now();
    Clock::useManualTime(now);
    typeInto(window, QStringLiteral("1"));
    Clock::advance(3000);
    wait(20);
    // Read before the next keys, which can start another refresh.
    const bool refreshed = !PaymentsDemo::refreshingValidationCheckout(screen);
    typeInto(window, QStringLiteral("99"));
    Clock::advance(3000);
    // The real clock comes back before any of the returns below, so a failed check does not leave
    // the time standing still for what runs next.
    Clock::useSystemTime();
    wait(20);
    if (!refreshed)
        return QStringLiteral("the checkout was not refreshed");
    if (!field)
        return QStringLiteral("the refresh made the amount input anew");
    const QString shown = field->property("text").toString();
    const auto& checkout = PaymentsDemo::validationCheckout(screen);
    // -1 marks an empty checkout in the message. The input and the charge are both compared, as
    // the text could survive while the amount behind it did not.
    const double kept = checkout.isEmpty() ? -1 : checkout.first()->PendingAmountPayment;
    if (shown != QLatin1String("199") || kept != 199)
        return QStringLiteral("typed \"1\", a pause, \"99\": the input shows \"%1\", the charge %2")
            .arg(shown)
            .arg(kept);
    return {};
}

} // namespace velmora
