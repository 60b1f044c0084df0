/*
 * Fills a new or migrated database with a demo world of two associations, their users and homes,
 * gate codes, deliveries, alerts and one household. The first step inserts the users and their
 * homes, and the later ones find those rows again by email or name, so it has to run before them.
 * The dashboard step adds the second association and two more homes that the alert step and the
 * totals refer to. Steps share nothing but the database session. The alert and household steps
 * stop when their rows exist, while the others insert again on a second run.
 */
#include "SeedData.h"

#include "AccessCodes.h"
#include "DemoPictures.h"
#include "Household.h"
#include "PasswordHash.h"

#include "ServerTime.h"
#include "records/Neighbor.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <optional>

namespace velmora::devserver {

namespace {

// One home as plain literals, used both for the users' own homes and for the two that the
// dashboard step adds. Initialisation is by position, so the order of the fields matters to every
// list below.
struct DemoProperty {
    // Stored as properties.name, and the key by which later steps, pictures and totals find the
    // home. Renaming one here without the others makes those lookups match nothing, with no error.
    const char* alias;
    const char* type;
    const char* street;
    int numExt;
    int numInt;
    // Coordinates stay text all the way to the statement, so digits such as the last zero of
    // -103.4440 are bound as written.
    const char* latitude;
    const char* longitude;
    const char* financialStatus;
};

// One account with at most one home. The property, ownership, roles and areas end up in different
// tables: the home in properties, the last three in the user_properties row that joins the two.
struct DemoUser {
    const char* email;
    const char* name;
    const char* lastName;
    const char* birthday;
    const char* phone;
    const char* gender;
    // When this is nullopt the account is created without a home or a link, and isOwner, roles and
    // areas are then not stored anywhere.
    std::optional<DemoProperty> property;
    bool isOwner;
    QStringList roles;
    QStringList areas;
};

// Gives the text form in which roles and areas are stored. An empty list becomes [], the same text
// linkBefore writes literally for roles, so readers get a valid JSON array in both cases.
QString jsonList(const QStringList& items)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(items)).toJson(QJsonDocument::Compact));
}

// The emails and aliases are keys for the later steps, which skip their rows when a lookup fails.
// The last account has no home, which gives the demo a user who is not linked to any property.
QList<DemoUser> demoUsers()
{
    return {
        { "residente@velmora.test", "Lucía", "Hernández Ruiz", "1986-03-14", "3312345601", "Mujer",
            DemoProperty { "Casa Olivo", "Casa", "Av. de las Palmas", 101, 0, "20.6736", "-103.4440", "Pay" }, true, {},
            {} },
        { "inquilino@velmora.test", "Mateo", "Ortega Salinas", "1992-11-02", "3312345602", "Hombre",
            DemoProperty { "Casa Jacaranda", "Casa", "Calle Jacaranda", 12, 2, "20.6741", "-103.4452", "Debtor" },
            false, {}, { Area::Payments, Area::Voting } },
        { "admin@velmora.test", "Carmen", "Villalobos Treviño", "1975-06-21", "3312345603", "Mujer",
            DemoProperty { "Casa Ceiba", "Casa", "Av. de las Palmas", 115, 0, "20.6731", "-103.4436", "Pay" }, true,
            { Role::Administrator }, {} },
        { "secretaria@velmora.test", "Rosa María", "Delgado Pineda", "1980-09-08", "3312345604", "Mujer",
            DemoProperty { "Casa Laurel", "Casa", "Calle Laurel", 7, 0, "20.6748", "-103.4429", "Pay" }, true,
            { Role::Secretary }, {} },
        { "tesorero@velmora.test", "Javier", "Mendoza Ochoa", "1978-01-30", "3312345605", "Hombre",
            DemoProperty { "Casa Nogal", "Casa", "Calle Nogal", 23, 0, "20.6752", "-103.4461", "Pay" }, true,
            { Role::Treasurer }, {} },
        { "caseta@velmora.test", "Ramón", "Castillo Ibarra", "1983-12-05", "3312345606", "Hombre",
            DemoProperty { "Caseta principal", "Caseta", "Av. de las Palmas", 1, 0, "20.6725", "-103.4447", "Pay" },
            false, { Role::Guard }, {} },
        { "nuevo@velmora.test", "Andrés", "Fuentes Lara", "1995-07-19", "3312345607", "Hombre", std::nullopt, false, {},
            {} },
    };
}

