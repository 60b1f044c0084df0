// Demo polls and facility bookings, dated from the moment of seeding so a demo database keeps
// showing open polls and bookings to come.

#include "DemoPictures.h"
#include "SeedData.h"
#include "ServerTime.h"

#include <QDateTime>

namespace velmora::devserver {

namespace {

// Text form in which poll limits and booking times are stored: whole seconds and no time zone. Its
// fields run from year to second at fixed width, so comparing two such texts also compares the
// times.
const QString kWallClock = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// Runs a query that takes one text parameter and returns the first column of its first row. No row
// gives nullopt, which the callers use to skip the dependent demo rows instead of failing.
std::optional<qint64> idByName(Database::Session& s, const char* sql, const QString& key)
{
    Statement st = s.prepare(sql);
    st.bind(1, key);
    if (!st.step())
        return std::nullopt;
    return st.integer(0);
}

std::optional<qint64> propertyNamed(Database::Session& s, const char* name)
{
    return idByName(s, "SELECT id FROM properties WHERE name = ?1", QString::fromUtf8(name));
}

std::optional<qint64> userWithEmail(Database::Session& s, const char* email)
{
    return idByName(s, "SELECT id FROM users WHERE email = ?1", QString::fromUtf8(email));
}

// One choice of a poll. The position is not kept here: insertPoll derives it from the order in the
// list.
struct DemoOption {
    const char* text;
    // Left empty for choices that have no picture.
    QString image;
    // The properties that chose it.
    QList<const char*> voters;
};

struct DemoPoll {
    const char* association;
    const char* title;
    const char* description;
    // Offset of the closing time from the moment of seeding. A negative value gives a poll whose
    // limit has already passed.
    qint64 minutesFromNow;
    QList<DemoOption> options;
};

// Inserts from the top down, because an option needs the poll's id and a vote needs both ids. A
// poll whose association is not in the database is left out whole.
void insertPoll(Database::Session& s, const DemoPoll& poll, const QDateTime& now)
{
    const auto association
        = idByName(s, "SELECT id FROM associations WHERE name = ?1", QString::fromUtf8(poll.association));
    if (!association)
        return;
    // A missing user does not stop the poll: the optional is passed to the binding as it is.
    const auto secretary = userWithEmail(s, "secretaria@velmora.test");
    s.prepare(
         "INSERT INTO polls (association_id, title, description, limit_date, created_by) VALUES (?1, ?2, ?3, ?4, ?5)")
        .bindAll(*association, QString::fromUtf8(poll.title), QString::fromUtf8(poll.description),
            now.addSecs(60 * poll.minutesFromNow).toString(kWallClock), secretary)
        .run();
    // Has to be read before the options are inserted, since each later insert changes the last id.
    const qint64 pollId = s.lastInsertId();
    // Positions start at 1 because the counter is raised before it is bound: three options get 1,
    // 2 and 3.
    int position = 0;
    for (const DemoOption& option : poll.options) {
        s.prepare("INSERT INTO poll_options (poll_id, position, option_text, image) VALUES (?1, ?2, ?3, ?4)")
            .bindAll(pollId, ++position, QString::fromUtf8(option.text), option.image)
            .run();
        const qint64 optionId = s.lastInsertId();
        for (const char* voter : option.voters) {
            // A voter whose property does not exist loses only that vote; the option and the other
            // votes stay.
            const auto property = propertyNamed(s, voter);
            if (!property)
                continue;
            s.prepare("INSERT INTO poll_votes (poll_id, property_id, option_id) VALUES (?1, ?2, ?3)")
                .bindAll(pollId, *property, optionId)
                .run();
        }
    }
}

void seedPolls(Database::Session& s, const QDateTime& now)
{
    // The first limit is 2 * 1440 + 300 + 7 = 3187 minutes, so that poll closes 2 days, 5 hours
    // and 7 minutes after seeding. The fourth, at -14400 minutes, ended ten days before it. Within
    // a poll a property is listed under one option at most, which gives it a single vote.
    const QList<DemoPoll> polls {
        { "Residencial Las Palmas", "¿Instalamos paneles solares en la casa club?",
            "Propuesta del comité de mantenimiento para reducir el recibo de luz.", 2 * 24 * 60 + 5 * 60 + 7,
            { { "Sí, con cuota extraordinaria", {}, { "Casa Ceiba" } },
                { "Sí, con el fondo de reserva", {}, { "Casa Nogal", "Casa Almendro" } },
                { "No por ahora", {}, {} } } },
        { "Residencial Las Palmas", "Color de la fachada de la entrada", "Elige el color para la nueva fachada.",
            5 * 24 * 60,
            { { "Terracota", DemoPictures::kCasaOlivo, {} },
                { "Arena", DemoPictures::kCasaAlmendro, { "Casa Laurel" } },
                { "Verde olivo", DemoPictures::kCasaNogal, {} }, { "Gris piedra", DemoPictures::kCasaCeiba, {} } } },
        { "Residencial Las Palmas", "Horario de la alberca en verano", "Horario de julio y agosto.", 26 * 60,
            { { "8:00 a 20:00", {}, { "Casa Olivo", "Casa Ceiba" } },
                { "7:00 a 22:00", {}, { "Casa Nogal", "Casa Laurel" } } } },
        { "Residencial Las Palmas", "Fecha de la posada navideña", "", -10 * 24 * 60,
            { { "Sábado 13 de diciembre", {}, { "Casa Olivo", "Casa Nogal", "Casa Laurel" } },
                { "Sábado 20 de diciembre", {}, { "Casa Ceiba", "Casa Jacaranda" } } } },
        { "Condominio Los Arcos", "¿Cambiamos el portón eléctrico?", "", 3 * 24 * 60,
            { { "Sí", {}, {} }, { "No", {}, {} } } },
    };
    for (const DemoPoll& poll : polls)
        insertPoll(s, poll, now);
}

// One facility with a single pair of opening hours, which applies to each day not listed as
// closed.
struct DemoFacility {
    const char* name;
    const char* description;
    QString image;
    double price;
    QList<int> closedDays; // 0 Sunday .. 6 Saturday
    const char* opens;
    const char* closes;
};

// A booking that refers to its facility, user and property by name or email; seedFacilities turns
// these into ids.
struct DemoBooking {
    const char* facility;
    const char* email;
    const char* property;
    // Counted in calendar days from the date of seeding, not in spans of 24 hours.
    int daysFromToday;
    QTime start;
    QTime finish;
    const char* description;
    const char* status;
};

// Facilities go in before bookings, because each booking looks up its facility by name. Without
// the association neither is inserted.
void seedFacilities(Database::Session& s, const QDate& today)
{
    const auto association
        = idByName(s, "SELECT id FROM associations WHERE name = ?1", QStringLiteral("Residencial Las Palmas"));
    if (!association)
        return;
    const QList<DemoFacility> facilities {
        { "Casa club", "Salón para 80 personas con cocina y terraza.", DemoPictures::kLasPalmas, 500, {}, "09:00",
            "22:00" },
        { "Alberca", "Alberca techada; cerrada los lunes por mantenimiento.", DemoPictures::kCasaAlmendro, 0, { 1 },
            "08:00", "20:00" },
        { "Cancha de tenis", "Cancha de arcilla con iluminación.", DemoPictures::kCasaNogal, 150, {}, "07:00",
            "21:00" },
    };
    for (const DemoFacility& f : facilities) {
        // The price goes in as 0 here and gets its real value from the update that follows.
        s.prepare(
             "INSERT INTO facilities (association_id, name, description, image, type, price) VALUES (?1, ?2, ?3, ?4,"
             " 'Common', 0)")
            .bindAll(*association, QString::fromUtf8(f.name), QString::fromUtf8(f.description), f.image)
            .run();
        const qint64 facilityId = s.lastInsertId();
        // The price is REAL: bound as text, SQLite's column affinity stores the number.
        s.prepare("UPDATE facilities SET price = ?2 WHERE id = ?1")
            .bindAll(facilityId, QString::number(f.price, 'f', 2))
            .run();
        // A closed day is expressed by having no row. The pool, closed on day 1, gets six rows (0
        // and 2 to 6), the other two facilities seven each.
        for (int day = 0; day < 7; ++day) {
            if (f.closedDays.contains(day))
                continue;
            s.prepare(
                 "INSERT INTO facility_hours (facility_id, day_week, start_time, finish_time) VALUES (?1, ?2, ?3, ?4)")
                .bindAll(facilityId, day, QString::fromLatin1(f.opens), QString::fromLatin1(f.closes))
                .run();
        }
    }
    // The offsets are 1 or more, so the bookings lie ahead of the seeding date. Their weekday
    // depends on that date, so a booking for a facility with a closed day could land on it; these
    // use the two that open daily.
    const QList<DemoBooking> bookings {
        { "Casa club", "residente@velmora.test", "Casa Olivo", 2, QTime(18, 0), QTime(20, 0), "Cumpleaños de Sofía",
            "Validated" },
        { "Cancha de tenis", "residente@velmora.test", "Casa Olivo", 3, QTime(8, 0), QTime(9, 0), "Clase de tenis",
            "Standby" },
        { "Cancha de tenis", "admin@velmora.test", "Casa Ceiba", 1, QTime(10, 0), QTime(11, 0), "Partido de dobles",
            "Validated" },
        { "Casa club", "tesorero@velmora.test", "Casa Nogal", 1, QTime(12, 0), QTime(14, 30), "Junta de vecinos",
            "Standby" },
    };
    for (const DemoBooking& b : bookings) {
        // The name alone is enough: the table was empty before this seeding and the list above
        // repeats no name.
        const auto facility = idByName(s, "SELECT id FROM facilities WHERE name = ?1", QString::fromUtf8(b.facility));
        const auto user = userWithEmail(s, b.email);
        const auto property = propertyNamed(s, b.property);
        if (!facility || !user || !property)
            continue;
        const QDate day = today.addDays(b.daysFromToday);
        // Start and finish share the same day, so a booking cannot run past midnight. Offset 2
        // with 18:00 and 20:00 gives that evening two days after seeding.
        s.prepare("INSERT INTO reservations (facility_id, user_id, property_id, date_start, date_finish, description,"
                  " status) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
            .bindAll(*facility, *user, *property, QDateTime(day, b.start).toString(kWallClock),
                QDateTime(day, b.finish).toString(kWallClock), QString::fromUtf8(b.description),
                QString::fromLatin1(b.status))
            .run();
    }
}

// Expects a COUNT query. If the query yields no row the answer is false, so nothing is seeded.
bool isEmpty(Database::Session& s, const char* countSql)
{
    Statement st = s.prepare(countSql);
    return st.step() && st.integer(0) == 0;
}

} // namespace

void seedCommunityVotingAndFacilitiesDemoData(Database::Session& s, const SeedOptions&)
{
    // Read once, so that all poll limits and booking dates are counted from the same moment.
    QDateTime now = ServerTime::now();
    now = now.addMSecs(-now.time().msec());
    // A database brought up again from an older version keeps the polls and bookings it has.
    if (isEmpty(s, "SELECT COUNT(*) FROM polls"))
        seedPolls(s, now);
    // Tested apart from the polls, so a database that has one kind of data but not the other still
    // receives what it lacks.
    if (isEmpty(s, "SELECT COUNT(*) FROM facilities"))
        seedFacilities(s, now.date());
}

} // namespace velmora::devserver
