/*
 * Runs the payments screen's own statement: it lays out the sections, asks the server for one year
 * of charges and draws the answer as months with charge rows, a summary and a charge detail.
 * Start, the year picker and the earlier-debt line set periodStart and periodEnd, then call
 * GetAllDetailPayments. Its answer passes through StatementIn to ShowStatement, which empties the
 * checkout, rebuilds m_months and fills the rows from them. A selected charge is kept in
 * currentPayUser, which the detail panel reads. The month records are shared pointers, so the
 * statement, the selection and the checkout work on the same charge.
 */
#include "money/PaymentsController.h"

#include "money/PaymentsShared.h"
#include "money/records/PaymentRules.h"
#include "net/Completion.h"
#include "state/AppDataConfig.h"
#include "text/DisplayText.h"
#include "time/Clock.h"
#include "ui/UtilsCommon.h"

#include <QPainter>

namespace velmora {

namespace R = PaymentRules;
using namespace payments;

namespace {

const QString kPaymentsTitle = QStringLiteral("Pagos");
// The year lists start this many years before today, so the same number is also the index of the
// current year in them. Changing it moves both together; a literal index would not follow.
constexpr int kYearsBack = 4;
constexpr int kYearsAhead = 1;

const QString kValidationTitle = QStringLiteral("Validación de pagos");
const QString kServicesTitle = QStringLiteral("Lecturas de servicios");

// The screen's sections: the statement and its sheets, the validation of payments, the
// service readings.
QList<Section> sectionTable(std::function<QString()> validationBack)
{
    // A sheet's section lists the panel beneath it as well, so that panel stays on screen while
    // the sheet is open. Sections are referred to by name in SetPanel and in the back entries, so
    // a renamed section has to be renamed there too. ValidatePayment gives a function instead of a
    // fixed name because its way back depends on the user's role.
    return {
        { .name = "Main", .panels = { "pnlMain" }, .title = kPaymentsTitle, .back = "Dashboard" },
        { .name = "DetailPayment", .panels = { "pnlMain", "pnlDetail" }, .title = kPaymentsTitle, .back = "Main" },
        { .name = "UploadPayment", .panels = { "pnlUpload" }, .title = "Subir comprobante", .back = "Main" },
        { .name = "Period", .panels = { "pnlMain", "pnlPeriod" }, .title = kPaymentsTitle, .back = "Main" },
        { .name = "PeriodFinish", .panels = { "pnlMain", "pnlPeriodFinish" }, .title = kPaymentsTitle, .back = "Main" },
        { .name = "PartialUser", .panels = { "pnlMain", "pnlPartial" }, .title = kPaymentsTitle, .back = "Main" },
        { .name = "Reminders", .panels = { "pnlMain", "pnlReminders" }, .title = "Recordatorios", .back = "Main" },
        { .name = "History",
            .panels = { "pnlMain", "pnlDetail", "pnlHistory" },
            .title = "Historial de pagos",
            .back = "DetailPayment" },
        { .name = "ValidatePayment",
            .panels = { "pnlValidate" },
            .title = kValidationTitle,
            .backTo = std::move(validationBack) },
        { .name = "PeriodValidate",
            .panels = { "pnlValidate", "pnlPeriodValidate" },
            .title = kValidationTitle,
            .back = "ValidatePayment" },
        { .name = "UsersValidate",
            .panels = { "pnlValidate", "pnlUsersValidate" },
            .title = "Residentes",
            .back = "ValidatePayment" },
        { .name = "PartialValidation",
            .panels = { "pnlValidate", "pnlPartialValidation" },
            .title = kValidationTitle,
            .back = "ValidatePayment" },
        { .name = "ImageValidation",
            .panels = { "pnlValidate", "pnlImageValidation" },
            .title = "Comprobante de pago",
            .back = "ValidatePayment" },
        { .name = "CustomPayments",
            .panels = { "pnlValidate", "pnlCustomPayments" },
            .title = "Pagos personalizados",
            .back = "ValidatePayment" },
        { .name = "Services", .panels = { "pnlServices" }, .title = kServicesTitle, .back = "Main" },
        { .name = "PeriodServices",
            .panels = { "pnlServices", "pnlPeriodServices" },
            .title = kServicesTitle,
            .back = "Services" },
        { .name = "PeriodServicesFinish",
            .panels = { "pnlServices", "pnlPeriodServicesFinish" },
            .title = kServicesTitle,
            .back = "Services" },
        { .name = "UsersServices",
            .panels = { "pnlServices", "pnlUsersServices" },
            .title = kServicesTitle,
            .back = "Services" },
    };
}

// The picture that stands in for a missing service picture: a coin on the screen's colour.
QImage defaultLogo()
{
    // Painted once, on the first call; later calls hand out the same picture, which QImage shares
    // without copying its pixels.
    static const QImage logo = [] {
        QImage picture(96, 96, QImage::Format_ARGB32_Premultiplied);
        picture.fill(QColor(0x1f, 0x5f, 0x8b));
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 6));
        painter.setBrush(PaymentColors::StandbyPay);
        // The circle starts at 20 and is 56 wide, so its centre is 20 + 28 = 48, the middle of the
        // 96-pixel picture. The stroke below runs from 32 to 64 through that same centre.
        painter.drawEllipse(QRectF(20, 20, 56, 56));
        painter.drawLine(QPointF(48, 32), QPointF(48, 64));
        return picture;
    }();
    return logo;
}

} // namespace

