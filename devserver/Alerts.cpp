/*
 * Reads alerts and their places into the client's records and works out how a user stands in an
 * association. The lists collect ids first and then build their records through alert() or
 * place(), so a list and a single lookup give the same record. An alert is put together from its
 * row and further queries for the place, the raiser, the home and the pictures. Nothing here
 * writes or refuses: callers must check standing() first and pass on whether the viewer is a
 * guard.
 */
#include "Alerts.h"

#include "Accounts.h"
#include "VisitCodes.h"

#include "json/Json.h"

namespace velmora::devserver::Alerts {

namespace {

// readAlert takes these columns by number, 0 to 12, so a change in the order or the count here
// must be made there too.
#define ALERT_COLUMNS                                                                                                  \
    "a.id, a.emergency, a.type, a.description, a.registered_at, a.place_id, a.status, a.user_id, a.property_id,"       \
    " COALESCE(a.report_date, ''), a.report, a.latitude, a.longuitude"

// Text that cannot be read gives an invalid QDateTime. This is the normal case for the report date
// of an unattended alert, where the query turns NULL into an empty text.
QDateTime wallClock(const QString& text)
{
    return json::parseDateTime(text).value_or(QDateTime());
}

bool acknowledged(Database::Session& s, qint64 alertId, qint64 userId)
{
    Statement st = s.prepare("SELECT 1 FROM vigilant_alert_acknowledgements WHERE alert_id = ?1 AND user_id = ?2");
    st.bindAll(alertId, userId);
    return st.step();
}

JsonList<QString> picturesOf(Database::Session& s, qint64 alertId, const MediaStore& media)
{
    JsonList<QString> list;
    Statement st = s.prepare("SELECT image FROM vigilant_alert_images WHERE alert_id = ?1 ORDER BY position");
    st.bind(1, alertId);
    while (st.step())
        list.append(media.address(st.text(0)));
    list.setPresent(true);
    return list;
}

// Looks among the raiser's present homes, not in the properties table. If the raiser is no longer
// linked to the property, the alert comes without a home.
std::optional<NeighborProperty> homeOf(Database::Session& s, qint64 userId, qint64 propertyId, const MediaStore& media)
{
    for (NeighborProperty& p : Accounts::properties(s, userId, media, Accounts::Registry::Left)) {
        if (p.Id == propertyId)
            return VisitCodes::drawnHome(std::move(p));
    }
    return std::nullopt;
}

VigilantAlert readAlert(Database::Session& s, Statement& st, qint64 viewerId, bool guard, const MediaStore& media)
{
    VigilantAlert a;
    a.Id = int(st.integer(0));
    a.Emergency = st.text(1);
    a.Type = st.text(2);
    a.Description = st.text(3);
    a.RegisterDate = wallClock(st.text(4));
    const qint64 placeId = st.integer(5);
    a.Status = st.text(6);
    const qint64 raiser = st.integer(7);
    const qint64 property = st.integer(8);
    a.ReportDate = wallClock(st.text(9));
    a.Report = st.text(10);
    a.Latitude = st.text(11);
    a.Longuitude = st.text(12);
    a.Place = place(s, placeId, media);
    a.UserNeighbor = VisitCodes::drawnProfile(s, raiser, media);
    a.Property = homeOf(s, raiser, property, media);
    a.Images = picturesOf(s, a.Id, media);
    // With an active alert raised by user 7, View is true for 7, false for resident 8 until 8
    // acknowledges it, and false for a guard even if he has an acknowledgement stored. Once the
    // status is Done it is true for all of them.
    a.View = a.Status == QLatin1String("Done") || (!guard && (raiser == viewerId || acknowledged(s, a.Id, viewerId)));
    return a;
}

// Expects a bound statement whose first column is the alert's id, and keeps the order of its rows.
// An id whose alert is gone by the time it is read is left out.
QList<VigilantAlert> readAlerts(
    Database::Session& s, Statement& st, qint64 viewerId, bool guard, const MediaStore& media)
{
    // The rows first: reading an alert runs statements of its own.
    QList<qint64> ids;
    while (st.step())
        ids.append(st.integer(0));
    QList<VigilantAlert> list;
    for (qint64 id : ids) {
        if (auto a = alert(s, id, viewerId, guard, media))
            list.append(std::move(*a));
    }
    return list;
}

} // namespace

// MAX folds the user's homes in the association into one value: homes giving 0 and 1 yield 1, a
// guard. Without a linked home the aggregate still returns a row, but it holds NULL, so the NULL
// test and not step() is what finds an outsider.
Standing standing(Database::Session& s, qint64 userId, qint64 associationId)
{
    Statement st
        = s.prepare("SELECT MAX(EXISTS (SELECT 1 FROM json_each(up.roles) WHERE json_each.value = 'Vigilancia'))"
                    " FROM user_properties up JOIN properties p ON p.id = up.property_id"
                    " WHERE up.user_id = ?1 AND p.association_id = ?2");
    st.bindAll(userId, associationId);
    if (!st.step() || st.isNull(0))
        return Standing::None;
    return st.integer(0) ? Standing::Guard : Standing::Resident;
}

std::optional<VigilantinPlace> place(Database::Session& s, qint64 placeId, const MediaStore& media)
{
    Statement st = s.prepare("SELECT id, name, type, image FROM vigilant_places WHERE id = ?1");
    st.bind(1, placeId);
    if (!st.step())
        return std::nullopt;
    VigilantinPlace p;
    p.Id = int(st.integer(0));
    p.Name = st.text(1);
    p.Type = st.text(2);
    // A built-in picture is named by its key; any other place's picture is an address.
    p.Image = p.Type == QLatin1String("Default") ? st.text(3) : media.address(st.text(3));
    return p;
}

// Answers 0 when there is no such place.
qint64 placeAssociation(Database::Session& s, qint64 placeId)
{
    Statement st = s.prepare("SELECT association_id FROM vigilant_places WHERE id = ?1");
    st.bind(1, placeId);
    return st.step() ? st.integer(0) : 0;
}

QList<VigilantinPlace> places(Database::Session& s, qint64 associationId, const MediaStore& media)
{
    // The ids are gathered in a block of their own, so this statement is finished before place()
    // runs its own for each id.
    QList<qint64> ids;
    {
        Statement st = s.prepare("SELECT id FROM vigilant_places WHERE association_id = ?1 ORDER BY position, id");
        st.bind(1, associationId);
        while (st.step())
            ids.append(st.integer(0));
    }
    QList<VigilantinPlace> list;
    for (qint64 id : ids) {
        if (auto p = place(s, id, media))
            list.append(std::move(*p));
    }
    return list;
}

qint64 alertAssociation(Database::Session& s, qint64 alertId)
{
    Statement st = s.prepare("SELECT association_id FROM vigilant_alerts WHERE id = ?1");
    st.bind(1, alertId);
    return st.step() ? st.integer(0) : 0;
}

std::optional<VigilantAlert> alert(
    Database::Session& s, qint64 alertId, qint64 viewerId, bool guard, const MediaStore& media)
{
    Statement st = s.prepare("SELECT " ALERT_COLUMNS " FROM vigilant_alerts a WHERE a.id = ?1");
    st.bind(1, alertId);
    if (!st.step())
        return std::nullopt;
    return readAlert(s, st, viewerId, guard, media);
}

QList<VigilantAlert> activeAlerts(Database::Session& s, qint64 associationId, const QString& type, qint64 viewerId,
    bool guard, const MediaStore& media)
{
    // The id settles the order of alerts registered at the same moment, so it does not vary
    // between calls.
    Statement st = s.prepare("SELECT id FROM vigilant_alerts WHERE association_id = ?1 AND type = ?2"
                             " AND status = 'Active' ORDER BY registered_at DESC, id DESC");
    st.bindAll(associationId, type);
    return readAlerts(s, st, viewerId, guard, media);
}

QList<VigilantAlert> history(Database::Session& s, qint64 associationId, const QString& type, qint64 viewerId,
    bool guard, const MediaStore& media)
{
    Statement st = s.prepare("SELECT id FROM vigilant_alerts WHERE association_id = ?1 AND type = ?2"
                             " ORDER BY registered_at DESC, id DESC LIMIT 200");
    st.bindAll(associationId, type);
    return readAlerts(s, st, viewerId, guard, media);
}

// A user linked to three homes of the association appears once and so is told once. The raiser is
// left out by user id, so others linked to the same home are still told.
QList<qint64> audience(Database::Session& s, qint64 associationId, qint64 raiserId)
{
    Statement st
        = s.prepare("SELECT DISTINCT up.user_id FROM user_properties up JOIN properties p ON p.id = up.property_id"
                    " WHERE p.association_id = ?1 AND up.user_id <> ?2 ORDER BY up.user_id");
    st.bindAll(associationId, raiserId);
    QList<qint64> users;
    while (st.step())
        users.append(st.integer(0));
    return users;
}

} // namespace velmora::devserver::Alerts
