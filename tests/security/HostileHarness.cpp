/*
 * Runs each call of a table against each kind of bad answer and checks that the client gets
 * through it with its stored login, lists, section and frame rate intact. Two demo servers with
 * separate databases stand behind one loopback server: screens load through the loopback from the
 * first, and calls that write take their real answers from the second. A test calls start() first,
 * lets addRows() create the data rows, and then runRow() logs in, opens the screen, scripts the
 * answer, triggers the call and checks the outcome. The open screen and the logged-in user are
 * kept between rows, so a row that may have disturbed them has to mark the screen for reopening.
 */
#include "HostileHarness.h"

#include "net/ServerConnect.h"

#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "app/Screens.h"
#include "crypto/PreferenceCipher.h"
#include "net/Form.h"
#include "net/Outbox.h"
#include "state/AppDataConfig.h"
#include "state/EncryptedPreferences.h"
#include "state/SecureToken.h"
#include "state/Settings.h"
#include "time/Clock.h"
#include "ui/ListModel.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QtTest>

#include <limits>

namespace velmora::test::hostile {

namespace {

// 2 MiB. A text of kHugeText (1 MiB) still fits under it with room for the rest of the answer,
// while the AboveLimit answer carries 3 MiB of text and does not.
constexpr qint64 kAnswerLimit = 2 << 20; // the client's answer limit in this program
constexpr int kHugeText = 1 << 20;
// The longest freeze allowed on the reference machine; start() multiplies it by the measured
// slowness of this one.
constexpr qint64 kStallBudgetMs = 100;

// Ties an answer to the name in its row and to how strictly runRow() judges what comes after it.
struct AnswerKind {
    Answer answer;
    const char* name;
    // When true, a call with setsLogin may change the stored login, a call that writes may change
    // rows and section, and the next row opens a fresh screen.
    bool successShaped; // a client may take it for the call's success
};

// A new Answer needs an entry here, or addRows() makes no row for it, and a case in script(), or
// the call gets its ordinary answer.
const AnswerKind kAnswers[] = {
    { Answer::Refused, "refused connection", false },
    { Answer::CutMidBody, "reset in mid-body", false },
    { Answer::Timeout, "timeout", false },
    { Answer::ErrorEnvelope, "500 with an envelope", false },
    { Answer::ErrorPage, "500 with a page", false },
    { Answer::NotJson, "not JSON", false },
    { Answer::TruncatedJson, "truncated JSON", false },
    { Answer::NoData, "no Data", true },
    { Answer::IllTypedData, "ill-typed Data", true },
    { Answer::ValueNotJson, "a Value that is not JSON", true },
    { Answer::HugeText, "a 1 MB text", true },
    { Answer::AboveLimit, "above the size limit", false },
};

// An answer without an entry falls back to the first one, which is not success-shaped, so the
// strict checks apply to it.
const AnswerKind& kindOf(Answer answer)
{
    for (const AnswerKind& kind : kAnswers) {
        if (kind.answer == answer)
            return kind;
    }
    return kAnswers[0];
}

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The longest text anywhere in a JSON value, grown to 1 MB; false when it holds no text.
bool growLongestText(QJsonValue& value)
{
    // JSON values are copied on write: find the path first, then rebuild along it.
    // A text people write (a description, a name) rather than a status, a date or an address.
    static const QRegularExpression written(QStringLiteral("descri|content|comment|message|title|name|note|text"),
        QRegularExpression::CaseInsensitiveOption);
    // Below the weight of even an empty string (0), so after the walk a negative value means that
    // no string was found at all.
    qsizetype best = -1;
    QStringList bestPath;
    QStringList path;
    std::function<void(const QJsonValue&)> walk = [&](const QJsonValue& v) {
        // A string under a key that looks written gets a bonus of 1048576, which puts it ahead of
        // much longer codes. With {"Id":"20240101","Name":"Ana"}, Id weighs 8 and Name weighs 3 +
        // 1048576, so Name is grown. Strings directly inside an array get no bonus, as their last
        // step is an index.
        const qsizetype weight = v.isString()
            ? v.toString().size() + (written.match(path.value(path.size() - 1)).hasMatch() ? 1 << 20 : 0)
            : -1;
        // The strict comparison keeps the first of two equally heavy strings, so the same body
        // always grows the same text.
        if (v.isString() && weight > best) {
            best = weight;
            bestPath = path;
        } else if (v.isObject()) {
            const QJsonObject o = v.toObject();
            for (auto it = o.begin(); it != o.end(); ++it) {
                // Each step carries its kind in its first letter: "oName" is the key Name of an
                // object, "a2" the element 2 of an array. rebuild() needs this to tell a key made
                // of digits from an index.
                path.append(QLatin1Char('o') + it.key());
                walk(it.value());
                path.removeLast();
            }
        } else if (v.isArray()) {
            const QJsonArray a = v.toArray();
            for (qsizetype i = 0; i < a.size(); ++i) {
                path.append(QLatin1Char('a') + QString::number(i));
                walk(a.at(i));
                path.removeLast();
            }
        }
    };
    walk(value);
    if (best < 0)
        return false;
    // Follows bestPath down from the root and, on the way back, puts each changed child into a
    // copy of its parent. The value outside that path stays as it was.
    std::function<QJsonValue(const QJsonValue&, qsizetype)> rebuild
        = [&](const QJsonValue& v, qsizetype depth) -> QJsonValue {
        // The whole path has been followed, so this is the chosen string; a path of length 0 would
        // mean that the value itself is the string.
        if (depth == bestPath.size())
            return QString(kHugeText, QLatin1Char('x'));
        const QString step = bestPath.at(depth);
        if (step.startsWith(QLatin1Char('o'))) {
            QJsonObject o = v.toObject();
            o.insert(step.mid(1), rebuild(o.value(step.mid(1)), depth + 1));
            return o;
        }
        QJsonArray a = v.toArray();
        const qsizetype i = step.mid(1).toLongLong();
        a.replace(i, rebuild(a.at(i), depth + 1));
        return a;
    };
    value = rebuild(value, 0);
    return true;
}

// Changes each entry of an envelope; the envelope's own fields stay.
QByteArray withEntries(const QByteArray& body, const std::function<void(QJsonObject& entry)>& change)
{
    // A body that does not parse gives an empty object, and a missing Data an empty array, so the
    // result is then still an envelope, with an empty Data.
    QJsonObject envelope = QJsonDocument::fromJson(body).object();
    QJsonArray entries = envelope.value(QStringLiteral("Data")).toArray();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QJsonObject entry = entries.at(i).toObject();
        change(entry);
        // toObject() returned a copy, so the changed entry has to be put back into the array, and
        // the array into the envelope below.
        entries.replace(i, entry);
    }
    envelope.insert(QStringLiteral("Data"), entries);
    return compact(envelope);
}

// The envelope and the names of its entries stay valid; only the JSON text inside each Value stops
// parsing, so the failure comes at the client's second parse rather than its first.
QByteArray valuesMadeHtml(const QByteArray& body)
{
    return withEntries(body,
        [](QJsonObject& entry) { entry.insert(QStringLiteral("Value"), QStringLiteral("<html>no es JSON</html>")); });
}

// Value holds JSON as text, so it is parsed, grown and written back as text. Only the first entry
// with a usable string is grown: growing several would add 1 MiB each and could push the answer
// over kAnswerLimit, turning this case into the AboveLimit one.
QByteArray oneTextMadeHuge(const QByteArray& body)
{
    bool grown = false;
    const QByteArray changed = withEntries(body, [&grown](QJsonObject& entry) {
        if (grown)
            return;
        QJsonParseError error;
        const QJsonDocument inner
            = QJsonDocument::fromJson(entry.value(QStringLiteral("Value")).toString().toUtf8(), &error);
        // A Value that is plain text rather than JSON is passed over, and the next entry gets its
        // turn.
        if (error.error != QJsonParseError::NoError)
            return;
        QJsonValue value = inner.isArray() ? QJsonValue(inner.array()) : QJsonValue(inner.object());
        if (!growLongestText(value))
            return;
        grown = true;
        const QByteArray text = value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                                : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
        entry.insert(QStringLiteral("Value"), QString::fromUtf8(text));
    });
    if (grown)
        return changed;
    // No entry had a text to grow, so the envelope's own Message takes the 1 MiB and the row still
    // delivers a huge text.
    QJsonObject envelope = QJsonDocument::fromJson(body).object();
    envelope.insert(QStringLiteral("Message"), QString(kHugeText, QLatin1Char('x')));
    return compact(envelope);
}

// What a screen shows that an answer must not take away: the rows of each of its lists.
QHash<QString, int> rowsOf(const QObject& screen)
{
    QHash<QString, int> rows;
    const QMetaObject* meta = screen.metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // Only properties declared as plain QObject* are looked at; the cast below then drops
        // those that are null or are not list models.
        if (property.metaType() != QMetaType::fromType<QObject*>())
            continue;
        if (auto* list = qobject_cast<ListModel*>(property.read(&screen).value<QObject*>()))
            rows.insert(QString::fromLatin1(property.name()), list->count());
    }
    return rows;
}