// The order matters as well as the words: the constructor puts this list in four widgets and
// starts each on the first entry.
QStringList PaymentsController::PaymentMethods()
{
    return { S("Transferencia"), S("Depósito bancario"), S("Efectivo"), S("Cheque") };
}

// Members are built in the order the header declares them, not the order written here.
// m_statementRows needs m_statement, and its callback reads m_months through chargesOf;
// m_cutterPanel needs m_cutter. Those have to stay declared ahead of their users.
PaymentsController::PaymentsController(QObject* parent)
    : ScreenController(parent)
    , m_statement(this)
    , m_statementRows(
          m_statement, [this](int month) { return qobject_cast<const ListModel*>(chargesOf(month)); }, this)
    , m_checkout(this)
    , m_checkoutUpload(this)
    , m_partial(this)
    , m_history(this)
    , m_reminders(this)
    , m_calendar(this)
    , m_cutter(this)
    , m_cutterPanel(*this, m_cutter, S("pnlCutter"))
    , m_receiptPhoto(this, [this](const QImage& cut) { TakeReceipt(S("currentImagePayment"), cut); })
    , m_partialReceiptPhoto(this, [this](const QImage& cut) { TakeReceipt(S("currentImagePaymentPartial"), cut); })
    , m_meterPhoto(this, S("imgCurrentService"))
    , m_usersValidate(this)
    , m_statementValidate(this)
    , m_checkoutValidate(this)
    , m_partialValidation(this)
    , m_viewer(this)
    , m_customPayments(this)
    , m_customDate(this)
    , m_usersServices(this)
    , m_statementServices(this)
    , m_serviceEnd(this)
{
    // The administrator's validation is the screen's top; the treasurer's hangs from the statement.
    // Every sheet goes with a section change, the reminder form excepted.
    declareSections(sectionTable([] {
        // The role is read when this function runs, not when the table is built, so the answer
        // follows the user signed in at that moment.
        return AppDataConfig::Instance()->HasRole(Role::Administrator) ? S("Dashboard") : S("Main");
    }),
        [this] {
            m_cutterPanel.Close();
            ui(S("pnlConfirmValidation")).hide();
            ui(S("pnlSinglePayment")).hide();
        });
    // The last two are buttons that depend on the role: Start decides on btnValdatePaymentUser,
    // and ShowStatement on btnServicesUser once it knows whether the statement has service
    // charges.
    for (const char* hidden : { "pnlRemminder", "pnlCutter", "pnlCheckoutList", "pnlConfirmValidation",
             "pnlSinglePayment", "btnValdatePaymentUser", "btnServicesUser" })
        ui(QString::fromLatin1(hidden)).hide();
    for (const char* list :
        { "dplMethodPaymentImage", "dplMethodPaymentImagePartial", "dplMethodPayment", "dplMethodPaymentPartial" }) {
        Widget& methods = ui(QString::fromLatin1(list));
        methods.setOptions(PaymentMethods());
        methods.setIndex(0);
        methods.setText(PaymentMethods().first());
    }
    // Until a statement arrives the summary shows no standing.
    ui(S("imgBarSummary")).setColor(PaymentColors::inactivePropertyColor);
    ui(S("imgBarSummary")).setAlpha(0.6);
    ui(S("lblEmptyStatement")).hide();
    ui(S("btnPreviousYearsDebt")).hide();
    m_calendar.setDateTarget(&ui(S("txtDateReminder")));
    // The screen sets these pickers itself when it opens; their views must not move them to today.
    m_customDate.setCurrentDate = false;
    m_serviceEnd.setCurrentDate = false;
    // A receipt is kept whole: the frame takes any shape and starts on the whole picture.
    m_cutter.setAspectRatio(0);
    // Both receipts share one cropper. The callback given to each photo part in the initializer
    // list names its own slot, which is how a cut picture reaches the right receipt.
    m_receiptPhoto.CropWith(m_cutterPanel);
    m_partialReceiptPhoto.CropWith(m_cutterPanel);
    // Opens a section by its name, so it has to come after declareSections.
    SetPanel(S("Main"));
}

