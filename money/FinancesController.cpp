/*
 * Shows an association's finances for one month and fills the lists, details and chart built from
 * them. Start fixes the opening month and asks the server for it; the answer goes through Fill,
 * which keeps it in finances and rebuilds the rows, and then its totals join the chart. Choosing
 * another period repeats that path, while a quiet chain of requests brings the chart's earlier
 * months. The lists and details opened from the main panel are built from the kept answer, without
 * asking again. Titles and rows are set before SetPanel, because entering a section copies its
 * title from a label.
 */
#include "money/FinancesController.h"

#include "money/PaymentsShared.h"
#include "money/records/PaymentRules.h"
#include "net/Completion.h"
#include "net/Form.h"
#include "state/AppDataConfig.h"
#include "text/DisplayText.h"
#include "time/Clock.h"
#include "ui/UtilsCommon.h"

namespace velmora {

namespace R = PaymentRules;
using namespace payments;

namespace {

const QString kPaymentsTitle = QStringLiteral("Pagos");
// The period list's length and the bound ChangePeriod checks its index against; an index is a
// number of months back, so the list runs from 0 to 23.
constexpr int kPeriodOptions = 24;
constexpr int kRelayoutMs = 350;
const QColor kNameColor = Tone::text;

QString money(double amount)
{
    return display::SpacedAmount(amount);
}

QString address(const std::optional<NeighborProperty>& property)
{
    // A street "Roble" with number 12 gives "Roble 12"; without a property the text stays empty,
    // so the row still appears.
    return property ? property->Street + QLatin1Char(' ') + QString::number(property->NumExt) : QString();
}

QString fullName(const std::optional<ProfileUserNeighbor>& neighbor)
{
    return neighbor ? neighbor->Name + QLatin1Char(' ') + neighbor->LastName : QString();
}

// The first day of the month `back` months before the opening month, as the period list shows it.
QDate periodOption(const QDate& opening, int back)
{
    // The opening month starts on day 1, so going back never has to shorten the day: 2024-03-01
    // with back 3 gives 2023-12-01.
    return opening.addMonths(-back);
}

} // namespace

QStringList FinancesController::PaymentMethods()
{
    return { S("Transferencia"), S("Efectivo"), S("Cheque"), S("Tarjeta") };
}

FinancesController::FinancesController(QObject* parent)
    : ScreenController(parent)
    , m_incomes(this)
    , m_expenses(this)
    , m_accounts(this)
    , m_users(this)
    , m_details(this)
    , m_deposits(this)
    , m_chartMonths(this)
    , m_cutter(this)
    , m_cutterPanel(*this, m_cutter, S("pnlCutter"))
    , m_purchasePhoto(this,
          [this](const QImage& cut) {
              // The cut goes into the widget whose picture SavePurchaseHandled sends, and then the
              // cropper closes.
              ui(S("imgPurchase")).setPicture(cut);
              m_cutterPanel.Close();
          })
    , m_viewer(this)
{
    // The users' list and a detail are titled after what they show, named before they open.
    const auto titleFrom = [this](const char* label) {
        // The label's text is read when the section opens, not here, so the opener must have
        // written it by then.
        return [this, label] { ui(S("lblTitle")).setText(ui(QString::fromLatin1(label)).text()); };
    };
    // A kept movement is what makes SavePurchaseHandled send a correction, so entering the new
    // expense form or a detail drops it. EditPurchase has no such step, because its movement is
    // set just before the section opens.
    const auto forgetDetail = [this] { currentFinancialDetail.reset(); };
    declareSections(
        {
            { .name = "Main", .panels = { "pnlMain" }, .title = "Finanzas", .back = "Dashboard" },
            { .name = "ListUsers",
                .panels = { "pnlMain", "pnlListUsers" },
                .back = "Main",
                .onEnter = titleFrom("lblUsersTitle") },
            { .name = "NewPurchase",
                .panels = { "pnlMain", "pnlPurchase" },
                .title = "Finanzas",
                .back = "Main",
                .onEnter = forgetDetail },
            { .name = "DetailPurchase",
                .panels = { "pnlMain", "pnlDetail" },
                .back = "Main",
                .onEnter =
                    [=] {
                        // Both helpers are captured by copy: they are locals of the constructor,
                        // and this handler runs after it has returned.
                        titleFrom("lblDetailTitle")();
                        forgetDetail();
                    } },
            { .name = "EditPurchase",
                .panels = { "pnlMain", "pnlPurchase" },
                .title = "Finanzas",
                .back = "DetailPurchase" },
            { .name = "ImageViewer",
                .panels = { "pnlMain", "pnlDetail", "pnlImageViewer" },
                .back = "DetailPurchase",
                .onEnter = titleFrom("lblDetailTitle") },
            { .name = "Deposit", .panels = { "pnlMain", "pnlDeposit" }, .title = "Depósitos", .back = "Main" },
        },
        [this] { m_cutterPanel.Close(); });
    // These start hidden and are shown when they have a use: the new expense button for a
    // treasurer, the deposit button once deposits arrive, the delete button for a stored expense,
    // the progress bar during a retrieval.
    for (const char* hidden : { "pnlCutter", "btnNewPurchase", "btnDeposit", "btnDeletePurchase", "pgbReceivables" })
        ui(QString::fromLatin1(hidden)).hide();
    Widget& methods = ui(S("dplPaymentMethod"));
    methods.setOptions(PaymentMethods());
    methods.setIndex(0);
    // The text is set along with the index because SavePurchaseHandled sends the widget's text,
    // not its index.
    methods.setText(PaymentMethods().first());
    // This text also stands for "nothing chosen": SavePurchaseHandled refuses the form while the
    // list shows it.
    ui(S("dplConcept")).setText(S("Concepto"));
    ui(S("btnReceivables")).setText(S("Obtener info"));
    ui(S("imgBarPay")).setValue(0);
    ui(S("lblPay")).setText(QString());
    ui(S("lblNoPay")).setText(QString());
    // A receipt is kept whole: the frame takes any shape and starts on the whole picture.
    m_cutter.setAspectRatio(0);
    m_purchasePhoto.CropWith(m_cutterPanel);
    SetPanel(S("Main"));
}

void FinancesController::Start()
{
    TypesPurchaces.clear();
    listDeposits.clear();
    listAccounts.clear();
    const QDate today = Clock::now().date();
    // Set before anything below uses it. Day 1 matters because the chart looks its months up by
    // exact date, and both the period list and the history count back from this day.
    openingMonth = QDate(today.year(), today.month(), 1);
    Widget& period = ui(S("dplPeriod"));
    QStringList options;
    // The option at index n is the month n months back; ChangePeriod turns the index into a date
    // by the same rule, so the order must not change.
    for (int back = 0; back < kPeriodOptions; ++back) {
        const QDate month = periodOption(openingMonth, back);
        options.append(R::DetailPeriod(month.month(), month.year()));
    }
    period.setOptions(options);
    period.setIndex(0);
    period.setText(options.first());
    ui(S("txtDatePurchase")).setText(openingMonth.toString(S("dd/MM/yyyy")));
    GetPublicFinances(openingMonth);
    // The history starts one month back because the opening month joins the chart through the
    // request above.
    LoadChartHistory(1);
    ui(S("btnNewPurchase")).setShown(AppDataConfig::Instance()->HasRole(Role::Treasurer));
    // Hidden again on each start, until an answer brings deposits.
    ui(S("btnDeposit")).hide();
    // "Hide" takes away the financial status panel and "HideAccounts" the accounts' title and
    // table. Without a current property neither matches, so both parts show.
    const QString restriction = AppDataConfig::Instance()->CurrentProperty
        ? AppDataConfig::Instance()->CurrentProperty->Association().EnabledFinancial
        : QString();
    ui(S("pnlFinancialStatus")).setShown(restriction != QLatin1String("Hide"));
    const bool accountsShown = restriction != QLatin1String("HideAccounts");
    ui(S("lblAccountsTitle")).setShown(accountsShown);
    ui(S("tblAccounts")).setShown(accountsShown);
}

void FinancesController::Return()
{
    // An open cropper closes first, the picture as it was.
    if (m_cutterPanel.CloseIfOpen())
        return;
    ScreenController::Return();
}

void FinancesController::RefreshScene()
{
    LoadScene(S("Finances"));
}

// ---- the month's finances

void FinancesController::ChangePeriod()
{
    const int index = ui(S("dplPeriod")).index();
    if (index < 0 || index >= kPeriodOptions)
        return;
    // The headers fold while the new month is fetched; Fill unfolds them again through LayOut.
    PlayHeaders(false);
    GetPublicFinances(periodOption(openingMonth, index));
}

void FinancesController::GetPublicFinances(const QDate& month)
{
    ui(S("lblPeriod")).setText(R::DetailPeriod(month.month(), month.year()));
    ShowLoader(S("Obteniendo información financiera \n espere un momento"));
    Form form;
    addUserAndAssociation(form);
    form.AddField(S("period"), month.toString(S("yyyy-MM-dd")));
    ServerConnect::Instance()->Post(S("GetPublicFinances"), form, this, [this, month](const RequestResult& result) {
        const auto envelope = AnswerCheck::Refusal(this, kPaymentsTitle)(result);
        if (!envelope)
            return;
        // An answer without a Finances entry still goes to Fill with this default record, which
        // replaces the lines of the month shown before.
        PublicFinances received;
        if (envelope->Entry(S("Finances"))) {
            const auto decoded = envelope->Decode<PublicFinances>(S("Finances"));
            if (!decoded)
                return; // an answer that does not fit keeps the screen as it was (logged)
            received = *decoded;
        }
        // The expense kinds change only when the answer carries them, so the expense form keeps
        // the earlier ones otherwise. An entry that cannot be decoded empties the list.
        if (envelope->Entry(S("Types")))
            TypesPurchaces
                = envelope->Decode<JsonList<PurchaseAssocType>>(S("Types")).value_or(JsonList<PurchaseAssocType>());
        // Without this entry both the deposits and their button stay as they were; with it, an
        // empty list hides the button.
        if (envelope->Entry(S("Deposits"))) {
            listDeposits = envelope->Decode<JsonList<DepositAssocProperty>>(S("Deposits"))
                               .value_or(JsonList<DepositAssocProperty>());
            ui(S("btnDeposit")).setShown(!listDeposits.isEmpty());
        }
        Fill(received);
        double income = 0;
        double expense = 0;
        for (const FinancialResult& line : received.In)
            income += line.Amount;
        for (const FinancialResult& line : received.Out)
            expense += line.Amount;
        // The month was captured with the request, so the totals land on the month they were asked
        // for even if the period list has moved on since.
        RecordChartMonth(month, income, expense);
    });
}

void FinancesController::Fill(const PublicFinances& received)
{
    // Kept because the residents' lists and the start of an accounts retrieval read it later.
    finances = received;
    ui(S("txtCurrentAmount")).setText(money(received.CurrentAmount));
    ui(S("txtPayAmount")).setText(money(received.PayAmount));
    ui(S("txtNoPayAmount")).setText(money(received.NoPayAmount));
    ui(S("lblPay")).setText(QString::number(received.Pay) + S(" Casas"));
    ui(S("lblNoPay")).setText(QString::number(received.NoPay) + S(" Casas"));
    const int homes = received.Pay + received.NoPay;
    if (homes > 0) {
        // Whole-number division drops the fraction: 2 homes up to date of 3 give 200 / 3 = 66, so
        // the bar stands at 0.66. The test above avoids dividing by zero when there are no homes.
        const int percent = received.Pay * 100 / homes;
        ui(S("imgBarPay")).setValue(percent * 0.01);
    }
    m_incomes.clear();
    m_expenses.clear();
    m_accounts.clear();
    double income = 0;
    double expense = 0;
    for (const FinancialResult& line : received.In) {
        // The row keeps its line as a record, which is how ViewDetailPayment gets from a row
        // number back to the line and its movements.
        ViewState& item = m_incomes.append(line);
        item(S("Concept")).setText(line.Concept);
        item(S("Amount")).setText(money(line.Amount));
        income += line.Amount;
    }
    for (const FinancialResult& line : received.Out) {
        ViewState& item = m_expenses.append(line);
        item(S("Concept")).setText(line.Concept);
        item(S("Amount")).setText(money(line.Amount));
        expense += line.Amount;
    }
    listAccounts = received.AccountsReceivables;
    for (const AccountReceivaible& account : listAccounts) {
        ViewState& item = m_accounts.append(account);
        item(S("Account")).setText(account.Account);
        // Left blank until a retrieval has gone through the homes; FinishReceivables then rebuilds
        // the rows with the sums.
        item(S("Amount")).setText(QString());
    }
    // The accounts retrieval pages up to this number of homes, so it must match the month shown.
    totProperties = homes;
    ui(S("txtTotalIn")).setText(money(income));
    ui(S("txtTotalOut")).setText(money(expense));
    // The carried amount counts as income: 1000 in, 500 carried and 300 out leave 1200.
    ui(S("txtBalance")).setText(money(income + received.CurrentAmount - expense));
    LayOut();
}

void FinancesController::LayOut()
{
    // FinishReceivables comes through here too, after rebuilding the accounts' rows.
    Clock::singleShot(this, kRelayoutMs, [this] { PlayHeaders(true); });
}

// The two section headers unfold their tables once the tables are laid out.
void FinancesController::PlayHeaders(bool expand)
{
    ui(S("HeaderIn")).setChecked(expand);
    ui(S("HeaderOut")).setChecked(expand);
}

// ---- the chart of the last months

void FinancesController::LoadChartHistory(int monthsBack)
{
    // Ends the chain. With 6 chart months, the calls for 1 to 5 send a request and the call for 6
    // stops here.
    if (monthsBack >= kChartMonths)
        return;
    const QDate month = openingMonth.addMonths(-monthsBack);
    Form form;
    addUserAndAssociation(form);
    form.AddField(S("period"), month.toString(S("yyyy-MM-dd")));
    // Quiet: the chart's earlier months neither show the loader nor alert on a refusal.
    ServerConnect::Instance()->Post(
        S("GetPublicFinances"), form, this, [this, month, monthsBack](const RequestResult& result) {
            const auto envelope = AnswerCheck::Refusal(nullptr, QString())(result);
            if (!envelope)
                return;
            const auto decoded = envelope->Decode<PublicFinances>(S("Finances"));
            if (!decoded)
                return;
            double income = 0;
            double expense = 0;
            for (const FinancialResult& line : decoded->In)
                income += line.Amount;
            for (const FinancialResult& line : decoded->Out)
                expense += line.Amount;
            RecordChartMonth(month, income, expense);
            // The next month is asked for once this one has joined, so requests go one at a time.
            // A refusal or an unreadable answer ends the chain, and older months then join only if
            // chosen in the period list.
            LoadChartHistory(monthsBack + 1);
        });
}

void FinancesController::RecordChartMonth(const QDate& month, double income, double expense)
{
    // Keyed by month, so a month fetched again replaces its totals instead of adding a second pair
    // of bars. Months older than the chart's span are kept here but not drawn.
    m_chartData.insert(month, { income, expense });
    m_chartMonths.clear();
    // Recomputed from zero, so the scale can also shrink when a month's totals are replaced by
    // smaller ones.
    m_chartTop = 0;
    // Counts down so the oldest month comes first: an opening month of June gives January to June.
    // Months not received yet are skipped rather than drawn as zero.
    for (int back = kChartMonths - 1; back >= 0; --back) {
        const QDate shown = openingMonth.addMonths(-back);
        const auto it = m_chartData.constFind(shown);
        if (it == m_chartData.constEnd())
            continue;
        const auto totals = *it;
        // The row's widgets exist before the chart draws it.
        m_chartMonths.append<QDate>(shown, [&totals](ViewState& item, const QDate& month) {
            item(S("Month")).setText(R::ShortMonth(month.month()));
            item(S("In")).setValue(totals.first);
            item(S("In")).setText(money(totals.first));
            item(S("Out")).setValue(totals.second);
            item(S("Out")).setText(money(totals.second));
        });
        m_chartTop = std::max({ m_chartTop, it->first, it->second });
    }
    // Sent last, since it tells the view to read chartTop again and the rows and the top must
    // agree by then.
    emit chartChanged();
}

// ---- lists

void FinancesController::ViewPayUsers()
{
    FillUsers(finances.PayNeighbor, S("Vecinos cumplidos"));
}

void FinancesController::ViewNoPayUsers()
{
    FillUsers(finances.NoPayNeighbor, S("Vecinos con adeudos"));
}

void FinancesController::FillUsers(const QList<NeighborInAsociation>& list, const QString& title)
{
    ui(S("lblUsersTitle")).setText(title);
    // Without a current property the names are shown. Hiding replaces the name with a fixed word,
    // while the address still tells the homes apart.
    const bool hideNames = AppDataConfig::Instance()->CurrentProperty
        && AppDataConfig::Instance()->CurrentProperty->Association().EnabledNameNeighbor == QLatin1String("Hide");
    m_users.clear();
    for (const NeighborInAsociation& entry : list) {
        ViewState& item = m_users.append(entry);
        QString name = hideNames ? S("Propiedad") : fullName(entry.Neighbor);
        Widget& label = item(S("Name"));
        label.setColor(kNameColor);
        // The mark is added to whatever name was chosen above, so an inactive home with hidden
        // names reads "Propiedad N/A".
        if (entry.Property && entry.Property->Type == QLatin1String("Inactive")) {
            name += S(" N/A");
            label.setColor(PaymentColors::inactivePropertyColor);
        }
        label.setText(name);
        item(S("Address")).setText(address(entry.Property));
    }
    SetPanel(S("ListUsers"));
}

void FinancesController::ViewDetailPayment(int row, const QString& kind)
{
    // Any kind other than "Out" reads the income table. A row without a line opens nothing.
    const ListModel& table = kind == QLatin1String("Out") ? m_expenses : m_incomes;
    if (const auto* line = table.record<FinancialResult>(row))
        ViewDetailPayment(FinancialResult(*line), kind);
}

void FinancesController::ViewDetailPayment(const FinancialResult& line, const QString& kind)
{
    ui(S("lblDetailTitle")).setText(S("Detalle de ") + line.Concept);
    m_details.clear();
    // Kept in the same order as the rows added below, because EditPurchase uses one row number for
    // both lists.
    m_detailMovements = line.Detail;
    // An expense line is one kind of expense: its name is the line's concept.
    m_detailKind = kind == QLatin1String("Out") ? line.Concept : QString();
    const bool editable = kind == QLatin1String("Out") && AppDataConfig::Instance()->HasRole(Role::Treasurer);
    for (const FinancialDetail& movement : line.Detail) {
        ViewState& item = m_details.append(movement);
        item(S("Concept")).setText(movement.Concept);
        item(S("Amount")).setText(money(movement.Amount));
        item(S("Description")).setText(movement.Description);
        item(S("Date")).setText(display::Date(movement.Date.date()));
        Widget& image = item(S("Image"));
        image.setShown(!movement.Image.isEmpty());
        if (!movement.Image.isEmpty())
            UtilsCommon::Instance()->GetTextureWWW(movement.Image, &image);
        Widget& edit = item(S("btnEdit"));
        // The form sends PurchaseId 0 for a new expense, so a movement without a positive Id could
        // not be told from one and gets no edit button.
        const bool canEdit = editable && movement.Id > 0;
        edit.setShown(canEdit);
        edit.setEnabled(canEdit);
        edit.setAlpha(canEdit ? 1 : 0);
    }
    SetPanel(S("DetailPurchase"));
}

void FinancesController::ViewDetailAccount(int row)
{
    // After a retrieval the row's record carries the debtors gathered page by page; before it,
    // those the month's answer brought.
    if (const auto* account = m_accounts.record<AccountReceivaible>(row))
        ViewDetailAccount(AccountReceivaible(*account));
}

void FinancesController::ViewDetailAccount(const AccountReceivaible& account)
{
    ui(S("lblDetailTitle")).setText(S("Detalle de ") + account.Account);
    m_details.clear();
    // The rows below are debtors, not movements. With this list empty, EditPurchase stops at its
    // range check for every row.
    m_detailMovements.clear();
    m_detailKind.clear();
    for (const NeighborInAsociationDebtor& debtor : account.Debtors) {
        ViewState& item = m_details.append(debtor);
        item(S("Concept")).setText(fullName(debtor.Neighbor));
        item(S("Amount")).setText(money(debtor.Amount));
        item(S("Description")).setText(address(debtor.Property));
        item(S("Date")).setText(QString());
        item(S("Image")).hide();
        Widget& edit = item(S("btnEdit"));
        edit.hide();
        edit.setEnabled(false);
        edit.setAlpha(0);
    }
    SetPanel(S("DetailPurchase"));
}

void FinancesController::ViewImage(int row)
{
    if (row < 0 || row >= m_details.count())
        return;
    const Widget& image = m_details.item(row)(S("Image"));
    // A movement without a receipt, or one whose download has not arrived, has nothing to enlarge.
    if (!image.hasPicture())
        return;
    m_viewer.Image()->setPicture(image.picture());
    SetPanel(S("ImageViewer"));
}

void FinancesController::ViewDeposit()
{
    m_deposits.clear();
    for (const DepositAssocProperty& deposit : listDeposits) {
        ViewState& item = m_deposits.append(deposit);
        // The deposit's amount goes in the Name slot, with the home's address beneath its own key.
        item(S("Name")).setText(money(deposit.Amount));
        item(S("Address")).setText(address(deposit.Property));
    }
    SetPanel(S("Deposit"));
}

} // namespace velmora
