// The resident's money against the real stand-in server: two charges of different months chosen
// into the checkout with its discount, the web payment page's address read back by the server as
// exactly those charges, a receipt uploaded for them (they read "Standby"), and a partial amount
// that settles the oldest charges first.

#include "DevServer.h"
#include "MoneyTest.h"
#include "PaymentsFixture.h"
#include "TestDoubles.h"

#include "account/LoginController.h"
#include "account/LogoutController.h"
#include "money/FinancesController.h"
#include "money/records/PaymentRules.h"
#include "net/ServerConnect.h"
#include "time/Clock.h"
#include "tours/MoneyDemos.h"

#include <QUrlQuery>

using namespace velmora;
using FinancesDemo = DemoAccess<FinancesController>;

namespace {

// Literals are read as UTF-8, so accented text such as "hernández" in the treasurer's search
// reaches the screen intact.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// A position in the screen's months() together with a copy of the charge found there. The copy
// keeps its values after the screen reloads, so a test can still compare Id, month and amount. The
// position holds for the list it was taken from.
struct Pick {
    int month = -1;
    int row = -1;
    PaymentUser charge;
};

// Charges still to pay of one concept in different months (up to three), of a concept with
// discounts where there is one.
QList<Pick> owedMonthsOfOneConcept(const PaymentsController& screen)
{
    // QMap walks its keys in ascending order, so the same statement gives the same concept on
    // every run.
    QMap<int, QList<Pick>> byConcept;
    const auto& months = screen.months();
    for (int m = 0; m < int(months.size()); ++m) {
        for (int r = 0; r < int(months[m].charges.size()); ++r) {
            const PaymentUser& c = *months[m].charges.at(r);
            if (c.Status != S("NoPay"))
                continue;
            QList<Pick>& picks = byConcept[c.IdPaymentAssociation];
            // A charge falling in the same month as the group's first pick is passed over: unpaid
            // charges for months 3, 3 and 4 leave the picks 3 and 4.
            if (picks.isEmpty() || picks.first().charge.MonthPay != c.MonthPay)
                picks.append({ m, r, c });
        }
    }
    QList<Pick> best;
    for (const QList<Pick>& picks : std::as_const(byConcept)) {
        // A concept owed in a single month is dropped, so the result is either empty or holds two
        // or three picks.
        if (picks.size() < 2)
            continue;
        // The first concept that qualifies is kept until one with discounts turns up, and from
        // then on nothing replaces it. Without discounts anywhere, the first one stands.
        const bool discounted = !picks.first().charge.DiscountsPayment.isEmpty();
        if (best.isEmpty() || (discounted && best.first().charge.DiscountsPayment.isEmpty()))
            best = picks.mid(0, 3);
    }
    return best;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. One server and one database file
// serve the whole class, so what a test pays or uploads is still there for the next one. The scene
// host and the shifted clock are made anew for every test by init() and cleanup().
class TestPaymentsDevServer : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Declared after the temporary directory, so it is destroyed first, before the folder holding
    // its database file is removed.
    std::unique_ptr<test::DevServer> server;
    std::unique_ptr<test::RecordingSceneHost> host;
    test::CameraDouble camera;

    void logInAs(const QString& user)
    {
        // A test changes user midway, so an open session is closed before the next login.
        if (AppDataConfig::Instance()->CurrentProfileUser)
            LogoutController::Instance()->LogOutSession();
        LoginController login;
        // After an earlier login the last opened scene may already be "Dashboard". Requiring the
        // list to grow as well ties the wait to this login.
        const qsizetype before = host->opened.size();
        login.LoginUser(user, test::demoPassword());
        WAIT_VERIFY(host->opened.size() > before && host->opened.last() == S("Dashboard"));
    }

    // The resident's home with charges still to pay in several months.
    void chooseHome(const QString& name)
    {
        Form form;
        form.AddField(S("idUser"), AppDataConfig::Instance()->CurrentProfileUser->Id);
        form.AddField(S("idProperty"), 0);
        // The reply handler captures these locals by reference, which is why the function waits
        // for it before going on.
        bool done = false;
        QObject owner;
        ServerConnect::Instance()->Post(
            S("GetPropertiesNeighborByUser"), form, &owner, [&](const RequestResult& result) {
                // Set before the body is parsed, so an unreadable reply also ends the wait and the
                // name comparison below decides the outcome.
                done = true;
                const auto envelope = ResponseAPI::Parse(result.body);
                const auto list
                    = envelope ? envelope->Decode<JsonList<NeighborProperty>>(S("Properties")) : std::nullopt;
                // A reply that can't be parsed or decoded becomes an empty list here, leaving the
                // current home as it was.
                for (const NeighborProperty& p : list.value_or(JsonList<NeighborProperty>()))
                    if (p.Name == name)
                        AppDataConfig::Instance()->CurrentProperty = p;
            });
        QVERIFY(test::waitUntil([&] { return done; }));
        QCOMPARE(AppDataConfig::Instance()->CurrentProperty->Name, name);
    }

    // The caller owns the screen and the host gets a bare pointer to it. The result of the wait is
    // not passed on: the screen comes back even when no months arrived, and the tests check what
    // they need from it.
    std::unique_ptr<PaymentsController> openPayments()
    {
        auto screen = std::make_unique<PaymentsController>();
        host->controller = screen.get();
        screen->Start();
        test::waitUntil([&] { return !screen->loader().shown() && !screen->months().empty(); });
        return screen;
    }

    // What the association took in this month, as its finances screen shows it.
    double incomeThisMonth()
    {
        // This screen lives on the stack, so the host's pointer to it is cleared before the
        // function returns. A valid consultation date is the sign that figures have arrived. On a
        // timeout there is just a warning, and the caller's comparison judges the amount.
        FinancesController screen;
        host->controller = &screen;
        screen.Start();
        if (!test::waitUntil(
                [&] { return !screen.loader().shown() && FinancesDemo::finances(screen).ConsultationDate.isValid(); }))
            qWarning("the finances did not show");
        host->controller = nullptr;
        return FinancesDemo::finances(screen).PayAmount;
    }

    bool reloaded(PaymentsController& screen, const QString& logLine)
    {
        return test::waitUntil([&] { return server->log().count(logLine) > 0 && !screen.loader().shown(); });
    }

private slots:
    void initTestCase()
    {
        // The photo has the same 320 by 240 size that the tests later give the cutter as its
        // display size.
        camera.next = test::aPhoto(QColor(0x2e, 0x7d, 0x32), QSize(320, 240));
        server = std::make_unique<test::DevServer>(dir.filePath(S("money.sqlite")));
        // On the shared day the demo's three unpaid months of a concept fall in one year.
        QVERIFY(server->start(test::serverOnSharedToday()));
    }
    void init()
    {
        test::freshRun();
        // The app's clock is moved to the same shared day the server was started on, so both agree
        // on the current month and on payment dates.
        Clock::useShiftedTime(test::nowOnSharedToday());
        AppDataConfig::Instance()->UrlServer = server->apiUrl();
        AppDataConfig::Instance()->UrlWeb = server->baseUrl().toString(QUrl::StripTrailingSlash) + S("/");
        host = std::make_unique<test::RecordingSceneHost>(S("Login"));
    }
    // Runs after a failed test too, so the shifted time doesn't leak into the next one. The server
    // and its data are left running.
    void cleanup()
    {
        host.reset();
        Clock::useSystemTime();
    }

    void aResidentPaysTwoMonths()
    {
        // Takes the address that PayOnline() would open, so it has to exist before that call.
        test::RecordingAddressOpener opener;
        logInAs(test::money::kResident);
        chooseHome(S("Casa Encino"));
        auto screen = openPayments();
        QVERIFY2(!screen->months().empty(), qPrintable(screen->alert().Content));

        // Two charges of different months into the checkout; the total is their sum less the discount.
        const QList<Pick> months = owedMonthsOfOneConcept(*screen);
        QCOMPARE(months.size(), 3);
        // The demo's discounts start at three charges of a concept: a third month shows one.
        for (const Pick& p : months)
            screen->SelectPaymentToCheckout(p.month, p.row, true);
        QVERIFY(screen->CheckoutDiscount() > 0);
        QCOMPARE(screen->CheckoutTotal() + screen->CheckoutDiscount(),
            months.at(0).charge.PendingAmountPayment + months.at(1).charge.PendingAmountPayment
                + months.at(2).charge.PendingAmountPayment);
        // The position is still good because nothing has reloaded the months since the picks were
        // taken.
        screen->SelectPaymentToCheckout(months.at(2).month, months.at(2).row, false);
        const QList<Pick> picks = months.mid(0, 2);
        QVERIFY(picks.at(0).charge.MonthPay != picks.at(1).charge.MonthPay);
        QCOMPARE(screen->checkoutCount(), 2);
        const double sum = picks.at(0).charge.PendingAmountPayment + picks.at(1).charge.PendingAmountPayment;
        QCOMPARE(screen->CheckoutTotal() + screen->CheckoutDiscount(), sum);
        // Both figures are kept now because paying online empties the checkout, and the web page
        // is compared with them afterwards.
        const double discount = screen->CheckoutDiscount();
        const double checkoutTotal = screen->CheckoutTotal();

        // The web page: the server reads the address back as exactly the two charges, and its
        // total agrees with the checkout's.
        screen->PayOnline();
        QCOMPARE(opener.opened.size(), 1);
        const QUrl address = opener.opened.first();
        QCOMPARE(address.host(), server->baseUrl().host());
        QVERIFY(reloaded(*screen, S("GetAllDetailPayments")));
        QCOMPARE(screen->checkoutCount(), 0);
        // The login form is sent with the address's own query fields, decoded, plus the resident's
        // email and password. The cookie it returns is what lets the payment address be opened as
        // that resident.
        const QByteArray cookie = [&] {
            const test::money::Page login = test::money::browse(
                QUrl(server->baseUrl().toString() + S("/Association/UserPayment/Login")), {}, [&] {
                    test::money::FormFields fields;
                    for (const auto& [name, value] : QUrlQuery(address).queryItems(QUrl::FullyDecoded))
                        fields.append({ name, value });
                    fields.append({ S("email"), test::money::kResident });
                    fields.append({ S("password"), test::demoPassword() });
                    return fields;
                }());
            return login.cookie;
        }();
        QVERIFY(!cookie.isEmpty());
        const test::money::Page page = test::money::browse(address, cookie);
        QCOMPARE(page.status, 200);
        const QList<QStringList> rows = test::money::tableRows(page.body);
        QCOMPARE(rows.size(), 2);
        // The name is in the second column and the month with its year in the first, so they are
        // swapped to read like "Name Mar 2025", the form built for the picks below.
        QStringList onPage;
        for (const QStringList& row : rows)
            onPage.append(row.at(1) + S(" ") + row.at(0));
        // Indexed by MonthPay - 1, so month 3 gives "Mar".
        static const char* const pageMonths[]
            = { "Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic" };
        // With exactly two rows on the page, finding both lines proves that the page lists these
        // charges and no others.
        for (const Pick& p : picks) {
            const QString line = p.charge.Name + S(" ") + S(pageMonths[p.charge.MonthPay - 1]) + S(" ")
                + QString::number(p.charge.YearPay);
            QVERIFY2(onPage.contains(line), qPrintable(onPage.join(S(" | ")) + S(" lacks ") + line));
        }
        // The page writes amounts the Mexican way, so 1500.5 is expected as "1,500.50".
        const QString total = QLocale(QLocale::Spanish, QLocale::Mexico).toString(checkoutTotal, 'f', 2);
        // Without a match the captured text is empty, and the comparison below fails.
        const QString pageTotal = QRegularExpression(S("<p class=\"total\">([^<]*)</p>")).match(page.body).captured(1);
        QCOMPARE(pageTotal, S("Total a pagar: $ ") + total);
        // The server's discount for the same two charges is the checkout's.
        QCOMPARE(page.body.contains(S("Descuento de")), discount > 0);

        // A receipt for the same two: they wait for approval.
        const QList<Pick> again = owedMonthsOfOneConcept(*screen).mid(0, 2);
        QCOMPARE(again.size(), 2);
        for (const Pick& p : again)
            screen->SelectPaymentToCheckout(p.month, p.row, true);
        screen->SetUploadPaymentHandled();
        screen->receiptPhoto().FromCamera();
        screen->cutter().setDisplaySize(320, 240);
        screen->cutter().CutImage();
        // The log already holds earlier loads, so the wait is for a count higher than this one,
        // which means the statement was asked for again after the upload.
        const qsizetype loads = server->log().count(S("GetAllDetailPayments"));
        screen->UploadPaymentHandled();
        QVERIFY(test::waitUntil(
            [&] { return server->log().count(S("GetAllDetailPayments")) > loads && !screen->loader().shown(); }));
        for (const Pick& p : again) {
            const PaymentUser& c = *screen->months().at(p.month).charges.at(p.row);
            // The same Id shows that the position still points at the same charge after the
            // reload, so the status read next is the right one.
            QCOMPARE(c.Id, p.charge.Id);
            QCOMPARE(c.Status, S("Standby"));
        }

        // A partial amount: the oldest charges still owed first, the last one in part.
        screen->ViewPartialUser();
        screen->ui(S("txtAmountPartial")).setText(S("1500.5"));
        screen->GetPartialPaymentsHandled();
        QVERIFY(test::waitUntil([&] { return !screen->listPaymentCheckoutPartial.isEmpty(); }));
        const QList<PaymentUser>& settled = screen->listPaymentCheckoutPartial;
        // PendingAmountPayment in this list is the part being settled, not the whole debt. With
        // two charges of 800, the amount of 1500.5 would give 800 and 700.5, and the sum must come
        // back to the amount typed.
        double covered = 0;
        for (qsizetype i = 0; i < settled.size(); ++i) {
            const PaymentUser& c = settled.at(i);
            // Charges waiting for approval are left out of the split, including the two just sent
            // with the receipt.
            QVERIFY(c.Status != S("Standby"));
            QVERIFY(c.Id != again.at(0).charge.Id && c.Id != again.at(1).charge.Id);
            // Year and month become one number that grows with time: December 2024 is 24300 and
            // January 2025 is 24301. Equal values are allowed because one month can hold several
            // charges.
            if (i > 0)
                QVERIFY(c.YearPay * 12 + c.MonthPay >= settled.at(i - 1).YearPay * 12 + settled.at(i - 1).MonthPay);
            covered += c.PendingAmountPayment;
        }
        QCOMPARE(covered, 1500.5);
    }

    // A resident's receipt, approved by the treasurer from the receipt viewer; the resident's
    // statement then reads it paid, and the association's income of the month grows by it.
    void theTreasurerApprovesAReceipt()
    {
        logInAs(test::money::kResident);
        chooseHome(S("Casa Encino"));
        // The database is shared with the other tests, so the income is checked by its growth from
        // this reading and not against a fixed figure.
        const double incomeBefore = incomeThisMonth();
        // These outlive the resident's screen, which is closed at the end of the block before the
        // treasurer logs in. The charge is followed by Id because its position in the treasurer's
        // list can differ.
        int chargeId = 0;
        double receiptAmount = 0;
        {
            auto resident = openPayments();
            const QList<Pick> picks = owedMonthsOfOneConcept(*resident);
            QVERIFY(!picks.isEmpty());
            chargeId = picks.first().charge.Id;
            resident->SelectPaymentToCheckout(picks.first().month, picks.first().row, true);
            // Read before the upload, as the amount by which the income must grow.
            receiptAmount = resident->CheckoutTotal();
            QVERIFY(receiptAmount > 0);
            resident->SetUploadPaymentHandled();
            resident->receiptPhoto().FromCamera();
            resident->cutter().setDisplaySize(320, 240);
            resident->cutter().CutImage();
            resident->UploadPaymentHandled();
            QVERIFY(test::waitUntil([&] { return resident->alert().Type == 0 && !resident->loader().shown(); }));
        }

        logInAs(S("tesorero@velmora.test"));
        auto staff = openPayments();
        staff->ViewValidatePayment();
        QVERIFY(test::waitUntil([&] { return staff->usersValidate().count() > 0 && !staff->loader().shown(); }));
        staff->ui(S("txtSearchUser")).setText(S("hernández"));
        staff->SearchUser();
        // Stays at -1 when no entry belongs to the home, which the check after the loop turns into
        // a failure.
        int row = -1;
        for (int r = 0; r < staff->usersValidate().count(); ++r) {
            const auto* entry = staff->usersValidate().record<VisitCodeVigilant>(r);
            if (entry && entry->Property && entry->Property->Name == S("Casa Encino"))
                row = r;
        }
        QVERIFY(row >= 0);
        staff->SelectUser(row);
        // Filled in by the wait itself: the condition searches the months on every try and stays
        // false until the charge has been found and the loader is gone.
        std::pair<int, int> at { -1, -1 };
        QVERIFY(test::waitUntil([&] {
            for (int m = 0; m < int(staff->monthsValidate().size()); ++m)
                for (int r = 0; r < staff->monthsValidate().at(m).charges.size(); ++r)
                    if (staff->monthsValidate().at(m).charges.at(r)->Id == chargeId)
                        at = { m, r };
            return at.first >= 0 && !staff->loader().shown();
        }));
        QCOMPARE(staff->monthsValidate().at(at.first).charges.at(at.second)->Status, S("Standby"));
        staff->ViewValidateImagePayment(at.first, at.second);
        QCOMPARE(staff->currentSection(), S("ImageValidation"));
        // The receipt's picture has to be loaded before it is approved.
        QVERIFY(test::waitUntil([&] { return staff->viewer().Image()->hasPicture(); }));
        staff->ValidateImagePaymentHandled();
        QVERIFY(test::waitUntil([&] { return staff->alert().Content == S("Se ha actualizado el estatus del pago"); }));
        QCOMPARE(staff->currentSection(), S("ValidatePayment"));
        // Looked up by Id once more, as the months are read afresh on each try. A charge that is
        // absent for the moment counts as not yet paid, and the wait goes on.
        QVERIFY(test::waitUntil([&] {
            for (const StatementMonth& month : staff->monthsValidate())
                for (const auto& c : month.charges)
                    if (c->Id == chargeId)
                        return c->Status == S("Pay") && !staff->loader().shown();
            return false;
        }));
        staff.reset();

        logInAs(test::money::kResident);
        chooseHome(S("Casa Encino"));
        auto resident = openPayments();
        bool paid = false;
        // One and the same charge must have the Id, the "Pay" status and nothing pending.
        for (const StatementMonth& month : resident->months())
            for (const auto& c : month.charges)
                paid = paid || (c->Id == chargeId && c->Status == S("Pay") && c->PendingAmountPayment == 0);
        QVERIFY(paid);
        resident.reset();
        QCOMPARE(incomeThisMonth(), incomeBefore + receiptAmount);
    }

    // The administrator registers part of the oldest charge; the resident's history of that
    // charge shows the payment.
    void theAdministratorRegistersAPartialPayment()
    {
        logInAs(S("admin@velmora.test"));
        auto staff = openPayments();
        // The administrator's screen opens straight in this section, while the treasurer's test
        // asks for it with ViewValidatePayment().
        QCOMPARE(staff->currentSection(), S("ValidatePayment"));
        QVERIFY(test::waitUntil([&] { return staff->usersValidate().count() > 0 && !staff->loader().shown(); }));
        int row = -1;
        for (int r = 0; r < staff->usersValidate().count(); ++r) {
            const auto* entry = staff->usersValidate().record<VisitCodeVigilant>(r);
            if (entry && entry->Property && entry->Property->Name == S("Casa Olivo"))
                row = r;
        }
        QVERIFY(row >= 0);
        staff->SelectUser(row);
        QVERIFY(test::waitUntil([&] { return !staff->monthsValidate().empty() && !staff->loader().shown(); }));
        staff->ViewPartialValidation();
        staff->ui(S("txtAmountPartialValidation")).setText(S("250"));
        staff->GetPartialPaymentsValidationHandled();
        QVERIFY(test::waitUntil([&] { return !staff->listPaymentCheckoutPartialValidation.isEmpty(); }));
        // 250 fits inside the oldest charge, so the split has a single entry whose pending amount
        // is the 250 to be registered.
        QCOMPARE(staff->listPaymentCheckoutPartialValidation.size(), 1);
        // A copy, because the staff screen and its list are gone by the time the resident's screen
        // is given this charge.
        const PaymentUser settled = staff->listPaymentCheckoutPartialValidation.first();
        QCOMPARE(settled.PendingAmountPayment, 250.0);
        staff->ui(S("txtAmountPartialValidationDescription")).setText(S("Abono en caja"));
        staff->ui(S("dplMethodPaymentPartial")).setText(S("Efectivo"));
        staff->RegisterPartialPaymentValidated();
        QVERIFY(test::waitUntil([&] { return staff->alert().Content == S("Se ha registrado el pago"); }));
        staff.reset();

        logInAs(test::money::kResident);
        auto resident = openPayments();
        // The history is requested for the charge the administrator settled, handed over directly
        // instead of being searched for in the resident's months.
        resident->SelectPaymentUser(std::make_shared<PaymentUser>(settled));
        resident->ViewHistoryHandled();
        QVERIFY(
            test::waitUntil([&] { return !resident->listPaymentHistory.isEmpty() && !resident->loader().shown(); }));
        // The newest payment is expected at the head of the history.
        const PaymentUser& latest = resident->listPaymentHistory.first();
        QCOMPARE(latest.Payment, 250.0);
        QCOMPARE(latest.Status, S("Pay"));
        QVERIFY2(latest.Description.contains(S("Abono en caja")), qPrintable(latest.Description));
        // Holds because the server and the app's shifted clock are on the same day; the machine's
        // own date plays no part.
        QCOMPARE(latest.PaymentDate.date(), Clock::now().date());
    }
};

// The test class is declared in this .cpp file, so its moc output has to be included after it for
// the slots to be found and run.
QTEST_MAIN(TestPaymentsDevServer)
#include "tst_payments_devserver.moc"
