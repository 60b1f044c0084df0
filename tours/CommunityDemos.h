#pragma once

#include "community/CommentBoxController.h"
#include "community/CommunityController.h"
#include "community/CouponsController.h"
#include "community/DocumentsController.h"
#include "community/FacilitiesController.h"
#include "community/NewsController.h"
#include "community/VotingController.h"

namespace velmora {

// The community screens' records, filled by the tour and set up or read by the tests.

template <> struct DemoAccess<CommentsController> {
    // The neighbours an administrator may write to, as their answer leaves them.
    static void showNeighbours(CommentsController& s, const QList<VisitCodeVigilant>& users)
    {
        keepAndFill(s, s.listUsers, users, &CommentsController::FillUsers);
    }
};

template <> struct DemoAccess<CommunityController> {
    // The tab's kind of advert, the advert open, and the pictures of the advert being written.
    static const QString& advertKind(const CommunityController& s) { return s.currentType; }
    static const std::optional<AdviceCommunity>& openAdvert(const CommunityController& s) { return s.currentAdvice; }
    static const QList<QImage>& formPictures(const CommunityController& s) { return s.listimages; }
};

template <> struct DemoAccess<NewsController> {
    static QList<NewsUser>& news(NewsController& s) { return s.AllNews; }
    static const std::optional<NewsUser>& openNotice(const NewsController& s) { return s.currentNew; }
    static void showNews(NewsController& s, const QList<NewsUser>& news)
    {
        keepAndFill(s, s.AllNews, news, &NewsController::FillNews);
    }
};

template <> struct DemoAccess<CouponsController> {
    static QList<CouponTicket>& coupons(CouponsController& s) { return s.AllCoupons; }
    static void showCoupons(CouponsController& s, const QList<CouponTicket>& coupons)
    {
        keepAndFill(s, s.AllCoupons, coupons, &CouponsController::DrawCoupons);
    }
};

template <> struct DemoAccess<DocumentsController> {
    static const std::optional<FolderDocument>& openFolder(const DocumentsController& s) { return s.currentFolder; }
};

template <> struct DemoAccess<FacilitiesController> {
    static QList<AssociationFacility>& facilities(FacilitiesController& s) { return s.listFacilities; }
    static int& selectedFacility(FacilitiesController& s) { return s.SelectedFacilityId; }
};

template <> struct DemoAccess<VotingController> {
    // The polls still open and the closed ones with their results, as the screen keeps them.
    static const QList<UserVoting>& openPolls(const VotingController& s) { return s.listVotingUser; }
    static const QList<UserVoting>& results(const VotingController& s) { return s.listResult; }
    // The vote waiting for its confirmation: the poll and the option picked.
    static std::optional<UserVoting>& pendingPoll(VotingController& s) { return s.currentVoting; }
    static std::optional<OptionUserVoting>& pendingOption(VotingController& s) { return s.currentOption; }
};

} // namespace velmora
