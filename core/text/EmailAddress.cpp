/*
 * Splits at "@", then at dots: "a@b" fails for want of a dot, "a@b." on its empty end.
 */
#include "text/EmailAddress.h"

#include <QStringList>

namespace velmora {

bool IsEmailAddress(const QString& email)
{
    const QStringList parts = email.split(QLatin1Char('@'));
    if (parts.size() != 2)
        return false;
    const QStringList domain = parts.at(1).split(QLatin1Char('.'));
    return domain.size() >= 2 && !domain.last().isEmpty();
}

} // namespace velmora
