// The coupons list and its filter, a coupon's detail, its code, sharing and directions, and the
// user's interests.

#include "community/CouponsController.h"

#include "location/GPSController.h"
#include "net/Completion.h"
#include "net/Form.h"
#include "platform/ScreenCapture.h"
#include "platform/ShareService.h"
#include "sharing/ExternalAddress.h"
#include "sharing/ShareApp.h"
#include "state/AppDataConfig.h"
#include "state/Settings.h"
#include "ui/UtilsCommon.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

namespace velmora {

namespace {

const QString kTitle = QStringLiteral("Datos de cupones");
const QString kInterestTitle = QStringLiteral("Intereses");
// These words are data as well as text: SaveInterestHandled sends one of them as the gender, and
// ViewInterest compares the stored profile with the first.
const QString kMale = QStringLiteral("Hombre");
const QString kFemale = QStringLiteral("Mujer");

} // namespace

CouponsController::CouponsController(QObject* parent)
    : ScreenController(parent)
    , m_coupons(this)
    , m_interests(this)
{
    // Entering "List" closes the open coupon. Answers and position reports that arrive later find
    // currentCoupon empty and must check for it before use.
    declareSections({
        { .name = "List",
            .panels = { "pnlList" },
            .title = "CUPONES",
            .back = "Dashboard",
            .onEnter = [this] { currentCoupon.reset(); } },
        { .name = "Detail", .panels = { "pnlDetail" }, .back = "List" },
        { .name = "Interest", .panels = { "pnlInterest" }, .title = "MIS INTERESES", .back = "List" },
    });
    // The interest rows are built once from the fixed labels; ViewInterest afterwards changes just
    // their toggles.
    for (const QString& label : InterestLabels())
        m_interests.append(label)(QStringLiteral("Label")).setText(label);
    ui(QStringLiteral("tglAll")).setChecked(true);
    // Position reports reach the screen while it is open; the connection ends with it.
    connect(GPSController::Instance(), &GPSController::onUserGPSHandle, this,
        [this](double x, double y) { GetPositionToCoupon(x, y); });
    // Comes last, once the sections it refers to are declared and the "all" filter is switched on.
    SetPanel(QStringLiteral("List"));
}

// A label is also the stored key of an interest: it is sent to the server and looked up in the
// profile. Rewording one breaks the match with interests saved under the old word.
const QStringList& CouponsController::InterestLabels()
{
    static const QStringList labels { QStringLiteral("Restaurantes"), QStringLiteral("Cafeterías"),
        QStringLiteral("Salud"), QStringLiteral("Belleza"), QStringLiteral("Deportes"), QStringLiteral("Tecnología"),
        QStringLiteral("Hogar"), QStringLiteral("Mascotas"), QStringLiteral("Entretenimiento"),
        QStringLiteral("Viajes") };
    return labels;
}

QString CouponsController::ShareText(const CouponTicket& coupon)
{
    // For a title "2x1", code "AB1" and description "Postre" the shared text is "2x1 Código: AB1
    // Postre".
    return coupon.Title + QStringLiteral(" Código: ") + coupon.Code + QLatin1Char(' ') + coupon.Description;
}

void CouponsController::Start()
{
    // This empties the data but not the rows on screen; they stay visible until a non-empty answer
    // replaces them.
    AllCoupons.clear();
    GetCoupons();
    SetPanel(QStringLiteral("List"));
}

void CouponsController::RefreshScene()
{
    // Start() switches to the list, so refreshing from the detail or the interests is ignored to
    // keep the user where they are.
    if (currentSection() == QLatin1String("List"))
        Start();
}

// ---- the list ---------------------------------------------------------------------------

void CouponsController::GetCoupons()
{
    ShowLoader(QString());
    Form form;
    addUserAndAssociation(form);
    ServerConnect::Instance()->Post(
        QStringLiteral("GetCoupons"), form, this, [this](const RequestResult& result) { ShowCoupons(result); });
}

void CouponsController::ShowCoupons(const RequestResult& result)
{
    const auto envelope = AnswerCheck::Refusal(this, kTitle)(result);
    if (!envelope)
        return;
    // A list that is missing or cannot be decoded counts as empty. DrawCoupons then leaves the
    // rows and RefreshDetail finds no match, so the screen keeps what it showed.
    AllCoupons
        = envelope->Decode<JsonList<CouponTicket>>(QStringLiteral("listCoupon")).value_or(JsonList<CouponTicket>());
    DrawCoupons(AllCoupons);
    RefreshDetail();
}

// The open coupon shows what the server says of it now (after a code was taken, one fewer
// left); one the fresh list no longer holds stays as it was.
void CouponsController::RefreshDetail()
{
    if (!currentCoupon)
        return;
    for (const CouponTicket& coupon : std::as_const(AllCoupons)) {
        if (coupon.Id == currentCoupon->Id) {
            currentCoupon = coupon;
            // FillDetail is used instead of ViewDetailCoupon, so the update does not switch
            // panels, repeat the payment check or download the picture again.
            FillDetail(coupon);
            return;
        }
    }
}

void CouponsController::DrawCoupons(const QList<CouponTicket>& coupons)
{
    if (coupons.isEmpty())
        return; // an empty list leaves the items already shown
    m_coupons.clear();
    for (const CouponTicket& coupon : coupons) {
        ViewState& item = m_coupons.append(coupon);
        item(QStringLiteral("Title")).setText(coupon.Title);
        item(QStringLiteral("Number")).setText(QString::number(coupon.ReamingCoupons));
        UtilsCommon::Instance()->GetTextureWWW(coupon.Image, &item(QStringLiteral("Image")));
    }
}

void CouponsController::SelectType()
{
    // Filters the coupons already loaded, without a new request. "All" is tested first and wins if
    // both toggles are on; with neither on, the rows stay as they are.
    if (ui(QStringLiteral("tglAll")).checked()) {
        DrawCoupons(AllCoupons);
        return;
    }
    if (!ui(QStringLiteral("tglMine")).checked())
        return;
    QList<CouponTicket> mine;
    for (const CouponTicket& coupon : std::as_const(AllCoupons)) {
        if (coupon.IsMine())
            mine.append(coupon);
    }
    // DrawCoupons ignores an empty list, so the rows must be cleared here. Otherwise a user
    // without coupons would still see everyone's under "mine".
    if (mine.isEmpty())
        m_coupons.clear();
    DrawCoupons(mine);
}

// ---- the detail -------------------------------------------------------------------------

void CouponsController::ViewDetailAt(int row)
{
    // Hands over a copy, so the detail does not rely on a row record that the next redraw clears.
    if (const CouponTicket* coupon = m_coupons.record<CouponTicket>(row))
        ViewDetailCoupon(CouponTicket(*coupon));
}

void CouponsController::ViewDetailCoupon(const CouponTicket& coupon)
{
    // The check comes before currentCoupon is set, so a property behind in its payments gets the
    // alert and the coupon does not open. When no current property is loaded the check is skipped.
    if (AppDataConfig::Instance()->CurrentProperty && AppDataConfig::Instance()->CurrentProperty->IsDebtor()) {
        ShowAlert(QStringLiteral("Cupones"),
            QStringLiteral("En este momento no puedes usar cupones debido al estatus en los pagos de la propiedad"), 1);
        return;
    }
    currentCoupon = coupon;
    ui(QStringLiteral("lblTitle")).setText(coupon.Title);
    FillDetail(coupon);
    // The picture is requested here and not in FillDetail, which also runs on each refresh of the
    // open coupon.
    UtilsCommon::Instance()->GetTextureWWW(coupon.Image, &detail()(QStringLiteral("ImageCoupon")));
    SetPanel(QStringLiteral("Detail"));
}

void CouponsController::FillDetail(const CouponTicket& coupon)
{
    ViewState& d = detail();
    d(QStringLiteral("Title")).setText(coupon.Title);
    d(QStringLiteral("Number")).setText(QString::number(coupon.ReamingCoupons));
    d(QStringLiteral("Description")).setText(coupon.Description);
    d(QStringLiteral("Address")).setText(coupon.Place);
    d(QStringLiteral("Phone")).setText(coupon.Phone);
    Widget& shares = d(QStringLiteral("RemainingShare"));
    // With 3 shares left the widget shows "3"; with 0 or less its text is emptied and it turns
    // fully transparent.
    const bool canShare = coupon.RemaingShare > 0;
    shares.setText(canShare ? QString::number(coupon.RemaingShare) : QString());
    shares.setAlpha(canShare ? 1.0 : 0.0);
    // Both branches set the code text, the code panel and the "get code" button, because the same
    // widgets serve every coupon. Setting fewer would let one coupon's code remain visible on the
    // next.
    if (coupon.StatusUser == CouponStatusUser::Used)
        ShowCode(coupon.Code);
    else {
        d(QStringLiteral("Code")).setText(QString());
        d(QStringLiteral("pnlCode")).setShown(false);
        d(QStringLiteral("btnGetCode")).setShown(true);
    }
    // The buttons are enabled under the same conditions that WebCouponHandled and
    // LocationCouponHandled test, so an enabled button has an address or a pair of coordinates to
    // work with.
    d(QStringLiteral("btnWeb")).setEnabled(!coupon.Web.isEmpty());
    d(QStringLiteral("btnGPS")).setEnabled(!coupon.Latitude.isEmpty() && !coupon.Longuitude.isEmpty());
}

void CouponsController::ShowCode(const QString& code)
{
    ViewState& d = detail();
    d(QStringLiteral("Code")).setText(code);
    d(QStringLiteral("pnlCode")).setShown(true);
    d(QStringLiteral("btnGetCode")).setShown(false);
}

void CouponsController::DetailButton(const QString& button)
{
    if (!currentCoupon)
        return;
    // The handlers take a reference; working from a copy keeps it valid even if currentCoupon is
    // replaced or dropped while one of them runs.
    const CouponTicket coupon = *currentCoupon;
    if (button == QLatin1String("btnCall"))
        CallToUserHandled(coupon.Phone);
    else if (button == QLatin1String("btnShare"))
        ShareCouponHandled(coupon);
    else if (button == QLatin1String("btnWeb"))
        WebCouponHandled(coupon);
    else if (button == QLatin1String("btnGPS"))
        LocationCouponHandled(coupon);
}

void CouponsController::GetCodeHandled()
{
    if (!currentCoupon)
        return;
    ShowLoader(QString());
    Form form;
    form.AddField(QStringLiteral("idUser"), AppDataConfig::Instance()->UserId());
    form.AddField(QStringLiteral("CouponId"), currentCoupon->Id);
    // Nothing is shown until the server hands out the code, so a refusal leaves the button in
    // place for another try.
    ServerConnect::Instance()->Post(QStringLiteral("GetCodeCoupon"), form, this, [this](const RequestResult& result) {
        const auto envelope = AnswerCheck::Refusal(this, kTitle)(result);
        if (!envelope)
            return;
        const QString code = envelope->EntryAt(0).value_or(QString());
        if (currentCoupon) {
            currentCoupon->Code = code;
            // Marking the coupon as used makes a later FillDetail show the code instead of
            // offering the button again.
            currentCoupon->StatusUser = CouponStatusUser::Used;
        }
        ShowCode(code);
        // The reload ends in RefreshDetail, which replaces these local changes with the server's
        // version of the coupon. If the new list no longer holds it, the local changes remain and
        // the code stays on screen.
        GetCoupons();
    });
}

void CouponsController::CallToUserHandled(const QString& phone)
{
    ExternalAddress::Open(ExternalAddress::Tel(phone));
}

void CouponsController::WebCouponHandled(const CouponTicket& coupon)
{
    if (coupon.Web.isEmpty())
        return;
    // Surrounding spaces are removed first. Strict parsing then yields an invalid address for
    // malformed text, where Qt's default mode would try to correct it.
    ExternalAddress::OpenWebPage(QUrl(coupon.Web.trimmed(), QUrl::StrictMode));
}

// ---- sharing ----------------------------------------------------------------------------

void CouponsController::ShareCouponHandled(const CouponTicket& coupon)
{
    // Sharing and the request below run side by side: the first hands text and picture to the
    // platform, the second tells the server and brings back how many shares are left.
    ShareScreen(ShareText(coupon));
    Form form;
    form.AddField(QStringLiteral("idUser"), AppDataConfig::Instance()->UserId());
    form.AddField(QStringLiteral("CouponId"), coupon.Id);
    // Only the number is kept for the answer, because the coupon reference may no longer be valid
    // when it arrives.
    const int couponId = coupon.Id;
    ServerConnect::Instance()->Post(QStringLiteral("ShareCoupon"), form, this,
        [this, couponId](const RequestResult& result) { ShowSharesLeft(couponId, result); });
}

void CouponsController::ShowSharesLeft(int couponId, const RequestResult& result)
{
    const auto envelope = AnswerCheck::Refusal(this, kTitle)(result);
    if (!envelope)
        return;
    bool ok = false;
    const int left = envelope->EntryAt(0).value_or(QString()).trimmed().toInt(&ok);
    // An answer that does not start with a number changes nothing, so the count shown before is
    // kept rather than replaced by 0.
    if (!ok)
        return;
    // currentCoupon is a separate copy of a list entry, so the new count has to be written to
    // both. Otherwise reading the coupon from AllCoupons again would bring the old number back.
    for (CouponTicket& coupon : AllCoupons) {
        if (coupon.Id == couponId)
            coupon.RemaingShare = left;
    }
    // The detail is redrawn only if the shared coupon is still the open one; the user may have
    // moved on to another meanwhile.
    if (currentCoupon && currentCoupon->Id == couponId) {
        currentCoupon->RemaingShare = left;
        // ViewDetailCoupon assigns its argument to currentCoupon, so it gets a separate copy
        // instead of a reference to that same object.
        ViewDetailCoupon(CouponTicket(*currentCoupon));
    }
}

void CouponsController::ShareScreen(const QString& text)
{
    // Captures the text by value and nothing of the controller, so it can run after ShareScreen
    // has returned.
    const auto send = [text](const QImage& picture) {
        ShareService* service = ShareService::current();
        if (!service) {
            qCWarning(lcSharing).noquote() << QStringLiteral("Failed to share: ") + QStringLiteral("no share service");
            return;
        }
        // RGB888 has no alpha channel, so any transparency in the capture is dropped before
        // sharing. A null picture stays null through the conversion.
        service->Share(text, picture.convertToFormat(QImage::Format_RGB888), [](bool ok, const QString& error) {
            if (ok)
                qCInfo(lcSharing).noquote() << QStringLiteral("Sharing started ");
            else
                qCWarning(lcSharing).noquote() << QStringLiteral("Failed to share: ") + error;
        });
    };
    ScreenCapture* capture = ScreenCapture::current();
    if (!capture) {
        // Without screen capture the text is still shared, accompanied by an empty picture.
        send(QImage());
        return;
    }
    // The capture may finish after the screen has been destroyed. The guarded pointer is then null
    // and the share is abandoned.
    QPointer<CouponsController> self(this);
    capture->Capture([self, send](const QImage& picture) {
        if (self)
            send(picture);
    });
}

// ---- directions -------------------------------------------------------------------------

void CouponsController::LocationCouponHandled(const CouponTicket& coupon)
{
    if (coupon.Latitude.isEmpty() || coupon.Longuitude.isEmpty())
        return;
    // Only asks for the position; the coupon is not passed along. The report comes back through
    // the signal connected in the constructor, and GetPositionToCoupon continues with
    // currentCoupon.
    GPSController::Instance()->GetCurrentGPSPosition();
}

// The signal delivers x before y, hence longitude before latitude, while the directions address
// takes latitude first. Swapping either pair would send the user to the wrong place.
void CouponsController::GetPositionToCoupon(double longitude, double latitude)
{
    // Checked again because time has passed since the button was pressed, and the coupon may have
    // been closed or replaced by one without coordinates.
    if (!currentCoupon || currentCoupon->Latitude.isEmpty() || currentCoupon->Longuitude.isEmpty())
        return;
    const QUrl address = ExternalAddress::MapsDirections(
        Settings::current().mapsHost, latitude, longitude, currentCoupon->Latitude, currentCoupon->Longuitude);
    // No address could be built from the configured host, so the setting is logged and no page is
    // opened.
    if (address.isEmpty()) {
        qCWarning(lcSharing).noquote() << QStringLiteral("the maps host setting is not a host name: ")
                + Settings::current().mapsHost;
        return;
    }
    ExternalAddress::OpenWebPage(address);
}

// ---- interests --------------------------------------------------------------------------

void CouponsController::ViewInterest()
{
    if (const auto& profile = AppDataConfig::Instance()->CurrentProfileUser) {
        // Interests that are absent leave the toggles as they were, whereas a list that is present
        // sets every one of them. A stored "Salud" alone switches that row on and the other nine
        // off.
        if (profile->Interest.isPresent()) {
            for (int row = 0; row < m_interests.count(); ++row) {
                ViewState& item = m_interests.item(row);
                item(QStringLiteral("Toggle"))
                    .setChecked(profile->Interest.contains(item(QStringLiteral("Label")).text()));
            }
        }
        // The toggle is on for "Hombre" and off for any other stored value; an empty gender does
        // not move it.
        if (!profile->Gender.isEmpty())
            ui(QStringLiteral("tglGender")).setChecked(profile->Gender == kMale);
    }
    SetPanel(QStringLiteral("Interest"));
}

void CouponsController::SaveInterestHandled()
{
    // The same choices are collected twice: as strings for the profile kept in the app, and as a
    // JSON array for the request.
    QStringList chosen;
    QJsonArray array;
    for (int row = 0; row < m_interests.count(); ++row) {
        ViewState& item = m_interests.item(row);
        if (item(QStringLiteral("Toggle")).checked()) {
            chosen.append(item(QStringLiteral("Label")).text());
            array.append(chosen.last());
        }
    }
    const QString gender = ui(QStringLiteral("tglGender")).checked() ? kMale : kFemale;
    ShowLoader(QString());
    Form form;
    form.AddField(QStringLiteral("idUser"), AppDataConfig::Instance()->UserId());
    // Choosing "Salud" and "Viajes" sends ["Salud","Viajes"]; choosing none sends [], so the field
    // is present either way.
    form.AddField(QStringLiteral("interest"), QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
    form.AddField(QStringLiteral("gender"), gender);
    // The values are captured as they were sent, so toggles moved while the request runs do not
    // end up in the profile.
    ServerConnect::Instance()->Post(QStringLiteral("SaveInterest"), form, this,
        [this, chosen, gender](const RequestResult& result) { ShowInterestsSaved(chosen, gender, result); });
}

// The profile held by the app takes the new values only once the server has them.
void CouponsController::ShowInterestsSaved(
    const QStringList& chosen, const QString& gender, const RequestResult& result)
{
    const auto envelope = AnswerCheck::Refusal(this, kInterestTitle)(result);
    if (!envelope)
        return;
    // The profile may be gone by now; the confirmation below still appears, since the server has
    // accepted the values.
    if (auto& profile = AppDataConfig::Instance()->CurrentProfileUser) {
        profile->Interest = JsonList<QString>(chosen);
        profile->Gender = gender;
    }
    ShowAlert(kInterestTitle, QStringLiteral("Se han guardado tus intereses"), 0);
}

} // namespace velmora