// Creates the first association and returns its id for the homes that follow. The fifteen values
// are bound by position, so a new column needs its name, its placeholder and its value at the same
// place. The image is not set here; seedDashboardDemoData fills it while it is still empty.
qint64 insertAssociation(Database::Session& s)
{
    s.prepare("INSERT INTO associations (name, description, type, city, mun, province, country, status,"
              " enabled_financial, enabled_comments, enabled_name_neighbor, addon_share, enabled_image_dashboard,"
              " enabled_preloader, enabled_neighbor_chat)"
              " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)")
        .bindAll(QStringLiteral("Residencial Las Palmas"),
            QStringLiteral("Coto privado de 120 casas con caseta de acceso y áreas comunes."),
            QStringLiteral("Residencial"), QStringLiteral("Zapopan"), QStringLiteral("Zapopan"),
            QStringLiteral("Jalisco"), QStringLiteral("México"), QStringLiteral("Active"), QStringLiteral("Show"),
            QStringLiteral("Enabled"), QStringLiteral("Show"),
            QStringLiteral("Presenta este código en la caseta de Residencial Las Palmas."), QStringLiteral("User"),
            QStringLiteral("Show"), QStringLiteral("Enabled"))
        .run();
    return s.lastInsertId();
}

// The counters of one property: the number of items per area.
struct DemoTotals {
    // Has to equal properties.name exactly, as the totals are attached through a lookup by name.
    const char* alias;
    // Filled by position in the order of the table header below. All are int, so two swapped
    // numbers still compile. Casa Olivo, for example, reads as 2 payments, 0 finances, 3 notices,
    // 1 community item and so on. The figures are fixed and not counted from the rows that the
    // other steps insert.
    int payments, finances, notices, community, documents, tickets, vigilant, access, voting, sos, comments;
};

// clang-format off
const DemoTotals kDemoTotals[] = {
    // alias               pay fin not com doc tic vig acc vot sos cmt
    {"Casa Olivo",          2,  0,  3,  1,  2,  1,  1,  4,  1,  0,  2},
    {"Casa Jacaranda",      3,  0,  3,  1,  2,  0,  1,  2,  1,  0,  2},
    {"Casa Ceiba",          1,  2,  3,  1,  2,  2,  1,  3,  1,  0,  2},
    {"Casa Laurel",         1,  0,  3,  1,  2,  0,  1,  1,  1,  0,  2},
    {"Casa Nogal",          1,  4,  3,  1,  2,  0,  1,  2,  1,  0,  2},
    {"Caseta principal",    0,  0,  3,  1,  2,  0,  2,  9,  1,  1,  2},
    {"Casa Almendro",       1,  0,  3,  1,  2,  0,  1,  0,  1,  0,  2},
    {"Depto. Magnolia 4B",  1,  0,  5,  2,  1,  1,  0,  2,  2,  1,  0},
};
// clang-format on

const std::pair<const char*, const QString&> kPropertyPictures[] = {
    { "Casa Olivo", DemoPictures::kCasaOlivo },
    { "Casa Jacaranda", DemoPictures::kCasaJacaranda },
    { "Casa Ceiba", DemoPictures::kCasaCeiba },
    { "Casa Laurel", DemoPictures::kCasaLaurel },
    { "Casa Nogal", DemoPictures::kCasaNogal },
    { "Caseta principal", DemoPictures::kCaseta },
    { "Casa Almendro", DemoPictures::kCasaAlmendro },
    { "Depto. Magnolia 4B", DemoPictures::kTorreMagnolia },
};

// Runs a query with one text parameter and returns the first column of the first row, or nullopt
// when there is none. Names need not be unique for this to succeed: with duplicates it returns
// whichever row SQLite yields first, so the demo relies on distinct names and emails.
std::optional<qint64> idOf(Database::Session& s, const char* sql, const QString& key)
{
    Statement st = s.prepare(sql);
    st.bind(1, key);
    if (!st.step())
        return std::nullopt;
    return st.integer(0);
}

// Adds a home to the given association and returns its id. The id is read straight after the
// insert, since lastInsertId refers to the latest insert of the session and the next one would
// replace it. The caller still has to link a user to the home.
qint64 insertProperty(Database::Session& s, qint64 associationId, const DemoProperty& p, const char* zipCode)
{
    s.prepare("INSERT INTO properties (association_id, name, type, street, num_ext, num_int, zip_code, latitude,"
              " longitude, financial_status) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)")
        .bindAll(associationId, p.alias, p.type, p.street, p.numExt, p.numInt, zipCode, p.latitude, p.longitude,
            p.financialStatus)
        .run();
    return s.lastInsertId();
}

// Links the user to the property as if it had happened `daysBefore` days before the link of
// `reference` (so that the reference stays the most recently linked property).
void linkBefore(Database::Session& s, qint64 userId, qint64 propertyId, bool isOwner, const QStringList& areas,
    qint64 referencePropertyId, int daysBefore)
{
    // SQLite does the date arithmetic: ?6 is a modifier such as "-30 days", so a reference linked
    // on the 31st of March at noon gives the 1st of March at noon. When the user has no link to
    // the reference, the subquery is NULL and COALESCE counts back from the current time instead.
    // Roles are always the empty list for these links.
    s.prepare("INSERT INTO user_properties (user_id, property_id, is_owner, roles, areas, linked_at)"
              " VALUES (?1, ?2, ?3, '[]', ?4, COALESCE("
              "   (SELECT strftime('%Y-%m-%dT%H:%M:%SZ', linked_at, ?6)"
              "    FROM user_properties WHERE user_id = ?1 AND property_id = ?5),"
              "   strftime('%Y-%m-%dT%H:%M:%SZ', 'now', ?6)))")
        .bindAll(userId, propertyId, isOwner, jsonList(areas), referencePropertyId,
            QStringLiteral("-%1 days").arg(daysBefore))
        .run();
}

} // namespace

