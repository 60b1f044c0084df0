// The finances screen against a scripted loopback server: filling, the hidden-name rule, line
// details and who may edit, the expense form, and the receivables retrieved page by page.

#include "PaymentsFixture.h"
#include "TestDoubles.h"
#include "text/DisplayText.h"

#include "money/FinancesController.h"
#include "money/records/PaymentRules.h"
#include "tours/MoneyDemos.h"

#include <QBuffer>

using namespace velmora;
using namespace velmora::test;

namespace {

// An empty type stands for an ordinary home; "Inactive" is the value that brings the "N/A" suffix
// and the inactive colour in the list of residents.
NeighborInAsociation resident(const QString& name, const QString& lastName, const QString& type = QString())
{
    NeighborInAsociation pair;
    ProfileUserNeighbor neighbor;
    neighbor.Name = name;
    neighbor.LastName = lastName;
    pair.Neighbor = neighbor;
    NeighborProperty property;
    property.Street = QStringLiteral("Calle Palmas");
    property.NumExt = 12;
    property.Type = type;
    pair.Property = property;
    return pair;
}

// The amount is independent of the movements, so a line can carry a total with no movement under
// it, as "Fondo" does in books.
FinancialResult line(const QString& name, double amount, const QList<FinancialDetail>& movements = {})
{
    FinancialResult r;
    r.Concept = name;
    r.Amount = amount;
    r.Detail = JsonList<FinancialDetail>(movements);
    return r;
}

// The fixed date, 3 December 2026, lies in the month the manual clock opens the screen on, and the
// edit form is expected to show it as 03/12/2026.
FinancialDetail movement(int id, const QString& name, double amount)
{
    FinancialDetail d;
    d.Id = id;
    d.Concept = name;
    d.Amount = amount;
    d.Description = QStringLiteral("Poda");
    d.Date = QDateTime(QDate(2026, 12, 3), QTime(10, 0), Qt::UTC);
    return d;
}

// Only the two house counts vary between tests. The resident list keeps its two entries whatever
// `pay` says, so a test must not expect the list and the count to agree.
PublicFinances books(int pay, int noPay)
{
    PublicFinances f;
    f.Pay = pay;
    f.NoPay = noPay;
    f.CurrentAmount = 200;
    f.In = JsonList<FinancialResult>(
        { line(QStringLiteral("Cuota"), 1000, { movement(0, QStringLiteral("Casa Olivo"), 1000) }),
            line(QStringLiteral("Fondo"), 500) });
    // Id 9 is the expense's identity in the edit, save and delete tests, which expect it back as
    // PurchaseId.
    f.Out = JsonList<FinancialResult>(
        { line(QStringLiteral("Jardinería"), 300, { movement(9, QStringLiteral("Jardinero"), 300) }) });
    f.PayNeighbor = JsonList<NeighborInAsociation>({ resident(QStringLiteral("Ana"), QStringLiteral("López")),
        resident(QStringLiteral("Luis"), QStringLiteral("Mora"), QStringLiteral("Inactive")) });
    // Both accounts arrive without an amount or debtors. Those come later from the receivables
    // pages, which are matched by Id: 1 is on the scripted page and 2 is not.
    AccountReceivaible dues;
    dues.Id = 1;
    dues.Account = QStringLiteral("Cuota de mantenimiento");
    AccountReceivaible reserve;
    reserve.Id = 2;
    reserve.Account = QStringLiteral("Fondo de reserva");
    f.AccountsReceivables = JsonList<AccountReceivaible>({ dues, reserve });
    return f;
}

QByteArray financesAnswer(const PublicFinances& f)
{
    // The order and the ids both matter: "Jardinería" is option 0 with id 3 and "Electricidad" is
    // option 1 with id 4. The form shows the name, while the save request carries the id.
    PurchaseAssocType garden { 3, QStringLiteral("Jardinería"), QString() };
    PurchaseAssocType light { 4, QStringLiteral("Electricidad"), QString() };
    return envelope(QStringLiteral("Success"), {},
        { { QStringLiteral("Finances"), QString::fromUtf8(json::toJson(f)) },
            { QStringLiteral("Types"),
                QString::fromUtf8(json::toJson(JsonList<PurchaseAssocType>({ garden, light }))) },
            { QStringLiteral("Deposits"), QStringLiteral("[]") } });
}

// One page of receivables: 100 owed on the dues by one home, an account the screen does not have.
QByteArray receivablesPage()
{
    // The same page answers each request, so the totals grow with the number of pages: three
    // requests give 300 owed and three debtor entries, all for the same home.
    AccountReceivaible dues;
    dues.Id = 1;
    dues.Amount = 100;
    NeighborInAsociationDebtor debtor;
    debtor.Neighbor = resident(QStringLiteral("Eva"), QStringLiteral("Ruiz")).Neighbor;
    debtor.Property = resident(QStringLiteral("Eva"), QStringLiteral("Ruiz")).Property;
    debtor.Amount = 100;
    dues.Debtors = JsonList<NeighborInAsociationDebtor>({ debtor });
    // Id 99 matches no account in books. Its 5000 has to be dropped, neither added to another
    // account nor shown as a third one.
    AccountReceivaible stray;
    stray.Id = 99;
    stray.Amount = 5000;
    return envelope(QStringLiteral("Success"), {},
        { { QStringLiteral("Pagina"),
            QString::fromUtf8(json::toJson(JsonList<AccountReceivaible>({ dues, stray }))) } });
}

} // namespace

