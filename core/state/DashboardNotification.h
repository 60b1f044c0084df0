#pragma once

#include "records/Neighbor.h"
#include "state/Singleton.h"

#include <QObject>
#include <QString>

#include <optional>

namespace velmora {

// The areas whose screens mark their counter seen when they open.
enum class SeenArea { Notices, Community, Comments, Vigilant, Sos };

// The activity counters of the selected property: fetched when the dashboard opens, drawn as
// badges on whatever screen is current, and sent back when a counted screen is seen.
// Persistent, so its requests outlive screen changes. The counters belong to the user and the
// property they were asked for: they are dropped when either changes, and an answer asked for
// before the change is not taken.
class DashboardNotification : public QObject, public Singleton<DashboardNotification> {
    Q_OBJECT
    friend class Singleton<DashboardNotification>;

public:
    std::optional<DashboardProperty> DashboardInfo;

    void GetDashboard();
    void SetDashboard();
    void setNotification(const QString& name, int value);
    void UpdateDashboard();
    // Sets the area's seen count to its total and sends the counters back; without counters
    // (none received yet for this user and property) nothing is sent.
    void MarkSeen(SeenArea area);
    // Forgets the counters and any answer still on its way: at a new request, when another
    // property is selected and at logout.
    void Clear();

private:
    DashboardNotification();
    quint64 m_generation = 0; // moves on at every Clear: answers asked for before are dropped
};

} // namespace velmora
