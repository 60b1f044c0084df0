// The guard station: validating the codes at the gate and recording entries, the history with
// the exits, visits without code and the residents' delivery notices.

#include "AccessCodes.h"
#include "Accounts.h"
#include "ApiRegistry.h"
#include "CommentBox.h"
#include "Endpoints.h"
#include "Envelope.h"
#include "Limits.h"
#include "Media.h"
#include "Payments.h"
#include "Schema.h"
#include "ServerContext.h"
#include "ServerTime.h"
#include "VisitCodes.h"

#include <QDateTime>

#include <array>

namespace velmora::devserver {

namespace {

const QString kNotGuard = QStringLiteral("Solo la caseta de vigilancia puede realizar esta operación");
const QString kNoSuchCode = QStringLiteral("El código no existe");
const QString kNoSuchNotice = QStringLiteral("El aviso de entrega no existe");

// What ValidateAccessCode answers, as the station reads it.
namespace Verdict {
const QString NoValid = QStringLiteral("NoValid");
const QString Expired = QStringLiteral("Expired");
const QString AlreadyValidated = QStringLiteral("AlreadyValidated");
// The spelling is part of the answer the station compares, so it has to stay as it is.
const QString NotAvailable = QStringLiteral("NotAvalibleCodes");
const QString Disabled = QStringLiteral("Disabled");
const QString Unavailable = QStringLiteral("Unavailable");
const QString IsNeighbor = QStringLiteral("IsNeighbor");
} // namespace Verdict

// The same refusals when the entry is recorded, in words.
QString sentence(const QString& verdict)
{
    if (verdict == Verdict::Expired)
        return QStringLiteral("El código ya expiró");
    if (verdict == Verdict::AlreadyValidated)
        return QStringLiteral("El código ya fue validado anteriormente");
    if (verdict == Verdict::NotAvailable)
        return QStringLiteral("Ya se han utilizado todos los códigos para este acceso");
    if (verdict == Verdict::Disabled)
        return QStringLiteral("El código de acceso esta deshabilitado");
    if (verdict == Verdict::Unavailable)
        return QStringLiteral("En estos momentos la propiedad no esta disponible para visitas");
    // NoValid ends here, and so does any verdict without a sentence of its own.
    return QStringLiteral("El código no es válido");
}

// The associations whose guard station the user is: those of the properties where the user
// holds the role "Vigilancia", most recently linked first.
QList<qint64> guardedAssociations(Database::Session& s, qint64 userId)
{
    // The order matters to guardScope(), which takes the first entry when the request names no
    // property. An empty list means that the user is no guard anywhere.
    QList<qint64> list;
    Statement st = s.prepare("SELECT DISTINCT p.association_id FROM user_properties up"
                             " JOIN properties p ON p.id = up.property_id"
                             " WHERE up.user_id = ?1 AND EXISTS (SELECT 1 FROM json_each(up.roles)"
                             " WHERE json_each.value = 'Vigilancia') ORDER BY up.linked_at DESC, up.id DESC");
    st.bind(1, userId);
    while (st.step())
        list.append(st.integer(0));
    return list;
}

// Asks for the role on this very link: being guard at one property says nothing about the user's
// other properties, even within the same association.
bool isGuardAt(Database::Session& s, qint64 userId, qint64 propertyId)
{
    Statement st = s.prepare("SELECT 1 FROM user_properties WHERE user_id = ?1 AND property_id = ?2"
                             " AND EXISTS (SELECT 1 FROM json_each(roles) WHERE json_each.value = 'Vigilancia')");
    st.bindAll(userId, propertyId);
    return st.step();
}

// Gives 0 for a property that does not exist, so a caller has to compare the result with
// associations it already knows.
qint64 associationOf(Database::Session& s, qint64 propertyId)
{
    Statement st = s.prepare("SELECT association_id FROM properties WHERE id = ?1");
    st.bind(1, propertyId);
    return st.step() ? st.integer(0) : 0;
}

// The association a guard request works in: that of the property the field names, which must
// be a guard property of the user; without the field (or 0) the user's latest guard property.
qint64 guardScope(const ApiRequest& req, Database::Session& s, qint64 userId, const QString& field)
{
    // A missing field and an explicit 0 are treated alike, and both fall back to the user's own
    // guard property.
    const qint64 propertyId = req.value(field) ? req.integer(field) : 0;
    if (propertyId == 0) {
        const QList<qint64> guarded = guardedAssociations(s, userId);
        if (guarded.isEmpty())
            throw Refusal::error(kNotGuard);
        return guarded.first();
    }
    const qint64 linked = requireLinkedProperty(req, s, userId, field);
    // A link alone is not enough. A guard who names the property of an ordinary home is refused
    // here, although the same request without the field would succeed.
    if (!isGuardAt(s, userId, linked))
        throw Refusal::error(kNotGuard);
    return associationOf(s, linked);
}

// The guard's associations; refuses users who guard none.
QList<qint64> requireGuard(Database::Session& s, qint64 userId)
{
    // For requests that name a code, a notice or a home instead of the guard property. The caller
    // still has to check that the record's association is in the returned list.
    const QList<qint64> guarded = guardedAssociations(s, userId);
    if (guarded.isEmpty())
        throw Refusal::error(kNotGuard);
    return guarded;
}

// A visitor code as the gate judges it.
struct GateCode {
    qint64 id = 0;
    QString type;
    QString statusCode;
    // Empty until the first entry; then "Validated" or "CheckinOut" after an entry and "GetOut"
    // after the exit.
    QString statusVigilant;
    // Local time as text, empty when the column is NULL; isPast() compares it as a string.
    QString validity;
    QString statusVisit;
    qint64 associationId = 0;
    qint64 remaining = 0; // entries left of a party or works code
    bool deleted = false;
};

// Both values are written when an entry is recorded: "CheckinOut" while a party or works code has
// entries left after it, "Validated" otherwise. "GetOut" and the empty status count as outside.
bool isInside(const QString& statusVigilant)
{
    return statusVigilant == QLatin1String("Validated") || statusVigilant == QLatin1String("CheckinOut");
}

// Fills in the entries left, in one of two ways: named guests still in "Standby" are counted, or,
// without any names, the recorded entries are taken from num_codes. Other types keep 0, which
// refusalOf() does not look at for them.
void readRemaining(Database::Session& s, GateCode& c, qint64 numCodes)
{
    if (!VisitCodes::hasGuests(c.type))
        return;
    // SUM over no rows is NULL, hence the COALESCE. Five guests of whom two have entered give 5
    // and 3. An aggregate without GROUP BY yields exactly one row, so the step needs no check.
    Statement guests = s.prepare("SELECT COUNT(*), COALESCE(SUM(status = 'Standby'), 0) FROM access_code_guests"
                                 " WHERE access_code_id = ?1");
    guests.bind(1, c.id);
    guests.step();
    // As soon as one guest is named the list decides, and num_codes is ignored even if it differs.
    if (guests.integer(0) > 0) {
        c.remaining = guests.integer(1);
        return;
    }
    // Without named guests, the entries are counted by the trail.
    Statement used = s.prepare("SELECT COUNT(*) FROM access_code_validations WHERE access_code_id = ?1");
    used.bind(1, c.id);
    used.step();
    // Kept from going below zero: 4 codes with 5 recorded entries leave 0. Exits write no trail
    // row, so they do not use up an entry.
    c.remaining = std::max<qint64>(0, numCodes - used.integer(0));
}

// The columns readGate() picks by position, 0 to 8; a change of order here needs the same change
// there. The query must name access_codes "c" and properties "p". It is a macro so that it joins
// the neighbouring string literals into one statement.
#define GATE_COLUMNS                                                                                                   \
    "c.id, c.type, c.status_code, c.status_vigilant, COALESCE(c.validity, ''), p.status_visit, p.association_id,"      \
    " c.num_codes, c.deleted_at IS NOT NULL"

// Expects a statement over GATE_COLUMNS that already stands on a row.
GateCode readGate(Database::Session& s, const Statement& st)
{
    GateCode c;
    c.id = st.integer(0);
    c.type = st.text(1);
    c.statusCode = st.text(2);
    c.statusVigilant = st.text(3);
    c.validity = st.text(4);
    c.statusVisit = st.text(5);
    c.associationId = st.integer(6);
    c.deleted = st.integer(8) != 0;
    // Comes last because the count needs the id and the type read above.
    readRemaining(s, c, st.integer(7));
    return c;
}

// Finds deleted codes as well and only flags them, and does not look at the association. Both are
// for the caller to judge: an entry refuses a deleted code, an exit does not.
std::optional<GateCode> gateCode(Database::Session& s, qint64 codeId)
{
    Statement st = s.prepare("SELECT " GATE_COLUMNS " FROM access_codes c JOIN properties p ON p.id = c.property_id"
                             " WHERE c.id = ?1");
    st.bind(1, codeId);
    if (!st.step())
        return std::nullopt;
    return readGate(s, st);
}

// The comparison is one of text, which follows time only while both sides share the fixed-width
// form endOfToday() writes: "…T09:59:00" sorts before "…T10:00:00". A code whose validity equals
// the current second is still good, and a code without validity that is not permanent counts as
// past.
bool isPast(const GateCode& c)
{
    return c.type != VisitCodes::kPermanent && c.validity < AccessCodes::wallClockNow();
}

// Why the code cannot let somebody in now; empty when it can. `exitRoute`: the visitor of a
// single-entry or permanent code is inside and the station's scanner reads the code on the way out.
QString refusalOf(const GateCode& c, bool exitRoute)
{
    // The first reason that applies is the one reported, so a code that is both used and past its
    // time answers Expired, not AlreadyValidated.
    if (isPast(c))
        return Verdict::Expired;
    if (exitRoute)
        return {}; // whoever is inside may leave
    if (c.type == VisitCodes::kPermanent && c.statusCode == QLatin1String("Disabled"))
        return Verdict::Disabled;
    // A party or works code is judged by its count and not by its status, which is already set
    // after the first guest although others may still come.
    if (VisitCodes::hasGuests(c.type)) {
        if (c.remaining <= 0)
            return Verdict::NotAvailable;
    } else if (c.type != VisitCodes::kPermanent && !c.statusVigilant.isEmpty()) {
        // Any status will do, "GetOut" included: leaving does not make a single-entry code usable
        // again. Permanent codes pass this test, so they can enter repeatedly.
        return Verdict::AlreadyValidated;
    }
    // The home's availability is asked last and for every type, so a code's own defect is reported
    // before the state of the property.
    if (c.statusVisit != QLatin1String("Disponible"))
        return Verdict::Unavailable;
    return {};
}

// The stored picture of a form's file, checked; empty when the file was not sent.
const UploadedFile* checkedPicture(const ApiRequest& req, const QString& field)
{
    // A missing file is no error and gives null; a file that is present but not acceptable ends
    // the request.
    const UploadedFile* file = req.file(field);
    if (file && !isAcceptablePng(file->content))
        throw Refusal::warning(QStringLiteral("La imagen no es válida"));
    return file;
}

// The identity and plates photos of an entry, stored under names of the server's choosing in
// the gate folder; removed again when the request fails after storing them.
class GatePhotos {
public:
    // Both pictures are checked before either is stored, so a bad second picture leaves no first
    // one behind. The object refers to the request's files and media store and must not outlive
    // the request.
    GatePhotos(const ApiRequest& req, qint64 guardId)
        : m_media(req.context().media)
        , m_prefix(QString::number(guardId))
    {
        m_files = { checkedPicture(req, QStringLiteral("Id")), checkedPicture(req, QStringLiteral("Plates")) };
    }
    // Also runs when a Refusal or another exception leaves the handler, which is what takes the
    // pictures back if the database work fails.
    ~GatePhotos()
    {
        if (!m_kept) {
            for (const QString& name : m_names)
                m_media.removePicture(kGatePictureFolder, m_prefix, name);
        }
    }
    // A picture that was not sent leaves its name empty. If storing the second one throws, the
    // destructor removes the first, whose name is already noted.
    void store()
    {
        for (std::size_t i = 0; i < m_files.size(); ++i) {
            if (m_files[i])
                m_names[i] = m_media.storePicture(kGatePictureFolder, m_prefix, m_files[i]->content);
        }
    }
    const QString& identity() const { return m_names[0]; }
    const QString& plates() const { return m_names[1]; }
    // To be called only once the database holds the names; before that, a failure would leave
    // files that no record mentions.
    void keep() { m_kept = true; }

private:
    const MediaStore& m_media;
    QString m_prefix;
    // Index 0 is the identity and 1 the plates, here and in m_names.
    std::array<const UploadedFile*, 2> m_files {};
    std::array<QString, 2> m_names;
    bool m_kept = false;
};

// The property through which a resident's profile code reaches the association: the one it was
// issued for (0: none) when it is there, else the resident's latest property there.
std::optional<NeighborProperty> residentProperty(
    Database::Session& s, qint64 userId, qint64 issuedFor, qint64 associationId, const MediaStore& media)
{
    // Relies on Accounts::properties() listing the latest link first: the first match in the
    // association is remembered, and the search goes on only in case the property the code was
    // issued for follows. With homes 8 and 5 there and a code issued for 5, the answer is 5; with
    // a code issued for none, it is 8.
    std::optional<NeighborProperty> latest;
    for (const NeighborProperty& p : Accounts::properties(s, userId, media, Accounts::Registry::Left)) {
        if (associationOf(s, p.Id) != associationId)
            continue;
        if (p.Id == issuedFor)
            return p;
        if (!latest)
            latest = p;
    }
    return latest;
}

// The last second of the server's current day, in the form isPast() compares, so that a visit
// admitted without code is valid until midnight.
QString endOfToday()
{
    return QDateTime(ServerTime::today(), QTime(23, 59, 59)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

JsonList<VisitCodeVigilant> present(QList<VisitCodeVigilant> list)
{
    // Marked present so that a list without entries still goes out as [] and is not taken for a
    // missing field.
    JsonList<VisitCodeVigilant> out(std::move(list));
    out.setPresent(true);
    return out;
}

} // namespace

// Each handler opens its own session and settles who is asking before it touches a record. Those
// that work on the guard's association call guardScope(); those that receive the id of a code, a
// notice or a home call requireGuard() and compare associations themselves. GetUsersVigilant has a
// wider rule, since staff other than guards use it too. Refusals are thrown, so the lines after a
// check can rely on it.
void addGuardEndpoints(ApiRegistry& api)
{
    // idUser, PropertyId (the guard property), AccessCode, Scanner ("Enabled"/"Disabled").
    // Success: "IsNeighbor" with the resident of a profile code (NeighborInAsociation), or the
    // visitor code (VisitCodeVigilant). Warnning: NoValid, Expired, AlreadyValidated,
    // NotAvalibleCodes, Disabled, Unavailable.
    api.add(QStringLiteral("ValidateAccessCode"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const MediaStore& media = req.context().media;
        auto s = req.db().session();
        // Comes before the code is looked at, so a caller who is no guard gets the same refusal
        // whatever code was sent.
        const qint64 association = guardScope(req, s, userId, QStringLiteral("PropertyId"));
        // Typed codes may carry spaces or small letters: " ab12cd " is searched as "AB12CD". A
        // missing field becomes an empty text and is refused below.
        const QString code = req.value(QStringLiteral("AccessCode")).value_or(QString()).trimmed().toUpper();
        const bool scanner
            = req.value(QStringLiteral("Scanner")).value_or(QString()).trimmed() == QLatin1String("Enabled");
        if (code.isEmpty())
            throw Refusal::warning(Verdict::NoValid);

        std::optional<GateCode> live;
        // Remembers that the text matched something past its time, in either search, so that the
        // final refusal can tell Expired from NoValid.
        bool expired = false;
        {
            // The same text may belong to several codes of the association. The newest one that is
            // not past is taken, and older ones are not consulted even if that one is then
            // refused.
            Statement st
                = s.prepare("SELECT " GATE_COLUMNS " FROM access_codes c JOIN properties p ON p.id = c.property_id"
                            " WHERE c.code = ?1 AND p.association_id = ?2 AND c.deleted_at IS NULL"
                            " ORDER BY c.registered_at DESC, c.id DESC");
            st.bindAll(code, association);
            while (st.step() && !live) {
                GateCode c = readGate(s, st);
                if (isPast(c))
                    expired = true;
                else
                    live = c;
            }
        }
        // A live visitor code settles the request, by an answer or by a refusal; a resident's
        // profile code with the same text is not tried after it.
        if (live) {
            // With the scanner on, a single-entry code in "Validated" is accepted as an exit; with
            // it off, the same code answers AlreadyValidated. Party and works codes are left out,
            // because their status does not tell which guest is at the gate. Nothing is recorded
            // here: GetOutCodeUser writes the exit.
            const bool exitRoute = scanner && isInside(live->statusVigilant) && !VisitCodes::hasGuests(live->type);
            const QString refusal = refusalOf(*live, exitRoute);
            if (!refusal.isEmpty())
                throw Refusal::warning(refusal);
            const auto record = VisitCodes::code(s, live->id, media, Accounts::Registry::Included);
            if (!record)
                throw Refusal::warning(Verdict::NoValid);
            ResponseAPI reply = Envelope::success(QStringLiteral("Código válido"));
            Envelope::addJson(reply, QStringLiteral("Code"), *record);
            return reply;
        }

        // A resident's profile code.
        Statement st = s.prepare("SELECT id, COALESCE(access_code_date, ''), access_code_property_id FROM users"
                                 " WHERE access_code = ?1 ORDER BY access_code_date DESC");
        st.bind(1, code);
        // The oldest issue time still out of date. With a lifetime of 600 seconds, a code issued
        // at 09:00:00 stops working at exactly 09:10:00, because the test below includes equality.
        // A code without issue date compares as an empty text and so counts as expired.
        const QString validSince
            = ServerTime::nowUtc().addSecs(-qint64(req.context().profileCodeSeconds)).toString(Qt::ISODate);
        while (st.step()) {
            const qint64 issuedFor = st.isNull(2) ? 0 : st.integer(2); // 0: issued without property
            // Tested before the age, so that an old code of somebody with no home in this
            // association answers NoValid and not Expired.
            const auto property = residentProperty(s, st.integer(0), issuedFor, association, media);
            if (!property)
                continue;
            if (st.text(1) <= validSince) {
                expired = true;
                continue;
            }
            NeighborInAsociation neighbor;
            neighbor.Neighbor = VisitCodes::drawnProfile(s, st.integer(0), media);
            neighbor.Property = property;
            ResponseAPI reply = Envelope::success(Verdict::IsNeighbor);
            Envelope::addJson(reply, QStringLiteral("Neighbor"), neighbor);
            return reply;
        }
        // Reached when neither search gave an answer. The flag may come from a visitor code, so a
        // past visitor code reports Expired even when no resident matches.
        throw Refusal::warning(expired ? Verdict::Expired : Verdict::NoValid);
    });

    // idUser (the guard), CodeId, PlatesCar, SelectedAuthorizedPerson (the guest of a party or
    // works code, JSON object), files Id and Plates (PNG): the entry. -> "Code" as now stored.
    api.add(QStringLiteral("SaveReportAccessControl"), Access::User, [](ApiRequest& req) {
        const qint64 guardId = req.integer(QStringLiteral("idUser"));
        const qint64 codeId = req.integer(QStringLiteral("CodeId"));
        const QString plates = req.value(QStringLiteral("PlatesCar")).value_or(QString()).trimmed();
        auto s = req.db().session();
        const QList<qint64> guarded = requireGuard(s, guardId);
        const auto found = gateCode(s, codeId);
        // Unknown, deleted and foreign codes get one and the same answer, so a guard cannot tell
        // from it that a code exists elsewhere.
        if (!found || found->deleted || !guarded.contains(found->associationId))
            throw Refusal::error(kNoSuchCode);
        if (plates.isEmpty())
            throw Refusal::warning(QStringLiteral("Debes escribir un identificador de entrada"));
        // Judged anew, since time may have passed since ValidateAccessCode. The exit route is off
        // because this request records entries only: a single-entry visitor already inside is
        // refused.
        const QString refusal = refusalOf(*found, false);
        if (!refusal.isEmpty())
            throw Refusal::warning(sentence(refusal));

        // The guest entering with a party or works code: by position, as listed.
        std::optional<qint64> guestRow;
        QString guestName;
        if (VisitCodes::hasGuests(found->type)) {
            const auto sent = req.value(QStringLiteral("SelectedAuthorizedPerson"));
            if (!sent || sent->trimmed().isEmpty())
                throw Refusal::warning(QStringLiteral("Debes selecionar a una persona autorizada"));
            const auto guest = json::fromJson<AuthorizedPersonAccess>(sent->toUtf8());
            if (!guest)
                throw Refusal::warning(QStringLiteral("La persona autorizada no es válida"));
            // The Id sent is the guest's position in this code's list and not a row id, so it
            // cannot reach the guest of another code.
            Statement st = s.prepare("SELECT id, name, status FROM access_code_guests"
                                     " WHERE access_code_id = ?1 AND position = ?2");
            st.bindAll(codeId, qint64(guest->Id));
            if (!st.step())
                throw Refusal::warning(QStringLiteral("La persona autorizada no es válida"));
            if (st.text(2) == QLatin1String("Validated"))
                throw Refusal::warning(QStringLiteral("La persona autorizada ya fue validada"));
            guestRow = st.integer(0);
            // The guard may correct the name: a sent " Ana " is stored as "Ana", while a blank one
            // keeps the name on the list.
            guestName = guest->NameAuthorized.trimmed().isEmpty() ? st.text(1) : guest->NameAuthorized.trimmed();
        }

        // Placed after the refusals above, so a rejected entry writes no picture, and before the
        // transaction, which needs the names.
        GatePhotos photos(req, guardId);
        photos.store();
        // One time for the code, the guest and the trail, so that the three records of an entry
        // agree.
        const QString now = utcNow();
        // The count was read before this entry, so it still includes the guest now entering: with
        // 3 left the code becomes "CheckinOut", with 1 left it becomes "Validated".
        const QString status = VisitCodes::hasGuests(found->type) && found->remaining > 1 ? QStringLiteral("CheckinOut")
                                                                                          : QStringLiteral("Validated");
        const QString description = guestRow ? QStringLiteral("Entró %1, %2").arg(guestName, plates)
                                             : QStringLiteral("Entrada con %1").arg(plates);
        {
            // The code, the guest and the trail change in one transaction; a guest marked as
            // entered without a trail row, or the reverse, would make the history contradict the
            // count.
            Transaction tx(s);
            // Clearing get_out_date makes a permanent code that left earlier count as inside
            // again. The row keeps only the latest entry's guard, plates and pictures; earlier
            // ones remain in the trail.
            s.prepare("UPDATE access_codes SET status_vigilant = ?1, vigilant_id = ?2, vigilant_date = ?3,"
                      " image_id = ?4, image_plates = ?5, plates_car = ?6, get_out_date = NULL, checkin = checkin + 1"
                      " WHERE id = ?7")
                .bindAll(status, guardId, now, photos.identity(), photos.plates(), plates, codeId)
                .run();
            if (guestRow) {
                s.prepare(
                     "UPDATE access_code_guests SET name = ?1, status = 'Validated', date_access = ?2 WHERE id = ?3")
                    .bindAll(guestName, now, *guestRow)
                    .run();
            }
            // One row for each entry. For codes without named guests, readRemaining() counts these
            // rows, so other events must not be added here.
            s.prepare("INSERT INTO access_code_validations (access_code_id, vigilant_id, guest_id, status_vigilant,"
                      " description, image_id, image_plates, plates_car, vigilant_date)"
                      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)")
                .bindAll(
                    codeId, guardId, guestRow, status, description, photos.identity(), photos.plates(), plates, now)
                .run();
            tx.commit();
        }
        // After the commit, so that a failing commit still has the pictures removed.
        photos.keep();
        ResponseAPI reply = Envelope::success(QStringLiteral("Se ha validado el código correctamente"));
        // The entry is already stored, so a record that cannot be read back only leaves "Code" out
        // of a successful reply.
        if (const auto record = VisitCodes::code(s, codeId, req.context().media, Accounts::Registry::Included))
            Envelope::addJson(reply, QStringLiteral("Code"), *record);
        return reply;
    });

    // idUser, PropertyId -> "Codes": the association's codes used at the gate, latest first.
    api.add(QStringLiteral("GetHistoryVigilantCodes"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        auto s = req.db().session();
        const qint64 association = guardScope(req, s, userId, QStringLiteral("PropertyId"));
        ResponseAPI reply = Envelope::success(QStringLiteral("Historial de códigos"));
        Envelope::addJson(reply, QStringLiteral("Codes"),
            present(Limits::leading(VisitCodes::gateHistory(s, association, req.context().media))));
        return reply;
    });

    // idUser, PropertyId, Code (six characters, any case) -> "Codes": the association's codes of
    // that text, newest first; [] when none.
    api.add(QStringLiteral("GetVigilantCode"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        // Brought to the same form as in ValidateAccessCode. This handler gives no verdict on the
        // codes it finds and lists them as they are.
        const QString code = req.value(QStringLiteral("Code")).value_or(QString()).trimmed().toUpper();
        auto s = req.db().session();
        const qint64 association = guardScope(req, s, userId, QStringLiteral("PropertyId"));
        ResponseAPI reply = Envelope::success(QStringLiteral("Códigos"));
        Envelope::addJson(reply, QStringLiteral("Codes"),
            present(Limits::leading(VisitCodes::codesByText(s, association, code, req.context().media))));
        return reply;
    });

    // idUser (the guard), CodeId: the visitor inside left.
    api.add(QStringLiteral("GetOutCodeUser"), Access::User, [](ApiRequest& req) {
        const qint64 guardId = req.integer(QStringLiteral("idUser"));
        const qint64 codeId = req.integer(QStringLiteral("CodeId"));
        auto s = req.db().session();
        // Opened before the status is read, so that the checks and the update belong to one
        // transaction.
        Transaction tx(s);
        const QList<qint64> guarded = requireGuard(s, guardId);
        const auto found = gateCode(s, codeId);
        // Neither deletion nor expiry is tested: a visitor who entered must be able to leave even
        // if the code was deleted or ran out in the meantime.
        if (!found || !guarded.contains(found->associationId))
            throw Refusal::error(kNoSuchCode);
        if (found->statusVigilant == QLatin1String("GetOut"))
            throw Refusal::warning(QStringLiteral("Ya se registró la salida de este código"));
        // Only the empty status and values other than the two of an entry arrive here, as "GetOut"
        // has its own message above.
        if (!isInside(found->statusVigilant))
            throw Refusal::warning(QStringLiteral("El código no ha sido validado"));
        // No trail row is written, as the trail counts entries. For a party code this marks the
        // code as a whole; the next guest's entry sets the status again.
        s.prepare("UPDATE access_codes SET status_vigilant = 'GetOut', get_out_date = ?1 WHERE id = ?2")
            .bindAll(utcNow(), codeId)
            .run();
        tx.commit();
        return Envelope::success(QStringLiteral("Se ha cambiado el estatus del código"));
    });

    // idUser (the guard), AssociationId -> "listUsers": the residents with their homes (only
    // UserNeighbor and Property filled), by name; the guard properties are no homes.
    api.add(QStringLiteral("GetUsersVigilant"), Access::User, [](ApiRequest& req) {
        const qint64 guardId = req.integer(QStringLiteral("idUser"));
        const qint64 association = req.integer(QStringLiteral("AssociationId"));
        const MediaStore& media = req.context().media;
        auto s = req.db().session();
        // The guard station lists them for a visit; the comment box, to write to one of them.
        const bool guard = guardedAssociations(s, guardId).contains(association);
        // The payments' staff ("Administrador", "Finanzas") pick the resident whose payments they keep.
        if (!guard && !CommentBox::mayMessageResidents(s, guardId, association)
            && !Payments::isStaffOf(s, guardId, association))
            throw Refusal::error(kNotGuard);
        // One pair for each link, so a resident with two homes in the association is listed twice,
        // once with each. The pairs are gathered first, and the profiles are read once this query
        // is finished.
        QList<std::pair<qint64, qint64>> links;
        {
            // The role is tested on the link: a guard who also has a home here is still listed
            // with that home.
            Statement st = s.prepare("SELECT up.user_id, up.property_id FROM user_properties up"
                                     " JOIN properties p ON p.id = up.property_id JOIN users u ON u.id = up.user_id"
                                     " WHERE p.association_id = ?1 AND NOT EXISTS (SELECT 1 FROM json_each(up.roles)"
                                     " WHERE json_each.value = 'Vigilancia')"
                                     " ORDER BY u.name, u.last_name, p.street, p.num_ext, up.id");
            st.bind(1, association);
            while (st.step())
                links.append({ st.integer(0), st.integer(1) });
        }
        QList<VisitCodeVigilant> list;
        for (const auto& [userId, propertyId] : links) {
            VisitCodeVigilant entry;
            entry.UserNeighbor = VisitCodes::drawnProfile(s, userId, media);
            // The query gives only the property's id; the full record is taken from the resident's
            // own list. Property stays unset when that list does not hold it.
            for (const NeighborProperty& p : Accounts::properties(s, userId, media, Accounts::Registry::Left)) {
                if (p.Id == propertyId)
                    entry.Property = p;
            }
            // A neighbour's standing in dues is for the gate, not for other neighbours.
            if (!guard && entry.Property)
                entry.Property->FinancialStatus.clear();
            list.append(std::move(entry));
        }
        ResponseAPI reply = Envelope::success(QStringLiteral("Residentes"));
        Envelope::addJson(reply, QStringLiteral("listUsers"), present(std::move(list)));
        return reply;
    });

    // PlatesCar, Type ("Personal", "Servicio", "Entrega"), Description, idUser (the resident
    // visited), idProperty (the resident's home), files Id and Plates: a visit admitted without
    // code, registered by the guard of the token. -> "Code".
    api.add(QStringLiteral("SaveNewVisit"), Access::OnBehalf, [](ApiRequest& req) {
        // The guard is taken from the token, because idUser names the resident being visited in
        // this request.
        const qint64 guardId = req.user()->id;
        const qint64 residentId = req.integer(QStringLiteral("idUser"));
        const qint64 propertyId = req.integer(QStringLiteral("idProperty"));
        const QString plates = req.value(QStringLiteral("PlatesCar")).value_or(QString()).trimmed();
        const QString type = req.value(QStringLiteral("Type")).value_or(QString()).trimmed();
        const QString description = req.value(QStringLiteral("Description")).value_or(QString()).trimmed();
        auto s = req.db().session();
        const QList<qint64> guarded = requireGuard(s, guardId);
        // Three conditions share one answer: the resident must be linked to the home, the home
        // must lie in an association this guard serves, and the link must not be that of the guard
        // station itself.
        if (!Accounts::isLinked(s, residentId, propertyId) || !guarded.contains(associationOf(s, propertyId))
            || isGuardAt(s, residentId, propertyId))
            throw Refusal::error(QStringLiteral("La propiedad no pertenece al usuario"));
        if (plates.isEmpty() || type.isEmpty() || description.isEmpty())
            throw Refusal::warning(QStringLiteral("Debes proporcionar toda la información de la visita"));
        // Compared letter by letter, capitals included: "entrega" is refused.
        if (type != QLatin1String("Personal") && type != QLatin1String("Servicio") && type != QLatin1String("Entrega"))
            throw Refusal::warning(QStringLiteral("El tipo de visita no es válido"));
        {
            Statement st = s.prepare("SELECT status_visit FROM properties WHERE id = ?1");
            st.bind(1, propertyId);
            // No code exists yet for refusalOf() to judge, so the rule on the home's availability
            // is applied here directly, with the same sentence.
            if (st.step() && st.text(0) != QLatin1String("Disponible"))
                throw Refusal::warning(sentence(Verdict::Unavailable));
        }
        // As with an entry by code, pictures are stored only after the last refusal and are kept
        // only after the commit.
        GatePhotos photos(req, guardId);
        photos.store();
        const QString now = utcNow();
        const QString trail = QStringLiteral("Entrada sin código con %1").arg(plates);
        qint64 codeId = 0;
        {
            Transaction tx(s);
            // Drawn inside the transaction that inserts it, so that finding a free code and taking
            // it belong together.
            const QString code = AccessCodes::freeCode(s, req.context().profileCodeSeconds);
            // The visit gets an ordinary code that starts as already entered, with one check-in,
            // so GetOutCodeUser can record its exit. Eleven values fill the row because two are
            // used twice: ?4 is the guard as creator and as gatekeeper, ?8 the time of entry and
            // of registration.
            s.prepare("INSERT INTO access_codes (code, user_id, property_id, created_by, type, description, validity,"
                      " status_vigilant, vigilant_id, vigilant_date, image_id, image_plates, plates_car, checkin,"
                      " registered_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 'Validated', ?4, ?8, ?9, ?10, ?11, 1, ?8)")
                .bindAll(code, residentId, propertyId, guardId, type, description, endOfToday(), now, photos.identity(),
                    photos.plates(), plates)
                .run();
            // Has to be read before the trail row is inserted, since that insert would replace the
            // last id.
            codeId = s.lastInsertId();
            s.prepare(
                 "INSERT INTO access_code_validations (access_code_id, vigilant_id, status_vigilant, description,"
                 " image_id, image_plates, plates_car, vigilant_date) VALUES (?1, ?2, 'Validated', ?3, ?4, ?5, ?6, ?7)")
                .bindAll(codeId, guardId, trail, photos.identity(), photos.plates(), plates, now)
                .run();
            tx.commit();
        }
        photos.keep();
        ResponseAPI reply = Envelope::success(QStringLiteral("Se ha registrado la visita correctamente"));
        if (const auto record = VisitCodes::code(s, codeId, req.context().media, Accounts::Registry::Included))
            Envelope::addJson(reply, QStringLiteral("Code"), *record);
        return reply;
    });

    // idUser, PropertyId -> "Advices": the association's delivery notices of today, newest first.
    api.add(QStringLiteral("GetAdvicesAccess"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        auto s = req.db().session();
        const qint64 association = guardScope(req, s, userId, QStringLiteral("PropertyId"));
        ResponseAPI reply = Envelope::success(QStringLiteral("Avisos de entrega"));
        // The current wall-clock time is passed along so that notices can be compared with their
        // validity in the same terms as codes are.
        Envelope::addJson(reply, QStringLiteral("Advices"),
            present(Limits::leading(
                VisitCodes::pendingNotices(s, association, AccessCodes::wallClockNow(), req.context().media))));
        return reply;
    });

    // idUser (the guard), PlatesCar (may be empty), IdAccess (the notice), files Id and Plates:
    // the delivery arrived. -> "Advice".
    api.add(QStringLiteral("SaveReportAdviceAccess"), Access::User, [](ApiRequest& req) {
        const qint64 guardId = req.integer(QStringLiteral("idUser"));
        const qint64 noticeId = req.integer(QStringLiteral("IdAccess"));
        // Unlike the plates of an entry by code, these may stay empty, and no check follows.
        const QString plates = req.value(QStringLiteral("PlatesCar")).value_or(QString()).trimmed();
        auto s = req.db().session();
        const QList<qint64> guarded = requireGuard(s, guardId);
        QString status;
        QString validity;
        {
            Statement st = s.prepare("SELECT n.status_vigilant, n.validity, p.association_id FROM delivery_notices n"
                                     " JOIN properties p ON p.id = n.property_id WHERE n.id = ?1");
            st.bind(1, noticeId);
            // An unknown notice and one of an association the guard does not serve are refused
            // alike.
            if (!st.step() || !guarded.contains(st.integer(2)))
                throw Refusal::error(kNoSuchNotice);
            status = st.text(0);
            validity = st.text(1);
        }
        // An empty status means the delivery is still expected. This early test spares storing
        // pictures for a notice already handled; the update below repeats it.
        if (!status.isEmpty())
            throw Refusal::warning(QStringLiteral("El aviso de entrega ya fue validado"));
        if (validity < AccessCodes::wallClockNow())
            throw Refusal::warning(QStringLiteral("El aviso de entrega ya expiró"));
        GatePhotos photos(req, guardId);
        photos.store();
        // The condition on the status decides between two guards who report the same delivery at
        // once: both may pass the test above, but only the first update finds the row still empty.
        // A single statement needs no transaction around it.
        s.prepare("UPDATE delivery_notices SET status_vigilant = 'Validated', vigilant_id = ?1, vigilant_date = ?2,"
                  " image_id = ?3, image_plates = ?4, plates_car = ?5 WHERE id = ?6 AND status_vigilant = ''")
            .bindAll(guardId, utcNow(), photos.identity(), photos.plates(), plates, noticeId)
            .run();
        // No row changed means that somebody else was faster. The refusal leaves the handler
        // before keep(), so this guard's pictures are removed again and the stored ones remain.
        if (s.changes() == 0)
            throw Refusal::warning(QStringLiteral("El aviso de entrega ya fue validado"));
        photos.keep();
        ResponseAPI reply = Envelope::success(QStringLiteral("Se ha validado la entrega correctamente"));
        if (const auto record = VisitCodes::notice(s, noticeId, req.context().media, Accounts::Registry::Included))
            Envelope::addJson(reply, QStringLiteral("Advice"), *record);
        return reply;
    });
}

} // namespace velmora::devserver
