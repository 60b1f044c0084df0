// A resident pays on the association's web payment page in a real Chromium: the payments screen
// chooses the owed charges and makes the page's link, the browser signs in with the password,
// shows those charges with the total the screen showed, pays them with "Pagar" and shows the paid
// page; the screen's statement then reads them paid.

#include "AddressOpenerDouble.h"
#include "Chromium.h"
#include "MoneyTest.h"
#include "RecordingSceneHost.h"
#include "TestEnvironment.h"

#include "money/PaymentsController.h"
#include "money/records/PaymentRules.h"
#include "state/AppDataConfig.h"
#include "time/Clock.h"

#include <QJsonArray>

using namespace velmora;
using namespace velmora::test;
using namespace velmora::test::money;

namespace {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

QString pesos(double amount)
{
    return S("$ ") + QLocale(QLocale::Spanish, QLocale::Mexico).toString(amount, 'f', 2);
}

// The rows of the page's table as the browser draws them: period, concept, status, amount.
const char* const kRowsScript = "return Array.from(document.querySelectorAll('tbody tr')).map("
                                "r => Array.from(r.cells).map(c => c.innerText.trim()));";

QList<QStringList> rowsOf(const QJsonValue& value)
{
    QList<QStringList> rows;
    for (const QJsonValue& row : value.toArray()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells.append(cell.toString());
        rows.append(cells);
    }
    return rows;
}

// "Cuota de mantenimiento Oct 2026": how the page names a charge.
QString pageName(const PaymentUser& c)
{
    static const char* const months[]
        = { "Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic" };
    return c.Name + S(" ") + S(months[c.MonthPay - 1]) + S(" ") + QString::number(c.YearPay);
}

} // namespace

class TestBrowserPaymentPage : public MoneyTest {
    Q_OBJECT

    // Casa Encino owes its last three months: the statement of last month's year shows them.
    const QString m_home = S("Casa Encino");
    std::unique_ptr<RecordingSceneHost> m_host;
    std::unique_ptr<PaymentsController> m_screen;

    // The resident's session on the client, with the home selected, as a login leaves it.
    void signInToTheClient()
    {
        const auto home = property(kResident, m_home);
        QVERIFY(home);
        const int userId = idOf(kResident);
        freshClient(*m_server, tokenFor(kResident, demoPassword(), clientKey()));
        AppDataConfig& config = *AppDataConfig::Instance();
        ProfileUserNeighbor user;
        user.Id = userId;
        user.Email = kResident;
        config.CurrentProfileUser = user;
        config.CurrentProperty = *home;
        config.UrlWeb = m_server->baseUrl().toString(QUrl::StripTrailingSlash) + S("/");
    }

    bool statementShown() const { return !m_screen->loader().shown() && !m_screen->months().empty(); }

    // The payments screen on the statement of this year.
    void openPaymentsOn(int year)
    {
        m_host = std::make_unique<RecordingSceneHost>(S("Payments"));
        m_screen = std::make_unique<PaymentsController>();
        m_host->controller = m_screen.get();
        m_screen->Start();
        QVERIFY2(waitUntil([this] { return statementShown(); }, 10000), qPrintable(m_screen->alert().Content));
        if (m_screen->periodStart.year() != year) {
            m_screen->ui(S("pickerYear")).setText(QString::number(year));
            m_screen->SetPeriod();
            QVERIFY(waitUntil([&] { return statementShown() && m_screen->periodStart.year() == year; }, 10000));
        }
    }

    // Every charge the screen shows owed goes into the checkout.
    void chooseEveryOwedCharge()
    {
        const auto& months = m_screen->months();
        for (int m = 0; m < int(months.size()); ++m) {
            for (int r = 0; r < int(months[m].charges.size()); ++r) {
                if (isOwed(months[m].charges.at(r)->Status))
                    m_screen->SelectPaymentToCheckout(m, r, true);
            }
        }
        QVERIFY(m_screen->checkoutCount() > 0);
    }

