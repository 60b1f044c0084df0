#pragma once

#include "records/Neighbor.h"
#include "json/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace velmora {

// A code the owner of a property shares so that one more person (a relative, a tenant) joins
// the property, not as owner, with the areas the owner opened. NeighborCode is the person who
// joined with it; the server sends null until someone has.
struct SubtokenProperty {
    int Id = 0;
    std::optional<NeighborProperty> Property;
    std::optional<ProfileUserNeighbor> NeighborCode;
    QString Code;
    QString Description;
    QString Status;
    QDateTime DateRegister;
    QDateTime DateAccess;
    JsonList<QString> Areas;
    QString Type;
    QString PersonAccess;

    VELMORA_RECORD(SubtokenProperty, Id, Property, NeighborCode, Code, Description, Status, DateRegister, DateAccess,
        Areas, Type, PersonAccess)
};

namespace SubtokenStatus {
inline const QString Standby = QStringLiteral("Standby"); // nobody has joined with it yet
inline const QString Active = QStringLiteral("Active"); // someone joined with it
} // namespace SubtokenStatus

} // namespace velmora
