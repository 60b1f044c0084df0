// The first requests of every screen: each screen, once loaded from the demo data, loads again
// into a hostile answer and must keep what it showed.

#include "HostileCalls.h"

#include "home/DashboardController.h"

namespace velmora::test::hostile {

namespace {

// Serves as the call under test for the rows built by load(): the screen has already opened on the
// demo data, and this runs Start() on that same object again, so the repeated request meets a
// screen with something to lose.
void startAgain(ScreenController& screen)
{
    screen.Start();
}

void showProperties(DashboardController& screen)
{
    screen.ShowPropertyInfo();
}

// The empty braces stand where other rows put their preparation; a plain reload needs none.
Call load(const char* endpoint, const char* screen, const QString& user)
{
    return { QByteArray(endpoint), QString::fromLatin1(screen), user, {}, startAgain };
}

} // namespace

// An endpoint can occur under two screens, as GetActiveAlert does for Vigilant and sos, so a row
// is told apart by endpoint and screen together.
QList<Call> screenLoadCalls()
{
    return {
        load("GetDashboardPropertyNeighbor", "Dashboard", kResident),
        { "GetPropertiesNeighborByUser", QStringLiteral("Dashboard"), kResident,
            on<DashboardController>(showProperties), on<DashboardController>(showProperties) },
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
    };
}

} // namespace velmora::test::hostile
