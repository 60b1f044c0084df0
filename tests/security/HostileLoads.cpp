// The first requests of every screen: each screen, once loaded from the demo data, loads again
// into a hostile answer and must keep what it showed.

#include "HostileCalls.h"

namespace velmora::test::hostile {

namespace {

void startAgain(ScreenController& screen) { screen.Start(); }

Call load(const char* endpoint, const char* screen, const QString& user)
{
    return {QByteArray(endpoint), QString::fromLatin1(screen), user, {}, startAgain};
}

} // namespace

QList<Call> screenLoadCalls()
{
    return {
        load("GetDashboardPropertyNeighbor", "Dashboard", kResident),
        load("GetPropertiesNeighborByUser", "Dashboard", kResident),
        load("GetNews", "News", kResident),
        load("GetAdviceCommunity", "Community", kResident),
        load("GetCommentBox", "CommentBox", kResident),
        load("GetCoupons", "Coupons", kResident),
        load("GetDocumentInFolder", "Documents", kResident),
        load("GetAllDetailPayments", "Payments", kResident),
        load("GetPublicFinances", "Finances", kResident),
        load("GetActiveAlert", "Vigilant", kResident),
        load("GetPlaceVigilant", "Vigilant", kResident),
        load("GetActiveAlert", "sos", kResident),
        load("GetPlaceVigilant", "sos", kResident),
        load("GetUserVoting", "Voting", kResident),
        load("GetReservations", "Facilities", kResident),
        load("GetAccessCodeProfile", "Configuration", kResident),
    };
}

} // namespace velmora::test::hostile
