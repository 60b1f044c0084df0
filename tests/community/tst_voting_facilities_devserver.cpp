// Voting and booking end to end: the real screens after a real login, against the stand-in
// server. A resident votes and sees the result change; the server keeps one vote per
// property, refuses debtors and lets only the secretary make and remove polls; its slots
// follow the facility's hours and bookings; of two residents after the same slot the second is
// refused, whatever their client sends.

#include "DevServer.h"
#include "RecordingSceneHost.h"
#include "TestEnvironment.h"

#include "account/LoginController.h"
#include "account/LogoutController.h"
#include "community/FacilitiesController.h"
#include "community/VotingController.h"
#include "state/AppDataConfig.h"
#include "tours/CommunityDemos.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;
using FacilitiesDemo = DemoAccess<FacilitiesController>;

namespace {

// Drives the voting and facilities screens against one server that initTestCase starts on a
// database file in a temporary directory. The tests share that database, so a vote cast or a slot
// booked in one is still there in the next. A test logs in, opens a screen and waits for it to
// load, acts on it, and then waits for the alert or list that the answer brings. Where a refusal
// must hold without the screen, post() sends a hand-built form under the same session and the
// envelope is compared. The host and the server address must be in place before a login, and a
// login before a screen is opened.
const QString kResident = QStringLiteral("residente@velmora.test");
const QString kTenant = QStringLiteral("inquilino@velmora.test"); // Casa Jacaranda, a debtor
const QString kAdmin = QStringLiteral("admin@velmora.test");
const QString kSecretary = QStringLiteral("secretaria@velmora.test");
const QString kSolarPoll = QStringLiteral("¿Instalamos paneles solares en la casa club?");
const QString kBusy = QStringLiteral("El horario seleccionado ya está ocupado");

// Returns the first row whose Title text matches exactly. The tests also use -1 as the proof that
// a poll is not in a list, so look only after the list has loaded. A row number holds only until
// the list is filled again.
int rowTitled(ListModel& list, const QString& title)
{
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)(QStringLiteral("Title")).text() == title)
            return row;
    }
    return -1;
}

// Day first, 24-hour clock, with seconds: 5 March 2027 at 16:00 becomes "05/03/2027 16:00:00".
// SaveReservation is sent its times in this form, while LimitDate of SaveVoting below goes out
// year first.
QString wireTime(const QDate& day, const QTime& at)
{
    return QDateTime(day, at).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// The next day from tomorrow on with that weekday (1 Monday .. 7 Sunday).
QDate next(int weekday)
{
    // Starting from tomorrow means the result is never today: asked for Monday on a Monday, it
    // gives the day a week ahead. The loop needs at most six steps, but a number outside 1 to 7
    // matches no valid day.
    QDate day = QDate::currentDate().addDays(1);
    while (day.dayOfWeek() != weekday)
        day = day.addDays(1);
    return day;
}

} // namespace

