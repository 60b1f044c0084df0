// The payment records' display rules: the discount of a selection, the due-day count around
// midnight UTC, the amount texts in two locales, the pay data of the web page and its address,
// and the reminders' bars.

#include "money/records/PaymentRules.h"
#include "text/DisplayText.h"
#include "ui/UtilsCommon.h"

#include <QUrlQuery>
#include <QtTest>

using namespace velmora;
namespace R = PaymentRules;

// Test columns move their values through Qt's meta-type system, so addColumn and QFETCH need the
// charge list known to it. The macro has to stand at global scope, before the first use of the
// type in a column.
Q_DECLARE_METATYPE(QList<velmora::PaymentUser>)

namespace {

// The parameters run periods, type, value, while the record itself is filled as periods, value,
// type. discount(6, "Monto", 500) therefore becomes { 6, 500, "Monto" }; keep the swap when the
// record changes.
DiscountPayment discount(int periods, const char* type, double value)
{
    return { periods, value, QString::fromLatin1(type) };
}

// Builds only the fields the rules are tested with. The concept id decides which charges are
// counted together, and the owed amount is what percentages are taken from.
PaymentUser charge(int conceptId, double owed, const QList<DiscountPayment>& discounts = {}, int month = 1)
{
    PaymentUser c;
    c.IdPaymentAssociation = conceptId;
    c.PendingAmountPayment = owed;
    c.MonthPay = month;
    c.YearPay = 2024;
    c.DiscountsPayment = JsonList<DiscountPayment>(discounts);
    // The present flag is set apart from the content, so a charge without discounts is also marked
    // as having none.
    c.DiscountsPayment.setPresent(!discounts.isEmpty());
    return c;
}

// Puts the first charge once and the other count - 1 times, so repeat(3, a, b) gives a, b, b. This
// lets the discounts sit on the first charge alone. A count below 1 still gives one charge.
QList<PaymentUser> repeat(int count, const PaymentUser& first, const PaymentUser& rest)
{
    QList<PaymentUser> list { first };
    for (int i = 1; i < count; ++i)
        list.append(rest);
    return list;
}

// The explicit UTC keeps the day counts the same whatever time zone the machine runs in.
QDateTime utc(int y, int m, int d, int h, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::UTC);
}

} // namespace

class TestPaymentRules : public QObject {
    Q_OBJECT

private slots:
    // The default locale belongs to the whole process, and Qt Test runs this after each row, so a
    // German row cannot change the texts of the next test.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void discountOfASelection_data()
    {
        QTest::addColumn<QList<PaymentUser>>("charges");
        QTest::addColumn<double>("expected");
        const QList<DiscountPayment> sixAndThree { discount(6, "Monto", 500), discount(3, "Porcentaje", 10) };
        QTest::newRow("the largest period reached decides")
            << repeat(3, charge(1, 1000, sixAndThree), charge(1, 1000)) << 300.0;
        QTest::newRow("a period not reached gives nothing")
            << repeat(3, charge(1, 1000, { discount(6, "Monto", 500) }), charge(1, 1000)) << 0.0;
        QTest::newRow("a percentage counts the first periods only")
            << QList<PaymentUser> { charge(1, 100, { discount(2, "Porcentaje", 10) }), charge(1, 200), charge(1, 300) }
            << 30.0;
        QTest::newRow("a fixed amount of period 0 is always reached")
            << QList<PaymentUser> { charge(1, 100, { discount(0, "Monto", 50) }) } << 50.0;
        QTest::newRow("a percentage of period 0 adds nothing")
            << QList<PaymentUser> { charge(1, 100, { discount(0, "Porcentaje", 10), discount(5, "Monto", 80) }) }
            << 0.0;
        QTest::newRow("period 0 applies only when no larger one does")
            << repeat(2, charge(1, 100, { discount(0, "Monto", 5), discount(2, "Monto", 40) }), charge(1, 100)) << 40.0;
        QTest::newRow("each concept gets its own")
            << QList<PaymentUser> { charge(2, 500, { discount(2, "Monto", 100) }), charge(1, 1000, sixAndThree),
                   charge(2, 500), charge(1, 1000), charge(1, 1000) }
            << 400.0;
        QTest::newRow("only the first charge's discounts count")
            << QList<PaymentUser> { charge(1, 100), charge(1, 100, { discount(1, "Monto", 70) }) } << 0.0;
        QTest::newRow("another type reached first blocks the smaller ones")
            << repeat(3, charge(1, 100, { discount(1, "Monto", 10), discount(3, "Otro", 5) }), charge(1, 100)) << 0.0;
        QTest::newRow("equal periods keep their received order")
            << repeat(2, charge(1, 100, { discount(2, "Monto", 10), discount(2, "Monto", 20) }), charge(1, 100))
            << 10.0;
        QTest::newRow("nothing selected") << QList<PaymentUser> {} << 0.0;
        // 5 % of 9,000.10 is 450.005: the discount is 450.01, as the web payment page takes it.
        QTest::newRow("a percentage is rounded to cents, half away from zero")
            << repeat(6, charge(1, 1500.10, { discount(6, "Porcentaje", 5) }), charge(1, 1500)) << 450.01;
        // Half a cent each: every concept's discount is rounded on its own.
        QTest::newRow("each concept is rounded on its own") << QList<PaymentUser> {
            charge(1, 0.05, { discount(1, "Porcentaje", 10) }), charge(2, 0.05, { discount(1, "Porcentaje", 10) })
        } << 0.02;
        QTest::newRow("a fixed amount is read to cents")
            << QList<PaymentUser> { charge(1, 100, { discount(1, "Monto", 10.005) }) } << 10.01;
        QTest::newRow("a percentage counts the amounts read to cents")
            << QList<PaymentUser> { charge(1, 1000.005, { discount(1, "Porcentaje", 50) }) } << 500.01;
    }
    void discountOfASelection()
    {
        QFETCH(QList<PaymentUser>, charges);
        QFETCH(double, expected);
        QCOMPARE(R::Discount(charges), expected);
    }

