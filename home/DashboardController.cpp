/*
 * Runs the home screen from the state AppDataConfig holds for the session: the current property,
 * the user's profile and the pictures already downloaded. The constructor declares the sections
 * and hides what must not show yet; Start then sets out the panels by the user's standing, fills
 * in names and pictures, and opens the QR part. The information sheets are filled on demand, and
 * only the property list needs a server request. Choosing another property rewrites the shared
 * state and opens the Dashboard scene again, so the screen is rebuilt rather than patched in
 * place.
 */
#include "home/DashboardController.h"

#include "images/ProfilePictureUpload.h"
#include "net/Completion.h"
#include "state/AppDataConfig.h"
#include "state/DashboardNotification.h"
#include "state/EncryptedPreferences.h"
#include "state/SessionEvents.h"
#include "text/DisplayText.h"
#include "time/Clock.h"
#include "ui/SceneHost.h"
#include "ui/UtilsCommon.h"

namespace velmora {

namespace {

// Area name as HasArea expects it, then the button it governs. OpenForStanding dims only buttons
// listed here, so a feature without a row stays open to users who are not owners.
const char* const kAreaButtons[][2] = {
    { "Payments", "btnPayments" },
    { "Finances", "btnFinances" },
    { "Reservations", "btnBooking" },
    { "Voting", "btnVoting" },
};

// Every feature button the view hands back to OpenFeature, the restricted ones included.
const char* const kFeatureButtons[] = { "btnAccess", "btnBooking", "btnComments", "btnCommunity", "btnCoupons",
    "btnDocuments", "btnFinances", "btnNews", "btnPayments", "btnSos", "btnTags", "btnVigilant", "btnVoting" };

const char* const kBadges[] = { "Dashboard_News", "Dashboard_Payments", "Dashboard_Comunity", "Dashboard_Voting",
    "Dashboard_sos", "Dashboard_Vigilant", "Dashboard_Comments" };

// Without a profile the text is empty, so the label is blanked instead of keeping an earlier name.
QString fullName(const std::optional<ProfileUserNeighbor>& user)
{
    return user ? user->FullName() : QString();
}

} // namespace

// Roles A and B build "Roles: A,B," and the chop leaves "Roles: A,B". With no roles the character
// cut is the trailing space, giving "Roles:".
QString RolesText(const QStringList& roles)
{
    QString text = QStringLiteral("Roles: ");
    for (const QString& role : roles)
        text += role + QLatin1Char(',');
    text.chop(1);
    return text;
}

// Members are built in the order the header declares them, and this list relies on it:
// m_cutterPanel takes a reference to m_cutter, so m_cutter must stay declared before it.
DashboardController::DashboardController(QObject* parent)
    : ScreenController(parent)
    , m_properties(this)
    , m_menu(this)
    , m_qr(this)
    , m_cutter(this)
    , m_cutterPanel(*this, m_cutter, QStringLiteral("pnlUserCUtter"))
    , m_profilePhoto(this, [this](const QImage& cut) { UploadImageUser(cut); })
    , m_profileCode(*this,
          { QStringLiteral("codeProfile"), QStringLiteral("remaingTimeCodeProfile"),
              QStringLiteral("AccessCodeProfile") },
          [this](const QString& code) {
              // Set before Encode so that the finished handler accepts the picture even if the
              // signal comes during the call. Until the first code arrives the value is -1 and
              // encoded pictures are ignored.
              typeEncodeQR = 0;
              m_qr.Encode(code);
          })
{
    // The information sheets show their own panels once their data is in and close themselves;
    // back from the notifications closes every sheet.
    declareSections({
        { .name = "Main" },
        { .name = "AccessCodeProfile",
            .panels = { "pnlAccessCodeProfile" },
            .back = "Main",
            .onBack = [this] { m_profileCode.Stop(); } },
        { .name = "PropertyInfo" },
        { .name = "UserInfo" },
        { .name = "Notifications", .onBack = [this] { CloseInfo(); } },
    });
    SetPanel(QStringLiteral("Main"));
    // The result is dropped: the call is made only for what ui() does with each name. OpenFeature
    // later looks the buttons up by these same names.
    for (const char* button : kFeatureButtons)
        ui(QString::fromLatin1(button));
    for (const char* badge : kBadges)
        ui(QString::fromLatin1(badge)).hide();
    // Each of these waits for a later decision: Start settles the guard panel, the debtor alert
    // and the splash, ShowProperties settles noProperties, and the sheets are shown by their own
    // methods.
    for (const char* panel : { "pnlInfoProperty", "pnlInfoUser", "pnlPreloader", "pnlUserCUtter", "noProperties",
             "pnlOptionVigilant", "alertDebtor", "pnlNotifications" })
        ui(QString::fromLatin1(panel)).hide();

    m_qr.enableDecoding = false;
    connect(&m_qr, &QRProController::onQREncodeFinished, this, [this](const QImage& picture) {
        if (typeEncodeQR == 0)
            ui(QStringLiteral("qrProfile")).setPicture(picture);
    });
    m_profilePhoto.CropWith(m_cutterPanel);
}

void DashboardController::Start()
{
    DashboardNotification::Instance()->GetDashboard();
    emit SessionEvents::Instance()->homeOpened();
    OpenForStanding();
    ShowIdentity();
    m_qr.Open();
}

// A guard returns early and so gets no dimming, debtor alert or splash. Everyone else gets the
// user panels, even with no property selected, in which case nothing is dimmed and the alert stays
// hidden. Buttons are only dimmed here, never enabled again.
void DashboardController::OpenForStanding()
{
    const std::optional<NeighborProperty>& property = AppDataConfig::Instance()->CurrentProperty;
    if (property && property->HasRole(Role::Guard)) {
        ui(QStringLiteral("pnlOptionVigilant")).show();
        for (const char* panel : { "pnlOptionsUser", "pnlTools", "alertDebtor", "pnlShortcuts" })
            ui(QString::fromLatin1(panel)).hide();
        return;
    }
    // Owners skip this check. A user who is not an owner and has only the Voting area keeps
    // btnVoting, while btnPayments, btnFinances and btnBooking are dimmed.
    if (property && !property->IsOwner) {
        for (const auto& [area, button] : kAreaButtons) {
            if (property->HasArea(QString::fromLatin1(area)))
                continue;
            Widget& b = ui(QString::fromLatin1(button));
            // The disabled state is what OpenFeature tests; the alpha only changes the look.
            b.setEnabled(false);
            b.setAlpha(0.25);
        }
    }
    ui(QStringLiteral("pnlOptionVigilant")).hide();
    for (const char* panel : { "pnlOptionsUser", "pnlTools", "pnlShortcuts" })
        ui(QString::fromLatin1(panel)).show();
    ui(QStringLiteral("alertDebtor")).setShown(property && property->IsDebtor());
    if (property)
        ShowSplash(property->Association());
}

// Shows the association's splash unless PreloaderShow says it has already run. The flag is set
// when the time is up, not when the panel opens, so until then another call would still show the
// splash. SelectProperty resets it for the next association.
void DashboardController::ShowSplash(const AssociationNeighbor& association)
{
    ui(QStringLiteral("pnlPreloader")).hide();
    if (association.EnabledPreloader != QLatin1String("Show") || AppDataConfig::Instance()->PreloaderShow)
        return;
    ui(QStringLiteral("lblNameAsociationPreloader")).setText(association.Name);
    if (!association.Image.isEmpty())
        UtilsCommon::Instance()->GetTextureWWW(association.Image, &ui(QStringLiteral("imgPreloader")));
    ui(QStringLiteral("pnlPreloader")).show();
    // timePreloader is in seconds and the timer takes milliseconds: 3 becomes 3000.
    Clock::singleShot(this, timePreloader * 1000, [this] {
        AppDataConfig::Instance()->PreloaderShow = true;
        ui(QStringLiteral("pnlPreloader")).hide();
    });
}

// Each picture comes from AppDataConfig if it is there; a null image means it must be downloaded,
// and the callback stores it for the next visit. With neither a stored picture nor an address, the
// widget is left alone.
void DashboardController::ShowIdentity()
{
    AppDataConfig& state = *AppDataConfig::Instance();
    UtilsCommon* utils = UtilsCommon::Instance();
    const std::optional<NeighborProperty>& property = state.CurrentProperty;
    if (property) {
        ui(QStringLiteral("lblPropertyName")).setText(property->Name);
        ui(QStringLiteral("lblUserName")).setText(fullName(state.CurrentProfileUser));
        if (!state.PictureProperty.isNull())
            ui(QStringLiteral("imgProperty")).setPicture(state.PictureProperty);
        else if (!property->Image.isEmpty())
            utils->GetTextureWWW(property->Image, &ui(QStringLiteral("imgProperty")),
                [](const QImage& picture) { AppDataConfig::Instance()->PictureProperty = picture; });
    }

    // No property, an empty switch or "User" lets the downloaded user picture into imgProfile.
    // With other values that download reaches only imgProfileMenu.
    const QString dashboardImage = property ? property->Association().EnabledImageDashboard : QString();
    const bool userPictureOnTop = !property || dashboardImage.isEmpty() || dashboardImage == QLatin1String("User");
    if (!state.PictureProfile.isNull()) {
        ui(QStringLiteral("imgProfile")).setPicture(state.PictureProfile);
        ui(QStringLiteral("imgProfileMenu")).setPicture(state.PictureProfile);
    } else if (state.CurrentProfileUser && !state.CurrentProfileUser->ImageProfile.isEmpty()) {
        // The callback may run after this method has returned, so it captures the decision by
        // value and fetches AppDataConfig again instead of using the local references.
        utils->GetTextureWWW(state.CurrentProfileUser->ImageProfile, &ui(QStringLiteral("imgProfileMenu")),
            [this, userPictureOnTop](const QImage& picture) {
                AppDataConfig::Instance()->PictureProfile = picture;
                if (userPictureOnTop)
                    ui(QStringLiteral("imgProfile")).setPicture(picture);
            });
    }

    // Must follow the user picture block: when both pictures are stored, imgProfile has just
    // received the user's, and this replaces it with the association's.
    if (property && dashboardImage == QLatin1String("Association")) {
        if (!state.PictureAssociation.isNull()) {
            ui(QStringLiteral("imgProfile")).setPicture(state.PictureAssociation);
        } else if (!property->Association().Image.isEmpty()) {
            // Into a private widget first: imgProfile shows it only if the switch still says so.
            utils->GetTextureWWW(
                property->Association().Image, &ui(QStringLiteral("imgAssociation")), [this](const QImage& picture) {
                    AppDataConfig::Instance()->PictureAssociation = picture;
                    // Read again rather than captured, because the selected property may have
                    // changed or gone while the picture was loading.
                    const auto& current = AppDataConfig::Instance()->CurrentProperty;
                    if (current && current->Association().EnabledImageDashboard == QLatin1String("Association"))
                        ui(QStringLiteral("imgProfile")).setPicture(picture);
                });
        }
    }
}

// The sheet opens at once with the current property from shared state; the list of the user's
// properties fills in when the answer reaches ShowProperties.
void DashboardController::ShowPropertyInfo()
{
    SetPanel(QStringLiteral("PropertyInfo"));
    const AppDataConfig& state = *AppDataConfig::Instance();
    Form form;
    form.AddField(QStringLiteral("idUser"), state.UserId());
    form.AddField(QStringLiteral("idProperty"), QString::number(state.PropertyId()));
    ServerConnect::Instance()->Post(QStringLiteral("GetPropertiesNeighborByUser"), form, this,
        [this](const RequestResult& result) { ShowProperties(result); });
    ui(QStringLiteral("pnlInfoProperty")).show();

    ViewState& info = panel(QStringLiteral("pnlInfoProperty"));
    // A copy, or a default record when no property is selected, so the labels below need no
    // checks.
    const NeighborProperty property = state.CurrentProperty.value_or(NeighborProperty {});
    const AssociationNeighbor& association = property.Association();
    info(QStringLiteral("lblName")).setText(property.Name);
    info(QStringLiteral("lblStreet")).setText(property.Street);
    info(QStringLiteral("lblNum")).setText(QString::number(property.NumExt));
    info(QStringLiteral("lblZip")).setText(property.ZipCode);
    info(QStringLiteral("lblCity")).setText(association.City);
    info(QStringLiteral("lblProvince")).setText(association.Province);
    info(QStringLiteral("lblCountry")).setText(association.Country);
    info(QStringLiteral("lblNameAssociation")).setText(association.Name);
    info(QStringLiteral("lblNameNeighbor")).setText(fullName(state.CurrentProfileUser));
    info(QStringLiteral("ImageProperty")).setPicture(ui(QStringLiteral("imgProperty")).picture());
    if (!state.PictureProfile.isNull())
        info(QStringLiteral("ImageUser")).setPicture(state.PictureProfile);
    if (!state.PictureAssociation.isNull())
        info(QStringLiteral("ImageAssociation")).setPicture(state.PictureAssociation);
}

// A refused answer or an undecodable list leaves the existing rows as they were. An answer without
// a Properties entry counts as an empty list and shows noProperties.
void DashboardController::ShowProperties(const RequestResult& result)
{
    const auto envelope = AnswerCheck::Refusal(this, QStringLiteral("Datos de propiedad"))(result);
    if (!envelope)
        return;
    JsonList<NeighborProperty> list;
    if (envelope->Entry(QStringLiteral("Properties"))) {
        auto decoded = envelope->Decode<JsonList<NeighborProperty>>(QStringLiteral("Properties"));
        if (!decoded)
            return;
        list = std::move(*decoded);
    }
    // Cleared only after decoding has succeeded, so a failure above cannot empty the list.
    m_properties.clear();
    ui(QStringLiteral("noProperties")).setShown(list.isEmpty());
    for (const NeighborProperty& property : list) {
        // The record is kept with its row, which is how SelectProperty gets it back from a row
        // number.
        ViewState& item = m_properties.append(property);
        item.setObjectName(QStringLiteral("ItemProperty_%1").arg(property.Id));
        item(QStringLiteral("Property")).setText(property.Name);
        item(QStringLiteral("Association")).setText(property.Association().Name);
        if (!property.IsOwner) {
            item(QStringLiteral("Property")).setColor(subtokenColor);
            item(QStringLiteral("Association")).setColor(subtokenColor);
        }
    }
}

// A row without a record is ignored. The choice is saved and the shared state replaced before the
// scene opens, because the new dashboard reads that state in Start.
void DashboardController::SelectProperty(int row)
{
    const NeighborProperty* property = m_properties.record<NeighborProperty>(row);
    if (!property)
        return;
    AppDataConfig& state = *AppDataConfig::Instance();
    EncryptedPreferences::Write(QStringLiteral("CurrentProperty"), QString::fromUtf8(json::toJson(*property)));
    state.CurrentProperty = *property;
    // Null pictures make ShowIdentity download those of the new property and association;
    // otherwise the old ones would appear beside the new name. PictureProfile is kept, since the
    // user is the same.
    state.PictureProperty = QImage();
    state.PictureAssociation = QImage();
    state.PreloaderShow = false;
    DashboardNotification::Instance()->Clear();
    OpenScene(QStringLiteral("Dashboard"));
}

// Needs no request: texts come from shared state, with default records for a missing user or
// property, and pictures are copied from the widgets already on the screen.
void DashboardController::ShowUserInfo()
{
    SetPanel(QStringLiteral("UserInfo"));
    ui(QStringLiteral("pnlInfoUser")).show();
    const AppDataConfig& state = *AppDataConfig::Instance();
    const ProfileUserNeighbor user = state.CurrentProfileUser.value_or(ProfileUserNeighbor {});
    const NeighborProperty property = state.CurrentProperty.value_or(NeighborProperty {});
    ViewState& info = panel(QStringLiteral("pnlInfoUser"));
    info(QStringLiteral("lblNameAssociation")).setText(property.Association().Name);
    info(QStringLiteral("lblNameUser")).setText(user.FullName());
    info(QStringLiteral("lblPhone")).setText(user.Phone);
    info(QStringLiteral("lblEmail")).setText(user.Email);
    info(QStringLiteral("lblNameProperty")).setText(property.Name);
    info(QStringLiteral("lblBirthdat")).setText(display::Date(user.BirthDay.date()));
    info(QStringLiteral("lblRolesUser")).setText(RolesText(property.RolesUser));
    info(QStringLiteral("ImageProperty")).setPicture(ui(QStringLiteral("imgProperty")).picture());
    info(QStringLiteral("ImageUser")).setPicture(ui(QStringLiteral("imgProfile")).picture());
}

void DashboardController::ShowNotifications()
{
    SetPanel(QStringLiteral("Notifications"));
    ui(QStringLiteral("pnlNotifications")).show();
}

// Hides all three sheets whichever is open, so it serves as the close action for each and as the
// back step of Notifications.
void DashboardController::CloseInfo()
{
    ui(QStringLiteral("pnlNotifications")).hide();
    ui(QStringLiteral("pnlInfoProperty")).hide();
    ui(QStringLiteral("pnlInfoUser")).hide();
    SetPanel(QStringLiteral("Main"));
}

// The picture is captured by value because the answer can arrive after the caller's image is gone.
// If it was not stored, the old pictures stay; the cropper closes either way.
void DashboardController::UploadImageUser(const QImage& picture)
{
    UploadProfilePicture(this, picture, [this, picture](bool stored) {
        if (stored) {
            ui(QStringLiteral("imgProfile")).setPicture(picture);
            ui(QStringLiteral("imgProfileMenu")).setPicture(picture);
        }
        m_cutterPanel.Close();
    });
}

// Counterpart of the section's back step, which calls Stop. The code reaches the constructor's
// callback, is encoded by m_qr and ends up in qrProfile.
void DashboardController::ViewAccessCodeProfileHandler()
{
    m_profileCode.View();
    SetPanel(QStringLiteral("AccessCodeProfile"));
}

void DashboardController::Return()
{
    // An open cropper closes first: the profile picture stays as it was.
    if (m_cutterPanel.CloseIfOpen())
        return;
    ScreenController::Return();
}

void DashboardController::RegisterSubtoken()
{
    // Set before the scene opens, so the value is in place when the next screen starts.
    AppDataConfig::Instance()->InternalSection = QStringLiteral("Subtoken");
    OpenScene(QStringLiteral("TokenRegister"));
}

void DashboardController::LogOut()
{
    SessionEvents::Instance()->LogOut();
}

// The enabled state is checked here as well as shown in the view, so a click passed on from a
// dimmed button opens nothing.
void DashboardController::OpenFeature(const QString& button, const QString& screen)
{
    if (!ui(button).enabled())
        return;
    LoadScene(screen);
}

} // namespace velmora
