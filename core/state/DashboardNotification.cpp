/*
 * Fetches the counters of the current user and property, draws the unseen part of them as badges
 * on the current screen and posts them back once an area is seen. GetDashboard empties
 * DashboardInfo and fills it again only from an answer that is still wanted; SetDashboard,
 * UpdateDashboard and MarkSeen do nothing while it is empty. The generation number and the owner
 * captured with each request decide whether its answer still counts.
 */
#include "state/DashboardNotification.h"

#include "net/Completion.h"
#include "state/AppDataConfig.h"
#include "state/Logging.h"
#include "state/SessionEvents.h"
#include "ui/SceneHost.h"
#include "ui/ScreenController.h"

namespace velmora {

namespace {

// The user and the selected property: whose counters they are.
struct Owner {
    int userId = 0;
    int propertyId = 0;
    bool operator==(const Owner&) const = default;
};

Owner currentOwner()
{
    const AppDataConfig* config = AppDataConfig::Instance();
    return { config->UserId(), config->PropertyId() };
}

// The form every counters request carries.
Form countersForm(const Owner& owner)
{
    Form form;
    form.AddField(QStringLiteral("idUser"), owner.userId);
    form.AddField(QStringLiteral("idPropertyId"), QString::number(owner.propertyId));
    return form;
}

} // namespace

DashboardNotification::DashboardNotification()
{
    if (SessionEvents* session = SessionEvents::Instance())
        connect(session, &SessionEvents::ended, this, &DashboardNotification::Clear);
}

void DashboardNotification::Clear()
{
    DashboardInfo.reset();
    // A request sent under generation 3 finds 4 here when its answer comes, and is dropped.
    ++m_generation;
}

void DashboardNotification::GetDashboard()
{
    Clear();
    // Read after Clear, which has just moved it on; a number taken before would make this request
    // drop its own answer.
    const quint64 generation = m_generation;
    const Owner askedFor = currentOwner();
    ServerConnect::Instance()->Post(QStringLiteral("GetDashboardPropertyNeighbor"), countersForm(askedFor), this,
        [this, generation, askedFor](const RequestResult& result) {
            // The generation catches a newer request for the same owner; the owner comparison
            // catches a switch of user or property that no Clear accompanied.
            if (generation != m_generation || askedFor != currentOwner()) {
                qCInfo(lcApp) << "Dashboard counters dropped: they were asked for another user or property";
                return;
            }
            const auto envelope = AnswerCheck {}(result);
            if (!envelope)
                return;
            const auto first = envelope->EntryAt(0);
            if (!first)
                return;
            auto counters = decodePayload<DashboardProperty>(*first, QStringLiteral("dashboard counters"));
            if (!counters)
                return;
            DashboardInfo = std::move(counters);
            SetDashboard();
        });
}

void DashboardNotification::SetDashboard()
{
    if (!DashboardInfo)
        return;
    const DashboardProperty& d = *DashboardInfo;
    // Total less seen: 7 notices with 4 seen give 3.
    setNotification(QStringLiteral("Dashboard_News"), d.TotNotices - d.Notices);
    setNotification(QStringLiteral("Dashboard_Payments"), d.TotPayments - d.Payments);
    setNotification(QStringLiteral("Dashboard_Comunity"), d.TotCommunity - d.Community);
    setNotification(QStringLiteral("Dashboard_Voting"), d.TotVoting - d.Voting);
    setNotification(QStringLiteral("Dashboard_sos"), d.Totsos - d.sos);
    setNotification(QStringLiteral("Dashboard_Vigilant"), d.TotVigilant - d.Vigilant);
    setNotification(QStringLiteral("Dashboard_Comments"), d.TotComments - d.Comments);
}

void DashboardNotification::setNotification(const QString& name, int value)
{
    const SceneHost* host = SceneHost::current();
    ScreenController* screen = host ? host->CurrentController() : nullptr;
    // The current screen may lack this badge, or there may be no screen at all; then nothing is
    // drawn.
    if (!screen || !screen->widgets().has(name))
        return;
    Widget& badge = screen->ui(name);
    // A seen count above the total gives a negative value, which leaves the badge at "0" and
    // hidden.
    badge.setText(value <= 0 ? QStringLiteral("0") : QString::number(value));
    badge.setShown(value > 0);
}

void DashboardNotification::UpdateDashboard()
{
    if (!DashboardInfo)
        return;
    // The ids are read now, not when the counters were fetched, so Clear must have run at any
    // change of property before this is called.
    Form form = countersForm(currentOwner());
    form.AddField(QStringLiteral("dashboard"), QString::fromUtf8(json::toJson(*DashboardInfo)));
    ServerConnect::Instance()->Post(
        QStringLiteral("UpdateDashboardPropertyNeighbor"), form, this, [](const RequestResult& result) {
            if (AnswerCheck {}(result))
                qCInfo(lcApp) << "Dashboard updated";
        });
}

void DashboardNotification::MarkSeen(SeenArea area)
{
    if (!DashboardInfo)
        return;
    // A reference, so the switch changes DashboardInfo itself, which UpdateDashboard then sends
    // whole. Badges are not redrawn here; that takes another SetDashboard.
    DashboardProperty& d = *DashboardInfo;
    switch (area) {
    case SeenArea::Notices:
        d.Notices = d.TotNotices;
        break;
    case SeenArea::Community:
        d.Community = d.TotCommunity;
        break;
    case SeenArea::Comments:
        d.Comments = d.TotComments;
        break;
    case SeenArea::Vigilant:
        d.Vigilant = d.TotVigilant;
        break;
    case SeenArea::Sos:
        d.sos = d.Totsos;
        break;
    }
    UpdateDashboard();
}

} // namespace velmora
