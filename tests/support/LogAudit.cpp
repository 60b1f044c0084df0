/*
 * Collects log lines and secrets side by side and compares them only when asked, so a secret
 * learned after a line was written still finds it. The message handler fills the lines, while
 * addSecret() and the two learning functions fill the secrets. Both sets live in one State under
 * one mutex, because log messages may come from several threads. install() also registers the
 * final check, which runs as the application object is destroyed.
 */
#include "LogAudit.h"

#include "LoopbackServer.h"
#include "state/Logging.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace velmora::test::logAudit {

namespace {

// Shorter texts would turn up in harmless lines by chance.
constexpr qsizetype kShortestSecret = 4;

// As lines form a set, a message logged many times is kept and reported once.
struct State {
    QMutex mutex;
    QSet<QString> lines;
    QSet<QString> secrets { QStringLiteral("velmora1"), QStringLiteral("VelmoraPrefs2026Key") };
    QtMessageHandler previous = nullptr;
    bool installed = false;
};

State& state()
{
    static State s;
    return s;
}

// The lock ends before the earlier handler is called, so other threads that log do not wait for
// its output.
void record(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        QMutexLocker lock(&state().mutex);
        state().lines.insert(text);
    }
    if (state().previous)
        state().previous(type, context, text);
}

void checkAtExit()
{
    const QStringList found = leaks();
    if (found.isEmpty())
        return;
    for (const QString& line : found)
        std::fprintf(stderr, "FAIL! a log line carries a secret: %s\n", qPrintable(line));
    std::fflush(stderr);
    // Ends the process at once with a failing status, whatever main() was about to return. Nothing
    // is flushed on this path, hence the fflush before it.
    std::_Exit(EXIT_FAILURE);
}

bool endsInCode(const QString& key)
{
    return key.endsWith(QLatin1String("code"), Qt::CaseInsensitive);
}

// A gate code is a short run of capitals and digits; other texts under a "code" key (an
// endpoint's name, a kind) are not secrets.
bool looksLikeCode(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Z0-9]{4,16}$"));
    return pattern.match(text.trimmed()).hasMatch();
}

// The first pattern matches anywhere in the name, so "idDevice" counts whatever its value. A name
// ending in "code" counts only when the value has the shape of a gate code.
bool isSecretField(const QString& name, const QString& value)
{
    static const QRegularExpression pattern(
        QStringLiteral("password|token|pushnotificationid|device"), QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch() || (endsInCode(name) && looksLikeCode(value));
}

void walk(const QJsonValue& value, bool underCode, int depth);

// Entries may carry JSON as text: for the value {"AccessCode":"K7M2QX"} the text is parsed,
// walked, and K7M2QX is learned. The depth grows only here, once per text parsed, which bounds the
// recursion.
void walkText(const QString& text, bool underCode, int depth)
{
    if (underCode && looksLikeCode(text))
        addSecret(text);
    const QString trimmed = text.trimmed();
    if (depth > 8 || !(trimmed.startsWith(QLatin1Char('{')) || trimmed.startsWith(QLatin1Char('['))))
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(trimmed.toUtf8());
    if (doc.isObject())
        walk(doc.object(), false, depth + 1);
    else if (doc.isArray())
        walk(doc.array(), false, depth + 1);
}

// Array items inherit underCode from the key above them, while each object member is judged by its
// own key.
void walk(const QJsonValue& value, bool underCode, int depth)
{
    if (value.isString()) {
        walkText(value.toString(), underCode, depth);
    } else if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            walk(item, underCode, depth);
    } else if (value.isObject()) {
        const QJsonObject obj = value.toObject();
        // An envelope entry names its value: {"Name": "AccessCode", "Value": "K7M2QX"}.
        const bool namedCode = endsInCode(obj.value(QLatin1String("Name")).toString());
        for (auto it = obj.begin(); it != obj.end(); ++it)
            walk(it.value(), endsInCode(it.key()) || (namedCode && it.key() == QLatin1String("Value")), depth);
    }
}

} // namespace

void install()
{
    State& s = state();
    // A second installation would make record() its own predecessor and call itself without end.
    if (s.installed)
        return;
    s.installed = true;
    s.previous = qInstallMessageHandler(&record);
    qAddPostRoutine(&checkAtExit);
}

void addSecret(const QString& secret)
{
    const QString text = secret.trimmed();
    if (text.size() < kShortestSecret)
        return;
    QMutexLocker lock(&state().mutex);
    state().secrets.insert(text);
}

void learnFromRequest(const CapturedRequest& request)
{
    const QByteArray authorization = request.header("Authorization");
    if (authorization.startsWith("Basic "))
        addSecret(QString::fromUtf8(authorization.mid(6)));
    for (const FormPart& part : request.parts) {
        if (!part.isFile() && isSecretField(part.name, part.text()))
            addSecret(part.text());
    }
}

void learnFromAnswer(const QByteArray& body)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (doc.isObject())
        walk(doc.object(), false, 0);
}

namespace {
// Reports a line once, under the first secret found in it. Masking comes before the cut to 300
// characters, since a cut through a secret would leave a piece that no longer matches. With forget
// set, reported lines are erased, and only after their text has been used.
QStringList collectLeaks(bool forget)
{
    QMutexLocker lock(&state().mutex);
    QStringList found;
    for (auto it = state().lines.begin(); it != state().lines.end();) {
        const QString& line = *it;
        const auto hit = std::find_if(state().secrets.cbegin(), state().secrets.cend(),
            [&](const QString& secret) { return line.contains(secret); });
        if (hit == state().secrets.cend()) {
            ++it;
            continue;
        }
        // The report shows the line with the secret masked: a failing run leaks nothing either.
        found.append(maskedWithin(line, *hit).left(300) + QStringLiteral("  [a secret: ") + maskedSecret(*hit)
            + QLatin1Char(']'));
        it = forget ? state().lines.erase(it) : std::next(it);
    }
    return found;
}
} // namespace

QStringList leaks()
{
    return collectLeaks(false);
}
QStringList takeLeaks()
{
    return collectLeaks(true);
}

} // namespace velmora::test::logAudit
