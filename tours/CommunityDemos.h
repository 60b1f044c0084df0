#pragma once

#include "community/CommentBoxController.h"
#include "community/CouponsController.h"
#include "community/DocumentsController.h"
#include "community/FacilitiesController.h"
#include "community/NewsController.h"

namespace velmora {

// The community screens' records, filled by the tour and set up or read by the tests.

template <>
struct DemoAccess<CommentsController> {
    // The neighbours an administrator may write to, as their answer leaves them.
    static void showNeighbours(CommentsController& s, const QList<VisitCodeVigilant>& users)
    {
        keepAndFill(s, s.listUsers, users, &CommentsController::FillUsers);
    }
};

template <>
struct DemoAccess<NewsController> {
    static QList<NewsUser>& news(NewsController& s) { return s.AllNews; }
    static void showNews(NewsController& s, const QList<NewsUser>& news)
    {
        keepAndFill(s, s.AllNews, news, &NewsController::FillNews);
    }
};

template <>
struct DemoAccess<CouponsController> {
    static QList<CouponTicket>& coupons(CouponsController& s) { return s.AllCoupons; }
    static void showCoupons(CouponsController& s, const QList<CouponTicket>& coupons)
    {
        keepAndFill(s, s.AllCoupons, coupons, &CouponsController::DrawCoupons);
    }
};

template <>
struct DemoAccess<DocumentsController> {
    static const std::optional<FolderDocument>& openFolder(const DocumentsController& s) { return s.currentFolder; }
};

template <>
struct DemoAccess<FacilitiesController> {
    static QList<AssociationFacility>& facilities(FacilitiesController& s) { return s.listFacilities; }
    static int& selectedFacility(FacilitiesController& s) { return s.SelectedFacilityId; }
};

} // namespace velmora
