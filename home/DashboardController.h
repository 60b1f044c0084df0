#pragma once

#include "images/CutterPanel.h"
#include "images/ImageCutter.h"
#include "images/PhotoPart.h"
#include "qr/ProfileCode.h"
#include "qr/QRProController.h"
#include "records/Neighbor.h"
#include "ui/ListModel.h"
#include "ui/MenuController.h"
#include "ui/ScreenController.h"

#include "ui/Tone.h"
#include <QColor>

namespace velmora {

struct RequestResult;

// The home screen: the user and the selected property, the feature buttons their standing
// allows, the activity badges, switching property, the profile picture and the profile
// access code with its QR and countdown. A guard sees only the guard panel.
class DashboardController : public ScreenController {
    Q_OBJECT
    Q_PROPERTY(QObject* properties READ propertiesObject CONSTANT)
    Q_PROPERTY(QObject* menu READ menuObject CONSTANT)
    Q_PROPERTY(QObject* cutter READ cutterObject CONSTANT)
    Q_PROPERTY(QObject* profilePhoto READ profilePhotoObject CONSTANT)

public:
    explicit DashboardController(QObject* parent = nullptr);

    int timePreloader = 3; // seconds the association splash stays
    int typeEncodeQR = -1; // the QR the screen waits for: 0 the profile code
    QColor subtokenColor = Tone::warning;

    void Start() override;
    void Return() override;

    Q_INVOKABLE void ShowPropertyInfo();
    Q_INVOKABLE void ShowUserInfo();
    // The notification centre: every push this user received, newest first.
    Q_INVOKABLE void ShowNotifications();
    Q_INVOKABLE void CloseInfo();
    Q_INVOKABLE void SelectProperty(int row);
    void UploadImageUser(const QImage& picture);
    Q_INVOKABLE void ViewAccessCodeProfileHandler();
    Q_INVOKABLE void RegisterSubtoken();
    Q_INVOKABLE void LogOut();
    // A feature button: opens its screen unless the button is dimmed.
    Q_INVOKABLE void OpenFeature(const QString& button, const QString& screen);

    ListModel& properties() { return m_properties; }
    QRProController& qrProController() { return m_qr; }
    ImageCutter& imageUserCutter() { return m_cutter; }
    PhotoPart& profilePhoto() { return m_profilePhoto; }
    // The code's validity (secondsCodeProfile) and the seconds left on it (timeCodeProfile).
    ProfileCode& profileCode() { return m_profileCode; }

private:
    void OpenForStanding();
    void ShowSplash(const AssociationNeighbor& association);
    void ShowIdentity();
    void ShowProperties(const RequestResult& result);

    QObject* propertiesObject() { return &m_properties; }
    QObject* menuObject() { return &m_menu; }
    QObject* cutterObject() { return &m_cutter; }
    QObject* profilePhotoObject() { return &m_profilePhoto; }

    ListModel m_properties;
    MenuController m_menu;
    QRProController m_qr;
    ImageCutter m_cutter;
    CutterPanel m_cutterPanel;
    PhotoPart m_profilePhoto;
    ProfileCode m_profileCode;
};

// "Roles: " and each role followed by ",", without the last character.
QString RolesText(const QStringList& roles);

} // namespace velmora
