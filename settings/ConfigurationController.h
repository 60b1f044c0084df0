#pragma once

#include "images/CutterPanel.h"
#include "images/ImageCutter.h"
#include "images/PhotoPart.h"
#include "qr/ProfileCode.h"
#include "qr/QRProController.h"
#include "records/Neighbor.h"
#include "ui/DemoAccess.h"
#include "ui/ListModel.h"
#include "ui/ScreenController.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace velmora {

struct RequestResult;
class Form;

// The settings screen: the user's profile and the selected property at a glance, the profile
// picture through the cropper, the personal access code with its QR, the support page and the
// privacy notice; and the household registry of the property (staff with their permanent
// access codes, vehicles, pets), kept in the property's record and replaced by the server's
// list after every save or delete.
class ConfigurationController : public ScreenController {
    Q_OBJECT
    Q_PROPERTY(QObject* cutter READ cutterObject CONSTANT)
    Q_PROPERTY(QObject* summary READ summaryObject CONSTANT)
    Q_PROPERTY(QObject* moreInfo READ moreInfoObject CONSTANT)
    Q_PROPERTY(QObject* profilePhoto READ profilePhotoObject CONSTANT)
    Q_PROPERTY(QObject* staffPhoto READ staffPhotoObject CONSTANT)
    Q_PROPERTY(QObject* staffLicensePhoto READ staffLicensePhotoObject CONSTANT)
    Q_PROPERTY(QObject* staffRecommendPhoto READ staffRecommendPhotoObject CONSTANT)
    Q_PROPERTY(QObject* vehiclePhoto READ vehiclePhotoObject CONSTANT)
    Q_PROPERTY(QObject* petPhoto READ petPhotoObject CONSTANT)
    Q_PROPERTY(QStringList staffKinds READ StaffKinds CONSTANT)
    Q_PROPERTY(QString themeChoice READ themeChoice NOTIFY themeChoiceChanged)

public:
    explicit ConfigurationController(QObject* parent = nullptr);

    // The kind texts of the staff, in the order of their counters (0..7).
    static QStringList StaffKinds();
    // How a kind reads on screen: its kind text, in Spanish where the text sent is not.
    Q_INVOKABLE static QString StaffKindTitle(const QString& kind);
    static QStringList VehicleTypes();
    static QStringList PetGenders();
    // A pet's birthday: that day's midnight in no zone, which every zone has (a local midnight is
    // skipped where summer time starts at midnight); invalid when the three texts
    // are not whole numbers making a calendar date.
    static CivilDateTime BirthdayOf(const QString& day, const QString& month, const QString& year);
    // A whole number typed in an optional field; an empty or unreadable text is 0.
    static int WholeNumber(const QString& text);

    QString urlSupport;
    QString androidVersion;
    QString iosVersion;
    // What the next finished QR picture is for: 0 the profile code; 1 or 2 a staff code to share.
    int typeEncodeQR = -1;
    // 0..7 the staff kinds, 8 the vehicles, 9 the pets.
    std::array<int, 10> counters {};
    QString typeStaffSelected;
    QString codeShare;
    QString descriptionShare;

    void Start() override;
    void Return() override;

    Q_INVOKABLE void EditUserProfile();
    Q_INVOKABLE void EditPropertyProfile();
    Q_INVOKABLE void Support();
    Q_INVOKABLE void ViewPrivacy();
    void UploadImageUser(const QImage& picture);
    Q_INVOKABLE void ViewProfileCode();
    // The look: "system", "light" or "dark", kept and applied at once.
    QString themeChoice() const;
    Q_INVOKABLE void SetTheme(const QString& choice);

