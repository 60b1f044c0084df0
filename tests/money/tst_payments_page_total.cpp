// The app's checkout and the association's web payment page charge the same for the same link:
// the resident turns on whole months of the statement (charges owed, one under review, one
// settled in the opening balance) against the real stand-in server, and the page the app opens
// shows the same discount and total, to the cent.

#include "MoneyTest.h"
#include "PaymentsFixture.h"
#include "text/DisplayText.h"

#include "money/PaymentsController.h"
#include "money/records/PaymentRules.h"

#include <QUrlQuery>

using namespace velmora;
using namespace velmora::test::money;

namespace {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// The amount after `label` on the page ("$ 9,550.09", the page's Mexican marks), in cents.
qint64 pageCents(const QString& html, const QString& label)
{
    const QRegularExpression amount(QRegularExpression::escape(label) + QStringLiteral(R"(\s*\$ ([0-9,]+\.[0-9]{2}))"));
    const auto match = amount.match(html);
    if (!match.hasMatch())
        return -1;
    return PaymentRules::Cents(match.captured(1).remove(QLatin1Char(',')).toDouble());
}

} // namespace

class TestPaymentsPageTotal : public MoneyTest {
    Q_OBJECT

    // The year whose months the test sets up: the one before the server's day.
    static constexpr int kYear = 2026;

    std::unique_ptr<PaymentsController> openYear(test::RecordingSceneHost& host)
    {
        auto screen = std::make_unique<PaymentsController>();
        host.controller = screen.get();
        screen->Start();
        test::waitUntil([&] { return !screen->loader().shown() && !screen->months().empty(); });
        screen->ui(S("pickerYear")).setText(QString::number(kYear));
        screen->SetPeriod();
        test::waitUntil([&] {
            return !screen->loader().shown() && !screen->months().empty()
                && screen->months().front().detail.Year == kYear;
        });
        return screen;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_server = std::make_unique<test::DevServer>(m_dir.filePath(S("page.sqlite")));
        QVERIFY2(m_server->start({ S("--quiet"), S("--today"), S("2027-06-15") }),
            "VELMORA_DEVSERVER names the server binary, which starts");
    }
    void cleanupTestCase()
    {
        Clock::useSystemTime();
        m_server.reset();
    }

    void theAppAndThePageChargeTheSame()
    {
        // Casa Encino's first half of the year: six months of dues owed, one of them 1,500.10
        // (six periods take 5 %: 450.005, charged as 450.01); reserve owed in four months, under
        // review in the fifth, settled at opening in the sixth (six would take 100.00 off).
        const QString home = S("(SELECT id FROM properties WHERE name = 'Casa Encino')");
        const QString dues = S("(SELECT id FROM payment_concepts WHERE name = 'Cuota de mantenimiento')");
        const QString reserve = S("(SELECT id FROM payment_concepts WHERE name = 'Fondo de reserva')");
        const QString where = S(" WHERE property_id = %1 AND year = %2").arg(home).arg(kYear);
        QVERIFY(exec(S("UPDATE charges SET status = 'Pay', pending_cents = 0") + where));
        QVERIFY(exec(S("UPDATE charges SET status = 'NoPay', pending_cents = amount_cents") + where
            + S(" AND month <= 6 AND (concept_id = %1 OR month <= 4)").arg(dues)));
        QVERIFY(exec(S("UPDATE charges SET amount_cents = 150010, pending_cents = 150010") + where
            + S(" AND month = 1 AND concept_id = %1").arg(dues)));
        QVERIFY(exec(S("UPDATE charges SET status = 'Standby', pending_cents = amount_cents") + where
            + S(" AND month = 5 AND concept_id = %1").arg(reserve)));
        QVERIFY(exec(S("UPDATE charges SET status = 'PayInitial'") + where
            + S(" AND month = 6 AND concept_id = %1").arg(reserve)));

        const auto encino = property(kResident, S("Casa Encino"));
        QVERIFY(encino);
        const int residentId = idOf(kResident);
        test::freshClient(*m_server, test::tokenFor(kResident, test::demoPassword(), test::clientKey()));
        ProfileUserNeighbor resident;
        resident.Id = residentId;
        AppDataConfig::Instance()->CurrentProfileUser = resident;
        AppDataConfig::Instance()->CurrentProperty = *encino;
        AppDataConfig::Instance()->UrlWeb = m_server->baseUrl().toString(QUrl::StripTrailingSlash) + S("/");
        // The client's day is the server's, whatever the machine's.
        Clock::useManualTime(QDateTime(QDate(2027, 6, 15), QTime(12, 0), Qt::UTC));
        test::RecordingSceneHost host(S("Payments"));
        test::RecordingAddressOpener opener;
        auto screen = openYear(host);
        QCOMPARE(screen->months().size(), size_t(12));

        for (int month = 0; month < 6; ++month)
            screen->SelectAllPaymentDetail(month, true);
        // What is under review or settled keeps its state and stays out.
        QCOMPARE(screen->checkoutCount(), 10);
        for (const auto& charge : std::as_const(screen->listPaymentCheckout))
            QCOMPARE(charge->Status, S("NoPay"));
        const qint64 appDiscount = PaymentRules::Cents(screen->CheckoutDiscount());
        const qint64 appTotal = PaymentRules::Cents(screen->CheckoutTotal());
        QCOMPARE(appDiscount, 45001);
        QCOMPARE(appTotal, 955009);
        QCOMPARE(screen->ui(S("lblTotal")).text(), display::SpacedAmount(9550.09));

        screen->PayOnline();
        QCOMPARE(opener.opened.size(), 1);
        const QUrl page = opener.opened.first();
        const QByteArray cookie = pageLogin(page, kResident);
        QVERIFY(!cookie.isEmpty());
        const Page shown = browse(page, cookie);
        QCOMPARE(shown.status, 200);
        QCOMPARE(tableRows(shown.body).size(), 10);
        QCOMPARE(pageCents(shown.body, S("Subtotal:")), 1000010);
        QCOMPARE(pageCents(shown.body, S("Descuento de")), appDiscount);
        QCOMPARE(pageCents(shown.body, S("Total a pagar:")), appTotal);
    }
};

QTEST_MAIN(TestPaymentsPageTotal)
#include "tst_payments_page_total.moc"