// Whether every list still has at least the rows it showed in one of the two moments.
bool keepsRows(const QHash<QString, int>& now, const QHash<QString, int>& before, const QHash<QString, int>& afterTap)
{
    for (auto it = now.begin(); it != now.end(); ++it) {
        // The smaller count is the bar, because the tap itself may empty a list before reloading
        // it. With 5 rows before and 0 after the tap, 0 now passes; with 5 at both moments, 0 now
        // fails. A list missing from a snapshot counts as 0.
        if (it.value() < std::min(before.value(it.key()), afterTap.value(it.key())))
            return false;
    }
    return true;
}

QString describe(const QHash<QString, int>& rows)
{
    QStringList parts;
    for (auto it = rows.begin(); it != rows.end(); ++it)
        parts.append(it.key() + QLatin1Char('=') + QString::number(it.value()));
    // QHash has no fixed order; sorting makes the failure messages of two runs comparable.
    parts.sort();
    return parts.join(QLatin1Char(' '));
}

// A snapshot taken before the tap and compared after the answer; the defaulted comparison covers
// both the preferences and the token.
struct StoredLogin {
    QHash<QString, QString> preferences;
    QString token;
    bool operator==(const StoredLogin&) const = default;
};

// The preferences as their values read (each write draws a new IV, so the stored texts of an
// unchanged value differ) and the token.
StoredLogin storedLogin()
{
    QHash<QString, QString> values;
    // With any other kind of store the map stays empty and the comparison rests on the token
    // alone.
    if (const auto* store = dynamic_cast<const MemoryPreferenceStore*>(&preferenceStore())) {
        // An empty value reads as an absent one.
        for (auto it = store->values().begin(); it != store->values().end(); ++it) {
            // Dropping empty values makes a preference written as empty equal to one that was
            // never written, so that difference does not count as a changed login.
            if (const QString value = PreferenceCipher::Decrypt(it.value(), clientKey()); !value.isEmpty())
                values.insert(it.key(), value);
        }
    }
    return { values, SecureToken::getToken() };
}