// Puts the three views, statement, validation and services, back on the current year and then
// requests the statement. The dates are set before the request because GetAllDetailPayments builds
// its form from them.
void PaymentsController::Start()
{
    EmptyCheckout();
    listCurrentReminder.clear();
    listPaymentHistory.clear();
    // The clock is read once for all the pickers and periods, so they agree even if the year turns
    // while this runs.
    const int year = Clock::now().date().year();
    periodStart = QDate(year, 1, 1);
    periodEnd = QDate(year, 12, 31);
    Widget& years = ui(S("pickerYear"));
    QStringList options;
    // In 2024 this gives 2020 to 2025, six entries, with 2024 at index 4, which is kYearsBack.
    for (int y = year - kYearsBack; y <= year + kYearsAhead; ++y)
        options.append(QString::number(y));
    years.setOptions(options);
    years.setIndex(kYearsBack);
    years.setText(QString::number(year));
    // The validation view: its year picker on today, an empty checkout, nobody selected yet.
    validationPeriodStart = QDate(year, 1, 1);
    Widget& validationYears = ui(S("pickerYearValidate"));
    validationYears.setOptions(options);
    validationYears.setIndex(kYearsBack);
    validationYears.setText(QString::number(year));
    servicePeriodStart = periodStart;
    servicePeriodEnd = periodEnd;
    Widget& serviceYears = ui(S("pickerYearServices"));
    serviceYears.setOptions(options);
    serviceYears.setIndex(kYearsBack);
    serviceYears.setText(QString::number(year));
    ui(S("lblYearServices")).setText(QString::number(year));
    ui(S("lblPeriodFinishServices")).setText(S("%1-%2").arg(R::ShortMonth(periodEnd.month())).arg(year));
    ui(S("lblYearValidate")).setText(QString::number(year));
    m_serviceEnd.SetCustomDate(periodEnd);
    m_serviceEnd.SetDatetime();
    m_customDate.SetCustomDate(periodStart);
    m_customDate.SetDatetime();
    // The lists are emptied ahead of the refresh so that it works from an empty checkout.
    listPaymentCheckoutValidate.clear();
    listPaymentCheckoutPartialValidation.clear();
    RefreshCheckoutValidate();
    GetAllDetailPayments();
    ui(S("btnValdatePaymentUser")).setShown(AppDataConfig::Instance()->HasRole(Role::Treasurer));
    // An administrator goes on to the validation view, although the statement has been requested
    // as for any other user.
    if (AppDataConfig::Instance()->HasRole(Role::Administrator))
        ViewValidatePayment();
}

QImage PaymentsController::DefaultServicePicture()
{
    return defaultLogo();
}

