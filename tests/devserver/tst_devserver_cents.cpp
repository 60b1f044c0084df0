// How the stand-in server reads an amount: once, on its decimal digits, to cents rounded half away
// from zero, whether it came as form text or as a JSON number.

#include "Cents.h"

#include <QTest>

#include <limits>

using namespace velmora::devserver;

using OptionalCents = std::optional<qint64>;
// QTest keeps table cells by their metatype, so addColumn and QFETCH need this declaration. An
// empty optional means the text was refused.
Q_DECLARE_METATYPE(OptionalCents)

class TestCents : public QObject {
    Q_OBJECT

private slots:
    void text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<OptionalCents>("cents");
        QTest::newRow("whole") << "1500" << OptionalCents(150000);
        QTest::newRow("one decimal") << "1500.5" << OptionalCents(150050);
        // 1.005 is 100.5 cents and goes up to 101. The nearest double lies just under 1.005, so
        // multiplying it by 100 and rounding would give 100.
        QTest::newRow("a half cent rounds up") << "1.005" << OptionalCents(101);
        // Away from zero takes -100.5 to -101; rounding halves upward would stop at -100.
        QTest::newRow("a half cent below zero rounds down") << "-1.005" << OptionalCents(-101);
        // 100.499 cents stays at 100. Rounding first to three decimals would make it 1.005 and
        // then 101, so the rounding must happen once.
        QTest::newRow("under a half cent") << "1.00499" << OptionalCents(100);
        QTest::newRow("a lone half cent") << "0.005" << OptionalCents(1);
        QTest::newRow("far below a cent") << "0.0001" << OptionalCents(0);
        // 999.5 cents becomes 1000, so the carry has to run past both nines into a new digit.
        QTest::newRow("carry through nines") << "9.995" << OptionalCents(1000);
        QTest::newRow("no whole digits") << ".5" << OptionalCents(50);
        QTest::newRow("no decimals after the point") << "7." << OptionalCents(700);
        QTest::newRow("plus sign and spaces around") << " +12.30 " << OptionalCents(1230);
        QTest::newRow("exponent") << "1.5e3" << OptionalCents(150000);
        // 15e-3 is 0.015, or 1.5 cents, which rounds to 2: the exponent is applied before the
        // rounding.
        QTest::newRow("negative exponent") << "15e-3" << OptionalCents(2);
        QTest::newRow("the client's large-number text") << "1e+06" << OptionalCents(100000000);
        QTest::newRow("leading zeros") << "000123.40" << OptionalCents(12340);
        // The limit is inclusive; the next row is one cent more and is refused.
        QTest::newRow("the largest amount") << "1000000000000" << OptionalCents(Cents::kLargest);
        QTest::newRow("beyond the largest amount") << "1000000000000.01" << OptionalCents();
        QTest::newRow("a huge exponent") << "1e400" << OptionalCents();
        // Too small is a valid zero, while too large in the row above is no amount at all.
        QTest::newRow("a tiny exponent") << "1e-400" << OptionalCents(0);
        QTest::newRow("empty") << "" << OptionalCents();
        QTest::newRow("a lone point") << "." << OptionalCents();
        // A comma is refused in either role, so 1,500 can't be taken for 1.5 or for 1500.
        QTest::newRow("grouping") << "1,500" << OptionalCents();
        QTest::newRow("a decimal comma") << "1500,5" << OptionalCents();
        QTest::newRow("words") << "mil" << OptionalCents();
        QTest::newRow("a space inside") << "15 00" << OptionalCents();
        QTest::newRow("not a number") << "nan" << OptionalCents();
        QTest::newRow("infinity") << "inf" << OptionalCents();
        QTest::newRow("hexadecimal") << "0x10" << OptionalCents();
    }
    void text()
    {
        QFETCH(QString, text);
        QFETCH(OptionalCents, cents);
        // An empty optional differs from one holding 0, so a refusal can't pass for a zero amount.
        QCOMPARE(Cents::read(text), cents);
    }

    // A JSON number is read as the digits that were sent, not as its binary value times 100.
    void jsonNumber_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<OptionalCents>("cents");
        QTest::newRow("1.005") << 1.005 << OptionalCents(101);
        // The double lies just below 2.675, yet its short decimal form gives 267.5 cents and so
        // 268.
        QTest::newRow("2.675") << 2.675 << OptionalCents(268);
        QTest::newRow("0.015") << 0.015 << OptionalCents(2);
        QTest::newRow("-0.015") << -0.015 << OptionalCents(-2);
        QTest::newRow("1500") << 1500.0 << OptionalCents(150000);
        // The sum is 0.30000000000000004, whose far digits are under half a cent and drop out.
        QTest::newRow("a sum of binary fractions") << 0.1 + 0.2 << OptionalCents(30);
        QTest::newRow("too large") << 1e21 << OptionalCents();
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << OptionalCents();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << OptionalCents();
    }
    void jsonNumber()
    {
        QFETCH(double, amount);
        QFETCH(OptionalCents, cents);
        QCOMPARE(Cents::read(amount), cents);
    }
};

QTEST_GUILESS_MAIN(TestCents)
#include "tst_devserver_cents.moc"
