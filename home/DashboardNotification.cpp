/*
 * Shows how many items of the selected property the user has not yet seen, as badges on the
 * current screen, and sends the seen counts back to the server. GetDashboard stores a decoded
 * answer in DashboardInfo, and SetDashboard draws the badges from it. MarkSeen changes that same
 * record and passes it to UpdateDashboard. While DashboardInfo is empty, drawing, marking and
 * sending all do nothing.
 */
#include "home/DashboardNotification.h"

#include "net/Completion.h"
#include "state/AppDataConfig.h"
#include "state/Logging.h"
#include "ui/SceneHost.h"
#include "ui/ScreenController.h"

namespace velmora {

namespace {

// The form every counters request carries: the user and the selected property.
Form countersForm()
{
    // Without a user or a selected property the matching id goes out as 0.
    const AppDataConfig* config = AppDataConfig::Instance();
    Form form;
    form.AddField(QStringLiteral("idUser"), config->CurrentProfileUser ? config->CurrentProfileUser->Id : 0);
    form.AddField(QStringLiteral("idPropertyId"), QString::number(config->CurrentProperty ? config->CurrentProperty->Id : 0));
    return form;
}

} // namespace

void DashboardNotification::GetDashboard()
{
    ServerConnect::Instance()->Post(QStringLiteral("GetDashboardPropertyNeighbor"), countersForm(), this,
                                    [this](const RequestResult& result) {
        const auto envelope = AnswerCheck{}(result);
        if (!envelope)
            return;
        const auto first = envelope->EntryAt(0);
        if (!first)
            return;
        auto counters = decodePayload<DashboardProperty>(*first, QStringLiteral("dashboard counters"));
        if (!counters)
            return;
        // Replaced only once an answer has decoded, so a failed request leaves the earlier counts
        // and badges as they are.
        DashboardInfo = std::move(counters);
        SetDashboard();
    });
}

void DashboardNotification::SetDashboard()
{
    if (!DashboardInfo)
        return;
    const DashboardProperty& d = *DashboardInfo;
    // Unseen is the total less the seen count: TotNotices 12 and Notices 9 give a badge of 3.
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
    // The screen is looked up at each call because the answer may come after the user has moved
    // on; a screen without this badge is skipped.
    const SceneHost* host = SceneHost::current();
    ScreenController* screen = host ? host->CurrentController() : nullptr;
    if (!screen || !screen->widgets().has(name))
        return;
    Widget& badge = screen->ui(name);
    // A seen count above the total, such as 5 of 4, gives -1: the text becomes "0" and the badge
    // is hidden.
    badge.setText(value <= 0 ? QStringLiteral("0") : QString::number(value));
    badge.setShown(value > 0);
}

void DashboardNotification::UpdateDashboard()
{
    if (!DashboardInfo)
        return;
    Form form = countersForm();
    // The whole record is sent, not only the area that changed.
    form.AddField(QStringLiteral("dashboard"), QString::fromUtf8(json::toJson(*DashboardInfo)));
    ServerConnect::Instance()->Post(QStringLiteral("UpdateDashboardPropertyNeighbor"), form, this,
                                    [](const RequestResult& result) {
        if (AnswerCheck{}(result))
            qCInfo(lcApp) << "Dashboard updated";
    });
}

void DashboardNotification::MarkSeen(SeenArea area)
{
    if (!DashboardInfo)
        return;
    DashboardProperty& d = *DashboardInfo;
    // Seen is raised to the total, so the next SetDashboard gets a difference of 0 and hides that
    // badge.
    switch (area) {
    case SeenArea::Notices: d.Notices = d.TotNotices; break;
    case SeenArea::Community: d.Community = d.TotCommunity; break;
    case SeenArea::Comments: d.Comments = d.TotComments; break;
    case SeenArea::Vigilant: d.Vigilant = d.TotVigilant; break;
    case SeenArea::Sos: d.sos = d.Totsos; break;
    }
    UpdateDashboard();
}

} // namespace velmora
