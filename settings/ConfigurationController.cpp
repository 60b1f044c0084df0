#include "settings/ConfigurationController.h"

#include "images/ProfilePictureUpload.h"
#include "net/Completion.h"
#include "sharing/ExternalAddress.h"
#include "state/AppDataConfig.h"
#include "state/Settings.h"
#include "text/DisplayText.h"
#include "ui/ThemeMode.h"
#include "ui/UtilsCommon.h"

namespace velmora {

namespace {

// Panels hidden at construction. Each panel named in kSections must also be listed here, or it
// would not be hidden at the start.
const char* const kOverlays[] = { "pnlPrivacy", "pnlAddSelect", "pnlFormStaff", "pnlFormVehicle", "pnlFormPet",
    "pnlMoreInfo", "pnlShareQR", "pnlProfileQR" };

} // namespace

ConfigurationController::ConfigurationController(QObject* parent)
    : ScreenController(parent)
    , urlSupport(Settings::current().webUrl + QStringLiteral("Support"))
    , androidVersion(QStringLiteral(VELMORA_VERSION_TEXT))
    , iosVersion(QStringLiteral(VELMORA_VERSION_TEXT))
    , m_summary(this)
    , m_moreInfo(this)
    , m_qr(this)
    , m_cutter(this)
    , m_cutterPanel(*this, m_cutter, QStringLiteral("pnlUserCutter"))
    , m_profilePhoto(this, [this](const QImage& cut) { UploadImageUser(cut); })
    , m_profileCode(*this,
          { QStringLiteral("lblProfileCode"), QStringLiteral("lblProfileCodeTime"), QStringLiteral("ProfileQR") },
          [this](const QString& code) {
              typeEncodeQR = 0;
              m_qr.Encode(code);
          })
{
    m_profileCode.showsUndatedCode = true;
    // The profile code counts down only while its own section shows.
    const auto stopCode = [this] { m_profileCode.Stop(); };
    declareSections({
        { .name = "Configuration",
            .back = "Dashboard",
            .onEnter =
                [this] {
                    m_profileCode.Stop();
                    ClearFormPictures();
                } },
        { .name = "Privacy", .panels = { "pnlPrivacy" }, .back = "Configuration", .onEnter = stopCode },
        { .name = "AddSelect", .panels = { "pnlAddSelect" }, .back = "Configuration", .onEnter = stopCode },
        { .name = "FormStaff", .panels = { "pnlFormStaff" }, .back = "AddSelect", .onEnter = stopCode },
        { .name = "FormVehicle", .panels = { "pnlFormVehicle" }, .back = "AddSelect", .onEnter = stopCode },
        { .name = "FormPet", .panels = { "pnlFormPet" }, .back = "AddSelect", .onEnter = stopCode },
        { .name = "MoreInfo", .panels = { "pnlMoreInfo" }, .back = "Configuration", .onEnter = stopCode },
        { .name = "ShareQR", .panels = { "pnlShareQR" }, .back = "MoreInfo", .onEnter = stopCode },
        { .name = "ProfileQR", .panels = { "pnlProfileQR" }, .back = "Configuration" },
    });
    for (const char* overlay : kOverlays)
        ui(QString::fromLatin1(overlay)).hide();
    ui(QStringLiteral("pnlUserCutter")).hide();
    ui(QStringLiteral("ddVehicleType")).setOptions(VehicleTypes());
    ui(QStringLiteral("ddPetGender")).setOptions(PetGenders());
    m_qr.enableDecoding = false;
    m_profilePhoto.CropWith(m_cutterPanel);
}

QString ConfigurationController::themeChoice() const
{
    return ThemeMode::Instance()->choice();
}

void ConfigurationController::SetTheme(const QString& choice)
{
    ThemeMode::Instance()->setChoice(choice);
    emit themeChoiceChanged();
}

void ConfigurationController::Start()
{
    connect(&m_qr, &QRProController::onQREncodeFinished, this, &ConfigurationController::OnQrFinished);
    counters.fill(0);
    ui(QStringLiteral("lblVersion")).setText(QStringLiteral("Versión ") + (isIos ? iosVersion : androidVersion));
    SetPanel(QStringLiteral("Configuration"));
    FillProfileSummary();
    m_qr.Open();
}

void ConfigurationController::ClearFormPictures()
{
    for (const char* slot : { "imgStaffLicense", "imgStaffProfile", "imgStaffRecommend", "imgVehicle", "imgPet" })
        ui(QString::fromLatin1(slot)).setPicture(QImage());
}

void ConfigurationController::Return()
{
    // An open cropper closes first: the profile picture stays as it was.
    if (m_cutterPanel.CloseIfOpen())
        return;
    ScreenController::Return();
}

void ConfigurationController::FillProfileSummary()
{
    const AppDataConfig& state = *AppDataConfig::Instance();
    const ProfileUserNeighbor user = state.CurrentProfileUser.value_or(ProfileUserNeighbor {});
    const std::optional<NeighborProperty>& property = state.CurrentProperty;
    ShowProfilePicture();
    ui(QStringLiteral("lblNameNeighbor")).setText(user.FullName());
    const QString propertyName = property ? property->Name : QString();
    ui(QStringLiteral("lblNameProperty")).setText(propertyName);
    ui(QStringLiteral("lblPropertyActive")).setText(propertyName);
    ui(QStringLiteral("lblBirthday")).setText(display::Date(user.BirthDay.date()));
    ui(QStringLiteral("lblEmail")).setText(user.Email);
    ui(QStringLiteral("lblPhone")).setText(user.Phone);
    BuildHouseholdSummary();
    ui(QStringLiteral("btnEditProperty")).setShown(property && property->IsOwner);
}

void ConfigurationController::ShowProfilePicture()
{
    AppDataConfig& state = *AppDataConfig::Instance();
    if (!state.PictureProfile.isNull()) {
        ui(QStringLiteral("imgProfile")).setPicture(state.PictureProfile);
        return;
    }
    if (!state.CurrentProfileUser || state.CurrentProfileUser->ImageProfile.isEmpty())
        return;
    // Into a private widget first: the summary shows it only where the association allows.
    UtilsCommon::Instance()->GetTextureWWW(state.CurrentProfileUser->ImageProfile,
        &ui(QStringLiteral("imgProfileDownload")), [this](const QImage& picture) {
            AppDataConfig::Instance()->PictureProfile = picture;
            const auto& property = AppDataConfig::Instance()->CurrentProperty;
            const QString dashboardImage = property ? property->Association().EnabledImageDashboard : QString();
            if (!property || dashboardImage.isEmpty() || dashboardImage == QLatin1String("User"))
                ui(QStringLiteral("imgProfile")).setPicture(picture);
        });
}

void ConfigurationController::EditUserProfile()
{
    LoadScene(QStringLiteral("UserProfile"));
}

void ConfigurationController::EditPropertyProfile()
{
    const auto& property = AppDataConfig::Instance()->CurrentProperty;
    if (property && property->IsOwner)
        LoadScene(QStringLiteral("PropertyProfile"));
}

void ConfigurationController::Support()
{
    ExternalAddress::OpenWebPage(QUrl(urlSupport));
}

void ConfigurationController::ViewPrivacy()
{
    SetPanel(QStringLiteral("Privacy"));
}

void ConfigurationController::UploadImageUser(const QImage& picture)
{
    // The picture is captured by value because the answer comes after this call has returned. The
    // summary changes only if the picture was stored, but the cropper closes either way.
    UploadProfilePicture(this, picture, [this, picture](bool stored) {
        if (stored)
            ui(QStringLiteral("imgProfile")).setPicture(picture);
        m_cutterPanel.Close();
    });
}

void ConfigurationController::ViewProfileCode()
{
    m_profileCode.View();
    SetPanel(QStringLiteral("ProfileQR"));
}

void ConfigurationController::OnQrFinished(const QImage& picture)
{
    if (typeEncodeQR == 0) {
        ui(QStringLiteral("imgProfileQR")).setPicture(picture);
        return;
    }
    // Both staff values show the picture and then share it, with the text built from codeShare and
    // descriptionShare as they stand at this moment. The initial -1 matches neither branch, so
    // such a picture is ignored.
    if (typeEncodeQR == 1 || typeEncodeQR == 2) {
        ui(QStringLiteral("imgShareQR")).setPicture(picture);
        SendStaffShare(StaffShareText(codeShare, descriptionShare), picture);
    }
}

} // namespace velmora
