// The one formatter of the screens: dates and times in Mexican Spanish under any device
// language, a time left as days and a clock, amounts with two decimals and the device's
// separators, for zero and below zero too.

#include "text/DisplayText.h"

#include <QTest>

#include <functional>

using namespace velmora;

namespace {

using Text = std::function<QString()>;

// The 41 seconds are there to be dropped: the rows and the view test that use this value expect
// 10:02, neither rounded up nor shown with seconds.
const QDateTime kMorning(QDate(2027, 1, 3), QTime(10, 2, 41));

} // namespace

// Lets a std::function travel inside a QVariant, which addColumn and QFETCH need for the text
// column. It has to stand outside the unnamed namespace, because the macro specializes a Qt
// template at global scope.
Q_DECLARE_METATYPE(Text)

class TestDisplayText : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and after each data row. The default locale is
    // shared by the whole process, so without the reset the last row's locale would leak into the
    // next test.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // A row holds a locale, a closure and the expected text. The closure delays the formatting
    // until texts() has installed the locale; a text formatted here would be built under whatever
    // default was set while the table was filled.
    void texts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Text>("text");
        QTest::addColumn<QString>("expected");
        // The same expectations run under three device languages, so a month or weekday name taken
        // from the default locale would fail in the en_US and de_DE rows. The countdown row has
        // 191229 seconds, that is 2 days, 5 hours, 7 minutes and 9 seconds.
        for (const char* name : { "es_MX", "en_US", "de_DE" }) {
            const QString locale = QString::fromLatin1(name);
            // Returns a pointer because a plain lambda return would deduce QTestData by value, and
            // that type cannot be copied. The caller dereferences it to stream the columns.
            auto row = [&](const char* what) {
                return &QTest::newRow(qPrintable(locale + QLatin1Char(' ') + QLatin1String(what)));
            };
            *row("date") << locale << Text([] { return display::Date(QDate(2027, 1, 3)); }) << "3 ene 2027";
            *row("date at year end") << locale << Text([] { return display::Date(QDate(2026, 12, 31)); })
                                     << "31 dic 2026";
            *row("leap day") << locale << Text([] { return display::Date(QDate(2028, 2, 29)); }) << "29 feb 2028";
            *row("no date") << locale << Text([] { return display::Date(QDate()); }) << "";
            *row("time") << locale << Text([] { return display::Time(QTime(9, 5)); }) << "09:05";
            *row("afternoon") << locale << Text([] { return display::Time(QTime(23, 59, 59)); }) << "23:59";
            *row("date and time") << locale << Text([] { return display::DateTime(kMorning); }) << "3 ene 2027, 10:02";
            *row("midnight") << locale
                             << Text([] { return display::DateTime(QDateTime(QDate(2027, 1, 1), QTime(0, 0))); })
                             << "1 ene 2027, 00:00";
            *row("no date-time") << locale << Text([] { return display::DateTime(QDateTime()); }) << "";
            *row("picked day") << locale << Text([] { return display::DayAndDate(QDate(2027, 1, 3)); })
                               << "domingo 3 ene 2027";
            *row("picked weekday") << locale << Text([] { return display::DayAndDate(QDate(2027, 1, 6)); })
                                   << "miércoles 6 ene 2027";
            *row("month header") << locale << Text([] { return display::MonthAndYear(1, 2027); }) << "enero 2027";
            *row("weekdays from Monday") << locale
                                         << Text([] { return display::WeekdayHeaders().join(QLatin1Char(' ')); })
                                         << "lun mar mié jue vie sáb dom";
            *row("countdown") << locale << Text([] { return display::Countdown(2 * 86400 + 5 * 3600 + 7 * 60 + 9); })
                              << "2 d 05:07:09";
            *row("countdown under a day") << locale << Text([] { return display::Countdown(3600 + 1); }) << "01:00:01";
            *row("countdown zero") << locale << Text([] { return display::Countdown(0); }) << "00:00:00";
            *row("countdown past") << locale << Text([] { return display::Countdown(-90); }) << "00:00:00";
        }
        // Adds two rows for one value: the bare number and the same number with its currency sign.
        // The value is captured by copy because the closures run after this function has returned.
        auto amount = [](const char* locale, const char* what, double value, const char* number, const char* money) {
            const QString tag = QString::fromLatin1(locale) + QLatin1Char(' ') + QLatin1String(what);
            QTest::newRow(qPrintable(tag + QStringLiteral(" number")))
                << locale << Text([value] { return display::AmountNumber(value); }) << number;
            QTest::newRow(qPrintable(tag)) << locale << Text([value] { return display::Amount(value); }) << money;
        };
        amount("es_MX", "zero", 0, "0.00", "$0.00");
        amount("es_MX", "thousands", 1657, "1,657.00", "$1,657.00");
        amount("es_MX", "below one", 0.5, "0.50", "$0.50");
        amount("es_MX", "negative", -1657, "-1,657.00", "-$1,657.00");
        // As a double 2.675 lies slightly below the half cent, so rounding the binary value would
        // give 2.67. The expected 2.68 rounds the decimal number as it is written.
        amount("es_MX", "half a cent up", 2.675, "2.68", "$2.68");
        amount("en_US", "zero", 0, "0.00", "$0.00");
        amount("en_US", "millions", 1234567.891, "1,234,567.89", "$1,234,567.89");
        amount("en_US", "negative", -0.5, "-0.50", "-$0.50");
        // A value that rounds to zero must lose its minus sign too, so the sign has to be decided
        // after the rounding.
        amount("en_US", "rounds to zero", -0.004, "0.00", "$0.00");
        amount("de_DE", "zero", 0, "0,00", "$0,00");
        amount("de_DE", "thousands", 1657, "1.657,00", "$1.657,00");
        // The half cent moves away from zero for negative amounts as well: 1234.005 becomes
        // 1.234,01 behind the minus.
        amount("de_DE", "negative", -1234.005, "-1.234,01", "-$1.234,01");
        amount("de_DE", "below one", 0.5, "0,50", "$0,50");
        // The spaced form puts a blank between the sign of the currency and the digits, while the
        // minus still comes first.
        QTest::newRow("de_DE spaced") << "de_DE" << Text([] { return display::SpacedAmount(-3000); }) << "-$ 3.000,00";
        QTest::newRow("en_US spaced zero") << "en_US" << Text([] { return display::SpacedAmount(0); }) << "$ 0.00";
        // Qt's C locale leaves out group separators by default, so the comma shows that the
        // formatter asks for grouping itself.
        QTest::newRow("C groups too") << "C" << Text([] { return display::Amount(3000); }) << "$3,000.00";
    }
    void texts()
    {
        QFETCH(QString, locale);
        QFETCH(Text, text);
        QFETCH(QString, expected);
        // The locale must be in place before text() is called on the next line, since that call
        // does the formatting.
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(text(), expected);
    }

    void anInjectedLocaleWinsOverTheDevice()
    {
        // Default and argument disagree on purpose: en_US would give 1,657.00, so the German
        // separators can come only from the argument.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(display::Amount(1657, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("$1.657,00"));
    }

    void theViewsReadTheSameTexts()
    {
        // No locale is set here, so the C default left by cleanup() applies and the Spanish names
        // cannot come from the device. Unlike display::Time, the time method here takes a whole
        // date-time.
        const DisplayFormat format;
        QCOMPARE(format.dateTime(kMorning), QStringLiteral("3 ene 2027, 10:02"));
        QCOMPARE(format.time(kMorning), QStringLiteral("10:02"));
        QCOMPARE(format.countdown(9), QStringLiteral("00:00:09"));
        QCOMPARE(format.weekdayHeaders().first(), QStringLiteral("lun"));
    }
};

// The tests only build strings, so a core application without a GUI or a display is enough.
QTEST_GUILESS_MAIN(TestDisplayText)
#include "tst_core_display_text.moc"
