/*
 * Turns the program's arguments into one CommandLine value that tells the caller to serve, to
 * queue a notification, or to print a text and exit. parseCommandLine picks parseServe or
 * parsePush by the first argument. Each of them declares its options, lets Qt parse them, and then
 * checks the values one after another. The first bad value returns through exitWith with code 2,
 * and a request for help with code 0. Nothing here prints or ends the process, so the caller has
 * to act on kind, output and exitCode.
 */
#include "Options.h"

#include "HttpServer.h"
#include "Media.h"

#include "state/Settings.h"

#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>

#ifndef VELMORA_DEFAULT_DEMO_PASSWORD
#error "the demo password's default is set in devserver/CMakeLists.txt"
#endif

namespace velmora::devserver {

namespace {

// Appended to the server's help by hand, because parseServe's parser knows push only as a
// positional word and cannot list its options.
const char* const kPushUsage
    = "\nQueue a notification for every device of a user (works while a server runs on the same database):\n"
      "  velmora-devserver push [--db PATH] --user EMAIL --title T [--body B] [--data "
      "'{\"LoadScene\":\"AccessControl\"}']\n";

// A variable that is set but empty still wins over the build's default. parseServe then refuses
// the empty password instead of quietly falling back.
QString demoPasswordDefault()
{
    return qEnvironmentVariableIsSet("VELMORA_DEMO_PASSWORD") ? qEnvironmentVariable("VELMORA_DEMO_PASSWORD")
                                                              : QStringLiteral(VELMORA_DEFAULT_DEMO_PASSWORD);
}

// Starts from a fresh CommandLine, so whatever a parser had filled in before it met a bad value is
// dropped and serve and push keep their defaults.
CommandLine exitWith(int code, QString output)
{
    CommandLine c;
    c.kind = CommandLine::Kind::Exit;
    c.exitCode = code;
    c.output = std::move(output);
    return c;
}

// Shared by both commands so that they name the same file by default. The default appears only in
// the description: the option itself has none, and the parsers call defaultDatabasePath() when it
// is not set.
QCommandLineOption dbOption()
{
    return QCommandLineOption(QStringLiteral("db"),
        QStringLiteral("SQLite database file (default: %1).").arg(defaultDatabasePath()), QStringLiteral("path"));
}

CommandLine parseServe(const QStringList& arguments)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Velmora's stand-in server: the client's API on %1, state in SQLite.")
                                    .arg(QLatin1String(HttpServer::kHost)));
    // Declared as an ordinary option and tested below, so that help comes back as a CommandLine
    // like every other outcome.
    const QCommandLineOption help(
        QStringList { QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Show this help."));
    // This default is what p.value(port) gives without --port, and it overwrites
    // ServeOptions::port. The two must be changed together.
    const QCommandLineOption port(QStringLiteral("port"),
        QStringLiteral("TCP port on 127.0.0.1; 0 picks a free one (default 8787)."), QStringLiteral("N"),
        QStringLiteral("8787"));
    const QCommandLineOption db = dbOption();
    const QCommandLineOption media(QStringLiteral("media"),
        QStringLiteral("Folder of the pictures served under /media/ (default: \"media\" beside "
                       "the database)."),
        QStringLiteral("dir"));
    const QCommandLineOption reset(QStringLiteral("reset"),
        QStringLiteral("Empty the database and the uploaded profile pictures, and seed the "
                       "demo data again."));
    const QCommandLineOption prefsKey(QStringLiteral("prefs-key"),
        QStringLiteral("Key that decrypts the clients' tokens, the client's preferences key "
                       "[VELMORA_PREFS_KEY; default: the client's]."),
        QStringLiteral("key"));
    const QCommandLineOption demoPassword(QStringLiteral("demo-password"),
        QStringLiteral("Password of the demo users when they are seeded "
                       "[VELMORA_DEMO_PASSWORD; default: the build's]."),
        QStringLiteral("password"));
    // The default shown is the build's, read before the environment is applied, so the help text
    // stays the same when VELMORA_PROFILE_CODE_SECONDS is set.
    const QCommandLineOption profileCodeSeconds(QStringLiteral("profile-code-seconds"),
        QStringLiteral("Seconds a profile access code stays valid; the client must use the same "
                       "[VELMORA_PROFILE_CODE_SECONDS; default: the client's, %1].")
            .arg(Settings::fromBuild().profileCodeSeconds),
        QStringLiteral("N"));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("Do not log each request."));
    // The defaults in this and the next two descriptions are read from a fresh ServeOptions, so
    // the help follows the struct when a number there changes.
    const QCommandLineOption requestDeadline(QStringLiteral("request-deadline-ms"),
        QStringLiteral("Milliseconds a client has to send a whole request, headers and body (default %1).")
            .arg(ServeOptions().requestDeadlineMs),
        QStringLiteral("N"));
    const QCommandLineOption perAddress(QStringLiteral("connections-per-address"),
        QStringLiteral("Connections open at once from one address (default %1).")
            .arg(ServeOptions().connectionsPerAddress),
        QStringLiteral("N"));
    const QCommandLineOption throttleBase(QStringLiteral("login-delay-ms"),
        QStringLiteral("First wait after repeated failed logins or password resets; it doubles with each "
                       "further failure (default %1).")
            .arg(ServeOptions().loginDelayMs),
        QStringLiteral("N"));
    const QCommandLineOption today(QStringLiteral("today"),
        QStringLiteral("Run as if today were this day (YYYY-MM-DD; the time of day stays the machine's): the demo "
                       "data is seeded around it and due dates, codes and bookings are judged on it."),
        QStringLiteral("date"));
    p.addOptions({ help, port, db, media, reset, prefsKey, demoPassword, profileCodeSeconds, quiet, requestDeadline,
        perAddress, throttleBase, today });
    // Declared for the help text only. Parsing still collects positional words, and the check
    // below refuses them.
    p.addPositionalArgument(QStringLiteral("push"), QStringLiteral("Queue a push notification and exit (see below)."),
        QStringLiteral("[push ...]"));

    // parse() reports a failure instead of ending the process as process() would. Errors come
    // before help, so --help beside an unknown option gives the complaint and code 2.
    if (!p.parse(arguments))
        return exitWith(2, p.errorText() + QStringLiteral("\nTry --help.\n"));
    if (p.isSet(help))
        return exitWith(0, p.helpText() + QLatin1String(kPushUsage));
    if (!p.positionalArguments().isEmpty())
        return exitWith(2, QStringLiteral("unknown command: %1\nTry --help.\n").arg(p.positionalArguments().first()));

    CommandLine c;
    bool ok = false;
    c.serve.port = p.value(port).toInt(&ok);
    // Both tests are needed: "abc" fails the conversion, while 70000 converts well and is stopped
    // by the range. 0 passes and asks for a free port.
    if (!ok || c.serve.port < 0 || c.serve.port > 65535)
        return exitWith(2, QStringLiteral("--port needs a number from 0 to 65535\n"));
    c.serve.dbPath = p.isSet(db) ? p.value(db) : defaultDatabasePath();
    // Needs dbPath from the line above, since the default folder lies beside the database. With
    // --db /tmp/a.sqlite and no --media it is /tmp/media.
    c.serve.mediaDir = p.isSet(media) ? p.value(media) : defaultMediaDirectory(c.serve.dbPath);
    if (c.serve.mediaDir.isEmpty())
        return exitWith(2, QStringLiteral("--media needs a folder\n"));
    c.serve.reset = p.isSet(reset);
    c.serve.quiet = p.isSet(quiet);
    // The build's values come first and the environment is applied over them. An option, where
    // given, wins over both.
    Settings settings = Settings::fromBuild();
    settings.applyEnvironment();
    c.serve.prefsKey = p.isSet(prefsKey) ? p.value(prefsKey) : settings.prefsKey;
    if (c.serve.prefsKey.isEmpty())
        return exitWith(2, QStringLiteral("the preferences key must not be empty\n"));
    c.serve.demoPassword = p.isSet(demoPassword) ? p.value(demoPassword) : demoPasswordDefault();
    if (c.serve.demoPassword.isEmpty())
        return exitWith(2, QStringLiteral("the demo password must not be empty\n"));
    // One default for both sides: the client's build setting, with its environment override.
    c.serve.profileCodeSeconds = settings.profileCodeSeconds;
    // Only the option's value is range-checked here: 0, -5 and "1h" all end with code 2.
    if (p.isSet(profileCodeSeconds)) {
        c.serve.profileCodeSeconds = p.value(profileCodeSeconds).toInt(&ok);
        if (!ok || c.serve.profileCodeSeconds <= 0)
            return exitWith(2, QStringLiteral("--profile-code-seconds needs a whole number of seconds above 0\n"));
    }
    // Pointers let one loop check three options and write straight into c. An option that is not
    // set leaves the struct's default alone, and the message takes its name from the option, as in
    // "--login-delay-ms needs a whole number above 0".
    for (const auto& [option, target] : { std::pair { &requestDeadline, &c.serve.requestDeadlineMs },
             std::pair { &perAddress, &c.serve.connectionsPerAddress },
             std::pair { &throttleBase, &c.serve.loginDelayMs } }) {
        if (!p.isSet(*option))
            continue;
        *target = p.value(*option).toInt(&ok);
        if (!ok || *target <= 0)
            return exitWith(2, QStringLiteral("--%1 needs a whole number above 0\n").arg(option->names().first()));
    }
    // Without the option the date stays invalid, which means the machine's day. A given date must
    // therefore be valid: 2023-02-30 is refused, or it would silently count as no date at all.
    if (p.isSet(today)) {
        c.serve.today = QDate::fromString(p.value(today), Qt::ISODate);
        if (!c.serve.today.isValid())
            return exitWith(2, QStringLiteral("--today needs a day as YYYY-MM-DD\n"));
    }
    return c;
}

CommandLine parsePush(const QStringList& arguments)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Queues a notification for every device registered to a user."));
    const QCommandLineOption help(
        QStringList { QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Show this help."));
    const QCommandLineOption db = dbOption();
    const QCommandLineOption user(
        QStringLiteral("user"), QStringLiteral("E-mail of the user."), QStringLiteral("email"));
    const QCommandLineOption userId(QStringLiteral("user-id"), QStringLiteral("Id of the user."), QStringLiteral("N"));
    const QCommandLineOption title(QStringLiteral("title"), QStringLiteral("Title."), QStringLiteral("text"));
    const QCommandLineOption body(QStringLiteral("body"), QStringLiteral("Text."), QStringLiteral("text"));
    const QCommandLineOption data(QStringLiteral("data"),
        QStringLiteral("Additional data, a JSON object, e.g. {\"TypeNotification\":\"payment\"}."),
        QStringLiteral("json"));
    p.addOptions({ help, db, user, userId, title, body, data });
    p.addPositionalArgument(QStringLiteral("push"), QStringLiteral("This command."), QStringLiteral("push"));

    if (!p.parse(arguments))
        return exitWith(2, p.errorText() + QStringLiteral("\nTry push --help.\n"));
    if (p.isSet(help))
        return exitWith(0, p.helpText());
    // The word push is itself the first positional argument, so one is expected and index 1 is the
    // first surplus one. An unquoted "push --title Rent due" takes Rent as the title and stops
    // with "unexpected argument: due".
    if (p.positionalArguments().size() > 1)
        return exitWith(2, QStringLiteral("unexpected argument: %1\n").arg(p.positionalArguments().at(1)));
    // One of the two is enough. When both are given, both are passed on and no choice is made
    // here.
    if (!p.isSet(user) && !p.isSet(userId))
        return exitWith(2, QStringLiteral("push needs --user EMAIL or --user-id N\n"));

    CommandLine c;
    c.kind = CommandLine::Kind::Push;
    c.push.dbPath = p.isSet(db) ? p.value(db) : defaultDatabasePath();
    c.push.user = p.value(user);
    // userId stays empty without the option, which keeps "not given" apart from an id of 0.
    if (p.isSet(userId)) {
        bool ok = false;
        c.push.userId = p.value(userId).toLongLong(&ok);
        if (!ok)
            return exitWith(2, QStringLiteral("--user-id needs a number\n"));
    }
    c.push.title = p.value(title);
    c.push.body = p.value(body);
    c.push.data = p.value(data);
    // push has no option for this password, so only the environment and the build decide it.
    c.push.demoPassword = demoPasswordDefault();
    return c;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    // Element 0 is the program's name, so the command must come directly after it. "--quiet push"
    // goes to parseServe and ends there as an unknown command.
    if (arguments.size() > 1 && arguments.at(1) == QLatin1String("push"))
        return parsePush(arguments);
    return parseServe(arguments);
}

QString defaultDatabasePath()
{
    // GenericDataLocation follows $XDG_DATA_HOME and falls back to ~/.local/share.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Only the path is put together here; the folder is not created.
    return QDir(base).filePath(QStringLiteral("velmora/devserver.sqlite"));
}

} // namespace velmora::devserver
