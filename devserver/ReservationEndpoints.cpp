// Facility bookings: the association's facilities and the user's bookings, the free, taken
// and closed half-hour slots of a day, and booking and cancelling. The server alone decides
// whether a run of slots is free: a booking that overlaps another is refused whatever was sent.

#include "ApiRegistry.h"
#include "AssociationMembers.h"
#include "Endpoints.h"
#include "Envelope.h"
#include "Schema.h"
#include "ServerContext.h"

#include "ServerTime.h"
#include "community/records/ReservationRecords.h"
#include "records/Neighbor.h"

#include <QDateTime>

namespace velmora::devserver {

namespace {

// Bookings are stored in this form. It runs from year to second with fixed widths, so SQL can
// compare and sort the times as plain text.
const QString kWallClock = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
// The form in which SaveReservation receives its start and finish.
const QString kWireDateTime = QStringLiteral("dd/MM/yyyy HH:mm:ss");
constexpr int kSlotSeconds = 30 * 60;

// The user's homes in the association that open the reservations to them; refuses when none does.
QList<AssociationMembers::Home> requireBooker(Database::Session& s, qint64 userId, qint64 associationId)
{
    return AssociationMembers::requireArea(s, userId, associationId, Area::Reservations,
        QStringLiteral("No tienes acceso a las reservaciones de esta asociación"));
}

// The opening of one weekday. Both times belong to the same day, so an opening cannot run past
// midnight.
struct Opening {
    QTime start;
    QTime finish;
};

int dayWeek(const QDate& day)
{
    // Qt counts Monday as 1 and Sunday as 7; the remainder turns 7 into 0 and leaves the other
    // days as they are, which gives the keys of openingHours().
    return day.dayOfWeek() % 7;
} // 0 Sunday .. 6 Saturday

// day is used as an index and must be 0 to 6, as in the loop of facilitiesOf().
QString dayName(int day)
{
    static const char* const names[] = { "Domingo", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado" };
    return QString::fromUtf8(names[day]);
}

QTime hourOf(const QString& text)
{
    // Text in another form gives an invalid QTime.
    return QTime::fromString(text, QStringLiteral("HH:mm"));
}

// The facility's association; refuses when there is no such facility.
qint64 facilityAssociation(Database::Session& s, qint64 facilityId)
{
    // Requests that name only a facility get their association from here, so the access check
    // rests on the stored row and not on something the client sent.
    Statement st = s.prepare("SELECT association_id FROM facilities WHERE id = ?1");
    st.bind(1, facilityId);
    if (!st.step())
        throw Refusal::error(QStringLiteral("La instalación no existe"));
    return st.integer(0);
}

// Keyed by weekday, 0 for Sunday. A weekday without a row is closed, and as insert() replaces, a
// weekday has one opening at most.
QHash<int, Opening> openingHours(Database::Session& s, qint64 facilityId)
{
    Statement st = s.prepare("SELECT day_week, start_time, finish_time FROM facility_hours WHERE facility_id = ?1");
    st.bind(1, facilityId);
    QHash<int, Opening> hours;
    while (st.step())
        hours.insert(int(st.integer(0)), { hourOf(st.text(1)), hourOf(st.text(2)) });
    return hours;
}

// Works in two passes: the first reads the facilities, the second adds the weekly hours of each
// with a query of its own.
JsonList<AssociationFacility> facilitiesOf(Database::Session& s, qint64 associationId, const MediaStore& media)
{
    Statement st = s.prepare("SELECT id, name, image, description, type, status, registered_at, price FROM facilities"
                             " WHERE association_id = ?1 ORDER BY id");
    st.bind(1, associationId);
    JsonList<AssociationFacility> facilities;
    facilities.setPresent(true);
    while (st.step()) {
        AssociationFacility f;
        f.Id = int(st.integer(0));
        f.Name = st.text(1);
        f.Image = media.address(st.text(2));
        f.Description = st.text(3);
        f.Type = st.text(4);
        f.Status = st.text(5);
        f.RegisterDate = QDateTime::fromString(st.text(6), Qt::ISODate);
        // Text that is not a number gives a price of 0.
        f.Price = st.text(7).toDouble();
        facilities.append(f);
    }
    const QDate today = ServerTime::today();
    for (AssociationFacility& f : facilities) {
        const QHash<int, Opening> hours = openingHours(s, f.Id);
        f.Disponibility.setPresent(true);
        // Counts through the week because a QHash has no order of its own; closed days are left
        // out, so the list can have fewer than seven entries.
        for (int day = 0; day < 7; ++day) {
            if (!hours.contains(day))
                continue;
            // Each weekday carries today's date, so only the time of day means anything here.
            f.Disponibility.append(
                { day, dayName(day), QDateTime(today, hours[day].start), QDateTime(today, hours[day].finish) });
        }
    }
    return facilities;
}

JsonList<ReservationUser> bookingsOf(Database::Session& s, qint64 userId, qint64 associationId, const MediaStore& media)
{
    // Loaded once for the whole list; each booking then gets a copy of the facility with its id.
    const JsonList<AssociationFacility> facilities = facilitiesOf(s, associationId, media);
    // The bookings still to come or under way, soonest first.
    Statement st
        = s.prepare("SELECT r.id, r.date_start, r.date_finish, r.description, r.status, r.registered_at, r.facility_id"
                    " FROM reservations r JOIN facilities f ON f.id = r.facility_id"
                    " WHERE r.user_id = ?1 AND f.association_id = ?2 AND r.deleted_at IS NULL AND r.date_finish > ?3"
                    " ORDER BY r.date_start, r.id");
    // The finish is compared with the present, not the start: at 10:30 a booking from 10:00 to
    // 11:00 is still listed.
    st.bindAll(userId, associationId, AssociationMembers::wallClockNow());
    JsonList<ReservationUser> bookings;
    bookings.setPresent(true);
    while (st.step()) {
        ReservationUser r;
        r.Id = int(st.integer(0));
        r.DateStart = QDateTime::fromString(st.text(1), kWallClock);
        r.DateFinish = QDateTime::fromString(st.text(2), kWallClock);
        // In minutes: 10:00 to 11:30 is 5400 seconds, so 90.
        r.Time = int(r.DateStart.secsTo(r.DateFinish) / 60);
        r.Description = st.text(3);
        r.Status = st.text(4);
        r.RegisterDate = QDateTime::fromString(st.text(5), Qt::ISODate);
        for (const AssociationFacility& f : facilities) {
            if (f.Id == int(st.integer(6)))
                r.Facility = f;
        }
        bookings.append(r);
    }
    return bookings;
}

// The ends do not count as overlap. With 10:00 to 11:00 booked, 10:30 to 11:30 collides, but 11:00
// to 12:00 is free because the booked finish is not later than the new start. Cancelled bookings
// are passed over; the status of a booking plays no part.
bool overlapsBooking(Database::Session& s, qint64 facilityId, const QDateTime& start, const QDateTime& finish)
{
    Statement st = s.prepare("SELECT 1 FROM reservations WHERE facility_id = ?1 AND deleted_at IS NULL"
                             " AND date_start < ?3 AND date_finish > ?2");
    st.bindAll(facilityId, start.toString(kWallClock), finish.toString(kWallClock));
    return st.step();
}

// Both ends must lie in the opening of the start's weekday, its limits included. Midnight already
// belongs to the next date, so a run from 23:30 to 00:00 counts as outside. A weekday without
// hours gives false.
bool withinOpening(const QHash<int, Opening>& hours, const QDateTime& start, const QDateTime& finish)
{
    const auto day = hours.constFind(dayWeek(start.date()));
    return day != hours.cend() && start.date() == finish.date() && start.time() >= day->start
        && finish.time() <= day->finish;
}

// A slot begins as Enabled and is then marked down. Closed or past comes before booked, so a past
// slot shows as Disabled even if someone had it, and the query for bookings runs only for slots
// that could still be taken. At 10:05 the 10:00 slot is Disabled, while the 10:30 one can still be
// Enabled.
MinDisponibility slotAt(
    Database::Session& s, qint64 facilityId, const QHash<int, Opening>& hours, const QDateTime& start)
{
    const QDateTime finish = start.addSecs(kSlotSeconds);
    MinDisponibility slot { start.toString(QStringLiteral("HH:mm")), SlotStatus::Enabled, start };
    if (!withinOpening(hours, start, finish) || start < ServerTime::now())
        slot.Status = SlotStatus::Disabled;
    else if (overlapsBooking(s, facilityId, start, finish))
        slot.Status = SlotStatus::Busy;
    return slot;
}

// One row per hour from the facility's earliest opening in the week to its latest closing.
JsonList<HourDisponibility> dayGrid(Database::Session& s, qint64 facilityId, const QDate& day)
{
    // The hours of the whole week set the range of rows, so a facility shows the same hours on
    // each day; on a closed day its slots are all Disabled.
    const QHash<int, Opening> hours = openingHours(s, facilityId);
    JsonList<HourDisponibility> grid;
    grid.setPresent(true);
    if (hours.isEmpty())
        return grid;
    // Start values beyond both ends of a day, so that the first opening replaces them.
    int first = 24;
    int last = 0;
    for (const Opening& o : hours) {
        first = std::min(first, o.start.hour());
        // A finish past the full hour needs one more row. With 09:00 to 17:30, last becomes 18 and
        // the rows run from 9 to 17; in the last one 17:00 can be free, while 17:30 is Disabled
        // because it would end at 18:00.
        last = std::max(last, o.finish.minute() > 0 ? o.finish.hour() + 1 : o.finish.hour());
    }
    for (int hour = first; hour < last; ++hour) {
        const QDateTime at(day, QTime(hour, 0));
        HourDisponibility row;
        row.HourLabel = at.toString(QStringLiteral("HH:mm"));
        row.TimeDisp = at;
        row.Oclock = slotAt(s, facilityId, hours, at);
        row.Half = slotAt(s, facilityId, hours, at.addSecs(kSlotSeconds));
        const QStringList states { row.Oclock.Status, row.Half.Status };
        // The row takes the best state of its two halves: one free half makes it Enabled, and Busy
        // beats Disabled.
        row.Status = states.contains(SlotStatus::Enabled) ? SlotStatus::Enabled
            : states.contains(SlotStatus::Busy)           ? SlotStatus::Busy
                                                          : SlotStatus::Disabled;
        grid.append(row);
    }
    return grid;
}

// 10:00:00 and 10:30:00 pass; 10:15:00 and 10:30:30 do not. An invalid time fails first, before
// its parts are looked at.
bool onHalfHour(const QDateTime& t)
{
    return t.isValid() && t.time().second() == 0 && t.time().minute() % 30 == 0;
}

// The finish must be later than the start and on the same date, so the shortest run is one slot of
// 30 minutes. Longer runs need no slot count, as the overlap test looks at the whole stretch.
void checkRun(const QDateTime& start, const QDateTime& finish)
{
    if (!onHalfHour(start) || !onHalfHour(finish) || start >= finish || start.date() != finish.date())
        throw Refusal::warning(QStringLiteral("El horario de la reservación no es válido"));
    if (start < ServerTime::now())
        throw Refusal::warning(QStringLiteral("No puedes reservar un horario que ya pasó"));
}

} // namespace

// Each handler calls requireBooker() before it answers with or changes anything of an association.
// Refusals are thrown, so the lines after a check can rely on it having passed.
void addReservationEndpoints(ApiRegistry& api)
{
    // idUser, AssociationId -> "Facilities" (with their weekly hours), "Reservations" (the
    // user's bookings still to come).
    api.add(QStringLiteral("GetReservations"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const qint64 associationId = req.integer(QStringLiteral("AssociationId"));
        auto s = req.db().session();
        requireBooker(s, userId, associationId);
        const MediaStore& media = req.context().media;
        ResponseAPI reply = Envelope::success(QStringLiteral("Reservaciones"));
        Envelope::addJson(reply, QStringLiteral("Facilities"), facilitiesOf(s, associationId, media));
        Envelope::addJson(reply, QStringLiteral("Reservations"), bookingsOf(s, userId, associationId, media));
        return reply;
    });

    // idUser, FacilityId, DateTimeReservation ("dd/MM/yyyy") -> the day's grid of slots.
    api.add(QStringLiteral("GetDisponibility"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const qint64 facilityId = req.integer(QStringLiteral("FacilityId"));
        // Other text gives an invalid date, which is refused only after the access check, so a
        // user without access meets that refusal first.
        const QDate day = QDate::fromString(
            req.text(QStringLiteral("DateTimeReservation")).trimmed(), QStringLiteral("dd/MM/yyyy"));
        auto s = req.db().session();
        requireBooker(s, userId, facilityAssociation(s, facilityId));
        if (!day.isValid())
            throw Refusal::warning(QStringLiteral("La fecha de la reservación no es válida"));
        ResponseAPI reply = Envelope::success(QStringLiteral("Disponibilidad"));
        Envelope::addJson(reply, QStringLiteral("Disponibility"), dayGrid(s, facilityId, day));
        return reply;
    });

    // idUser, FacilityId, DateStart, DateFinish ("dd/MM/yyyy HH:mm:ss"), Description: a
    // booking of free half-hour slots within the facility's hours, for a member in good standing.
    api.add(QStringLiteral("SaveReservation"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const qint64 facilityId = req.integer(QStringLiteral("FacilityId"));
        // Text in another form gives an invalid QDateTime, which checkRun() refuses.
        const QDateTime start = QDateTime::fromString(req.text(QStringLiteral("DateStart")).trimmed(), kWireDateTime);
        const QDateTime finish = QDateTime::fromString(req.text(QStringLiteral("DateFinish")).trimmed(), kWireDateTime);
        const QString description = req.text(QStringLiteral("Description")).trimmed();
        auto s = req.db().session();
        const auto homes = requireBooker(s, userId, facilityAssociation(s, facilityId));
        // The home found here is stored with the booking; 0 means that none of the user's homes
        // qualifies.
        const qint64 propertyId = AssociationMembers::firstInGoodStanding(homes);
        if (propertyId == 0)
            throw Refusal::warning(
                QStringLiteral("En este momento no puedes reservar debido al estatus en los pagos de la propiedad"));
        if (description.isEmpty())
            throw Refusal::warning(QStringLiteral("Debes escribir una descripción para reservar"));
        // Has to come before withinOpening(), which does not test that the finish is later than
        // the start.
        checkRun(start, finish);
        if (!withinOpening(openingHours(s, facilityId), start, finish))
            throw Refusal::warning(QStringLiteral("La instalación no está disponible en ese horario"));
        // The overlap test belongs in the same transaction as the insert; made before it, another
        // request could book the run between the two.
        Transaction tx(s);
        if (overlapsBooking(s, facilityId, start, finish))
            throw Refusal::warning(QStringLiteral("El horario seleccionado ya está ocupado"));
        // A booking starts as Standby and takes its slots at once, because overlapsBooking() does
        // not look at the status.
        s.prepare("INSERT INTO reservations (facility_id, user_id, property_id, date_start, date_finish, description, "
                  "status)"
                  " VALUES (?1, ?2, ?3, ?4, ?5, ?6, 'Standby')")
            .bindAll(
                facilityId, userId, propertyId, start.toString(kWallClock), finish.toString(kWallClock), description)
            .run();
        tx.commit();
        return Envelope::success(QStringLiteral("Se ha registrado tu reservación"));
    });

    // idUser, ReservationId, AssociationId: cancels one of the user's bookings -> the fresh list.
    api.add(QStringLiteral("DeleteReservation"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const qint64 reservationId = req.integer(QStringLiteral("ReservationId"));
        const qint64 associationId = req.integer(QStringLiteral("AssociationId"));
        auto s = req.db().session();
        requireBooker(s, userId, associationId);
        // The id alone is not enough: the booking must be the user's own, in this association and
        // not yet cancelled. Cancelling twice therefore ends in the refusal below.
        Statement own
            = s.prepare("SELECT 1 FROM reservations r JOIN facilities f ON f.id = r.facility_id"
                        " WHERE r.id = ?1 AND r.user_id = ?2 AND f.association_id = ?3 AND r.deleted_at IS NULL");
        own.bindAll(reservationId, userId, associationId);
        if (!own.step())
            throw Refusal::error(QStringLiteral("La reservación no pertenece al usuario"));
        // The row stays and is only marked. overlapsBooking() and bookingsOf() leave out marked
        // rows, so the slots are free again at once.
        s.prepare("UPDATE reservations SET deleted_at = ?2 WHERE id = ?1").bindAll(reservationId, utcNow()).run();
        ResponseAPI reply = Envelope::success(QStringLiteral("La reservación se eliminó correctamente"));
        // Read after the update, so the cancelled booking is no longer in the list.
        Envelope::addJson(
            reply, QStringLiteral("Reservations"), bookingsOf(s, userId, associationId, req.context().media));
        return reply;
    });
}

} // namespace velmora::devserver
