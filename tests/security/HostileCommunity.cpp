// The community screens' own calls: notices, the board, the comment box, coupons, documents,
// polls and bookings, each made from the screen as the demo data fills it.

#include "HostileCalls.h"

#include "TestDoubles.h"

#include "community/CommentBoxController.h"
#include "community/CommunityController.h"
#include "community/CouponsController.h"
#include "community/DocumentsController.h"
#include "community/FacilitiesController.h"
#include "community/NewsController.h"
#include "community/VotingController.h"
#include "state/AppDataConfig.h"
#include "time/Clock.h"
#include "tours/CommunityDemos.h"

namespace velmora::test::hostile {

namespace {

// Used by the "DeleteVoting" entry alone; the other entries of this list use the accounts from
// HostileCalls.h.
const QString kSecretary = QStringLiteral("secretaria@velmora.test");

// The first notice that has comments, opened on its comments.
void openCommentedNotice(NewsController& s)
{
    // The notices are read through DemoAccess, and the search stops at the first match. If no
    // notice has comments, nothing is opened, so the steps that comment or react rely on demo data
    // with at least one commented notice.
    for (const NewsUser& notice : DemoAccess<NewsController>::news(s)) {
        if (!notice.Comments.isEmpty()) {
            s.ViewDetailNew(notice);
            s.ViewComments();
            return;
        }
    }
}

// Opens and fills the form but does not save it, so that a caller can still add a photo before
// SaveAdviceHandled(). The fields are looked up inside the panel "pnlForm" rather than through
// ui().
void fillAdvertForm(CommunityController& s)
{
    s.AddAdviceHandled();
    ViewState& form = s.panel(QStringLiteral("pnlForm"));
    form(QStringLiteral("txtTitle")).setText(QStringLiteral("Bicicleta"));
    form(QStringLiteral("txtDescription")).setText(QStringLiteral("Rodada 26"));
    form(QStringLiteral("txtPrice")).setText(QStringLiteral("1500"));
    form(QStringLiteral("txtEmail")).setText(QStringLiteral("residente@velmora.test"));
    form(QStringLiteral("txtPhone")).setText(QStringLiteral("3312345601"));
}

void fillPollForm(VotingController& s)
{
    s.ViewNewVoting();
    s.ui(QStringLiteral("txtTitle")).setText(QStringLiteral("¿Pintamos la barda?"));
    s.ui(QStringLiteral("txtDescription")).setText(QStringLiteral("Color del muro"));
    s.ui(QStringLiteral("txtOption1")).setText(QStringLiteral("Sí"));
    s.ui(QStringLiteral("txtOption2")).setText(QStringLiteral("No"));
    s.ui(QStringLiteral("txtHour")).setText(QStringLiteral("18"));
    s.ui(QStringLiteral("txtMinute")).setText(QStringLiteral("30"));
    // Counting from Clock::now() keeps the deadline a week ahead of the time the client sees, even
    // when a test has fixed the clock. Together with the fields above it comes to 18:30 on that
    // day.
    s.deadline().SetCustomDate(Clock::now().date().addDays(7));
    s.deadline().SetDatetime();
}

// Leaves the form on the first facility, five days ahead at midnight. The day is chosen before the
// facility.
void openBookingForm(FacilitiesController& s)
{
    s.NewReservationHandled();
    s.SelectedDateReservation(QDateTime(Clock::now().date().addDays(5), QTime(0, 0)));
    s.SelectFacility(0);
}

// Two free half hours of the grid, picked.
void pickTwoSlots(FacilitiesController& s)
{
    // Rows are hours and the two names are the half hours in each. If only "30" is free in row 3
    // and both halves are free in row 4, picked becomes 1, then 2 at row 4's "0"; the inner check
    // then skips row 4's "30" and the outer condition ends the search. With fewer than two free
    // slots the loop ends with what it found.
    int picked = 0;
    for (int row = 0; row < s.hours().count() && picked < 2; ++row) {
        for (const QString name : { QStringLiteral("0"), QStringLiteral("30") }) {
            Widget& toggle = s.hours().item(row)(name);
            if (picked == 2 || !toggle.enabled())
                continue;
            // The toggle is checked before the screen is told, as a tap would do it. The screen
            // may uncheck it again when it refuses the slot, so only a toggle that is still
            // checked afterwards counts as picked.
            toggle.setChecked(true);
            s.SelectMinToReserve(row, name);
            picked += toggle.checked() ? 1 : 0;
        }
    }
    s.ui(QStringLiteral("txtDescription")).setText(QStringLiteral("Partido"));
}

// The first entry of the comment box's lists: the new ones, else the read ones.
void replyToFirstEntry(CommentsController& s)
{
    // The first argument of EntryButton() chooses the list: true means the read entries. It is
    // true here only when there are no new ones, and row 0 is then the first read entry.
    s.EntryButton(s.newComments().count() == 0, 0, QStringLiteral("btnReply"));
}

} // namespace

// Each entry pairs an endpoint with the screen, the account and the steps that lead to it. Where
// there are two steps, the first opens a form or loads a list and the second makes the call that
// the entry is named for. Rows are given by index, so these entries depend on the demo data having
// something in row 0.
QList<Call> communityCalls()
{
    QList<Call> calls;
    // Notices.
    calls.append({ "SaveReactionNewInAssoc", QStringLiteral("News"), kResident, {},
        on<NewsController>([](NewsController& s) { s.NewsButton(0, QStringLiteral("btnLike")); }), true });
    calls.append({ "SaveCommmentInNew", QStringLiteral("News"), kResident, on<NewsController>(openCommentedNotice),
        on<NewsController>([](NewsController& s) {
            s.ui(QStringLiteral("txtComment")).setText(QStringLiteral("Ahí estaré"));
            s.SaveCommentHandled();
        }),
        true });
    // Comment 0 exists because openCommentedNotice() only opens a notice that has comments.
    calls.append({ "SaveReactionComment", QStringLiteral("News"), kResident, on<NewsController>(openCommentedNotice),
        on<NewsController>([](NewsController& s) { s.CommentButton(0, QStringLiteral("btnLike")); }), true });
    calls.append({ "SaveAdvice", QStringLiteral("News"), kAdmin, {}, on<NewsController>([](NewsController& s) {
                      s.ViewNewAdvice();
                      s.ui(QStringLiteral("txtTitleAdvice")).setText(QStringLiteral("Corte de agua"));
                      s.ui(QStringLiteral("txtDescriptionAdvice")).setText(QStringLiteral("Martes de 9 a 13"));
                      s.dateAdvice().SetCustomDate(Clock::now().date().addDays(3));
                      s.SaveAdviceHandled();
                  }),
        true });
    // The community board.
    calls.append({ "SaveAdviceCommunity", QStringLiteral("Community"), kResident, {},
        on<CommunityController>([](CommunityController& s) {
            fillAdvertForm(s);
            s.SaveAdviceHandled();
        }),
        true });
    // The upload goes through the same save as the entry above, with a photo taken before it. That
    // save sends "SaveAdviceCommunity" as well, which is why the entry also names that endpoint at
    // its end.
    calls.append({ "UploadImageAdviceCommunity", QStringLiteral("Community"), kResident, {},
        on<CommunityController>([](CommunityController& s) {
            fillAdvertForm(s);
            s.advicePhoto().FromCamera();
            s.SaveAdviceHandled();
        }),
        true, false, QString(), { "SaveAdviceCommunity" } });
    calls.append({ "ChangeStatusCommunity", QStringLiteral("Community"), kResident, {},
        on<CommunityController>([](CommunityController& s) {
            // The advert is built by hand with the current user as its owner, so the step does not
            // need the demo data to hold an advert of this resident. value_or() supplies an empty
            // profile if nobody is logged in, instead of failing on the missing value.
            AdviceCommunity mine;
            mine.Id = 1;
            mine.UserNeighbor = AppDataConfig::Instance()->CurrentProfileUser.value_or(ProfileUserNeighbor());
            s.ViewDetailAdvice(mine);
            s.SoldAdvice();
        }),
        true });
    // Comment box.
    calls.append({ "SaveCommmentboxUser", QStringLiteral("CommentBox"), kResident, {},
        on<CommentsController>([](CommentsController& s) {
            s.NewCommentHandled();
            s.ui(QStringLiteral("txtComment")).setText(QStringLiteral("Falta luz en la calle"));
            s.SaveCommentHandled();
        }),
        true });
    // Here pressing Reply is itself the step that makes the call. In the next entry the same press
    // is only the preparation, and saving the reply text is what counts.
    calls.append({ "UpdateSeenReplayCommmentboxUser", QStringLiteral("CommentBox"), kAdmin, {},
        on<CommentsController>(replyToFirstEntry), true });
    calls.append({ "SaveReplayCommmentboxUser", QStringLiteral("CommentBox"), kAdmin,
        on<CommentsController>(replyToFirstEntry), on<CommentsController>([](CommentsController& s) {
            s.ui(QStringLiteral("txtReply")).setText(QStringLiteral("Ya quedó"));
            s.SaveReplayHandled();
        }),
        true });
    calls.append({ "UpdateStatusCommentBox", QStringLiteral("CommentBox"), kAdmin, {},
        on<CommentsController>([](CommentsController& s) {
            // New entries are searched before read ones, and the return leaves the whole step
            // after one press, so a single entry is stored. Entries that do not show "btnStore"
            // are passed over; if none shows it, nothing is sent.
            for (const bool read : { false, true }) {
                ListModel& list = read ? s.readComments() : s.newComments();
                for (int row = 0; row < list.count(); ++row) {
                    if (list.item(row)(QStringLiteral("btnStore")).shown()) {
                        s.EntryButton(read, row, QStringLiteral("btnStore"));
                        return;
                    }
                }
            }
        }),
        true });
    // The neighbours are fetched once in the first step and again in the second, so the call of
    // this entry is a repeated one, made while the message form is already open.
    calls.append(
        { "GetUsersVigilant", QStringLiteral("CommentBox"), kAdmin, on<CommentsController>([](CommentsController& s) {
             s.NewMessageNeighborHandled();
             s.GetNeighbors();
         }),
            on<CommentsController>([](CommentsController& s) { s.GetNeighbors(); }) });
    calls.append({ "SaveMessageAdminNeighbor", QStringLiteral("CommentBox"), kAdmin,
        on<CommentsController>([](CommentsController& s) {
            s.NewMessageNeighborHandled();
            s.GetNeighbors();
        }),
        on<CommentsController>([](CommentsController& s) {
            // User 0 can be selected only because GetNeighbors() ran in the first step; moving it
            // into this step would select from a list whose answer has not yet come.
            s.SelectUser(0);
            s.ui(QStringLiteral("txtMessageNeighbor")).setText(QStringLiteral("Su paquete llegó"));
            s.SaveMessageNeighborHandled();
        }),
        true });
    // The steps are those of the entry before, and only the account differs: the same
    // SaveMessageNeighborHandled() is expected to reach "SaveMessageAdminNeighbor" for the
    // administrator and "SaveMessageNeighbor" for a resident.
    calls.append({ "SaveMessageNeighbor", QStringLiteral("CommentBox"), kResident,
        on<CommentsController>([](CommentsController& s) {
            s.NewMessageNeighborHandled();
            s.GetNeighbors();
        }),
        on<CommentsController>([](CommentsController& s) {
            s.SelectUser(0);
            s.ui(QStringLiteral("txtMessageNeighbor")).setText(QStringLiteral("¿Me presta su escalera?"));
            s.SaveMessageNeighborHandled();
        }),
        true });
    // A guard opens the form with the same NewCommentHandled() as a resident, but then fills
    // "txtReport", adds a photo and saves through SaveReportHandled().
    calls.append({ "SaveReportCommentBox", QStringLiteral("CommentBox"), kGuard, {},
        on<CommentsController>([](CommentsController& s) {
            s.NewCommentHandled();
            s.reportPhoto().FromCamera();
            s.ui(QStringLiteral("txtReport")).setText(QStringLiteral("Portón abierto"));
            s.SaveReportHandled();
        }),
        true });
    // Coupons.
    calls.append({ "GetCodeCoupon", QStringLiteral("Coupons"), kResident,
        on<CouponsController>([](CouponsController& s) { s.ViewDetailAt(0); }),
        on<CouponsController>([](CouponsController& s) { s.GetCodeHandled(); }), true });
    calls.append({ "ShareCoupon", QStringLiteral("Coupons"), kResident,
        on<CouponsController>([](CouponsController& s) { s.ViewDetailAt(0); }),
        on<CouponsController>([](CouponsController& s) {
            // currentCoupon is optional and is dereferenced for the call, so the check covers the
            // case in which no coupon detail was opened; nothing is shared then.
            if (s.currentCoupon)
                s.ShareCouponHandled(*s.currentCoupon);
        }),
        true });
    calls.append({ "SaveInterest", QStringLiteral("Coupons"), kResident,
        on<CouponsController>([](CouponsController& s) { s.ViewInterest(); }),
        on<CouponsController>([](CouponsController& s) { s.SaveInterestHandled(); }), true });
    // Documents.
    calls.append(
        { "SaveFolder", QStringLiteral("Documents"), kAdmin, {}, on<DocumentsController>([](DocumentsController& s) {
             s.ViewNewFolder();
             s.ui(QStringLiteral("txtNameFolder")).setText(QStringLiteral("Actas 2027"));
             s.CreateFolderHandled();
         }),
            true });
    // Polls.
    calls.append(
        { "RegisterVoting", QStringLiteral("Voting"), kResident, {}, on<VotingController>([](VotingController& s) {
             // The poll in row 0 is used when there is one. Otherwise a bare poll with Id 1 and a
             // default option stands in, so that DoVote() has something to send even when the list
             // is empty or the poll has no options.
             UserVoting poll;
             poll.Id = 1;
             if (const UserVoting* shown = s.votes().record<UserVoting>(0))
                 poll = *shown;
             // The pending poll and option are set directly through DemoAccess, which skips
             // choosing an option on the screen. Both must be set before DoVote(), which takes no
             // arguments and so works from this state.
             DemoAccess<VotingController>::pendingPoll(s) = poll;
             DemoAccess<VotingController>::pendingOption(s)
                 = poll.OptionsList.isEmpty() ? OptionUserVoting() : poll.OptionsList.first();
             s.DoVote();
         }),
            true });
    calls.append({ "SaveVoting", QStringLiteral("Voting"), kAdmin, {}, on<VotingController>([](VotingController& s) {
                      fillPollForm(s);
                      s.NewVotingHandled();
                  }),
        true });
    // Deleting takes two steps, the button and then the confirmation. DeleteButton() names the
    // row, and ConfirmDeleteVote() takes no argument, so it relies on the choice made just before.
    calls.append(
        { "DeleteVoting", QStringLiteral("Voting"), kSecretary, {}, on<VotingController>([](VotingController& s) {
             s.DeleteButton(0);
             s.ConfirmDeleteVote();
         }),
            true });
    // Bookings.
    calls.append({ "GetDisponibility", QStringLiteral("Facilities"), kResident,
        on<FacilitiesController>(openBookingForm), on<FacilitiesController>([](FacilitiesController& s) {
            // The counter outlives the call, so each run asks for a new day: the first 7 days
            // ahead, the 13th 19, the 14th 6, and the 15th 7 again. Day 5, which openBookingForm()
            // has already asked for, is never among them.
            static int day = 0; // another day each time: the same day is not asked again
            s.SelectedDateReservation(QDateTime(Clock::now().date().addDays(6 + ++day % 14), QTime(0, 0)));
        }) });
    calls.append({ "SaveReservation", QStringLiteral("Facilities"), kResident,
        on<FacilitiesController>(openBookingForm), on<FacilitiesController>([](FacilitiesController& s) {
            // The slots come from the hours shown for the day and facility that openBookingForm()
            // chose in the first step, so saving without that step would find no grid to pick
            // from.
            pickTwoSlots(s);
            s.SaveReservationHandled();
        }),
        true });
    calls.append({ "DeleteReservation", QStringLiteral("Facilities"), kResident, {},
        on<FacilitiesController>([](FacilitiesController& s) {
            // As with polls, the row is chosen first and the confirmation, which takes no
            // argument, acts on it.
            s.DeleteButton(0);
            s.ConfirmDeleteHandled();
        }),
        true });
    return calls;
}

} // namespace velmora::test::hostile
