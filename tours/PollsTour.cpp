/*
 * Fills the voting and facilities screens with made-up polls, facilities and reservations, so both
 * can be shown without a server. pollsTourViews ties a scene and a view name to a function that
 * prepares the open screen. Such a function casts the general ScreenController to the class it
 * needs and leaves the screen untouched when the cast fails. It then passes records through the
 * controller's own methods and sets the fields a user would fill. Deadlines and bookings are
 * counted from the current date, so they keep their distance from today on each run.
 */
#include "tours/PollsTour.h"

#include "ui/ScreenController.h"

#include "community/FacilitiesController.h"
#include "community/VotingController.h"
#include "tours/CommunityDemos.h"

#include <QDateTime>

namespace velmora {

namespace {

// The text arrives as UTF-8 bytes because the literals hold accents. The other fields keep their
// defaults, so a caller that wants a picture sets it afterwards.
OptionUserVoting option(int id, const char* text, double percent)
{
    OptionUserVoting o;
    o.Id = id;
    o.Option = QString::fromUtf8(text);
    o.PercentVote = percent;
    return o;
}

// Three states of a poll: open without an answer, open with the user's answer, and closed. One
// reading of the clock serves all three deadlines.
QList<UserVoting> demoPolls()
{
    const QDateTime now = QDateTime::currentDateTime();
    UserVoting solar;
    solar.Id = 1;
    solar.Title = QStringLiteral("¿Instalamos paneles solares en la casa club?");
    solar.Status = VotingStatus::Active;
    // The deadline is 172800 + 18000 + 420 + 9 = 191229 seconds away, so days, hours, minutes and
    // seconds of the time left all start above zero.
    solar.LimitDate = now.addSecs(2 * 86400 + 5 * 3600 + 7 * 60 + 9);
    solar.OptionsList = { option(11, "Sí, con cuota extraordinaria", 0), option(12, "Sí, con el fondo de reserva", 0),
        option(13, "No por ahora", 0) };
    // One option carries a picture address, on the local machine, so the view depends on no
    // outside host. The list must be assigned before this line indexes it.
    solar.OptionsList[1].Image = QStringLiteral("http://127.0.0.1:1/fondo.png");
    UserVoting pool;
    pool.Id = 2;
    pool.Title = QStringLiteral("Horario de la alberca en verano");
    pool.Status = VotingStatus::Active;
    pool.LimitDate = now.addDays(1);
    pool.OptionsList = { option(21, "8:00 a 20:00", 62.5), option(22, "7:00 a 22:00", 37.5) };
    // Holds an option's Id, not its position: 21 is the first option. The shares agree with the
    // total of 8 votes: 62.5 % is 5 and 37.5 % is 3.
    pool.OptionSelected = 21;
    pool.TotalVotes = 8;
    pool.NotVote = 20;
    UserVoting party;
    party.Id = 3;
    party.Title = QStringLiteral("Fecha de la posada navideña");
    party.Status = VotingStatus::Closed;
    party.LimitDate = now.addDays(-10);
    party.OptionsList = { option(31, "Sábado 13 de diciembre", 60), option(32, "Sábado 20 de diciembre", 40) };
    party.TotalVotes = 5;
    // A share rather than a head count: 5 who voted and 3 who did not make 3 of 8, or 37.5 %.
    party.NotVote = 37.5;
    return { solar, pool, party };
}

void showOpenPolls(ScreenController& controller)
{
    if (auto* screen = qobject_cast<VotingController*>(&controller))
        screen->SortPolls(demoPolls());
}

void showResults(ScreenController& controller)
{
    if (auto* screen = qobject_cast<VotingController*>(&controller)) {
        screen->SortPolls(demoPolls());
        screen->ui(QStringLiteral("tabsMain")).setIndex(1);
    }
}

void showVoteConfirmation(ScreenController& controller)
{
    if (auto* screen = qobject_cast<VotingController*>(&controller)) {
        // The polls go in first, so that there is one to vote on. No poll has the Id 0 and no
        // option the Id 2, so the vote's arguments are not the records' Ids.
        screen->SortPolls(demoPolls());
        screen->VoteButton(0, 2);
    }
}

void showNewPoll(ScreenController& controller)
{
    if (auto* screen = qobject_cast<VotingController*>(&controller)) {
        // The form is opened before its fields are set, so nothing that opening does to them can
        // undo the texts. The poll is left unsent.
        screen->ViewNewVoting();
        screen->ui(QStringLiteral("txtTitle")).setText(QStringLiteral("¿Podamos los árboles del parque?"));
        screen->ui(QStringLiteral("txtOption1")).setText(QStringLiteral("Sí, este mes"));
        screen->ui(QStringLiteral("txtOption2")).setText(QStringLiteral("En primavera"));
        screen->ui(QStringLiteral("txtHour")).setText(QStringLiteral("20"));
        screen->ui(QStringLiteral("txtMinute")).setText(QStringLiteral("0"));
    }
}

AssociationFacility facility(int id, const char* name, const char* description, double price)
{
    AssociationFacility f;
    f.Id = id;
    f.Name = QString::fromUtf8(name);
    f.Description = QString::fromUtf8(description);
    f.Price = price;
    return f;
}

void showBookings(ScreenController& controller)
{
    auto* screen = qobject_cast<FacilitiesController*>(&controller);
    if (!screen)
        return;
    const QDate day = QDate::currentDate().addDays(2);
    ReservationUser party;
    party.Id = 1;
    party.DateStart = QDateTime(day, QTime(18, 0));
    party.DateFinish = QDateTime(day, QTime(20, 0));
    party.Description = QStringLiteral("Cumpleaños de Sofía");
    party.Status = ReservationStatus::Validated;
    party.Facility = facility(1, "Casa club", "", 500);
    // Starts as a copy, so a field added to the first reservation later also reaches this one
    // unless it is overwritten below.
    ReservationUser tennis = party;
    tennis.Id = 2;
    tennis.DateStart = QDateTime(day.addDays(1), QTime(8, 0));
    tennis.DateFinish = QDateTime(day.addDays(1), QTime(9, 0));
    tennis.Description = QStringLiteral("Clase de tenis");
    tennis.Status = ReservationStatus::Standby;
    tennis.Facility = facility(3, "Cancha de tenis", "", 150);
    screen->FillReservations({ party, tennis });
}

// The form on the club house, a run of 10:00 to 11:30 chosen around a taken 12:00.
void showSlotGrid(ScreenController& controller)
{
    auto* screen = qobject_cast<FacilitiesController*>(&controller);
    if (!screen)
        return;
    // Puts the list straight into the controller, where no server answer will fill it, before the
    // form opens.
    DemoAccess<FacilitiesController>::facilities(*screen)
        = { facility(1, "Casa club", "Salón para 80 personas con cocina y terraza.", 500),
              facility(2, "Alberca", "Alberca techada.", 0) };
    screen->NewReservationHandled();
    screen->ui(QStringLiteral("Price")).setText(FacilitiesController::PriceText(500));
    // The Id of "Casa club" above. The price text was set by hand to match that facility, so the
    // two must change together.
    DemoAccess<FacilitiesController>::selectedFacility(*screen) = 1;
    const QDate day = QDate::currentDate().addDays(3);
    QList<HourDisponibility> hours;
    // Seven rows, 9:00 to 15:00, with two half-hour slots each. Row 0 is 9:00, so row 1 is 10:00;
    // 12:00, 12:30, 13:00 and 13:30 come out busy.
    for (int h = 9; h <= 15; ++h) {
        HourDisponibility row;
        row.HourLabel = QTime(h, 0).toString(QStringLiteral("HH:mm"));
        const auto slot = [&](int minute) {
            const QTime at(h, minute);
            const bool busy = h >= 12 && h < 14;
            return MinDisponibility { at.toString(QStringLiteral("HH:mm")),
                busy ? SlotStatus::Busy : SlotStatus::Enabled, QDateTime(day, at) };
        };
        row.Oclock = slot(0);
        row.Half = slot(30);
        hours.append(row);
    }
    screen->FillSlotGrid(hours);
    // Picks 10:00, 10:30 and 11:00 in order of time; the last half hour ends the run at 11:30. The
    // rows exist once FillSlotGrid has run, and each switch is turned on before the controller is
    // told of it.
    for (const auto& [row, toggle] : { std::pair { 1, "0" }, std::pair { 1, "30" }, std::pair { 2, "0" } }) {
        screen->hours().item(row)(QString::fromLatin1(toggle)).setChecked(true);
        screen->SelectMinToReserve(row, QString::fromLatin1(toggle));
    }
    screen->ui(QStringLiteral("txtDescription")).setText(QStringLiteral("Junta del comité"));
}

} // namespace

// Building the list runs none of the functions; they act when a tour calls them with the open
// screen's controller.
QList<TourView> pollsTourViews()
{
    return {
        { QStringLiteral("Voting"), QStringLiteral("Voting-OpenPolls"), showOpenPolls },
        { QStringLiteral("Voting"), QStringLiteral("Voting-Results"), showResults },
        { QStringLiteral("Voting"), QStringLiteral("Voting-ConfirmVote"), showVoteConfirmation },
        { QStringLiteral("Voting"), QStringLiteral("Voting-NewPoll"), showNewPoll },
        { QStringLiteral("Facilities"), QStringLiteral("Facilities-Bookings"), showBookings },
        { QStringLiteral("Facilities"), QStringLiteral("Facilities-SlotGrid"), showSlotGrid },
    };
}

} // namespace velmora
