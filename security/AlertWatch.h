#pragma once

#include "platform/PushService.h"
#include "security/records/AlertRecords.h"
#include "state/Singleton.h"

#include <QList>
#include <QObject>
#include <QString>

#include <utility>

namespace velmora {

struct RequestResult;

// The guard station's ear for the whole run, whatever screen is open: it asks for the active
// SOS and neighbour-watch alerts every kPollMs and at once when an alert push arrives, sounds
// the alarm while an active alert is not muted, and keeps a red banner for each new alert until
// the guard opens it or it is attended. Residents are never watched: their pushes stay the
// window's ordinary, quiet banner.
class AlertWatch : public QObject, public Singleton<AlertWatch> {
    Q_OBJECT
    friend class Singleton<AlertWatch>;
    Q_PROPERTY(bool bannerShown READ bannerShown NOTIFY changed)
    Q_PROPERTY(QString bannerTitle READ bannerTitle NOTIFY changed)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY changed)
    Q_PROPERTY(bool bannerMuted READ bannerMuted NOTIFY changed)
    Q_PROPERTY(int othersWaiting READ othersWaiting NOTIFY changed)
    Q_PROPERTY(bool sounding READ sounding NOTIFY changed)

public:
    static constexpr int kPollMs = 20000;
    // The alert a push announced, until the list of its kind is in.
    static constexpr int kPendingSos = -1;
    static constexpr int kPendingNeighbourWatch = -2;

    // An active alert the guard station knows of.
    struct Watched {
        QString kind; // "sos" or "Vigilante"
        VigilantAlert alert;
        bool muted = false;
        bool opened = false; // the guard has it in front of them: no banner
    };

    // Watches while the logged-in user is the guard station of the selected property; stops
    // otherwise. Called whenever the dashboard opens.
    void Watch();
    void Stop();
    bool watching() const { return m_watching; }
    // Asks for both kinds of active alerts now.
    void Poll();
    // The active alerts of one kind, as an answer gave them; `onScreen`: the alert screen of
    // that kind shows them to the guard, so they need no banner.
    void Observe(const QString& type, const QList<VigilantAlert>& active, bool onScreen);
    void PushReceived(const PushNotification& notification);
    // Whether the window's ordinary banner should leave this push to the alert banner.
    Q_INVOKABLE bool claims(const QVariantMap& notification) const;

    Q_INVOKABLE void OpenBanner();
    Q_INVOKABLE void MuteBanner();
    void Mute(int alertId);
    // Mutes every active alert of the kind (the alarm toggle of its screen turned off).
    void MuteKind(const QString& type);
    bool IsMuted(int alertId) const;
    // Starts the alarm again when an alert still wants it (after a screen stopped it).
    void Resound();

    bool bannerShown() const { return bannerAlert() != nullptr; }
    QString bannerTitle() const;
    QString bannerText() const;
    bool bannerMuted() const;
    int othersWaiting() const;
    bool sounding() const { return m_sounding; }
    const QList<Watched>& alerts() const { return m_alerts; }

signals:
    void changed();

private:
    AlertWatch();
    void ScheduleNextPoll();
    void AskFor(const QString& type);
    void Answered(const QString& type, const RequestResult& result);
    void UpdateSound();
    Watched* find(int alertId);
    const Watched* bannerAlert() const;

    QList<Watched> m_alerts; // in the order they became known
    bool m_watching = false;
    std::pair<int, int> m_watcher; // the guard's user and association
    bool m_sounding = false;
    bool m_pollScheduled = false;
    quint64 m_generation = 0; // moves on at every Stop: answers asked for before are dropped
};

} // namespace velmora
