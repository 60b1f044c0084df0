/*
 * Supplies the comment box views as a table of names, each with a flag and a function that fills
 * an open CommentsController with made-up entries. The small builders nest: dates and people go
 * into entries, and entries into the resident's list that the reply, read and administration views
 * share. The resident list and administration views also set a role on the shared current property
 * before they start the screen, and empty the roles afterwards.
 */
#include "tours/CommentBoxTour.h"

#include "community/CommentBoxController.h"
#include "state/AppDataConfig.h"
#include "tours/CommunityDemos.h"

#include <QPainter>

namespace velmora {

namespace {

// The minute is fixed at 15: daysAgo(3, 21) is three days back at 21:15, and daysAgo(0, 8) is
// today at 08:15, whatever the time is now.
QDateTime daysAgo(int days, int hour)
{
    return QDateTime(QDate::currentDate().addDays(-days), QTime(hour, 15));
}

// Both halves are set, which lets showResidentList dereference Neighbor and Property without a
// check. The home's Id is 100 plus the person's, so person 2 has home 102.
NeighborInAsociation person(int id, const char* name, const char* lastName, const char* street, int number)
{
    ProfileUserNeighbor who;
    who.Id = id;
    who.Name = QString::fromUtf8(name);
    who.LastName = QString::fromUtf8(lastName);
    NeighborProperty home;
    home.Id = 100 + id;
    home.Street = QString::fromUtf8(street);
    home.NumExt = number;
    return { who, home };
}

MessageCommentboxUser message(int id, const char* text, const char* owner, const QDateTime& when)
{
    MessageCommentboxUser m;
    m.Id = id;
    m.Content = QString::fromUtf8(text);
    m.Owner = QString::fromLatin1(owner);
    m.CommentDate = when;
    return m;
}

// Type and status are plain ASCII keys, while the text may hold accents and is read as UTF-8. The
// entry comes from person 1 and carries person 3 as Admin; showGuardReports replaces User for its
// report.
CommentboxUser entry(int id, const char* type, const char* status, const char* text, const QDateTime& when)
{
    CommentboxUser e;
    e.Id = id;
    e.Type = QString::fromLatin1(type);
    e.Status = QString::fromLatin1(status);
    e.Content = QString::fromUtf8(text);
    e.CommentDate = when;
    e.User = person(1, "María", "López Ibarra", "Calle Olivo", 12);
    e.Admin = person(3, "Carmen", "Villalobos Treviño", "Calle Ceiba", 3);
    return e;
}

QList<CommentboxUser> residentEntries()
{
    CommentboxUser lights = entry(1, "Comment", "Read",
        "El alumbrado de la calle Olivo lleva tres noches apagado; de noche no se ve nada al entrar.", daysAgo(3, 21));
    lights.Reply = QStringLiteral("Gracias por avisar. Ya reportamos la falla; el técnico viene el jueves.");
    lights.ReplyDate = daysAgo(2, 9);
    lights.Messages = { message(1, "Gracias por avisar. Ya reportamos la falla; el técnico viene el jueves.", "Admin",
                            daysAgo(2, 9)),
        message(2, "¡Gracias! Quedo al pendiente.", "User", daysAgo(2, 10)) };
    CommentboxUser meeting = entry(2, "Admin", "New",
        "Recordatorio: la junta de vecinos es el sábado a las 10:00 en la casa club.", daysAgo(0, 8));
    CommentboxUser fountain
        = entry(3, "Comment", "New", "Sugiero poner un bebedero en el parque de los perros.", daysAgo(1, 18));
    // Newest first: today 08:15, yesterday 18:15, three days ago 21:15. lights has to stay last,
    // since showReply takes it with last() as the one entry that has a reply and messages.
    return { meeting, fountain, lights };
}

QImage reportPicture()
{
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(QColor(0x5a, 0xa9, 0xe6));
    QPainter p(&picture);
    p.fillRect(0, 130, 320, 70, QColor(0x86, 0xc2, 0x7f));
    p.fillRect(110, 60, 100, 90, QColor(0x6b, 0x4f, 0x3a));
    p.fillRect(150, 80, 20, 70, QColor(0xf6, 0xf1, 0xe7));
    return picture;
}

void showReply(CommentsController& screen)
{
    const QList<CommentboxUser> entries = residentEntries();
    screen.FillComments(entries);
    screen.ReplyHandled(entries.last());
}

void showReadList(CommentsController& screen)
{
    screen.FillComments(residentEntries());
    screen.RefreshReadMessages();
}

void showGuardReports(CommentsController& screen)
{
    CommentboxUser report = entry(4, "Report", "New",
        "Se encontró abierto el portón peatonal de la calle Nogal a las 02:15; se cerró sin novedad.", daysAgo(0, 2));
    report.User = person(6, "Ramón", "Castillo Ibarra", "Av. de las Palmas", 1);
    screen.FillComments({ report });
    // The row can exist only after FillComments; with a single report in the list, item(0) is its
    // row.
    screen.newComments().item(0)(QStringLiteral("ImgReport")).setPicture(reportPicture());
}

void showNewReport(CommentsController& screen)
{
    screen.NewCommentHandled();
    screen.ui(QStringLiteral("txtReport"))
        .setText(QStringLiteral("Vehículo sin placas estacionado frente a la casa club desde las 23:00."));
    screen.ui(QStringLiteral("imgReport")).setPicture(reportPicture());
}

void showResidentList(CommentsController& screen)
{
    auto& property = AppDataConfig::Instance()->CurrentProperty;
    if (property)
        property->RolesUser = { Role::Administrator };
    // The administrator role is in place before Start runs, and is emptied only once the
    // neighbours are shown.
    screen.Start();
    VisitCodeVigilant ana;
    ana.UserNeighbor = *person(2, "Ana", "Ruiz Gómez", "Calle Jacaranda", 8).Neighbor;
    ana.Property = *person(2, "Ana", "Ruiz Gómez", "Calle Jacaranda", 8).Property;
    VisitCodeVigilant rosa;
    rosa.UserNeighbor = *person(4, "Rosa María", "Delgado Pineda", "Calle Laurel", 7).Neighbor;
    rosa.Property = *person(4, "Rosa María", "Delgado Pineda", "Calle Laurel", 7).Property;
    rosa.Property->RolesUser = { Role::Secretary };
    screen.SetPanel(QStringLiteral("SelectUser"));
    DemoAccess<CommentsController>::showNeighbours(screen, { ana, rosa });
    if (property)
        property->RolesUser.clear();
}

// The administration's list: every entry with its archive button, and the way to a resident.
void showAdministration(CommentsController& screen)
{
    auto& property = AppDataConfig::Instance()->CurrentProperty;
    if (property)
        property->RolesUser = { Role::Administrator };
    screen.Start();
    screen.FillComments(residentEntries());
    screen.RefreshReadMessages();
    if (property)
        property->RolesUser.clear();
}

} // namespace

const QList<CommentBoxView>& commentBoxViews()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<CommentBoxView> views {
        { "CommentBox-Reply", false, showReply },
        { "CommentBox-Read", false, showReadList },
        { "CommentBox-GuardReports", true, showGuardReports },
        { "CommentBox-NewReport", true, showNewReport },
        { "CommentBox-ResidentList", false, showResidentList },
        { "CommentBox-Administration", false, showAdministration },
    };
    return views;
}

} // namespace velmora