// Each slot runs between init and cleanup, so it has its own server, host and clock setting. The
// screen a slot opens is a local variable and is destroyed before cleanup takes the server and
// host away.
class FinancesTest : public PaymentsTestBase {
    Q_OBJECT

    std::unique_ptr<FinancesController> openFinances(
        const PublicFinances& f, const QStringList& roles = {}, const QString& nameRule = QString())
    {
        logInResident(roles);
        // logInResident replaces CurrentProperty, so the name rule has to be written after it, and
        // before Start so that the screen opens with it.
        AppDataConfig::Instance()->CurrentProperty->Assocation->EnabledNameNeighbor = nameRule;
        server->replyTo("GetPublicFinances", 200, financesAnswer(f));
        auto screen = std::make_unique<FinancesController>();
        host->controller = screen.get();
        screen->Start();
        // books gives two income lines, so a screen that is still empty does not end the wait.
        if (!waitUntil([&] { return !screen->loader().shown() && screen->incomes().count() == f.In.size(); }))
            qWarning("the finances did not show");
        return screen;
    }

    // Lists the page offsets in the order the server received them, so a test can check the number
    // of pages and their sequence together.
    QList<int> receivableStarts() const
    {
        QList<int> starts;
        for (const auto& r : server->requests())
            if (r.endpoint() == "GetReceivablesAccounts")
                starts.append(r.field(QStringLiteral("Start")).toInt());
        return starts;
    }

private slots:
    void init() { setUpRun(); }
    void cleanup() { tearDownRun(); }

    // The fill is the paying share of the homes to two decimals: 3 / (3 + 1) is 0.75 and 1 / (1 +
    // 2) is 0.33. QCOMPARE allows doubles only a tiny relative difference, so an unrounded third
    // would fail. With no homes there is nothing to divide by, and the bar is expected at 0.
    void fills_data()
    {
        QTest::addColumn<int>("pay");
        QTest::addColumn<int>("noPay");
        QTest::addColumn<double>("fill");
        QTest::newRow("3 of 4") << 3 << 1 << 0.75;
        QTest::newRow("1 of 3") << 1 << 2 << 0.33;
        QTest::newRow("no houses keep the bar") << 0 << 0 << 0.0;
    }
    void fills()
    {
        QFETCH(int, pay);
        QFETCH(int, noPay);
        QFETCH(double, fill);
        auto screen = openFinances(books(pay, noPay));
        QCOMPARE(screen->ui("imgBarPay").value(), fill);
        QCOMPARE(screen->ui("lblPay").text(), QString::number(pay) + QStringLiteral(" Casas"));
        // The balance is the current amount plus income less expenses: 200 + (1000 + 500) - 300 =
        // 1400.
        QCOMPARE(screen->ui("txtBalance").text(), QStringLiteral("$ 1,400.00"));
        QCOMPARE(screen->ui("txtTotalIn").text(), QStringLiteral("$ 1,500.00"));
        QCOMPARE(DemoAccess<FinancesController>::homesCounted(*screen), pay + noPay);
        // The chart asks the same endpoint for earlier months, so the opening month's request is
        // recognised by being first; the last one would belong to another period.
        const auto* first = server->requests().isEmpty() ? nullptr : &server->requests().first();
        QVERIFY(first);
        QCOMPARE(first->endpoint(), QByteArray("GetPublicFinances"));
        QCOMPARE(first->field("period"), QStringLiteral("2026-12-01"));
        QCOMPARE(first->field("AssociationId"), QStringLiteral("7"));
        QCOMPARE(screen->ui("lblPeriod").text(), QStringLiteral("Dic-2026"));
        // The chart of the last months fills from the quiet requests of the months before.
        QVERIFY(waitUntil([&] { return screen->chartMonths().count() == FinancesController::kChartMonths; }));
        // Each month gets the same scripted answer, so the top of the chart is the larger of 1500
        // in and 300 out.
        QCOMPARE(screen->chartTop(), 1500.0);
    }

