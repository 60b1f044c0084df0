/*
 * Plays the acts of a guard's day on the station screen, in an order fixed by the constructor.
 * prepare() comes first, while the resident is logged in, and makes the codes, pictures, alert
 * place and alert raisers that the acts use up. act() is then called with rising indices, because
 * codes and raisers are picked by running counters and not by the index. Each act waits for its
 * answers before the injected clock moves, and the history is reloaded when that brings a new
 * minute.
 */
#include "GuardDay.h"

#include "DevServer.h"
#include "FrameWatchdog.h"
#include "QrPictures.h"
#include "TestEnvironment.h"

#include "net/Form.h"
#include "net/ServerConnect.h"
#include "platform/FileCameraFeed.h"
#include "platform/PrivateFile.h"
#include "records/AccessRecords.h"
#include "records/Neighbor.h"
#include "security/AccessControlController.h"
#include "security/AlertWatch.h"
#include "security/records/AlertRecords.h"
#include "state/AppDataConfig.h"
#include "state/EncryptedPreferences.h"
#include "state/NotificationCentre.h"
#include "time/Clock.h"

#include <QEventLoop>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>

namespace velmora::soak {

namespace {

constexpr qint64 kDayMs = 12 * 3600 * 1000; // from seven in the morning to seven at night
// A request not answered in 30 s of the injected clock is given up: the clock moves in steps
// well below that, so that a request of the client's own, asked just before a step, is not.
constexpr qint64 kLongestStepMs = 15 * 1000;
constexpr int kPoolSize = 20;
constexpr int kFrameMs = 16;
constexpr int kAnswerMs = 10000;
const QStringList kRaisers { QStringLiteral("residente@velmora.test"), QStringLiteral("admin@velmora.test"),
    QStringLiteral("secretaria@velmora.test") };

// True once the loader is hidden, whatever the verdict was. It is also true at once if no request
// put the loader up.
bool answered(AccessControlController& station)
{
    return test::waitUntil([&] { return !station.loader().shown(); }, kAnswerMs);
}

// Runs a nested event loop for 16 ms of real time, so that network answers, timers and posted
// events are handled meanwhile. The injected clock does not move here.
void waitOneFrame()
{
    QEventLoop loop;
    QTimer::singleShot(kFrameMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

GuardDay::GuardDay(const test::DevServer& server, DayPlan plan, WriteTimes& times, test::FrameWatchdog& watchdog)
    : m_server(server)
    , m_plan(plan)
    , m_times(times)
    , m_watchdog(watchdog)
{
    planActs();
}

// The acts spread evenly over the day, each kind at its own rate; an exit only once its entry is in.
void GuardDay::planActs()
{
    // An entry validates its own code, so only the remainder is planned as plain validations. With
    // the default plan 2000 - 200 = 1800 are left, 900 typed and 900 scanned; an odd one goes to
    // the typed. With 200 entries, 200 exits and 50 alerts the day has 2250 acts.
    const int others = std::max(0, m_plan.validations - m_plan.entries);
    const QList<std::pair<Kind, int>> quotas { { Kind::Typed, others - others / 2 }, { Kind::Scanned, others / 2 },
        { Kind::Entry, m_plan.entries }, { Kind::Exit, m_plan.entries }, { Kind::Alert, m_plan.alerts } };
    int total = 0;
    for (const auto& [kind, quota] : quotas)
        total += quota;
    QList<int> done(quotas.size(), 0);
    for (int t = 0; t < total; ++t) {
        int best = -1;
        double behind = -1e9;
        for (int k = 0; k < quotas.size(); ++k) {
            if (done[k] >= quotas[k].second)
                continue;
            // Index 2 is the Entry row of quotas, so the order of that list matters here. leave()
            // relies on this rule to find a visit already entered. Some kind can still be chosen
            // at each turn: while exits are held back for want of an entry, an entry is still due.
            if (quotas[k].first == Kind::Exit && done[k] >= done[2])
                continue;
            // How far the kind is behind its even share once this act is done; the furthest behind
            // goes next, and the earlier row wins a tie. In the default plan the first act gives
            // typed and scanned 900 * 1 / 2250 = 0.4 each, so typed is taken. At the second, typed
            // stands at 0.8 - 1 = -0.2 and scanned at 0.8, so scanned follows.
            const double lag = double(quotas[k].second) * (t + 1) / total - done[k];
            if (lag > behind) {
                behind = lag;
                best = k;
            }
        }
        m_acts.append(quotas[best].first);
        ++done[best];
    }
    // The default 2250 acts would give 43,200,000 / 2250 = 19,200 ms each, so the 15,000 ms cap
    // applies and the steps add up to about 9.4 hours. An empty plan is caught first, as it would
    // divide by zero.
    m_stepMs = m_acts.isEmpty() ? 0 : std::min(kLongestStepMs, kDayMs / m_acts.size());
}

// Asks as the user logged in to the client. On failure the caller's code is left as it was.
bool GuardDay::createCode(const QString& description, Code* code)
{
    Form form;
    form.AddField(QStringLiteral("idUser"), m_residentId);
    form.AddField(QStringLiteral("PropertyId"), m_residentProperty);
    form.AddField(QStringLiteral("Type"), QStringLiteral("Personal"));
    form.AddField(QStringLiteral("Description"), description);
    form.AddField(QStringLiteral("Validity"), test::endOfDay(1));
    form.AddField(QStringLiteral("NumCodes"), 1);
    const auto answer = test::clientPost(QStringLiteral("GetAccessCode"), form);
    const auto created = answer ? answer->Decode<VisitCodeVigilant>(QStringLiteral("Code")) : std::nullopt;
    if (!created)
        return false;
    *code = { created->Id, created->Code };
    return true;
}

bool GuardDay::prepare(QString* error)
{
    const AppDataConfig* config = AppDataConfig::Instance();
    m_residentId = config->UserId();
    m_residentProperty = config->PropertyId();
    // The first codes serve one entry and one exit each; the last 20 are only validated, so they
    // can be used again through the day. By default 0 to 199 are visits and 200 to 219 the pool.
    for (int i = 0; i < m_plan.entries + kPoolSize; ++i) {
        Code code;
        if (!createCode(QStringLiteral("Visita %1").arg(i + 1), &code)) {
            *error = QStringLiteral("the resident's code %1 was not made").arg(i + 1);
            return false;
        }
        (i < m_plan.entries ? m_visits : m_pool).append(code);
    }
    // Drawn ahead so that no scan spends time on it, and in the pool's order: validateScanned()
    // takes a pool index and uses it for the picture.
    for (const Code& code : m_pool)
        m_poolPictures.append(test::frameAround(test::qrPicture(code.text, 256)));
    Form places;
    places.AddField(QStringLiteral("idUser"), m_residentId);
    places.AddField(QStringLiteral("AssociationId"), config->CurrentProperty->Association().Id);
    const auto answer = test::clientPost(QStringLiteral("GetPlaceVigilant"), places);
    const auto list = answer ? answer->Decode<JsonList<VigilantinPlace>>(QStringLiteral("listPlaces")) : std::nullopt;
    if (!list || list->isEmpty()) {
        *error = QStringLiteral("the association has no places for alerts");
        return false;
    }
    m_place = list->first().Id;
    // The alerts go round these three users, so the default 50 make 17, 17 and 16, under the 20 a
    // day the server takes from each.
    for (const QString& user : kRaisers) {
        if (!addRaiser(user)) {
            *error = QStringLiteral("%1 could not log in to raise alerts").arg(user);
            return false;
        }
    }
    return true;
}

// The neighbour's phone logs in through the API, as another device than the guard's.
bool GuardDay::addRaiser(const QString& user)
{
    Raiser raiser;
    // The same header opens this login and is kept for the raiser's later alerts, which are sent
    // by plain HTTP and not through the client's session.
    raiser.auth = "Basic " + test::tokenFor(user, test::demoPassword(), test::clientKey()).toUtf8();
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("user"), user);
    form.addQueryItem(QStringLiteral("password"), test::demoPassword());
    const test::HttpAnswer answer = test::httpPost(QUrl(m_server.apiUrl() + QStringLiteral("LoginUser")),
        form.toString(QUrl::FullyEncoded).toUtf8(), "application/x-www-form-urlencoded",
        { { "Authorization", raiser.auth } });
    const auto envelope = answer.envelope();
    const auto profile = envelope ? envelope->Decode<ProfileUserNeighbor>(QStringLiteral("Profile")) : std::nullopt;
    const auto home = envelope ? envelope->Decode<NeighborProperty>(QStringLiteral("LastProperty")) : std::nullopt;
    if (!profile || !home)
        return false;
    raiser.user = profile->Id;
    raiser.property = home->Id;
    m_raisers.append(raiser);
    return true;
}

// A failed act still goes through the waiting and the clock step below; only the result and the
// error text differ.
bool GuardDay::act(int index, AccessControlController& station, QString* error)
{
    bool ok = true;
    switch (m_acts.at(index)) {
    case Kind::Typed: {
        // One code in ten is one the station does not know.
        const int n = m_validated++;
        ok = validateTyped(station,
            n % 10 == 9 ? QStringLiteral("ZQ%1").arg(n % 10000, 4, 10, QLatin1Char('0'))
                        : m_pool.at(n % m_pool.size()).text);
        break;
    }
    case Kind::Scanned:
        ok = validateScanned(station, m_validated++ % m_pool.size());
        break;
    case Kind::Entry:
        ok = enter(station);
        break;
    case Kind::Exit:
        ok = leave(station);
        break;
    case Kind::Alert:
        ok = raiseAndAttendAlert();
        break;
    }
    // The exchange empties m_fault as it is read, so a reason is not shown again for a later act
    // that sets none.
    if (!ok)
        *error = QStringLiteral("act %1 of the guard's day (%2) did not finish: %3")
                     .arg(index + 1)
                     .arg(int(m_acts.at(index)))
                     .arg(std::exchange(m_fault, QString()));
    // What else the client has under way (the alert watch's round) is answered before the clock
    // moves on: a loaded machine's slow answer is no request the client gives up.
    waitOneFrame();
    // The frame waited just before lets work posted by the act start its requests; asked sooner,
    // the count could be zero too early.
    test::waitUntil([] { return ServerConnect::Instance()->requestsInFlight() == 0; }, kAnswerMs);
    Clock::advance(m_stepMs);
    reloadHistoryEachMinute(station);
    return ok;
}

// True means that the station answered, not that it accepted the code; enter() checks the valid
// panel itself.
bool GuardDay::validateTyped(AccessControlController& station, const QString& code)
{
    station.ui(QStringLiteral("txtCodeValidate")).setText(code);
    station.CodeEnteredHandled();
    return answered(station);
}

// The camera shows the code's picture frame after frame until the station reads it and asks.
bool GuardDay::validateScanned(AccessControlController& station, int pool)
{
    const QStringList shownOnAnswer { QStringLiteral("pnlVerdict"), QStringLiteral("pnlValidCode"),
        QStringLiteral("pnlInvalidCode") };
    // A panel left from the previous validation would make read() true on the first frame, before
    // this code was seen.
    for (const QString& name : shownOnAnswer)
        station.ui(name).hide();
    // The panels count as well as the loader, because a quick answer may have hidden the loader
    // again within the frame just waited.
    const auto read = [&] {
        return station.loader().shown()
            || std::any_of(
                shownOnAnswer.cbegin(), shownOnAnswer.cend(), [&](const QString& n) { return station.ui(n).shown(); });
    };
    FileCameraFeed camera(QList<QImage> { m_poolPictures.at(pool) });
    // The station is lent a pointer to a local object, so the camera is taken away again before
    // the function returns, on success and on failure alike.
    station.qrProController().setCamera(&camera);
    station.Scan();
    bool asked = false;
    // At most 600 * 16 = 9600 ms pass on the injected clock, well under the 30 s after which a
    // request is given up.
    for (int frame = 0; frame < 600 && !asked; ++frame) {
        Clock::advance(kFrameMs);
        station.ScanFrame();
        waitOneFrame();
        asked = read();
    }
    const bool ok = asked && answered(station);
    station.StopScan();
    station.qrProController().setCamera(nullptr);
    return ok;
}

bool GuardDay::enter(AccessControlController& station)
{
    const Code& code = m_visits.at(m_entered++);
    if (!validateTyped(station, code.text) || !station.ui(QStringLiteral("pnlValidCode")).shown())
        return false;
    // m_entered has already been raised above, so the first visit gets SOK-001.
    station.ui(QStringLiteral("txtPlates")).setText(QStringLiteral("SOK-%1").arg(m_entered, 3, 10, QLatin1Char('0')));
    // Only the handler's call is timed. The server's answer is awaited afterwards, and the emptied
    // plates field is the sign that the entry went through, which is why the field had to be
    // filled first.
    m_times.time(QStringLiteral("gate queue: entry kept and sent"), [&] { station.SaveReportCodeHandled(); });
    return test::waitUntil([&] { return station.ui(QStringLiteral("txtPlates")).text().isEmpty(); }, kAnswerMs);
}

// Visits leave in the order they entered: m_left walks the same list as m_entered and stays behind
// it thanks to planActs(). The exit is asked for by the code's id, not by its text.
bool GuardDay::leave(AccessControlController& station)
{
    const Code& code = m_visits.at(m_left++);
    m_times.time(QStringLiteral("gate queue: exit kept and sent"), [&] { station.GetOutCodeHandled(code.id); });
    return answered(station);
}

bool GuardDay::raiseAndAttendAlert()
{
    // The counter is raised here, so the first alert is "Alerta 1". That number in the description
    // is how the watch's list is searched for this alert below.
    const Raiser& raiser = m_raisers.at(m_alerted++ % m_raisers.size());
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("idUser"), QString::number(raiser.user));
    form.addQueryItem(QStringLiteral("PropertyId"), QString::number(raiser.property));
    form.addQueryItem(QStringLiteral("Type"), QStringLiteral("sos"));
    form.addQueryItem(QStringLiteral("Emergency"), QStringLiteral("Robo"));
    form.addQueryItem(QStringLiteral("IdPlace"), QString::number(m_place));
    form.addQueryItem(QStringLiteral("Description"), QStringLiteral("Alerta %1").arg(m_alerted));
    form.addQueryItem(QStringLiteral("Lat"), QStringLiteral("-99.1"));
    form.addQueryItem(QStringLiteral("Lon"), QStringLiteral("19.4"));
    // The resident's phone is another device: its blocking request is no stall of the guard's.
    m_watchdog.beginOwnWork();
    const test::HttpAnswer raised = test::httpPost(QUrl(m_server.apiUrl() + QStringLiteral("CreateVigilantAlert")),
        form.toString(QUrl::FullyEncoded).toUtf8(), "application/x-www-form-urlencoded",
        { { "Authorization", raiser.auth } });
    // Ended before any return, so that a failed request does not leave the watchdog in the
    // raiser's time.
    m_watchdog.endOwnWork();
    if (!raised.envelope() || !raised.envelope()->IsSuccess()) {
        m_fault = QStringLiteral("the alert was not raised: ") + QString::fromUtf8(raised.body.left(200));
        return false;
    }

    // What the push of the alert leaves on the guard's phone, then the watch's own round.
    PushNotification push { QStringLiteral("S.O.S"), QStringLiteral("Robo en la alberca"),
        { { QStringLiteral("Type"), QStringLiteral("sos") } } };
    m_times.time(QStringLiteral("notification centre: push kept"), [&] { NotificationCentre::Instance()->Keep(push); });
    // The push service notes the last push it saw in a file of its own, by the same private
    // write; timed here on a file of that size in the same folder.
    m_times.time(QStringLiteral("push files: last seen (same write)"), [&] {
        WritePrivateFile(preferencesFolder() + QStringLiteral("/soak-push-last-seen"), QByteArray::number(m_alerted));
    });
    AlertWatch* watch = AlertWatch::Instance();
    int id = 0;
    // Besides answering, this stores the alert's id, which the guard's report needs. Kind and
    // description must both match, so alerts of earlier acts still in the list are passed over.
    const auto found = [&] {
        for (const AlertWatch::Watched& w : watch->alerts()) {
            if (w.kind == QLatin1String("sos") && w.alert.Description == QStringLiteral("Alerta %1").arg(m_alerted))
                id = w.alert.Id;
        }
        return id > 0;
    };
    bool seen = false;
    // Five rounds of 2000 ms each add up to the same 10 s that a single answer is given elsewhere.
    for (int round = 0; round < 5 && !seen; ++round) { // a round that failed is asked again
        watch->Poll();
        seen = test::waitUntil(found, kAnswerMs / 5);
    }
    if (!seen) {
        m_fault = QStringLiteral("the guard's watch never saw the alert among %1").arg(watch->alerts().size());
        return false;
    }
    // Sent through the client's own session, so the ids are those of the guard now logged in and
    // not the resident's kept by prepare().
    Form report;
    report.AddField(QStringLiteral("idUser"), AppDataConfig::Instance()->UserId());
    report.AddField(QStringLiteral("PropertyId"), AppDataConfig::Instance()->PropertyId());
    report.AddField(QStringLiteral("IdVigilantAlert"), id);
    report.AddField(QStringLiteral("Report"), QStringLiteral("Atendida en la caseta"));
    const auto attended = test::clientPost(QStringLiteral("SaveReportVigilantAlert"), report);
    // Asked for whether or not the report was accepted. This round is not awaited here; act() does
    // that before it moves the clock.
    watch->Poll();
    if (!attended || !attended->IsSuccess())
        m_fault = QStringLiteral("the alert was not attended: ") + (attended ? attended->Message : QString());
    return attended && attended->IsSuccess();
}

// Compares whole minutes, so at 15 s a step about every fourth act reloads. m_lastMinute starts at
// -1, which makes the first act reload too. A history that is slow to come does not fail the act.
void GuardDay::reloadHistoryEachMinute(AccessControlController& station)
{
    const qint64 minute = Clock::now().toSecsSinceEpoch() / 60;
    if (minute == m_lastMinute)
        return;
    m_lastMinute = minute;
    station.HistoryVigilantCodes();
    answered(station);
}

} // namespace velmora::soak
