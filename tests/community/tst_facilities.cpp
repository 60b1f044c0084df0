// The facilities screen: the booking list and its items, the debtor's refusal, the carousel
// and the day (a day picked before any facility is kept), the slot grid, the run of chosen
// slots (the half-hour gap, a taken slot between), saving with its checks in order and its
// times on the wire, cancelling, sections and back actions, the price text.

#include "FacilitiesAnswers.h"
#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestEnvironment.h"

#include "community/FacilitiesController.h"
#include "net/ServerConnect.h"
#include "state/AppDataConfig.h"
#include "time/Clock.h"
#include "tours/CommunityDemos.h"

#include <QtTest>

using namespace velmora;
using FacilitiesDemo = DemoAccess<FacilitiesController>;
using test::envelope;
using test::facility;
using test::jsonOf;
using test::reservationsAnswer;

namespace {

const QDateTime kNow(QDate(2026, 12, 23), QTime(9, 15), Qt::LocalTime);
// The day of the canned grids, five days after kNow. The form asks for kNow's day unless another
// is picked, so a saved booking dated 28/12/2026 shows that its times come from the chosen slots
// and not from selectedDate.
const QDate kDay(2026, 12, 28);

// Fills the shared AppDataConfig directly, without any login request. User 42 and association 7
// are the values the tests later look for in idUser and AssociationId. The status "Pay" lets the
// booking form open, "Debtor" has it refused.
void logIn(const QString& financialStatus = QStringLiteral("Pay"))
{
    ProfileUserNeighbor user;
    user.Id = 42;
    AppDataConfig::Instance()->CurrentProfileUser = user;
    NeighborProperty p;
    p.Id = 5;
    p.IsOwner = true;
    p.FinancialStatus = financialStatus;
    AssociationNeighbor a;
    a.Id = 7;
    p.Assocation = a;
    AppDataConfig::Instance()->CurrentProperty = p;
}

// Each booking runs from 18:00 to 20:30 on kDay; only id, status and facility vary, so these are
// what tells two rows apart.
ReservationUser booking(int id, const QString& status, const AssociationFacility& f)
{
    ReservationUser r;
    r.Id = id;
    r.DateStart = QDateTime(kDay, QTime(18, 0));
    r.DateFinish = QDateTime(kDay, QTime(20, 30));
    r.Description = QStringLiteral("Cumpleaños");
    r.Status = status;
    r.Facility = f;
    return r;
}

MinDisponibility slot(const QTime& at, const QString& status)
{
    return test::slotOn(kDay, at, status);
}

// Busy and closed list the slot times that are not free; with both empty the whole grid can be
// chosen.
QByteArray gridAnswer(const QList<QTime>& busy = {}, const QList<QTime>& closed = {})
{
    return test::gridAnswerOn(kDay, busy, closed);
}

// Keeps the order given, so callers that want a valid run pass the times in ascending order.
QList<MinDisponibility> chosen(const QList<QTime>& times)
{
    QList<MinDisponibility> run;
    for (const QTime& t : times)
        run.append(slot(t, SlotStatus::Enabled));
    return run;
}

} // namespace

