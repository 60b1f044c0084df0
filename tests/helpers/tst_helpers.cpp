// The screens' small helpers: the two date fields, the month calendar, the device position and
// the location panel, the invitation to use the client and the desktop's sharing.

#include "HelperDoubles.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"
#include "text/DisplayText.h"

#include "dates/CalendarController.h"
#include "dates/DatetimeInput.h"
#include "dates/DatetimeInputStandard.h"
#include "location/GPSController.h"
#include "location/MapController.h"
#include "platform/LocationServiceQt.h"
#include "platform/ShareServiceDesktop.h"
#include "sharing/ShareApp.h"
#include "time/Clock.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <optional>

using namespace velmora;
using Status = LocationService::Status;

namespace {

// A Wednesday at 10:30. The time of day matters: it lets the tests tell a value still holding the
// clock's reading from one taken from the fields, which starts at the beginning of the day.
const QDateTime kMidJanuary(QDate(2025, 1, 15), QTime(10, 30));

// Uses startOfDay instead of a fixed 00:00, because some time zones skip midnight when the clocks
// change. Expected values then hold in whatever zone the tests run in.
QDateTime dayStart(int year, int month, int day)
{
    return QDate(year, month, day).startOfDay();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot it is named after. The manual clock lets a test cross seconds of waiting without
// sleeping, so the cases must move time with Clock::advance. The desktop services at the end are
// the exception: they are waited for with WAIT_VERIFY or WAIT_COMPARE.
class TestHelpers : public QObject {
    Q_OBJECT

private slots:
    // The device is made English on purpose: a Spanish month or weekday name in a result can then
    // not have come from the default locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init()
    {
        // Runs before every test and every data row. The clock is set last, so each one starts at
        // kMidJanuary whatever came before.
        test::freshRun();
        Clock::useManualTime(kMidJanuary);
    }
    // Qt Test calls this after a failed comparison too, so a stopped clock does not leak out of a
    // test that returned early.
    void cleanup() { Clock::useSystemTime(); }

    // ---- DatetimeInput ----

    void pickersOpenOnTodayAndReadItAtMidnight()
    {
        // Open puts today in the pickers but leaves the value at the clock's own 10:30. It takes a
        // SetDatetime to read the pickers back, and that reading drops the time. The month picker
        // counts from zero, so January is index 0.
        DatetimeInput input;
        input.Open();
        QCOMPARE(input.dayPicker()->value(), 15);
        QCOMPARE(input.monthPicker()->index(), 0);
        QCOMPARE(input.monthPicker()->text(), QStringLiteral("Enero"));
        QCOMPARE(input.yearPicker()->value(), 2025);
        QCOMPARE(input.dateTimeValue(), kMidJanuary);

        input.SetDatetime();
        QCOMPARE(input.dateTimeValue(), dayStart(2025, 1, 15));
        QCOMPARE(input.dateTimeString(), QStringLiteral("miércoles 15 ene 2025")); // Spanish under an English device
        QVERIFY(input.IsValidDate());
        QCOMPARE(input.Background()->color(), input.colorValid());
    }

    void pickersOnAnImpossibleDayShowTheErrorAndKeepTheValue()
    {
        DatetimeInput input;
        input.Open();
        // This reading gives the field a known good value, 15 January. The spy is created after
        // it, so the signal it raises is not counted.
        input.SetDatetime();
        QSignalSpy selected(&input, &DatetimeInput::onDateTimeSelected);

        // Day 31 with month index 3 asks for 31 April, which does not exist. The reading must turn
        // the background to the error colour, keep 15 January as the value and raise no signal.
        input.dayPicker()->SelectValue(31);
        input.monthPicker()->setIndex(3); // April
        input.SetDatetime();

        QVERIFY(!input.IsValidDate());
        QCOMPARE(input.Background()->color(), input.colorError());
        QCOMPARE(input.dateTimeValue(), dayStart(2025, 1, 15));
        QCOMPARE(selected.count(), 0);

        // Correcting the day alone is enough: the month picker still stands on April, so the
        // result is 30 April and the error clears.
        input.dayPicker()->SelectValue(30);
        input.SetDatetime();
        QVERIFY(input.IsValidDate());
        QCOMPARE(input.Background()->color(), input.colorValid());
        QCOMPARE(input.dateTimeValue(), dayStart(2025, 4, 30));
    }

    void customDateMovesThePickersAndTheNextReadingTakesIt()
    {
        DatetimeInput input;
        input.Open();
        // The capture starts before the date is set, so a picker refusing one of the three parts
        // would show up in it.
        test::LogCapture logs;
        input.SetCustomDate(QDate(1990, 3, 15));

        QCOMPARE(input.dayPicker()->value(), 15);
        QCOMPARE(input.monthPicker()->index(), 2);
        QCOMPARE(input.yearPicker()->value(), 1990);
        QVERIFY(!logs.contains(QStringLiteral("value out of picker range")));
        // SetCustomDate moves the pickers without touching the value, which stays at the clock's
        // 10:30 until SetDatetime reads them. The typed field further down behaves differently and
        // takes a custom date at once.
        QCOMPARE(input.dateTimeValue(), kMidJanuary); // not before the next reading

        QSignalSpy selected(&input, &DatetimeInput::onDateTimeSelected);
        input.SetDatetime();
        QCOMPARE(input.dateTimeValue(), dayStart(1990, 3, 15));
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).toDateTime(), dayStart(1990, 3, 15));
    }