    void signInOnThePage(Chromium& browser, const QUrl& link)
    {
        QVERIFY2(browser.open(link), qPrintable(browser.error()));
        QVERIFY2(browser.waitForText(S("Inicia sesión con tu cuenta de Velmora")), qPrintable(browser.error()));
        QVERIFY2(browser.type(S("#email"), kResident), qPrintable(browser.error()));
        QVERIFY2(browser.type(S("#password"), demoPassword()), qPrintable(browser.error()));
        QVERIFY2(browser.press(S("Iniciar sesión")), qPrintable(browser.error()));
        QVERIFY2(browser.waitForText(S("Total a pagar:")), qPrintable(browser.error()));
    }

    void verifyRows(Chromium& browser, const QList<PaymentUser>& charges, const QString& status)
    {
        const auto rows = browser.script(S(kRowsScript));
        QVERIFY2(rows, qPrintable(browser.error()));
        QStringList shown;
        for (const QStringList& row : rowsOf(*rows))
            shown.append(row.value(1) + S(" ") + row.value(0) + S(" ") + row.value(2) + S(" ") + row.value(3));
        QStringList expected;
        for (const PaymentUser& c : charges)
            expected.append(pageName(c) + S(" ") + status + S(" ") + pesos(c.PendingAmountPayment));
        shown.sort();
        expected.sort();
        QCOMPARE(shown, expected);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(startServer(), "VELMORA_DEVSERVER names the server binary, which starts");
        // The app and the server judge due dates on the same day.
        Clock::useShiftedTime(nowOnSharedToday());
    }

    void cleanupTestCase()
    {
        m_screen.reset();
        m_host.reset();
        m_server.reset();
        Clock::useSystemTime();
    }

    void aResidentPaysTheChargesOfTheAppInChromium()
    {
        Chromium browser;
        QVERIFY2(browser.start(), qPrintable(browser.error()));

        signInToTheClient();
        if (QTest::currentTestFailed())
            return;
        openPaymentsOn(monthAt(-1).year());
        if (QTest::currentTestFailed())
            return;
        chooseEveryOwedCharge();
        if (QTest::currentTestFailed())
            return;
        QList<PaymentUser> chosen;
        for (const auto& charge : std::as_const(m_screen->listPaymentCheckout))
            chosen.append(*charge);
        const double total = m_screen->CheckoutTotal();
        const double discount = m_screen->CheckoutDiscount();
        RecordingAddressOpener opener;
        m_screen->PayOnline();
        QCOMPARE(opener.opened.size(), 1);
        const QUrl link = opener.opened.first();

        signInOnThePage(browser, link);
        if (QTest::currentTestFailed())
            return;
        verifyRows(browser, chosen, S("Por pagar"));
        if (QTest::currentTestFailed())
            return;
        const QString shown = browser.pageText();
        QVERIFY2(shown.contains(S("Total a pagar: ") + pesos(total)), qPrintable(shown));
        QCOMPARE(shown.contains(S("Descuento de ") + pesos(discount)), discount > 0);

        QVERIFY2(browser.press(S("Pagar")), qPrintable(browser.error()));
        QVERIFY2(browser.waitForText(S("Pago realizado")), qPrintable(browser.error()));
        const QString paid = browser.pageText();
        QVERIFY2(paid.contains(S("Se ha registrado tu pago de ") + pesos(total)), qPrintable(paid));
        QVERIFY2(paid.contains(S("Total pagado: ") + pesos(total)), qPrintable(paid));
        verifyRows(browser, chosen, S("Pagado"));

        // The screen's statement, loaded again from the server, reads every one of them paid.
        QVERIFY(waitUntil([this] { return statementShown(); }, 10000)); // the reload after the link opened
        m_screen->GetAllDetailPayments();
        QVERIFY(m_screen->loader().shown());
        QVERIFY(waitUntil([this] { return statementShown(); }, 10000));
        QStringList stillOwed;
        for (const StatementMonth& month : m_screen->months()) {
            for (const auto& charge : month.charges) {
                const bool wasChosen = std::any_of(
                    chosen.cbegin(), chosen.cend(), [&](const PaymentUser& c) { return c.Id == charge->Id; });
                if (wasChosen && (charge->Status != S("Pay") || charge->PendingAmountPayment != 0))
                    stillOwed.append(pageName(*charge) + S(" ") + charge->Status);
            }
        }
        QVERIFY2(stillOwed.isEmpty(), qPrintable(stillOwed.join(S(", "))));
    }
};

QTEST_GUILESS_MAIN(TestBrowserPaymentPage)
#include "tst_browser_payment_page.moc"
