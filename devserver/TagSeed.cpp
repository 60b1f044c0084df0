// The demo tags: every state the tags screen shows, on Lucía's homes.

#include "Household.h"
#include "SeedData.h"
#include "ServerTime.h"

namespace velmora::devserver {

namespace {

// The query must take its key as ?1 and return the id as its first column. Only the first row is
// read, so a query that can match several needs an ORDER BY to make the choice stable.
template <class Key> std::optional<qint64> firstId(Database::Session& s, const char* sql, const Key& key)
{
    Statement st = s.prepare(sql);
    st.bind(1, key);
    if (!st.step())
        return std::nullopt;
    return st.integer(0);
}

std::optional<qint64> propertyNamed(Database::Session& s, const char* name)
{
    return firstId(s, "SELECT id FROM properties WHERE name = ?1", QString::fromUtf8(name));
}

// Looks at the whole table, so a tag that did not come from this seed counts too.
bool anyTag(Database::Session& s)
{
    Statement st = s.prepare("SELECT 1 FROM vehicle_tags LIMIT 1");
    return st.step();
}

// Only fills the object; nothing is stored until the caller hands it to Household::addTag.
TagPropertyMobile demoTag(
    const char* code, const char* reference, bool on, bool notifications, std::optional<int> hoursSinceUse)
{
    TagPropertyMobile t;
    t.Code = QString::fromLatin1(code);
    t.Reference = QString::fromUtf8(reference);
    t.Status = on ? QStringLiteral("Active") : QStringLiteral("Inactive");
    t.Notifications = notifications;
    if (hoursSinceUse) {
        // The time is counted back from now, so the demo always looks recent: 5 hours is -18000
        // seconds. The next line then drops the milliseconds, so 10:15:30.482 becomes
        // 10:15:30.000. Without a value, LastActivity keeps its default.
        QDateTime used = ServerTime::now().addSecs(-3600LL * *hoursSinceUse);
        t.LastActivity = used.addMSecs(-used.time().msec());
    }
    return t;
}

qint64 demoVehicle(Database::Session& s, qint64 propertyId, const char* name, const char* brand, const char* model,
    const char* color, int year, const char* plates)
{
    Vehicle v;
    v.Name = QString::fromUtf8(name);
    v.Type = QStringLiteral("Automóvil");
    v.Brand = QString::fromUtf8(brand);
    v.Model = QString::fromUtf8(model);
    v.Color = QString::fromUtf8(color);
    v.Year = year;
    v.Plates = QString::fromLatin1(plates);
    return Household::addVehicle(s, propertyId, v, QString());
}

} // namespace

void seedTagDemoData(Database::Session& s, const SeedOptions&)
{
    const auto olivo = propertyNamed(s, "Casa Olivo");
    const auto almendro = propertyNamed(s, "Casa Almendro");
    const auto encino = propertyNamed(s, "Casa Encino");
    // It is all three homes or nothing, and one existing tag is enough to stop. Without that last
    // check, a second run would add the two demo vehicles and the tags again.
    if (!olivo || !almendro || !encino || anyTag(s))
        return;
    // This home uses a vehicle it already has, the one with the lowest id. If it has none, its two
    // tags are skipped and the other homes are still seeded.
    if (const auto familyCar
        = firstId(s, "SELECT id FROM household_vehicles WHERE property_id = ?1 ORDER BY id", *olivo)) {
        Household::addTag(s, *familyCar, demoTag("LP-TAG-104582", "Calcomanía de parabrisas", true, true, 5));
        Household::addTag(s, *familyCar, demoTag("LP-TAG-104583", "Tarjeta de proximidad", false, false, {}));
    }
    const qint64 pickup = demoVehicle(s, *almendro, "Camioneta", "Honda", "CR-V", "Gris", 2019, "JAL-731-M");
    Household::addTag(s, pickup, demoTag("LP-TAG-104611", "Calcomanía de parabrisas", true, false, 72));
    // The tag itself stays "Active" while the home's switch is "Disabled", which shows the two
    // states apart.
    Household::setTagsSwitch(s, *almendro, QStringLiteral("Disabled"));
    const qint64 compact = demoVehicle(s, *encino, "Auto compacto", "Volkswagen", "Jetta", "Rojo", 2017, "JAL-205-C");
    Household::addTag(s, compact, demoTag("LP-TAG-104650", "Calcomanía de parabrisas", true, true, 240));
}

} // namespace velmora::devserver
