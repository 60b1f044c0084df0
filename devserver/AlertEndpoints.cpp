// Emergency alerts of the neighbour watch and SOS: the places, the active alerts, raising an
// alert (which tells the association's other phones by push), the reports that attend and
// acknowledge alerts, and the history.

#include "AccessCodes.h"
#include "Alerts.h"
#include "ApiRegistry.h"
#include "Endpoints.h"
#include "Envelope.h"
#include "Limits.h"
#include "Media.h"
#include "PushStore.h"
#include "Schema.h"
#include "ServerContext.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace velmora::devserver {

namespace {

const QString kNotMember = QStringLiteral("No perteneces a esta asociación");
const QString kNoSuchAlert = QStringLiteral("La alerta no existe");
const QString kGuardCannotRaise = QStringLiteral("La caseta de vigilancia no puede levantar alertas");

// The mark is set whatever the length, so an association without places or alerts still answers
// with a list that is marked present and has no items.
template <class T> JsonList<T> present(QList<T> list)
{
    JsonList<T> out(std::move(list));
    out.setPresent(true);
    return out;
}

// The association a request names, where the caller must stand; returns the standing.
Alerts::Standing requireMember(Database::Session& s, qint64 userId, qint64 associationId)
{
    // None covers an association the caller has no home in as well as an id that no association
    // has, so both get the same refusal.
    const Alerts::Standing standing = Alerts::standing(s, userId, associationId);
    if (standing == Alerts::Standing::None)
        throw Refusal::error(kNotMember);
    return standing;
}

// Reads the alert type and compares it exactly, case included: "sos" passes and "SOS" is refused.
// A missing field becomes an empty text and is refused as well, so callers can use the result in a
// query or a branch without another check.
QString requireType(const ApiRequest& req)
{
    const QString type = req.value(QStringLiteral("Type")).value_or(QString()).trimmed();
    if (type != Alerts::kNeighbourWatch && type != Alerts::kSos)
        throw Refusal::warning(QStringLiteral("El tipo de alerta no es válido"));
    return type;
}

// Answers 0 when no property has that id.
qint64 associationOfProperty(Database::Session& s, qint64 propertyId)
{
    Statement st = s.prepare("SELECT association_id FROM properties WHERE id = ?1");
    st.bind(1, propertyId);
    return st.step() ? st.integer(0) : 0;
}

bool isKnownNeighbourWatchEmergency(const QString& emergency)
{
    for (const char* known : Alerts::kNeighbourWatchEmergencies) {
        if (emergency == QLatin1String(known))
            return true;
    }
    return false;
}

// A coordinate as the client sends it: a decimal number within the bound.
bool isCoordinate(const QString& text, double bound)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // An empty text or a decimal comma such as "19,4" fails the conversion. "nan" converts but
    // fails both comparisons, and "inf" exceeds the bound, so neither gets through. The bounds
    // themselves are accepted.
    return ok && value >= -bound && value <= bound;
}

// The alert's pictures, checked, then stored under names of the server's choosing; removed
// again when the request fails after storing them.
class AlertPictures {
public:
    // Only checks and collects; nothing is written until store(). A refusal thrown here therefore
    // leaves nothing to remove, which matters because the destructor does not run for a
    // constructor that throws. Files under other field names are passed over and do not count. The
    // list keeps pointers and not copies, so the uploaded files must outlive this object.
    AlertPictures(const ApiRequest& req, qint64 userId)
        : m_media(req.context().media)
        , m_prefix(QString::number(userId))
    {
        for (const UploadedFile& file : req.form().files) {
            if (file.field.compare(QLatin1String("sos"), Qt::CaseInsensitive) != 0)
                continue;
            if (!isAcceptablePng(file.content))
                throw Refusal::warning(QStringLiteral("La imagen no es válida"));
            m_files.append(&file);
        }
        // Ten pictures pass and the eleventh refuses the whole alert; none are dropped silently.
        if (m_files.size() > Alerts::kMaxPictures)
            throw Refusal::warning(QStringLiteral("Una alerta lleva a lo más %1 imágenes").arg(Alerts::kMaxPictures));
    }
    // Runs on each way out of the request, including a thrown refusal. Without keep() it takes
    // back what store() wrote, so a failed alert leaves no picture that no row names.
    ~AlertPictures()
    {
        if (m_kept)
            return;
        for (const QString& name : m_names)
            m_media.removePicture(Alerts::kPictureFolder, m_prefix, name);
    }
    const QStringList& store()
    {
        // The names are noted one by one as the pictures are stored. If the third one throws, the
        // first two are already in the list and the destructor removes them.
        for (const UploadedFile* file : m_files)
            m_names.append(m_media.storePicture(Alerts::kPictureFolder, m_prefix, file->content));
        return m_names;
    }
    void keep() { m_kept = true; }

private:
    const MediaStore& m_media;
    QString m_prefix;
    QList<const UploadedFile*> m_files;
    QStringList m_names;
    bool m_kept = false;
};

