#pragma once

// The search input of a list: it filters the list last received, by the list's search fields.

#include "records/AccessRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

// The lists of codes that have a search input, each with its own search fields.
enum class CodeSearch {
    GuardHistory, // Code, Description, resident's Name, LastName, property's Street
    DeliveryNotices, // Code, Description, resident's Name, LastName, property's Street
    Residents, // resident's Name, LastName, property's Street, NumExt as decimal text
    ResidentCodes, // Code, Description
};

QStringList codeSearchFields(CodeSearch list, const VisitCodeVigilant& code);

// The entries to show for a search text:
// - empty text: the whole list;
// - one character: nullopt, the list shown stays as it is;
// - two or more: in list order, each entry once, the entries one of whose fields contains the
//   text, both taken in upper case.
template <class T, class Fields>
std::optional<QList<T>> filterList(const QList<T>& all, const QString& input, Fields&& fields)
{
    const QString text = input.toUpper();
    if (text.isEmpty())
        return all;
    if (text.size() == 1)
        return std::nullopt;
    QList<T> kept;
    for (const T& entry : all) {
        const QStringList values = fields(entry);
        for (const QString& value : values) {
            if (value.toUpper().contains(text)) {
                kept.append(entry);
                break;
            }
        }
    }
    return kept;
}

std::optional<QList<VisitCodeVigilant>> filterCodes(
    const QList<VisitCodeVigilant>& all, const QString& input, CodeSearch list);

} // namespace velmora
