// The board's tabs, an advert's detail and the contacts of its poster.

#include "community/CommunityController.h"

#include "net/Completion.h"
#include "net/Form.h"
#include "sharing/ExternalAddress.h"
#include "state/AppDataConfig.h"
#include "state/DashboardNotification.h"
#include "text/DisplayText.h"
#include "ui/UtilsCommon.h"

#include <QLocale>

namespace velmora {

namespace {

const QString kScreenTitle = QStringLiteral("COMUNIDAD");

// The position in this list is the tab number SelectType receives, so reordering it changes which
// category a tab selects. FillTabs walks the same list, and a category missing here would never be
// filled.
const QStringList& tabTypes()
{
    static const QStringList types { AdviceType::Garage, AdviceType::Rent, AdviceType::Service };
    return types;
}

// A sold advert says so beside its price.
void showSoldMark(ViewState& widgets, const AdviceCommunity& advice)
{
    // Text and visibility are set for both outcomes because the detail panel is reused: an active
    // advert opened after a sold one must lose the mark.
    const bool sold = advice.Status == AdviceStatus::Sold;
    widgets(QStringLiteral("Sold")).setText(sold ? QStringLiteral("Vendido") : QString());
    widgets(QStringLiteral("Sold")).setShown(sold);
}

// A grid of large pictures, one per address, each downloaded into its row.
void fillPictureGrid(ListModel& grid, const QStringList& addresses)
{
    grid.clear();
    for (const QString& address : addresses) {
        ViewState& row = grid.append(address);
        UtilsCommon::Instance()->GetTextureWWW(address, &row(QStringLiteral("Image")));
    }
}

} // namespace

CommunityController::CommunityController(QObject* parent)
    : ScreenController(parent)
    , m_garage(this)
    , m_rent(this)
    , m_service(this)
    , m_detailImages(this)
    , m_formImages(this)
    , m_advicePhoto(this, [this](const QImage& picture) { AddPicture(picture); })
{
    // Sections are declared before SetPanel below names one of them. Entering "List" drops the
    // open advert, and the form depends on that: with no currentAdvice, SaveAdviceHandled starts a
    // new record instead of changing the last one viewed.
    declareSections({
        { .name = "List",
            .panels = { "pnlList" },
            .title = kScreenTitle,
            .back = "Dashboard",
            .onEnter = [this] { currentAdvice.reset(); } },
        { .name = "Detail", .panels = { "pnlDetail" }, .back = "List" },
        { .name = "FormAdvice", .panels = { "pnlForm" }, .back = "List" },
    });
    SetPanel(QStringLiteral("List"));
}

void CommunityController::Start()
{
    GetAdviceCommunity();
    SetPanel(QStringLiteral("List"));
    DashboardNotification::Instance()->MarkSeen(SeenArea::Community);
}

void CommunityController::RefreshScene()
{
    // Reloading applies only to the list, since Start() switches to it and would otherwise pull
    // the user out of a detail or a half-written form.
    if (currentSection() == QLatin1String("List"))
        Start();
}

void CommunityController::SelectType(int tab)
{
    // With three categories, positions 0 to 2 pass; anything else leaves the selected type
    // unchanged and emits no signal.
    if (tab < 0 || tab >= tabTypes().size())
        return;
    // The selection does more than choose the visible list: SaveAdviceHandled stores it as the
    // category of the advert being saved.
    currentType = tabTypes().at(tab);
    emit typeChanged();
}

ListModel& CommunityController::tab(const QString& type)
{
    if (type == AdviceType::Rent)
        return m_rent;
    if (type == AdviceType::Service)
        return m_service;
    // Garage is also the fallback for a type that is neither rent nor service, so callers get a
    // valid list for any string.
    return m_garage;
}

// ---- the tabs ---------------------------------------------------------------------------

void CommunityController::GetAdviceCommunity()
{
    ShowLoader(QString());
    Form form;
    addUserAndAssociation(form);
    ServerConnect::Instance()->Post(
        QStringLiteral("GetAdviceCommunity"), form, this, [this](const RequestResult& result) { ShowAdverts(result); });
}

void CommunityController::ShowAdverts(const RequestResult& result)
{
    const auto envelope = AnswerCheck::Refusal(this, QStringLiteral("Datos de propiedad"))(result);
    if (!envelope)
        return;
    // A list that is missing or cannot be decoded becomes an empty one, and FillTab then leaves
    // each tab as it was.
    FillTabs(envelope->Decode<JsonList<AdviceCommunity>>(QStringLiteral("listAdvices"))
                 .value_or(JsonList<AdviceCommunity>()));
}

void CommunityController::FillTabs(const QList<AdviceCommunity>& adverts)
{
    // Makes one pass over the answer per category, keeping the server's order inside each. For
    // adverts garage, rent, garage, the garage tab gets two rows, the rent tab one, and the
    // service tab is handed an empty list. An advert of another type lands in no tab.
    for (const QString& type : tabTypes()) {
        QList<AdviceCommunity> ofType;
        for (const AdviceCommunity& advice : adverts) {
            if (advice.Type == type)
                ofType.append(advice);
        }
        FillTab(tab(type), ofType);
    }
}

void CommunityController::FillTab(ListModel& list, const QList<AdviceCommunity>& adverts)
{
    if (adverts.isEmpty())
        return; // an empty category leaves the tab as it was
    list.clear();
    for (const AdviceCommunity& advice : adverts) {
        ViewState& item = list.append(advice);
        item(QStringLiteral("Title")).setText(advice.Title);
        item(QStringLiteral("ContentLine")).setText(advice.Description);
        item(QStringLiteral("Price")).setText(advice.Price);
        item(QStringLiteral("Time")).setText(display::Time(advice.RegisterDate.time()));
        item(QStringLiteral("Date")).setText(display::Date(advice.RegisterDate.date()));
        showSoldMark(item, advice);
        // The picture strip: its count, whether it scrolls, and one small picture per address.
        Widget& strip = item(QStringLiteral("Images"));
        // The index holds the number of pictures, not a selected position. With three addresses it
        // is 3, and the loop below fills Image_0, Image_1 and Image_2.
        strip.setIndex(int(advice.Images.size()));
        strip.setEnabled(!advice.Images.isEmpty());
        for (int i = 0; i < advice.Images.size(); ++i)
            UtilsCommon::Instance()->GetTextureWWW(advice.Images.at(i), &item(QStringLiteral("Image_%1").arg(i)));
    }
}

// ---- the detail -------------------------------------------------------------------------

void CommunityController::ViewDetailAt(const QString& type, int row)
{
    // A copy is passed, so the detail does not depend on the row's record, which the next refill
    // of the tab clears away. A row without a record opens nothing.
    if (const AdviceCommunity* advice = tab(type).record<AdviceCommunity>(row))
        ViewDetailAdvice(AdviceCommunity(*advice));
}

bool CommunityController::IsPoster(const AdviceCommunity& advice)
{
    // A user id of 0 matches no advert, even one whose poster also has id 0. An advert without
    // poster data belongs to nobody either, so its edit and status buttons stay hidden.
    return advice.UserNeighbor && AppDataConfig::Instance()->UserId() != 0
        && advice.UserNeighbor->Id == AppDataConfig::Instance()->UserId();
}

void CommunityController::ViewDetailAdvice(const AdviceCommunity& advice)
{
    // Set before the panel opens, because the detail's buttons, the edit form and the status
    // change all work on currentAdvice.
    currentAdvice = advice;
    // The "Detail" section declares no title of its own, so the screen's heading is written here.
    ui(QStringLiteral("lblTitle")).setText(advice.Title.toUpper());
    ViewState& d = detail();
    d(QStringLiteral("Title")).setText(advice.Title);
    d(QStringLiteral("Content")).setText(advice.Description);
    d(QStringLiteral("Time")).setText(display::Time(advice.RegisterDate.time()));
    d(QStringLiteral("Date")).setText(display::Date(advice.RegisterDate.date()));
    d(QStringLiteral("Price")).setText(advice.Price);
    showSoldMark(d, advice);
    fillPictureGrid(m_detailImages, advice.Images);
    ShowPosterButtons(advice);
    SetPanel(QStringLiteral("Detail"));
}

void CommunityController::ShowPosterButtons(const AdviceCommunity& advice)
{
    const bool poster = IsPoster(advice);
    // Hides and disables a button together, so a hidden one cannot be triggered either.
    const auto show = [this](const char* name, bool shown) {
        Widget& button = detail()(QString::fromLatin1(name));
        button.setShown(shown);
        button.setEnabled(shown);
    };
    show("btnEdit", poster);
    // The two status buttons exclude each other: an active advert offers "sold", a sold one offers
    // "active", and any other status offers neither.
    show("btnSold", poster && advice.Status == AdviceStatus::Active);
    show("btnActive", poster && advice.Status == AdviceStatus::Sold);
}

void CommunityController::DetailButton(const QString& button)
{
    // The contact data comes from the open advert; with none open, or with a button name not
    // listed here, nothing happens.
    if (!currentAdvice)
        return;
    if (button == QLatin1String("btnCall"))
        CallToUserHandled(currentAdvice->Phone);
    else if (button == QLatin1String("btnEmail"))
        EmailToUserHandled(currentAdvice->Email, currentAdvice->Title);
}

void CommunityController::CallToUserHandled(const QString& phone)
{
    ExternalAddress::Open(ExternalAddress::Tel(phone));
}

void CommunityController::EmailToUserHandled(const QString& address, const QString& subject)
{
    ExternalAddress::Open(ExternalAddress::Mailto(address, subject));
}

} // namespace velmora
