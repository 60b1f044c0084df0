/*
 * Fetches the association's notices and draws them as a list, from which one can be opened with
 * its picture and comments. GetNews fills the list. Taps on reactions and new comments go through
 * PostForFreshList, whose answer carries a new list that ApplyFreshList spreads over the rows, the
 * open detail and the comments. The open notice is kept as a copy in currentNew, which entering
 * the list section empties. The counter m_newsAsked ties GetNews and PostForFreshList together, so
 * an older list can't overwrite a newer one.
 */
#include "community/NewsController.h"

#include "net/Completion.h"
#include "net/Form.h"
#include "state/AppDataConfig.h"
#include "state/DashboardNotification.h"
#include "text/DisplayText.h"
#include "ui/UtilsCommon.h"

namespace velmora {

namespace {

const QString kScreenTitle = QStringLiteral("AVISOS Y REPORTES");
const QString kNewsTitle = QStringLiteral("Datos de noticias");
const QString kReactionTitle = QStringLiteral("Reacción");
const QString kReactionDone = QStringLiteral("Se ha registrado tu reacción");
const QString kCommentTitle = QStringLiteral("Nuevo comentario");
const QString kAdviceTitle = QStringLiteral("Nuevo aviso");

// An answer whose "listNews" is absent or can't be decoded gives an empty list, not an error, and
// FillNews then keeps the rows it has.
QList<NewsUser> newsOf(const ResponseAPI& envelope)
{
    return envelope.Decode<JsonList<NewsUser>>(QStringLiteral("listNews")).value_or(JsonList<NewsUser>());
}

// The texts a notice shows in the list and in the detail.
void fillNoticeTexts(ViewState& widgets, const NewsUser& notice, const QString& messages)
{
    widgets(QStringLiteral("Title")).setText(notice.Title);
    widgets(QStringLiteral("Content")).setText(notice.Content);
    widgets(QStringLiteral("Date")).setText(display::Date(notice.NewDate.date()));
    widgets(QStringLiteral("NumLikes")).setText(QString::number(notice.Like.size()));
    widgets(QStringLiteral("NumDisLikes")).setText(QString::number(notice.Dislike.size()));
    // The caller supplies this text because the two places differ: for three comments the list
    // shows "3" and the detail "3 Comentarios".
    widgets(QStringLiteral("Messages")).setText(messages);
}

} // namespace

// Declares the sections before the first SetPanel. Each section names all the panels visible in
// it, so an overlay such as the comments lists pnlDetail too and keeps the detail behind it.
// Entering the list drops currentNew, after which the detail's buttons do nothing.
NewsController::NewsController(QObject* parent)
    : ScreenController(parent)
    , m_news(this)
    , m_comments(this)
    , m_date(this)
    , m_viewer(this)
    , m_advicePhoto(this, QStringLiteral("imgAdvice"))
{
    declareSections({
        { .name = "List",
            .panels = { "pnlList" },
            .title = kScreenTitle,
            .back = "Dashboard",
            .onEnter = [this] { currentNew.reset(); } },
        { .name = "Detail", .panels = { "pnlDetail" }, .back = "List" },
        { .name = "Comments", .panels = { "pnlDetail", "pnlComments" }, .back = "Detail" },
        { .name = "NewAdvice", .panels = { "pnlList", "pnlNewAdvice" }, .back = "List" },
        { .name = "ViewImage", .panels = { "pnlDetail", "pnlViewImage" }, .back = "Detail" },
    });
    // A QImage made from a size has undefined pixels, so it is filled with one flat colour before
    // anyone can show it.
    defaultPicture = QImage(64, 48, QImage::Format_RGB32);
    defaultPicture.fill(QColor(0xdf, 0xe6, 0xec));
    m_date.Open();
    SetPanel(QStringLiteral("List"));
}

// Marks the notices as seen, asks for them again and decides whether the new-notice button shows.
// Without a selected property the button is hidden.
void NewsController::Start()
{
    DashboardNotification::Instance()->MarkSeen(SeenArea::Notices);
    GetNews();
    const auto& property = AppDataConfig::Instance()->CurrentProperty;
    ui(QStringLiteral("btnNewAdvice")).setShown(property && CanPublish(property->RolesUser));
}

// Either role is enough. The check serves both to show the button and to guard ViewNewAdvice.
bool NewsController::CanPublish(const QStringList& roles)
{
    return roles.contains(Role::Administrator) || roles.contains(Role::Secretary);
}

// Reloads only while the list is the current section, so a refresh doesn't disturb an open detail
// or a half-written notice.
void NewsController::RefreshScene()
{
    if (currentSection() == QLatin1String("List"))
        Start();
}

// ---- the list ---------------------------------------------------------------------------

void NewsController::GetNews()
{
    ShowLoader(QString());
    Form form;
    addUserAndAssociation(form);
    // A list asked for before a notice was published may come back after the one asked for
    // since: only the answer to the latest request is drawn.
    const quint64 asked = ++m_newsAsked;
    // The number is captured by value and compared when the answer comes. If request 4 is answered
    // after request 5 was sent, 4 no longer equals m_newsAsked and the answer is dropped,
    // including any refusal message it would have shown.
    ServerConnect::Instance()->Post(QStringLiteral("GetNews"), form, this, [this, asked](const RequestResult& result) {
        if (asked == m_newsAsked)
            ShowNews(result);
    });
}

void NewsController::ShowNews(const RequestResult& result)
{
    const auto envelope = AnswerCheck::Refusal(this, kNewsTitle)(result);
    if (!envelope)
        return;
    AllNews = newsOf(*envelope);
    FillNews(AllNews);
}

// Serves notices and comments alike. The two lists hold property ids, so a button is marked when
// the selected property's id is among them, whichever user of that property reacted.
void NewsController::FillReactionButtons(
    ViewState& widgets, const JsonList<int>& like, const JsonList<int>& dislike) const
{
    // Checked marks the selected property's own reaction; the view paints it in the colour.
    const int property = AppDataConfig::Instance()->PropertyId();
    const auto mark = [&widgets](const char* name, bool marked, const QColor& colour) {
        Widget& button = widgets(QString::fromLatin1(name));
        button.setChecked(marked);
        // The detail's buttons are reused from one notice to the next. Setting an invalid QColor
        // clears the tint a former notice may have left.
        button.setColor(marked ? colour : QColor());
    };
    mark("btnLike", like.contains(property), likeColor);
    mark("btnDislike", dislike.contains(property), dislikeColor);
}

void NewsController::FillNews(const QList<NewsUser>& list)
{
    if (list.isEmpty())
        return; // an empty answer leaves what is shown
    m_news.clear();
    for (const NewsUser& notice : list) {
        // The notice is stored with its row, which is how NewsButton gets it back from the row
        // number alone.
        ViewState& item = m_news.append(notice);
        fillNoticeTexts(item, notice, QString::number(notice.Comments.size()));
        FillReactionButtons(item, notice.Like, notice.Dislike);
    }
}

// Any button name other than the two reactions opens the detail, so a tap on the item itself ends
// there too. A row without a notice is ignored.
void NewsController::NewsButton(int row, const QString& button)
{
    const NewsUser* notice = m_news.record<NewsUser>(row);
    if (!notice)
        return;
    const NewsUser copy = *notice; // the list may be rebuilt by what follows
    if (button == QLatin1String("btnLike"))
        LikeHandled(copy);
    else if (button == QLatin1String("btnDislike"))
        DislikeHandled(copy);
    else
        ViewDetailNew(copy);
}

// ---- the detail -------------------------------------------------------------------------

void NewsController::ViewDetailNew(const NewsUser& notice)
{
    // Set before the panel changes, since the detail's buttons, the comments and the picture
    // viewer all work on currentNew.
    currentNew = notice;
    ui(QStringLiteral("lblTitle")).setText(notice.Title);
    ViewState& d = detail();
    FillDetail(notice);
    Widget& picture = d(QStringLiteral("ImageDetail"));
    // The plain picture goes in first, so the former notice's picture isn't seen while the new one
    // loads.
    picture.setPicture(defaultPicture);
    picture.setShown(!notice.Image.isEmpty()); // a notice without picture keeps no empty frame
    if (!notice.Image.isEmpty())
        UtilsCommon::Instance()->GetTextureWWW(notice.Image, &picture);
    const auto& property = AppDataConfig::Instance()->CurrentProperty;
    // Only the exact value "Disabled" hides the comments. Any other value, or no selected
    // property, leaves them available.
    const bool disabled = property && property->Association().EnabledComments == QLatin1String("Disabled");
    d(QStringLiteral("btnComments")).setShown(!disabled);
    SetPanel(QStringLiteral("Detail"));
}

// Kept apart from ViewDetailNew so that ApplyFreshList can renew texts, counts and marks without
// reloading the picture or switching panels.
void NewsController::FillDetail(const NewsUser& notice)
{
    ViewState& d = detail();
    fillNoticeTexts(d, notice, QString::number(notice.Comments.size()) + QStringLiteral(" Comentarios"));
    FillReactionButtons(d, notice.Like, notice.Dislike);
}

// Acts on the open notice and ignores other button names. With no notice open nothing is sent.
void NewsController::DetailButton(const QString& button)
{
    if (!currentNew)
        return;
    const NewsUser notice = *currentNew;
    if (button == QLatin1String("btnLike"))
        LikeHandled(notice);
    else if (button == QLatin1String("btnDislike"))
        DislikeHandled(notice);
}

void NewsController::ViewImage()
{
    if (!currentNew)
        return;
    if (!currentNew->Image.isEmpty())
        UtilsCommon::Instance()->GetTextureWWW(currentNew->Image, m_viewer.Image());
    SetPanel(QStringLiteral("ViewImage"));
}

// ---- comments ---------------------------------------------------------------------------

void NewsController::ViewComments()
{
    // The button's visibility is also the rule: ViewDetailNew hides it when comments are disabled,
    // and a call made anyway stops here.
    if (!currentNew || !detail()(QStringLiteral("btnComments")).shown())
        return;
    FillComments();
    SetPanel(QStringLiteral("Comments"));
}

// Draws the comments of currentNew, not of AllNews, so currentNew must be up to date first. The
// rows are cleared before the check, so with no open notice the list ends up empty.
void NewsController::FillComments()
{
    m_comments.clear();
    if (!currentNew)
        return;
    for (const CommentUser& comment : currentNew->Comments) {
        ViewState& item = m_comments.append(comment);
        // A comment may come without an owner, or with an owner lacking a neighbour or property.
        // Default records stand in for them, so the comment still gets its row.
        const ProfileUserNeighbor author
            = comment.Owner && comment.Owner->Neighbor ? *comment.Owner->Neighbor : ProfileUserNeighbor();
        const NeighborProperty home
            = comment.Owner && comment.Owner->Property ? *comment.Owner->Property : NeighborProperty();
        item(QStringLiteral("User")).setText(author.FullName());
        item(QStringLiteral("Property")).setText(home.Street + QStringLiteral(" #") + QString::number(home.NumExt));
        item(QStringLiteral("Date")).setText(display::DateTime(comment.RegisterDate));
        item(QStringLiteral("NumLikes")).setText(QString::number(comment.Like.size()));
        item(QStringLiteral("NumDisLikes")).setText(QString::number(comment.Dislike.size()));
        item(QStringLiteral("Message")).setText(comment.Content);
        if (!author.ImageProfile.isEmpty())
            UtilsCommon::Instance()->GetTextureWWW(author.ImageProfile, &item(QStringLiteral("Image")));
        FillReactionButtons(item, comment.Like, comment.Dislike);
    }
}

void NewsController::CommentButton(int row, const QString& button)
{
    const CommentUser* comment = m_comments.record<CommentUser>(row);
    if (!comment)
        return;
    // Copied because the reaction's answer refills m_comments, and the record the pointer refers
    // to goes with the old rows.
    const CommentUser copy = *comment;
    if (button == QLatin1String("btnLike"))
        LikeCommentHandled(copy);
    else if (button == QLatin1String("btnDislike"))
        DislikeCommentHandled(copy);
}

// An empty text is answered with an alert. The typed text stays in its input until the server
// accepts it, so a refused comment isn't lost.
void NewsController::SaveCommentHandled()
{
    const QString text = ui(QStringLiteral("txtComment")).text();
    if (text.isEmpty()) {
        ShowAlert(kCommentTitle, QStringLiteral("Debes escribir un comentario"), 1);
        return;
    }
    if (!currentNew)
        return;
    Form form;
    addUserAndProperty(form);
    form.AddField(QStringLiteral("NewAssociationId"), currentNew->Id);
    form.AddField(QStringLiteral("Comment"), text);
    // PostForFreshList compares the endpoint with this same spelling to decide whether to empty
    // the input, so the two literals have to change together.
    PostForFreshList(QStringLiteral("SaveCommmentInNew"), form, kCommentTitle,
        QStringLiteral("Se ha registrado tu comentario"), true);
}

// ---- reactions and fresh lists ----------------------------------------------------------

void NewsController::SaveReactionNewInAssoc(const NewsUser& notice, const QString& reaction)
{
    Form form;
    addUserAndProperty(form);
    form.AddField(QStringLiteral("NewAssociationId"), notice.Id);
    form.AddField(QStringLiteral("Reaction"), reaction);
    // Passes false because a reaction to the notice leaves its comments as they are. A reaction to
    // a comment passes true, since its count and mark are drawn in the comment rows.
    PostForFreshList(QStringLiteral("SaveReactionNewInAssoc"), form, kReactionTitle, kReactionDone, false);
}

void NewsController::SaveReactionComment(const CommentUser& comment, const QString& reaction)
{
    Form form;
    addUserAndProperty(form);
    form.AddField(QStringLiteral("CommentId"), comment.Id);
    form.AddField(QStringLiteral("Reaction"), reaction);
    PostForFreshList(QStringLiteral("SaveReactionComment"), form, kReactionTitle, kReactionDone, true);
}

// Shared path for reactions and comments: post, check for a refusal, apply the list in the answer,
// then confirm. A refused request changes neither the lists nor the input.
void NewsController::PostForFreshList(
    const QString& endpoint, const Form& form, const QString& title, const QString& done, bool refillComments)
{
    ShowLoader(QString());
    const bool isComment = endpoint == QLatin1String("SaveCommmentInNew");
    ++m_newsAsked; // the list this answer carries is newer than any asked for before
    // The strings arrive by reference but are captured by copy, so they still exist when the
    // answer comes, long after this method has returned.
    ServerConnect::Instance()->Post(endpoint, form, this, [=, this](const RequestResult& result) {
        const auto envelope = AnswerCheck::Refusal(this, title)(result);
        if (!envelope)
            return;
        ApplyFreshList(newsOf(*envelope), refillComments);
        if (isComment)
            ui(QStringLiteral("txtComment")).setText(QString());
        ShowAlert(title, done, 0);
    });
}

// Takes over the new list and looks for the open notice in it by id. If it isn't there, currentNew
// and the detail keep their last state.
void NewsController::ApplyFreshList(const QList<NewsUser>& list, bool refillComments)
{
    AllNews = list;
    FillNews(AllNews);
    if (currentNew) {
        for (const NewsUser& notice : AllNews) {
            if (notice.Id == currentNew->Id) {
                currentNew = notice;
                // The open detail shows the counts, marks and comments the notice has now.
                FillDetail(notice);
                break;
            }
        }
    }
    // Comes after currentNew was replaced, because FillComments reads from it. Done earlier, it
    // would draw the old comments and counts again.
    if (refillComments)
        FillComments();
}

// ---- a new notice -----------------------------------------------------------------------

void NewsController::ViewNewAdvice()
{
    // The role is checked again here, so opening the form doesn't depend on the button being
    // hidden.
    const auto& property = AppDataConfig::Instance()->CurrentProperty;
    if (!property || !CanPublish(property->RolesUser))
        return;
    SetPanel(QStringLiteral("NewAdvice"));
}

void NewsController::SaveAdviceHandled()
{
    if (ui(QStringLiteral("txtTitleAdvice")).text().isEmpty()
        || ui(QStringLiteral("txtDescriptionAdvice")).text().isEmpty()) {
        ShowAlert(kAdviceTitle, QStringLiteral("Revisa los campos del formulario"), 1);
        return;
    }
    // Runs before the validity checks and before SaveAdvice reads the value, so all of them see
    // the same date.
    m_date.SetDatetime();
    if (!m_date.IsValidDate() || !m_date.dateTimeValue().isValid()) {
        ShowAlert(kAdviceTitle, QStringLiteral("La fecha es incorrecta"), 1);
        return;
    }
    SaveAdvice();
}

void NewsController::SaveAdvice()
{
    ShowLoader(QString());
    Form form;
    addUserAndAssociation(form);
    form.AddField(QStringLiteral("Title"), ui(QStringLiteral("txtTitleAdvice")).text());
    form.AddField(QStringLiteral("Description"), ui(QStringLiteral("txtDescriptionAdvice")).text());
    // Only the day is sent, year first. The time of day held by the date part is dropped.
    form.AddField(QStringLiteral("DateAdvice"), m_date.dateTimeValue().date().toString(QStringLiteral("yyyy-MM-dd")));
    // The picture is optional: without one the form goes out with no "advice" part at all.
    const Widget& picture = ui(QStringLiteral("imgAdvice"));
    if (picture.hasPicture())
        form.AddPicture(QStringLiteral("advice"), picture.picture(), QStringLiteral("advice.png"));
    ServerConnect::Instance()->Post(QStringLiteral("SaveAdvice"), form, this, [this](const RequestResult& result) {
        if (!AnswerCheck::Refusal(this, kAdviceTitle)(result))
            return;
        GetNews();
        // The user may have left the form while the request was under way. Return() is called only
        // if the form is still open, or it would step back from some other section.
        if (currentSection() == QLatin1String("NewAdvice"))
            Return();
        ShowAlert(kAdviceTitle, QStringLiteral("Se ha creado el aviso correctamente"), 0);
    });
}

} // namespace velmora
