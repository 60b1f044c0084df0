/*
 * Fills the tags screen in memory and offers it as two tour views: three tags in mixed states for
 * a home that has paid, and one tag for a home in debt. Each view builds its tags with demoTag and
 * passes them to showTags, which sets the financial standing on the session's shared property just
 * while the list is handed over.
 */
#include "tours/TagsTour.h"

#include "home/TagsController.h"
#include "state/AppDataConfig.h"

namespace velmora {

namespace {

TagPropertyMobile demoTag(int id, const char* brand, const char* plates, const char* info, bool on, bool associationOn,
    bool notifications, int hoursSinceUse)
{
    TagPropertyMobile t;
    t.Id = id;
    // The id is added to 80, so id 2 gives LP-TAG-104582.
    t.Code = QStringLiteral("LP-TAG-1045%1").arg(80 + id);
    t.Status = on ? QStringLiteral("Active") : QStringLiteral("Inactive");
    t.PropertyStatus = associationOn ? QStringLiteral("Enabled") : QStringLiteral("Disabled");
    t.CarBrand = QString::fromUtf8(brand);
    t.CarPlates = QString::fromLatin1(plates);
    t.CarInfo = QString::fromUtf8(info);
    t.Notifications = notifications;
    // With 0 hours LastActivity stays unset. Otherwise the seconds are dropped: 5 hours before
    // 14:32:48 is stored as 09:32:00.
    if (hoursSinceUse > 0) {
        const QDateTime used = QDateTime::currentDateTime().addSecs(-3600LL * hoursSinceUse);
        t.LastActivity = QDateTime(used.date(), QTime(used.time().hour(), used.time().minute()));
    }
    return t;
}

// The tags drawn while the selected home has this standing.
void showTags(TagsController& screen, const QString& financialStatus, const QList<TagPropertyMobile>& tags)
{
    // A reference, so the writes below reach the session's own property. Its old standing is put
    // back, or later views would inherit this one.
    auto& property = AppDataConfig::Instance()->CurrentProperty;
    const QString standing = property ? property->FinancialStatus : QString();
    if (property)
        property->FinancialStatus = financialStatus;
    screen.SetListTags(tags);
    if (property)
        property->FinancialStatus = standing;
}

void demoEveryState(TagsController& screen)
{
    showTags(screen, QStringLiteral("Pay"),
        { demoTag(2, "Mazda", "JAL-482-K", "Automóvil, Blanco, 2021", true, true, true, 5),
            demoTag(3, "Mazda", "JAL-482-K", "Automóvil, Blanco, 2021", false, true, false, 0),
            demoTag(4, "Honda", "JAL-731-M", "Automóvil, Gris, 2019", true, false, false, 72) });
}

void demoInArrears(TagsController& screen)
{
    showTags(screen, QStringLiteral("Debtor"),
        { demoTag(5, "Volkswagen", "JAL-205-C", "Automóvil, Rojo, 2017", true, true, true, 240) });
}

} // namespace

QList<TourView> tagsTourViews()
{
    const QString screen = QStringLiteral("Tags");
    return {
        tourViewOn(screen, QStringLiteral("Tags-EveryState"), demoEveryState),
        tourViewOn(screen, QStringLiteral("Tags-InArrears"), demoInArrears),
    };
}

} // namespace velmora
