#pragma once

// Visitor access codes as the server sends them, with their validation trail and guest lists.
// Field names are the server's JSON keys, spelled as it spells them.

#include "records/Neighbor.h"
#include "json/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace velmora {

// One validation of a code that admits several entries.
struct VisitCodeExtra {
    QString StatusVigilant;
    QString ImageId;
    QString ImagePlates;
    QString Description;
    QDateTime ViglantDate;

    VELMORA_RECORD(VisitCodeExtra, StatusVigilant, ImageId, ImagePlates, Description, ViglantDate)
};

// One named guest of a party or works code. Sent back to the server as JSON, in this order.
struct AuthorizedPersonAccess {
    int Id = 0; // position in the guest list, from 1
    QString NameAuthorized;
    QString Status;
    QDateTime DateAccess;

    VELMORA_RECORD(AuthorizedPersonAccess, Id, NameAuthorized, Status, DateAccess)
};

// One visitor access code or delivery notice. Also a household staff member's code, and an
// entry of the guard's resident list (only UserNeighbor and Property filled).
struct VisitCodeVigilant {
    int Id = 0;
    QString Code;
    QString StatusCode;
    QString StatusVigilant;
    QString ImageId;
    QString ImagePlates;
    QString Type;
    QString Description;
    QDateTime RegisterDate;
    QDateTime ViglantDate;
    std::optional<ProfileUserNeighbor> UserNeighbor;
    std::optional<NeighborProperty> Property;
    QDateTime Validity;
    int NumCodes = 0;
    JsonList<VisitCodeExtra> ExtraValidations;
    QDateTime GetOutDate;
    int Checkin = 0;
    QString ImageAccess;
    QString ImageAccess2;
    QString ImageAccess3;
    QString Subtype;
    QString AuthorizePerson;
    JsonList<AuthorizedPersonAccess> ListAuthorizePerson;

    VELMORA_RECORD(VisitCodeVigilant, Id, Code, StatusCode, StatusVigilant, ImageId, ImagePlates, Type, Description,
        RegisterDate, ViglantDate, UserNeighbor, Property, Validity, NumCodes, ExtraValidations, GetOutDate, Checkin,
        ImageAccess, ImageAccess2, ImageAccess3, Subtype, AuthorizePerson, ListAuthorizePerson)

    // The resident and the property, or empty ones when the server sent none.
    const ProfileUserNeighbor& Resident() const
    {
        static const ProfileUserNeighbor none;
        return UserNeighbor ? *UserNeighbor : none;
    }
    const NeighborProperty& ResidentProperty() const
    {
        static const NeighborProperty none;
        return Property ? *Property : none;
    }
};

// A guest entry as the resident builds it: its position from 1, the name, "Standby", and the
// empty admission date-time.
AuthorizedPersonAccess newAuthorizedPerson(int position, const QString& name);

// A staff member's access code, which the household record keeps as raw JSON (a code holds a
// property, and a property holds its staff). Null, absent or not a code: nullopt.
std::optional<VisitCodeVigilant> staffAccessCode(const StaffPerson& staff);

} // namespace velmora
