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
#include "money/records/PaymentRules.h"

#include <QUrlQuery>

using namespace velmora;

namespace {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

struct Pick {
    int month = -1;
    int row = -1;
    PaymentUser charge;
};

// Two charges still to pay, of different months: of one concept when it has two such months
// (and discounts), so that the checkout shows its discount.
QList<Pick> twoOwedCharges(const PaymentsController& screen)
{
    QMap<int, QList<Pick>> byConcept;
    const auto& months = screen.months();
    for (int m = 0; m < int(months.size()); ++m) {
        for (int r = 0; r < int(months[m].charges.size()); ++r) {
            const PaymentUser& c = *months[m].charges.at(r);
            if (c.Status != S("NoPay"))
                continue;
            QList<Pick>& picks = byConcept[c.IdPaymentAssociation];
            if (picks.isEmpty() || picks.first().charge.MonthPay != c.MonthPay)
                picks.append({ m, r, c });
        }
    }
    QList<Pick> best;
    for (const QList<Pick>& picks : std::as_const(byConcept)) {
        if (picks.size() < 2)
            continue;
        const bool discounted = !picks.first().charge.DiscountsPayment.isEmpty();
        if (best.isEmpty() || (discounted && best.first().charge.DiscountsPayment.isEmpty()))
            best = picks.mid(0, 2);
    }
    return best;
}

} // namespace

class TestPaymentsDevServer : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<test::DevServer> server;
    std::unique_ptr<test::RecordingSceneHost> host;
    test::CameraDouble camera;

    void logInAs(const QString& user)
    {
        if (AppDataConfig::Instance()->CurrentProfileUser)
            LogoutController::Instance()->LogOutSession();
        LoginController login;
        const qsizetype before = host->opened.size();
        login.LoginUser(user, test::demoPassword());
        WAIT_VERIFY(host->opened.size() > before && host->opened.last() == S("Dashboard"));
    }

    std::unique_ptr<PaymentsController> openPayments()
    {
        auto screen = std::make_unique<PaymentsController>();
        host->controller = screen.get();
        screen->Start();
        test::waitUntil([&] { return !screen->loader().shown() && !screen->months().empty(); });
        return screen;
    }

    bool reloaded(PaymentsController& screen, const QString& logLine)
    {
        return test::waitUntil([&] { return server->log().count(logLine) > 0 && !screen.loader().shown(); });
    }

private slots:
    void initTestCase()
    {
        camera.next = test::aPhoto(QColor(0x2e, 0x7d, 0x32), QSize(320, 240));
        server = std::make_unique<test::DevServer>(dir.filePath(S("money.sqlite")));
        QVERIFY(server->start());
    }
    void init()
    {
        test::freshRun();
        AppDataConfig::Instance()->UrlServer = server->apiUrl();
        AppDataConfig::Instance()->UrlWeb = server->baseUrl().toString(QUrl::StripTrailingSlash) + S("/");
        host = std::make_unique<test::RecordingSceneHost>(S("Login"));
    }
    void cleanup() { host.reset(); }

    void aResidentPaysTwoMonths()
    {
        test::RecordingAddressOpener opener;
        logInAs(test::money::kResident);
        auto screen = openPayments();
        QVERIFY(!screen->months().empty());

        // Two charges of different months into the checkout; the total is their sum less the discount.
        const QList<Pick> picks = twoOwedCharges(*screen);
        QCOMPARE(picks.size(), 2);
        QVERIFY(picks.at(0).charge.MonthPay != picks.at(1).charge.MonthPay);
        for (const Pick& p : picks)
            screen->SelectPaymentToCheckout(p.month, p.row, true);
        QCOMPARE(screen->checkoutCount(), 2);
        const double sum = picks.at(0).charge.PendingAmountPayment + picks.at(1).charge.PendingAmountPayment;
        QCOMPARE(screen->CheckoutTotal() + screen->CheckoutDiscount(), sum);
        QVERIFY(screen->CheckoutDiscount() > 0);

        // The web page: the server reads the address back as exactly the two charges, and its
        // total agrees with the checkout's.
        screen->PayOnline();
        QCOMPARE(opener.opened.size(), 1);
        const QUrl address = opener.opened.first();
        QCOMPARE(address.host(), server->baseUrl().host());
        QVERIFY(reloaded(*screen, S("GetAllDetailPayments")));
        QCOMPARE(screen->checkoutCount(), 0);
        const QByteArray cookie = [&] {
            const test::money::Page login = test::money::browse(
                QUrl(server->baseUrl().toString() + S("/Association/UserPayment/Login")), {},
                [&] {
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
        QStringList onPage;
        for (const QStringList& row : rows)
            onPage.append(row.at(1) + S(" ") + row.at(0));
        static const char* const pageMonths[]
            = { "Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic" };
        for (const Pick& p : picks) {
            const QString line = p.charge.Name + S(" ") + S(pageMonths[p.charge.MonthPay - 1]) + S(" ")
                + QString::number(p.charge.YearPay);
            QVERIFY2(onPage.contains(line), qPrintable(onPage.join(S(" | ")) + S(" lacks ") + line));
        }
        const QString total = QLocale(QLocale::Spanish, QLocale::Mexico).toString(screen->CheckoutTotal(), 'f', 2);
        QVERIFY2(page.body.contains(S("Total a pagar: $ ") + total), qPrintable(page.body));

        // A receipt for the same two: they wait for approval.
        const QList<Pick> again = twoOwedCharges(*screen);
        QCOMPARE(again.size(), 2);
        for (const Pick& p : again)
            screen->SelectPaymentToCheckout(p.month, p.row, true);
        screen->SetUploadPaymentHandled();
        screen->GetImageFromCamera();
        screen->cutter().setDisplaySize(320, 240);
        screen->cutter().CutImage();
        const qsizetype loads = server->log().count(S("GetAllDetailPayments"));
        screen->UploadPaymentHandled();
        QVERIFY(test::waitUntil([&] {
            return server->log().count(S("GetAllDetailPayments")) > loads && !screen->loader().shown();
        }));
        for (const Pick& p : again) {
            const PaymentUser& c = *screen->months().at(p.month).charges.at(p.row);
            QCOMPARE(c.Id, p.charge.Id);
            QCOMPARE(c.Status, S("Standby"));
        }

        // A partial amount: the oldest charges still owed first, the last one in part.
        screen->ViewPartialUser();
        screen->ui(S("txtAmountPartial")).setText(S("1500.5"));
        screen->GetPartialPaymentsHandled();
        QVERIFY(test::waitUntil([&] { return !screen->listPaymentCheckoutPartial.isEmpty(); }));
        const QList<PaymentUser>& settled = screen->listPaymentCheckoutPartial;
        double covered = 0;
        for (qsizetype i = 0; i < settled.size(); ++i) {
            const PaymentUser& c = settled.at(i);
            QVERIFY(c.Status != S("Standby"));
            QVERIFY(c.Id != again.at(0).charge.Id && c.Id != again.at(1).charge.Id);
            if (i > 0)
                QVERIFY(c.YearPay * 12 + c.MonthPay >= settled.at(i - 1).YearPay * 12 + settled.at(i - 1).MonthPay);
            covered += c.PendingAmountPayment;
        }
        QCOMPARE(covered, 1500.5);
    }
};

QTEST_MAIN(TestPaymentsDevServer)
#include "tst_payments_devserver.moc"
