/*
 * Loads the polls for the selected property and splits them into those it can still vote on and
 * those shown as results. GetUserVoting asks, SortPolls divides the answer, and the two list
 * methods draw it. A tap on an option or on delete first stores the choice in currentVoting and
 * currentOption and opens a confirmation panel, and only the confirming method posts it. After
 * each accepted vote, new poll or deletion the polls are asked for again, so the lists are never
 * edited locally.
 */
#include "community/VotingController.h"

#include "net/Completion.h"
#include "net/Form.h"
#include "state/AppDataConfig.h"
#include "text/DisplayText.h"
#include "time/Clock.h"
#include "ui/UtilsCommon.h"

namespace velmora {

namespace {

const QString kListTitle = QStringLiteral("Votaciones");
const QString kVoteTitle = QStringLiteral("Votación");
const QString kNewTitle = QStringLiteral("Nueva votación");
const QString kDeleteTitle = QStringLiteral("Eliminar votación");
// Each item has widgets numbered 1 to 4. Options beyond the fourth are not drawn, and OptionOf
// refuses them.
constexpr int kShownOptions = 4;

// Builds a widget's name from its stem and number: "Option_" and 2 give "Option_2".
QString numbered(const char* name, int n)
{
    return QString::fromLatin1(name) + QString::number(n);
}
// The percentage as the number's plain text, never with the device's decimal comma.
QString percentText(double value)
{
    // QString::number uses the C locale and at most six significant digits, so 33.333333 becomes
    // "33.3333" and 50 stays "50".
    return QString::number(value);
}

} // namespace

// Going back from the image section empties the viewer, so the next picture opened doesn't start
// with the former one on screen.
VotingController::VotingController(QObject* parent)
    : ScreenController(parent)
    , m_votes(this)
    , m_results(this)
    , m_deadline(this)
    , m_viewer(this)
{
    // The main panel stays under every overlay.
    declareSections({
        { .name = "Main", .panels = { "pnlMain" }, .back = "Dashboard" },
        { .name = "NewVoting", .panels = { "pnlMain", "pnlNewVoting" }, .back = "Main" },
        { .name = "ConfirmVote", .panels = { "pnlMain", "pnlConfirmVote" }, .back = "Main" },
        { .name = "DeleteVote", .panels = { "pnlMain", "pnlDeleteVote" }, .back = "Main" },
        { .name = "ViewImage",
            .panels = { "pnlMain", "pnlViewImage" },
            .back = "Main",
            .onBack = [this] { m_viewer.Image()->setPicture(QImage()); } },
    });
    ui(QStringLiteral("lblTitle")).setText(QStringLiteral("VOTACIONES"));
    ui(QStringLiteral("tabsMain")).setIndex(0); // the open polls first, the results on the second tab
}

// False when no property is selected. It decides about the new-poll button and the delete button,
// and it is asked again when delete is tapped.
bool VotingController::IsSecretary() const
{
    const auto& property = AppDataConfig::Instance()->CurrentProperty;
    return property && property->HasRole(Role::Secretary);
}

// Returns to the main panel and empties both lists before asking for the polls. The rows on screen
// change only when the answer has been sorted.
void VotingController::Start()
{
    SetPanel(QStringLiteral("Main"));
    listVotingUser.clear();
    listResult.clear();
    GetUserVoting();
    ui(QStringLiteral("btnNewVoting")).setShown(IsSecretary());
    m_deadline.Open(); // today
}

// Asks for the polls again without changing the panel, so an open confirmation stays open. Its
// choice is held in copies and survives the redraw.
void VotingController::RefreshScene()
{
    GetUserVoting();
}

void VotingController::GetUserVoting()
{
    ShowLoader(QString());
    Form form;
    addUserAndAssociation(form);
    form.AddField(QStringLiteral("PropertyId"), AppDataConfig::Instance()->PropertyId());
    ServerConnect::Instance()->Post(
        QStringLiteral("GetUserVoting"), form, this, [this](const RequestResult& result) { ShowPolls(result); });
}

void VotingController::ShowPolls(const RequestResult& result)
{
    const auto envelope = AnswerCheck::Refusal(this, kListTitle)(result);
    if (!envelope)
        return;
    // A missing list means no polls; one that does not fit leaves the polls shown.
    if (const auto polls = envelope->DecodeOrEmpty<JsonList<UserVoting>>(QStringLiteral("listVoting")))
        SortPolls(*polls);
}

// A poll is open while no option has been chosen, 0 meaning none, and its deadline hasn't passed.
// The deadline itself still counts: with 18:00:00 as the limit, the poll is open at 18:00:00 and a
// result one second later. A poll without a valid deadline is never open.
bool VotingController::IsOpen(const UserVoting& poll, const QDateTime& now)
{
    return poll.OptionSelected == 0 && poll.LimitDate.isValid() && poll.LimitDate >= now;
}

// Only open polls are given this text, so the deadline lies ahead. It is worked out when the item
// is filled and doesn't count down by itself.
QString VotingController::TimeLeftText(const QDateTime& now, const QDateTime& deadline)
{
    return QStringLiteral("Tienes %1 para votar").arg(display::Countdown(now.secsTo(deadline)));
}

void VotingController::SortPolls(const QList<UserVoting>& polls)
{
    listVotingUser.clear();
    listResult.clear();
    // The time is read once for the whole split, so two polls with the same deadline can't land on
    // different sides.
    const QDateTime now = Clock::now();
    // Whatever isn't open goes to the results. That includes a poll already voted on whose
    // deadline is still ahead, which is why a result can be marked "Votación abierta".
    for (const UserVoting& poll : polls)
        (IsOpen(poll, now) ? listVotingUser : listResult).append(poll);
    SetListVoting();
    SetListResult();
}

void VotingController::SetListVoting()
{
    m_votes.clear();
    // Enabled again on each fill, because an earlier empty answer may have switched scrolling off.
    ui(QStringLiteral("scrollVotes")).setEnabled(true);
    if (listVotingUser.isEmpty()) {
        m_votes.appendEmptyItem(QStringLiteral("No hay votaciones disponibles"));
        ui(QStringLiteral("scrollVotes")).setEnabled(false);
    }
    for (const UserVoting& poll : listVotingUser)
        m_votes.append<UserVoting>(poll, [this](ViewState& item, const UserVoting& p) { FillVoteItem(item, p); });
}

void VotingController::FillVoteItem(ViewState& item, const UserVoting& poll) const
{
    item.setObjectName(QStringLiteral("ItemVoting"));
    item(QStringLiteral("Title")).setText(poll.Title);
    item(QStringLiteral("Date")).setText(display::Date(poll.LimitDate.date()));
    item(QStringLiteral("Finish")).setText(TimeLeftText(Clock::now(), poll.LimitDate));
    // Widgets count from 1 and the list from 0, hence at(n - 1). For a poll with two options, n =
    // 3 and n = 4 are past the end and their widgets are hidden.
    for (int n = 1; n <= kShownOptions; ++n) {
        Widget& option = item(numbered("Option_", n));
        Widget& picture = item(numbered("btnImage_", n));
        // Hidden before the size check, so an option that doesn't exist leaves no picture button
        // behind.
        picture.hide();
        if (n > poll.OptionsList.size()) {
            option.hide();
            continue;
        }
        const OptionUserVoting& o = poll.OptionsList.at(n - 1);
        option.show();
        option.setText(o.Option);
        picture.setShown(!o.Image.isEmpty());
    }
    // The button is hidden for everyone but a secretary.
    item(QStringLiteral("btnDelete")).setShown(IsSecretary());
}

void VotingController::SetListResult()
{
    m_results.clear();
    ui(QStringLiteral("ScrollResults")).setEnabled(true);
    if (listResult.isEmpty())
        m_results.appendEmptyItem(QStringLiteral("No hay resultados disponibles"));
    for (const UserVoting& poll : listResult)
        m_results.append<UserVoting>(poll, [this](ViewState& item, const UserVoting& p) { FillResultItem(item, p); });
}

// Fills one result with its state, the share of each option and the property's own vote. A status
// that is neither closed nor active leaves the status text unset.
void VotingController::FillResultItem(ViewState& item, const UserVoting& poll) const
{
    item.setObjectName(QStringLiteral("ItemResult"));
    Widget& status = item(QStringLiteral("Status"));
    if (poll.Status == VotingStatus::Closed)
        status.setText(QStringLiteral("votación cerrada"));
    else if (poll.Status == VotingStatus::Active)
        status.setText(QStringLiteral("Votación abierta"));
    item(QStringLiteral("Title")).setText(poll.Title);
    item(QStringLiteral("Date")).setText(display::Date(poll.LimitDate.date()));
    for (int n = 1; n <= kShownOptions; ++n) {
        Widget& option = item(numbered("Option_", n));
        Widget& percent = item(numbered("Percent_", n));
        if (n > poll.OptionsList.size()) {
            option.hide();
            percent.setText(QString());
            continue;
        }
        const OptionUserVoting& o = poll.OptionsList.at(n - 1);
        option.show();
        option.setText(o.Option);
        // The text shows the share as received, while the bar below needs a fraction: 45 becomes
        // 0.45, and anything above 100 is held at 1.
        percent.setText(percentText(o.PercentVote) + QStringLiteral(" %"));
        // The bar's fill amount, 0 to 1.
        item(numbered("bar_", n)).setAlpha(std::clamp(o.PercentVote / 100.0, 0.0, 1.0));
        // Marks the option this property voted for by comparing ids. A poll that expired without a
        // vote has OptionSelected 0.
        item(numbered("UserVote_", n)).setShown(o.Id == poll.OptionSelected);
    }
    item(QStringLiteral("NumVotes")).setText(QStringLiteral("Votos: ") + QString::number(poll.TotalVotes));
    item(QStringLiteral("NotVote")).setText(percentText(poll.NotVote) + QStringLiteral(" % Abstinencia"));
}

// Turns a row and a 1-based option number into the option, or null when the row has no poll or the
// number is out of range. The pointer leads into the record kept by m_votes, so it must not be
// held across a redraw of the polls.
const OptionUserVoting* VotingController::OptionOf(int row, int option) const
{
    const UserVoting* poll = m_votes.record<UserVoting>(row);
    if (!poll || option < 1 || option > kShownOptions || option > poll->OptionsList.size())
        return nullptr;
    return &poll->OptionsList.at(option - 1);
}

void VotingController::VoteButton(int row, int option)
{
    const OptionUserVoting* o = OptionOf(row, option);
    // The record can be dereferenced without another check, because OptionOf has already found it
    // for the same row.
    if (o)
        VoteHandled(*m_votes.record<UserVoting>(row), *o);
}

void VotingController::ImageButton(int row, int option)
{
    const OptionUserVoting* o = OptionOf(row, option);
    if (o && !o->Image.isEmpty())
        ViewImageVoteHandled(o->Image);
}

void VotingController::DeleteButton(int row)
{
    // The role is checked here as well, so a hidden button isn't the only thing that stops a
    // deletion.
    const UserVoting* poll = m_votes.record<UserVoting>(row);
    if (poll && IsSecretary())
        DeleteVoteHandled(*poll);
}

// Prepares a vote without sending it. A property in debt gets an alert instead, and nothing is
// stored. With no property selected the debt check is passed over.
void VotingController::VoteHandled(const UserVoting& poll, const OptionUserVoting& option)
{
    const auto& property = AppDataConfig::Instance()->CurrentProperty;
    if (property && property->IsDebtor()) {
        ShowAlert(kVoteTitle,
            QStringLiteral("En este momento no puedes votar debido al estatus en los pagos de la propiedad"), 1);
        return;
    }
    // Both are copies, since the answer to an earlier refresh may rebuild the rows while the
    // confirmation is open.
    currentVoting = poll;
    currentOption = option;
    panel(QStringLiteral("pnlConfirmVote"))(QStringLiteral("Title")).setText(poll.Title);
    panel(QStringLiteral("pnlConfirmVote"))(QStringLiteral("Option")).setText(option.Option);
    SetPanel(QStringLiteral("ConfirmVote"));
}

// Needs both the poll and the option. DeleteVoteHandled sets only the poll, so the option must
// come from VoteHandled.
void VotingController::DoVote()
{
    if (!currentVoting || !currentOption)
        return;
    ShowLoader(QString());
    Form form;
    addUserAndProperty(form);
    form.AddField(QStringLiteral("VotingId"), currentVoting->Id);
    form.AddField(QStringLiteral("OptionVoteId"), currentOption->Id);
    ServerConnect::Instance()->Post(QStringLiteral("RegisterVoting"), form, this, [this](const RequestResult& result) {
        if (!AnswerCheck::Refusal(this, kVoteTitle)(result))
            return;
        GetUserVoting();
        // Cleared only after the vote was accepted, so a further call sends nothing. After a
        // refusal both are still there and the vote can be confirmed again.
        currentVoting.reset();
        currentOption.reset();
        // Back to the polls, so that the next back press leaves the screen.
        SetPanel(QStringLiteral("Main"));
        ShowAlert(kVoteTitle, QStringLiteral("Se ha registrado tu votación"), 0);
    });
}

// Forgets the choice before going back, so a later DoVote has nothing to send.
void VotingController::CancelVote()
{
    currentVoting.reset();
    currentOption.reset();
    SetPanel(QStringLiteral("Main"));
}

void VotingController::ViewImageVoteHandled(const QString& address)
{
    UtilsCommon::Instance()->GetTextureWWW(address, m_viewer.Image());
    SetPanel(QStringLiteral("ViewImage"));
}

void VotingController::ViewNewVoting()
{
    SetPanel(QStringLiteral("NewVoting"));
}

// Checks the texts, then the deadline, then the time, and stops at the first failure with its own
// alert. Nothing is posted until all of them pass. Options three and four may be empty and are
// sent that way.
void VotingController::NewVotingHandled()
{
    const auto text = [this](const char* name) { return ui(QString::fromLatin1(name)).text(); };
    if (text("txtTitle").isEmpty() || text("txtOption1").isEmpty() || text("txtOption2").isEmpty()) {
        ShowAlert(kNewTitle, QStringLiteral("Escribe el titulo y al menos dos opciones para la votación"), 1);
        return;
    }
    // Trimmed first, so an input holding only spaces counts as empty and gets the deadline alert.
    const QString hourText = text("txtHour").trimmed();
    const QString minuteText = text("txtMinute").trimmed();
    if (!m_deadline.IsValidDate() || !m_deadline.dateTimeValue().isValid() || hourText.isEmpty()
        || minuteText.isEmpty()) {
        ShowAlert(kNewTitle, QStringLiteral("La fecha limite es incorrecta"), 1);
        return;
    }
    // toInt returns 0 when the text is no number, and 0 is a valid minute. Without the flags "abc"
    // in the minute input would be taken for a full hour.
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = hourText.toInt(&hourOk);
    const int minute = minuteText.toInt(&minuteOk);
    if (!hourOk || !minuteOk || hour < 1 || hour > 23 || minute < 0 || minute > 59) {
        ShowAlert(kNewTitle, QStringLiteral("La hora es incorrecta"), 1);
        return;
    }
    // Takes only the day from the date part and the time from the two inputs, with seconds at 0.
    // Hour 18 and minute 30 are sent as 18:30:00 on that day.
    const QDateTime limit(m_deadline.dateTimeValue().date(), QTime(hour, minute, 0));
    ShowLoader(QString());
    Form form;
    addUserAndAssociation(form);
    // Each field is named after its input without the "txt".
    for (const char* input : { "txtTitle", "txtDescription", "txtOption1", "txtOption2", "txtOption3", "txtOption4" })
        form.AddField(QString::fromLatin1(input).mid(3), text(input));
    form.AddField(QStringLiteral("LimitDate"), limit.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    ServerConnect::Instance()->Post(QStringLiteral("SaveVoting"), form, this, [this](const RequestResult& result) {
        if (!AnswerCheck::Refusal(this, kNewTitle)(result))
            return;
        GetUserVoting();
        SetPanel(QStringLiteral("Main"));
        ShowAlert(kNewTitle, QStringLiteral("Se ha registrado la votación"), 0);
    });
}

// Stores a copy of the poll and shows its title for confirmation. Nothing is deleted until
// ConfirmDeleteVote runs.
void VotingController::DeleteVoteHandled(const UserVoting& poll)
{
    currentVoting = poll;
    panel(QStringLiteral("pnlDeleteVote"))(QStringLiteral("Title")).setText(poll.Title);
    SetPanel(QStringLiteral("DeleteVote"));
}

// Posts the id of the stored poll and does nothing if none was stored. The poll disappears through
// the fresh list asked for afterwards, not by removing its row here, so a refusal leaves the lists
// as they were.
void VotingController::ConfirmDeleteVote()
{
    if (!currentVoting)
        return;
    ShowLoader(QString());
    Form form;
    addUserAndAssociation(form);
    form.AddField(QStringLiteral("VotingId"), currentVoting->Id);
    ServerConnect::Instance()->Post(QStringLiteral("DeleteVoting"), form, this, [this](const RequestResult& result) {
        if (!AnswerCheck::Refusal(this, kDeleteTitle)(result))
            return;
        GetUserVoting();
        SetPanel(QStringLiteral("Main"));
        ShowAlert(kDeleteTitle, QStringLiteral("Se ha eliminado la votación"), 0);
    });
}

} // namespace velmora
