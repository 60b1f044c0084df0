/*
 * Shows the property profile in five states, using a home and three subtokens built in memory.
 * Each demo function receives the concrete controller, and tourViewOn turns it into a view of the
 * PropertyProfile scene. Most of them hand copies to the screen, but demoSubtokenForm also
 * replaces the current property in the shared AppDataConfig, which outlasts the view.
 */
#include "tours/PropertyProfileTour.h"

#include "home/PropertyProfileController.h"
#include "state/AppDataConfig.h"

namespace velmora {

namespace {

// Works on a copy of the current property, or on a blank one when there is none. Fields not set
// here keep the current property's values.
NeighborProperty demoHome()
{
    NeighborProperty home = AppDataConfig::Instance()->CurrentProperty.value_or(NeighborProperty {});
    home.Street = QStringLiteral("Av. de las Palmas");
    home.NumExt = 12;
    home.ZipCode = QStringLiteral("45110");
    home.Latitude = QStringLiteral("20.6736");
    home.Longuitude = QStringLiteral("-103.4440");
    return home;
}

// A used subtoken is Active and names the neighbour who joined with it and the time; an unused one
// is Standby and leaves both at their defaults. The fixed dates keep the pictures the same from
// day to day.
SubtokenProperty demoSubtoken(int id, const char* code, const char* description, const char* type, const char* person,
    const QStringList& areas, bool used)
{
    SubtokenProperty s;
    s.Id = id;
    s.Code = QString::fromLatin1(code);
    s.Description = QString::fromUtf8(description);
    s.Type = QString::fromUtf8(type);
    s.PersonAccess = QString::fromUtf8(person);
    s.Areas = areas;
    s.DateRegister = QDateTime(QDate(2026, 11, 3), QTime(18, 20));
    s.Status = used ? SubtokenStatus::Active : SubtokenStatus::Standby;
    if (used) {
        ProfileUserNeighbor neighbour;
        neighbour.Name = QStringLiteral("Mariana");
        neighbour.LastName = QStringLiteral("Solís Quiroga");
        s.NeighborCode = neighbour;
        s.DateAccess = QDateTime(QDate(2026, 11, 5), QTime(9, 42));
    }
    return s;
}

// Views pick from this list by position: 1 is the used subtoken, 2 an unused one with three areas.
// Keep the order when adding entries.
QList<SubtokenProperty> demoSubtokens()
{
    return { demoSubtoken(1, "OLIVO-7K2M", "Para mi hermana", "Familiar", "Elena Hernández Ruiz",
                 { QStringLiteral("Payments"), QStringLiteral("Voting") }, false),
        demoSubtoken(2, "M4R2-QX7T", "Mi prima", "Familiar", "Mariana Solís", { QStringLiteral("Payments") }, true),
        demoSubtoken(3, "RNT8-H3KD", "Cuarto de visitas", "Inquilino", "Jorge Peña",
            { QStringLiteral("Payments"), QStringLiteral("Reservations"), QStringLiteral("Voting") }, false) };
}

void demoProfile(PropertyProfileController& screen)
{
    screen.FillPropertyForm(demoHome());
}
void demoMap(PropertyProfileController& screen)
{
    // The form gets the home first, so its position is in place when the map opens.
    screen.FillPropertyForm(demoHome());
    screen.ViewMap();
}
void demoSubtokenList(PropertyProfileController& screen)
{
    screen.ShowSubtokens(demoSubtokens());
    screen.SetPanel(QStringLiteral("Subtokens"));
}
void demoSubtokenForm(PropertyProfileController& screen)
{
    // Sets the shared current property, so the form has a home behind it even when no one is
    // signed in.
    AppDataConfig::Instance()->CurrentProperty = demoHome();
    screen.EditSubtoken(demoSubtokens().at(2));
}
void demoDeleteSubtoken(PropertyProfileController& screen)
{
    // The list shown and the subtoken to delete come from separate calls; they match because
    // demoSubtokens returns equal records each time.
    screen.ShowSubtokens(demoSubtokens());
    screen.DeleteSubtokenHandled(demoSubtokens().at(1));
}

} // namespace

QList<TourView> propertyProfileTourViews()
{
    const QString screen = QStringLiteral("PropertyProfile");
    return {
        tourViewOn(screen, QStringLiteral("PropertyProfile-Filled"), demoProfile),
        tourViewOn(screen, QStringLiteral("PropertyProfile-Map"), demoMap),
        tourViewOn(screen, QStringLiteral("PropertyProfile-Subtokens"), demoSubtokenList),
        tourViewOn(screen, QStringLiteral("PropertyProfile-SubtokenForm"), demoSubtokenForm),
        tourViewOn(screen, QStringLiteral("PropertyProfile-DeleteSubtoken"), demoDeleteSubtoken),
    };
}

} // namespace velmora
