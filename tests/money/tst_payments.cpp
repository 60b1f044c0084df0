// The payments screen's statement: opening and its request, the sections and their back
// actions, the month and charge items by status, the account summary, a charge's detail, the
// selection rules, the checkout with its discount, the period, and the staff's roles.

#include "PaymentsFixture.h"
#include "text/DisplayText.h"

#include "money/records/PaymentRules.h"
#include "ui/UtilsCommon.h"

using namespace velmora;
using test::envelope;

namespace {

// Texts such as "APROBACIÓN" hold letters outside ASCII, so the source bytes are read as UTF-8.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// Two months: November with a charge of every status, December with two open charges.
PaymentData everyStatus()
{
    // Charge ids are the row plus one in November and go on with 8 and 9 in December, which lets
    // the tests name charges by id. At 1000 a charge, the four statuses that can still be paid
    // make November's 4000; December's two add 2000, giving the total of 6000 in 6 payments.
    return test::aStatement(
        { test::aMonth(11, 2026,
              { test::aCharge(1, S("NoPay")), test::aCharge(2, S("ChargePending")), test::aCharge(3, S("Standby")),
                  test::aCharge(4, S("Pay")), test::aCharge(5, S("Partial")), test::aCharge(6, S("PayInitial")),
                  test::aCharge(7, S("Reject")) },
              4000),
            test::aMonth(12, 2026, { test::aCharge(8, S("NoPay"), 12), test::aCharge(9, S("NoPay"), 12) }, 2000) },
        6000, 6);
}

// Keeps the checkout's own order, so comparing with this list checks the sorting as well as the
// content.
QList<int> checkoutIds(const PaymentsController& screen)
{
    QList<int> ids;
    for (const auto& charge : screen.listPaymentCheckout)
        ids.append(charge->Id);
    return ids;
}

} // namespace

class TestPayments : public test::PaymentsTestBase {
    Q_OBJECT

    ViewState& chargeItem(PaymentsController& screen, int month, int row)
    {
        // Both arguments are positions, not a calendar month or a charge id: month 0 is the first
        // month of the statement. The cast is unchecked and relies on chargesOf handing out a
        // ListModel.
        return static_cast<ListModel*>(screen.chargesOf(month))->item(row);
    }

private slots:
    // Runs before each test and each data row. The US locale fixes the separators in the expected
    // amounts. A test that needs a role logs in again before it opens the screen.
    void init()
    {
        setUpRun();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        test::logInResident();
    }
    void cleanup() { tearDownRun(); }

    // ---- opening

    void opensOnTheCurrentYear()
    {
        auto screen = open(everyStatus());
        QCOMPARE(screen->currentSection(), S("Main"));
        const test::CapturedRequest* request = server->lastRequestTo("GetAllDetailPayments");
        QVERIFY(request);
        QCOMPARE(request->field(S("idUser")), S("42"));
        QCOMPARE(request->field(S("AssociationId")), S("7"));
        QCOMPARE(request->field(S("period")), S("2026-01-01"));
        QCOMPARE(request->field(S("period2")), S("2026-12-31"));
        QCOMPARE(request->field(S("PropertyId")), S("5"));
        QVERIFY(request->header("Authorization").startsWith("Basic "));
        QCOMPARE(screen->ui(S("lblYear")).text(), S("2026"));
        QCOMPARE(screen->ui(S("lblPeriodFinish")).text(), S("Dic-2026"));
        QCOMPARE(screen->ui(S("pickerYear")).text(), S("2026"));
        QVERIFY(!screen->ui(S("btnValdatePaymentUser")).shown());
        QVERIFY(!screen->alert().shown());
    }

    void monthItems()
    {
        PaymentData data = everyStatus();
        // October owes 0 as a month but still holds an open charge, which separates the month's
        // toggle from the charge's. It is appended last and stays last, so its position is 2.
        data.PaymentsDetails.append(test::aMonth(10, 2026, { test::aCharge(10, S("NoPay"), 10) }, 0));
        auto screen = open(data);
        QCOMPARE(screen->statement().count(), 3);
        ViewState& november = screen->statement().item(0);
        QCOMPARE(november(S("Period")).text(), S("Nov 2026"));
        QCOMPARE(november(S("Amount")).text(), S("$ 4,000.00"));
        QCOMPARE(november(S("Status")).color(), PaymentColors::NoPay);
        QVERIFY(november(S("tglMonth")).shown() && november(S("tglMonth")).enabled());
        // A settled month has no usable toggle, while its open charge keeps its own.
        ViewState& october = screen->statement().item(2);
        // A month's zero is written with its leading zero, unlike the checkout total, which shows
        // "$ .00".
        QCOMPARE(october(S("Amount")).text(), S("$ 0.00"));
        QCOMPARE(october(S("Status")).color(), PaymentColors::validatedPay);
        QVERIFY(!october(S("tglMonth")).enabled());
        // The toggle is made invisible through its alpha, so both this and the enabled flag have
        // to be checked.
        QCOMPARE(october(S("tglMonth")).alpha(), 0.0);
        QVERIFY(chargeItem(*screen, 2, 0)(S("tglPay")).shown());
    }