// Creates the first association, then for each account the user, the home and the link, in that
// order because each row needs the id of the one before. Nothing here checks for rows that already
// exist, so it is meant for a database without the demo data.
void seedDemoData(Database::Session& s, const SeedOptions& options)
{
    const qint64 associationId = insertAssociation(s);
    for (const DemoUser& u : demoUsers()) {
        // The shared demo password goes in as a hash, made anew for each account, and the plain
        // text is not written to the table.
        s.prepare("INSERT INTO users (email, password_hash, name, last_name, birthday, phone, gender)"
                  " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
            .bindAll(
                u.email, PasswordHash::make(options.demoPassword), u.name, u.lastName, u.birthday, u.phone, u.gender)
            .run();
        // Has to be read before the property insert below, after which lastInsertId would return
        // the id of the home.
        const qint64 userId = s.lastInsertId();
        if (!u.property)
            continue;
        const DemoProperty& p = *u.property;
        s.prepare("INSERT INTO properties (association_id, name, type, street, num_ext, num_int, zip_code, latitude,"
                  " longitude, financial_status) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)")
            .bindAll(associationId, p.alias, p.type, p.street, p.numExt, p.numInt, "45110", p.latitude, p.longitude,
                p.financialStatus)
            .run();
        const qint64 propertyId = s.lastInsertId();
        // Gives no linked_at, so the column takes whatever the table supplies by default.
        // linkBefore later reads that value from the resident's link to Casa Olivo and dates the
        // extra homes before it.
        s.prepare("INSERT INTO user_properties (user_id, property_id, is_owner, roles, areas)"
                  " VALUES (?1, ?2, ?3, ?4, ?5)")
            .bindAll(userId, propertyId, u.isOwner, jsonList(u.roles), jsonList(u.areas))
            .run();
    }
}

// Adds the second association, gives the resident two more homes, then fills in pictures and
// totals. The homes have to come first, because the pictures and totals for Casa Almendro and
// Depto. Magnolia 4B are attached by name and would match no row before that.
void seedDashboardDemoData(Database::Session& s, const SeedOptions&)
{
    // A second association, whose dashboard shows the association's picture.
    s.prepare("INSERT INTO associations (name, description, type, image, city, mun, province, country, status,"
              " enabled_financial, enabled_comments, enabled_name_neighbor, addon_share, enabled_image_dashboard,"
              " enabled_preloader, enabled_neighbor_chat)"
              " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)")
        .bindAll(QStringLiteral("Condominio Los Arcos"),
            QStringLiteral("Torres de departamentos con recepción, alberca y salón de usos múltiples."),
            QStringLiteral("Condominio"), DemoPictures::kLosArcos, QStringLiteral("Guadalajara"),
            QStringLiteral("Guadalajara"), QStringLiteral("Jalisco"), QStringLiteral("México"),
            QStringLiteral("Active"), QStringLiteral("Show"), QStringLiteral("Enabled"), QStringLiteral("Hide"),
            QStringLiteral("Muestra este código en la recepción de Los Arcos."), QStringLiteral("Association"),
            QStringLiteral("Show"), QStringLiteral(""))
        .run();
    // Kept at once, since the inserts further down move lastInsertId on. It is needed when the
    // apartment is added to this association.
    const qint64 losArcos = s.lastInsertId();
    // The condition on an empty image means that a picture set earlier is kept. The same guard is
    // used for the profile and property pictures below.
    s.prepare("UPDATE associations SET image = ?1 WHERE name = ?2 AND image = ''")
        .bindAll(DemoPictures::kLasPalmas, "Residencial Las Palmas")
        .run();

    // Lucía's other two homes: one she owns next door, one where the owner admitted her to vote.
    const auto resident = idOf(s, "SELECT id FROM users WHERE email = ?1", QStringLiteral("residente@velmora.test"));
    const auto lasPalmas
        = idOf(s, "SELECT id FROM associations WHERE name = ?1", QStringLiteral("Residencial Las Palmas"));
    const auto olivo = idOf(s, "SELECT id FROM properties WHERE name = ?1", QStringLiteral("Casa Olivo"));
    // All three rows must exist before any optional is dereferenced. If one is missing, the second
    // association stays without the apartment, and the pictures and totals are still applied to
    // the homes that are there.
    if (resident && lasPalmas && olivo) {
        const qint64 almendro = insertProperty(s, *lasPalmas,
            { "Casa Almendro", "Casa", "Calle Almendro", 34, 0, "20.6744", "-103.4468", "Pay" }, "45110");
        // The two links are dated 30 and 90 days before the one to Casa Olivo, which keeps Casa
        // Olivo the latest and puts the apartment first in time.
        linkBefore(s, *resident, almendro, true, {}, *olivo, 30);
        const qint64 magnolia = insertProperty(s, losArcos,
            { "Depto. Magnolia 4B", "Departamento", "Av. Magnolia", 250, 402, "20.6767", "-103.3705", "Pay" }, "44160");
        linkBefore(s, *resident, magnolia, false, { Area::Voting }, *olivo, 90);
        s.prepare("UPDATE users SET image_profile = ?1 WHERE id = ?2 AND image_profile = ''")
            .bindAll(DemoPictures::kLucia, *resident)
            .run();
    }

    for (const auto& [alias, picture] : kPropertyPictures) {
        s.prepare("UPDATE properties SET image = ?1 WHERE name = ?2 AND image = ''").bindAll(picture, alias).run();
    }
    // The SELECT turns the alias into the property id, so an alias without a home inserts nothing.
    // OR IGNORE skips a row that would break a uniqueness constraint, which leaves totals already
    // stored for a home untouched.
    for (const DemoTotals& t : kDemoTotals) {
        s.prepare("INSERT OR IGNORE INTO dashboard_totals (property_id, payments, finances, notices, community,"
                  " documents, tickets, vigilant, access, voting, sos, comments)"
                  " SELECT id, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12 FROM properties WHERE name = ?1")
            .bindAll(t.alias, t.payments, t.finances, t.notices, t.community, t.documents, t.tickets, t.vigilant,
                t.access, t.voting, t.sos, t.comments)
            .run();
    }
}

// Gives Casa Olivo three access codes in different states: a permanent one not used at the gate, a
// personal one whose visitor has left, and a party with one of three guests inside. It does
// nothing when the resident, the guard or the home is missing, and it does not look for codes from
// an earlier run.
void seedAccessDemoData(Database::Session& s, const SeedOptions&)
{
    const auto resident = idOf(s, "SELECT id FROM users WHERE email = ?1", QStringLiteral("residente@velmora.test"));
    const auto guard = idOf(s, "SELECT id FROM users WHERE email = ?1", QStringLiteral("caseta@velmora.test"));
    const auto olivo = idOf(s, "SELECT id FROM properties WHERE name = ?1", QStringLiteral("Casa Olivo"));
    if (!resident || !guard || !olivo)
        return;
    QDateTime now = ServerTime::nowUtc();
    now = now.addMSecs(-now.time().msec());
    // Every time is counted back from the one captured moment, so the gaps between them are exact:
    // 26, 25 and 22 hours ago mean an entry one hour after registration and a stay of three hours.
    // For a UTC value Qt::ISODate appends the Z that marks the stored form.
    const auto utc = [&](qint64 minutesAgo) { return now.addSecs(-60 * minutesAgo).toString(Qt::ISODate); };
    // Wall-clock text without a zone, unlike the UTC timestamps above. QTime(23, 59) has zero
    // seconds, so the text ends in 23:59:00.
    const QString tomorrow
        = QDateTime(ServerTime::today().addDays(1), QTime(23, 59)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));

    struct DemoCode {
        const char* type;
        const char* description;
        int numCodes;
        const char* subtype;
        const char* person;
        const char* statusCode;
        const char* statusVigilant;
        // Should be the largest of the three distances, as a code is registered before it is used
        // and left after that.
        qint64 registeredMinutesAgo;
        qint64 vigilantMinutesAgo; // 0: not used
        qint64 outMinutesAgo; // 0: no exit
    };
    const DemoCode codes[] = {
        { "Permanente", "Mi hermana, visita frecuente", 1, "Familiar", "Elena Hernández Ruiz", "Active", "",
            3 * 24 * 60, 0, 0 },
        { "Personal", "Visita de la abuela", 1, "", "", "", "GetOut", 26 * 60, 25 * 60, 22 * 60 },
        { "Fiesta", "Cumpleaños de Sofía", 3, "", "", "", "Validated", 5 * 60, 60, 0 },
    };
    for (const DemoCode& c : codes) {
        // Asked for on each round, after the previous code has been stored, and not collected up
        // front.
        const QString code = AccessCodes::freeCode(s, 0);
        // A permanent code carries its registration time as validity, turned from UTC into local
        // time to match the wall-clock form. With 3 * 24 * 60 = 4320 minutes that is three days in
        // the past, so for this type the value is not an end date. The other types run until
        // tomorrow at 23:59.
        const QString validity = QLatin1String(c.type) == QLatin1String("Permanente")
            ? now.addSecs(-60 * c.registeredMinutesAgo).toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
            : tomorrow;
        Statement insert = s.prepare(
            "INSERT INTO access_codes (code, user_id, property_id, created_by, type, description, validity, num_codes,"
            " subtype, authorized_person, status_code, status_vigilant, vigilant_id, vigilant_date, get_out_date,"
            " registered_at) VALUES (?1, ?2, ?3, ?2, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)");
        // Binds parameters 1 to 11; the four that may be NULL or depend on the state follow one by
        // one. ?2 occurs twice in the statement, so the resident is both the user and the creator
        // of the code.
        insert.bindAll(code, *resident, *olivo, c.type, c.description, validity, c.numCodes, c.subtype, c.person,
            c.statusCode, c.statusVigilant);
        // Guard and gate time are set together or left NULL together, so a code never has one
        // without the other.
        if (c.vigilantMinutesAgo) {
            insert.bind(12, *guard);
            insert.bind(13, utc(c.vigilantMinutesAgo));
        } else {
            insert.bindNull(12);
            insert.bindNull(13);
        }
        if (c.outMinutesAgo)
            insert.bind(14, utc(c.outMinutesAgo));
        else
            insert.bindNull(14);
        insert.bind(15, utc(c.registeredMinutesAgo));
        insert.run();
        // Saved before the guest and validation inserts, which refer to this code and change
        // lastInsertId.
        const qint64 codeId = s.lastInsertId();

        if (QLatin1String(c.type) == QLatin1String("Fiesta")) {
            // The three names, the loop bound and the numCodes of the party entry have to agree,
            // so change them together. Positions stored are 1 to 3.
            const char* guests[] = { "Paola Méndez", "Diego Ramírez", "Invitado 3" };
            for (int i = 0; i < 3; ++i) {
                Statement g = s.prepare("INSERT INTO access_code_guests (access_code_id, position, name, status,"
                                        " date_access) VALUES (?1, ?2, ?3, ?4, ?5)");
                // Binds four of the five parameters; the fifth, the time of entry, is set for the
                // first guest and NULL for the two still waiting.
                g.bindAll(codeId, i + 1, guests[i], i == 0 ? "Validated" : "Standby");
                if (i == 0)
                    g.bind(5, utc(c.vigilantMinutesAgo));
                else
                    g.bindNull(5);
                g.run();
            }
            // Selecting from the guest table supplies the generated id of the guest at position 1,
            // the one marked as validated above. This has to run after the guests are stored, or
            // the SELECT finds no row and no validation is written.
            s.prepare("INSERT INTO access_code_validations (access_code_id, vigilant_id, guest_id, status_vigilant,"
                      " description, vigilant_date) SELECT ?1, ?2, id, 'Validated', ?3, ?4 FROM access_code_guests"
                      " WHERE access_code_id = ?1 AND position = 1")
                .bindAll(codeId, *guard, QStringLiteral("Entró Paola Méndez"), utc(c.vigilantMinutesAgo))
                .run();
        }
        // The party has logged its entry in the block above, so this covers the personal code. The
        // log row says Validated and has the entry time although the code itself is already
        // GetOut; the exit appears just in get_out_date.
        if (c.vigilantMinutesAgo && QLatin1String(c.type) == QLatin1String("Personal")) {
            s.prepare("INSERT INTO access_code_validations (access_code_id, vigilant_id, status_vigilant, description,"
                      " vigilant_date) VALUES (?1, ?2, 'Validated', ?3, ?4)")
                .bindAll(codeId, *guard, QStringLiteral("Entrada en caseta principal"), utc(c.vigilantMinutesAgo))
                .run();
        }
    }
}