// Which stored values changed (by hashed name), and whether the token did.
QString changes(const StoredLogin& before, const StoredLogin& after)
{
    QStringList changed;
    // Finds changed and added values: one that is new has an empty counterpart in before. Removed
    // ones need the second loop, since they no longer appear in after.
    for (auto it = after.preferences.begin(); it != after.preferences.end(); ++it) {
        if (before.preferences.value(it.key()) != it.value())
            changed.append(it.key().left(8));
    }
    for (auto it = before.preferences.begin(); it != before.preferences.end(); ++it) {
        if (!after.preferences.contains(it.key()))
            changed.append(it.key().left(8) + QStringLiteral(" (removed)"));
    }
    if (before.token != after.token)
        changed.append(QStringLiteral("the token"));
    return changed.join(QStringLiteral(", "));
}

} // namespace

Harness::Harness(QList<Call> calls)
    : m_calls(std::move(calls))
{
}

// The order matters. The screen goes before the host that points to it, and the loopback before
// the watchdog its hooks call; left to the members' own order, the watchdog would go first. The
// clock is shared by the whole process, so it is handed back to system time for whatever runs
// next.
Harness::~Harness()
{
    m_screen.reset();
    m_host.reset();
    m_loopback.reset();
    Clock::useSystemTime();
}

