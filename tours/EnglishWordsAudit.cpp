#include "tours/EnglishWordsAudit.h"

#include "tours/AccessibilityAudit.h"
#include "tours/TextAudit.h"

#include <QQuickItem>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace velmora {

namespace {

// Alerts whose words are the service's own, shown as it has always written them.
const QStringList kQuotedTexts { QStringLiteral("Login de usuario incorrecto") };

// One alternative per word, bounded by anything that is no letter or digit (accents included).
QRegularExpression wordPattern()
{
    QStringList escaped;
    for (const QString& word : englishWordsNeverShown())
        escaped << QRegularExpression::escape(word);
    return QRegularExpression(
        QStringLiteral("(?<![\\p{L}\\p{N}])(%1)(?![\\p{L}\\p{N}])").arg(escaped.join(QLatin1Char('|'))),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
}

// A long text is quoted around its first English word.
QString fault(const QString& where, const QString& text, const QStringList& words)
{
    const qsizetype from = std::max<qsizetype>(0, text.indexOf(words.first()) - 20);
    return QStringLiteral("%1 \"%2\" holds English: %3")
        .arg(where, text.mid(from, 60), words.join(QStringLiteral(", ")));
}

} // namespace

const QStringList& englishWordsNeverShown()
{
    static const QStringList words = QStringLiteral(
        // A dialog's and a form's buttons, and a wait.
        "Cancel Close Open Save Delete Edit Back Next Done Send Search Settings Loading Login Yes OK "
        // The server's status values and kinds.
        "Standby Validated Pending Active Enabled Disabled Busy Partial Rejected Paid Driver Guest "
        // Calendars, and the short forms Spanish does not share ("10-Jan-27"; "Feb", "Oct"... it does).
        // "May" is left out: it is also the Spanish short form of "mayo" ("21 may 1988").
        "Today Tomorrow Yesterday January February March April June July August September October "
        "November December Monday Tuesday Wednesday Thursday Friday Saturday Sunday "
        "Jan Apr Aug Dec Mon Tue Wed Thu Fri Sat Sun")
                                         .split(QLatin1Char(' '));
    return words;
}

QStringList englishWordsIn(const QString& text)
{
    static const QRegularExpression pattern = wordPattern();
    QStringList found;
    if (kQuotedTexts.contains(text.trimmed()))
        return found;
    for (auto match = pattern.globalMatch(text); match.hasNext();)
        found << match.next().captured(1);
    return found;
}

QStringList auditEnglishWords(QQuickWindow* window)
{
    QStringList faults;
    QSet<QString> seen; // a label is met both as drawn text and as its control's name
    const auto check = [&](const QString& where, const QString& text) {
        const QStringList words = englishWordsIn(text);
        if (!words.isEmpty() && !seen.contains(text)) {
            seen.insert(text);
            faults << fault(where, text, words);
        }
    };
    forEachDrawnText(window, [&](QQuickItem* item, const QString& text) {
        check(QString::fromLatin1(item->metaObject()->className()), text);
    });
    forEachExposed(window, [&](QAccessibleInterface* control) {
        check(QStringLiteral("a reader's name"), control->text(QAccessible::Name));
        check(QStringLiteral("a reader's description"), control->text(QAccessible::Description));
    });
    return faults;
}

} // namespace velmora
