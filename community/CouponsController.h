#pragma once

#include "community/records/CouponRecords.h"
#include "ui/DemoAccess.h"
#include "ui/ListModel.h"
#include "ui/ScreenController.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace velmora {

struct RequestResult;

// The coupons of local businesses for the residents: the list with its "all" / "mine" filter,
// a coupon's detail with its code, sharing, the business's phone, web page and directions, and
// the user's interests and gender.
class CouponsController : public ScreenController {
    Q_OBJECT
    Q_PROPERTY(QObject* coupons READ couponsObject CONSTANT)
    Q_PROPERTY(QObject* detail READ detailObject CONSTANT)
    Q_PROPERTY(QObject* interests READ interestsObject CONSTANT)

public:
    explicit CouponsController(QObject* parent = nullptr);

    // The interests offered, in table order; their texts go to the server unchanged.
    static const QStringList& InterestLabels();
    // "{2} Código: {0} {1}": title, code, description.
    static QString ShareText(const CouponTicket& coupon);

    std::optional<CouponTicket> currentCoupon;

    void Start() override;

    Q_INVOKABLE void SelectType();
    void ViewDetailCoupon(const CouponTicket& coupon);
    Q_INVOKABLE void ViewDetailAt(int row);
    Q_INVOKABLE void GetCodeHandled();
    Q_INVOKABLE void CallToUserHandled(const QString& phone);
    void ShareCouponHandled(const CouponTicket& coupon);
    void WebCouponHandled(const CouponTicket& coupon);
    void LocationCouponHandled(const CouponTicket& coupon);
    // The detail's buttons ("btnCall", "btnShare", "btnWeb", "btnGPS"), for the coupon shown.
    Q_INVOKABLE void DetailButton(const QString& button);
    void GetPositionToCoupon(double longitude, double latitude);
    Q_INVOKABLE void ViewInterest();
    Q_INVOKABLE void SaveInterestHandled();
    Q_INVOKABLE void RefreshScene();

    void GetCoupons();
    void DrawCoupons(const QList<CouponTicket>& coupons);

    ListModel& coupons() { return m_coupons; }
    ListModel& interests() { return m_interests; }
    ViewState& detail() { return panel(QStringLiteral("pnlDetail")); }

private:
    friend struct DemoAccess<CouponsController>;

    QList<CouponTicket> AllCoupons;

    void ShowCoupons(const RequestResult& result);
    // The detail's texts, code and buttons for the coupon.
    void FillDetail(const CouponTicket& coupon);
    void RefreshDetail();
    void ShowCode(const QString& code);
    void ShowSharesLeft(int couponId, const RequestResult& result);
    void ShareScreen(const QString& text);
    void ShowInterestsSaved(const QStringList& chosen, const QString& gender, const RequestResult& result);

    QObject* couponsObject() { return &m_coupons; }
    QObject* detailObject() { return &detail(); }
    QObject* interestsObject() { return &m_interests; }

    ListModel m_coupons;
    ListModel m_interests;
    bool m_awaitingPosition = false;
};

} // namespace velmora