// What the raiser sent, checked in order.
struct NewAlert {
    QString type;
    QString emergency;
    qint64 placeId = 0;
    QString description;
    QString lat;
    QString lon;
};

// Builds the alert from the form and throws at the first value that does not pass, without
// touching the database. The type comes first because it decides which of the other rules apply.
NewAlert readNewAlert(const ApiRequest& req)
{
    NewAlert a;
    a.type = requireType(req);
    a.emergency = req.value(QStringLiteral("Emergency")).value_or(QString()).trimmed();
    a.placeId = req.integer(QStringLiteral("IdPlace"));
    a.description = req.value(QStringLiteral("Description")).value_or(QString()).trimmed();
    a.lat = req.value(QStringLiteral("Lat")).value_or(QString()).trimmed();
    a.lon = req.value(QStringLiteral("Lon")).value_or(QString()).trimmed();
    if (a.type == Alerts::kNeighbourWatch) {
        // The neighbour watch needs a description and one of the fixed emergencies. An SOS needs
        // only some text as its emergency and may go without a description.
        if (a.emergency.isEmpty() || a.description.isEmpty())
            throw Refusal::warning(QStringLiteral("Debes ingresar los datos de la emergencia"));
        if (!isKnownNeighbourWatchEmergency(a.emergency))
            throw Refusal::warning(QStringLiteral("La emergencia no es válida"));
    } else if (a.emergency.isEmpty()) {
        throw Refusal::warning(QStringLiteral("Selecciona la emergencia"));
    }
    // The limits are inclusive and count UTF-16 units after trimming: an emergency of 100 passes
    // and one of 101 does not.
    if (a.emergency.size() > 100 || a.description.size() > 2000)
        throw Refusal::warning(QStringLiteral("El texto de la alerta es demasiado largo"));
    // "Lat" holds the longitude and "Lon" the latitude.
    if (!isCoordinate(a.lat, 180) || !isCoordinate(a.lon, 90))
        throw Refusal::warning(QStringLiteral("La ubicación no es válida"));
    return a;
}

// Tells the association's other phones; the banner opens the alert's screen.
void notifyAudience(Database& db, const QList<qint64>& users, const NewAlert& alert, const QString& placeName)
{
    const bool sos = alert.type == Alerts::kSos;
    QJsonObject data { { QStringLiteral("TypeNotification"),
        sos ? QStringLiteral("sos") : QStringLiteral("Vigilant") } };
    PushMessage message;
    message.title = sos ? QStringLiteral("S.O.S") : QStringLiteral("Vecino vigilante");
    message.body = alert.emergency + QStringLiteral(" en ") + placeName;
    message.dataJson = QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact));
    // One message serves all users and only its user id changes between rounds. The alert is
    // already committed by now, so the result of queueing for one user does not decide whether the
    // next one is queued.
    for (qint64 user : users) {
        message.userId = user;
        QString error;
        PushStore::queue(db, message, &error);
    }
}

// Adds one to the alert's counter on the dashboard row of the association's properties, the
// raiser's home included; a property without such a row is left alone. There are two whole
// statements because a column name cannot be a bound parameter. It must run in the transaction
// that inserts the alert, or the totals and the alerts could drift apart.
void countOnDashboards(Database::Session& s, qint64 associationId, const QString& type)
{
    const char* sql = type == Alerts::kSos
        ? "UPDATE dashboard_totals SET sos = sos + 1, updated_at = ?2"
          " WHERE property_id IN (SELECT id FROM properties WHERE association_id = ?1)"
        : "UPDATE dashboard_totals SET vigilant = vigilant + 1, updated_at = ?2"
          " WHERE property_id IN (SELECT id FROM properties WHERE association_id = ?1)";
    s.prepare(sql).bindAll(associationId, utcNow()).run();
}

} // namespace