void PaymentsController::Return()
{
    // An open cropper closes first, the receipt as it was; then the single-charge form over
    // the validation view.
    if (m_cutterPanel.CloseIfOpen())
        return;
    // Each call closes one layer: with the form open it ends here, so the same step back does not
    // leave the validation section too.
    if (ui(S("pnlSinglePayment")).shown()) {
        ui(S("pnlSinglePayment")).hide();
        return;
    }
    ScreenController::Return();
}

void PaymentsController::RefreshScene()
{
    LoadScene(S("Payments"));
}

// ---- period and statement

void PaymentsController::ViewPeriod()
{
    SetPanel(S("Period"));
}
void PaymentsController::ViewPeriodFinish()
{
    SetPanel(S("PeriodFinish"));
}

// Takes the year from the picker's text, not its index, because ViewPreviousYearsDebtHandled may
// show a year the options do not hold. Text that is not a number leaves the period and the
// statement alone, and the sheet still closes. With "2023" the period becomes 1 January to 31
// December 2023.
void PaymentsController::SetPeriod()
{
    bool ok = false;
    const int year = ui(S("pickerYear")).text().toInt(&ok);
    if (ok) {
        periodStart = QDate(year, 1, 1);
        periodEnd = QDate(year, 12, 31);
        GetAllDetailPayments();
    }
    Return();
}

// The labels come from the period dates and not from the picker, so they are right whichever way
// the period was changed.
void PaymentsController::ShowPeriodLabels()
{
    ui(S("lblYear")).setText(QString::number(periodStart.year()));
    ui(S("lblPeriodFinish")).setText(R::DetailPeriod(periodEnd.month(), periodEnd.year()));
}

// The user and property are read at the time of the call. The answer arrives later in the
// callback, which draws only when StatementIn yields a statement.
void PaymentsController::GetAllDetailPayments()
{
    ShowPeriodLabels();
    ShowLoader(QString());
    const Form form = statementForm(
        AppDataConfig::Instance()->UserId(), AppDataConfig::Instance()->PropertyId(), periodStart, periodEnd);
    ServerConnect::Instance()->Post(S("GetAllDetailPayments"), form, this, [this](const RequestResult& result) {
        if (const auto data = StatementIn(result, kPaymentsTitle))
            ShowStatement(*data);
    });
}

std::optional<PaymentData> PaymentsController::StatementIn(const RequestResult& result, const QString& title)
{
    const auto envelope = AnswerCheck::Refusal(this, title)(result);
    if (!envelope)
        return std::nullopt;
    // An accepted answer without this entry is a valid, empty statement. It has to stay distinct
    // from the empty optional above: this one replaces what is on screen and brings up
    // lblEmptyStatement, the other leaves the screen as it was.
    if (!envelope->Entry(S("PaymentData")))
        return PaymentData();
    auto data = envelope->Decode<PaymentData>(S("PaymentData"));
    // Rounding comes before anything is drawn because FillMonth and MonthColor compare amounts
    // with exactly zero, where a leftover fraction of a cent would count as a debt.
    if (data)
        R::RoundToCents(*data);
    return data;
}

// The months hold plain pointers to their tables, so the old tables must be handed to deleteLater
// before the vector is cleared. Deleting later, not at once, lets a view finish with a table it is
// still using. Each new table has this controller as parent.
void PaymentsController::RebuildMonths(std::vector<StatementMonth>& months, const PaymentData& data)
{
    for (StatementMonth& month : months)
        month.table->deleteLater();
    months.clear();
    months.reserve(size_t(data.PaymentsDetails.size()));
    for (const DetailPaymentsUser& detail : data.PaymentsDetails) {
        StatementMonth month;
        month.detail = detail;
        // The copied list is dropped so that a charge has one record per statement, the shared one
        // in `charges`. A second copy would not follow changes made through the checkout or the
        // selection.
        month.detail.Payments.clear();
        for (const PaymentUser& charge : detail.Payments)
            month.charges.append(std::make_shared<PaymentUser>(charge));
        month.table = new ListModel(this);
        months.push_back(std::move(month));
    }
}

