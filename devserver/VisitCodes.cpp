/*
 * Turns rows of the access code and delivery notice tables into VisitCodeVigilant records, for one
 * id or for a list. Each reading function builds one People cache, runs a SELECT whose column
 * order fits one of the two row readers, and maps the rows through that reader, which takes
 * profile and property from the cache. Access codes then go through completed(), which adds trail
 * and guests with further statements once the main one is gone. Notices skip that pass. The guard
 * station's lists build the cache with forGuard set, so their profiles are the reduced ones.
 */
#include "VisitCodes.h"

#include "Accounts.h"

#include <QDateTime>
#include <QHash>

namespace velmora::devserver::VisitCodes {

namespace {

// Empty text and text the parser gives no value for both end as an invalid QDateTime, so one bad
// date does not stop the reading of a whole list.
QDateTime stamp(const QString& text)
{
    if (text.isEmpty())
        return {};
    return json::parseDateTime(text).value_or(QDateTime());
}

// The creator's profile and property, read once per request for a list of codes.
class People {
public:
    // forGuard: the lists of the guard station, which get only what its screens draw. A home
    // comes without its household registry (in a list it would come once per code) unless asked.
    People(Database::Session& s, const MediaStore& media, bool forGuard = false,
        Accounts::Registry registry = Accounts::Registry::Left)
        : m_s(s)
        , m_media(media)
        , m_forGuard(forGuard)
        , m_registry(registry)
    {
    }

    // The first request for a user loads the profile, later ones are answered from the hash. A
    // user without a profile is stored as nullopt, so the miss is not looked up again either.
    std::optional<ProfileUserNeighbor> profile(qint64 userId)
    {
        if (!m_profiles.contains(userId)) {
            // A code goes to the guard station too: the person's own profile code and device stay out.
            m_profiles.insert(
                userId, m_forGuard ? drawnProfile(m_s, userId, m_media) : publicProfile(m_s, userId, m_media));
        }
        return m_profiles.value(userId);
    }

