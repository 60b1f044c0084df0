#pragma once

#include "records/Neighbor.h"
#include "state/Singleton.h"

#include <QImage>
#include <QString>

#include <optional>

namespace velmora {

// The application state of the run, carried from screen to screen. Nothing of it is saved:
// a restart begins from the stored preferences.
class AppDataConfig : public Singleton<AppDataConfig> {
    friend class Singleton<AppDataConfig>;

public:
    QString UrlServer;
    QString PrefsKey;
    QString PreviousScene;
    QString ActualScene;
    std::optional<ProfileUserNeighbor> CurrentProfileUser;
    QImage PictureProfile;
    QImage PictureProperty;
    std::optional<NeighborProperty> CurrentProperty;
    // The ids the forms carry: 0 when nobody is logged in or no property is selected.
    int UserId() const { return CurrentProfileUser ? CurrentProfileUser->Id : 0; }
    int PropertyId() const { return CurrentProperty ? CurrentProperty->Id : 0; }
    int AssociationId() const { return CurrentProperty ? CurrentProperty->Association().Id : 0; }
    // Whether the logged-in user holds `role` on the selected property.
    bool HasRole(const QString& role) const { return CurrentProperty && CurrentProperty->HasRole(role); }
    QString UrlWeb;
    QString InternalSection;
    int maxThumbnailSize = 1024;
    QString PushnotifiactionAppId;
    QString PushnotifiactionSenderId;
    QImage PictureAssociation;
    bool PreloaderShow = false;

private:
    AppDataConfig();
};

} // namespace velmora
