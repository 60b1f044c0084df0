#pragma once

#include "images/CutterPanel.h"
#include "images/ImageCutter.h"
#include "images/PhotoPart.h"
#include "location/MapController.h"
#include "location/MapSection.h"
#include "net/ServerConnect.h"
#include "records/Neighbor.h"
#include "ui/DemoAccess.h"
#include "ui/ScreenController.h"

#include <QImage>

namespace velmora {

// Where a user gains a property: the owner registers it with the association's token (alias,
// address, location, picture), or an invited person joins the owner's home with a subtoken.
// Sections: "Main" (the token form), "Map" (the location panel over it), "RegisterSubtoken".
class TokenPropertyController : public ScreenController {
    Q_OBJECT
    Q_PROPERTY(QObject* cutter READ cutterObject CONSTANT)
    Q_PROPERTY(QObject* map READ mapObject CONSTANT)
    Q_PROPERTY(QObject* propertyPhoto READ propertyPhotoObject CONSTANT)
    // Whether the user already has a home to go back to: leaving then opens the dashboard, not
    // the logout.
    Q_PROPERTY(bool hasProperty READ hasProperty CONSTANT)

public:
    explicit TokenPropertyController(QObject* parent = nullptr);

    void Start() override;

    Q_INVOKABLE void RegisterPropertyHanled();
    Q_INVOKABLE void ValidatePreregisterPropertyHandled();
    Q_INVOKABLE void RegisterSubtokenHandled();
    Q_INVOKABLE void ViewRegisterSubtoken();
    Q_INVOKABLE void ViewMap();
    Q_INVOKABLE void LogOut();
    void SetImageProperty(const QImage& picture);

    ImageCutter& imageUserCutter() { return m_cutter; }
    PhotoPart& propertyPhoto() { return m_propertyPhoto; }
    MapController& map() { return m_map; }

private:
    friend struct DemoAccess<TokenPropertyController>;

    bool imageSelected = false;
    QString latititude;
    QString longuitude;

    void GetPropertyPreregister(const QString& token);
    void PreregisterAnswer(const QString& token, const RequestResult& result);
    void RegisterPropertyAnswer(const RequestResult& result);
    void RegisterSubTokenAnswer(const RequestResult& result);
    void ShowPreregisteredAddress(const NeighborProperty& property);
    void SetAddressEditable(bool editable);
    void EnterProperty(const NeighborProperty& property);
    QObject* propertyPhotoObject() { return &m_propertyPhoto; }
    bool hasProperty() const;
    QObject* cutterObject() { return &m_cutter; }
    QObject* mapObject() { return &m_map; }

    ImageCutter m_cutter;
    CutterPanel m_cutterPanel;
    PhotoPart m_propertyPhoto;
    MapController m_map;
    MapSection m_mapSection;
    // The token of the latest pre-registration check: answers for an older one are dropped.
    QString m_checkedToken;
};

} // namespace velmora