// Registers the handlers with Access::User, so the registry has matched idUser to the token's user
// before they run. That says nothing about the association or property a request names: the
// handlers check those themselves before they read or write.
void addAlertEndpoints(ApiRegistry& api)
{
    // idUser, AssociationId -> "listPlaces": where alerts can be raised.
    api.add(QStringLiteral("GetPlaceVigilant"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const qint64 association = req.integer(QStringLiteral("AssociationId"));
        auto s = req.db().session();
        requireMember(s, userId, association);
        ResponseAPI reply = Envelope::success(QStringLiteral("Lugares"));
        Envelope::addJson(
            reply, QStringLiteral("listPlaces"), present(Alerts::places(s, association, req.context().media)));
        return reply;
    });

    // idUser, AssociationId, Type -> "listAlert": the active alerts of that type, newest first.
    api.add(QStringLiteral("GetActiveAlert"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const qint64 association = req.integer(QStringLiteral("AssociationId"));
        const QString type = requireType(req);
        auto s = req.db().session();
        // The standing does two jobs: it refuses outsiders, and it tells the reader whether the
        // viewer is a guard, which changes View on the alerts.
        const bool guard = requireMember(s, userId, association) == Alerts::Standing::Guard;
        ResponseAPI reply = Envelope::success(QStringLiteral("Alertas activas"));
        Envelope::addJson(reply, QStringLiteral("listAlert"),
            present(Limits::leading(Alerts::activeAlerts(s, association, type, userId, guard, req.context().media))));
        return reply;
    });

    // idUser, AssociationId, Type -> "listAlert": every alert of that type, newest first.
    api.add(QStringLiteral("GetAlertHistory"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const qint64 association = req.integer(QStringLiteral("AssociationId"));
        const QString type = requireType(req);
        auto s = req.db().session();
        const bool guard = requireMember(s, userId, association) == Alerts::Standing::Guard;
        ResponseAPI reply = Envelope::success(QStringLiteral("Historial de alertas"));
        // The query behind history() stops at 200 rows, so Limits::leading never gets more than
        // that.
        Envelope::addJson(reply, QStringLiteral("listAlert"),
            present(Limits::leading(Alerts::history(s, association, type, userId, guard, req.context().media))));
        return reply;
    });

    // idUser, PropertyId, Type, Emergency, IdPlace, Description, Lat (longitude), Lon
    // (latitude), files "sos": a resident raises an alert at a place of the home's association.
    api.add(QStringLiteral("CreateVigilantAlert"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const NewAlert alert = readNewAlert(req);
        // Declared outside the session's block so that it is destroyed after the session and the
        // transaction when something below throws.
        AlertPictures pictures(req, userId);
        // These two carry what the notification needs out of the block. The session has ended by
        // the time the messages are queued, and queueing is given the Database and not this
        // session.
        QList<qint64> audience;
        QString placeName;
        {
            auto s = req.db().session();
            const qint64 propertyId = requireLinkedProperty(req, s, userId, QStringLiteral("PropertyId"));
            // The association is derived from the caller's home and is not taken from the request,
            // so the alert and its audience belong to where that home is.
            const qint64 association = associationOfProperty(s, propertyId);
            // The standing holds for the whole association: a user with the guard role on one
            // property there is refused even when naming another of his homes.
            if (Alerts::standing(s, userId, association) == Alerts::Standing::Guard)
                throw Refusal::error(kGuardCannotRaise);
            const auto place = Alerts::place(s, alert.placeId, req.context().media);
            // A place of another association gets the same answer as one that does not exist.
            if (!place || Alerts::placeAssociation(s, alert.placeId) != association)
                throw Refusal::error(QStringLiteral("El lugar no existe"));
            placeName = place->Name;
            // The files are written before the transaction opens, so it does not stay open while
            // they are stored. A refusal by the daily limit after this point still removes them
            // through the destructor.
            const QStringList stored = pictures.store();
            Transaction tx(s);
            // The count and the insert share one transaction. The window is measured with the wall
            // clock because registered_at is written with it; a UTC bound would shift the 24 hours
            // by the zone's offset.
            Limits::requireBelowInDay(s,
                "SELECT COUNT(*) FROM vigilant_alerts WHERE user_id = ?1 AND registered_at > ?2", userId,
                Limits::kAlertsPerDay,
                QStringLiteral("Ya enviaste %1 alertas en las últimas 24 horas, el máximo permitido")
                    .arg(Limits::kAlertsPerDay),
                Limits::wallClockDayAgo());
            // The coordinates keep the names they came with, so the latitude column holds the
            // longitude; readAlert returns them the same way. The status is not given here and
            // takes the column's default.
            s.prepare(
                 "INSERT INTO vigilant_alerts (association_id, user_id, property_id, place_id, type, emergency,"
                 " description, latitude, longuitude, registered_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)")
                .bindAll(association, userId, propertyId, alert.placeId, alert.type, alert.emergency, alert.description,
                    alert.lat, alert.lon, AccessCodes::wallClockNow())
                .run();
            // Must be read before the picture rows go in, since their inserts would replace it.
            const qint64 alertId = s.lastInsertId();
            // Positions start at 1 and follow the upload order; reading the pictures sorts by
            // them.
            for (int i = 0; i < stored.size(); ++i)
                s.prepare("INSERT INTO vigilant_alert_images (alert_id, position, image) VALUES (?1, ?2, ?3)")
                    .bindAll(alertId, i + 1, stored.at(i))
                    .run();
            countOnDashboards(s, association, alert.type);
            tx.commit();
            // Only once the commit has succeeded. If it throws, the files must go, because no row
            // will name them.
            pictures.keep();
            audience = Alerts::audience(s, association, userId);
        }
        notifyAudience(req.db(), audience, alert, placeName);
        return Envelope::success(QStringLiteral("Se ha enviado la alerta"));
    });

    // idUser, PropertyId, IdVigilantAlert, Report: the guard station attends the alert (it is
    // done); a resident acknowledges it ("Enterado", or the words typed on the SOS screen).
    api.add(QStringLiteral("SaveReportVigilantAlert"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const qint64 alertId = req.integer(QStringLiteral("IdVigilantAlert"));
        const QString report = req.value(QStringLiteral("Report")).value_or(QString()).trimmed();
        auto s = req.db().session();
        // Only the check matters here. The caller's rights over the alert come from the alert's
        // own association below.
        requireLinkedProperty(req, s, userId, QStringLiteral("PropertyId"));
        // An unknown alert gives 0 and thus no standing. It is answered like an alert of a foreign
        // association, so the reply does not reveal which ids exist.
        const qint64 association = Alerts::alertAssociation(s, alertId);
        const Alerts::Standing standing
            = association ? Alerts::standing(s, userId, association) : Alerts::Standing::None;
        if (standing == Alerts::Standing::None)
            throw Refusal::error(kNoSuchAlert);
        if (report.isEmpty())
            throw Refusal::warning(QStringLiteral("Debes escribir el contenido del reporte"));
        if (report.size() > 2000)
            throw Refusal::warning(QStringLiteral("El reporte es demasiado largo"));
        if (standing == Alerts::Standing::Guard) {
            // The condition on the status makes check and change one statement. When two guards
            // report on the same alert, the second update finds no active row and the first report
            // stays.
            s.prepare("UPDATE vigilant_alerts SET status = 'Done', report = ?1, reported_by = ?2, report_date = ?3"
                      " WHERE id = ?4 AND status = 'Active'")
                .bindAll(report, userId, AccessCodes::wallClockNow(), alertId)
                .run();
            // Counts the rows of the update just run, so no other writing statement may come
            // between them.
            if (s.changes() == 0)
                throw Refusal::warning(QStringLiteral("La alerta ya fue atendida"));
            return Envelope::success(QStringLiteral("Se ha atendido la alerta"));
        }
        // A resident has one acknowledgement per alert: sending another replaces the text and the
        // time. The alert's status is not touched, so it stays active for the others until a guard
        // attends it.
        s.prepare("INSERT INTO vigilant_alert_acknowledgements (alert_id, user_id, report, acknowledged_at)"
                  " VALUES (?1, ?2, ?3, ?4) ON CONFLICT (alert_id, user_id) DO UPDATE SET report = excluded.report,"
                  " acknowledged_at = excluded.acknowledged_at")
            .bindAll(alertId, userId, report, utcNow())
            .run();
        return Envelope::success(QStringLiteral("Se ha registrado tu estatus en la alerta"));
    });
}

} // namespace velmora::devserver