    // The key is the pair because the home is searched among those of one user: the same property
    // asked for two users makes two entries.
    std::optional<NeighborProperty> property(qint64 userId, qint64 propertyId)
    {
        const auto key = std::make_pair(userId, propertyId);
        if (!m_properties.contains(key)) {
            // Stays nullopt when the user's homes do not include propertyId; the record then goes
            // out without a property, and that answer is cached too.
            std::optional<NeighborProperty> found;
            // Each miss reads all homes of the user and keeps one, so codes for three homes of one
            // user cost three such reads, however many codes there are.
            for (const NeighborProperty& p : Accounts::properties(m_s, userId, m_media, m_registry)) {
                if (p.Id == propertyId)
                    found = p;
            }
            m_properties.insert(key, found);
        }
        return m_properties.value(key);
    }

private:
    // Held by reference: session and media store must outlive the People object, which lives no
    // longer than one reading function.
    Database::Session& m_s;
    const MediaStore& m_media;
    bool m_forGuard;
    Accounts::Registry m_registry;
    QHash<qint64, std::optional<ProfileUserNeighbor>> m_profiles;
    QHash<std::pair<qint64, qint64>, std::optional<NeighborProperty>> m_properties;
};

// The order is a contract with readCodeRow, which reads by index: id is 0, user_id 10, property_id
// 11, authorized_person 20. A column put in the middle shifts all later indexes there and must go
// into CODE_COLUMNS_OF_C at the same place.
#define CODE_COLUMNS                                                                                                   \
    "id, code, status_code, status_vigilant, image_id, image_plates, type, description, registered_at,"                \
    " vigilant_date, user_id, property_id, validity, num_codes, get_out_date, checkin, image_access,"                  \
    " image_access2, image_access3, subtype, authorized_person"

JsonList<VisitCodeExtra> trailOf(Database::Session& s, qint64 codeId, const MediaStore& media)
{
    JsonList<VisitCodeExtra> trail;
    // Set before the loop, so a code without validations still gets a list that is present, only
    // empty.
    trail.setPresent(true);
    // Oldest validation first; the id settles the order of entries with the same date.
    Statement st = s.prepare("SELECT status_vigilant, image_id, image_plates, description, vigilant_date"
                             " FROM access_code_validations WHERE access_code_id = ?1 ORDER BY vigilant_date, id");
    st.bind(1, codeId);
    while (st.step()) {
        VisitCodeExtra e;
        e.StatusVigilant = st.text(0);
        e.ImageId = media.address(st.text(1));
        e.ImagePlates = media.address(st.text(2));
        e.Description = st.text(3);
        e.ViglantDate = stamp(st.text(4));
        trail.append(std::move(e));
    }
    return trail;
}

JsonList<AuthorizedPersonAccess> guestsOf(Database::Session& s, qint64 codeId)
{
    JsonList<AuthorizedPersonAccess> guests;
    guests.setPresent(true);
    Statement st = s.prepare("SELECT position, name, status, date_access FROM access_code_guests"
                             " WHERE access_code_id = ?1 ORDER BY position");
    st.bind(1, codeId);
    while (st.step()) {
        AuthorizedPersonAccess g;
        // The guest's Id is the position within the code, not a key of the table, so it says
        // nothing without the code's id.
        g.Id = int(st.integer(0));
        g.NameAuthorized = st.text(1);
        g.Status = st.text(2);
        g.DateAccess = stamp(st.text(3));
        guests.append(std::move(g));
    }
    return guests;
}

// One row of CODE_COLUMNS, without trail and guests (they need statements of their own).
VisitCodeVigilant readCodeRow(const Statement& st, People& people, const MediaStore& media)
{
    VisitCodeVigilant c;
    c.Id = int(st.integer(0));
    c.Code = st.text(1);
    c.StatusCode = st.text(2);
    c.StatusVigilant = st.text(3);
    c.ImageId = media.address(st.text(4));
    c.ImagePlates = media.address(st.text(5));
    c.Type = st.text(6);
    c.Description = st.text(7);
    c.RegisterDate = stamp(st.text(8));
    c.ViglantDate = stamp(st.text(9));
    c.UserNeighbor = people.profile(st.integer(10));
    // The home is searched among those of the row's user_id (column 10), not by property_id alone.
    c.Property = people.property(st.integer(10), st.integer(11));
    c.Validity = stamp(st.text(12));
    c.NumCodes = int(st.integer(13));
    c.GetOutDate = stamp(st.text(14));
    c.Checkin = int(st.integer(15));
    c.ImageAccess = media.address(st.text(16));
    c.ImageAccess2 = media.address(st.text(17));
    c.ImageAccess3 = media.address(st.text(18));
    c.Subtype = st.text(19);
    c.AuthorizePerson = st.text(20);
    return c;
}

// Works on its own copy of the list and runs two statements per code, so a full history of 300
// codes costs 600. An empty list passes through unchanged.
QList<VisitCodeVigilant> completed(Database::Session& s, QList<VisitCodeVigilant> codes, const MediaStore& media)
{
    for (VisitCodeVigilant& c : codes) {
        c.ExtraValidations = trailOf(s, c.Id, media);
        c.ListAuthorizePerson = guestsOf(s, c.Id);
    }
    return codes;
}

// CODE_COLUMNS in the same order with the alias c, for queries that join properties: both tables
// have an id, which would be ambiguous without the prefix.
#define CODE_COLUMNS_OF_C                                                                                              \
    "c.id, c.code, c.status_code, c.status_vigilant, c.image_id, c.image_plates, c.type, c.description,"               \
    " c.registered_at, c.vigilant_date, c.user_id, c.property_id, c.validity, c.num_codes, c.get_out_date,"            \
    " c.checkin, c.image_access, c.image_access2, c.image_access3, c.subtype, c.authorized_person"

// Shorter than the code columns and with its own indexes for readNoticeRow: user_id is 9,
// property_id 10, get_out_date 12. Change it together with NOTICE_COLUMNS_OF_N.
#define NOTICE_COLUMNS                                                                                                 \
    "id, code, status_vigilant, image_id, image_plates, type, description, registered_at, vigilant_date,"              \
    " user_id, property_id, validity, get_out_date"
#define NOTICE_COLUMNS_OF_N                                                                                            \
    "n.id, n.code, n.status_vigilant, n.image_id, n.image_plates, n.type, n.description, n.registered_at,"             \
    " n.vigilant_date, n.user_id, n.property_id, n.validity, n.get_out_date"

// The guard's history is long-lived; it shows the latest entries.
constexpr qint64 kHistoryLimit = 300;

// Fields that notices have no column for, such as StatusCode, Checkin and the access images, keep
// the defaults of the record.
VisitCodeVigilant readNoticeRow(const Statement& st, People& people, const MediaStore& media)
{
    VisitCodeVigilant c;
    c.Id = int(st.integer(0));
    c.Code = st.text(1);
    c.StatusVigilant = st.text(2);
    c.ImageId = media.address(st.text(3));
    c.ImagePlates = media.address(st.text(4));
    c.Type = st.text(5);
    c.Description = st.text(6);
    c.RegisterDate = stamp(st.text(7));
    c.ViglantDate = stamp(st.text(8));
    c.UserNeighbor = people.profile(st.integer(9));
    c.Property = people.property(st.integer(9), st.integer(10));
    c.Validity = stamp(st.text(11));
    // Fixed, since the notice columns hold no count.
    c.NumCodes = 1;
    c.GetOutDate = stamp(st.text(12));
    // Notices do not pass through completed(), so both lists are marked present here and stay
    // empty.
    c.ExtraValidations.setPresent(true);
    c.ListAuthorizePerson.setPresent(true);
    return c;
}

} // namespace

std::optional<ProfileUserNeighbor> publicProfile(Database::Session& s, qint64 userId, const MediaStore& media)
{
    auto p = Accounts::profile(s, userId, media);
    if (p) {
        p->AccessCode = QStringLiteral("");
        p->AccessCodeDate = QDateTime();
        p->TokenPushNotification = QStringLiteral("");
    }
    return p;
}

// Copies chosen fields into a fresh record instead of blanking the others: a field added to
// ProfileUserNeighbor later stays out until it is copied here.
std::optional<ProfileUserNeighbor> drawnProfile(Database::Session& s, qint64 userId, const MediaStore& media)
{
    auto p = publicProfile(s, userId, media);
    if (p) {
        ProfileUserNeighbor drawn;
        drawn.Id = p->Id;
        drawn.Name = p->Name;
        drawn.LastName = p->LastName;
        drawn.Status = p->Status;
        drawn.ImageProfile = p->ImageProfile;
        p = drawn;
    }
    return p;
}

// Works the other way round from drawnProfile: it removes named parts from a copy, so a new field
// of NeighborProperty goes out unless it is cleared here.
NeighborProperty drawnHome(NeighborProperty home)
{
    home.FinancialStatus.clear();
    home.Staff.clear();
    home.Vehicules.clear();
    home.Pets.clear();
    home.Dashboard.reset();
    return home;
}

// The comparison is exact: "Fiesta" is known, "fiesta" or a name with a trailing space is not.
bool isKnownType(const QString& type)
{
    for (const char* known : kTypes) {
        if (type == QLatin1String(known))
            return true;
    }
    return false;
}

bool hasGuests(const QString& type)
{
    return type == QLatin1String("Fiesta") || type == QLatin1String("Obra");
}

std::optional<QString> parseValidity(const QString& text)
{
    const QString t = text.trimmed();
    for (const QString& format : { QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss") }) {
        // The whole text must fit the format and name a real moment: 30 February fails both
        // formats and ends as nullopt. Either form comes out with the "T", so stored validities
        // compare correctly as text.
        const QDateTime value = QDateTime::fromString(t, format);
        if (value.isValid())
            return value.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    }
    return std::nullopt;
}

// Only the id is tested: a deleted code is found as well, and whether it belongs to the caller's
// user or association is for the caller to check.
std::optional<VisitCodeVigilant> code(
    Database::Session& s, qint64 codeId, const MediaStore& media, Accounts::Registry registry)
{
    People people(s, media, false, registry);
    // A list of no or one element, so that the single code can go through completed() like the
    // others.
    QList<VisitCodeVigilant> found;
    {
        Statement st = s.prepare("SELECT " CODE_COLUMNS " FROM access_codes WHERE id = ?1");
        st.bind(1, codeId);
        if (st.step())
            found.append(readCodeRow(st, people, media));
    }
    found = completed(s, std::move(found), media);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

QList<VisitCodeVigilant> codesOfUser(Database::Session& s, qint64 userId, qint64 propertyId, const MediaStore& media)
{
    People people(s, media);
    QList<VisitCodeVigilant> list;
    {
        // Both user_id and created_by must be the user: a code that stands under this user but was
        // made by someone else is left out.
        Statement st = s.prepare("SELECT " CODE_COLUMNS " FROM access_codes"
                                 " WHERE user_id = ?1 AND property_id = ?2 AND created_by = ?1 AND deleted_at IS NULL"
                                 " ORDER BY registered_at DESC, id DESC");
        st.bindAll(userId, propertyId);
        while (st.step())
            list.append(readCodeRow(st, people, media));
    }
    return completed(s, std::move(list), media);
}

// As with code(), the id alone decides; neither the validity nor the association is looked at.
std::optional<VisitCodeVigilant> notice(
    Database::Session& s, qint64 noticeId, const MediaStore& media, Accounts::Registry registry)
{
    People people(s, media, false, registry);
    Statement st = s.prepare("SELECT " NOTICE_COLUMNS " FROM delivery_notices WHERE id = ?1");
    st.bind(1, noticeId);
    if (!st.step())
        return std::nullopt;
    return readNoticeRow(st, people, media);
}

QList<VisitCodeVigilant> gateHistory(Database::Session& s, qint64 associationId, const MediaStore& media)
{
    People people(s, media, true);
    QList<VisitCodeVigilant> list;
    {
        // A code without a validation date is sorted by its registration instead. The limit
        // applies after sorting, so the oldest entries are the ones that drop out.
        Statement st
            = s.prepare("SELECT " CODE_COLUMNS_OF_C " FROM access_codes c JOIN properties p ON p.id = c.property_id"
                        " WHERE p.association_id = ?1 AND c.status_vigilant <> ''"
                        " ORDER BY COALESCE(c.vigilant_date, c.registered_at) DESC, c.id DESC LIMIT ?2");
        st.bindAll(associationId, kHistoryLimit);
        while (st.step())
            list.append(readCodeRow(st, people, media));
    }
    return completed(s, std::move(list), media);
}

// Returns a list because several codes of the association may share a text. The join keeps codes
// of other associations out even when the text matches.
QList<VisitCodeVigilant> codesByText(
    Database::Session& s, qint64 associationId, const QString& code, const MediaStore& media)
{
    People people(s, media, true);
    QList<VisitCodeVigilant> list;
    {
        Statement st
            = s.prepare("SELECT " CODE_COLUMNS_OF_C " FROM access_codes c JOIN properties p ON p.id = c.property_id"
                        " WHERE p.association_id = ?1 AND c.code = ?2"
                        " AND (c.deleted_at IS NULL OR c.status_vigilant <> '')"
                        " ORDER BY c.registered_at DESC, c.id DESC");
        st.bindAll(associationId, code);
        while (st.step())
            list.append(readCodeRow(st, people, media));
    }
    return completed(s, std::move(list), media);
}

QList<VisitCodeVigilant> pendingNotices(
    Database::Session& s, qint64 associationId, const QString& wallClock, const MediaStore& media)
{
    People people(s, media, true);
    QList<VisitCodeVigilant> list;
    // Validity is compared as text, so wallClock must come in the stored form with the "T"; a
    // space there sorts before "T" and would let in notices that expired earlier the same day. A
    // notice whose validity equals wallClock is still listed.
    Statement st
        = s.prepare("SELECT " NOTICE_COLUMNS_OF_N " FROM delivery_notices n JOIN properties p ON p.id = n.property_id"
                    " WHERE p.association_id = ?1 AND n.validity >= ?2"
                    " ORDER BY n.registered_at DESC, n.id DESC");
    st.bindAll(associationId, wallClock);
    while (st.step())
        list.append(readNoticeRow(st, people, media));
    return list;
}

} // namespace velmora::devserver::VisitCodes