    // A month owes once one of its charges is past its due day; what is left of a month not yet
    // due is upcoming, drawn apart, and can still be chosen to pay ahead. Looked at on 23
    // December 2026 at noon.
    void monthStanding_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<QColor>("chargeColor"); // of the charge's text: how near it falls due
        QTest::addColumn<QString>("words"); // of the month's badge, its colour told
        const QColor upcoming = PaymentColors::inactivePropertyColor;
        QTest::newRow("past due") << S("NoPay") << QDate(2026, 11, 10) << 1000.0 << PaymentColors::NoPay << true
                                  << PaymentColors::NoPay << S("Vencido");
        QTest::newRow("due yesterday") << S("ChargePending") << QDate(2026, 12, 22) << 1000.0 << PaymentColors::NoPay
                                       << true << PaymentColors::NoPay << S("Vencido");
        QTest::newRow("due today") << S("ChargePending") << QDate(2026, 12, 23) << 1000.0 << upcoming << true
                                   << PaymentColors::NoPay << S("Por vencer");
        QTest::newRow("due at the month's end") << S("ChargePending") << QDate(2026, 12, 31) << 1000.0 << upcoming
                                                << true << PaymentColors::StandbyPay << S("Por vencer");
        QTest::newRow("next year") << S("ChargePending") << QDate(2027, 1, 10) << 1000.0 << upcoming << true
                                   << PaymentColors::validatedPay << S("Por vencer");
        QTest::newRow("rejected, past due") << S("Reject") << QDate(2026, 12, 10) << 1000.0 << PaymentColors::NoPay
                                            << true << PaymentColors::NoPay << S("Vencido");
        QTest::newRow("under review") << S("Standby") << QDate(2026, 11, 10) << 0.0 << PaymentColors::validatedPay
                                      << false << PaymentColors::StandbyPay << S("Pagado");
    }
    void monthStanding()
    {
        QFETCH(QString, status);
        QFETCH(QDate, due);
        QFETCH(double, amount);
        PaymentUser charge = test::aCharge(1, status, due.month(), due.year());
        charge.DayMonth = due.day();
        auto screen = open(test::aStatement({ test::aMonth(due.month(), due.year(), { charge }, amount) }));
        ViewState& month = screen->statement().item(0);
        QTEST(month(S("Status")).color(), "color");
        QTEST(month(S("Status")).text(), "words");
        QTEST(month(S("tglMonth")).enabled(), "toggle");
        QTEST(chargeItem(*screen, 0, 0)(S("Status")).color(), "chargeColor");
    }

    // What the view scrolls: each month's item, then its charges' items, for every statement shown.
    void statementRowsAreEachMonthThenItsCharges()
    {
        auto screen = open(everyStatus());
        // The view reaches the rows through this property, so the test takes the same way. The
        // cast gives null if the property is not a model, hence the check below.
        auto* rows = qobject_cast<QAbstractItemModel*>(screen->property("statementRows").value<QObject*>());
        QVERIFY(rows);
        // The tester listens to the model's signals and checks their consistency at each change,
        // so it is created before the reload and must live through it.
        QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto itemAt
            = [rows](int row) { return rows->index(row, 0).data(GroupedListModel::ItemRole).value<QObject*>(); };
        const auto roleAt = [rows](int row, int role) { return rows->index(row, 0).data(role); };
        // Rows 0 and 8 are the months; 1 to 7 are November's charges, 9 and 10 December's.
        QCOMPARE(rows->rowCount(), 1 + 7 + 1 + 2);
        QCOMPARE(itemAt(0), &screen->statement().item(0));
        // A month's own row has -1 as its row inside the group, which tells it from its first
        // charge at 0.
        QCOMPARE(roleAt(0, GroupedListModel::RowRole).toInt(), -1);
        QCOMPARE(itemAt(1), &chargeItem(*screen, 0, 0));
        QCOMPARE(itemAt(7), &chargeItem(*screen, 0, 6));
        QVERIFY(roleAt(7, GroupedListModel::LastRole).toBool());
        QCOMPARE(itemAt(8), &screen->statement().item(1));
        // Row 10 is the second charge of the second month, so group 1 and row 1.
        QCOMPARE(roleAt(10, GroupedListModel::GroupRole).toInt(), 1);
        QCOMPARE(roleAt(10, GroupedListModel::RowRole).toInt(), 1);

        // The statement travels as JSON text inside a field of the envelope, so it is serialized
        // on its own first. It has one month with one charge, which leaves two rows.
        server->replyTo("GetAllDetailPayments", 200,
            envelope(S("Success"), {},
                { { S("PaymentData"),
                    QString::fromUtf8(json::toJson(test::aStatement(
                        { test::aMonth(12, 2026, { test::aCharge(8, S("NoPay"), 12) }, 1000) }, 1000, 1))) } }));
        screen->SetPeriod();
        // The number counts the screen's requests from the start: opening made the first, so the
        // reload is the second.
        QVERIFY(answered(*screen, "GetAllDetailPayments", 2));
        QCOMPARE(rows->rowCount(), 2);
        // After the reload the row must lead to the new charge item, not to one of the statement
        // before.
        QCOMPARE(itemAt(1), &chargeItem(*screen, 0, 0));
    }

    void chargeItemsByStatus_data()
    {
        // Only an unpaid or pending charge shows its days; the other statuses have a fixed text.
        // The toggle is offered for statuses that can still be paid, which includes a partial
        // payment and a rejected one but not a payment waiting for approval.
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        // Due on 10 November 2026, looked at on 23 December at noon: 43.5 days late.
        QTest::newRow("NoPay") << 0 << true << "43 dias retrasado" << PaymentColors::NoPay;
        QTest::newRow("ChargePending") << 1 << true << "43 dias retrasado" << PaymentColors::NoPay;
        QTest::newRow("Standby") << 2 << false << S("PAGO PENDIENTE DE APROBACIÓN") << PaymentColors::StandbyPay;
        QTest::newRow("Pay") << 3 << false << "PAGO VALIDADO" << PaymentColors::validatedPay;
        QTest::newRow("Partial") << 4 << true << "PAGO PARCIAL" << PaymentColors::StandbyPay;
        QTest::newRow("PayInitial") << 5 << false << "PAGO BALANCE INICIAL (PBISIA)" << PaymentColors::validatedPay;
        QTest::newRow("Reject") << 6 << true << "PAGO RECHAZADO" << PaymentColors::NoPay;
    }
    void chargeItemsByStatus()
    {
        QFETCH(int, row);
        QFETCH(bool, toggle);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        auto screen = open(everyStatus());
        ViewState& item = chargeItem(*screen, 0, row);
        // The concept carries the charge's id, which is the row plus one, so this also proves that
        // the right item was read.
        QCOMPARE(item(S("Concept")).text(), QStringLiteral("Cuota %1").arg(row + 1));
        QCOMPARE(item(S("Amount")).text(), S("$ 1,000.00"));
        // A charge's toggle is hidden as well as disabled, whereas a settled month's is only faded
        // out and disabled.
        QCOMPARE(item(S("tglPay")).shown(), toggle);
        QCOMPARE(item(S("tglPay")).enabled(), toggle);
        QCOMPARE(item(S("Status")).text(), text);
        QCOMPARE(item(S("Status")).color(), color);
    }

    void accountSummary_data()
    {
        // With nothing owed, a phrase replaces the amount. A negative count means payments in
        // favour and is shown without its sign: -2 reads "2 pagos a favor".
        QTest::addColumn<double>("pending");
        QTest::addColumn<int>("pays");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QColor>("bar");
        QTest::newRow("owing") << 2500.5 << 3 << "$ 2,500.50"
                               << "Pendiente de pago"
                               << "3 pagos pendientes" << PaymentColors::NoPay;
        QTest::newRow("nothing owed") << 0.0 << 0 << "Vecino cumplido"
                                      << "Pagado"
                                      << "Sin pagos pendientes" << PaymentColors::validatedPay;
        QTest::newRow("paid in advance") << -100.0 << -2 << "Vecino cumplido"
                                         << "Pagado"
                                         << "2 pagos a favor" << PaymentColors::validatedPay;
    }
    void accountSummary()
    {
        QFETCH(double, pending);
        QFETCH(int, pays);
        // No months are needed, because the summary comes from the statement's own totals and not
        // from adding up charges.
        auto screen = open(test::aStatement({}, pending, pays));
        // QTEST compares with the column of that name in the current row, so only the inputs are
        // fetched above.
        QTEST(screen->ui(S("lblAmountSummary")).text(), "amount");
        QTEST(screen->ui(S("lblStatusSummary")).text(), "status");
        QTEST(screen->ui(S("lblCountSummary")).text(), "count");
        QTEST(screen->ui(S("imgBarSummary")).color(), "bar");
        QCOMPARE(screen->ui(S("imgBarSummary")).alpha(), 0.6);
    }

    // The cases run one after another on the same screen, so the order matters: the two months
    // must survive the refusal and the failure before the empty success removes them. The expected
    // request count grows by one at each step.
    void answersThatKeepOrEmptyTheStatement()
    {
        auto screen = open(everyStatus());
        // A refusal keeps the statement with the server's message.
        server->replyTo("GetAllDetailPayments", 200, envelope(S("Error"), S("Sin acceso")));
        screen->SetPeriod();
        QVERIFY(answered(*screen, "GetAllDetailPayments", 2));
        QCOMPARE(screen->alert().Title, S("Pagos"));
        QCOMPARE(screen->alert().Content, S("Sin acceso"));
        QCOMPARE(screen->alert().Type, 1);
        QCOMPARE(screen->statement().count(), 2);
        QVERIFY(!screen->ui(S("lblEmptyStatement")).shown());
        // A transport failure shows nothing and keeps it too.
        screen->alert().Hide();
        server->replyTo("GetAllDetailPayments", 500, "down");
        screen->SetPeriod();
        QVERIFY(answered(*screen, "GetAllDetailPayments", 3));
        QVERIFY(!screen->alert().shown());
        QCOMPARE(screen->statement().count(), 2);
        // A success without a statement is an empty one.
        server->replyTo("GetAllDetailPayments", 200, envelope(S("Success")));
        screen->SetPeriod();
        QVERIFY(answered(*screen, "GetAllDetailPayments", 4));
        QCOMPARE(screen->statement().count(), 0);
        QVERIFY(screen->ui(S("lblEmptyStatement")).shown());
        // The summary is emptied too, so it reads as for a resident who owes nothing.
        QCOMPARE(screen->ui(S("lblAmountSummary")).text(), S("Vecino cumplido"));
    }

    void aStatementThatDoesNotFitKeepsTheLastOne()
    {
        auto screen = open(everyStatus());
        server->replyTo("GetAllDetailPayments", 200,
            envelope(S("Success"), {}, { { S("PaymentData"), S("{\"PaymentsDetails\": 12}") } }));
        screen->SetPeriod();
        QVERIFY(answered(*screen, "GetAllDetailPayments", 2));
        QCOMPARE(screen->statement().count(), 2);
    }

    // ---- sections

    void backActions_data()
    {
        // Gives the section that Return leads to from each one. The validation and services
        // sections go back one level at a time, and History goes back to the detail it belongs to.
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("parent");
        for (const char* s :
            { "DetailPayment", "UploadPayment", "Period", "PeriodFinish", "PartialUser", "Reminders", "Services" })
            QTest::newRow(s) << S(s) << S("Main");
        // This parent depends on the role: an administrator starts in validation, and Return leads
        // to the dashboard from there.
        QTest::newRow("ValidatePayment of a resident") << S("ValidatePayment") << S("Main");
        for (const char* s :
            { "PeriodValidate", "UsersValidate", "PartialValidation", "ImageValidation", "CustomPayments" })
            QTest::newRow(s) << S(s) << S("ValidatePayment");
        for (const char* s : { "PeriodServices", "PeriodServicesFinish", "UsersServices" })
            QTest::newRow(s) << S(s) << S("Services");
        QTest::newRow("History") << S("History") << S("DetailPayment");
        QTest::newRow("Main") << S("Main") << S("Dashboard");
    }
    void backActions()
    {
        QFETCH(QString, section);
        QFETCH(QString, parent);
        auto screen = open(everyStatus());
        screen->SetPanel(section);
        screen->Return();
        // Leaving the main section is a request to the host, not a change of section. The whole
        // list is compared, so a second opening would fail too.
        if (parent == QLatin1String("Dashboard"))
            QCOMPARE(host->opened, QStringList { S("Dashboard") });
        else
            QCOMPARE(screen->currentSection(), parent);
    }

    // The header's title, from the screen's sections table.
    void sectionTitles_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("title");
        for (const char* s : { "Main", "DetailPayment", "Period", "PeriodFinish", "PartialUser" })
            QTest::newRow(s) << S(s) << S("Pagos");
        QTest::newRow("UploadPayment") << S("UploadPayment") << S("Subir comprobante");
        QTest::newRow("Reminders") << S("Reminders") << S("Recordatorios");
        QTest::newRow("History") << S("History") << S("Historial de pagos");
        for (const char* s : { "ValidatePayment", "PeriodValidate", "PartialValidation" })
            QTest::newRow(s) << S(s) << S("Validación de pagos");
        QTest::newRow("UsersValidate") << S("UsersValidate") << S("Residentes");
        QTest::newRow("ImageValidation") << S("ImageValidation") << S("Comprobante de pago");
        QTest::newRow("CustomPayments") << S("CustomPayments") << S("Pagos personalizados");
        for (const char* s : { "Services", "UsersServices", "PeriodServices", "PeriodServicesFinish" })
            QTest::newRow(s) << S(s) << S("Lecturas de servicios");
    }
    void sectionTitles()
    {
        QFETCH(QString, section);
        QFETCH(QString, title);
        auto screen = open(everyStatus());
        screen->SetPanel(S("Reminders"));
        screen->SetPanel(section);
        QCOMPARE(screen->ui(S("lblTitle")).text(), title);
    }

    void sectionsShowTheirPanelsAndLeaveTheReminderForm()
    {
        auto screen = open(everyStatus());
        // Both are shown by hand first; otherwise a hidden panel would not prove that the change
        // of section hid it.
        screen->ui(S("pnlRemminder")).show();
        screen->ui(S("pnlCutter")).show();
        screen->SetPanel(S("DetailPayment"));
        // The detail is shown beside the main panel, while the upload replaces both.
        QVERIFY(screen->ui(S("pnlMain")).shown());
        QVERIFY(screen->ui(S("pnlDetail")).shown());
        QVERIFY(!screen->ui(S("pnlCutter")).shown());
        screen->SetPanel(S("UploadPayment"));
        QVERIFY(!screen->ui(S("pnlMain")).shown());
        QVERIFY(!screen->ui(S("pnlDetail")).shown());
        QVERIFY(screen->ui(S("pnlUpload")).shown());
        // An unknown name is still taken as the current section and shows none of the section
        // panels.
        screen->SetPanel(S("Unheard"));
        QCOMPARE(screen->currentSection(), S("Unheard"));
        for (const char* panel : { "pnlMain", "pnlUpload", "pnlDetail", "pnlPartial", "pnlValidate" })
            QVERIFY2(!screen->ui(S(panel)).shown(), panel);
        // The reminder form has stayed open through all three changes, so changing the section
        // does not close it.
        QVERIFY(screen->ui(S("pnlRemminder")).shown());
    }

    void anAdministratorLandsInValidation()
    {
        // Replaces the login made in init, before the screen opens, because the roles decide the
        // section it lands in.
        test::logInResident({ S("Administrador") });
        auto screen = open(everyStatus());
        QCOMPARE(screen->currentSection(), S("ValidatePayment"));
        QVERIFY(screen->ui(S("pnlValidate")).shown());
        QVERIFY(!screen->ui(S("pnlMain")).shown());
        // The statement is loaded for an administrator too, although the main panel is hidden.
        QCOMPARE(screen->statement().count(), 2);
        // Validation is the starting section here, so going back leaves the screen instead of
        // showing the main one.
        screen->Return();
        QCOMPARE(host->opened, QStringList { S("Dashboard") });
    }

    void aTreasurerSeesTheStaffButtons()
    {
        test::logInResident({ S("Finanzas") });
        PaymentData data = everyStatus();
        // Turns December's first charge into a service, so the statement has one for the services
        // part.
        data.PaymentsDetails[1].Payments[0].Type = S("Servicio");
        auto screen = open(data);
        QVERIFY(screen->ui(S("btnValdatePaymentUser")).shown());
        QVERIFY(screen->ui(S("btnServicesUser")).shown());
        screen->ViewValidatePayment();
        QCOMPARE(screen->currentSection(), S("ValidatePayment"));
        screen->Return();
        // A treasurer starts in the main section and returns there, unlike the administrator, who
        // would leave the screen.
        QCOMPARE(screen->currentSection(), S("Main"));
    }

    void aNewYear()
    {
        auto screen = open(everyStatus());
        screen->ViewPeriod();
        QCOMPARE(screen->currentSection(), S("Period"));
        Widget& years = screen->ui(S("pickerYear"));
        QVERIFY(years.options().contains(S("2025")));
        years.setText(S("2025"));
        server->replyTo("GetAllDetailPayments", 200, test::statementAnswer(test::aStatement({})));
        screen->SetPeriod();
        QCOMPARE(screen->currentSection(), S("Main"));
        QCOMPARE(screen->ui(S("lblYear")).text(), S("2025"));
        QCOMPARE(screen->ui(S("lblPeriodFinish")).text(), S("Dic-2025"));
        QVERIFY(answered(*screen, "GetAllDetailPayments", 2));
        QCOMPARE(server->lastRequestTo("GetAllDetailPayments")->field(S("period")), S("2025-01-01"));
        QCOMPARE(server->lastRequestTo("GetAllDetailPayments")->field(S("period2")), S("2025-12-31"));
    }

    // The statement opens on the current year; what earlier years owe shows as a line that opens
    // the oldest of them. A server that does not say leaves the line out.
    void earlierYearsDebt_data()
    {
        QTest::addColumn<double>("earlier");
        QTest::addColumn<int>("oldest");
        QTest::addColumn<QString>("line"); // empty: none
        QTest::newRow("owed since 2024") << 5250.5 << 2024 << S("Adeudos de años anteriores: $5,250.50");
        QTest::newRow("owed since last year") << 300.0 << 2025 << S("Adeudos de años anteriores: $300.00");
        QTest::newRow("nothing earlier") << 0.0 << 0 << QString();
        QTest::newRow("no year named") << 300.0 << 0 << QString();
        QTest::newRow("a year that is not earlier") << 300.0 << 2026 << QString();
    }
    void earlierYearsDebt()
    {
        QFETCH(double, earlier);
        QFETCH(int, oldest);
        QFETCH(QString, line);
        PaymentData data = everyStatus();
        data.PendingAmount += earlier;
        data.PendingAmountPreviousYears = earlier;
        data.OldestPendingYear = oldest;
        auto screen = open(data);
        QCOMPARE(server->lastRequestTo("GetAllDetailPayments")->field(S("period")), S("2026-01-01"));
        Widget& debt = screen->ui(S("btnPreviousYearsDebt"));
        QCOMPARE(debt.shown(), !line.isEmpty());
        QCOMPARE(debt.text(), line);
        if (line.isEmpty()) {
            screen->ViewPreviousYearsDebtHandled();
            QCOMPARE(server->requestCount("GetAllDetailPayments"), 1);
            return;
        }
        // The oldest year opens; its statement names nothing earlier, so the line goes.
        server->replyTo("GetAllDetailPayments", 200,
            test::statementAnswer(test::aStatement(
                { test::aMonth(12, oldest, { test::aCharge(20, S("NoPay"), 12, oldest) }, 1000) }, earlier, 1)));
        screen->ViewPreviousYearsDebtHandled();
        QVERIFY(answered(*screen, "GetAllDetailPayments", 2));
        const test::CapturedRequest* request = server->lastRequestTo("GetAllDetailPayments");
        QCOMPARE(request->field(S("period")), QStringLiteral("%1-01-01").arg(oldest));
        QCOMPARE(request->field(S("period2")), QStringLiteral("%1-12-31").arg(oldest));
        QCOMPARE(screen->ui(S("lblYear")).text(), QString::number(oldest));
        QCOMPARE(screen->ui(S("pickerYear")).text(), QString::number(oldest));
        QVERIFY(!debt.shown());
        QCOMPARE(screen->statement().item(0)(S("Period")).text(), QStringLiteral("Dic %1").arg(oldest));
    }

    // ---- the detail

    void chargeDetail_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("pay");
        QTest::addColumn<bool>("upload");
        QTest::newRow("NoPay far ahead") << S("NoPay") << 20 << "27 dias restantes" << PaymentColors::validatedPay
                                         << true << true;
        QTest::newRow("NoPay soon") << S("NoPay") << 1 << "8 dias restantes" << PaymentColors::StandbyPay << true
                                    << true;
        QTest::newRow("NoPay on a day the month lacks")
            << S("NoPay") << 31 << "0 dias restantes" << PaymentColors::NoPay << true << true;
        // What is under review or settled is not paid again: neither way to pay it shows.
        QTest::newRow("Standby") << S("Standby") << 20 << S("PAGO PENDIENTE DE APROBACIÓN") << PaymentColors::StandbyPay
                                 << false << false;
        QTest::newRow("Pay") << S("Pay") << 20 << "PAGO VALIDADO" << PaymentColors::validatedPay << false << false;
        QTest::newRow("PayInitial") << S("PayInitial") << 20 << "PAGO BALANCE INICIAL (PBISIA)"
                                    << PaymentColors::validatedPay << false << false;
        QTest::newRow("Partial") << S("Partial") << 20 << "PAGO PARCIAL" << PaymentColors::StandbyPay << true << true;
        QTest::newRow("Reject") << S("Reject") << 20 << "PAGO RECHAZADO" << PaymentColors::NoPay << true << true;
    }
    void chargeDetail()
    {
        QFETCH(QString, status);
        QFETCH(int, day);
        PaymentUser charge = test::aCharge(1, status, day == 1 ? 1 : day == 31 ? 2 : 1, 2027, 1234.5);
        charge.DayMonth = day == 31 ? 31 : day;
        charge.Payment = 1500;
        charge.Description = S("El comprobante no se lee");
        charge.ServiceQuantity = 130;
        charge.ServiceQuantityPrevious = 100;
        charge.ServiceUnit = S("m3");
        auto screen = open(test::aStatement({ test::aMonth(1, 2027, { charge }, 1234.5) }));
        screen->SelectPaymentUser(0, 0);
        QCOMPARE(screen->currentSection(), S("DetailPayment"));
        ViewState& detail = screen->panel(S("pnlDetail"));
        QTEST(detail(S("Status")).text(), "text");
        QTEST(detail(S("Status")).color(), "color");
        QCOMPARE(detail(S("PendingAmount")).text(), S("$1,234.50"));
        QCOMPARE(detail(S("Amount")).text(), S("$1,500.00"));
        QCOMPARE(detail(S("Quantity")).text(), S("30 m3"));
        QCOMPARE(detail(S("BeforeService")).text(), S("100"));
        QCOMPARE(detail(S("CurrentService")).text(), S("130"));
        QCOMPARE(
            detail(S("AditionalInfo")).text(), status == QLatin1String("Reject") ? charge.Description : S("DETALLE"));
        QCOMPARE(detail(S("Concept")).text(), S("Cuota 1"));
        QCOMPARE(detail(S("Period")).text(), charge.MonthPay == 2 ? S("Feb-2027") : S("Ene-2027"));
        QTEST(detail(S("btnPay")).shown(), "pay");
        QTEST(detail(S("btnUploadPay")).shown(), "upload");
        QVERIFY(detail(S("ImageService")).hasPicture()); // the default logo
    }

    void theEmptyDetail()
    {
        auto screen = open(everyStatus());
        screen->OnCenterPayment();
        ViewState& detail = screen->panel(S("pnlDetail"));
        QCOMPARE(detail(S("Status")).text(), S("Selecciona un pago para ver el detalle"));
        QCOMPARE(detail(S("Status")).color().alpha(), 0); // no status colour: the view draws the muted role
        for (const char* text :
            { "PendingAmount", "Amount", "Quantity", "BeforeService", "CurrentService", "Period", "Concept" })
            QVERIFY2(detail(S(text)).text().isEmpty(), text);
    }

    void theDetailsPayButtonSelectsTheCharge()
    {
        auto screen = open(everyStatus());
        screen->SelectPaymentUser(1, 0);
        // Acts on the charge opened last by SelectPaymentUser. It enters the checkout as if its
        // toggle had been used, so the toggle in the statement must show it as well.
        screen->PayCurrentHandled();
        QCOMPARE(screen->currentSection(), S("Main"));
        QCOMPARE(checkoutIds(*screen), QList<int> { 8 });
        QVERIFY(chargeItem(*screen, 1, 0)(S("tglPay")).checked());
        screen->SelectPaymentUser(1, 1);
        screen->UploadCurrentHandled();
        QCOMPARE(screen->currentSection(), S("UploadPayment"));
        // Uploading adds its charge to those already selected instead of replacing them. With both
        // of December's charges in, the month's toggle turns on by itself.
        QCOMPARE(checkoutIds(*screen), (QList<int> { 8, 9 }));
        QVERIFY(screen->statement().item(1)(S("tglMonth")).checked());
    }

    // ---- selecting

    // Under review ("Standby") or settled at opening ("PayInitial"), a charge keeps its state on
    // the statement and stays out of the checkout, as the web payment page leaves it out.
    void aMonthTakesOnlyWhatIsOwed()
    {
        auto screen = open(everyStatus());
        screen->SelectAllPaymentDetail(0, true);
        QCOMPARE(checkoutIds(*screen), (QList<int> { 1, 2, 5, 7 }));
        for (int row = 0; row < 7; ++row)
            QVERIFY(chargeItem(*screen, 0, row)(S("tglPay")).checked());
        QCOMPARE(chargeItem(*screen, 0, 2)(S("Status")).text(), S("PAGO PENDIENTE DE APROBACIÓN"));
        QCOMPARE(chargeItem(*screen, 0, 5)(S("Status")).text(), S("PAGO BALANCE INICIAL (PBISIA)"));
        QCOMPARE(screen->ui(S("lblTotal")).text(), S("$ 4,000.00"));
        // A partly paid charge says so in the checkout.
        QCOMPARE(screen->checkout().item(2)(S("Status")).text(), S("PAGO PARCIAL"));
        QCOMPARE(screen->checkout().item(0)(S("Status")).text(), QString());
        screen->SelectAllPaymentDetail(0, false);
        QVERIFY(screen->listPaymentCheckout.isEmpty());
        QVERIFY(!chargeItem(*screen, 0, 0)(S("tglPay")).checked());
    }

    void selectingTwiceKeepsOneEntry()
    {
        auto screen = open(everyStatus());
        screen->SelectPaymentToCheckout(1, 0, true);
        // A repeated selection is ignored; a second entry would count the charge twice in the
        // total and toward the discount's periods.
        screen->SelectPaymentToCheckout(1, 0, true);
        QCOMPARE(checkoutIds(*screen), QList<int> { 8 });
        QVERIFY(!screen->statement().item(1)(S("tglMonth")).checked());
        // Taking the whole month after one of its charges adds only the one not yet selected.
        screen->SelectAllPaymentDetail(1, true);
        QCOMPARE(checkoutIds(*screen), (QList<int> { 8, 9 }));
        // The checkout holds the statement's own records.
        QCOMPARE(screen->listPaymentCheckout.at(0).get(), screen->months()[1].charges.at(0).get());
    }

    void theMonthToggleFollowsItsEnabledCharges()
    {
        auto screen = open(everyStatus());
        ViewState& november = screen->statement().item(0);
        // Rows 0, 1 and 4 are three of the four charges with a usable toggle, which is not enough
        // for the month.
        for (int row : { 0, 1, 4 })
            screen->SelectPaymentToCheckout(0, row, true);
        QVERIFY(!november(S("tglMonth")).checked());
        screen->SelectPaymentToCheckout(0, 6, true); // the last enabled one: hidden ones do not count
        QVERIFY(november(S("tglMonth")).checked());
        QCOMPARE(checkoutIds(*screen), (QList<int> { 1, 2, 5, 7 }));
        // Taking one enabled charge out turns the month's toggle off but leaves the other charges
        // selected.
        screen->SelectPaymentToCheckout(0, 1, false);
        QVERIFY(!november(S("tglMonth")).checked());
        QCOMPARE(checkoutIds(*screen), (QList<int> { 1, 5, 7 }));
    }

    void aReloadEmptiesTheCheckout()
    {
        auto screen = open(everyStatus());
        screen->SelectAllPaymentDetail(1, true);
        QCOMPARE(screen->checkoutCount(), 2);
        screen->SetPeriod();
        QVERIFY(answered(*screen, "GetAllDetailPayments", 2));
        QVERIFY(screen->listPaymentCheckout.isEmpty());
        QCOMPARE(screen->checkout().count(), 0);
        QCOMPARE(screen->ui(S("lblTotal")).text(), S("$ 0.00"));
        QVERIFY(!screen->statement().item(1)(S("tglMonth")).checked());
    }

    // ---- the checkout

    void theCheckoutIsOrderedByMonthWithItsDiscount()
    {
        // December comes first in the statement and is selected first, so neither order can
        // explain the result below.
        PaymentUser december = test::aCharge(1, S("NoPay"), 12, 2024, 1000, 3);
        december.DiscountsPayment = { { 2, 10, S("Porcentaje") }, { 6, 500, S("Monto") } };
        december.DiscountsPayment.setPresent(true);
        PaymentUser january = test::aCharge(2, S("NoPay"), 1, 2025, 1234.5, 3);
        auto screen = open(test::aStatement(
            { test::aMonth(12, 2024, { december }, 1000), test::aMonth(1, 2025, { january }, 1234.5) }));
        screen->SelectPaymentToCheckout(0, 0, true);
        screen->SelectPaymentToCheckout(1, 0, true);
        // The month number orders the checkout, not the year: January 2025 stands before December
        // 2024.
        QCOMPARE(checkoutIds(*screen), (QList<int> { 2, 1 }));
        QCOMPARE(screen->checkout().item(0)(S("Period")).text(), S("Ene 2025"));
        QCOMPARE(screen->checkout().item(1)(S("Period")).text(), S("Dic 2024"));
        QCOMPARE(screen->checkout().item(0)(S("Amount")).text(), S("$ 1,234.50"));
        // The upload section has its own list of the same entries, which must follow the same
        // order.
        QCOMPARE(screen->checkoutUpload().item(0)(S("Amount")).text(), S("$ 1,234.50"));
        QCOMPARE(screen->checkoutUpload().item(1)(S("Concept")).text(), S("Cuota 1"));
        // The discount is that of January's charge, now first: it carries none.
        QCOMPARE(screen->ui(S("lblDiscount")).text(), QString());
        // Nothing is taken off: 1234.50 + 1000.00 is 2234.50.
        QCOMPARE(screen->ui(S("lblTotal")).text(), S("$ 2,234.50"));
        screen->SelectPaymentToCheckout(1, 0, false);
        // December's charge is now first with its discounts, but one charge does not reach the
        // smallest period of 2, so the full 1000 stays.
        QCOMPARE(screen->ui(S("lblTotal")).text(), S("$ 1,000.00"));
    }

    void aDiscountLowersTheTotal()
    {
        PaymentUser first = test::aCharge(1, S("NoPay"), 11, 2026, 1000);
        // The larger period is listed first and is not reached, so the rule has to go on to the
        // next one.
        first.DiscountsPayment = { { 6, 500, S("Monto") }, { 2, 10, S("Porcentaje") } };
        first.DiscountsPayment.setPresent(true);
        auto screen = open(test::aStatement(
            { test::aMonth(11, 2026, { first, test::aCharge(2, S("NoPay"), 11, 2026, 1000) }, 2000) }));
        screen->SelectAllPaymentDetail(0, true);
        // Two charges reach the period of 2: 10 percent of 2000 is 200, which leaves 1800.
        QCOMPARE(screen->ui(S("lblDiscount")).text(), S("Descuento de $ 200.00"));
        QCOMPARE(screen->ui(S("lblTotal")).text(), S("$ 1,800.00"));
        // The number itself is checked too, since the label shows it only after rounding and
        // formatting.
        QCOMPARE(screen->CheckoutDiscount(), 200.0);
    }

    // Every amount is read to cents, and the total is their sum less the discount rounded to
    // cents: what the web payment page charges for the same charges.
    void theCheckoutReckonsInCents_data()
    {
        QTest::addColumn<QList<double>>("owed"); // one concept, in order
        QTest::addColumn<QString>("discountType");
        QTest::addColumn<double>("discountValue");
        QTest::addColumn<int>("periods");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("total");
        QTest::addColumn<double>("totalValue");
        QTest::newRow("a half-cent discount")
            << QList<double> { 1500.10, 1500, 1500, 1500, 1500, 1500 } << S("Porcentaje") << 5.0 << 6
            << S("Descuento de $ 450.01") << S("$ 8,550.09") << 8550.09;
        QTest::newRow("amounts with a half cent")
            << QList<double> { 1.005, 2.675 } << S("Monto") << 100.0 << 3 << QString() << S("$ 3.69") << 3.69;
        QTest::newRow("a discount above the total") << QList<double> { 100, 50 } << S("Monto") << 500.0 << 2
                                                    << S("Descuento de $ 150.00") << S("$ 0.00") << 0.0;
    }
    void theCheckoutReckonsInCents()
    {
        QFETCH(QList<double>, owed);
        QFETCH(QString, discountType);
        QFETCH(double, discountValue);
        QFETCH(int, periods);
        QList<PaymentUser> charges;
        for (int i = 0; i < owed.size(); ++i)
            charges.append(test::aCharge(i + 1, S("NoPay"), 11, 2026, owed.at(i), 3));
        charges.first().DiscountsPayment = { { periods, discountValue, discountType } };
        charges.first().DiscountsPayment.setPresent(true);
        auto screen = open(test::aStatement({ test::aMonth(11, 2026, charges, 1) }));
        screen->SelectAllPaymentDetail(0, true);
        QCOMPARE(screen->checkoutCount(), int(owed.size()));
        QTEST(screen->ui(S("lblDiscount")).text(), "discount");
        QTEST(screen->ui(S("lblTotal")).text(), "total");
        QTEST(screen->CheckoutTotal(), "totalValue");
        // The amounts shown are those reckoned with.
        QCOMPARE(chargeItem(*screen, 0, 0)(S("Amount")).text(),
            display::SpacedAmount(PaymentRules::FromCents(PaymentRules::Cents(owed.first()))));
        QCOMPARE(screen->months()[0].charges.first()->PendingAmountPayment,
            PaymentRules::FromCents(PaymentRules::Cents(owed.first())));
    }

    void anEmptyCheckout()
    {
        auto screen = open(everyStatus());
        QCOMPARE(screen->ui(S("lblTotal")).text(), S("$ 0.00"));
        QCOMPARE(screen->ui(S("lblDiscount")).text(), QString());
        screen->SetUploadPaymentHandled();
        QCOMPARE(screen->currentSection(), S("Main"));
    }
};

// Unlike the rules' test, this one runs with a GUI application, since it drives a whole screen
// with its pictures.
QTEST_MAIN(TestPayments)
#include "tst_payments.moc"