// Must succeed before any row runs: the other methods use the servers, the loopback and the
// watchdog without checking that they exist.
bool Harness::start()
{
    m_shown = std::make_unique<DevServer>(m_dir.filePath(QStringLiteral("shown.db")));
    m_answers = std::make_unique<DevServer>(m_dir.filePath(QStringLiteral("answers.db")));
    if (!m_shown->start(serverOnSharedToday()) || !m_answers->start(serverOnSharedToday()))
        return false;
    m_loopback = std::make_unique<LoopbackServer>();
    m_loopback->forwardTo(m_shown->apiUrl());
    QTcpServer closed;
    // Port 0 lets the system choose a free port, which is read before the socket closes at the end
    // of this function.
    closed.listen(QHostAddress::LocalHost, 0);
    m_closedPort = closed.serverPort(); // free again once closed: nobody listens there
    m_watchdog = std::make_unique<FrameWatchdog>();
    const double slowness = FrameWatchdog::slowness();
    // On a machine measured as 1.5 times slower than the reference the budget becomes 150 ms.
    m_stallBudgetMs = qRound64(double(kStallBudgetMs) * slowness);
    qInfo("stall budget %lld ms (%lld ms on the reference machine, this one %.2f times slower)", m_stallBudgetMs,
        kStallBudgetMs, slowness);
    // The loopback server's own work is bracketed for the watchdog, so that it can be told apart
    // from work of the client. The hooks hold this, so the harness must outlive the loopback.
    m_loopback->setOwnWorkHooks([this] { m_watchdog->beginOwnWork(); }, [this] { m_watchdog->endOwnWork(); });
    m_camera.next = aPhoto(Qt::darkCyan, QSize(64, 48));
    return true;
}

void Harness::addRows() const
{
    // The two columns are what runRow() fetches by name: the index into m_calls and the Answer as
    // an int.
    QTest::addColumn<int>("call");
    QTest::addColumn<int>("answer");
    for (int i = 0; i < m_calls.size(); ++i) {
        const Call& call = m_calls.at(i);
        const QString name
            = call.name.isEmpty() ? QString::fromLatin1(call.endpoint) + QLatin1Char('@') + call.screen : call.name;
        // Gives names such as "SavePet@Configuration: timeout". Two calls to one endpoint from the
        // same screen need an explicit name to be told apart.
        for (const AnswerKind& kind : kAnswers)
            QTest::newRow(qPrintable(name + QStringLiteral(": ") + QLatin1String(kind.name))) << i << int(kind.answer);
    }
}

void Harness::logIn(const QString& user)
{
    // The same user keeps client and screen, which lets the rows of one call share a loaded
    // screen.
    if (m_user == user)
        return;
    // The old screen is taken down before the client state under it is replaced.
    m_screen.reset();
    m_host.reset();
    m_openCall = -1;
    freshClient(*m_shown, tokenFor(user, demoPassword(), clientKey()));
    Form f;
    f.AddField(QStringLiteral("user"), user);
    f.AddField(QStringLiteral("password"), demoPassword());
    const auto answer = clientPost(QStringLiteral("LoginUser"), f);
    const auto profile = answer ? answer->Decode<ProfileUserNeighbor>(QStringLiteral("Profile")) : std::nullopt;
    const auto home = answer ? answer->Decode<NeighborProperty>(QStringLiteral("LastProperty")) : std::nullopt;
    QVERIFY2(profile, qPrintable(user));
    AppDataConfig::Instance()->CurrentProfileUser = *profile;
    if (home)
        AppDataConfig::Instance()->CurrentProperty = *home;
    // From here on the client talks to the loopback server, which records its requests and can be
    // scripted.
    AppDataConfig::Instance()->UrlServer = m_loopback->baseUrl();
    // runRow() moves the manual clock past this limit, so a timeout row does not really wait 30
    // seconds.
    Settings::current().requestTimeoutMs = 30000;
    Settings::current().maxAnswerBytes = kAnswerLimit;
    Clock::useManualTime(nowOnSharedToday());
    // Set last: a login that failed above leaves the name unset, and the next row for that user
    // tries again.
    m_user = user;
}

// Waits until nothing is being forwarded, no request is in flight and the loader is hidden, and
// then checks that it stays so. Chained requests, where one answer sets off the next, each start
// another round. After 20 rounds it returns without failing, and the caller's own checks decide.
void Harness::waitIdle()
{
    for (int round = 0; round < 20; ++round) {
        const int before = m_loopback->requests().size();
        const auto quiet = [&] {
            return m_loopback->forwarding() == 0 && ServerConnect::Instance()->requestsInFlight() == 0
                && (!m_screen || !m_screen->loader().shown());
        };
        waitUntil(quiet, 3000);
        // A quiet moment: a request the screen has just sent has time to arrive.
        waitUntil([] { return false; }, 40);
        // Both tests are needed: a request may have come and gone within the 40 ms, which leaves
        // the moment quiet but the count higher.
        if (m_loopback->requests().size() == before && quiet())
            return;
    }
}

