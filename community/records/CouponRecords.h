#pragma once

#include "json/Json.h"

#include <QDateTime>
#include <QString>

namespace velmora {

// The user's relation to a coupon: a code is held ("Used") or was handed over ("Delivered").
namespace CouponStatusUser {
inline const QString Used = QStringLiteral("Used");
inline const QString Delivered = QStringLiteral("Delivered");
} // namespace CouponStatusUser

// One discount coupon of a local business, as the server describes it for the logged-in user.
struct CouponTicket {
    int Id = 0;
    QString Title;
    QString Description;
    QString Place;
    QString Phone;
    QString Commerce;
    QString StatusCoupon;
    QString StatusUser;
    QString Code;
    QDateTime CodeDate;
    QDateTime CodeDateDelivery;
    QDateTime RegisterDate;
    QString Image;
    int ReamingCoupons = 0;
    QDateTime FinishDate;
    int RemaingShare = 0;
    QString Web;
    QString Latitude;
    QString Longuitude;

    VELMORA_RECORD(CouponTicket, Id, Title, Description, Place, Phone, Commerce, StatusCoupon, StatusUser, Code,
        CodeDate, CodeDateDelivery, RegisterDate, Image, ReamingCoupons, FinishDate, RemaingShare, Web, Latitude,
        Longuitude)

    bool IsMine() const { return StatusUser == CouponStatusUser::Used || StatusUser == CouponStatusUser::Delivered; }
};

} // namespace velmora
