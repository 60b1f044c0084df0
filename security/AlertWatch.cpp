/*
 * Keeps the active alerts for a logged-in guard, sounds the alarm while one is unmuted and
 * supplies the banner for the newest unopened one. Session events start and stop the watch; while
 * it runs, polls ask the server for both kinds of alert, and a push adds a pending alert and polls
 * at once. Changes to m_alerts or its marks are followed by changed(), and by UpdateSound where
 * they affect the alarm. Muting and opening are separate marks: opening takes an alert off the
 * banner but does not silence it.
 */
#include "security/AlertWatch.h"

#include "net/Completion.h"
#include "platform/AlarmPlayer.h"
#include "records/AccessValues.h"
#include "state/AppDataConfig.h"
#include "state/DashboardNotification.h"
#include "state/Logging.h"
#include "state/PushNotificationsHandler.h"
#include "state/SessionEvents.h"
#include "time/Clock.h"
#include "ui/SceneHost.h"

#include <algorithm>

namespace velmora {

namespace {

bool isSos(const QString& kind)
{
    return kind == AlertType::Sos;
}

bool guardLoggedIn()
{
    const AppDataConfig* config = AppDataConfig::Instance();
    return config->CurrentProfileUser && config->CurrentProperty && config->CurrentProperty->HasRole(Role::Guard);
}

// The push kinds that announce an alert, as the server names them.
bool announcesAlert(const QVariantMap& additionalData)
{
    const QString type = additionalData.value(QStringLiteral("TypeNotification")).toString();
    return type == QLatin1String("sos") || type == QLatin1String("Vigilant");
}

} // namespace

// Each source is optional. Without the push handler, alerts still arrive through the polls.
AlertWatch::AlertWatch()
{
    if (SessionEvents* session = SessionEvents::Instance()) {
        connect(session, &SessionEvents::ended, this, &AlertWatch::Stop);
        connect(session, &SessionEvents::homeOpened, this, &AlertWatch::Watch);
    }
    if (PushNotificationsHandler* push = PushNotificationsHandler::Instance())
        connect(push, &PushNotificationsHandler::received, this, &AlertWatch::PushReceived);
}

// Can run each time the home screen opens. For the same user and association it returns early, so
// mutes and opened marks survive; user 4 moving from association 2 to 3 starts afresh.
void AlertWatch::Watch()
{
    if (!guardLoggedIn()) {
        Stop();
        return;
    }
    const AppDataConfig* config = AppDataConfig::Instance();
    const std::pair<int, int> watcher { config->UserId(), config->CurrentProperty->Association().Id };
    if (m_watching && watcher == m_watcher)
        return;
    Stop(); // another guard or association: what was known is not theirs
    m_watcher = watcher;
    m_watching = true;
    Poll();
}

void AlertWatch::Stop()
{
    // Timers and requests carry the generation they were made in; raising it makes those still
    // pending drop their result.
    ++m_generation;
    m_pollScheduled = false;
    m_watching = false;
    // Must come before UpdateSound, which silences the alarm because no unmuted alert is left.
    m_alerts.clear();
    UpdateSound();
    emit changed();
}

void AlertWatch::Poll()
{
    if (!m_watching)
        return;
    AskFor(AlertType::Sos);
    AskFor(AlertType::NeighbourWatch);
    ScheduleNextPoll();
}

// A push polls between two scheduled polls; the flag keeps that from starting a second chain of
// timers.
void AlertWatch::ScheduleNextPoll()
{
    if (m_pollScheduled)
        return;
    m_pollScheduled = true;
    const quint64 generation = m_generation;
    Clock::singleShot(this, kPollMs, [this, generation] {
        // Tested before the flag is touched: after a Stop and a new Watch, m_pollScheduled belongs
        // to the newer timer, and clearing it here would let a second one start.
        if (generation != m_generation)
            return;
        m_pollScheduled = false;
        Poll();
    });
}

void AlertWatch::AskFor(const QString& type)
{
    const AppDataConfig* config = AppDataConfig::Instance();
    Form form;
    form.AddField(QStringLiteral("idUser"), config->UserId());
    form.AddField(QStringLiteral("AssociationId"), config->CurrentProperty->Association().Id);
    form.AddField(QStringLiteral("Type"), type);
    const quint64 generation = m_generation;
    ServerConnect::Instance()->Post(
        QStringLiteral("GetActiveAlert"), form, this, [this, type, generation](const RequestResult& result) {
            // An answer that arrives after Stop was asked for the earlier guard or association and
            // must not enter the present list.
            if (generation == m_generation)
                Answered(type, result);
        });
}

// Tells a failed answer from an empty one. A failed or undecodable answer leaves the known alerts
// and the alarm as they are; a valid answer without "listAlert" means none is active and clears
// that kind.
void AlertWatch::Answered(const QString& type, const RequestResult& result)
{
    const auto envelope = AnswerCheck {}(result);
    if (!envelope)
        return;
    QList<VigilantAlert> active;
    if (envelope->Entry(QStringLiteral("listAlert"))) {
        const auto list = envelope->Decode<JsonList<VigilantAlert>>(QStringLiteral("listAlert"));
        if (!list)
            return;
        active = *list;
    }
    Observe(type, active, false);
}

// Merges one kind's full list into m_alerts. With 7 and 8 known and an answer of 8 and 9, alert 7
// is removed, 8 is updated with its marks kept, and 9 is appended.
void AlertWatch::Observe(const QString& type, const QList<VigilantAlert>& active, bool onScreen)
{
    if (!m_watching)
        return;
    bool news = false;
    // What the guard did with the pending alert of the push holds for the alerts it stood for.
    const Watched* pending = find(isSos(type) ? kPendingSos : kPendingNeighbourWatch);
    // Copied now because `pending` points into m_alerts, and the removal below may take out that
    // very entry.
    const bool pendingMuted = pending && pending->muted;
    const bool pendingOpened = pending && pending->opened;
    const auto gone = [&](const Watched& w) {
        // Each answer covers one kind, so an SOS answer must not remove neighbour-watch alerts.
        // The pending alert goes here too, once its Id is not in the answer.
        return w.kind == type
            && std::none_of(active.cbegin(), active.cend(), [&](const VigilantAlert& a) { return a.Id == w.alert.Id; });
    };
    const bool attended = std::any_of(m_alerts.cbegin(), m_alerts.cend(), gone);
    m_alerts.erase(std::remove_if(m_alerts.begin(), m_alerts.end(), gone), m_alerts.end());
    for (const VigilantAlert& alert : active) {
        if (Watched* known = find(alert.Id)) {
            known->alert = alert;
            // Once opened, an alert stays so, even when a later poll reports it with no screen
            // showing it.
            known->opened = known->opened || onScreen;
            continue;
        }
        // Takes over the pending alert's marks, so an alarm the guard muted on the push does not
        // start again when the real alert arrives.
        m_alerts.append({ type, alert, pendingMuted, onScreen || pendingOpened });
        news = true;
    }
    // An unchanged list leaves the dashboard counters alone, so routine polls do not reload them.
    if (news || attended) {
        if (DashboardNotification* counters = DashboardNotification::Instance())
            counters->GetDashboard();
    }
    UpdateSound();
    emit changed();
}

// The push sounds at once, before the list is in: its alert stands in as a pending one (its
// banner the push's text) until an answer of that kind names the alerts themselves. Should
// the list not come, the alarm still sounds for what the push announced.
void AlertWatch::PushReceived(const PushNotification& notification)
{
    if (!m_watching || !announcesAlert(notification.additionalData))
        return;
    const bool sos
        = notification.additionalData.value(QStringLiteral("TypeNotification")).toString() == QLatin1String("sos");
    const QString kind = sos ? AlertType::Sos : AlertType::NeighbourWatch;
    const int pendingId = sos ? kPendingSos : kPendingNeighbourWatch;
    // There is one pending entry per kind. A further push reuses it and clears its marks, so a
    // muted alarm sounds again for the new announcement.
    if (Watched* pending = find(pendingId)) {
        pending->muted = false;
        pending->opened = false;
    } else {
        VigilantAlert announced;
        announced.Id = pendingId;
        announced.Emergency = notification.body;
        m_alerts.append({ kind, announced, false, false });
    }
    UpdateSound();
    emit changed();
    // Asks at once, so the real alerts replace the pending one without waiting for the next
    // scheduled poll.
    Poll();
}

// Claims a push only while the watch runs, by the same test PushReceived uses, so the two agree on
// which pushes are handled here.
bool AlertWatch::claims(const QVariantMap& notification) const
{
    return m_watching && announcesAlert(notification.value(QStringLiteral("additionalData")).toMap());
}

void AlertWatch::OpenBanner()
{
    const Watched* shown = bannerAlert();
    if (!shown)
        return;
    // Read before changed() is emitted, since a slot may alter m_alerts and leave `shown`
    // dangling.
    const QString screen = isSos(shown->kind) ? QStringLiteral("sos") : QStringLiteral("Vigilant");
    // From here on bannerAlert passes over this alert, so the banner moves to the next unopened
    // one. The alarm goes on, as only muting or the alert's removal affects it.
    find(shown->alert.Id)->opened = true;
    emit changed();
    OpenScene(screen);
}

void AlertWatch::MuteBanner()
{
    if (const Watched* shown = bannerAlert())
        Mute(shown->alert.Id);
}

void AlertWatch::Mute(int alertId)
{
    if (Watched* watched = find(alertId))
        watched->muted = true;
    UpdateSound();
    emit changed();
}

// Mutes the alerts known now. One that arrives later sounds, unless it takes over a muted pending
// entry.
void AlertWatch::MuteKind(const QString& type)
{
    for (Watched& watched : m_alerts) {
        if (watched.kind == type)
            watched.muted = true;
    }
    UpdateSound();
    emit changed();
}

bool AlertWatch::IsMuted(int alertId) const
{
    return std::any_of(
        m_alerts.cbegin(), m_alerts.cend(), [alertId](const Watched& w) { return w.alert.Id == alertId && w.muted; });
}

// Starts the alarm again if something else stopped the player while an unmuted alert remains;
// muted alerts stay silent.
void AlertWatch::Resound()
{
    UpdateSound();
}

// Derives the sound from the whole list: one unmuted alert is enough to keep it on, so muting one
// of two leaves the alarm sounding.
void AlertWatch::UpdateSound()
{
    const bool wanted = std::any_of(m_alerts.cbegin(), m_alerts.cend(), [](const Watched& w) { return !w.muted; });
    if (!wanted && !m_sounding)
        return; // never wakes the multimedia plug-in for nothing
    AlarmPlayer* player = AlarmPlayer::current();
    // m_sounding stays unchanged here, so it still tells what was last asked of a player.
    if (!player)
        return;
    // A player already sounding is not started again, so repeated polls do not restart the alarm.
    if (wanted && !player->isPlaying())
        player->start();
    else if (!wanted)
        player->stop();
    m_sounding = wanted;
}

// The pointer leads into m_alerts and holds only until an entry is added or removed.
AlertWatch::Watched* AlertWatch::find(int alertId)
{
    const auto at
        = std::find_if(m_alerts.begin(), m_alerts.end(), [alertId](const Watched& w) { return w.alert.Id == alertId; });
    return at == m_alerts.end() ? nullptr : &*at;
}

// The newest alert the guard has not opened.
const AlertWatch::Watched* AlertWatch::bannerAlert() const
{
    // New alerts are appended, so searching from the end finds the latest arrival first.
    const auto at = std::find_if(m_alerts.crbegin(), m_alerts.crend(), [](const Watched& w) { return !w.opened; });
    return at == m_alerts.crend() ? nullptr : &*at;
}

QString AlertWatch::bannerTitle() const
{
    const Watched* shown = bannerAlert();
    if (!shown)
        return {};
    return isSos(shown->kind) ? QStringLiteral("S.O.S") : QStringLiteral("Vecino vigilante");
}

QString AlertWatch::bannerText() const
{
    const Watched* shown = bannerAlert();
    if (!shown)
        return {};
    const QString place = shown->alert.Place ? shown->alert.Place->Name : QString();
    // The emergency "Incendio" at the place "Parque" reads "Incendio en Parque"; a pending alert
    // has no place and shows the push's text alone.
    return place.isEmpty() ? shown->alert.Emergency : shown->alert.Emergency + QStringLiteral(" en ") + place;
}

bool AlertWatch::bannerMuted() const
{
    const Watched* shown = bannerAlert();
    return shown && shown->muted;
}

int AlertWatch::othersWaiting() const
{
    const auto waiting = std::count_if(m_alerts.cbegin(), m_alerts.cend(), [](const Watched& w) { return !w.opened; });
    // Leaves out the alert on the banner: three unopened alerts give 2, and none gives 0 rather
    // than -1.
    return waiting > 0 ? int(waiting) - 1 : 0;
}

} // namespace velmora
