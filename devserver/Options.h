#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora::devserver {

// velmora-devserver [--port N] [--db PATH] [--media DIR] [--reset] [--prefs-key KEY] [--demo-password P]
//                   [--profile-code-seconds N] [--quiet] [--request-deadline-ms N]
//                   [--connections-per-address N] [--login-delay-ms N] [--today YYYY-MM-DD]
struct ServeOptions {
    int port = 8787;
    QString dbPath;
    QString mediaDir; // --media; default: the folder "media" beside the database
    int profileCodeSeconds = 0; // --profile-code-seconds, VELMORA_PROFILE_CODE_SECONDS, the client's default
    bool reset = false;
    QString prefsKey; // --prefs-key, VELMORA_PREFS_KEY, the client's default
    QString demoPassword; // --demo-password, VELMORA_DEMO_PASSWORD, the build's default
    bool quiet = false;
    int requestDeadlineMs = 10000; // --request-deadline-ms: a whole request, headers and body
    int connectionsPerAddress = 96; // --connections-per-address
    int loginDelayMs = 1000; // --login-delay-ms: the first wait of the failed-login throttle
    QDate today; // --today: the day the server takes for today; invalid: the machine's
};

// velmora-devserver push [--db PATH] (--user EMAIL | --user-id N) --title T [--body B] [--data JSON]
struct PushOptions {
    QString dbPath;
    QString user;
    std::optional<qint64> userId;
    QString title;
    QString body;
    QString data;
    QString demoPassword;
};

struct CommandLine {
    enum class Kind { Serve, Push, Exit };
    Kind kind = Kind::Serve;
    ServeOptions serve;
    PushOptions push;
    // For Exit: what to print (help on stdout with code 0, a complaint on stderr otherwise).
    QString output;
    int exitCode = 0;
};

// Reads the arguments (the program name first). Needs a QCoreApplication.
CommandLine parseCommandLine(const QStringList& arguments);

// $XDG_DATA_HOME/velmora/devserver.sqlite (by default ~/.local/share/velmora/devserver.sqlite).
QString defaultDatabasePath();

} // namespace velmora::devserver