// The order matters. The checkout is emptied while the months its charges came from still exist,
// and the old rows go before the months they stand for. Row i of m_statement is always
// m_months[i], which is what lets the view pass a month's index back.
void PaymentsController::ShowStatement(const PaymentData& data)
{
    CurrentPaymentData = data;
    EmptyCheckout();
    m_statement.clear();
    RebuildMonths(m_months, data);
    for (size_t i = 0; i < m_months.size(); ++i) {
        ViewState& item = m_statement.append(int(i));
        FillMonth(m_months[i], item);
    }
    // The joined list reads each month's charges through chargesOf, so it is rebuilt only after
    // every table has been filled.
    m_statementRows.rebuild();
    ui(S("lblEmptyStatement")).setShown(m_months.empty());
    FillSummary(data.PendingAmount, data.PendingPays);
    FillEarlierDebt(data);
    // The selected charge belonged to the previous statement; without this the detail would go on
    // offering it.
    currentPayUser.reset();
    // The services button needs both the treasurer role and at least one charge of the service
    // type. That type is matched as the exact text the records carry, so it is data and not a
    // caption to translate.
    bool hasService = false;
    for (const StatementMonth& month : m_months)
        for (const auto& charge : month.charges)
            hasService = hasService || charge->Type == QLatin1String("Servicio");
    ui(S("btnServicesUser")).setShown(AppDataConfig::Instance()->HasRole(Role::Treasurer) && hasService);
}

QObject* PaymentsController::chargesOf(int month) const
{
    return monthTable(m_months, month);
}

void PaymentsController::FillMonth(StatementMonth& month, ViewState& item)
{
    const DetailPaymentsUser& detail = month.detail;
    item(S("Period")).setText(R::ListPeriod(detail.Month, detail.Year));
    item(S("Amount")).setText(display::SpacedAmount(detail.Amount));
    // A month that owes nothing has nothing to select, so its toggle is hidden, transparent and
    // disabled together. It starts unchecked because ShowStatement has just emptied the checkout.
    const bool owed = detail.Amount != 0;
    item(S("Status")).setColor(MonthColor(month));
    item(S("Status")).setText(MonthStatusText(month));
    Widget& toggle = item(S("tglMonth"));
    toggle.setChecked(false);
    toggle.setShown(owed);
    toggle.setAlpha(owed ? 1 : 0);
    toggle.setEnabled(owed);
    // Rows are added in the order of `charges`, so a row number coming from the view is also the
    // charge's index in the month.
    for (const auto& charge : month.charges)
        FillCharge(month.table->append(charge), *charge);
}

// The amount decides first and the due dates second. A month at 0 is paid whatever its dates; one
// with 500 left and a single charge past due is overdue; the same 500 with every charge still
// ahead of its date is upcoming.
QColor PaymentsController::MonthColor(const StatementMonth& month)
{
    if (month.detail.Amount == 0)
        return PaymentColors::validatedPay;
    // One moment for all the charges of the month, so they are judged alike.
    const QDateTime now = Clock::nowUtc();
    const bool pastDue = std::any_of(
        month.charges.begin(), month.charges.end(), [&](const auto& charge) { return R::IsPastDue(*charge, now); });
    // What is left to pay of a month not yet due is upcoming, not owed.
    return pastDue ? PaymentColors::NoPay : PaymentColors::inactivePropertyColor;
}

// The words of a month's colour.
QString PaymentsController::MonthStatusText(const StatementMonth& month)
{
    // The words are derived from the colour so that the two cannot disagree. This works only while
    // the paid and overdue colours differ from each other and from the upcoming one.
    const QColor color = MonthColor(month);
    if (color == PaymentColors::validatedPay)
        return S("Pagado");
    return color == PaymentColors::NoPay ? S("Vencido") : S("Por vencer");
}