class TestVotingFacilitiesDevServer : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Declared after dir because members are destroyed in reverse order: the server goes before
    // the directory that holds its database file.
    std::unique_ptr<test::DevServer> server;
    std::unique_ptr<test::RecordingSceneHost> host;

    // Closes the session that is open, if there is one, so a test can change users halfway
    // through. The login counts as done when the host is asked to open the Dashboard.
    void logInAs(const QString& user)
    {
        if (AppDataConfig::Instance()->CurrentProfileUser)
            LogoutController::Instance()->LogOutSession();
        LoginController login;
        // Counted before the request, so a Dashboard opened by an earlier login in the same test
        // cannot end the wait at once. The size test also comes first to keep last() from being
        // called on an empty list. The controller is a local that lives until the wait is over, so
        // it is still there when the answer arrives.
        const qsizetype before = host->opened.size();
        login.LoginUser(user, test::demoPassword());
        QVERIFY(test::waitUntil(
            [&] { return host->opened.size() > before && host->opened.last() == QStringLiteral("Dashboard"); }));
    }
    // These three read the session at the moment of the call, so they give the ids of whoever
    // logged in last. They dereference the profile and the property without a check: call them
    // only after logInAs, and keep a copy when an id is needed after changing users.
    QString userId() { return QString::number(AppDataConfig::Instance()->CurrentProfileUser->Id); }
    QString propertyId() { return QString::number(AppDataConfig::Instance()->CurrentProperty->Id); }
    QString associationId() { return QString::number(AppDataConfig::Instance()->CurrentProperty->Assocation->Id); }

    template <class Screen> std::unique_ptr<Screen> openScreen()
    {
        auto screen = std::make_unique<Screen>();
        // The host gets a bare pointer before Start, so whatever Start sets off already finds this
        // screen as the current one. The caller owns the screen and decides when it goes.
        host->controller = screen.get();
        screen->Start();
        test::waitUntil([&] { return !screen->loader().shown(); });
        return screen;
    }

    // The booking form on a facility (by carousel row) and a day, its grid loaded.
    std::unique_ptr<FacilitiesController> openBookingForm(int facilityRow, const QDate& day)
    {
        // The row is the facility's place in the carousel: the tests use 0 for the club house, 1
        // for the pool and 2 for the tennis court. The wait asks for rows as well as a hidden
        // loader, since a hidden loader alone does not show that a grid has arrived.
        auto screen = openScreen<FacilitiesController>();
        screen->NewReservationHandled();
        screen->SelectedDateReservation(QDateTime(day, QTime(0, 0)));
        screen->SelectFacility(facilityRow);
        test::waitUntil([&] { return screen->hours().count() > 0 && !screen->loader().shown(); });
        return screen;
    }

    // The state of a slot of the loaded grid; empty when the grid has no such slot.
    static QString slotStatus(FacilitiesController& screen, const QTime& at)
    {
        for (int row = 0; row < screen.hours().count(); ++row) {
            const HourDisponibility* hour = screen.hours().record<HourDisponibility>(row);
            // A row holds two slots, the full hour and the half hour, so 10:30 is found as the
            // Half of the row whose Oclock is 10:00. Only the time of day is compared; the date is
            // the one the grid was loaded for.
            for (const MinDisponibility* slot : { &hour->Oclock, &hour->Half }) {
                if (slot->TimeDisp.time() == at)
                    return slot->Status;
            }
        }
        return {};
    }

    // Presses a slot as a user would. The toggle is switched on first, then the handler runs, and
    // the toggle is read again: true means the handler left the slot selected. A time that is not
    // in the grid gives false.
    static bool tap(FacilitiesController& screen, const QTime& at)
    {
        for (int row = 0; row < screen.hours().count(); ++row) {
            const HourDisponibility* hour = screen.hours().record<HourDisponibility>(row);
            // The toggles are named by their minutes: for 10:30 the row of 10:00 gives "30", and
            // the other rows give an empty name and are skipped.
            const QString name = hour->Oclock.TimeDisp.time() == at ? QStringLiteral("0")
                : hour->Half.TimeDisp.time() == at                  ? QStringLiteral("30")
                                                                    : QString();
            if (name.isEmpty())
                continue;
            Widget& toggle = screen.hours().item(row)(name);
            toggle.setChecked(true);
            screen.SelectMinToReserve(row, name);
            return toggle.checked();
        }
        return false;
    }

    // A request with the logged-in user's own token, as their client would send it.
    static std::optional<ResponseAPI> post(const QString& endpoint, const test::Fields& fields)
    {
        Form form;
        for (const auto& [name, value] : fields)
            form.AddField(name, value);
        return test::clientPost(endpoint, form);
    }

