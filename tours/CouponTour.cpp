/*
 * Fills the coupons screen with four made-up coupons and drawn ticket pictures. showCouponsList
 * loads the records and then paints each row; showCouponCode starts from that list, opens its
 * first coupon and paints the detail picture.
 */
#include "tours/CouponTour.h"

#include "community/CouponsController.h"
#include "tours/CommunityDemos.h"

#include <QPainter>

namespace velmora {

namespace {

// A drawn picture for a coupon: a coloured ticket with a round notch.
QImage ticket(QColor colour)
{
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(QColor(0xf5, 0xf5, 0xf5));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(30, 40, 260, 120), 14, 14);
    // The notches are circles in the background's colour, centred on the ticket's edges at x 30
    // and 290 (30 + 260) and at half its height, y 100 (40 + 60). They must be drawn after the
    // ticket to look cut out of it.
    p.setBrush(QColor(0xf5, 0xf5, 0xf5));
    p.drawEllipse(QPointF(30, 100), 18, 18);
    p.drawEllipse(QPointF(290, 100), 18, 18);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(120, 100), 22, 22);
    p.drawEllipse(QPointF(200, 100), 22, 22);
    return picture;
}

QList<CouponTicket> demoCoupons()
{
    const auto coupon = [](int id, const char* title, const char* description, const char* place, int left, int shares,
                            const char* status, const char* code) {
        CouponTicket c;
        c.Id = id;
        c.Title = QString::fromUtf8(title);
        c.Description = QString::fromUtf8(description);
        c.Place = QString::fromUtf8(place);
        c.Phone = QStringLiteral("33 3641 2200");
        c.ReamingCoupons = left;
        c.RemaingShare = shares;
        c.StatusUser = QString::fromLatin1(status);
        c.Code = QString::fromLatin1(code);
        c.Web = QStringLiteral("https://negocio.example.mx");
        c.Latitude = QStringLiteral("20.6868");
        c.Longuitude = QStringLiteral("-103.4180");
        return c;
    };
    // The coupons differ on purpose: the first is used and is the only one with a code, and the
    // second has no shares left. Keep the used one first, as showCouponCode opens row 0.
    return {
        coupon(1, "Pizza 2x1", "Solo martes, en pizzas grandes", "Av. Patria 1200, Zapopan", 48, 3, "Used", "PZ7K2M"),
        coupon(2, "Café de regalo", "Un americano gratis con cualquier pan dulce", "Calle Jacaranda 8", 29, 0, "", ""),
        coupon(
            3, "15% en lavado de auto", "Lavado completo de lunes a jueves", "Periférico Poniente 455", 20, 1, "", ""),
        coupon(4, "Clase muestra de yoga", "Primera clase sin costo para vecinos", "Plaza Las Palmas, local 4", 2, 1,
            "", ""),
    };
}

const QColor kColours[]
    = { QColor(0xe5, 0x73, 0x73), QColor(0x8d, 0x6e, 0x63), QColor(0x4f, 0xc3, 0xf7), QColor(0x81, 0xc7, 0x84) };

} // namespace

void showCouponsList(CouponsController& screen)
{
    DemoAccess<CouponsController>::showCoupons(screen, demoCoupons());
    // The rows exist only once the coupons are loaded. Row 0 gets the same colour here as in the
    // detail view.
    for (int row = 0; row < screen.coupons().count(); ++row)
        screen.coupons().item(row)(QStringLiteral("Image")).setPicture(ticket(kColours[row % 4]));
}

void showCouponCode(CouponsController& screen)
{
    showCouponsList(screen);
    screen.ViewDetailAt(0);
    screen.detail()(QStringLiteral("ImageCoupon")).setPicture(ticket(kColours[0]));
}

} // namespace velmora
