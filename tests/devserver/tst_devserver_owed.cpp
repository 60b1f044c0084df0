// What a home owes, as the statement's summary says it, on chosen days of the year: the stand-in
// server started on that day (--today) seeds its demo relative to it. Owed is what is past its
// due day and unpaid, over every year; what falls due later is shown in its month and not counted;
// the part the years before the statement's own owe is named with the oldest of them. The summary
// agrees with the home's standing on the dashboard.

#include "MoneyTest.h"

using namespace velmora;
using namespace velmora::test;
using namespace velmora::test::money;

class DevServerOwedTest : public MoneyTest {
    Q_OBJECT

    QList<std::shared_ptr<QTemporaryDir>> m_dirs;

    bool startOn(const QDate& day)
    {
        auto dir = std::make_shared<QTemporaryDir>();
        m_dirs.append(dir);
        m_ids.clear();
        m_server = std::make_unique<DevServer>(dir->filePath(QStringLiteral("owed.sqlite")));
        return m_server->start({ QStringLiteral("--quiet"), QStringLiteral("--today"), day.toString(Qt::ISODate) });
    }

private slots:
    void cleanup() { m_server.reset(); }

    // Casa Encino is three months behind on its dues (1,500.00) and reserve (250.00), both due on
    // the 10th; Casa Almendro and Casa Olivo owe nothing past due (this month's charges fall due
    // on its last day; Olivo's last month is under review). Days away from a month's end, so that
    // a day turning while the test runs changes nothing.
    void whatIsOwedOnTheDay_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<double>("earlier"); // what Encino's earlier years owe, seen from this year
        QTest::addColumn<int>("oldest");
        QTest::newRow("early January") << QDate(2027, 1, 3) << 5250.0 << 2026;
        QTest::newRow("February of a leap year") << QDate(2028, 2, 15) << 3500.0 << 2027;
        QTest::newRow("March") << QDate(2027, 3, 20) << 1750.0 << 2026;
        QTest::newRow("mid-year") << QDate(2027, 6, 15) << 0.0 << 0;
        QTest::newRow("mid-December") << QDate(2027, 12, 15) << 0.0 << 0;
    }
    void whatIsOwedOnTheDay()
    {
        QFETCH(QDate, today);
        QFETCH(double, earlier);
        QFETCH(int, oldest);
        QVERIFY2(startOn(today), "VELMORA_DEVSERVER names the server binary, which starts");
        const int year = today.year();

        const auto encino = statement(kResident, QStringLiteral("Casa Encino"), year);
        QVERIFY(encino);
        QCOMPARE(encino->ConsultationDate.toUTC().date().month(), today.month());
        QCOMPARE(encino->PendingAmount, 5250.0);
        QCOMPARE(encino->PendingPays, 6);
        QCOMPARE(encino->PendingAmountPreviousYears, earlier);
        QCOMPARE(encino->OldestPendingYear, oldest);
        // Seen from the year before, the summary is the same and nothing earlier is owed.
        const auto lastYear = statement(kResident, QStringLiteral("Casa Encino"), year - 1);
        QVERIFY(lastYear);
        QCOMPARE(lastYear->PendingAmount, 5250.0);
        QCOMPARE(lastYear->PendingAmountPreviousYears, 0.0);
        QCOMPARE(lastYear->OldestPendingYear, 0);

        for (const char* home : { "Casa Almendro", "Casa Olivo" }) {
            const auto data = statement(kResident, QString::fromLatin1(home), year);
            QVERIFY(data);
            QCOMPARE(data->PendingAmount, 0.0);
            QVERIFY2(data->PendingPays <= 0, home);
            QCOMPARE(data->PendingAmountPreviousYears, 0.0);
        }
        // This month's dues are upcoming: shown in their month, left to pay, not owed.
        const auto almendro = statement(kResident, QStringLiteral("Casa Almendro"), year);
        const DetailPaymentsUser& thisMonth = almendro->PaymentsDetails.at(today.month() - 1);
        QCOMPARE(thisMonth.Month, today.month());
        QCOMPARE(thisMonth.Amount, 1500.0);

        // The dashboard's standing says the same.
        for (const auto& [home, owes] : { std::pair { "Casa Encino", true }, std::pair { "Casa Almendro", false },
                 std::pair { "Casa Olivo", false } }) {
            const auto p = property(kResident, QString::fromLatin1(home));
            QVERIFY(p);
            QCOMPARE(p->FinancialStatus, owes ? QStringLiteral("Debtor") : QStringLiteral("Pay"));
        }
    }

    // A home that paid what was due but a receipt still under review owes nothing; once the
    // receipt is rejected, that charge is owed again.
    void aReceiptUnderReviewIsNotOwed()
    {
        const QDate today(2027, 6, 15);
        QVERIFY(startOn(today));
        const auto before = statement(kResident, QStringLiteral("Casa Olivo"), today.year());
        QVERIFY(before);
        QCOMPARE(before->PendingAmount, 0.0);
        QVERIFY(exec(QStringLiteral("UPDATE charges SET status = 'Reject' WHERE status = 'Standby' AND month = 5"
                                    " AND year = 2027 AND property_id = (SELECT id FROM properties"
                                    " WHERE name = 'Casa Olivo')")));
        const auto after = statement(kResident, QStringLiteral("Casa Olivo"), today.year());
        QVERIFY(after);
        QCOMPARE(after->PendingAmount, 1750.0);
        QCOMPARE(after->PendingPays, 2);
    }
};

QTEST_MAIN(DevServerOwedTest)
#include "tst_devserver_owed.moc"
