/*
 * Runs the mailbox screen: it loads the entries from the server, splits them into a new and a read
 * list, and lets the user write a comment or report, open an entry's conversation, answer it or
 * archive it. Start must settle userType before anything is shown or loaded, because the header,
 * the buttons, the form opened for a new entry and the load request all depend on it. Saving,
 * replying and archiving change no rows themselves; once the answer passes AnswerCheck::Refusal
 * they call GetCommentBox, which rebuilds the lists. currentComment ties an opened entry to the
 * reply sent for it and is dropped whenever the list is entered.
 */
#include "community/CommentBoxController.h"

#include "net/Completion.h"
#include "net/Form.h"
#include "state/AppDataConfig.h"
#include "state/DashboardNotification.h"
#include "text/DisplayText.h"
#include "ui/UtilsCommon.h"

namespace velmora {

namespace {

const QString kHeader = QStringLiteral("BUZÓN");
// Serves twice: as the fixed title of the Report section and, for a guard, as the header of the
// list.
const QString kGuardHeader = QStringLiteral("REPORTE DE VIGILANCÌA");
const QString kCommentTitle = QStringLiteral("Nuevo comentario");
const QString kReportTitle = QStringLiteral("Nuevo reporte");
const QString kMessagesTitle = QStringLiteral("Mensajes");
const QString kNoComments = QStringLiteral("No hay comentarios disponibles");
const QString kCommentSaved = QStringLiteral("Se ha registrado tu comentario");

// An invalid date gives empty text, so an entry without one shows a blank; a valid one is turned
// into local time before it is formatted.
QString dateText(const QDateTime& value)
{
    return value.isValid() ? display::DateTime(value.toLocalTime()) : QString();
}

// Street "Roble" with NumExt 12 gives "Roble #12".
QString addressText(const NeighborProperty& property)
{
    return property.Street + QStringLiteral(" #") + QString::number(property.NumExt);
}

// Two links can be missing, the person and the Neighbor inside it; either one gives an empty name
// instead of a dereference of nothing.
QString fullName(const std::optional<NeighborInAsociation>& person)
{
    return person && person->Neighbor ? person->Neighbor->FullName() : QString();
}

// With an empty address no picture is asked for and the widget keeps whatever it shows.
void showPicture(const QString& address, Widget& widget)
{
    if (!address.isEmpty())
        UtilsCommon::Instance()->GetTextureWWW(address, &widget);
}

} // namespace

CommentsController::CommentsController(QObject* parent)
    : ScreenController(parent)
    , m_newComments(this)
    , m_readComments(this)
    , m_conversation(this)
    , m_users(this)
    , m_reportPhoto(this, QStringLiteral("imgReport"))
{
    // The section names are the ones SetPanel is given below and in the handlers, so a renamed
    // section has to be changed there too. SelectUser keeps pnlMessageNeighbor up beside its own
    // panel and goes back to MessageNeighbor, not to the list.
    declareSections({
        // The list's header depends on who reads it: the guard's reports or the mailbox.
        { .name = "List",
            .panels = { "pnlList" },
            .back = "Dashboard",
            .onEnter =
                [this] {
                    // Read at each entry and not once here: userType is settled in Start, after
                    // this constructor has run.
                    ui(QStringLiteral("lblTitle")).setText(HeaderText());
                    // From here on SaveReplayHandled finds no entry and sends nothing until
                    // ReplyHandled picks another.
                    currentComment.reset();
                } },
        { .name = "NewComment", .panels = { "pnlNewComment" }, .back = "List" },
        { .name = "ReplyComment", .panels = { "pnlReplyComment" }, .back = "List" },
        { .name = "Report", .panels = { "pnlReport" }, .title = kGuardHeader, .back = "List" },
        { .name = "MessageNeighbor", .panels = { "pnlMessageNeighbor" }, .back = "List" },
        { .name = "SelectUser", .panels = { "pnlMessageNeighbor", "pnlSelectUser" }, .back = "MessageNeighbor" },
    });
    SetPanel(QStringLiteral("List"));
    // Stays hidden until Start has worked out whether this user may write to neighbors.
    ui(QStringLiteral("btnMessageNeighbor")).hide();
    ui(QStringLiteral("lstNewComments")).show();
    ui(QStringLiteral("lstReadComments")).hide();
    ui(QStringLiteral("lblUserSelected")).setText(QStringLiteral("Selecciona un vecino"));
}

bool CommentsController::IsAdministration() const
{
    return AppDataConfig::Instance()->HasRole(Role::Administrator)
        || AppDataConfig::Instance()->HasRole(Role::Secretary);
}

// The roles are tried in order, administration first, so a user who is both administrator and
// guard gets "Admin". Only then are the list entered and the entries requested, since both steps
// read userType.
void CommentsController::Start()
{
    const auto& property = AppDataConfig::Instance()->CurrentProperty;
    // The association's setting decides for plain neighbors only; the branches below override it
    // for administration (on) and for guards (off). Without a current property it is off.
    m_neighborMessages = property && property->Association().EnabledNeighborChat == QLatin1String("Enabled");
    if (IsAdministration()) {
        userType = QStringLiteral("Admin");
        m_neighborMessages = true;
    } else if (AppDataConfig::Instance()->HasRole(Role::Guard)) {
        userType = QStringLiteral("Vigilant");
        m_neighborMessages = false;
    } else {
        userType = QStringLiteral("Neighbor");
    }
    ui(QStringLiteral("btnMessageNeighbor")).setShown(m_neighborMessages);
    ui(QStringLiteral("btnNewComment"))
        .setText(userType == QLatin1String("Vigilant") ? QStringLiteral("Nuevo reporte")
                                                       : QStringLiteral("Nueva queja o sugerencia"));
    // Entering the list again sets its header, this time with the final userType.
    SetPanel(QStringLiteral("List"));
    GetCommentBox();
    DashboardNotification::Instance()->MarkSeen(SeenArea::Comments);
}

QString CommentsController::HeaderText() const
{
    return userType == QLatin1String("Vigilant") ? kGuardHeader : kHeader;
}

// ---- the entries

void CommentsController::GetCommentBox()
{
    ShowLoader(QString());
    Form form;
    form.AddField(QStringLiteral("idProperty"), AppDataConfig::Instance()->PropertyId());
    form.AddField(QStringLiteral("AssociationId"), AppDataConfig::Instance()->AssociationId());
    form.AddField(QStringLiteral("UserType"), userType);
    ServerConnect::Instance()->Post(QStringLiteral("GetCommentBox"), form, this, [this](const RequestResult& result) {
        // Refusal builds a check that is applied to the result at once; an empty envelope means
        // the answer was refused, and the lists and AllComments stay as they were.
        const auto envelope = AnswerCheck::Refusal(this, QStringLiteral("Datos de noticias"))(result);
        if (!envelope)
            return;
        QList<CommentboxUser> comments;
        // An answer without listComments counts as no entries, while one whose list is there but
        // can't be decoded changes nothing.
        if (envelope->Entry(QStringLiteral("listComments"))) {
            const auto list = envelope->Decode<JsonList<CommentboxUser>>(QStringLiteral("listComments"));
            if (!list)
                return;
            comments = *list;
        }
        AllComments = comments;
        FillComments(comments);
    });
}

// Reloads only while the list is the current section; during writing or reading a conversation it
// does nothing.
void CommentsController::RefreshScene()
{
    if (currentSection() == QLatin1String("List"))
        GetCommentBox();
}

// The tabs of the two lists.
void CommentsController::RefreshNewMessages()
{
    // One answer fills both lists, so changing tabs only swaps which is visible and sends no
    // request.
    ui(QStringLiteral("lstNewComments")).show();
    ui(QStringLiteral("lstReadComments")).hide();
}

void CommentsController::RefreshReadMessages()
{
    ui(QStringLiteral("lstReadComments")).show();
    ui(QStringLiteral("lstNewComments")).hide();
}

// Deals the entries out by IsRead and counts each side. With five entries, all new, readCount
// stays 0 and the read list gets the empty item; with two read and three new, neither list gets
// one.
void CommentsController::FillComments(const QList<CommentboxUser>& comments)
{
    if (!comments.isEmpty()) {
        m_newComments.clear();
        m_readComments.clear();
    }
    int readCount = 0;
    int newCount = 0;
    for (const CommentboxUser& entry : comments) {
        ListModel& list = entry.IsRead() ? m_readComments : m_newComments;
        ++(entry.IsRead() ? readCount : newCount);
        // The entry is stored with its row, which is how EntryButton gets it back from a row
        // number.
        ViewState& item = list.append(entry);
        item.setObjectName(entry.IsReport() ? QStringLiteral("ItemReport") : QStringLiteral("ItemComment"));
        FillEntryItem(item, entry);
        ShowEntryButtons(item, entry);
    }
    // The empty item goes to a list that shows nothing else: after an empty answer the rows
    // shown stay, and the item is not added twice.
    ListModel* empty = readCount == 0 ? &m_readComments : newCount == 0 ? &m_newComments : nullptr;
    if (empty && empty->count() == 0)
        empty->appendEmptyItem(kNoComments);
}

// Fills one row from its entry; the texts depend on whether it is a guard's report, a message from
// the administration or a neighbor's comment, and on whether it has a reply.
void CommentsController::FillEntryItem(ViewState& item, const CommentboxUser& entry)
{
    const NeighborProperty& property = entry.AuthorProperty();
    QString where = addressText(property);
    // A report carries its author's name here, after the address, because the User field below
    // shows a fixed label for reports.
    if (entry.IsReport())
        where += QLatin1Char(' ') + fullName(entry.User);
    item(QStringLiteral("Date")).setText(dateText(entry.CommentDate));
    item(QStringLiteral("Property")).setText(where);
    Widget& response = item(QStringLiteral("Response"));
    // A reply comes first, whoever wrote the entry. Without one, a message from the administration
    // shows nothing, as no answer is awaited, and other entries say so in their own color.
    if (entry.HasReply()) {
        response.setText(*entry.Reply);
        response.setColor(replyColor);
    } else if (entry.IsFromAdministration()) {
        response.setText(QString());
    } else {
        response.setText(QStringLiteral("Sin respuesta"));
        response.setColor(noReplyColor);
    }
    item(QStringLiteral("Message")).setText(entry.Content);
    QString admin;
    if (!entry.Admin)
        admin = QStringLiteral("Usuario desactivado");
    else if (entry.HasReply())
        admin = fullName(entry.Admin);
    item(QStringLiteral("Admin")).setText(admin);
    // The report test comes before the administration test, so an entry that is both is labelled
    // as a report.
    QString user = fullName(entry.User);
    if (entry.IsReport())
        user = QStringLiteral("REPORTE VIGILANCIA ");
    else if (entry.IsFromAdministration())
        user = QStringLiteral("Mensaje de administrador");
    item(QStringLiteral("User")).setText(user);
    item(QStringLiteral("DateResponse")).setText(entry.HasReply() ? dateText(entry.ReplyDate) : QString());
    item(QStringLiteral("Check")).setAlpha(entry.HasReply() ? 1.0 : 0.0);
    showPicture(entry.Author().ImageProfile, item(QStringLiteral("ImageProfile")));
    showPicture(entry.Image, item(QStringLiteral("ImgReport")));
}

// Replying is offered on each entry, archiving only to the administration and only once the entry
// is read.
void CommentsController::ShowEntryButtons(ViewState& item, const CommentboxUser& entry)
{
    item(QStringLiteral("btnReply")).show();
    item(QStringLiteral("btnStore")).setShown(userType == QLatin1String("Admin") && entry.IsRead());
}

void CommentsController::EntryButton(bool readList, int row, const QString& button)
{
    ListModel& list = readList ? m_readComments : m_newComments;
    // A row that holds no entry, such as the empty item, gives null and the press is ignored.
    const CommentboxUser* entry = list.record<CommentboxUser>(row);
    if (!entry)
        return;
    const CommentboxUser picked = *entry; // the list may be rebuilt while the operation runs
    if (button == QLatin1String("btnReply"))
        ReplyHandled(picked);
    else if (button == QLatin1String("btnStore") && list.item(row)(QStringLiteral("btnStore")).shown())
        StoreComment(picked);
}

void CommentsController::NewCommentHandled()
{
    currentComment.reset();
    // A guard writes a report, which can carry a picture; the others write a plain comment.
    SetPanel(userType == QLatin1String("Vigilant") ? QStringLiteral("Report") : QStringLiteral("NewComment"));
}

void CommentsController::SaveCommentHandled()
{
    const QString text = ui(QStringLiteral("txtComment")).text();
    if (text.isEmpty()) {
        ShowAlert(kCommentTitle, QStringLiteral("Debes escribir una queja o sugerencia"), 1);
        return;
    }
    ShowLoader(QString());
    Form form;
    addUserAndProperty(form);
    form.AddField(QStringLiteral("Comment"), text);
    // The text stays in its input until ShowSavedEntry has accepted the answer, so after a refusal
    // it can be sent again.
    ServerConnect::Instance()->Post(
        QStringLiteral("SaveCommmentboxUser"), form, this, [this](const RequestResult& result) {
            ShowSavedEntry(result, kCommentTitle, QStringLiteral("txtComment"), kCommentSaved);
        });
}

void CommentsController::SaveReportHandled()
{
    const QString text = ui(QStringLiteral("txtReport")).text();
    if (text.isEmpty()) {
        ShowAlert(kReportTitle, QStringLiteral("Debes escribir un reporte"), 1);
        return;
    }
    ShowLoader(QString());
    Form form;
    addUserAndProperty(form);
    form.AddField(QStringLiteral("Comment"), text);
    // The picture is read from the same widget that m_reportPhoto was built for, at the moment of
    // sending.
    form.AddPicture(QStringLiteral("Report"), ui(QStringLiteral("imgReport")).picture(), QStringLiteral("report.png"));
    ServerConnect::Instance()->Post(
        QStringLiteral("SaveReportCommentBox"), form, this, [this](const RequestResult& result) {
            ShowSavedEntry(
                result, kReportTitle, QStringLiteral("txtReport"), QStringLiteral("Se ha registrado tu reporte"));
        });
}

// Common end of SaveCommentHandled and SaveReportHandled. input names the field to clear and also
// tells a report from a comment; a refused answer returns before anything is cleared or the
// section changes.
void CommentsController::ShowSavedEntry(
    const RequestResult& result, const QString& title, const QString& input, const QString& done)
{
    if (!AnswerCheck::Refusal(this, title)(result))
        return;
    GetCommentBox();
    SetPanel(QStringLiteral("List"));
    ui(input).setText(QString());
    // A sent report takes its picture with it: the next one starts without.
    if (input == QLatin1String("txtReport"))
        ui(QStringLiteral("imgReport")).setPicture(QImage());
    ShowAlert(title, done, 0);
}

// ---- one entry and its conversation

void CommentsController::ReplyHandled(const CommentboxUser& entry)
{
    // Kept so that SaveReplayHandled knows which Id to answer. ShowReplyAnswer comes through here
    // as well, replacing the entry with the updated one.
    currentComment = entry;
    ViewState& reply = panel(QStringLiteral("pnlReplyComment"));
    reply(QStringLiteral("User")).setText(fullName(entry.User));
    reply(QStringLiteral("Property")).setText(addressText(entry.AuthorProperty()));
    reply(QStringLiteral("Date")).setText(dateText(entry.CommentDate));
    reply(QStringLiteral("Message")).setText(entry.Content);
    FillConversation(entry);
    showPicture(entry.Author().ImageProfile, reply(QStringLiteral("ImageProfile")));
    // Sent each time an entry is shown, so also when it is redrawn after a reply.
    SendSeen(entry);
    SetPanel(QStringLiteral("ReplyComment"));
}

void CommentsController::FillConversation(const CommentboxUser& entry)
{
    // One model serves whichever entry is open; without clearing, the messages would follow those
    // of the entry before.
    m_conversation.clear();
    for (const MessageCommentboxUser& message : entry.Messages) {
        ViewState& item = m_conversation.append(message);
        item.setObjectName(message.IsOwn() ? QStringLiteral("ItemOwnMessage") : QStringLiteral("ItemOtherMessage"));
        item(QStringLiteral("Message")).setText(message.Content);
        item(QStringLiteral("Date")).setText(dateText(message.CommentDate));
    }
}

// Runs in the background: no loader, and no reload on success, so the row stays in its list until
// the next GetCommentBox.
void CommentsController::SendSeen(const CommentboxUser& entry)
{
    Form form;
    addUserAndProperty(form);
    form.AddField(QStringLiteral("CommentboxId"), entry.Id);
    ServerConnect::Instance()->Post(QStringLiteral("UpdateSeenReplayCommmentboxUser"), form, this,
        [this](const RequestResult& result) { AnswerCheck::Refusal(this, kMessagesTitle)(result); });
}

void CommentsController::SaveReplayHandled()
{
    const QString text = ui(QStringLiteral("txtReply")).text();
    if (text.isEmpty()) {
        ShowAlert(QStringLiteral("Respuesta a comentario"), QStringLiteral("Debes escribir una respuesta"), 1);
        return;
    }
    // Checked before ShowLoader, so leaving here puts up no loader that no answer would take down.
    if (!currentComment)
        return;
    ShowLoader(QString());
    Form form;
    addUserAndProperty(form);
    form.AddField(QStringLiteral("CommentboxId"), currentComment->Id);
    form.AddField(QStringLiteral("Comment"), text);
    ServerConnect::Instance()->Post(QStringLiteral("SaveReplayCommmentboxUser"), form, this,
        [this](const RequestResult& result) { ShowReplyAnswer(result); });
}

// The list is reloaded behind the conversation, which stays open. If the answer carries a readable
// UpdatedComment the conversation is redrawn from it; if not, it stays as shown, and the input is
// cleared in both cases.
void CommentsController::ShowReplyAnswer(const RequestResult& result)
{
    const auto envelope = AnswerCheck::Refusal(this, kCommentTitle)(result);
    if (!envelope)
        return;
    GetCommentBox();
    if (const auto updated = envelope->Decode<CommentboxUser>(QStringLiteral("UpdatedComment")))
        ReplyHandled(*updated);
    ui(QStringLiteral("txtReply")).setText(QString());
    ShowAlert(kCommentTitle, kCommentSaved, 0);
}

// Sends the user's id alone, without addUserAndProperty. The row is not touched here; the reload
// after an accepted answer shows what the server now lists.
void CommentsController::StoreComment(const CommentboxUser& entry)
{
    Form form;
    form.AddField(QStringLiteral("idUser"), AppDataConfig::Instance()->UserId());
    form.AddField(QStringLiteral("Status"), QStringLiteral("Archived"));
    form.AddField(QStringLiteral("CommentboxId"), entry.Id);
    ServerConnect::Instance()->Post(
        QStringLiteral("UpdateStatusCommentBox"), form, this, [this](const RequestResult& result) {
            if (AnswerCheck::Refusal(this, kMessagesTitle)(result))
                GetCommentBox();
        });
}

} // namespace velmora
