// velmora-devserver: the stand-in server of the Velmora client. See --help.

#include "ApiRegistry.h"
#include "Auth.h"
#include "CommentBox.h"
#include "CommunityData.h"
#include "Database.h"
#include "DemoPictures.h"
#include "Endpoints.h"
#include "Household.h"
#include "HttpServer.h"
#include "Log.h"
#include "MemoryUse.h"
#include "Options.h"
#include "Payments.h"
#include "PushCommand.h"
#include "Schema.h"
#include "ServerContext.h"

#include "ServerTime.h"
#include "crypto/PreferenceCipher.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmora::devserver;

namespace {

constexpr int kStopGraceMs = 300;
std::atomic<bool> g_finished { false };

int fail(const QString& text)
{
    std::fprintf(stderr, "velmora-devserver: %s\n", text.toUtf8().constData());
    return 1;
}

// Files of older runs, or made under another umask, become owner-only too: the database with its
// journal files, the media folder and everything in it.
void keepPrivate(const ServeOptions& options)
{
    const auto ownerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto ownerFolder = ownerFile | QFileDevice::ExeOwner;
    for (const char* suffix : { "", "-wal", "-shm", "-journal" }) {
        const QString path = options.dbPath + QLatin1String(suffix);
        if (QFileInfo::exists(path))
            QFile::setPermissions(path, ownerFile);
    }
    if (!QFileInfo(options.mediaDir).isDir())
        return;
    QFile::setPermissions(options.mediaDir, ownerFolder);
    QDirIterator it(
        options.mediaDir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!it.fileInfo().isSymLink())
            QFile::setPermissions(path, it.fileInfo().isDir() ? ownerFolder : ownerFile);
    }
}

int serve(const ServeOptions& options, const sigset_t& stopSignals)
{
    Log::setQuiet(options.quiet);
    ServerTime::startOn(options.today);
    std::unique_ptr<Database> db;
    try {
        QDir().mkpath(QFileInfo(options.dbPath).absolutePath());
        keepPrivate(options);
        db = Database::open(options.dbPath);
        prepareDatabase(*db, options.reset, SeedOptions { options.demoPassword });
        // Charges fall due while the server is down: the standings follow the calendar.
        auto session = db->session();
        Payments::refreshAllFinancialStatuses(session, ServerTime::todayUtc());
    } catch (const DbError& e) {
        return fail(QString::fromUtf8(e.what()));
    }
    if (options.reset)
        Log::info(QStringLiteral("database emptied and seeded again: %1").arg(options.dbPath));

    ServerContext context { MediaStore(options.mediaDir), options.profileCodeSeconds };
    LoginThrottle::Policy throttlePolicy;
    throttlePolicy.firstDelay = std::chrono::milliseconds(options.loginDelayMs);
    context.throttle = std::make_shared<LoginThrottle>(throttlePolicy);
    try {
        if (!QDir().mkpath(context.media.directory()))
            return fail(QStringLiteral("cannot create the media folder %1").arg(context.media.directory()));
        if (options.reset) {
            context.media.removeAllPictures(kUserPictureFolder);
            context.media.removeAllPictures(kAccessPictureFolder);
            context.media.removeAllPictures(kGatePictureFolder);
            context.media.removeAllPictures(Payments::kReceiptFolder);
            context.media.removeAllPictures(CommunityData::kNewsPictureFolder);
            context.media.removeAllPictures(CommunityData::kAdvertPictureFolder);
            context.media.removeAllPictures(CommentBox::kReportPictureFolder);
            context.media.removeAllPictures(Household::kPictureFolder);
            context.media.removeAllPictures(QStringLiteral("properties"));
        }
        DemoPictures::ensure(context.media);
    } catch (const std::runtime_error& e) {
        return fail(QString::fromUtf8(e.what()));
    }

    const Auth auth(options.prefsKey, context.throttle);
    ApiRegistry api;
    addAllEndpoints(api);
    HttpServer server(*db, auth, api, context,
        ConnectionLimits { std::chrono::milliseconds(options.requestDeadlineMs), options.connectionsPerAddress });
    const int port = server.bind(options.port);
    if (port < 0)
        return fail(QStringLiteral("cannot listen on %1:%2").arg(QLatin1String(HttpServer::kHost)).arg(options.port));

    // On a stop signal new connections are refused at once. Connections that clients keep alive
    // would hold the workers for the keep-alive timeout; after a short grace the process ends
    // without them. Every change is one SQLite transaction, so the database stays whole.
    std::atomic<bool> stopping { false };
    std::thread([&server, &stopping, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        stopping = true;
        server.stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(kStopGraceMs));
        if (!g_finished) {
            static const char line[] = "velmora-devserver: stopped, idle connections dropped\n";
            [[maybe_unused]] const auto written = ::write(STDERR_FILENO, line, sizeof(line) - 1);
            std::_Exit(0);
        }
    }).detach();

    Log::info(
        QStringLiteral("database %1").arg(QDir::toNativeSeparators(QFileInfo(options.dbPath).absoluteFilePath())));
    Log::info(QStringLiteral("pictures %1, served at %2; profile codes valid %3 s")
                  .arg(QDir::toNativeSeparators(context.media.directory()), context.media.baseUrl())
                  .arg(options.profileCodeSeconds));
    std::printf("velmora-devserver listening on http://%s:%d%s\n", HttpServer::kHost, port, HttpServer::kApiPrefix);
    std::fflush(stdout);

    const bool ran = stopping || server.run();
    Log::info(QStringLiteral("stopped"));
    g_finished = true;
    return ran ? 0 : fail(QStringLiteral("the server stopped unexpectedly"));
}

} // namespace

int main(int argc, char* argv[])
{
    MemoryUse::boundTheAllocator();
    // Stop signals are taken by one thread that shuts the server down cleanly; every thread
    // started from here on inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // Everything the server writes (database, journal, pictures) is its owner's only.
    ::umask(077);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-devserver"));

    const CommandLine command = parseCommandLine(QCoreApplication::arguments());
    if (command.kind == CommandLine::Kind::Exit) {
        std::fputs(command.output.toUtf8().constData(), command.exitCode == 0 ? stdout : stderr);
        return command.exitCode;
    }

    QString error;
    if (!velmora::PreferenceCipher::LoadProviders(&error))
        return fail(error);
    // A token that does not decrypt is answered with an envelope and logged with the request.
    QLoggingCategory::setFilterRules(QStringLiteral("velmora.prefs.warning=false"));

    if (command.kind == CommandLine::Kind::Push)
        return runPushCommand(command.push);
    return serve(command.serve, stopSignals);
}
