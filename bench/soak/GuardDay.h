#pragma once

#include "WriteTimes.h"

#include <QImage>
#include <QList>
#include <QString>

#include <functional>

namespace velmora {
class AccessControlController;
namespace test {
class DevServer;
class FrameWatchdog;
} // namespace test
} // namespace velmora

namespace velmora::soak {

struct DayPlan {
    int validations = 2000; // the entries' own validations among them
    int entries = 200; // each followed, later in the day, by its exit
    int alerts = 50;
};

// A guard's day at the station, compressed: codes typed and scanned, entries and exits, alerts
// raised by a resident's phone through the API and attended by the guard, and the history
// reloaded at every minute of the injected clock, which moves the day's length over the acts.
class GuardDay {
public:
    GuardDay(const test::DevServer& server, DayPlan plan, WriteTimes& times, test::FrameWatchdog& watchdog);

    // The resident's side, as the resident's own client: the visitor codes of the day and the
    // place its alerts are raised at. Logged in as the resident.
    bool prepare(QString* error);
    int acts() const { return int(m_acts.size()); }
    // One act of the day on the guard's station screen (the guard logged in); false on a fault.
    bool act(int index, AccessControlController& station, QString* error);

private:
    enum class Kind { Typed, Scanned, Entry, Exit, Alert };
    struct Code {
        int id = 0;
        QString text;
    };
    void planActs();
    bool createCode(const QString& description, Code* code);
    bool validateTyped(AccessControlController& station, const QString& code);
    bool validateScanned(AccessControlController& station, int pool);
    bool enter(AccessControlController& station);
    bool leave(AccessControlController& station);
    bool raiseAndAttendAlert();
    void reloadHistoryEachMinute(AccessControlController& station);

    const test::DevServer& m_server;
    DayPlan m_plan;
    WriteTimes& m_times;
    test::FrameWatchdog& m_watchdog;
    QString m_fault; // why the latest act failed, when it can tell
    QList<Kind> m_acts;
    QList<Code> m_visits; // entered and left, one each
    QList<Code> m_pool; // validated over and over
    QList<QImage> m_poolPictures;
    // The neighbours who raise the day's alerts in turn (the server takes 20 a day from each).
    struct Raiser {
        QByteArray auth;
        int user = 0;
        int property = 0;
    };
    bool addRaiser(const QString& user);
    QList<Raiser> m_raisers;
    int m_residentId = 0;
    int m_residentProperty = 0;
    int m_place = 0;
    int m_entered = 0;
    int m_left = 0;
    int m_validated = 0;
    int m_alerted = 0;
    qint64 m_stepMs = 0;
    qint64 m_lastMinute = -1;
};

} // namespace velmora::soak