    // The household registry.
    Q_INVOKABLE void ViewAddMoreInfo();
    Q_INVOKABLE void SelectStaff(const QString& kind);
    Q_INVOKABLE void SelectVehicle();
    Q_INVOKABLE void SelectPet();
    Q_INVOKABLE void SaveStaffHandled();
    Q_INVOKABLE void SaveVehicleHandled();
    Q_INVOKABLE void SavePetHandled();
    Q_INVOKABLE void ViewStaffInfo(const QString& kind);
    Q_INVOKABLE void ViewVehicleInfo();
    Q_INVOKABLE void ViewPetInfo();
    // The buttons of a "MoreInfo" row: "btnShare", "btnDelete".
    Q_INVOKABLE void InfoButton(int row, const QString& button);
    Q_INVOKABLE void ShareStaffWhatsapp();
    // A summary row: lists its kind.
    Q_INVOKABLE void OpenSummaryItem(int row);

    void DeleteStaff(const StaffPerson& member);
    void DeleteVehicle(const Vehicle& vehicle);
    void DeletePet(const Pet& pet);
    void ShareStaff(const StaffPerson& member);
    QString StaffShareText(const QString& code, const QString& description) const;
    // Recounts the registry and rebuilds the summary list.
    void BuildHouseholdSummary();

    ListModel& summary() { return m_summary; }
    ListModel& moreInfo() { return m_moreInfo; }
    QRProController& qrProController() { return m_qr; }
    ImageCutter& imageCutter() { return m_cutter; }
    PhotoPart& profilePhoto() { return m_profilePhoto; }
    // The household forms' photos: the staff member's own, licence and recommendation, the
    // vehicle's and the pet's.
    PhotoPart& staffPhoto() { return m_staffPhoto; }
    PhotoPart& staffLicensePhoto() { return m_staffLicensePhoto; }
    PhotoPart& staffRecommendPhoto() { return m_staffRecommendPhoto; }
    PhotoPart& vehiclePhoto() { return m_vehiclePhoto; }
    PhotoPart& petPhoto() { return m_petPhoto; }
    ProfileCode& profileCode() { return m_profileCode; }

signals:
    void themeChoiceChanged();

private:
    friend struct DemoAccess<ConfigurationController>;

#ifdef Q_OS_IOS
    bool isIos = true;
#else
    bool isIos = false;
#endif

    void FillProfileSummary();
    void ShowProfilePicture();
    void OnQrFinished(const QImage& picture);
    void ClearFormPictures();
    QString input(const QString& name);
    // Posts one save or delete of the registry; on success `apply` takes the first entry's text.
    void SendHousehold(const QString& endpoint, Form form, const QString& title, const QString& done,
        std::function<bool(const QString&)> apply);
    Form HouseholdForm() const;
    void SendStaffShare(const QString& message, const QImage& picture);
    void HandToWhatsapp(const QString& message, const QImage& picture);

    QObject* cutterObject()
    {
        return &m_cutter;
    }
    QObject* summaryObject()
    {
        return &m_summary;
    }
    QObject* moreInfoObject()
    {
        return &m_moreInfo;
    }
    QObject* profilePhotoObject()
    {
        return &m_profilePhoto;
    }
    QObject* staffPhotoObject()
    {
        return &m_staffPhoto;
    }
    QObject* staffLicensePhotoObject()
    {
        return &m_staffLicensePhoto;
    }
    QObject* staffRecommendPhotoObject()
    {
        return &m_staffRecommendPhoto;
    }
    QObject* vehiclePhotoObject()
    {
        return &m_vehiclePhoto;
    }
    QObject* petPhotoObject()
    {
        return &m_petPhoto;
    }

    ListModel m_summary;
    ListModel m_moreInfo;
    QRProController m_qr;
    ImageCutter m_cutter;
    CutterPanel m_cutterPanel;
    PhotoPart m_profilePhoto;
    PhotoPart m_staffPhoto { this, QStringLiteral("imgStaffProfile") };
    PhotoPart m_staffLicensePhoto { this, QStringLiteral("imgStaffLicense") };
    PhotoPart m_staffRecommendPhoto { this, QStringLiteral("imgStaffRecommend") };
    PhotoPart m_vehiclePhoto { this, QStringLiteral("imgVehicle") };
    PhotoPart m_petPhoto { this, QStringLiteral("imgPet") };
    ProfileCode m_profileCode;
};

} // namespace velmora
