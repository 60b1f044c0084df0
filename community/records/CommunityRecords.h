#pragma once

#include "records/Neighbor.h"
#include "json/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace velmora {

// The categories of the community board and an advert's two states.
namespace AdviceType {
inline const QString Garage = QStringLiteral("Garage");
inline const QString Rent = QStringLiteral("Rent");
inline const QString Service = QStringLiteral("Service");
} // namespace AdviceType

namespace AdviceStatus {
inline const QString Active = QStringLiteral("Active");
inline const QString Sold = QStringLiteral("Sold");
} // namespace AdviceStatus

// One advert of the community board; Id 0 for one not yet saved.
struct AdviceCommunity {
    int Id = 0;
    QString Title;
    QString Description;
    QString Price;
    QString Phone;
    QString Email;
    QString Type;
    QDateTime RegisterDate;
    JsonList<QString> Images;
    std::optional<ProfileUserNeighbor> UserNeighbor;
    std::optional<NeighborProperty> Property;
    QString Status;

    VELMORA_RECORD(AdviceCommunity, Id, Title, Description, Price, Phone, Email, Type, RegisterDate, Images,
        UserNeighbor, Property, Status)
};

} // namespace velmora
