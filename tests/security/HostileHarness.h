#pragma once

#include "DevServer.h"
#include "FrameWatchdog.h"
#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestDoubles.h"

#include "ui/ScreenController.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace velmora::test::hostile {

// The answers every call must survive.
enum class Answer {
    Refused, // nobody listens on the server's port
    CutMidBody, // half the announced body, then the connection is reset
    Timeout, // no answer until the request timeout has passed (moved by the clock)
    ErrorEnvelope, // HTTP 500 with an "Error" envelope
    ErrorPage, // HTTP 500 with an HTML page
    NotJson, // 200 with plain text
    TruncatedJson, // the server's real answer cut in half
    NoData, // a "Success" envelope without Data
    IllTypedData, // a "Success" envelope whose Data is an object
    ValueNotJson, // the server's real answer with every entry's Value made HTML
    HugeText, // the server's real answer with one text grown to 1 MB
    AboveLimit, // an answer larger than the client's answer limit
};

// One request a screen makes: where it is made and how to make it.
struct Call {
    QByteArray endpoint;
    QString screen; // the screen's name, as opened
    QString user; // the demo account logged in
    // From the loaded screen to where the call is made (may be empty); runs against the
    // stand-in server's demo data.
    std::function<void(ScreenController&)> prepare;
    // Makes the call.
    std::function<void(ScreenController&)> trigger;
    // Whether a success changes something on the server: its answers are then not taken from
    // the demo server whose data the screens show.
    bool writes = false;
    // Whether a success stores a new login (the login itself, a new password).
    bool setsLogin = false;
    QString name; // the row's name; endpoint@screen when empty
    // Calls the trigger makes first, on the way to this one: they succeed, answered by the
    // server whose data nobody shows.
    QList<QByteArray> precededBy;
    // A second step after prepare, once the screen has the answers prepare asked for.
    std::function<void(ScreenController&)> then;
    // A write of the guard that a transport failure keeps in the guard's outbox, to go later:
    // the screen then goes on as after a success.
    bool keptOffline = false;
};

// Runs calls against hostile answers: the screens load from the stand-in server's demo data
// through a loopback server, which then answers the call under test from the table.
class Harness {
public:
    explicit Harness(QList<Call> calls);
    ~Harness();

    bool start();
    // The rows of a test function: every call against every answer.
    void addRows() const;
    // Runs the current row.
    void runRow();
    // Every endpoint the screens sent during the program is one the table covers.
    void verifyCoverage(const QSet<QByteArray>& covered) const;

    const QList<Call>& calls() const { return m_calls; }

private:
    void logIn(const QString& user);
    void open(int callIndex);
    void waitIdle();
    void script(const Call& call, Answer answer);

    QList<Call> m_calls;
    QTemporaryDir m_dir;
    std::unique_ptr<DevServer> m_shown; // the demo data the screens show
    std::unique_ptr<DevServer> m_answers; // where written calls' real answers come from
    std::unique_ptr<LoopbackServer> m_loopback;
    std::unique_ptr<RecordingSceneHost> m_host;
    std::unique_ptr<ScreenController> m_screen;
    std::unique_ptr<FrameWatchdog> m_watchdog;
    CameraDouble m_camera; // every photo a screen takes
    QString m_user;
    int m_openCall = -1;
    quint16 m_closedPort = 0;
    qint64 m_stallBudgetMs = 0; // 100 ms, scaled to this machine's speed
};

// Endpoint names as the client's calls send them, for the coverage check.
QSet<QByteArray> endpointsOf(const QList<Call>& calls);
// The endpoints the client's code names: the stand-in server's endpoints that appear as a text
// in the client's sources, however the call is written.
QSet<QByteArray> endpointsInTheSources();

} // namespace velmora::test::hostile