// Brings up the screen of a call and walks it to the point where the trigger can be used. When the
// same call is already open it returns at once, so prepare and then do not run again for each
// answer.
void Harness::open(int callIndex)
{
    if (m_openCall == callIndex && m_screen)
        return;
    const Call& call = m_calls.at(callIndex);
    // The screen goes before its host is replaced, as the host keeps a plain pointer to it.
    m_screen.reset();
    m_host = std::make_unique<RecordingSceneHost>(call.screen);
    for (const ScreenEntry& entry : builtScreens()) {
        if (entry.name == call.screen)
            m_screen.reset(entry.make());
    }
    // A screen name in the table that matches no built screen ends here, and m_openCall keeps its
    // old value.
    QVERIFY2(m_screen, qPrintable(call.screen));
    m_host->controller = m_screen.get();
    m_screen->Start();
    waitIdle();
    if (call.prepare)
        call.prepare(*m_screen);
    waitIdle();
    if (call.then)
        call.then(*m_screen);
    waitIdle();
    // An alert left over from loading must not be on the screen when the call is made.
    m_screen->alert().Hide();
    m_openCall = callIndex;
}

// Tells the loopback server how to answer this endpoint; other endpoints go on being forwarded.
// runRow() takes the script away again when the row ends.
void Harness::script(const Call& call, Answer answer)
{
    LoopbackServer& server = *m_loopback;
    const QByteArray& endpoint = call.endpoint;
    // Written calls take their real answers from the second server, whose data nobody shows.
    const QString real = call.writes ? m_answers->apiUrl() : m_shown->apiUrl();
    switch (answer) {
    case Answer::Refused:
        // Nothing to script: runRow() points the client at the closed port instead, so the request
        // does not reach the loopback.
        break;
    case Answer::CutMidBody:
        server.cutMidBody(endpoint, 200,
            envelope(QStringLiteral("Success"), QStringLiteral("Listo"),
                { { QStringLiteral("Data"), QStringLiteral("[]") } }));
        break;
    case Answer::Timeout:
        server.hangOn(endpoint);
        break;
    case Answer::ErrorEnvelope:
        server.replyTo(endpoint, 500, envelope(QStringLiteral("Error"), QStringLiteral("Object reference not set")));
        break;
    case Answer::ErrorPage:
        server.replyTo(endpoint, 500, "<!DOCTYPE html><html><body><h1>Internal Server Error</h1></body></html>");
        break;
    case Answer::NotJson:
        server.replyTo(endpoint, 200, "Service Unavailable");
        break;
    case Answer::TruncatedJson:
        // Cuts the bytes, not the JSON: a body of 900 bytes arrives as its first 450, under a 200
        // status.
        server.forwardThrough(
            endpoint, [](const QByteArray& body) { return body.left(body.size() / 2); }, real);
        break;
    case Answer::NoData:
        server.replyTo(endpoint, 200,
            compact({ { QStringLiteral("Type"), QStringLiteral("Success") },
                { QStringLiteral("Message"), QStringLiteral("Listo") } }));
        break;
    case Answer::IllTypedData:
        // Still valid JSON and marked Success, but Data is an object where an array is expected,
        // Name a number and Value an array.
        server.replyTo(endpoint, 200,
            compact({ { QStringLiteral("Type"), QStringLiteral("Success") },
                { QStringLiteral("Message"), QStringLiteral("Listo") },
                { QStringLiteral("Data"),
                    QJsonObject { { QStringLiteral("Name"), 5 }, { QStringLiteral("Value"), QJsonArray { 1 } } } } }));
        break;
    case Answer::ValueNotJson:
        server.forwardThrough(endpoint, valuesMadeHtml, real);
        break;
    case Answer::HugeText:
        server.forwardThrough(endpoint, oneTextMadeHuge, real);
        break;
    case Answer::AboveLimit:
        // The Message alone is 2 MiB + 1 MiB = 3145728 characters, so the limit is passed whatever
        // the envelope adds.
        server.replyTo(endpoint, 200,
            envelope(QStringLiteral("Success"), QString(int(kAnswerLimit + (1 << 20)), QLatin1Char('x'))));
        break;
    }
}

