/*
 * Copies a pattern character by character, replacing places of one digit, "{0}" to "{9}", with the
 * listed values.
 */
#include "sharing/MessageText.h"

namespace velmora {

QString FillPlaceholders(const QString& pattern, const QStringList& values)
{
    QString message;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) == QLatin1Char('{') && i + 2 < pattern.size() && pattern.at(i + 2) == QLatin1Char('}')) {
            const int n = pattern.at(i + 1).digitValue();
            if (n >= 0 && n < values.size()) {
                message += values.at(n);
                // Together with the loop's own step this passes the three characters of "{n}".
                i += 2;
                continue;
            }
        }
        message += pattern.at(i);
    }
    return message;
}

} // namespace velmora
