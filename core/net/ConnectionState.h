#pragma once

#include "net/ServerConnect.h"
#include "state/Singleton.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace velmora {

// Whether the server can be reached, as the last finished request found it: offline after a
// request that got no usable answer (refused, no route, timed out, an HTTP error status),
// online again after the next one the server answered, whatever its envelope says. It also
// keeps the screen loads that failed since, so that one press sends each of them again, with
// the completion and the screen that asked for it. Only the requests of ServerConnect feed it
// (picture downloads do not).
class ConnectionState : public QObject, public Singleton<ConnectionState> {
    Q_OBJECT
    Q_PROPERTY(bool offline READ offline NOTIFY changed)
    Q_PROPERTY(bool canRetry READ canRetry NOTIFY changed)
    friend class Singleton<ConnectionState>;

public:
    bool offline() const { return m_offline; }
    // A failed load whose screen is still open can be sent again.
    bool canRetry() const;

    // The outcome of a request whose completion is about to run.
    void noteAnswered();
    void noteUnreachable(const Connection& request, QObject* owner, const Completion& completion);

    // Sends again, once each, the failed loads whose screen is still open.
    Q_INVOKABLE void retry();

    // Requests that only fetch what a screen shows, safe to send again: never one that creates,
    // changes or records anything (some of those are named Get... too).
    static bool isLoad(const QString& endpoint);

signals:
    void changed();

private:
    ConnectionState() = default;

    struct FailedLoad {
        Connection request;
        QPointer<QObject> owner;
        Completion completion;
    };
    void forgetClosedScreens();

    bool m_offline = false;
    QList<FailedLoad> m_failedLoads;
};

} // namespace velmora