namespace {

// A demo user and the home of that alias; nullopt when either is not there.
struct DemoHome {
    qint64 user;
    qint64 property;
};

// Goes through user_properties, so it finds a home only when that user is linked to it; a matching
// email and alias without a link give nullopt. Callers use this to skip a single demo row instead
// of failing the whole step.
std::optional<DemoHome> homeOf(Database::Session& s, const char* email, const char* alias)
{
    Statement st = s.prepare("SELECT up.user_id, up.property_id FROM user_properties up"
                             " JOIN users u ON u.id = up.user_id JOIN properties p ON p.id = up.property_id"
                             " WHERE u.email = ?1 AND p.name = ?2");
    st.bindAll(email, alias);
    if (!st.step())
        return std::nullopt;
    return DemoHome { st.integer(0), st.integer(1) };
}

} // namespace

// Prepares what the guard sees at the gate: expected deliveries, visitor codes and one home that
// takes no visits. Without the guard account nothing is written, and entries whose user and home
// are not linked are passed over one at a time. Existing rows are not checked.
void seedGuardDemoData(Database::Session& s, const SeedOptions&)
{
    const auto guard = idOf(s, "SELECT id FROM users WHERE email = ?1", QStringLiteral("caseta@velmora.test"));
    if (!guard)
        return;
    QDateTime now = ServerTime::nowUtc();
    now = now.addMSecs(-now.time().msec());
    const auto utc = [&](qint64 minutesAgo) { return now.addSecs(-60 * minutesAgo).toString(Qt::ISODate); };
    // Valid for a few days, so that a demo database keeps showing them; wall-clock text as the
    // client's validities.
    const QDate lastDay = ServerTime::today().addDays(3);
    const QString wallClock = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

    // Deliveries the residents are waiting for.
    struct DemoNotice {
        const char* email;
        const char* alias;
        const char* description;
        qint64 minutesAgo;
    };
    const DemoNotice notices[] = {
        { "residente@velmora.test", "Casa Olivo", "Paquete de Amazon", 20 },
        { "admin@velmora.test", "Casa Ceiba", "Comida a domicilio", 55 },
        { "inquilino@velmora.test", "Casa Jacaranda", "Garrafones de agua", 90 },
    };
    // Ends at 23:59:59 on the third day from today, while the visitor codes below end at 23:59:00
    // on the same day.
    const QString noticeValidity = QDateTime(lastDay, QTime(23, 59, 59)).toString(wallClock);
    for (const DemoNotice& n : notices) {
        const auto home = homeOf(s, n.email, n.alias);
        if (!home)
            continue;
        s.prepare(
             "INSERT INTO delivery_notices (code, user_id, property_id, type, description, validity, registered_at)"
             " VALUES (?1, ?2, ?3, 'Entrega', ?4, ?5, ?6)")
            .bindAll(AccessCodes::freeCode(s, 0), home->user, home->property, n.description, noticeValidity,
                utc(n.minutesAgo))
            .run();
    }

    // Visitor codes at the gate: one inside, one gone, one not used yet.
    struct DemoVisit {
        const char* email;
        const char* alias;
        const char* type;
        const char* description;
        const char* plates;
        const char* statusVigilant;
        qint64 registeredMinutesAgo;
        // Decides the whole state of the visit: 0 means no guard, no entry time, no check-in and
        // no validation row. statusVigilant is a separate literal and has to be kept in step with
        // it.
        qint64 enteredMinutesAgo; // 0: not used
        qint64 leftMinutesAgo; // 0: no exit
    };
    const DemoVisit visits[] = {
        { "admin@velmora.test", "Casa Ceiba", "Servicio", "Técnico de internet", "JAL-482-B", "Validated", 3 * 60, 40,
            0 },
        { "secretaria@velmora.test", "Casa Laurel", "Personal", "Visita de mi compadre Luis", "GDL-913-A", "GetOut",
            26 * 60, 5 * 60, 3 * 60 },
        { "tesorero@velmora.test", "Casa Nogal", "Servicio", "Jardinero de los jueves", "", "", 2 * 60, 0, 0 },
    };
    const QString codeValidity = QDateTime(lastDay, QTime(23, 59)).toString(wallClock);
    for (const DemoVisit& v : visits) {
        const auto home = homeOf(s, v.email, v.alias);
        if (!home)
            continue;
        const bool used = v.enteredMinutesAgo > 0;
        Statement insert = s.prepare(
            "INSERT INTO access_codes (code, user_id, property_id, created_by, type, description, validity,"
            " status_vigilant, vigilant_id, vigilant_date, plates_car, get_out_date, checkin, registered_at)"
            " VALUES (?1, ?2, ?3, ?2, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
        // Covers parameters 1 to 7; 8 to 13 are bound below because several depend on whether the
        // code was used. As in the access step, ?2 serves for both the user and the creator.
        insert.bindAll(AccessCodes::freeCode(s, 0), home->user, home->property, v.type, v.description, codeValidity,
            v.statusVigilant);
        // An unused code passes an empty optional here, since no guard has handled it.
        insert.bind(8, used ? guard : std::nullopt);
        if (used)
            insert.bind(9, utc(v.enteredMinutesAgo));
        else
            insert.bindNull(9);
        insert.bind(10, v.plates);
        if (v.leftMinutesAgo)
            insert.bind(11, utc(v.leftMinutesAgo));
        else
            insert.bindNull(11);
        insert.bind(12, used ? 1 : 0);
        insert.bind(13, utc(v.registeredMinutesAgo));
        insert.run();
        const qint64 codeId = s.lastInsertId();
        // Logs the entry for a used code; leaving adds no row. The description is built from the
        // plates, as in "Entrada con GDL-913-A", so a used visit in the list needs plates for the
        // text to be complete.
        if (used) {
            s.prepare("INSERT INTO access_code_validations (access_code_id, vigilant_id, status_vigilant, description,"
                      " plates_car, vigilant_date) VALUES (?1, ?2, 'Validated', ?3, ?4, ?5)")
                .bindAll(codeId, *guard, QStringLiteral("Entrada con %1").arg(QString::fromUtf8(v.plates)), v.plates,
                    utc(v.enteredMinutesAgo))
                .run();
        }
    }

    // A home not receiving visits, for the residents' list at the gate (the debtor and the
    // tenant are Casa Jacaranda's).
    if (const auto laurel = homeOf(s, "secretaria@velmora.test", "Casa Laurel")) {
        s.prepare("UPDATE properties SET status_visit = ?1 WHERE id = ?2")
            .bindAll(QStringLiteral("No Disponible"), laurel->property)
            .run();
    }
}

// Adds the places where an alert can be raised and three sample alerts, one active and two closed.
// The first association and the guard are required; the second association is optional and merely
// loses its places when absent.
void seedAlertDemoData(Database::Session& s, const SeedOptions&)
{
    const auto lasPalmas
        = idOf(s, "SELECT id FROM associations WHERE name = ?1", QStringLiteral("Residencial Las Palmas"));
    const auto losArcos
        = idOf(s, "SELECT id FROM associations WHERE name = ?1", QStringLiteral("Condominio Los Arcos"));
    const auto guard = idOf(s, "SELECT id FROM users WHERE email = ?1", QStringLiteral("caseta@velmora.test"));
    if (!lasPalmas || !guard)
        return;
    {
        // Any place at all, in whichever association, counts as already seeded and ends the step,
        // which keeps a repeated run from doubling places and alerts. The braces end the lifetime
        // of this query before the inserts begin.
        Statement seeded = s.prepare("SELECT 1 FROM vigilant_places LIMIT 1");
        if (seeded.step())
            return;
    }
    // Returns the id of the new place, which the alerts need. With type Default the image argument
    // is a short key such as "pool"; with type Image it is an actual picture.
    const auto addPlace = [&](qint64 association, int position, const char* name, const char* type,
                              const QString& image) {
        s.prepare(
             "INSERT INTO vigilant_places (association_id, position, name, type, image) VALUES (?1, ?2, ?3, ?4, ?5)")
            .bindAll(association, position, name, type, image)
            .run();
        return s.lastInsertId();
    };
    const struct {
        const char* name;
        const char* key;
    } builtIn[]
        = { { "Casa club", "club" }, { "Alberca", "pool" }, { "Gimnasio", "gym" }, { "Cancha de tenis", "tennis" },
              { "Parque central", "park" }, { "Campo de golf", "golf" }, { "Viviendas", "house" } };
    // Maps a place name to its id for the alerts. A name that is not in the map yields 0 from
    // value(), so the place given in an alert has to be spelled exactly as in the built-in list.
    QHash<QString, qint64> placeIds;
    int position = 0;
    for (const auto& place : builtIn)
        placeIds.insert(QString::fromUtf8(place.name),
            addPlace(*lasPalmas, ++position, place.name, "Default", QString::fromLatin1(place.key)));
    // Positions start again at 1 for this association. The ids are not kept, because all the
    // sample alerts belong to the first one.
    if (losArcos) {
        addPlace(*losArcos, 1, "Vestíbulo", "Default", QStringLiteral("house"));
        addPlace(*losArcos, 2, "Jardín interior", "Image", DemoPictures::kLosArcos);
    }

    const QDateTime now = ServerTime::now();
    // Gives server time without a zone suffix, where the access and guard steps write UTC with a Z
    // for their events.
    const auto wallClock = [&](qint64 minutesAgo) {
        return now.addSecs(-60 * minutesAgo).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    };
    struct DemoAlert {
        const char* email;
        const char* home;
        const char* place;
        const char* type;
        const char* emergency;
        const char* description;
        const char* lat; // the longitude, as the client sends it
        const char* lon; // the latitude
        qint64 minutesAgo;
        // Also decides the state: the first character is tested below, so the pointer must not be
        // null, and any text makes the alert Done with a reporter and a report date.
        const char* report; // empty: still active
        QString picture;
    };
    const DemoAlert alerts[] = {
        { "inquilino@velmora.test", "Casa Jacaranda", "Parque central", "Vigilante", "ActSopechosa",
            "Dos personas revisan los autos estacionados frente al parque", "-103.4452", "20.6741", 25, "",
            DemoPictures::kLasPalmas },
        { "admin@velmora.test", "Casa Ceiba", "Casa club", "Vigilante", "Incendio",
            "Sale humo del asador de la terraza", "-103.4436", "20.6731", 26 * 60, "Se apagó el asador; no hubo daños",
            QString() },
        { "residente@velmora.test", "Casa Olivo", "Alberca", "sos", "Medica", "", "-103.4440", "20.6736", 50 * 60,
            "Llegó la ambulancia; la residente está bien", QString() },
    };
    for (const DemoAlert& a : alerts) {
        const auto home = homeOf(s, a.email, a.home);
        if (!home)
            continue;
        const bool done = *a.report != '\0';
        // A closed alert is reported 20 minutes after it was raised: one raised 26 * 60 = 1560
        // minutes ago gets a report date 1540 minutes ago. A closed entry therefore needs more
        // than 20 minutes, or its report would lie in the future. An active one passes an empty
        // reporter and a null string as date.
        s.prepare("INSERT INTO vigilant_alerts (association_id, user_id, property_id, place_id, type, emergency, "
                  "description,"
                  " latitude, longuitude, status, report, reported_by, report_date, registered_at)"
                  " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)")
            .bindAll(*lasPalmas, home->user, home->property, placeIds.value(QString::fromUtf8(a.place)), a.type,
                a.emergency, a.description, a.lat, a.lon, done ? "Done" : "Active", a.report,
                done ? std::optional<qint64>(*guard) : std::nullopt, done ? wallClock(a.minutesAgo - 20) : QString(),
                wallClock(a.minutesAgo))
            .run();
        // lastInsertId is still the alert here, because its arguments are evaluated before the
        // image row is inserted. Another insert between the two would attach the picture to the
        // wrong id.
        if (!a.picture.isEmpty())
            s.prepare("INSERT INTO vigilant_alert_images (alert_id, position, image) VALUES (?1, 1, ?2)")
                .bindAll(s.lastInsertId(), a.picture)
                .run();
    }
}

// Gives Casa Olivo two staff members, a car and a dog through the Household functions instead of
// its own SQL. Staff already present for the home ends the step, so vehicles and pets are not
// looked at separately.
void seedHouseholdDemoData(Database::Session& s, const SeedOptions&)
{
    const auto resident = idOf(s, "SELECT id FROM users WHERE email = ?1", QStringLiteral("residente@velmora.test"));
    const auto olivo = idOf(s, "SELECT id FROM properties WHERE name = ?1", QStringLiteral("Casa Olivo"));
    // The order matters: the home's id is dereferenced just after both optionals are known to be
    // set. idOf takes text, so the id is passed as digits; SQLite compares it as a number when the
    // column has integer affinity.
    if (!resident || !olivo
        || idOf(s, "SELECT id FROM household_staff WHERE property_id = ?1", QString::number(*olivo)))
        return;
    // Fields not assigned keep the defaults of StaffPerson. No car is described for this person,
    // while the next one sets HasCar along with the details of the car.
    StaffPerson nurse;
    nurse.Name = QStringLiteral("Rosa");
    nurse.LastName = QStringLiteral("Martínez Gil");
    nurse.Age = 48;
    nurse.BloodType = QStringLiteral("O+");
    nurse.CellPhone = QStringLiteral("3315550101");
    nurse.Address = QStringLiteral("Av. Patria 1200, Zapopan");
    nurse.TypeStaff = QStringLiteral("ENFERMERA");
    Household::addStaff(s, *olivo, *resident, nurse, DemoPictures::kStaffRosa, {}, {}, 0);
    StaffPerson cleaner;
    cleaner.Name = QStringLiteral("Carmen");
    cleaner.LastName = QStringLiteral("López Díaz");
    cleaner.Age = 39;
    cleaner.CellPhone = QStringLiteral("3315550102");
    cleaner.HasCar = true;
    cleaner.CarBrand = QStringLiteral("Nissan");
    cleaner.CarModel = QStringLiteral("Versa");
    cleaner.CarYear = 2018;
    cleaner.CarColor = QStringLiteral("Gris");
    cleaner.CarPlates = QStringLiteral("JKL-204-B");
    cleaner.TypeStaff = QStringLiteral("ASEO DOMESTICO");
    Household::addStaff(s, *olivo, *resident, cleaner, DemoPictures::kStaffCarmen, {}, {}, 0);

    Vehicle car;
    car.Name = QStringLiteral("Auto familiar");
    car.Type = QStringLiteral("Automóvil");
    car.Year = 2021;
    car.Brand = QStringLiteral("Mazda");
    car.Model = QStringLiteral("3 Sedán");
    car.Color = QStringLiteral("Blanco");
    car.Plates = QStringLiteral("JAL-482-K");
    Household::addVehicle(s, *olivo, car, DemoPictures::kFamilyCar);

    Pet dog;
    dog.Name = QStringLiteral("Canela");
    dog.Specie = QStringLiteral("Perro");
    dog.Breed = QStringLiteral("Labrador");
    dog.Gender = QStringLiteral("Hembra");
    dog.Birthday = CivilDateTime::midnightOf(QDate(2020, 5, 12));
    dog.Vaccine = QStringLiteral("Rabia, séxtuple");
    Household::addPet(s, *olivo, dog, DemoPictures::kCanela);
}

} // namespace velmora::devserver