    // Under "Hide" each name becomes "Propiedad", yet the "N/A" of the inactive home stays, so the
    // rule hides who lives there but not the home's state.
    void residentNames_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("names shown") << QString() << QStringList { "Ana López", "Luis Mora N/A" };
        QTest::newRow("names hidden") << "Hide" << QStringList { "Propiedad", "Propiedad N/A" };
    }
    void residentNames()
    {
        QFETCH(QString, rule);
        QFETCH(QStringList, names);
        auto screen = openFinances(books(2, 1), {}, rule);
        screen->ViewPayUsers();
        QCOMPARE(screen->currentSection(), QStringLiteral("ListUsers"));
        QCOMPARE(screen->ui("lblUsersTitle").text(), QStringLiteral("Vecinos cumplidos"));
        QCOMPARE(screen->ui("lblTitle").text(), QStringLiteral("Vecinos cumplidos")); // the header's
        QStringList shown;
        for (int i = 0; i < screen->users().count(); ++i)
            shown.append(screen->users().item(i)("Name").text());
        QCOMPARE(shown, names);
        QCOMPARE(screen->users().item(0)("Address").text(), QStringLiteral("Calle Palmas 12"));
        // Checked under both rules, because the colour depends on the property's type and not on
        // whether the name is shown.
        QCOMPARE(screen->users().item(1)("Name").color(), PaymentColors::inactivePropertyColor);
    }

    // Editing needs both the "Finanzas" role and an expense. Either one alone is refused, and
    // "Administrador" does not stand in for the treasurer's role.
    void editButton_data()
    {
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("editable");
        QTest::newRow("treasurer, expense") << QStringList { "Finanzas" } << "Out" << true;
        QTest::newRow("treasurer, income") << QStringList { "Finanzas" } << "In" << false;
        QTest::newRow("administrator, expense") << QStringList { "Administrador" } << "Out" << false;
    }
    void editButton()
    {
        QFETCH(QStringList, roles);
        QFETCH(QString, kind);
        QFETCH(bool, editable);
        auto screen = openFinances(books(2, 1), roles);
        screen->ViewDetailPayment(0, kind);
        QCOMPARE(screen->currentSection(), QStringLiteral("DetailPurchase"));
        QCOMPARE(screen->ui("lblTitle").text(), screen->ui("lblDetailTitle").text());
        Widget& edit = screen->details().item(0)("btnEdit");
        QCOMPARE(edit.shown(), editable);
        QCOMPARE(edit.alpha(), editable ? 1.0 : 0.0);
        // Called directly even where the button is hidden, so the controller itself has to refuse:
        // the section stays on DetailPurchase for the two rows that may not edit.
        screen->EditPurchase(0);
        QCOMPARE(
            screen->currentSection(), editable ? QStringLiteral("EditPurchase") : QStringLiteral("DetailPurchase"));
        // The editable row needs two steps back, from the form to the detail and from there to
        // Main. The other rows start one step nearer, so an extra Return must also end on Main.
        screen->Return();
        screen->Return();
        QCOMPARE(screen->currentSection(), QStringLiteral("Main"));
        QCOMPARE(screen->ui("lblTitle").text(), QStringLiteral("Finanzas"));
    }

    // A new expense starts without the picture of the one recorded before it.
    void newExpenseStartsWithoutPicture()
    {
        auto screen = openFinances(books(2, 1), { "Finanzas" });
        QVERIFY(screen->ui("btnNewPurchase").shown());
        screen->ViewNewPurchase();
        QImage receipt(8, 8, QImage::Format_ARGB32);
        receipt.fill(Qt::red);
        screen->ui("imgPurchase").setPicture(receipt);
        // Leaves the form without saving, so the picture has to be cleared by the reopening or the
        // leaving, not by a successful save.
        screen->Return();
        screen->ViewNewPurchase();
        QVERIFY(!screen->ui("imgPurchase").hasPicture());
        QCOMPARE(screen->ui("dplConcept").options(), QStringList({ "Jardinería", "Electricidad" }));

        server->replyTo("SavePurchase", 200, envelope("Success"));
        screen->ui("txtAmount").setText("350.5");
        screen->ui("txtName").setText("Recibo de luz");
        screen->ui("txtDescription").setText("Alumbrado");
        screen->ui("dplConcept").setText("Electricidad");
        // Typed as day/month/year and sent as year-month-day: 04/12/2026 is 4 December and goes
        // out as 2026-12-04, not as 12 April.
        screen->ui("txtDatePurchase").setText("04/12/2026");
        screen->SavePurchaseHandled();
        QVERIFY(
            waitUntil([&] { return server->requestCount("SavePurchase") == 1 && screen->currentSection() == "Main"; }));
        const CapturedRequest* save = server->lastRequestTo("SavePurchase");
        QCOMPARE(save->field("Amount"), QStringLiteral("350.5"));
        QCOMPARE(save->field("ConceptId"), QStringLiteral("4"));
        // A new expense is sent with id 0; an edited one carries its own id, such as 9.
        QCOMPARE(save->field("PurchaseId"), QStringLiteral("0"));
        QCOMPARE(save->field("DatePurchase"), QStringLiteral("2026-12-04"));
        // The test never touches the method drop-down, so this is the value a fresh form starts
        // with.
        QCOMPARE(save->field("PaymentMethod"), QStringLiteral("Transferencia"));
        QVERIFY(!save->part("purchase"));
        // The opening month is loaded again after the save.
        const auto openingLoads = [&] {
            // Only requests for December count, since the chart sends its own to the same endpoint
            // for other months. The comparison binds tighter than the conditional, so each request
            // adds 1 or 0. The expected 2 is the opening load plus the one after the save.
            int n = 0;
            for (const auto& r : server->requests())
                n += r.endpoint() == "GetPublicFinances" && r.field("period") == "2026-12-01" ? 1 : 0;
            return n;
        };
        QVERIFY(waitUntil([&] { return openingLoads() == 2; }));
    }

    // The expense's receipt through the cropper: the whole picture as the frame starts; a
    // "Cancelar" or the back key leaves the cropper and keeps the receipt taken before; the
    // save sends it.
    void theExpenseReceiptThroughTheCropper()
    {
        test::CameraDouble camera;
        auto screen = openFinances(books(2, 1), { "Finanzas" });
        screen->ViewNewPurchase();
        const QImage receipt = test::aPhoto(Qt::white, QSize(300, 400));
        camera.next = receipt;
        screen->purchasePhoto().FromCamera();
        QVERIFY(screen->ui("pnlCutter").shown());
        // No view is loaded to report a display size, so the test gives one: 150 x 200 is the 300
        // x 400 receipt at half scale. The cut must still return the picture at its full size, as
        // the comparison below checks.
        screen->cutter().setDisplaySize(150, 200);
        screen->cutter().CutImage();
        QVERIFY(!screen->ui("pnlCutter").shown());
        QCOMPARE(screen->ui("imgPurchase").picture(), receipt);

        // Differs from the receipt in colour and shape, so a cancelled photo that replaced it
        // would fail the comparison.
        camera.next = test::aPhoto(Qt::darkRed, QSize(400, 300));
        screen->purchasePhoto().FromCamera();
        screen->cutter().Cancel();
        QVERIFY(!screen->ui("pnlCutter").shown());
        screen->purchasePhoto().FromCamera();
        // With the cropper open, Return closes only the cropper. The form stays the current
        // section, so what was typed or taken there is not left behind.
        screen->Return();
        QVERIFY(!screen->ui("pnlCutter").shown());
        QCOMPARE(screen->currentSection(), QStringLiteral("NewPurchase"));
        QCOMPARE(screen->ui("imgPurchase").picture(), receipt);

        server->replyTo("SavePurchase", 200, envelope("Success"));
        screen->ui("txtAmount").setText("120");
        screen->ui("txtName").setText("Recibo de agua");
        screen->ui("txtDescription").setText("Pipa de agua");
        screen->ui("dplConcept").setText("Electricidad");
        screen->ui("txtDatePurchase").setText("04/12/2026");
        screen->SavePurchaseHandled();
        QVERIFY(waitUntil([&] { return server->requestCount("SavePurchase") == 1; }));
        const auto file = server->lastRequestTo("SavePurchase")->part("purchase");
        QVERIFY(file && file->isFile());
        // PNG keeps the pixels exactly, so the images can be compared for equality. The decoded
        // image may come in another pixel format, hence the conversion to the one the receipt is
        // compared in.
        QCOMPARE(QImage::fromData(file->value, "PNG").convertToFormat(QImage::Format_RGB32), receipt);
    }

    // Each row spoils one field and the test fills the name and description validly, so the
    // message can be traced to that field. "Concepto" counts as nothing picked and gets the
    // general message, while "Otro" is a choice that matches no type. 31/02/2026 has the right
    // shape but names a day that does not exist.
    void expenseFormRefusals_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        QTest::newRow("no amount") << ""
                                   << "Electricidad"
                                   << "04/12/2026"
                                   << "Revisa los campos del formulario";
        QTest::newRow("kind not picked") << "10"
                                         << "Concepto"
                                         << "04/12/2026"
                                         << "Revisa los campos del formulario";
        QTest::newRow("no such day") << "10"
                                     << "Electricidad"
                                     << "31/02/2026"
                                     << "La fecha de egreso es incorrecta";
        QTest::newRow("unknown kind") << "10"
                                      << "Otro"
                                      << "04/12/2026"
                                      << "Selecciona un concepto de egreso";
    }
    void expenseFormRefusals()
    {
        QFETCH(QString, amount);
        QFETCH(QString, kind);
        QFETCH(QString, date);
        QFETCH(QString, message);
        auto screen = openFinances(books(2, 1), { "Finanzas" });
        screen->ViewNewPurchase();
        screen->ui("txtAmount").setText(amount);
        screen->ui("txtName").setText("Recibo");
        screen->ui("txtDescription").setText("Alumbrado");
        screen->ui("dplConcept").setText(kind);
        screen->ui("txtDatePurchase").setText(date);
        screen->SavePurchaseHandled();
        QCOMPARE(screen->alert().Title, QStringLiteral("Nuevo egreso"));
        QCOMPARE(screen->alert().Content, message);
        // The refusal has to happen before anything is sent: the alert is already up when
        // SavePurchaseHandled returns, without waiting for the server.
        QCOMPARE(server->requestCount("SavePurchase"), 0);
    }

    void editedExpenseReturnsToMain()
    {
        auto screen = openFinances(books(2, 1), { "Finanzas" });
        screen->ViewDetailPayment(0, "Out");
        // Opens the form on the first movement of the first expense line, the gardener's 300 with
        // id 9. The delete takes no argument and acts on the expense opened here.
        screen->EditPurchase(0);
        QCOMPARE(screen->ui("txtAmount").text(), QStringLiteral("300"));
        QCOMPARE(screen->ui("txtDatePurchase").text(), QStringLiteral("03/12/2026"));
        server->replyTo("DeletePurchase", 200, envelope("Success"));
        screen->DeletePurchaseHandled();
        QVERIFY(waitUntil(
            [&] { return server->requestCount("DeletePurchase") == 1 && screen->currentSection() == "Main"; }));
        QCOMPARE(server->lastRequestTo("DeletePurchase")->field("PurchaseId"), QStringLiteral("9"));
    }

    // "Depósito" is not among the drop-down's own options, so the form has to make room for it;
    // otherwise saving an untouched expense would change its method.
    void editingKeepsKindMethodAndReceipt_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a method of the list") << QStringLiteral("Cheque") << QStringLiteral("Cheque");
        QTest::newRow("a method the list lacks") << QStringLiteral("Depósito") << QStringLiteral("Depósito");
        QTest::newRow("no method told") << QString() << QStringLiteral("Tarjeta");
    }
    // The form opens on the expense's own kind and method, shows its stored receipt and does
    // not send it again: what a previous form showed does not leak into the edit.
    void editingKeepsKindMethodAndReceipt()
    {
        QFETCH(QString, method);
        QFETCH(QString, shown);
        QImage receipt(12, 12, QImage::Format_RGB32);
        receipt.fill(Qt::darkGreen);
        QByteArray png;
        QBuffer buffer(&png);
        receipt.save(&buffer, "PNG");
        server->replyTo("recibo9.png", 200, png);
        PublicFinances f = books(2, 1);
        FinancialDetail gardener = movement(9, QStringLiteral("Jardinero"), 300);
        // The picture is served by the same loopback server, whose address is known only once
        // setUpRun has created it.
        gardener.Image = server->baseUrl() + QStringLiteral("recibo9.png");
        gardener.PaymentMethod = method;
        f.Out = JsonList<FinancialResult>({ line(QStringLiteral("Jardinería"), 300, { gardener }) });
        auto screen = openFinances(f, { "Finanzas" });
        // A new expense left with another kind and method.
        screen->ViewNewPurchase();
        // Index and text are set separately because the drop-down holds both. "Electricidad" at 1
        // differs from the expense's "Jardinería" at 0, so a leftover of either kind would show in
        // the checks below.
        screen->ui("dplConcept").setIndex(1);
        screen->ui("dplConcept").setText("Electricidad");
        screen->ui("dplPaymentMethod").setIndex(3);
        screen->ui("dplPaymentMethod").setText("Tarjeta");
        screen->Return();

        screen->ViewDetailPayment(0, "Out");
        // The receipt is fetched over the network, so the test waits for it in the detail. The
        // edit form is then checked at once, without another wait.
        QVERIFY(waitUntil([&] { return screen->details().item(0)("Image").hasPicture(); }));
        screen->EditPurchase(0);
        QCOMPARE(screen->ui("dplConcept").text(), QStringLiteral("Jardinería"));
        QCOMPARE(screen->ui("dplConcept").index(), 0);
        QCOMPARE(screen->ui("dplPaymentMethod").text(), shown);
        // Checks that the index points at the option whose text is shown, so the two cannot drift
        // apart when a method was missing from the list.
        QCOMPARE(screen->ui("dplPaymentMethod").options().at(screen->ui("dplPaymentMethod").index()), shown);
        // The stored receipt and a newly taken one have separate widgets. Only a picture in
        // imgPurchase makes the save carry a file, so the stored one can be shown without being
        // uploaded.
        QVERIFY(screen->ui("imgPurchaseStored").hasPicture());
        QVERIFY(!screen->ui("imgPurchase").hasPicture());

        server->replyTo("SavePurchase", 200, envelope("Success"));
        screen->SavePurchaseHandled();
        QVERIFY(waitUntil([&] { return server->requestCount("SavePurchase") == 1; }));
        const CapturedRequest* save = server->lastRequestTo("SavePurchase");
        QCOMPARE(save->field("PurchaseId"), QStringLiteral("9"));
        QCOMPARE(save->field("ConceptId"), QStringLiteral("3"));
        QCOMPARE(save->field("PaymentMethod"), shown);
        QVERIFY(!save->part("purchase")); // the stored receipt stays on the server
        // The next new expense starts without that receipt.
        QVERIFY(waitUntil([&] { return screen->currentSection() == "Main"; }));
        screen->ViewNewPurchase();
        QVERIFY(!screen->ui("imgPurchaseStored").hasPicture());
    }

    // Pages hold five homes, so the offsets are the multiples of 5 below the number of homes. Ten
    // homes fill two pages exactly and must not cause a third request at 10, and no homes means no
    // request at all.
    void receivablePages_data()
    {
        QTest::addColumn<int>("homes");
        QTest::addColumn<QList<int>>("starts");
        QTest::newRow("12 homes") << 12 << QList<int> { 0, 5, 10 };
        QTest::newRow("10 homes") << 10 << QList<int> { 0, 5 };
        QTest::newRow("3 homes") << 3 << QList<int> { 0 };
        QTest::newRow("no homes") << 0 << QList<int> {};
    }
    // Each run starts from the accounts as received: running twice gives the same totals.
    void receivablePages()
    {
        QFETCH(int, homes);
        QFETCH(QList<int>, starts);
        auto screen = openFinances(books(homes, 0));
        server->replyTo("GetReceivablesAccounts", 200, receivablesPage());
        // Each page adds 100 to the dues: 12 homes take three pages, so 300 is expected.
        const QString owed = display::SpacedAmount(100.0 * starts.size());
        for (int run = 1; run <= 2; ++run) {
            screen->GetReceivablesAccountsHandled();
            // Read before the event loop runs again, so no answer has been handled and the
            // progress is still at 0. Without homes there is no page to wait for and this state is
            // not checked.
            if (homes > 0) {
                QVERIFY(!screen->ui("btnReceivables").enabled());
                QCOMPARE(screen->ui("btnReceivables").text(), QStringLiteral("0 de %1").arg(homes));
            }
            QVERIFY(waitUntil([&] { return screen->ui("btnReceivables").enabled(); }));
            QCOMPARE(screen->ui("btnReceivables").text(), QStringLiteral("Obtener info"));
            QCOMPARE(screen->accounts().count(), 2);
            QCOMPARE(screen->accounts().item(0)("Amount").text(), owed);
            // One debtor entry per page. If the second run kept the first one's entries, 12 homes
            // would give six here instead of three.
            QCOMPARE(DemoAccess<FinancesController>::receivables(*screen).first().Debtors.size(), starts.size());
            QCOMPARE(screen->accounts().item(1)("Amount").text(), QStringLiteral("$ 0.00"));
        }
        // The sum of two lists is one after the other, so 12 homes expect 0, 5, 10, 0, 5, 10.
        QCOMPARE(receivableStarts(), starts + starts);
        for (const auto& r : server->requests())
            if (r.endpoint() == "GetReceivablesAccounts") {
                QCOMPARE(r.field("NumElements"), QStringLiteral("5"));
                QCOMPARE(r.field("period"), QStringLiteral("2026-12-01"));
            }
        screen->ViewDetailAccount(0);
        // Without pages the account has no debtors, so there is no first detail to read.
        if (!starts.isEmpty())
            QCOMPARE(screen->details().item(0)("Concept").text(), QStringLiteral("Eva Ruiz"));
    }

    void refusedPageEndsTheRun()
    {
        auto screen = openFinances(books(12, 0));
        server->replyTo("GetReceivablesAccounts", 200, envelope("Error", "Sin acceso"));
        screen->GetReceivablesAccountsHandled();
        QVERIFY(waitUntil([&] { return screen->alert().shown(); }));
        QCOMPARE(screen->alert().Title, QStringLiteral("Cuentas por cobrar"));
        QCOMPARE(receivableStarts(), QList<int> { 0 });
        // After a refusal the button keeps its progress text and stays disabled, and a further
        // call sends no new page. The one offset, 0, shows that the remaining pages were not asked
        // for either.
        QVERIFY(!screen->ui("btnReceivables").enabled());
        QCOMPARE(screen->ui("btnReceivables").text(), QStringLiteral("0 de 12"));
        screen->GetReceivablesAccountsHandled();
        QCOMPARE(receivableStarts(), QList<int> { 0 });
    }
};

// The .moc include after it is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_MAIN(FinancesTest)
#include "tst_finances.moc"
