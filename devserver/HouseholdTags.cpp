// The access tags of a household's vehicles and the association's switch for a property's tags.

#include "Household.h"

#include "Schema.h"

namespace velmora::devserver::Household {

namespace {

// "Automóvil, Blanco, 2021": what the vehicle's record says beyond brand, model and plates.
QString carInfo(const QString& type, const QString& color, int year)
{
    // Blank parts are left out before joining, so no stray comma appears: type "Automóvil", a
    // blank color and year 2021 give "Automóvil, 2021", and three missing values give an empty
    // string.
    QStringList parts;
    for (const QString& part : { type.trimmed(), color.trimmed() }) {
        if (!part.isEmpty())
            parts.append(part);
    }
    if (year > 0)
        parts.append(QString::number(year));
    return parts.join(QStringLiteral(", "));
}

// Empty text and text that does not parse both end as an invalid QDateTime, so one bad date does
// not stop the listing.
QDateTime stamp(const QString& text)
{
    return text.isEmpty() ? QDateTime() : json::parseDateTime(text).value_or(QDateTime());
}

// The update passed in must use ?1 for the tag and ?2 for the property, the reverse of this
// function's own parameter order. The result is true only when exactly one row changed, so an
// unknown tag or one of another property gives false.
bool flip(Database::Session& s, const char* update, qint64 propertyId, qint64 tagId)
{
    s.prepare(update).bindAll(tagId, propertyId).run();
    return s.changes() == 1;
}

} // namespace

QList<TagPropertyMobile> tags(Database::Session& s, qint64 propertyId)
{
    // The LEFT JOIN keeps the tags of a property that has no switch row, and COALESCE then reports
    // 'Enabled'. The loop below reads columns by position, so a change to this list must be
    // matched there.
    Statement st = s.prepare(
        "SELECT t.id, t.code, t.reference, t.status, COALESCE(ps.status, 'Enabled'), v.brand, v.model, v.plates,"
        " v.type, v.color, v.year, t.last_activity, t.registered_at, t.notifications"
        " FROM vehicle_tags t JOIN household_vehicles v ON v.id = t.vehicle_id"
        " LEFT JOIN property_tag_switches ps ON ps.property_id = v.property_id"
        " WHERE v.property_id = ?1 ORDER BY t.id");
    st.bind(1, propertyId);
    QList<TagPropertyMobile> list;
    while (st.step()) {
        TagPropertyMobile t;
        t.Id = int(st.integer(0));
        t.Code = st.text(1);
        t.Reference = st.text(2);
        t.Status = st.text(3);
        t.PropertyStatus = st.text(4);
        t.CarBrand = st.text(5);
        t.CarModel = st.text(6);
        t.CarPlates = st.text(7);
        t.CarInfo = carInfo(st.text(8), st.text(9), int(st.integer(10)));
        // A NULL leaves LastActivity unset, which keeps "no activity yet" apart from a stored
        // date.
        if (!st.isNull(11))
            t.LastActivity = stamp(st.text(11));
        t.RegisterDate = stamp(st.text(12));
        t.Notifications = st.integer(13) != 0;
        list.append(std::move(t));
    }
    return list;
}

bool switchTag(Database::Session& s, qint64 propertyId, qint64 tagId)
{
    // Any status other than 'Active' becomes 'Active'. The subselect limits the update to tags on
    // the property's own vehicles.
    return flip(s,
        "UPDATE vehicle_tags SET status = CASE status WHEN 'Active' THEN 'Inactive' ELSE 'Active' END"
        " WHERE id = ?1 AND vehicle_id IN (SELECT id FROM household_vehicles WHERE property_id = ?2)",
        propertyId, tagId);
}

bool switchTagNotifications(Database::Session& s, qint64 propertyId, qint64 tagId)
{
    // The subtraction swaps 1 and 0, so it relies on the column holding only those two values.
    return flip(s,
        "UPDATE vehicle_tags SET notifications = 1 - notifications"
        " WHERE id = ?1 AND vehicle_id IN (SELECT id FROM household_vehicles WHERE property_id = ?2)",
        propertyId, tagId);
}

qint64 addTag(Database::Session& s, qint64 vehicleId, const TagPropertyMobile& tag)
{
    Statement st = s.prepare("INSERT INTO vehicle_tags (vehicle_id, code, reference, status, notifications,"
                             " last_activity, registered_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    // This fills ?1 to ?5; ?6 and ?7 are bound below. The tag's own Id and RegisterDate are not
    // used: the row gets a new id, which is returned, and the current time.
    st.bindAll(vehicleId, tag.Code, tag.Reference, tag.Status, tag.Notifications);
    if (tag.LastActivity && tag.LastActivity->isValid())
        st.bind(6, tag.LastActivity->toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    else
        st.bindNull(6);
    st.bind(7, utcNow()).run();
    return s.lastInsertId();
}

// Inserts the property's row the first time and overwrites its status afterwards, which needs
// property_id to be unique in the table. The status is stored as given, and tags() reports it as
// PropertyStatus.
void setTagsSwitch(Database::Session& s, qint64 propertyId, const QString& status)
{
    s.prepare("INSERT INTO property_tag_switches (property_id, status) VALUES (?1, ?2)"
              " ON CONFLICT (property_id) DO UPDATE SET status = excluded.status")
        .bindAll(propertyId, status)
        .run();
}

} // namespace velmora::devserver::Household