    void customDateOutsideAPickerLeavesThatPicker_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("monthIndex");
        QTest::addColumn<int>("year");
        // The number of range messages expected, one for each picker that refuses its part of the
        // date.
        QTest::addColumn<int>("complaints");
        // Each picker is judged on its own: day 10 and June (index 5) are taken although 1899 is
        // refused, so the year alone stays at today's 2025.
        QTest::newRow("year before the first") << QDate(1899, 6, 10) << 10 << 5 << 2025 << 1;
        QTest::newRow("year after the last") << QDate(2101, 6, 10) << 10 << 5 << 2025 << 1;
        QTest::newRow("first and last years fit") << QDate(2100, 12, 31) << 31 << 11 << 2100 << 0;
        // A null QDate reports 0 for day, month and year. All three pickers refuse it, which makes
        // three messages, and today's 15, January and 2025 stay.
        QTest::newRow("no date at all") << QDate() << 15 << 0 << 2025 << 3;
    }
    void customDateOutsideAPickerLeavesThatPicker()
    {
        QFETCH(QDate, date);
        DatetimeInput input;
        input.Open();
        test::LogCapture logs;
        input.SetCustomDate(date);
        QTEST(input.dayPicker()->value(), "day");
        QTEST(input.monthPicker()->index(), "monthIndex");
        QTEST(input.yearPicker()->value(), "year");
        QTEST(int(logs.matching(QStringLiteral("value out of picker range")).size()), "complaints");
    }

    void selectionIsRaisedOnlyWhenTheValueChanges()
    {
        DatetimeInput input;
        input.Open();
        QSignalSpy selected(&input, &DatetimeInput::onDateTimeSelected);

        // The first reading changes the value from 10:30 to the start of the same day, which
        // counts as a change. The second finds the same value and stays silent, so the count is 1.
        input.SetDatetime(); // now -> today at 00:00
        input.SetDatetime();
        QCOMPARE(selected.count(), 1);

        input.dayPicker()->SelectValue(20);
        input.SetDatetime();
        input.SetDatetime();
        QCOMPARE(selected.count(), 2);

        // Through an impossible date and back to the same value: nothing new.
        input.monthPicker()->setIndex(1);
        // 30 February is refused and leaves the value at 20 January. Going back to 20 January then
        // equals the last good value, so the count stays at 2: a reading is compared with the
        // value held, not with the reading before it.
        input.dayPicker()->SelectValue(30);
        input.SetDatetime();
        input.monthPicker()->setIndex(0);
        input.dayPicker()->SelectValue(20);
        input.SetDatetime();
        QCOMPARE(selected.count(), 2);
    }

    void pickersWithoutTodayKeepWhatTheyShow()
    {
        DatetimeInput input;
        // Has to be set before Open, which is the call that would otherwise fill in today. Without
        // it the value stays null and the year picker shows its first year.
        input.setCurrentDate = false;
        input.Open();
        QVERIFY(input.dateTimeValue().isNull());
        QCOMPARE(input.yearPicker()->value(), DatetimeInput::FirstYear);
    }

    // ---- DatetimeInputStandard ----

    void typedDates_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        // A null date marks a row that must be refused. The test then expects the date set
        // beforehand to survive.
        QTest::addColumn<QDate>("expected"); // null: not a date

        // clang-format off
        QTest::newRow("plain")                    << "15" << "Marzo"   << "1990"  << QDate(1990, 3, 15);
        QTest::newRow("day with a zero")          << "07" << "Julio"   << "2021"  << QDate(2021, 7, 7);
        QTest::newRow("29 February, leap year")   << "29" << "Febrero" << "2024"  << QDate(2024, 2, 29);
        QTest::newRow("29 February, common year") << "29" << "Febrero" << "2023"  << QDate();
        QTest::newRow("31 April")                 << "31" << "Abril"   << "2024"  << QDate();
        QTest::newRow("day 0")                    << "0"  << "Mayo"    << "2024"  << QDate();
        QTest::newRow("empty day")                << ""   << "Mayo"    << "2024"  << QDate();
        // The whole text has to be digits: "1a" is not read as 1, and in the next row the space in
        // " 1" is not trimmed away.
        QTest::newRow("letters")                  << "1a" << "Mayo"    << "2024"  << QDate();
        QTest::newRow("spaces")                   << " 1" << "Mayo"    << "2024"  << QDate();
        // QDate could hold the year 20240, so this row passes only if the field itself limits the
        // length of the year.
        QTest::newRow("five-digit year")          << "1"  << "Mayo"    << "20240" << QDate();
        // "May" is both the start of "Mayo" and the English name of the month. The name must match
        // an entry of the list in full.
        QTest::newRow("month not in the list")    << "1"  << "May"     << "2024"  << QDate();
        // clang-format on
    }
    void typedDates()
    {
        QFETCH(QString, day);
        QFETCH(QString, month);
        QFETCH(QString, year);
        QFETCH(QDate, expected);

        DatetimeInputStandard input;
        // A known good value to fall back on. It differs from every date in the rows, so a refused
        // date that slipped through would be noticed.
        input.SetCustomDate(QDate(2000, 1, 1));
        // Setting the texts does not take a reading; SetMonth, called last, does. In the 31 April
        // row the field passes through 31, January and 2024, a real date, yet the value expected
        // at the end is still 1 January 2000. Moving SetMonth before the texts would change what
        // is tested.
        input.dayInput()->setText(day);
        input.yearInput()->setText(year);
        input.SetMonth(month);

        QCOMPARE(input.IsValidDate(), expected.isValid());
        QCOMPARE(input.Background()->color(), expected.isValid() ? input.colorValid() : input.colorError());
        // The displayed string has to follow the value, not the typed text: after a refused date
        // it still describes 1 January 2000.
        const QDate value = expected.isValid() ? expected : QDate(2000, 1, 1);
        QCOMPARE(input.dateTimeValue(), value.startOfDay());
        QCOMPARE(input.dateTimeString(), display::DayAndDate(value));
    }

    void typedFieldsOpenOnTodayAndTakeACustomDate()
    {
        DatetimeInputStandard input;
        input.Open();
        QCOMPARE(input.dayInput()->text(), QStringLiteral("15"));
        QCOMPARE(input.monthSelect()->text(), QStringLiteral("Enero"));
        QCOMPARE(input.yearInput()->text(), QStringLiteral("2025"));
        // Unlike the pickers, this field already holds the start of the day after Open, with no
        // further call.
        QCOMPARE(input.dateTimeValue(), dayStart(2025, 1, 15));

        input.SetCustomDate(QDate(1990, 3, 5));
        // The day is written with two digits, so 5 becomes "05"; typing it that way is accepted
        // too, as the "07" row above shows.
        QCOMPARE(input.dayInput()->text(), QStringLiteral("05"));
        QCOMPARE(input.monthSelect()->text(), QStringLiteral("Marzo"));
        QCOMPARE(input.yearInput()->text(), QStringLiteral("1990"));
        QCOMPARE(input.dateTimeValue(), dayStart(1990, 3, 5));
        QCOMPARE(input.months().size(), 12);
        QCOMPARE(input.months().last(), QStringLiteral("Diciembre"));
    }

    // ---- CalendarController ----

    void calendarMonths_data()
    {
        QTest::addColumn<QDateTime>("today");
        QTest::addColumn<int>("moves");
        QTest::addColumn<QString>("header");
        // The month shown, counted from zero: 0 is January and 11 is December. yearCounter is the
        // distance from the year the calendar was opened in, so one step back from January 2025
        // gives 11 and -1.
        QTest::addColumn<int>("monthCounter");
        QTest::addColumn<int>("yearCounter");
        QTest::addColumn<int>("firstCell"); // the cell that reads 1
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("chosen"); // DateTarget once the 1st is chosen

        // clang-format off
        // Monday first: 1 January 2025 is a Wednesday, two cells before it; 1 December 2024 a
        // Sunday, in the last column.
        QTest::newRow("opened in January 2025")    << kMidJanuary << 0   << "enero 2025"     << 0  << 0  << 3 << 31 << "miércoles 1 ene 2025";
        // The month that needs the sixth row of cells: starting in cell 7, its 31 days end in cell
        // 7 + 31 - 1 = 37, past the 35 cells of five weeks.
        QTest::newRow("back from January")         << kMidJanuary << -1  << "diciembre 2024" << 11 << -1 << 7 << 31 << "domingo 1 dic 2024";
        QTest::newRow("twelve back")               << kMidJanuary << -12 << "enero 2024"     << 0  << -1 << 1 << 31 << "lunes 1 ene 2024";
        // One step back from 9 March 2024. The 1st is a Thursday, so it sits in cell 4, and the
        // leap year gives 29 days.
        QTest::newRow("back into a leap February") << QDateTime(QDate(2024, 3, 9), QTime(8, 0))   << -1 << "febrero 2024" << 1 << 0 << 4 << 29 << "jueves 1 feb 2024";
        QTest::newRow("on from December")          << QDateTime(QDate(2025, 12, 10), QTime(8, 0)) << 1  << "enero 2026"   << 0 << 1 << 4 << 31 << "jueves 1 ene 2026";
        // clang-format on
    }
    void calendarMonths()
    {
        QFETCH(QDateTime, today);
        QFETCH(int, moves);
        QFETCH(int, firstCell);
        QFETCH(int, days);
        // Replaces the time set by init. It must come before Open, which takes its month from the
        // clock.
        Clock::useManualTime(today);

        // Declared before the calendar, which is given its address, so that it is destroyed after
        // it.
        Widget target(QStringLiteral("txtDate"));
        CalendarController calendar;
        calendar.setDateTarget(&target);
        calendar.Open();
        QCOMPARE(calendar.Months().size(), 12);
        QCOMPARE(calendar.Months().first(), QStringLiteral("enero")); // under an English device
        QCOMPARE(calendar.Months().last(), QStringLiteral("diciembre"));
        QCOMPARE(calendar.WeekdayHeaders(), (QStringList { "lun", "mar", "mié", "jue", "vie", "sáb", "dom" }));
        for (int i = 0; i < std::abs(moves); ++i)
            moves > 0 ? calendar.nextMonth() : calendar.previousMonth();

        QTEST(calendar.HeaderLabel()->text(), "header");
        QTEST(calendar.monthCounter(), "monthCounter");
        QTEST(calendar.yearCounter(), "yearCounter");
        QCOMPARE(calendar.DaysObjects().size(), 42);
        for (int n = 1; n <= 42; ++n) {
            // The day a cell should read, with cells counted from 1. For January 2025, where the
            // 1st is in cell 3, cell 3 gives 1 and cell 33 gives 31. Cell 2 gives 0 and cell 34
            // gives 32, so both must be blank.
            const int day = n - firstCell + 1;
            const QString expected = day >= 1 && day <= days ? QString::number(day) : QString();
            QVERIFY2(calendar.Day(n).text() == expected,
                qPrintable(QStringLiteral("Day_%1 reads '%2'").arg(n).arg(calendar.Day(n).text())));
        }

        // Choosing a cell takes two calls: Toggle marks it and SetDate turns the mark into a date
        // and writes it to the target. As the 1st is chosen, the selected date must equal iMonth,
        // whatever month is shown.
        calendar.Toggle(firstCell);
        calendar.SetDate();
        QVERIFY(calendar.validDate());
        QCOMPARE(calendar.SelectedDate(), calendar.iMonth());
        QCOMPARE(calendar.SelectedDate().day(), 1);
        QTEST(target.text(), "chosen");
    }

    void calendarCellWithoutADayClearsTheTarget()
    {
        Widget target(QStringLiteral("txtDate"));
        CalendarController calendar;
        calendar.setDateTarget(&target);
        calendar.Open();
        // The 1st of January 2025 is in cell 3, so cell 9 reads 9 - 3 + 1 = 7, a Tuesday.
        calendar.Toggle(9);
        calendar.SetDate();
        QCOMPARE(calendar.SelectedDate(), QDate(2025, 1, 7));
        QCOMPARE(target.text(), QStringLiteral("martes 7 ene 2025"));

        // A blank cell empties the target's text and makes validDate false, but SelectedDate keeps
        // 7 January. Code that reads SelectedDate has to ask validDate first.
        calendar.Toggle(2); // before the 1st
        calendar.SetDate();
        QVERIFY(!calendar.validDate());
        QCOMPARE(target.text(), QString());
        QCOMPARE(calendar.SelectedDate(), QDate(2025, 1, 7));

        // Cell 35 would be day 33. The check on cell 3, which holds the 1st, makes sure that a
        // blank choice does not fall back to the first of the month.
        calendar.Toggle(35); // after the 31st
        calendar.SetDate();
        QVERIFY(!calendar.validDate());
        QVERIFY(!calendar.Day(3).checked());
    }

    // ---- GPSController ----

    void devicePosition_data()
    {
        QTest::addColumn<int>("settlesTo");
        QTest::addColumn<qint64>("initialisingMs");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("latitude");
        // When the answer must arrive on the manual clock: not a millisecond earlier, and 0 means
        // inside the call itself.
        QTest::addColumn<qint64>("answeredAtMs");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("logged");

        // Every case starts from an earlier reading of (-100.5, 25.7).
        const auto running = int(Status::Running);
        // The defaults replace a coordinate that reads zero, each on its own. In the "zero
        // longitude" row the longitude becomes the default while 19.4 is kept, and the earlier
        // reading is not used.
        const double lon = GPSController::DefaultLongitude;
        const double lat = GPSController::DefaultLatitude;
        // clang-format off
        QTest::newRow("fix at once")           << running             << qint64(0)    << -99.1 << 19.4 << qint64(0)    << -99.1  << 19.4 << QString();
        QTest::newRow("fix after three steps") << running             << qint64(900)  << -99.1 << 19.4 << qint64(900)  << -99.1  << 19.4 << QString();
        // A fix that is ready at exactly 6000 ms still counts, although that is also the moment
        // the "never ready" row gives up. The status must therefore be looked at before the time
        // limit is applied.
        QTest::newRow("fix on the last step")  << running             << qint64(6000) << -99.1 << 19.4 << qint64(6000) << -99.1  << 19.4 << QString();
        QTest::newRow("zero longitude")        << running             << qint64(0)    << 0.0   << 19.4 << qint64(0)    << lon    << 19.4 << QString();
        QTest::newRow("zero latitude")         << running             << qint64(0)    << -99.1 << 0.0  << qint64(0)    << -99.1  << lat  << QString();
        QTest::newRow("zero both")             << running             << qint64(0)    << 0.0   << 0.0  << qint64(0)    << lon    << lat  << QString();
        // A failure and a timeout still answer, with the earlier position, so a listener is not
        // left waiting. Each writes its own message.
        QTest::newRow("failure")               << int(Status::Failed) << qint64(600)  << -99.1 << 19.4 << qint64(600)  << -100.5 << 25.7 << "Unable to determine device location";
        QTest::newRow("never ready")           << running             << qint64(-1)   << -99.1 << 19.4 << qint64(6000) << -100.5 << 25.7 << "Timed out";
        // clang-format on
    }
    void devicePosition()
    {
        QFETCH(int, settlesTo);
        QFETCH(qint64, initialisingMs);
        QFETCH(double, longitude);
        QFETCH(double, latitude);
        QFETCH(qint64, answeredAtMs);
        QFETCH(QString, logged);

        // Installs itself when created and removes itself when destroyed, so the controller finds
        // it for the length of this row.
        test::ScriptedLocationService service;
        GPSController* gps = GPSController::Instance();
        // The controller is a single shared object that remembers its last position. This first
        // reading, answered at once because the script has no delay yet, gives every row the same
        // past.
        service.fix = { -100.5, 25.7, true };
        gps->GetCurrentGPSPosition();
        QCOMPARE(gps->x(), -100.5);

        service.settlesTo = Status(settlesTo);
        service.initialisingMs = initialisingMs;
        service.fix = { longitude, latitude, true };
        // Created after the first reading, so that exactly one answer is expected from here on.
        QSignalSpy answered(gps, &GPSController::onUserGPSHandle);
        test::LogCapture logs;
        gps->GetCurrentGPSPosition();
        if (answeredAtMs > 0) {
            // Stops one millisecond short to show that nothing has been answered yet, then takes
            // the last one. For the 900 ms row that is 899 and 1.
            Clock::advance(answeredAtMs - 1);
            QCOMPARE(answered.count(), 0);
            QVERIFY(gps->busy());
            Clock::advance(1);
        }

        QCOMPARE(answered.count(), 1);
        QTEST(answered.at(0).at(0).toDouble(), "x");
        QTEST(answered.at(0).at(1).toDouble(), "y");
        QTEST(gps->x(), "x");
        QTEST(gps->y(), "y");
        QVERIFY(gps->enabledGPS());
        QVERIFY(!gps->busy());
        // Two starts and two stops, one pair for each request. Failure and timeout must switch the
        // service off as well, and the line below checks that no wait is left on the clock.
        QCOMPARE(service.starts, 2);
        QCOMPARE(service.stops, 2);
        QCOMPARE(Clock::pendingWaits(), 0);
        // Both kinds of message are collected and compared as a whole, so a row also fails when it
        // logs the wrong one or logs on success.
        const QStringList complaints
            = logs.matching(QStringLiteral("Timed out")) + logs.matching(QStringLiteral("Unable to determine"));
        QCOMPARE(complaints, logged.isEmpty() ? QStringList() : QStringList { logged });
    }

    void positionWithoutALocationServiceKeepsTheDefaults()
    {
        // No location service is created here. The position expected is the default one, although
        // earlier tests moved this same shared controller, so the case depends on the fresh start
        // made by init. The answer arrives inside the call, with no time advanced.
        QSignalSpy answered(GPSController::Instance(), &GPSController::onUserGPSHandle);
        test::LogCapture logs;
        GPSController::Instance()->GetCurrentGPSPosition();
        QCOMPARE(answered.count(), 1);
        QCOMPARE(answered.at(0).at(0).toDouble(), GPSController::DefaultLongitude);
        QCOMPARE(answered.at(0).at(1).toDouble(), GPSController::DefaultLatitude);
        QVERIFY(logs.contains(QStringLiteral("Unable to determine device location")));
    }

    void askingAgainWhileWaitingJoinsTheReading()
    {
        test::ScriptedLocationService service;
        service.initialisingMs = 600;
        service.fix = { -99.1, 19.4, true };
        QSignalSpy answered(GPSController::Instance(), &GPSController::onUserGPSHandle);
        GPSController::Instance()->GetCurrentGPSPosition();
        Clock::advance(300);
        // Asked 300 ms into a 600 ms start. Had this restarted the service, its delay would count
        // from here and nothing would be answered at 600 ms; instead both requests share one
        // start, one stop and one answer.
        GPSController::Instance()->GetCurrentGPSPosition();
        Clock::advance(300);
        QCOMPARE(answered.count(), 1);
        QCOMPARE(service.starts, 1);
        QCOMPARE(service.stops, 1);
    }

    // ---- MapController ----

    void panelTakesOnlyPositionsWithBothCoordinates_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<bool>("taken");
        QTest::newRow("both") << -99.1 << 19.4 << true;
        // One zero coordinate refuses the whole position, so the good 19.4 is not taken either.
        // GPSController does otherwise and fills in just the missing half.
        QTest::newRow("zero longitude") << 0.0 << 19.4 << false;
        QTest::newRow("zero latitude") << -99.1 << 0.0 << false;
    }
    void panelTakesOnlyPositionsWithBothCoordinates()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(bool, taken);
        MapController map;
        // The position a new panel starts with, x being the longitude and y the latitude. It is
        // what must remain after a refused one.
        QCOMPARE(map.currentPositionX(), -98.762519);
        QCOMPARE(map.currentPositionY(), 20.101301);
        map.SetPosition(x, y);
        QCOMPARE(map.currentPositionX(), taken ? x : -98.762519);
        QCOMPARE(map.currentPositionY(), taken ? y : 20.101301);
    }

    void panelFollowsTheDeviceAndHandsThePositionBack()
    {
        test::ScriptedLocationService service;
        service.fix = { -99.1, 19.4, true };
        Widget pnlMain(QStringLiteral("pnlMain"));
        MapController map;
        map.setPnlMain(&pnlMain);
        map.Open();
        // A second subscription would show in the count of positionChanged below, which must be 1
        // for a single reading.
        map.Open(); // one subscription however often it opens
        QSignalSpy moved(&map, &MapController::positionChanged);

        // The test hides the main panel itself, so that finding it shown later can be credited to
        // UseUbication, and further down to CancelSelectUbication.
        pnlMain.hide();
        QVERIFY(!map.panel()->shown());
        map.ShowMap();
        QVERIFY(map.panel()->shown());
        // The scripted service is running at once, so the new position is in place when this
        // returns and needs no advance of the clock.
        map.GetGPSPosition();
        QCOMPARE(map.currentPositionX(), -99.1);
        QCOMPARE(map.currentPositionY(), 19.4);
        QCOMPARE(moved.count(), 1);
        // The address puts the latitude first, the reverse of the x and y order used elsewhere,
        // with six decimals and the comma escaped as %2C.
        QCOMPARE(map.mapUrl().toEncoded(),
            QByteArray("https://www.google.com/maps/search/?api=1&query=19.400000%2C-99.100000"));

        QSignalSpy selected(&map, &MapController::onUbicationSelectedHandle);
        map.selectPosition();
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).toDouble(), -99.1);
        QCOMPARE(selected.at(0).at(1).toDouble(), 19.4);

        // Closes the panel and brings the main one back without altering the position chosen.
        map.UseUbication();
        QVERIFY(!map.panel()->shown());
        QVERIFY(pnlMain.shown());
        QCOMPARE(map.currentPositionX(), -99.1);

        map.ShowMap();
        pnlMain.hide();
        map.CancelSelectUbication();
        QVERIFY(!map.panel()->shown());
        QVERIFY(pnlMain.shown());
    }

    // ---- Location services of the desktop ----

    void positionSetting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::newRow("latitude,longitude") << "19.4326,-99.1332" << true;
        QTest::newRow("spaces") << " 19.4 , -99.1 " << true;
        QTest::newRow("one number") << "19.4" << false;
        // The order is latitude, then longitude, each with its own limit: 91 is refused here
        // although it would be a valid longitude.
        QTest::newRow("latitude past 90") << "91,0" << false;
        QTest::newRow("longitude past 180") << "0,181" << false;
        QTest::newRow("words") << "north,west" << false;
    }
    void positionSetting()
    {
        // These rows check acceptance alone; the numbers themselves are compared in the next test.
        QFETCH(QString, text);
        double latitude = 0;
        double longitude = 0;
        QTEST(ParsePosition(text, &latitude, &longitude), "ok");
    }

    void fixedPositionSettingGivesThatPosition()
    {
        QString chosen;
        // Both sources are given, and the log path does not exist: a valid fixed position must
        // win. It is running as soon as it is started, so no waiting is needed here.
        auto service
            = CreateLocationService(QStringLiteral("19.4326,-99.1332"), QStringLiteral("/no/such.nmea"), &chosen);
        QVERIFY(chosen.startsWith(QStringLiteral("fixed position")));
        service->Start();
        QCOMPARE(service->status(), Status::Running);
        QCOMPARE(service->lastFix().latitude, 19.4326);
        QCOMPARE(service->lastFix().longitude, -99.1332);
        service->Stop();
        QCOMPARE(service->status(), Status::Stopped);
    }

    void nmeaLogIsReplayedFromItsStartOnEveryRequest()
    {
        test::LogCapture logs;
        QString chosen;
        // "north" is not a position, so the setting is reported in the log by its name and the
        // choice falls to the NMEA file.
        auto service = CreateLocationService(
            QStringLiteral("north"), QStringLiteral(VELMORA_HELPERS_FIXTURES "/route.nmea"), &chosen);
        QVERIFY(logs.contains(QStringLiteral("VELMORA_POSITION")));
        QVERIFY(chosen.startsWith(QStringLiteral("NMEA log")));
        // The second round must find the same first position. A service that went on from where
        // Stop left it would give a later point of the route or none.
        for (int request = 0; request < 2; ++request) {
            service->Start();
            WAIT_COMPARE(service->status(), Status::Running);
            // NMEA writes angles as degrees and minutes, so the converted value is compared with a
            // tolerance. The longitude is negative, hence the plus sign in the next check.
            QVERIFY(std::abs(service->lastFix().latitude - 19.4326) < 1e-6);
            QVERIFY(std::abs(service->lastFix().longitude + 99.1332) < 1e-6);
            service->Stop();
        }
    }

    // ---- The invitation and the desktop's sharing ----

    void invitationNamesBothStores()
    {
        const ShareApp share(StoreLinks {
            QStringLiteral("https://play.example/velmora"), QStringLiteral("https://apps.example/velmora") });
        QCOMPARE(share.Text(),
            QStringLiteral("Estoy usando Velmora para administrar mis propiedades descarga la aplicación para "
                           "Android https://play.example/velmora y iOS https://apps.example/velmora"));
    }

    void storeLinksComeFromTheEnvironment()
    {
        // Set just for the one read and removed before the comparisons, because a failed
        // comparison returns and would leave it for the tests that follow. Each link falls back by
        // itself: the iOS one keeps its default.
        qputenv("VELMORA_ANDROID_STORE_URL", "https://play.example/other");
        const StoreLinks links = StoreLinks::fromEnvironment();
        qunsetenv("VELMORA_ANDROID_STORE_URL");
        QCOMPARE(links.android, QStringLiteral("https://play.example/other"));
        QCOMPARE(links.ios, StoreLinks::defaults().ios);
        QVERIFY(StoreLinks::defaults().android.startsWith(QStringLiteral("https://")));
    }

    void invitationIsSharedAtTheEndOfTheFrame_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("logged");
        // The trailing space is part of the expected line: with an empty error nothing follows it,
        // and the lines are compared whole.
        QTest::newRow("started") << true << QString() << "Sharing started ";
        QTest::newRow("refused") << false << "no app to share with"
                                 << "Failed to share: no app to share with";
    }
    void invitationIsSharedAtTheEndOfTheFrame()
    {
        QFETCH(bool, ok);
        QFETCH(QString, error);
        QFETCH(QString, logged);
        test::RecordingShareService service;
        service.ok = ok;
        service.error = error;
        ShareApp share(StoreLinks { QStringLiteral("a"), QStringLiteral("i") });
        test::LogCapture logs;

        share.ShareAppHandled();
        // Nothing may be shared inside the call itself. Advancing the clock by 0 then runs what
        // was put off to the end of the frame, without moving the time.
        QVERIFY(service.calls.isEmpty());
        Clock::advance(0);

        QCOMPARE(service.calls.size(), 1);
        QCOMPARE(service.calls.at(0).target, QStringLiteral("sheet"));
        QCOMPARE(service.calls.at(0).text, share.Text());
        QVERIFY(service.calls.at(0).picture.isNull());
        QCOMPARE(logs.matching(QStringLiteral("Sharing started")) + logs.matching(QStringLiteral("Failed to share")),
            QStringList { logged });
    }

    void invitationWithoutAShareService()
    {
        // No share service is created, so the deferred step finds none. It must log that instead
        // of failing silently, and again not before the clock is advanced.
        ShareApp share;
        test::LogCapture logs;
        share.ShareAppHandled();
        Clock::advance(0);
        QVERIFY(logs.contains(QStringLiteral("Failed to share: no share service")));
    }

    void whatsAppOnTheDesktopOpensTheWebAddress()
    {
        QTemporaryDir folder;
        DesktopShareService desktop;
        desktop.setPicturesFolder(folder.path());
        QList<QUrl> opened;
        // Takes the place of opening a browser: it records the address and reports success, so the
        // test starts no other program.
        desktop.setOpener([&](const QUrl& url) {
            opened.append(url);
            return true;
        });

        QImage picture(16, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // Empty means not answered yet, which a plain bool could not tell from a refusal.
        std::optional<std::pair<bool, QString>> answer;
        desktop.ShareWhatsApp(QStringLiteral("Código ñ & = 5"), picture, [&](bool ok, const QString& e) {
            answer = { ok, e };
        });
        QVERIFY(!answer); // answered later, never inside the call
        WAIT_VERIFY(answer);
        QCOMPARE(answer->first, true);
        QCOMPARE(opened.size(), 1);
        // The text travels as one query parameter, in UTF-8 with percent escapes. A bare "&" would
        // end the parameter there and lose the rest of the message.
        QCOMPARE(opened.at(0).toEncoded(), QByteArray("https://wa.me/?text=C%C3%B3digo%20%C3%B1%20%26%20%3D%205"));
        // The web address carries only text, so the picture is expected as a PNG in the folder.
        // Its unequal sides would reveal swapped dimensions when it is read back.
        const QStringList saved = QDir(folder.path()).entryList({ QStringLiteral("*.png") });
        QCOMPARE(saved.size(), 1);
        QCOMPARE(QImage(folder.filePath(saved.at(0))).size(), QSize(16, 8));

        desktop.setOpener([](const QUrl&) { return false; });
        // Without this the wait below would be satisfied by the first answer. When the opener
        // refuses, the error carries the address itself, so that it can still be shown.
        answer.reset();
        desktop.ShareWhatsApp(QStringLiteral("hola"), QImage(), [&](bool ok, const QString& e) { answer = { ok, e }; });
        WAIT_VERIFY(answer);
        QCOMPARE(answer->first, false);
        QVERIFY(answer->second.contains(QStringLiteral("https://wa.me/?text=hola")));
    }

    void shareSheetOnTheDesktopCopiesTheTextAndSavesThePicture()
    {
        QTemporaryDir folder;
        DesktopShareService desktop;
        // A subfolder that does not exist yet, so saving the picture also has to create it.
        desktop.setPicturesFolder(folder.path() + QStringLiteral("/Velmora"));
        std::optional<std::pair<bool, QString>> answer;
        auto remember = [&](bool ok, const QString& e) { answer = { ok, e }; };

        // Nothing is connected to shareRequested at this point, so there is no sheet and the
        // request is answered with a refusal.
        desktop.Share(QStringLiteral("sin diálogo"), QImage(), remember);
        WAIT_VERIFY(answer);
        QCOMPARE(*answer, std::make_pair(false, QStringLiteral("no share sheet to show")));

        // The spy does more than count: its connection stands in for the sheet that was missing in
        // the first call. That is why it is created here and not at the top.
        QSignalSpy requested(&desktop, &DesktopShareService::shareRequested);
        QImage picture(10, 20, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        answer.reset();
        desktop.Share(QStringLiteral("Tu código es ABC123"), picture, remember);
        // The request for the sheet is raised inside the call, while the answer comes later and
        // has to be waited for.
        QCOMPARE(requested.count(), 1);
        WAIT_VERIFY(answer);
        QCOMPARE(*answer, std::make_pair(true, QString()));
        QCOMPARE(desktop.text(), QStringLiteral("Tu código es ABC123"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Tu código es ABC123"));
        QVERIFY(desktop.pictureUrl().isLocalFile());
        const QString path = desktop.pictureUrl().toLocalFile();
        QVERIFY(path.startsWith(folder.path() + QStringLiteral("/Velmora/")));
        QCOMPARE(QImage(path).size(), QSize(10, 20));
        // The notice shows the path as the platform writes it, with backslashes on Windows, so the
        // expected text is converted the same way.
        QVERIFY(desktop.notice().contains(QDir::toNativeSeparators(path)));
    }
};

// The application has to be one with a GUI, because the share sheet test uses the clipboard. The
// moc output is included below because the Q_OBJECT class is defined in this source and not in a
// header.
QTEST_MAIN(TestHelpers)
#include "tst_helpers.moc"