void PaymentsController::FillCharge(ViewState& item, const PaymentUser& charge)
{
    item(S("Concept")).setText(charge.Name);
    item(S("Amount")).setText(display::SpacedAmount(charge.PendingAmountPayment));
    Widget& toggle = item(S("tglPay"));
    const bool selectable = R::IsSelectable(charge.Status);
    toggle.setShown(selectable);
    toggle.setEnabled(selectable);
    toggle.setChecked(false);
    Widget& status = item(S("Status"));
    // These two statuses are still waiting for payment, so the due date says more than the status
    // does. The others show their fixed text below.
    if (charge.Status == PaymentStatus::NoPay || charge.Status == PaymentStatus::ChargePending) {
        // Its days left, coloured by how near it falls due: what is past due reads as owed.
        const auto count = R::DueDayCount(charge, Clock::nowUtc());
        status.setText(R::DueDayText(count));
        status.setColor(R::IsPastDue(charge, Clock::nowUtc()) ? PaymentColors::NoPay : R::DueDayColor(count));
        return;
    }
    status.setText(R::StatusText(charge.Status));
    // A status without a colour of its own yields an invalid QColor, and the widget then keeps the
    // colour it has.
    if (const QColor color = R::StatusColor(charge.Status); color.isValid())
        status.setColor(color);
}

// The amount decides the standing and the count only words it. A negative count means payments in
// advance: amount 0 with -2 reads "2 pagos a favor", and amount 0 with 0 reads "Sin pagos
// pendientes". Above zero the count is shown as it comes.
void PaymentsController::FillSummary(double pendingAmount, int pendingPays)
{
    Widget& bar = ui(S("imgBarSummary"));
    bar.setAlpha(0.6);
    if (pendingAmount <= 0) {
        ui(S("lblAmountSummary")).setText(S("Vecino cumplido"));
        bar.setColor(PaymentColors::validatedPay);
        ui(S("lblStatusSummary")).setText(S("Pagado"));
        ui(S("lblCountSummary"))
            .setText(pendingPays < 0 ? QString::number(-pendingPays) + S(" pagos a favor") : S("Sin pagos pendientes"));
        return;
    }
    ui(S("lblAmountSummary")).setText(display::SpacedAmount(pendingAmount));
    bar.setColor(PaymentColors::NoPay);
    ui(S("lblStatusSummary")).setText(S("Pendiente de pago"));
    ui(S("lblCountSummary")).setText(QString::number(pendingPays) + S(" pagos pendientes"));
}

void PaymentsController::FillEarlierDebt(const PaymentData& data)
{
    Widget& line = ui(S("btnPreviousYearsDebt"));
    // The last condition hides the line once its own year is open. If the oldest debt is from
    // 2021, it shows over the 2024 statement and disappears over the 2021 one, where 2021 < 2021
    // fails.
    const bool owed = data.PendingAmountPreviousYears > 0 && data.OldestPendingYear > 0
        && data.OldestPendingYear < periodStart.year();
    line.setShown(owed);
    line.setText(
        owed ? S("Adeudos de años anteriores: ") + display::Amount(data.PendingAmountPreviousYears) : QString());
    // Zero stands for no earlier debt, and ViewPreviousYearsDebtHandled then does nothing.
    m_oldestOwedYear = owed ? data.OldestPendingYear : 0;
}

void PaymentsController::ViewPreviousYearsDebtHandled()
{
    if (m_oldestOwedYear <= 0)
        return;
    periodStart = QDate(m_oldestOwedYear, 1, 1);
    periodEnd = QDate(m_oldestOwedYear, 12, 31);
    Widget& years = ui(S("pickerYear"));
    // The oldest year may lie before the picker's range. In 2024 the options begin at 2020, so
    // 2018 is not found and the index stays put, but the text is still set to 2018 because that is
    // what SetPeriod reads.
    const qsizetype index = years.options().indexOf(QString::number(m_oldestOwedYear));
    if (index >= 0)
        years.setIndex(int(index));
    years.setText(QString::number(m_oldestOwedYear));
    GetAllDetailPayments();
}

// ---- the charge detail

void PaymentsController::SelectPaymentUser(int month, int row)
{
    // When no charge is found at that place, the selection and the open section stay as they are.
    if (const auto charge = chargeAt(m_months, month, row))
        SelectPaymentUser(charge);
}

