/*
 * Builds guest entries for a code's list and decodes a staff member's raw JSON into an access
 * code.
 */
#include "records/AccessRecords.h"

#include "records/AccessValues.h"

namespace velmora {

AuthorizedPersonAccess newAuthorizedPerson(int position, const QString& name)
{
    AuthorizedPersonAccess guest;
    guest.Id = position;
    guest.NameAuthorized = name;
    guest.Status = GuestStatus::Standby;
    return guest;
}

std::optional<VisitCodeVigilant> staffAccessCode(const StaffPerson& staff)
{
    if (!staff.Code.isObject())
        return std::nullopt;
    VisitCodeVigilant code;
    json::DecodeError error;
    // A code that fails to decode is dropped whole, never returned half filled.
    if (!json::decodeValue(staff.Code, code, error))
        return std::nullopt;
    return code;
}

} // namespace velmora