// Each test drives a real FacilitiesController against canned answers. An answer is set with
// replyTo before the action that sends the request, and afterwards the test reads the recorded
// requests and the screen's widgets. The controller is a local of the test, so it is gone before
// cleanup() drops the host and the server.
class TestFacilities : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LoopbackServer> server;
    std::unique_ptr<test::RecordingSceneHost> host;
    // The ids 3 and 8 differ from the rows 0 and 1, so code that mixes up row and id fails. The
    // prices cover a paid and a free facility.
    const QList<AssociationFacility> facilities { facility(3, QStringLiteral("Casa club"), 500),
        facility(8, QStringLiteral("Alberca"), 0) };

    // Returns the screen in its list section with the bookings loaded and no grid asked for yet.
    std::unique_ptr<FacilitiesController> open(const QList<ReservationUser>& reservations = {})
    {
        // Both answers are in place before Start(), which sends the first request. Tests that need
        // another answer replace it after this helper returns.
        server->replyTo("GetReservations", 200, reservationsAnswer(facilities, reservations));
        server->replyTo("GetDisponibility", 200, gridAnswer());
        auto screen = std::make_unique<FacilitiesController>();
        host->controller = screen.get();
        screen->Start();
        // The request count is part of the condition because a hidden loader alone could also mean
        // that nothing has been sent yet.
        test::waitUntil([&] { return server->requestCount("GetReservations") >= 1 && !screen->loader().shown(); });
        return screen;
    }

    // The form open on the first facility, with its grid of 9:00 to 12:30 on kDay.
    std::unique_ptr<FacilitiesController> openForm(const QByteArray& grid = gridAnswer())
    {
        auto screen = open();
        // Replaces the default grid set by open(). It has to come before the form opens, since
        // opening already asks for the first facility's grid.
        server->replyTo("GetDisponibility", 200, grid);
        screen->NewReservationHandled();
        // Facility 0 is already selected by the opening, so this sends nothing more: after
        // openForm() the count of GetDisponibility requests is 1, and tests count on from there.
        screen->SelectFacility(0);
        test::waitUntil([&] { return screen->hours().count() > 0 && !screen->loader().shown(); });
        return screen;
    }

    // Switches the toggle of a slot as a person would; true when it stayed on.
    bool tap(FacilitiesController& s, const QTime& at)
    {
        // Row 0 is the nine o'clock hour and each row has two toggles, "0" and "30". For 11:30
        // this gives row 2 and "30". Only whole and half hours from 9:00 to 12:30 have a toggle.
        const int row = at.hour() - 9;
        const QString name = at.minute() == 0 ? QStringLiteral("0") : QStringLiteral("30");
        Widget& toggle = s.hours().item(row)(name);
        // The toggle changes before the controller hears of it, as with a real click. The
        // controller may switch it back when it refuses the slot, so the state is read again for
        // the result.
        toggle.setChecked(!toggle.checked());
        s.SelectMinToReserve(row, name);
        return toggle.checked();
    }

    // Keeps the order of listMinSelected, so comparing with a list of times also checks that the
    // run is sorted.
    QList<QTime> chosenTimes(const FacilitiesController& s)
    {
        QList<QTime> times;
        for (const MinDisponibility& m : s.listMinSelected)
            times.append(m.TimeDisp.time());
        return times;
    }