void Harness::runRow()
{
    QFETCH(int, call);
    QFETCH(int, answer);
    const Call& c = m_calls.at(call);
    const Answer kind = Answer(answer);
    logIn(c.user);
    open(call);
    // A failed QVERIFY2 inside logIn() or open() returns only from that method, so the failure has
    // to be looked up here before m_screen is used.
    if (QTest::currentTestFailed())
        return;

    // These snapshots come after the screen has settled and before the tap, so whatever differs
    // later was caused by the tap or its answer.
    const StoredLogin loginBefore = storedLogin();
    const QHash<QString, int> rowsBeforeTap = rowsOf(*m_screen);
    const QString sectionBeforeTap = m_screen->currentSection();
    const int sentBefore = m_loopback->requestCount(c.endpoint);
    const qsizetype requestsBefore = m_loopback->requests().size();
    // Runs on each way out, including a failed check or a skip, so that no script or closed
    // address leaks into the next row.
    const auto unscript = qScopeGuard([&] {
        m_loopback->forget(c.endpoint);
        for (const QByteArray& step : c.precededBy)
            m_loopback->forget(step);
        AppDataConfig::Instance()->UrlServer = m_loopback->baseUrl();
        if (QTest::currentTestFailed())
            m_openCall = -1; // the next row starts from a fresh screen
    });
    script(c, kind);
    // An empty function forwards the answer unchanged. It comes from the second server, so these
    // first steps do not alter the data on show.
    for (const QByteArray& step : c.precededBy)
        m_loopback->forwardThrough(step, {}, m_answers->apiUrl());
    // Capturing starts before the tap; a refused connection can be logged very soon after it.
    LogCapture log;
    const QString finished = QStringLiteral("POST %1 -> ").arg(QString::fromLatin1(c.endpoint));

    if (kind == Answer::Refused && !c.precededBy.isEmpty())
        QSKIP("the call follows one that must succeed: there is no refused server to reach it from");
    // Measured from here, so that loading the screen and setting up the script do not count as a
    // freeze.
    m_watchdog->restart();
    // A refused server refuses every call until this one has been handled.
    if (kind == Answer::Refused)
        AppDataConfig::Instance()->UrlServer = QStringLiteral("http://127.0.0.1:%1/api/Mobile/").arg(m_closedPort);
    c.trigger(*m_screen);
    // What the screen showed before the tap, or once the tap made the call: the answer must not
    // take it away.
    const QHash<QString, int> rowsAfterTap = rowsOf(*m_screen);
    const QString sectionAfterTap = m_screen->currentSection();
    // Waiting for the request also puts it in flight before the clock moves in a timeout row. A
    // refused request does not reach the loopback, so there is no count to wait for.
    if (kind != Answer::Refused)
        QVERIFY2(waitUntil([&] { return m_loopback->requestCount(c.endpoint) > sentBefore; }), "the call was not made");
    // 30000 + 1000 ms in one jump, so the request is past its limit without real waiting.
    if (kind == Answer::Timeout)
        Clock::advance(Settings::current().requestTimeoutMs + 1000);
    // The log line marks the end of the call. The result is checked only further down, after the
    // address is restored and the stall read.
    const bool handled = waitUntil([&] { return log.contains(finished); });
    AppDataConfig::Instance()->UrlServer = m_loopback->baseUrl();
    waitUntil([&] { return m_loopback->forwarding() == 0 && !m_screen->loader().shown(); }, 3000);
    QCoreApplication::processEvents();
    // Read before the checks below, whose decrypting and comparing would otherwise count as a
    // freeze.
    const qint64 stall = m_watchdog->worstStallMs();
    const QList<CapturedRequest> sentDuring = m_loopback->requests().mid(requestsBefore);
    // Whether the tap sent anything besides the tested call and the steps leading to it; if so, a
    // change of section cannot be blamed on the tested answer.
    const auto otherCalls = [&c](const QList<CapturedRequest>& requests) {
        for (const CapturedRequest& r : requests) {
            if (r.endpoint() != c.endpoint && !c.precededBy.contains(r.endpoint()))
                return true;
        }
        return false;
    };

    // Only a refused connection or a timeout counts as kept for later; after a 500 or an
    // unreadable answer the screen is held to the usual section check.
    const bool keptOffline = c.keptOffline && (kind == Answer::Refused || kind == Answer::Timeout);
    qInfo("worst stall %lld ms (longest gap %lld ms)", stall, m_watchdog->worstGapMs());
    QVERIFY2(handled, "the answer was never handled");
    QVERIFY2(!m_screen->loader().shown(), "the loader is left shown");
    QVERIFY2(stall <= m_stallBudgetMs,
        qPrintable(QStringLiteral("the interface froze for %1 ms (budget %2 ms)").arg(stall).arg(m_stallBudgetMs)));
    const bool mayChange = kindOf(kind).successShaped;
    // For example, a timeout must leave the login alone even for a call that logs in, while a
    // Success without Data may change it for that call only.
    if (!(mayChange && c.setsLogin))
        QVERIFY2(storedLogin() == loginBefore,
            qPrintable(QStringLiteral("the stored login changed: ") + changes(loginBefore, storedLogin())));
    // A real answer with one long text is a success: the screen shows what it says.
    if (kind != Answer::HugeText && !(mayChange && c.writes)) {
        const QHash<QString, int> rows = rowsOf(*m_screen);
        QVERIFY2(keepsRows(rows, rowsBeforeTap, rowsAfterTap),
            qPrintable(QStringLiteral("rows lost: %1, shown before: %2").arg(describe(rows), describe(rowsAfterTap))));
        // Other calls of the same tap may move the screen on their own.
        const QString section = m_screen->currentSection();
        // Staying where the tap left the screen and going back to where it was before are both
        // accepted.
        QVERIFY2(otherCalls(sentDuring) || keptOffline || section == sectionBeforeTap || section == sectionAfterTap,
            qPrintable(QStringLiteral("the screen moved to %1 from %2").arg(section, sectionAfterTap)));
    }
    if (mayChange) // a success may take the screen elsewhere: the next row starts anew
        m_openCall = -1;
    if (keptOffline) { // the kept write must not go out in the rows after this one
        m_screen.reset();
        // The outbox file belongs to the current user, so the path is built from the UserId still
        // logged in.
        QFile::remove(Outbox::PathFor(QStringLiteral("guard-outbox"), AppDataConfig::Instance()->UserId()));
        m_openCall = -1;
    }
}