private slots:
    void initTestCase()
    {
        server = std::make_unique<test::DevServer>(dir.filePath(QStringLiteral("community.sqlite")));
        QVERIFY(server->start(QStringList { QStringLiteral("--quiet") }));
    }

    void init()
    {
        // The address is set after freshRun and before the first login, so that the login of this
        // test goes to the server started in initTestCase.
        test::freshRun();
        AppDataConfig::Instance()->UrlServer = server->apiUrl();
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("Login"));
    }
    void cleanup()
    {
        // The host goes before the logout, so the logout is not recorded in it. QtTest runs
        // cleanup after a failed test too, which keeps a session left open by an early return out
        // of the next test.
        host.reset();
        if (AppDataConfig::Instance()->CurrentProfileUser)
            LogoutController::Instance()->LogOutSession();
    }

    // A poll is in votes() while the property can still vote on it and in results() once it has
    // voted or the poll is closed. The test follows one poll from the first list to the second.
    void aResidentVotesAndSeesTheResultChange()
    {
        logInAs(kResident);
        auto screen = openScreen<VotingController>();
        const int row = rowTitled(screen->votes(), kSolarPoll);
        QVERIFY(row >= 0);
        QCOMPARE(rowTitled(screen->results(), kSolarPoll), -1);
        // Casa Olivo voted on the pool's hours already: only among the results, its vote marked.
        const int pool = rowTitled(screen->results(), QStringLiteral("Horario de la alberca en verano"));
        QVERIFY(pool >= 0);
        QVERIFY(screen->results().item(pool)(QStringLiteral("UserVote_1")).shown());

        screen->VoteButton(row, 3); // "No por ahora"
        QCOMPARE(screen->currentSection(), QStringLiteral("ConfirmVote"));
        // Voting takes two steps: VoteButton opens the confirmation for the chosen option, and
        // DoVote carries it out.
        screen->DoVote();
        WAIT_COMPARE(screen->alert().Content, QStringLiteral("Se ha registrado tu votación"));
        QCOMPARE(screen->alert().typeShown(), 0);
        // Waited for separately, because the alert does not prove that the lists have been filled
        // again.
        WAIT_VERIFY(rowTitled(screen->results(), kSolarPoll) >= 0);
        QCOMPARE(rowTitled(screen->votes(), kSolarPoll), -1);
        ViewState& result = screen->results().item(rowTitled(screen->results(), kSolarPoll));
        QCOMPARE(result(QStringLiteral("Status")).text(), QStringLiteral("Votación abierta"));
        // With four votes, 25, 50 and 25 % stand for one, two and one. The vote just cast is the
        // single one for option 3, so the poll had three votes before. The bar carries the same
        // share as a fraction, 2 / 4 = 0.5.
        QCOMPARE(result(QStringLiteral("NumVotes")).text(), QStringLiteral("Votos: 4"));
        QCOMPARE(result(QStringLiteral("Percent_1")).text(), QStringLiteral("25 %"));
        QCOMPARE(result(QStringLiteral("Percent_2")).text(), QStringLiteral("50 %"));
        QCOMPARE(result(QStringLiteral("Percent_3")).text(), QStringLiteral("25 %"));
        QVERIFY(result(QStringLiteral("UserVote_3")).shown());
        QCOMPARE(result(QStringLiteral("bar_2")).alpha(), 0.5);

        // A second vote of the same property is refused, whatever the client sends.
        const UserVoting* voted = screen->results().record<UserVoting>(rowTitled(screen->results(), kSolarPoll));
        // The repeated vote names option 1 while the first was for option 3, so the refusal cannot
        // depend on the same option being sent twice.
        QVERIFY(voted);
        test::verifyEnvelope(
            post(QStringLiteral("RegisterVoting"),
                { { "idUser", userId() }, { "PropertyId", propertyId() }, { "VotingId", QString::number(voted->Id) },
                    { "OptionVoteId", QString::number(voted->OptionsList[0].Id) } }),
            QStringLiteral("Warnning"), QStringLiteral("Tu propiedad ya votó en esta votación"));
    }

    void closedPollsAndForeignOptionsAreRefused()
    {
        logInAs(kAdmin);
        auto screen = openScreen<VotingController>();
        const int closed = rowTitled(screen->results(), QStringLiteral("Fecha de la posada navideña"));
        QVERIFY(closed >= 0);
        QCOMPARE(screen->results().item(closed)(QStringLiteral("Status")).text(), QStringLiteral("votación cerrada"));
        const UserVoting* past = screen->results().record<UserVoting>(closed);
        const int open = rowTitled(screen->votes(), QStringLiteral("Color de la fachada de la entrada"));
        QVERIFY(open >= 0);
        const UserVoting* facade = screen->votes().record<UserVoting>(open);
        QVERIFY(!facade->OptionsList[0].Image.isEmpty()); // its options come with pictures
        test::verifyEnvelope(
            post(QStringLiteral("RegisterVoting"),
                { { "idUser", userId() }, { "PropertyId", propertyId() }, { "VotingId", QString::number(past->Id) },
                    { "OptionVoteId", QString::number(past->OptionsList[0].Id) } }),
            QStringLiteral("Warnning"), QStringLiteral("La votación ya está cerrada"));
        // Both ids exist, but the option belongs to the closed poll. The open poll's id gets the
        // request past the closing check, so what refuses it is the check that option and poll
        // belong together.
        test::verifyEnvelope(
            post(QStringLiteral("RegisterVoting"),
                { { "idUser", userId() }, { "PropertyId", propertyId() }, { "VotingId", QString::number(facade->Id) },
                    { "OptionVoteId", QString::number(past->OptionsList[0].Id) } }),
            QStringLiteral("Warnning"), QStringLiteral("La opción no pertenece a la votación"));
    }

    // Each refusal is checked twice with the same text: first as the alert of the screen, then in
    // the envelope for a request that goes around the screen.
    void aDebtorCanNeitherVoteNorBook()
    {
        logInAs(kTenant);
        auto voting = openScreen<VotingController>();
        const int row = rowTitled(voting->votes(), kSolarPoll);
        QVERIFY(row >= 0);
        const UserVoting* poll = voting->votes().record<UserVoting>(row);
        const QString refusedVote
            = QStringLiteral("En este momento no puedes votar debido al estatus en los pagos de la propiedad");
        // The alert is compared without a wait, so the screen has to refuse at once, before any
        // confirmation step.
        voting->VoteButton(row, 1);
        QCOMPARE(voting->alert().Content, refusedVote);
        test::verifyEnvelope(
            post(QStringLiteral("RegisterVoting"),
                { { "idUser", userId() }, { "PropertyId", propertyId() }, { "VotingId", QString::number(poll->Id) },
                    { "OptionVoteId", QString::number(poll->OptionsList[0].Id) } }),
            QStringLiteral("Warnning"), refusedVote);
        voting.reset();

        // His owner opened the bookings to him too (the demo's did not): the debt alone refuses.
        const char* openBookings = "UPDATE user_properties SET areas = ?1 WHERE is_owner = 0 AND user_id = ?2";
        QVERIFY(test::executeSql(server->dbPath(), openBookings,
            { QStringLiteral("[\"Payments\",\"Reservations\",\"Voting\"]"), userId() }));
        auto booking = openScreen<FacilitiesController>();
        // The list must not be empty, because its first entry supplies the FacilityId sent below.
        QVERIFY(!FacilitiesDemo::facilities(*booking).isEmpty());
        booking->NewReservationHandled();
        const QString refusedBooking
            = QStringLiteral("En este momento no puedes reservar debido al estatus en los pagos de la propiedad");
        QCOMPARE(booking->alert().Content, refusedBooking);
        // The first facility is the club house, open from 9:00 to 22:00, so 16:00 to 17:00 fits
        // its hours and the opening hours give no other ground for a refusal.
        const QDate day = QDate::currentDate().addDays(6);
        test::verifyEnvelope(
            post(QStringLiteral("SaveReservation"),
                { { "idUser", userId() }, { "FacilityId", QString::number(FacilitiesDemo::facilities(*booking)[0].Id) },
                    { "DateStart", wireTime(day, QTime(16, 0)) }, { "DateFinish", wireTime(day, QTime(17, 0)) },
                    { "Description", QStringLiteral("Reunión") } }),
            QStringLiteral("Warnning"), refusedBooking);
        // Takes Reservations out of the tenant's areas again, since the database outlives this
        // test.
        QVERIFY(test::executeSql(
            server->dbPath(), openBookings, { QStringLiteral("[\"Payments\",\"Voting\"]"), userId() }));
    }

    void onlyTheSecretaryMakesAndRemovesPolls()
    {
        logInAs(kAdmin);
        const QString association = associationId();
        // Acting without the right to do so is answered with the status "Error", here and in the
        // two delete requests below. Breaking a voting or booking rule gives "Warnning", a
        // spelling that is part of the compared value.
        test::verifyEnvelope(
            post(QStringLiteral("SaveVoting"),
                { { "idUser", userId() }, { "AssociationId", association }, { "Title", "¿Podamos los árboles?" },
                    { "Description", "" }, { "Option1", "Sí" }, { "Option2", "No" }, { "Option3", "" },
                    { "Option4", "" },
                    { "LimitDate", QDateTime::currentDateTime().addDays(3).toString("yyyy-MM-dd HH:mm:ss") } }),
            QStringLiteral("Error"), QStringLiteral("Solo el secretario de la asociación puede crear votaciones"));

        logInAs(kSecretary);
        auto screen = openScreen<VotingController>();
        QVERIFY(screen->ui(QStringLiteral("btnNewVoting")).shown());
        screen->ViewNewVoting();
        screen->ui(QStringLiteral("txtTitle")).setText(QStringLiteral("¿Podamos los árboles?"));
        screen->ui(QStringLiteral("txtOption1")).setText(QStringLiteral("Sí"));
        screen->ui(QStringLiteral("txtOption2")).setText(QStringLiteral("No"));
        screen->ui(QStringLiteral("txtOption4")).setText(QStringLiteral("En primavera"));
        screen->ui(QStringLiteral("txtHour")).setText(QStringLiteral("20"));
        screen->ui(QStringLiteral("txtMinute")).setText(QStringLiteral("0"));
        // The deadline comes from the picker's date together with the hour and minute fields: here
        // 20:00, four days from today. The picker has to be set before NewVotingHandled sends the
        // form.
        screen->deadline().SetCustomDate(QDate::currentDate().addDays(4));
        screen->deadline().SetDatetime();
        screen->NewVotingHandled();
        WAIT_COMPARE(screen->alert().Content, QStringLiteral("Se ha registrado la votación"));
        QCOMPARE(screen->alert().typeShown(), 0);
        WAIT_VERIFY(rowTitled(screen->votes(), QStringLiteral("¿Podamos los árboles?")) >= 0);
        const int row = rowTitled(screen->votes(), QStringLiteral("¿Podamos los árboles?"));
        const UserVoting* made = screen->votes().record<UserVoting>(row);
        QCOMPARE(made->OptionsList.size(), 3); // the blank third option is left out
        // The filled fields close up in order: fields 1, 2 and 4 become options 0, 1 and 2, so the
        // text of the fourth field is at index 2.
        QCOMPARE(made->OptionsList[2].Option, QStringLiteral("En primavera"));
        // Kept as text because the record was obtained from this screen, which is replaced further
        // down, and the id is needed under another login.
        const QString madeId = QString::number(made->Id);

        logInAs(kResident); // same association, no secretary
        test::verifyEnvelope(post(QStringLiteral("DeleteVoting"),
                                 { { "idUser", userId() }, { "AssociationId", association }, { "VotingId", madeId } }),
            QStringLiteral("Error"), QStringLiteral("Solo el secretario de la asociación puede eliminar votaciones"));

        logInAs(kSecretary);
        // The new screen is built and loaded before the assignment destroys the old one. The row
        // must therefore be looked up again in the new list.
        screen = openScreen<VotingController>();
        screen->DeleteButton(rowTitled(screen->votes(), QStringLiteral("¿Podamos los árboles?")));
        QCOMPARE(screen->currentSection(), QStringLiteral("DeleteVote"));
        screen->ConfirmDeleteVote();
        WAIT_COMPARE(screen->alert().Content, QStringLiteral("Se ha eliminado la votación"));
        // The alert can show while the list is still loading, so the absence of the poll is
        // checked only once the loader has gone.
        WAIT_VERIFY(!screen->loader().shown());
        QCOMPARE(rowTitled(screen->votes(), QStringLiteral("¿Podamos los árboles?")), -1);
    }

    void theSlotsFollowTheHoursAndTheBookings()
    {
        logInAs(kResident);
        // The club house opens at 9:00; the treasurer holds it tomorrow from 12:00 to 14:30.
        auto club = openBookingForm(0, QDate::currentDate().addDays(1));
        QCOMPARE(FacilitiesDemo::selectedFacility(*club), FacilitiesDemo::facilities(*club)[0].Id);
        QCOMPARE(club->ui(QStringLiteral("Price")).text().left(2), QStringLiteral("$ "));
        QCOMPARE(slotStatus(*club, QTime(9, 0)), SlotStatus::Enabled);
        QCOMPARE(slotStatus(*club, QTime(11, 30)), SlotStatus::Enabled);
        QCOMPARE(slotStatus(*club, QTime(12, 0)), SlotStatus::Busy);
        QCOMPARE(slotStatus(*club, QTime(14, 0)), SlotStatus::Busy);
        // A slot is named by its start, and the end of a booking is free again: 12:00 to 14:30
        // takes the slots from 12:00 to 14:00, and 14:30 can be booked. Closing time works the
        // same way, so there is no slot that starts at 22:00.
        QCOMPARE(slotStatus(*club, QTime(14, 30)), SlotStatus::Enabled);
        QCOMPARE(slotStatus(*club, QTime(22, 0)), QString()); // closes at 22:00
        club.reset();
        // The pool is closed on Mondays and opens at 8:00 on other days.
        auto pool = openBookingForm(1, next(Qt::Monday));
        // On a closed day the slot is in the grid but Disabled. A time outside the opening hours
        // has no slot at all, for which slotStatus gives an empty string.
        QCOMPARE(slotStatus(*pool, QTime(10, 0)), SlotStatus::Disabled);
        pool->SelectedDateReservation(QDateTime(next(Qt::Tuesday), QTime(0, 0)));
        // Monday's grid may still be showing right after the day changes, so the wait is for the
        // slot's new state; waiting for rows would end at once.
        WAIT_COMPARE(slotStatus(*pool, QTime(10, 0)), SlotStatus::Enabled);
        QCOMPARE(slotStatus(*pool, QTime(19, 30)), SlotStatus::Enabled);
        QCOMPARE(slotStatus(*pool, QTime(7, 30)), QString()); // the grid starts at its opening hour
    }

    void ofTwoResidentsAfterTheSameSlotTheSecondIsRefused()
    {
        const QDate day = QDate::currentDate().addDays(5);
        logInAs(kResident);
        auto screen = openBookingForm(2, day); // the tennis court
        // Two neighbouring half hours make one booking from 10:00 to 11:00, as the second user's
        // grid shows below: both are Busy and 11:00 is free.
        QVERIFY(tap(*screen, QTime(10, 0)));
        QVERIFY(tap(*screen, QTime(10, 30)));
        screen->ui(QStringLiteral("txtDescription")).setText(QStringLiteral("Partido con Sofía"));
        screen->SaveReservationHandled();
        WAIT_COMPARE(screen->currentSection(), QStringLiteral("Reservations"));
        // The list is asked for again after the save: its answer may come after the loader hides.
        const auto listed = [&] {
            for (int row = 0; row < screen->reservations().count(); ++row) {
                if (screen->reservations().item(row)(QStringLiteral("Description")).text()
                    == QStringLiteral("Partido con Sofía"))
                    return true;
            }
            return false;
        };
        WAIT_VERIFY(listed());
        // Read before the screen is released, since the id is sent later under the other login.
        const int court = FacilitiesDemo::facilities(*screen)[2].Id;
        screen.reset();

        logInAs(kAdmin);
        auto second = openBookingForm(2, day);
        QCOMPARE(slotStatus(*second, QTime(10, 0)), SlotStatus::Busy);
        QCOMPARE(slotStatus(*second, QTime(10, 30)), SlotStatus::Busy);
        QCOMPARE(slotStatus(*second, QTime(11, 0)), SlotStatus::Enabled);
        // A client that still showed the slots free sends them anyway: the server refuses the
        // same run, one that overlaps it, and one that only spans it.
        const QList<std::pair<QTime, QTime>> attempts { { QTime(10, 0), QTime(11, 0) },
            { QTime(10, 30), QTime(11, 30) }, { QTime(9, 0), QTime(12, 0) } };
        // Each attempt starts before 11:00 and ends after 10:00, which is what makes it clash.
        // From 9:00 to 12:00 neither end lies inside the booked hour, so a check of the two ends
        // alone would miss it. The request after the loop starts exactly at 11:00 and only touches
        // the booking.
        for (const auto& [from, to] : attempts) {
            test::verifyEnvelope(post(QStringLiteral("SaveReservation"),
                                     { { "idUser", userId() }, { "FacilityId", QString::number(court) },
                                         { "DateStart", wireTime(day, from) }, { "DateFinish", wireTime(day, to) },
                                         { "Description", QStringLiteral("Dobles") } }),
                QStringLiteral("Warnning"), kBusy);
        }
        // Right after the run is free.
        test::verifyEnvelope(
            post(QStringLiteral("SaveReservation"),
                { { "idUser", userId() }, { "FacilityId", QString::number(court) },
                    { "DateStart", wireTime(day, QTime(11, 0)) }, { "DateFinish", wireTime(day, QTime(12, 0)) },
                    { "Description", QStringLiteral("Dobles") } }),
            QStringLiteral("Success"), QStringLiteral("Se ha registrado tu reservación"));
    }

    void aBookingMustFitTheFacilitysHours_data()
    {
        // The first two rows are well-formed times that the opening hours refuse; the last two
        // cannot be a booking at any facility and get a message of their own. From 9:15 to 10:00
        // only the start is off the half hour; from 10:00 to 9:00 both times are on it and only
        // their order is wrong.
        QTest::addColumn<QTime>("from");
        QTest::addColumn<QTime>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("before opening") << QTime(6, 30) << QTime(7, 30)
                                        << "La instalación no está disponible en ese horario";
        QTest::newRow("past closing") << QTime(20, 30) << QTime(21, 30)
                                      << "La instalación no está disponible en ese horario";
        QTest::newRow("not on a half hour")
            << QTime(9, 15) << QTime(10, 0) << "El horario de la reservación no es válido";
        QTest::newRow("ends before it starts")
            << QTime(10, 0) << QTime(9, 0) << "El horario de la reservación no es válido";
    }
    void aBookingMustFitTheFacilitysHours()
    {
        QFETCH(QTime, from);
        QFETCH(QTime, to);
        QFETCH(QString, message);
        logInAs(kResident);
        auto screen = openScreen<FacilitiesController>();
        // Eight days ahead keeps clear of the court bookings made five days ahead in the test
        // above, so a busy slot cannot be the reason for the refusal.
        const QDate day = QDate::currentDate().addDays(8);
        test::verifyEnvelope(
            post(QStringLiteral("SaveReservation"),
                { { "idUser", userId() }, { "FacilityId", QString::number(FacilitiesDemo::facilities(*screen)[2].Id) },
                    { "DateStart", wireTime(day, from) }, { "DateFinish", wireTime(day, to) },
                    { "Description", QStringLiteral("Clase") } }),
            QStringLiteral("Warnning"), message);
    }

    void aResidentCancelsOnlyTheirOwnBookings()
    {
        logInAs(kAdmin);
        auto admin = openScreen<FacilitiesController>();
        const ReservationUser* theirs = admin->reservations().record<ReservationUser>(0);
        QVERIFY(theirs);
        // The id is copied before the administrator's screen is released, and then sent under the
        // resident's session.
        const QString theirId = QString::number(theirs->Id);
        admin.reset();

        logInAs(kResident);
        test::verifyEnvelope(
            post(QStringLiteral("DeleteReservation"),
                { { "idUser", userId() }, { "ReservationId", theirId }, { "AssociationId", associationId() } }),
            QStringLiteral("Error"), QStringLiteral("La reservación no pertenece al usuario"));
        auto screen = openScreen<FacilitiesController>();
        const int before = screen->reservations().count();
        // At least two, so that a booking is left after the deletion and the loop at the end has
        // something to compare.
        QVERIFY(before >= 2);
        const QString cancelled = screen->reservations().item(0)(QStringLiteral("Description")).text();
        screen->DeleteButton(0);
        screen->ConfirmDeleteHandled();
        WAIT_COMPARE(screen->alert().Content, QStringLiteral("La reservación se eliminó correctamente"));
        // Compared without a wait: by the time the alert shows, the row must already be gone from
        // the list.
        QCOMPARE(screen->reservations().count(), before - 1);
        QCOMPARE(screen->currentSection(), QStringLiteral("Reservations"));
        for (int row = 0; row < screen->reservations().count(); ++row)
            QVERIFY(screen->reservations().item(row)(QStringLiteral("Description")).text() != cancelled);
    }
};

QTEST_MAIN(TestVotingFacilitiesDevServer)
#include "tst_voting_facilities_devserver.moc"
