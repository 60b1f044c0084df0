/*
 * Chooses the texts of a code that each list is searched by. filterCodes binds the list into a
 * getter that filterList calls per entry.
 */
#include "records/ListFilter.h"

namespace velmora {

QStringList codeSearchFields(CodeSearch list, const VisitCodeVigilant& code)
{
    const ProfileUserNeighbor& resident = code.Resident();
    const NeighborProperty& property = code.ResidentProperty();
    switch (list) {
    case CodeSearch::GuardHistory:
    case CodeSearch::DeliveryNotices:
        return { code.Code, code.Description, resident.Name, resident.LastName, property.Street };
    case CodeSearch::Residents:
        // Matched as text: typing "12" keeps 12, 112 and 120.
        return { resident.Name, resident.LastName, property.Street, QString::number(property.NumExt) };
    case CodeSearch::ResidentCodes:
        return { code.Code, code.Description };
    }
    // Reached only by a value outside the enumeration; no entry then matches.
    return {};
}

std::optional<QList<VisitCodeVigilant>> filterCodes(
    const QList<VisitCodeVigilant>& all, const QString& input, CodeSearch list)
{
    return filterList(all, input, [list](const VisitCodeVigilant& code) { return codeSearchFields(list, code); });
}

} // namespace velmora