// Compares the table with two sources: the endpoints named in the code and those really sent in
// this run. The first finds calls that no screen made here, the second finds names put together in
// a way the text search cannot see.
void Harness::verifyCoverage(const QSet<QByteArray>& covered) const
{
    QSet<QByteArray> sent = endpointsInTheSources();
    // A wrong source folder yields no files and an empty set, which would pass the check below
    // without having compared anything.
    QVERIFY2(sent.size() > 50, "the client's sources were not found");
    for (const CapturedRequest& r : m_loopback->requests())
        sent.insert(r.endpoint());
    const QSet<QByteArray> uncovered = sent - covered;
    QVERIFY2(uncovered.isEmpty(),
        qPrintable(QStringLiteral("endpoints sent that the table does not cover: ")
            + QString::fromLatin1(QList<QByteArray>(uncovered.begin(), uncovered.end()).join(", "))));
}

QSet<QByteArray> endpointsInTheSources()
{
    // Collects the first capture group of each match in the .cpp and .h files under a folder,
    // subfolders included; a file that cannot be opened is passed over.
    const auto literals = [](const QString& folder, const QRegularExpression& pattern) {
        QSet<QByteArray> found;
        QDirIterator files(QStringLiteral(VELMORA_SOURCE_DIR "/") + folder,
            { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = pattern.globalMatch(text); match.hasNext();)
                found.insert(match.next().captured(1).toLatin1());
        }
        return found;
    };
    // The endpoints the stand-in server answers; those named in the client's code are the ones
    // it calls, however the call is written.
    const QSet<QByteArray> served = literals(QStringLiteral("devserver"),
        QRegularExpression(QStringLiteral(R"re(api\.add\(\s*QStringLiteral\("(\w+)"\))re")));
    QSet<QByteArray> named;
    // Takes each quoted word with a capital first letter, so it also picks up texts such as
    // "Active"; the intersection below keeps only those that are endpoints of the server.
    for (const char* folder : { "account", "core", "home", "money", "security", "community", "settings", "platform" })
        named += literals(QString::fromLatin1(folder), QRegularExpression(QStringLiteral(R"re("([A-Z]\w+)")re")));
    return served & named;
}

// A set, so an endpoint called from several screens, such as UploadImageUser, counts once.
QSet<QByteArray> endpointsOf(const QList<Call>& calls)
{
    QSet<QByteArray> names;
    for (const Call& call : calls)
        names.insert(call.endpoint);
    return names;
}

} // namespace velmora::test::hostile