private slots:
    void init()
    {
        test::freshRun();
        // The clock is fixed before any screen exists, because a new screen takes its selected day
        // from it.
        Clock::useManualTime(kNow);
        server = std::make_unique<test::LoopbackServer>();
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("Facilities"));
        // Each test has a new server, so the address has to be set again every time.
        AppDataConfig::Instance()->UrlServer = server->baseUrl();
    }
    // Also runs after a failed test, so the manual clock does not leak into the next one.
    void cleanup()
    {
        host.reset();
        server.reset();
        Clock::useSystemTime();
    }

    // Three states are listed: two that the client has words and colours for, and one it does not
    // know.
    void openingListsTheBookings()
    {
        logIn();
        auto screen = open({ booking(1, QStringLiteral("Validated"), facilities[0]),
            booking(2, QStringLiteral("Standby"), facilities[1]),
            booking(3, QStringLiteral("Rejected"), facilities[1]) });
        const auto* sent = server->lastRequestTo("GetReservations");
        QCOMPARE(sent->field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(sent->field(QStringLiteral("AssociationId")), QStringLiteral("7"));
        QCOMPARE(screen->currentSection(), QStringLiteral("Reservations"));
        QCOMPARE(screen->ui(QStringLiteral("lblTitle")).text(), QStringLiteral("RESERVA DE INSTALACIONES"));
        QCOMPARE(screen->selectedDate, kNow);
        // The facilities arrive with the bookings, but the carousel is filled only when the form
        // opens.
        QCOMPARE(FacilitiesDemo::facilities(*screen).size(), 2);
        QCOMPARE(screen->reservations().count(), 3);
        ViewState& first = screen->reservations().item(0);
        QCOMPARE(first(QStringLiteral("Name")).text(), QStringLiteral("Casa club"));
        QCOMPARE(first(QStringLiteral("Description")).text(), QStringLiteral("Cumpleaños"));
        QCOMPARE(first(QStringLiteral("DayDate")).text(), QStringLiteral("28 dic 2026"));
        QCOMPARE(first(QStringLiteral("TimeStart")).text(), QStringLiteral("18:00"));
        QCOMPARE(first(QStringLiteral("TimeFinish")).text(), QStringLiteral("20:30"));
        // The state in words; the server's value for a state the client does not know.
        QCOMPARE(first(QStringLiteral("Status")).text(), QStringLiteral("Validada"));
        QCOMPARE(screen->reservations().item(1)(QStringLiteral("Status")).text(), QStringLiteral("En revisión"));
        QCOMPARE(screen->reservations().item(2)(QStringLiteral("Status")).text(), QStringLiteral("Rejected"));
        QCOMPARE(first(QStringLiteral("Status")).color(), screen->colorSelected);
        QCOMPARE(screen->reservations().item(1)(QStringLiteral("Status")).color(), screen->colorBusy);
        // An unknown state is given no colour at all, so the QColor stays invalid.
        QVERIFY(!screen->reservations().item(2)(QStringLiteral("Status")).color().isValid());
    }

    void anEmptyOrMissingBookingListShowsOneEmptyItem_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("empty") << reservationsAnswer(facilities, {});
        // This envelope has the Facilities but no Reservations key, which must look the same to
        // the user as an empty list.
        QTest::newRow("missing") << envelope(
            QStringLiteral("Success"), {}, { { QStringLiteral("Facilities"), jsonOf(facilities) } });
    }
    // Does not use open(), because that helper would replace the answer under test with its own.
    void anEmptyOrMissingBookingListShowsOneEmptyItem()
    {
        QFETCH(QByteArray, answer);
        logIn();
        server->replyTo("GetReservations", 200, answer);
        auto screen = std::make_unique<FacilitiesController>();
        screen->Start();
        // The single row is a placeholder with a Title and not a booking, so a count of 1 does not
        // mean that one booking exists.
        WAIT_COMPARE(screen->reservations().count(), 1);
        QCOMPARE(screen->reservations().item(0)(QStringLiteral("Title")).text(),
            QStringLiteral("No hay reservaciones disponibles"));
        QCOMPARE(FacilitiesDemo::facilities(*screen).size(), 2);
    }

    void aDebtorSeesTheBookingsButCannotOpenTheForm()
    {
        logIn(QStringLiteral("Debtor"));
        auto screen = open({ booking(1, QStringLiteral("Validated"), facilities[0]) });
        screen->NewReservationHandled();
        QCOMPARE(screen->alert().Title, QStringLiteral("Reservaciones"));
        QCOMPARE(screen->alert().Content,
            QStringLiteral("En este momento no puedes reservar debido al estatus en los pagos de la propiedad"));
        QCOMPARE(screen->alert().Type, 1);
        QCOMPARE(screen->currentSection(), QStringLiteral("Reservations"));
        // The refusal comes before the carousel is filled, although the facilities were received.
        QCOMPARE(screen->facilities().count(), 0);
        // Cancelling stays open to them.
        screen->DeleteButton(0);
        QCOMPARE(screen->currentSection(), QStringLiteral("DeleteReservation"));
    }

    // The form opens on the first facility, centred, priced and with its grid.
    void theFormFillsTheCarouselAndAFacilityBringsItsGrid()
    {
        logIn();
        auto screen = open();
        screen->NewReservationHandled();
        QCOMPARE(screen->currentSection(), QStringLiteral("NewReservation"));
        QCOMPARE(screen->facilities().count(), 2);
        // The item's object name carries the facility id as text, not its row: row 1 is "8".
        QCOMPARE(screen->facilities().item(1).objectName(), QStringLiteral("8"));
        QCOMPARE(screen->facilities().item(1)(QStringLiteral("Name")).text(), QStringLiteral("Alberca"));
        QCOMPARE(screen->ui(QStringLiteral("Carousel")).index(), 0);
        WAIT_COMPARE(screen->hours().count(), 4);
        // The selection is kept as the facility's id, here 3 for row 0.
        QCOMPARE(FacilitiesDemo::selectedFacility(*screen), 3);
        QCOMPARE(screen->ui(QStringLiteral("Price")).text(), QStringLiteral("$ 500.00"));
        const auto* sent = server->lastRequestTo("GetDisponibility");
        QCOMPARE(sent->field(QStringLiteral("FacilityId")), QStringLiteral("3"));
        // No day was picked, so the request carries the day of the fixed clock, written day first.
        QCOMPARE(sent->field(QStringLiteral("DateTimeReservation")), QStringLiteral("23/12/2026"));
        // The same facility centred again asks for nothing and keeps the price.
        screen->SelectFacility(0);
        // Lets the event loop run once, so that a request sent by mistake can reach the server
        // before the count is read.
        QTest::qWait(0);
        QCOMPARE(server->requestCount("GetDisponibility"), 1);
        QCOMPARE(screen->ui(QStringLiteral("Price")).text(), QStringLiteral("$ 500.00"));
        screen->SelectFacility(1);
        WAIT_COMPARE(server->requestCount("GetDisponibility"), 2);
        QCOMPARE(screen->ui(QStringLiteral("Carousel")).index(), 1);
        QCOMPARE(screen->ui(QStringLiteral("Price")).text(), QStringLiteral("Gratis"));
        // Past either end of the carousel nothing changes.
        for (const int row : { -1, 2 }) {
            // With two facilities the valid rows are 0 and 1; -1 and 2 are the nearest values
            // outside.
            screen->SelectFacility(row);
            QCOMPARE(screen->ui(QStringLiteral("Carousel")).index(), 1);
            QCOMPARE(FacilitiesDemo::selectedFacility(*screen), 8);
        }
    }

    // Moving on before a grid arrives: the late grid of the facility left is not shown.
    void aLateGridOfAnotherFacilityIsNotShown()
    {
        logIn();
        auto screen = open();
        // Set after open(), which installs an immediate answer for the same request.
        server->holdOn("GetDisponibility");
        screen->NewReservationHandled(); // the first facility's grid, held back
        // The two requests are the bookings from open() and the held grid. Waiting for them makes
        // sure that it is the first facility's request that is held.
        QVERIFY(server->waitForRequests(2));
        // From here on grids are answered at once, so the second facility's grid overtakes the
        // held one.
        server->replyTo("GetDisponibility", 200, gridAnswer());
        screen->SelectFacility(1);
        WAIT_VERIFY(screen->hours().count() == 4 && !screen->loader().shown());
        // The late grid marks 9:00 as busy, which the shown one does not. If it were applied, the
        // checks on the first slot below would fail.
        QVERIFY(server->answerHeld(200, gridAnswer({ QTime(9, 0) })));
        // Without this wait the checks could run before the late answer is read and pass for no
        // reason.
        WAIT_COMPARE(ServerConnect::Instance()->requestsInFlight(), 0); // the late answer is read
        QCOMPARE(FacilitiesDemo::selectedFacility(*screen), 8);
        QCOMPARE(screen->hours().record<HourDisponibility>(0)->Oclock.Status, SlotStatus::Enabled);
        QVERIFY(screen->hours().item(0)(QStringLiteral("0")).enabled());
    }

    void theGridShowsEachSlotByItsState()
    {
        logIn();
        // 10:00 is row 1, toggle "0"; 12:30 is row 3, toggle "30".
        auto screen = openForm(gridAnswer({ QTime(10, 0) }, { QTime(12, 30) }));
        ViewState& nine = screen->hours().item(0);
        QCOMPARE(nine(QStringLiteral("Time")).text(), QStringLiteral("09:00"));
        QCOMPARE(nine(QStringLiteral("Oclock")).text(), QStringLiteral("09:00"));
        QCOMPARE(nine(QStringLiteral("Half")).text(), QStringLiteral("09:30"));
        QCOMPARE(nine(QStringLiteral("0")).color(), screen->colorEnabled);
        QVERIFY(nine(QStringLiteral("0")).enabled());
        Widget& busy = screen->hours().item(1)(QStringLiteral("0"));
        // Taken and closed slots are both disabled and differ only in colour.
        QCOMPARE(busy.color(), screen->colorSlotTaken);
        QVERIFY(!busy.enabled());
        Widget& closed = screen->hours().item(3)(QStringLiteral("30"));
        QCOMPARE(closed.color(), screen->colorDisabled);
        QVERIFY(!closed.enabled());
        // A taken slot is no choice, even if its toggle is forced.
        QVERIFY(!tap(*screen, QTime(10, 0)) || screen->listMinSelected.isEmpty());
        QVERIFY(screen->listMinSelected.isEmpty());
    }

    // The rows fix the limits of the rule. With no slot chosen any is accepted. A later slot may
    // start up to one hour after the start of the last one, an earlier one only half an hour
    // before the first. After 9:00 and 9:30, 10:30 is accepted, being one hour from 9:30, and
    // 11:00 is refused, being an hour and a half away.
    void theRunAcceptsSlotsNextToIt_data()
    {
        QTest::addColumn<QList<QTime>>("run");
        QTest::addColumn<QTime>("slot");
        QTest::addColumn<bool>("accepted");
        const QList<QTime> ten { QTime(10, 0) };
        QTest::newRow("first slot") << QList<QTime> {} << QTime(12, 0) << true;
        QTest::newRow("half an hour after") << ten << QTime(10, 30) << true;
        QTest::newRow("a half-hour gap after") << ten << QTime(11, 0) << true;
        QTest::newRow("a full hour gap after") << ten << QTime(11, 30) << false;
        QTest::newRow("half an hour before") << ten << QTime(9, 30) << true;
        QTest::newRow("an hour before") << ten << QTime(9, 0) << false;
        // A slot between the first and the last fills the gap that the rule for later slots
        // allows.
        QTest::newRow("inside the run") << QList<QTime> { QTime(9, 0), QTime(10, 0) } << QTime(9, 30) << true;
        QTest::newRow("after a run of two") << QList<QTime> { QTime(9, 0), QTime(9, 30) } << QTime(10, 30) << true;
        QTest::newRow("far after a run of two") << QList<QTime> { QTime(9, 0), QTime(9, 30) } << QTime(11, 0) << false;
    }
    void theRunAcceptsSlotsNextToIt()
    {
        QFETCH(QList<QTime>, run);
        QFETCH(QTime, slot);
        QFETCH(bool, accepted);
        // The rule is a static function of the run and the new slot, so it is tested without a
        // screen or a server.
        QCOMPARE(FacilitiesController::AcceptsSlot(chosen(run), QDateTime(kDay, slot)), accepted);
    }

    void choosingSlotsOnTheGrid()
    {
        logIn();
        auto screen = openForm();
        // The first slot is free of any distance rule; the refusals below are measured from 10:00.
        QVERIFY(tap(*screen, QTime(10, 0)));
        QCOMPARE(screen->hours().item(1)(QStringLiteral("0")).color(), screen->colorSelected);
        QVERIFY(!tap(*screen, QTime(11, 30))); // refused: switched off again, free colour
        QCOMPARE(screen->hours().item(2)(QStringLiteral("30")).color(), screen->colorEnabled);
        QVERIFY(tap(*screen, QTime(11, 0))); // leaves the 10:30 gap
        QVERIFY(tap(*screen, QTime(9, 30))); // before the run
        // Tapped as 10:00, 11:00 and 9:30, but kept in order of time.
        QCOMPARE(chosenTimes(*screen), (QList<QTime> { QTime(9, 30), QTime(10, 0), QTime(11, 0) }));
        // Removing 10:00 leaves 9:30 and 11:00, an hour and a half apart, which would be refused
        // when adding. The distance is checked when a slot is added and not when one is taken
        // away.
        QVERIFY(!tap(*screen, QTime(10, 0))); // removed from the middle
        QCOMPARE(chosenTimes(*screen), (QList<QTime> { QTime(9, 30), QTime(11, 0) }));
        QCOMPARE(screen->hours().item(1)(QStringLiteral("0")).color(), screen->colorEnabled);
    }

    void aTakenSlotBetweenIsCoveredByTheBookingAndLeftToTheServer()
    {
        // 10:30 is taken: 10:00 and 11:00 still make a run, and the booking spans 10:00 to
        // 11:30; the server refuses it, and the form keeps everything.
        logIn();
        auto screen = openForm(gridAnswer({ QTime(10, 30) }));
        QVERIFY(tap(*screen, QTime(10, 0)));
        // Accepted because 11:00 is one hour after 10:00; what the slot between them is does not
        // enter the rule.
        QVERIFY(tap(*screen, QTime(11, 0)));
        screen->ui(QStringLiteral("txtDescription")).setText(QStringLiteral("Torneo"));
        server->replyTo("SaveReservation", 200,
            envelope(QStringLiteral("Warnning"), QStringLiteral("El horario seleccionado ya está ocupado")));
        screen->SaveReservationHandled();
        WAIT_VERIFY(screen->alert().shown());
        const auto* sent = server->lastRequestTo("SaveReservation");
        QCOMPARE(sent->field(QStringLiteral("DateStart")), QStringLiteral("28/12/2026 10:00:00"));
        // The end is the start of the last chosen slot plus its half hour: 11:00 gives 11:30.
        QCOMPARE(sent->field(QStringLiteral("DateFinish")), QStringLiteral("28/12/2026 11:30:00"));
        QCOMPARE(screen->alert().Title, QStringLiteral("Reservaciones"));
        // The server's own message is shown, unlike the refusals that the form makes itself.
        QCOMPARE(screen->alert().Content, QStringLiteral("El horario seleccionado ya está ocupado"));
        QCOMPARE(screen->currentSection(), QStringLiteral("NewReservation"));
        QCOMPARE(screen->listMinSelected.size(), 2);
        QCOMPARE(screen->ui(QStringLiteral("txtDescription")).text(), QStringLiteral("Torneo"));
    }

    // Chosen slots belong to one facility's grid, so they must not survive the change to another.
    void aNewGridEmptiesTheChosenSlots()
    {
        logIn();
        auto screen = openForm();
        QVERIFY(tap(*screen, QTime(10, 0)));
        screen->SelectFacility(1);
        WAIT_COMPARE(server->requestCount("GetDisponibility"), 2);
        // The count rises when the request arrives, so the loader is waited for too: only then has
        // the answer been handled.
        WAIT_VERIFY(!screen->loader().shown());
        QVERIFY(screen->listMinSelected.isEmpty());
        QVERIFY(!screen->hours().item(1)(QStringLiteral("0")).checked());
    }

    void aDayPickedBeforeTheFormOpensIsKept()
    {
        logIn();
        auto screen = open();
        screen->SelectedDateReservation(QDateTime(kDay, QTime(0, 0)));
        QCOMPARE(screen->selectedDate.date(), kDay);
        // With no facility selected there is no grid to ask for; the day is only remembered until
        // the form opens.
        QTest::qWait(0);
        QCOMPARE(server->requestCount("GetDisponibility"), 0);
        screen->NewReservationHandled();
        WAIT_COMPARE(server->requestCount("GetDisponibility"), 1);
        QCOMPARE(server->lastRequestTo("GetDisponibility")->field(QStringLiteral("DateTimeReservation")),
            QStringLiteral("28/12/2026"));
    }

    void anotherDayBringsItsGridAndTheSameDayNothing()
    {
        logIn();
        auto screen = openForm();
        // The selected day holds 9:15 and this one midnight. They count as the same day, so the
        // comparison goes by the date and not by the time.
        screen->SelectedDateReservation(QDateTime(kNow.date(), QTime(0, 0)));
        QTest::qWait(0);
        QCOMPARE(server->requestCount("GetDisponibility"), 1);
        // The canned answer is still the grid of kDay; what matters here is the day written in the
        // request.
        screen->SelectedDateReservation(QDateTime(kDay.addDays(1), QTime(0, 0)));
        WAIT_COMPARE(server->requestCount("GetDisponibility"), 2);
        QCOMPARE(server->lastRequestTo("GetDisponibility")->field(QStringLiteral("DateTimeReservation")),
            QStringLiteral("29/12/2026"));
        // The date input's own event reaches the screen.
        screen->dateReservation().SetCustomDate(QDate(2027, 1, 4));
        screen->dateReservation().SetDatetime();
        WAIT_COMPARE(server->requestCount("GetDisponibility"), 3);
        QCOMPARE(server->lastRequestTo("GetDisponibility")->field(QStringLiteral("DateTimeReservation")),
            QStringLiteral("04/01/2027"));
    }

    // The form opens again on the facility it was left on, centred, priced and asked for; on
    // the first one when the fresh list no longer holds it.
    void reopeningTheFormShowsTheChosenFacility_data()
    {
        // Row and id are the expected place and facility after reopening: row 1 with id 8 when it
        // is still listed, otherwise row 0 with id 3.
        QTest::addColumn<bool>("stillListed");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("price");
        QTest::newRow("still listed") << true << 1 << 8 << "Gratis";
        QTest::newRow("gone") << false << 0 << 3 << "$ 500.00";
    }
    void reopeningTheFormShowsTheChosenFacility()
    {
        QFETCH(bool, stillListed);
        QFETCH(int, row);
        QFETCH(int, id);
        QFETCH(QString, price);
        logIn();
        auto screen = openForm();
        screen->SelectFacility(1);
        WAIT_VERIFY(server->requestCount("GetDisponibility") == 2 && !screen->loader().shown());
        // A slot is chosen so that the check for an empty run after reopening has something to
        // prove.
        QVERIFY(tap(*screen, QTime(9, 0)));
        screen->Return();
        QCOMPARE(screen->currentSection(), QStringLiteral("Reservations"));
        // Drops facility 8, the selected one, so its id is no longer found in the list.
        if (!stillListed)
            FacilitiesDemo::facilities(*screen).removeLast();
        screen->NewReservationHandled();
        // Read without waiting: the old run is emptied as the form opens, not when the new grid
        // arrives.
        QVERIFY(screen->listMinSelected.isEmpty());
        // Opening the form asks for the grid again even for the same facility, whereas selecting
        // that facility again in an open form does not.
        WAIT_COMPARE(server->requestCount("GetDisponibility"), 3);
        QCOMPARE(server->lastRequestTo("GetDisponibility")->field(QStringLiteral("FacilityId")), QString::number(id));
        QCOMPARE(screen->ui(QStringLiteral("Carousel")).index(), row);
        QCOMPARE(screen->facilities().item(row).objectName(), QString::number(id));
        QCOMPARE(FacilitiesDemo::selectedFacility(*screen), id);
        QCOMPARE(screen->ui(QStringLiteral("Price")).text(), price);
    }

    // The first row lacks the facility, the slot and the description, yet must report the
    // facility, which shows that this check comes first.
    void aBookingIsCheckedInOrder_data()
    {
        QTest::addColumn<bool>("facility");
        QTest::addColumn<bool>("slot");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("message");
        QTest::newRow("no facility") << false << false << ""
                                     << "Debes seleccionar una instalación para reservar";
        QTest::newRow("no slot") << true << false << "Fiesta"
                                 << "Debes seleccionar un horario para reservar";
        QTest::newRow("no description") << true << true << ""
                                        << "Debes escribir una descripción para reservar";
    }
    void aBookingIsCheckedInOrder()
    {
        QFETCH(bool, facility);
        QFETCH(bool, slot);
        QFETCH(QString, description);
        QFETCH(QString, message);
        logIn();
        // Only the rows with a facility open the form here; the other one empties the facilities
        // first and opens it afterwards.
        auto screen = facility ? openForm() : open();
        if (!facility) { // an association without facilities: none to choose
            FacilitiesDemo::facilities(*screen).clear();
            screen->NewReservationHandled();
        }
        if (slot)
            QVERIFY(tap(*screen, QTime(9, 0)));
        screen->ui(QStringLiteral("txtDescription")).setText(description);
        screen->SaveReservationHandled();
        QCOMPARE(screen->alert().Title, QStringLiteral("Nueva reservación"));
        QCOMPARE(screen->alert().Content, message);
        QCOMPARE(screen->alert().Type, 1);
        QTest::qWait(0);
        // The refusal is made on the client, so nothing may reach the server.
        QCOMPARE(server->requestCount("SaveReservation"), 0);
    }

    // The slots are tapped backwards, from 11:00 to 10:00, so the right start can come only from
    // the sorted run and not from the first tap.
    void aSavedBookingGoesBackToTheList()
    {
        logIn();
        auto screen = openForm();
        QVERIFY(tap(*screen, QTime(11, 0)));
        QVERIFY(tap(*screen, QTime(10, 30)));
        QVERIFY(tap(*screen, QTime(10, 0)));
        screen->ui(QStringLiteral("txtDescription")).setText(QStringLiteral("Cumpleaños & piñata"));
        server->replyTo("SaveReservation", 200, envelope(QStringLiteral("Success")));
        // Set before saving, because a successful save loads the list again by itself.
        server->replyTo("GetReservations", 200,
            reservationsAnswer(facilities, { booking(9, QStringLiteral("Standby"), facilities[0]) }));
        screen->SaveReservationHandled();
        WAIT_COMPARE(server->requestCount("GetReservations"), 2);
        const auto* sent = server->lastRequestTo("SaveReservation");
        QStringList names;
        for (const auto& part : sent->parts)
            names.append(part.name);
        // Fixes the names of the parts and their order. There is no AssociationId among them,
        // unlike in the requests for the list and for cancelling.
        QCOMPARE(names, (QStringList { "idUser", "FacilityId", "DateStart", "DateFinish", "Description" }));
        QCOMPARE(sent->field(QStringLiteral("FacilityId")), QStringLiteral("3"));
        QCOMPARE(sent->field(QStringLiteral("DateStart")), QStringLiteral("28/12/2026 10:00:00"));
        QCOMPARE(sent->field(QStringLiteral("DateFinish")), QStringLiteral("28/12/2026 11:30:00"));
        // The ampersand and the accented letters have to arrive unchanged.
        QCOMPARE(sent->field(QStringLiteral("Description")), QStringLiteral("Cumpleaños & piñata"));
        QCOMPARE(screen->currentSection(), QStringLiteral("Reservations"));
        QVERIFY(screen->ui(QStringLiteral("txtDescription")).text().isEmpty());
        // The grid is dropped along with the text and the run, so nothing of the saved booking is
        // left in the form.
        QCOMPARE(screen->hours().count(), 0);
        QVERIFY(screen->listMinSelected.isEmpty());
        QVERIFY(!screen->alert().shown());
        // Needs its own wait: the second GetReservations was counted on arrival, perhaps before
        // its answer reached the list.
        WAIT_COMPARE(screen->reservations().item(0)(QStringLiteral("Status")).text(), QStringLiteral("En revisión"));
    }

    void cancellingABooking()
    {
        logIn();
        auto screen = open({ booking(4, QStringLiteral("Validated"), facilities[0]),
            booking(5, QStringLiteral("Standby"), facilities[1]) });
        // With no booking chosen, confirming sends nothing.
        screen->ConfirmDeleteHandled();
        QCOMPARE(server->requestCount("DeleteReservation"), 0);
        // Row 1 is booking 5, the id expected in the request below.
        screen->DeleteButton(1);
        QCOMPARE(screen->currentSection(), QStringLiteral("DeleteReservation"));
        QCOMPARE(screen->panel(QStringLiteral("pnlDeleteReservation"))(QStringLiteral("Title")).text(),
            QStringLiteral("Alberca el 28 dic 2026 de: 18:00 a 20:30"));
        // The answer brings the bookings that remain, and the screen shows them as its new list.
        server->replyTo("DeleteReservation", 200,
            envelope(QStringLiteral("Success"), {},
                { { QStringLiteral("Reservations"),
                    jsonOf(QList<ReservationUser> { booking(4, QStringLiteral("Validated"), facilities[0]) }) } }));
        screen->ConfirmDeleteHandled();
        WAIT_VERIFY(screen->alert().shown());
        const auto* sent = server->lastRequestTo("DeleteReservation");
        QCOMPARE(sent->field(QStringLiteral("ReservationId")), QStringLiteral("5"));
        QCOMPARE(sent->field(QStringLiteral("AssociationId")), QStringLiteral("7"));
        QCOMPARE(screen->alert().Title, QStringLiteral("Eliminar reservación"));
        QCOMPARE(screen->alert().Content, QStringLiteral("La reservación se eliminó correctamente"));
        QCOMPARE(screen->alert().Type, 0);
        QCOMPARE(screen->reservations().count(), 1);
        QCOMPARE(screen->reservations().item(0)(QStringLiteral("Name")).text(), QStringLiteral("Casa club"));
        QCOMPARE(screen->currentSection(), QStringLiteral("Reservations"));
        // The choice is dropped after success, so confirming again would be the case tried at the
        // start of this test.
        QVERIFY(!screen->currentReservation);
    }

    void aCancellationAnswerWithoutTheListAsksForIt()
    {
        logIn();
        auto screen = open({ booking(5, QStringLiteral("Standby"), facilities[1]) });
        screen->DeleteButton(0);
        // This success carries no Reservations, so the screen has to fetch them: one request from
        // open() and a second one now.
        server->replyTo("DeleteReservation", 200, envelope(QStringLiteral("Success")));
        server->replyTo("GetReservations", 200, reservationsAnswer(facilities, {}));
        screen->ConfirmDeleteHandled();
        WAIT_COMPARE(server->requestCount("GetReservations"), 2);
        WAIT_COMPARE(screen->reservations().item(0)(QStringLiteral("Title")).text(),
            QStringLiteral("No hay reservaciones disponibles"));
    }

    // Return() depends on the section: from the cancelling section it goes back to the list and
    // forgets the booking, from the list it leaves for the Dashboard.
    void backActionsAndRefresh()
    {
        logIn();
        auto screen = open({ booking(5, QStringLiteral("Standby"), facilities[1]) });
        screen->DeleteButton(0);
        screen->RefreshScene(); // only in the list's section
        QTest::qWait(0);
        QCOMPARE(server->requestCount("GetReservations"), 1);
        screen->Return();
        QVERIFY(!screen->currentReservation);
        QCOMPARE(screen->currentSection(), QStringLiteral("Reservations"));
        screen->RefreshScene();
        WAIT_COMPARE(server->requestCount("GetReservations"), 2);
        // Still empty, so the first Return() stayed within this scene.
        QVERIFY(host->opened.isEmpty());
        screen->Return();
        QCOMPARE(host->opened, QStringList { QStringLiteral("Dashboard") });
    }

    void thePriceIsWrittenWithTwoDecimalsOrFree_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("text");
        QTest::newRow("free") << 0.0 << QStringLiteral("Gratis");
        // 0.004 becomes 0.00 with two decimals and has to read as free, so the choice is made on
        // the rounded amount.
        QTest::newRow("nothing once rounded") << 0.004 << QStringLiteral("Gratis");
        QTest::newRow("under one") << 0.5 << QStringLiteral("$ 0.50");
        QTest::newRow("thousands grouped") << 1234.5 << QStringLiteral("$ 1,234.50");
        QTest::newRow("rounded") << 150.456 << QStringLiteral("$ 150.46");
    }
    void thePriceIsWrittenWithTwoDecimalsOrFree()
    {
        QFETCH(double, price);
        QFETCH(QString, text);
        // The default locale is fixed before the call, so the result does not depend on the
        // settings of the machine.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(FacilitiesController::PriceText(price), text);
    }
};

QTEST_MAIN(TestFacilities)
#include "tst_facilities.moc"
