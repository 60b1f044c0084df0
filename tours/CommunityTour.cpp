/*
 * Fills the notices, community board, coupons and documents screens with made-up records, so that
 * each view can be drawn without a server. communityTourViews pairs a screen name and a view name
 * with a function that takes the screen's controller. The functions build on one another: a detail
 * view first fills its list, then opens the first record, and sets the pictures last. Ids are
 * taken from the property and user in AppDataConfig, so some records count as the current
 * resident's own, and dates are counted back from the present moment.
 */
#include "tours/CommunityTour.h"

#include "community/CommunityController.h"
#include "community/CouponsController.h"
#include "community/DocumentsController.h"
#include "community/NewsController.h"
#include "state/AppDataConfig.h"
#include "tours/CommunityDemos.h"
#include "tours/CouponTour.h"
#include "tours/DocumentTour.h"

#include <QPainter>

namespace velmora {

namespace {

// A simple drawn picture: a sky, a lawn and a house of the given colour.
QImage demoPicture(QColor house)
{
    // A QImage made from a size starts with undefined pixels, so the sky fill has to come before
    // anything else is drawn.
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(QColor(0xbf, 0xdc, 0xf2));
    QPainter p(&picture);
    p.fillRect(0, 140, 320, 60, QColor(0x7c, 0xb3, 0x42));
    p.fillRect(100, 80, 120, 70, house);
    p.setBrush(QColor(0x8d, 0x3b, 0x2f));
    p.setPen(Qt::NoPen);
    // The roof spans x 90 to 230 over walls that span 100 to 220, so it overhangs by 10 on each
    // side. Its base at y 82 laps the top of the walls at 80, which leaves no gap of sky between
    // them.
    p.drawPolygon(QPolygon({ QPoint(90, 82), QPoint(160, 40), QPoint(230, 82) }));
    p.fillRect(148, 110, 24, 40, QColor(0x5d, 0x40, 0x37));
    return picture;
}

// Sets only the name and the address of a comment's writer; the other fields keep their defaults.
// The text is read as UTF-8 because the names carry accents.
NeighborInAsociation author(const char* name, const char* lastName, const char* street, int number)
{
    NeighborInAsociation owner;
    ProfileUserNeighbor user;
    user.Name = QString::fromUtf8(name);
    user.LastName = QString::fromUtf8(lastName);
    owner.Neighbor = user;
    NeighborProperty home;
    home.Street = QString::fromUtf8(street);
    home.NumExt = number;
    owner.Property = home;
    return owner;
}

QList<NewsUser> demoNews()
{
    const QDateTime now = QDateTime::currentDateTime();
    // The id that marks a reaction as the resident's own; it falls back to 1 when no property is
    // selected.
    const int mine = AppDataConfig::Instance()->CurrentProperty ? AppDataConfig::Instance()->CurrentProperty->Id : 1;
    NewsUser pool;
    pool.Id = 1;
    pool.Title = QStringLiteral("Mantenimiento de la alberca");
    pool.Content
        = QStringLiteral("La alberca estará cerrada el sábado de 8:00 a 14:00 por limpieza y cambio de filtros.");
    pool.NewDate = now.addSecs(-5 * 3600);
    pool.Image = QStringLiteral("demo:pool"); // drawn by the tour, which has no server
    // The three notices differ in the resident's own reaction: the pool is liked, the meeting is
    // disliked and the garden has neither. Keep one of each so that the list shows every state.
    pool.Like = { mine, 3, 5 };
    pool.Dislike = {};
    CommentUser question;
    question.Id = 1;
    question.Content = QStringLiteral("¿El gimnasio también estará cerrado?");
    question.RegisterDate = now.addSecs(-4 * 3600);
    question.Owner = author("Lucía", "Hernández Ruiz", "Av. de los Pinos", 12);
    question.Like = { 4 };
    CommentUser answer;
    answer.Id = 2;
    answer.Content = QStringLiteral("No, el gimnasio abre en su horario de siempre.");
    answer.RegisterDate = now.addSecs(-3 * 3600);
    answer.Owner = author("Rosa María", "Delgado Pineda", "Calle Laurel", 4);
    answer.Like = { mine };
    pool.Comments = { question, answer };
    NewsUser meeting;
    meeting.Id = 2;
    meeting.Title = QStringLiteral("Asamblea general de vecinos");
    meeting.Content = QStringLiteral("Los esperamos el jueves a las 19:00 en el salón de usos múltiples.");
    meeting.NewDate = now.addDays(-1);
    meeting.Like = { 2 };
    meeting.Dislike = { mine };
    NewsUser garden;
    garden.Id = 3;
    garden.Title = QStringLiteral("Fumigación de áreas verdes");
    garden.Content
        = QStringLiteral("El lunes se fumigarán los jardines comunes. Mantén a tus mascotas dentro de casa.");
    garden.NewDate = now.addDays(-3);
    return { pool, meeting, garden };
}

AdviceCommunity demoAdvert(
    int id, const char* title, const char* description, const char* price, const QString& type, int posterId)
{
    AdviceCommunity a;
    a.Id = id;
    a.Title = QString::fromUtf8(title);
    a.Description = QString::fromUtf8(description);
    a.Price = QString::fromUtf8(price);
    a.Type = type;
    a.Phone = QStringLiteral("33 1234 5678");
    a.Email = QStringLiteral("residente@velmora.test");
    // One hour back per id, so advert 3 is three hours old and a list in id order runs from newest
    // to oldest.
    a.RegisterDate = QDateTime::currentDateTime().addSecs(-3600 * id);
    a.Status = AdviceStatus::Active;
    ProfileUserNeighbor poster;
    poster.Id = posterId;
    a.UserNeighbor = poster;
    return a;
}

QList<AdviceCommunity> demoAdverts()
{
    // Only the first advert is posted by this id. The other two use me + 1, which can never equal
    // it, so they belong to someone else.
    const int me
        = AppDataConfig::Instance()->CurrentProfileUser ? AppDataConfig::Instance()->CurrentProfileUser->Id : 1;
    AdviceCommunity garage = demoAdvert(1, "Cochera techada en renta",
        "Cochera para un auto, techada y con portón eléctrico.", "$1,200 al mes", AdviceType::Garage, me);
    garage.Images = { QStringLiteral("demo:1"), QStringLiteral("demo:2") };
    AdviceCommunity spot = demoAdvert(2, "Lugar de estacionamiento",
        "Lugar descubierto frente a Casa Jacaranda, por día o por mes.", "$60 por día", AdviceType::Garage, me + 1);
    AdviceCommunity rent = demoAdvert(3, "Casa en renta amueblada", "Tres recámaras, jardín y cochera doble.",
        "$18,500 al mes", AdviceType::Rent, me + 1);
    return { garage, spot, rent };
}

// Pictures the tour cannot download: drawn into the widgets the downloads would fill.
void drawPictures(ListModel& list, const char* widget)
{
    // The colours repeat after three rows: row 3 takes the first one again.
    const QColor colours[] = { QColor(0xf2, 0xe3, 0xc6), QColor(0xd7, 0xe8, 0xd0), QColor(0xe8, 0xd0, 0xd7) };
    for (int row = 0; row < list.count(); ++row)
        list.item(row)(QString::fromLatin1(widget)).setPicture(demoPicture(colours[row % 3]));
}

NewsController& news(ScreenController& screen)
{
    // The cast is unchecked, so the views built on it may only be run with a NewsController; tour
    // entries name the "News" screen for that reason.
    return static_cast<NewsController&>(screen);
}
CommunityController& board(ScreenController& screen)
{
    // Unchecked as well: the controller must be a CommunityController.
    return static_cast<CommunityController&>(screen);
}

void showNewsList(ScreenController& screen)
{
    DemoAccess<NewsController>::showNews(news(screen), demoNews());
}

void showNotice(ScreenController& screen)
{
    showNewsList(screen);
    // Opens the notice from the controller's own list, so the list has to be filled first; first()
    // needs at least one entry. That entry is the pool notice, the one with a picture and
    // comments.
    news(screen).ViewDetailNew(DemoAccess<NewsController>::news(news(screen)).first());
    news(screen).detail()(QStringLiteral("ImageDetail")).setPicture(demoPicture(QColor(0xf2, 0xe3, 0xc6)));
}

void showNoticeWithComments(ScreenController& screen)
{
    showNotice(screen);
    // ViewComments is given no notice, so showNotice has to open one beforehand.
    news(screen).ViewComments();
}

void showNewNotice(ScreenController& screen)
{
    // A reference to the shared state, not a copy: the role set below is visible to the whole
    // program until it is put back.
    auto& property = AppDataConfig::Instance()->CurrentProperty;
    // The roles are copied before they are overwritten, because the last step restores them from
    // here.
    const QStringList roles = property ? QStringList(property->RolesUser) : QStringList();
    if (property)
        property->RolesUser = { Role::Secretary };
    // The list and the form are both set up while the secretary's role is in place.
    showNewsList(screen);
    news(screen).ui(QStringLiteral("btnNewAdvice")).show();
    news(screen).ViewNewAdvice();
    news(screen).ui(QStringLiteral("txtTitleAdvice")).setText(QStringLiteral("Corte de agua programado"));
    news(screen)
        .ui(QStringLiteral("txtDescriptionAdvice"))
        .setText(QStringLiteral("El martes de 9:00 a 13:00 no habrá servicio de agua por reparación de la red."));
    news(screen).ui(QStringLiteral("imgAdvice")).setPicture(demoPicture(QColor(0xd7, 0xe8, 0xd0)));
    // Without this the views shown afterwards would still run as the secretary. A return added
    // above this point would skip it.
    if (property)
        property->RolesUser = roles;
}

void showBoard(ScreenController& screen)
{
    board(screen).FillTabs(demoAdverts());
    ListModel& garages = board(screen).tab(AdviceType::Garage);
    for (int row = 0; row < garages.count(); ++row) {
        // The index of "Images" is used as the number of pictures in the row. The garage advert
        // lists two, so a value of 2 fills Image_0 and Image_1.
        const int pictures = garages.item(row)(QStringLiteral("Images")).index();
        for (int i = 0; i < pictures; ++i)
            garages.item(row)(QStringLiteral("Image_%1").arg(i))
                .setPicture(demoPicture(i ? QColor(0xd7, 0xe8, 0xd0) : QColor(0xf2, 0xe3, 0xc6)));
    }
}

void showAdvert(ScreenController& screen)
{
    showBoard(screen);
    // The advert is built afresh rather than read from the board, but it is the same garage
    // advert, the one with two images and the resident as its poster.
    board(screen).ViewDetailAdvice(demoAdverts().first());
    drawPictures(board(screen).detailImages(), "Image");
}

} // namespace

QList<TourView> communityTourViews()
{
    return {
        { QStringLiteral("News"), QStringLiteral("News-List"), showNewsList },
        { QStringLiteral("News"), QStringLiteral("News-Detail"), showNotice },
        { QStringLiteral("News"), QStringLiteral("News-Comments"), showNoticeWithComments },
        { QStringLiteral("News"), QStringLiteral("News-NewAdvice"), showNewNotice },
        { QStringLiteral("Community"), QStringLiteral("Community-Board"), showBoard },
        { QStringLiteral("Community"), QStringLiteral("Community-Detail"), showAdvert },
        { QStringLiteral("Coupons"), QStringLiteral("Coupons-List"),
            [](ScreenController& s) {
                // The cast gives null for a controller of another class, and the view then does
                // nothing. The wrapper is needed because showCouponsList takes its own controller
                // type; the entries below follow the same pattern.
                if (auto* c = qobject_cast<CouponsController*>(&s))
                    showCouponsList(*c);
            } },
        { QStringLiteral("Coupons"), QStringLiteral("Coupons-Code"),
            [](ScreenController& s) {
                if (auto* c = qobject_cast<CouponsController*>(&s))
                    showCouponCode(*c);
            } },
        { QStringLiteral("Documents"), QStringLiteral("Documents-Grid"),
            [](ScreenController& s) {
                if (auto* c = qobject_cast<DocumentsController*>(&s))
                    showDocumentsGrid(*c);
            } },
        { QStringLiteral("Documents"), QStringLiteral("Documents-NewFolder"),
            [](ScreenController& s) {
                if (auto* c = qobject_cast<DocumentsController*>(&s))
                    showDocumentsNewFolder(*c);
            } },
    };
}

} // namespace velmora