    void amountsAreReadToCents_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("whole cents") << 1500.5 << qint64(150050);
        QTest::newRow("a half cent goes up") << 1.005 << qint64(101);
        QTest::newRow("below a binary half") << 2.675 << qint64(268);
        QTest::newRow("a half cent below zero goes down") << -1234.005 << qint64(-123401);
        QTest::newRow("less than half a cent") << 0.004 << qint64(0);
        QTest::newRow("a large amount") << 12345678.905 << qint64(1234567891);
    }
    void amountsAreReadToCents()
    {
        QFETCH(double, amount);
        QFETCH(qint64, cents);
        QCOMPARE(R::Cents(amount), cents);
        PaymentUser c;
        c.Payment = c.PendingAmountPayment = amount;
        R::RoundToCents(c);
        QCOMPARE(c.PendingAmountPayment, R::FromCents(cents));
        QCOMPARE(c.Payment, R::FromCents(cents));
        QCOMPARE(R::ReadAmount(QString::number(amount, 'f', QLocale::FloatingPointShortest)), R::FromCents(cents));
    }

    // Owed from the day after the due day (UTC); a day the month lacks is its last one.
    void pastDue_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QDate>("due"); // its year and month, and the day as the charge names it
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("pastDue");
        QTest::newRow("due yesterday") << "NoPay" << QDate(2026, 12, 30) << utc(2026, 12, 31, 0, 0) << true;
        QTest::newRow("due today, late in the day")
            << "NoPay" << QDate(2026, 12, 31) << utc(2026, 12, 31, 23, 58) << false;
        QTest::newRow("due last year") << "ChargePending" << QDate(2026, 12, 31) << utc(2027, 1, 1, 0, 30) << true;
        QTest::newRow("due next month") << "NoPay" << QDate(2028, 3, 1) << utc(2028, 2, 29, 23, 50) << false;
        QTest::newRow("partly paid") << "Partial" << QDate(2028, 1, 10) << utc(2028, 2, 1, 0, 0) << true;
        QTest::newRow("rejected") << "Reject" << QDate(2028, 1, 10) << utc(2028, 2, 1, 0, 0) << true;
        QTest::newRow("under review") << "Standby" << QDate(2028, 1, 10) << utc(2028, 2, 1, 0, 0) << false;
        QTest::newRow("opening balance") << "PayInitial" << QDate(2028, 1, 10) << utc(2028, 2, 1, 0, 0) << false;
        QTest::newRow("paid") << "Pay" << QDate(2028, 1, 10) << utc(2028, 2, 1, 0, 0) << false;
    }
    void pastDue()
    {
        QFETCH(QString, status);
        QFETCH(QDate, due);
        QFETCH(QDateTime, now);
        PaymentUser c = charge(1, 100, {}, due.month());
        c.YearPay = due.year();
        c.DayMonth = due.day();
        c.Status = status;
        QTEST(R::IsPastDue(c, now), "pastDue");
    }

    // A day the month lacks is its last one: day 31 of February 2028 falls due on the 29th.
    void aDayTheMonthLacksIsItsLast_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("pastDue");
        QTest::newRow("on the 29th") << utc(2028, 2, 29, 23, 50) << false;
        QTest::newRow("on the 1st of March") << utc(2028, 3, 1, 0, 0) << true;
    }
    void aDayTheMonthLacksIsItsLast()
    {
        QFETCH(QDateTime, now);
        PaymentUser c = charge(1, 100, {}, 2);
        c.YearPay = 2028;
        c.DayMonth = 31;
        c.Status = QStringLiteral("NoPay");
        QTEST(R::IsPastDue(c, now), "pastDue");
    }

    // The count is the time from now to midnight UTC of the due day, cut toward zero to whole
    // days. From 8 March 23:59:59 to 10 March is one day and a second, so 1. At noon on 10 March
    // it is minus half a day, so 0; rounding down would already call that day late.
    void dueDayCount_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        // Due on 10 March 2024 (a leap year), looked at around it.
        QTest::newRow("a second before the day before")
            << 10 << utc(2024, 3, 8, 23, 59, 59) << 1 << "1 dias restantes" << PaymentColors::NoPay;
        QTest::newRow("a second into the day before")
            << 10 << utc(2024, 3, 9, 0, 0, 1) << 0 << "0 dias restantes" << PaymentColors::NoPay;
        QTest::newRow("the day itself at noon")
            << 10 << utc(2024, 3, 10, 12) << 0 << "0 dias restantes" << PaymentColors::NoPay;
        QTest::newRow("23 hours after the day began")
            << 10 << utc(2024, 3, 10, 23) << 0 << "0 dias restantes" << PaymentColors::NoPay;
        QTest::newRow("a second past a full day")
            << 10 << utc(2024, 3, 11, 0, 0, 1) << -1 << "1 dias retrasado" << PaymentColors::NoPay;
        QTest::newRow("a day and a half late")
            << 10 << utc(2024, 3, 11, 12) << -1 << "1 dias retrasado" << PaymentColors::NoPay;
        QTest::newRow("four days ahead") << 10 << utc(2024, 3, 6, 0) << 4 << "4 dias restantes"
                                         << PaymentColors::StandbyPay;
        QTest::newRow("ten days ahead") << 20 << utc(2024, 3, 10, 0) << 10 << "10 dias restantes"
                                        << PaymentColors::StandbyPay;
        // With the row above, this fixes the colour's upper limit: 10 days is still the standby
        // colour, 11 is the validated one.
        QTest::newRow("eleven days ahead")
            << 21 << utc(2024, 3, 10, 0) << 11 << "11 dias restantes" << PaymentColors::validatedPay;
        QTest::newRow("the 31st of a 30-day month")
            << 31 << utc(2024, 3, 1, 0) << 0 << "0 dias restantes" << PaymentColors::NoPay;
        QTest::newRow("day 0") << 0 << utc(2024, 3, 1, 0) << 0 << "0 dias restantes" << PaymentColors::NoPay;
    }
    void dueDayCount()
    {
        QFETCH(int, day);
        QFETCH(QDateTime, now);
        QFETCH(int, count);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        PaymentUser c;
        c.YearPay = 2024;
        // Day 31 is placed in April, which has 30 days, so no such date exists and no count can be
        // made.
        c.MonthPay = day == 31 ? 4 : 3;
        c.DayMonth = day;
        const auto counted = R::DueDayCount(c, now);
        QCOMPARE(counted.value_or(0), count);
        // The line above treats an absent count as 0, so this check is what tells a real 0 from a
        // day that is not in the month.
        QCOMPARE(counted.has_value(), day >= 1 && day <= 30);
        QCOMPARE(R::DueDayText(counted), text);
        QCOMPARE(R::DueDayColor(counted), color);
    }

    void amountTexts_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("grouped");
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const QLocale de(QLocale::German, QLocale::Germany);
        QTest::newRow("us grouping") << us << 1234567.891 << "1,234,567.89";
        QTest::newRow("de grouping") << de << 1234567.891 << "1.234.567,89";
        QTest::newRow("us zero") << us << 0.0 << "0.00";
        QTest::newRow("de zero") << de << 0.0 << "0,00";
        QTest::newRow("us half") << us << 0.5 << "0.50";
        QTest::newRow("us negative half") << us << -0.5 << "-0.50";
        QTest::newRow("us half a cent up") << us << 2.675 << "2.68";
        QTest::newRow("de half a cent away from zero") << de << -1234.005 << "-1.234,01";
        QTest::newRow("us rounding into the whole part") << us << 0.999 << "1.00";
        QTest::newRow("us a tenth of a cent is dropped") << us << 1.0005 << "1.00";
        QTest::newRow("de always two decimals") << de << 1500.25 << "1.500,25";
    }
    void amountTexts()
    {
        QFETCH(QLocale, locale);
        QFETCH(double, amount);
        QFETCH(QString, grouped);
        QLocale::setDefault(locale);
        QCOMPARE(display::AmountNumber(amount), grouped);
    }

    void numbersForTheWireStayInvariant()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(R::PlainNumberText(1500), QStringLiteral("1500"));
        QCOMPARE(R::PlainNumberText(1500.5), QStringLiteral("1500.5"));
        QCOMPARE(R::PlainNumberText(2500000), QStringLiteral("2500000"));
        QCOMPARE(R::ReadAmount(QStringLiteral("1.500,5")).value_or(-1), 1500.5);
        QCOMPARE(R::ReadAmount(QStringLiteral("250.75")).value_or(-1), 250.75);
        QVERIFY(!R::ReadAmount(QStringLiteral("doce")));
        // What the screen shows takes the device's marks instead.
        QCOMPARE(display::AmountNumber(0), QStringLiteral("0,00"));
        QCOMPARE(display::AmountNumber(2.675), QStringLiteral("2,68"));
        QCOMPARE(display::AmountNumber(-1234.005), QStringLiteral("-1.234,01"));
    }

    // The default locale is C here, so the Spanish names cannot come from it. A month outside the
    // table is shown as its number.
    void periodTexts()
    {
        QCOMPARE(R::ListPeriod(3, 2024), QStringLiteral("Mar 2024"));
        QCOMPARE(R::DetailPeriod(3, 2024), QStringLiteral("Mar-2024"));
        QCOMPARE(R::ShortMonth(1), QStringLiteral("Ene"));
        QCOMPARE(R::ShortMonth(12), QStringLiteral("Dic"));
        QCOMPARE(R::LongMonth(9), QStringLiteral("Septiembre"));
        QCOMPARE(R::ShortMonth(13), QStringLiteral("13"));
    }

    void payDataOfOneChargeByteForByte()
    {
        PaymentUser c = charge(7, 1500, { discount(2, "Monto", 100) }, 3);
        // The full amount and the id differ from the rest on purpose: the data must carry the
        // pending 1500 under "Payment", not 1800, and leave out the id and the discounts.
        c.Payment = 1800;
        c.Id = 99;
        const QString data = R::PayData({ &c });
        // The decoded form is compared first because a failure there is readable; the encoded text
        // then fixes member order, spacing and padding as well.
        QCOMPARE(QByteArray::fromBase64(data.toLatin1()),
            QByteArray(R"([{"IdPaymentAssociation":7,"Payment":1500,"MonthPay":3,"YearPay":2024}])"));
        QCOMPARE(data,
            QStringLiteral(
                "W3siSWRQYXltZW50QXNzb2NpYXRpb24iOjcsIlBheW1lbnQiOjE1MDAsIk1vbnRoUGF5IjozLCJZZWFyUGF5IjoyMDI0fV0="));
    }

    // Base64 can contain +, / and =, and a raw + in a query is commonly read as a space. All three
    // must be escaped, and decoding has to give back the same text.
    void webAddressEscapesThePayData()
    {
        const QString payData = QStringLiteral("ab+/cd==");
        const QUrl address = R::WebPaymentAddress(QStringLiteral("https://web.test/"), 42, 5, payData);
        QCOMPARE(address.toEncoded(),
            QByteArray("https://web.test/Association/UserPayment?userId=42&PropertyId=5&PayData=ab%2B%2Fcd%3D%3D"));
        const QUrlQuery query(address);
        QCOMPARE(query.queryItemValue(QStringLiteral("PayData"), QUrl::FullyDecoded), payData);
        QCOMPARE(query.queryItemValue(QStringLiteral("userId")), QStringLiteral("42"));
    }

    // The fill is the days over 30, cut and not rounded to two decimals: 11 / 30 is 0.366 and
    // gives 0.36. It may pass 1, as 45 days give 1.5, while a late count gives a full bar.
    void reminderBars_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("fill");
        QTest::addColumn<QColor>("color");
        QTest::newRow("7 days") << 7 << 0.23 << PaymentColors::StandbyPay;
        QTest::newRow("3 days") << 3 << 0.1 << PaymentColors::NoPay;
        QTest::newRow("10 days") << 10 << 0.33 << PaymentColors::StandbyPay;
        QTest::newRow("11 days") << 11 << 0.36 << PaymentColors::validatedPay;
        QTest::newRow("45 days: more than a full bar") << 45 << 1.5 << PaymentColors::validatedPay;
        QTest::newRow("late: a full bar") << -2 << 1.0 << PaymentColors::NoPay;
        QTest::newRow("today") << 0 << 0.0 << PaymentColors::NoPay;
    }
    void reminderBars()
    {
        QFETCH(int, count);
        QFETCH(double, fill);
        QFETCH(QColor, color);
        QCOMPARE(R::ReminderBarFill(count), fill);
        QCOMPARE(R::ReminderBarColor(count), color);
    }

    void reminderCountStaysInTheCurrentMonth()
    {
        // From 8 April noon to the 15th are 6.5 days, cut to 6. The 2nd stays in April and counts
        // as -6 instead of moving to May. The -99 is a value no row expects, so an absent count
        // fails the check.
        QCOMPARE(R::ReminderDayCount(15, utc(2026, 4, 8, 12)).value_or(-99), 6);
        QCOMPARE(R::ReminderDayCount(2, utc(2026, 4, 8, 12)).value_or(-99), -6);
        QVERIFY(!R::ReminderDayCount(31, utc(2026, 4, 8, 12)));
        // April has no 31st, and that absent count draws an empty bar in the unpaid colour.
        QCOMPARE(R::ReminderBarFill(R::ReminderDayCount(31, utc(2026, 4, 8, 12))), 0.0);
        QCOMPARE(R::ReminderBarColor(std::nullopt), PaymentColors::NoPay);
    }

    // Only the five quarter positions have a name. A position between them gives an empty text,
    // and an unknown name gives no position, so neither direction picks the nearest one.
    void sliderPositions()
    {
        QCOMPARE(R::RepetitionForSlider(0), QStringLiteral("Nunca"));
        QCOMPARE(R::RepetitionForSlider(0.25), QStringLiteral("Semanal"));
        QCOMPARE(R::RepetitionForSlider(0.5), QStringLiteral("Quincenal"));
        QCOMPARE(R::RepetitionForSlider(0.75), QStringLiteral("Mensual"));
        QCOMPARE(R::RepetitionForSlider(1), QStringLiteral("Semestral"));
        QCOMPARE(R::RepetitionForSlider(0.6), QString());
        QCOMPARE(R::SliderForRepetition(QStringLiteral("Mensual")).value_or(-1), 0.75);
        QVERIFY(!R::SliderForRepetition(QStringLiteral("Anual")));
    }
};

// Needs no display: the colours compared here are plain values that work without a GUI
// application.
QTEST_GUILESS_MAIN(TestPaymentRules)
#include "tst_payment_rules.moc"