void PaymentsController::SelectPaymentUser(const std::shared_ptr<PaymentUser>& charge)
{
    // Keeps a share of the record, not a copy, so the detail and the checkout see the same charge.
    // The detail is filled before its section opens.
    currentPayUser = charge;
    ShowDetail();
    SetPanel(S("DetailPayment"));
}

// Reopens the detail for the charge already selected. With none selected, as after a new
// statement, the panel shows the prompt to choose one.
void PaymentsController::OnCenterPayment()
{
    ShowDetail();
    SetPanel(S("DetailPayment"));
}

void PaymentsController::ShowDetail()
{
    if (!currentPayUser) {
        ClearDetail();
        return;
    }
    ViewState& detail = panel(S("pnlDetail"));
    const PaymentUser& charge = *currentPayUser;
    Widget& status = detail(S("Status"));
    if (charge.Status == PaymentStatus::NoPay) {
        const auto count = R::DueDayCount(charge, Clock::nowUtc());
        status.setText(R::DueDayText(count));
        status.setColor(R::DueDayColor(count));
    } else if (const QString text = R::StatusText(charge.Status); !text.isEmpty()) {
        status.setText(text);
        status.setColor(R::StatusColor(charge.Status));
    }
    FillChargeFields(detail, charge);
    // For a rejected payment the description takes the place of the fixed heading, so the resident
    // reads it beside the status.
    detail(S("AditionalInfo")).setText(charge.Status == PaymentStatus::Reject ? charge.Description : S("DETALLE"));
    // Only what may be paid joins the checkout: not what is paid, settled or under review.
    detail(S("btnPay")).setShown(R::IsPayable(charge));
    detail(S("btnUploadPay")).setShown(R::IsPayable(charge));
}

// With no charge selected there is nothing to pay or upload, so both buttons go along with the
// values.
void PaymentsController::ClearDetail()
{
    ViewState& detail = panel(S("pnlDetail"));
    ClearChargeFields(detail);
    detail(S("btnPay")).hide();
    detail(S("btnUploadPay")).hide();
}

// Works on whichever form it is given, as the detail and the service form use the same field
// names. It leaves the status to the caller.
void PaymentsController::FillChargeFields(ViewState& form, const PaymentUser& charge)
{
    form(S("PendingAmount")).setText(display::Amount(charge.PendingAmountPayment));
    form(S("Amount")).setText(display::Amount(charge.Payment));
    // The quantity is what was used between two readings: 1250 now and 1200 before, in m3, gives
    // "50 m3". Both readings are shown on their own below.
    form(S("Quantity"))
        .setText(QStringLiteral("%1 %2")
                     .arg(charge.ServiceQuantity - charge.ServiceQuantityPrevious)
                     .arg(charge.ServiceUnit));
    form(S("BeforeService")).setText(QString::number(charge.ServiceQuantityPrevious));
    form(S("CurrentService")).setText(QString::number(charge.ServiceQuantity));
    form(S("Period")).setText(R::DetailPeriod(charge.MonthPay, charge.YearPay));
    form(S("Concept")).setText(charge.Name);
    Widget& picture = form(S("ImageService"));
    // Without an address there is nothing to fetch, so the drawn coin is set directly. Otherwise
    // the widget is passed along to receive the fetched picture.
    if (charge.ServiceImage.isEmpty())
        picture.setPicture(defaultLogo());
    else
        UtilsCommon::Instance()->GetTextureWWW(charge.ServiceImage, &picture);
}

void PaymentsController::ClearChargeFields(ViewState& form)
{
    form(S("Status")).setText(S("Selecciona un pago para ver el detalle"));
    form(S("Status")).setColor(Qt::transparent);
    // These are the text fields FillChargeFields writes. One added there belongs here too, or the
    // previous charge's value would remain next to the prompt.
    for (const char* name :
        { "PendingAmount", "Amount", "Quantity", "BeforeService", "CurrentService", "Period", "Concept" })
        form(QString::fromLatin1(name)).setText(QString());
}

} // namespace velmora
