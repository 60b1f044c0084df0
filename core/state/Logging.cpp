/*
 * Defines the logging categories and masks or shortens texts meant for log lines.
 */
#include "state/Logging.h"

Q_LOGGING_CATEGORY(lcPrefs, "velmora.prefs")
Q_LOGGING_CATEGORY(lcHttp, "velmora.http")
Q_LOGGING_CATEGORY(lcJson, "velmora.json")
Q_LOGGING_CATEGORY(lcApp, "velmora.app")

namespace velmora {

namespace {
constexpr qsizetype kShownChars = 2;
constexpr qsizetype kStars = 4;
} // namespace

QString maskedSecret(const QString& secret)
{
    if (secret.isEmpty())
        return QString();
    return secret.left(kShownChars) + QString(kStars, QLatin1Char('*'));
}

QString maskedWithin(const QString& text, const QString& secret)
{
    // Replacing an empty text would insert the mask between all the characters.
    if (secret.isEmpty())
        return text;
    QString out = text;
    return out.replace(secret, maskedSecret(secret));
}

QString cutForLog(const QString& text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    // With the default limit of 300, a text of 450 characters keeps its first 300 and ends in "...
    // (150 more characters)".
    return text.left(limit) + QStringLiteral("... (%1 more characters)").arg(text.size() - limit);
}

} // namespace velmora
