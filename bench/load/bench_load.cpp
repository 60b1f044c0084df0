// Load on the stand-in server from a few hundred simulated phones on loopback: logins,
// dashboards, visitor codes made by residents and validated by the guard station. Reports
// throughput, p50/p99 latency per kind and lost writes (acknowledged codes missing afterwards).
// Bounded: it stops by itself after --seconds, and every request has a 10 s timeout.

#include "Durability.h"
#include "LoadServer.h"
#include "Workload.h"

#include "crypto/PreferenceCipher.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <thread>

using namespace velmora;
using namespace velmora::load;

namespace {

// Client accounts come from this list in order, and accountsFor puts the guard after them. Many
// phones share one account: with the defaults, 270 resident clients over these 10 entries make 27
// phones each.
const QStringList kResidents {
    QStringLiteral("residente@velmora.test"),
    QStringLiteral("inquilino@velmora.test"),
    QStringLiteral("admin@velmora.test"),
    QStringLiteral("secretaria@velmora.test"),
    QStringLiteral("tesorero@velmora.test"),
    QStringLiteral("roble@velmora.test"),
    QStringLiteral("pino@velmora.test"),
    QStringLiteral("cedro@velmora.test"),
    QStringLiteral("sauce@velmora.test"),
    QStringLiteral("fresno@velmora.test"),
};
const QString kGuard = QStringLiteral("caseta@velmora.test");

// parse settles every field before main reads it. The strings without a default stay empty when
// their option is not given, and main branches on that emptiness. The -1 in guards means "not
// given", which 0 could not, since 0 is a valid request for no guard stations.
struct Options {
    int seconds = 60;
    int clients = 300;
    int guards = -1; // a tenth of the clients
    QString url; // drive a running server instead of starting one
    QString db;
    QString server;
    QString prefsKey = QStringLiteral("BenchLoadKey2026");
    QString demoPassword = QStringLiteral("carga-demo-1");
    QString ackedFile;
    QString verifyFile;
};

// Gives nullopt when a number is malformed or below its minimum, which main turns into exit code
// 2. Unknown options and --help never get that far: QCommandLineParser::process prints its message
// and ends the program itself.
std::optional<Options> parse(const QCoreApplication& app)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Load and lost writes of velmora-devserver on loopback."));
    p.addHelpOption();
    const QCommandLineOption seconds(
        QStringLiteral("seconds"), QStringLiteral("How long the load runs (60)."), QStringLiteral("N"));
    const QCommandLineOption clients(
        QStringLiteral("clients"), QStringLiteral("Simulated phones (300)."), QStringLiteral("N"));
    const QCommandLineOption guards(
        QStringLiteral("guards"), QStringLiteral("Of them, guard stations (a tenth)."), QStringLiteral("N"));
    const QCommandLineOption url(QStringLiteral("url"),
        QStringLiteral("A running server's API address (http://127.0.0.1:PORT/api/Mobile/)."), QStringLiteral("URL"));
    const QCommandLineOption db(QStringLiteral("db"),
        QStringLiteral("The server's database (with --url: read at the end for lost writes)."), QStringLiteral("PATH"));
    const QCommandLineOption server(QStringLiteral("server"),
        QStringLiteral("The velmora-devserver binary (default: beside this program)."), QStringLiteral("PATH"));
    const QCommandLineOption key(
        QStringLiteral("prefs-key"), QStringLiteral("The server's preferences key."), QStringLiteral("KEY"));
    const QCommandLineOption password(
        QStringLiteral("demo-password"), QStringLiteral("The demo users' password."), QStringLiteral("P"));
    const QCommandLineOption acked(QStringLiteral("acked"),
        QStringLiteral("Append every acknowledged code to this file."), QStringLiteral("FILE"));
    const QCommandLineOption verify(QStringLiteral("verify"),
        QStringLiteral("Only check that the codes of this file are in --db, and its integrity."),
        QStringLiteral("FILE"));
    p.addOptions({ seconds, clients, guards, url, db, server, key, password, acked, verify });
    p.process(app);
    Options o;
    // An option that is not set leaves the default in place and counts as valid. The minimum is
    // inclusive, and text such as "abc" is refused through ok, because toInt alone would give 0
    // and pass for --guards.
    const auto number = [&](const QCommandLineOption& option, int& into, int min) {
        if (!p.isSet(option))
            return true;
        bool ok = false;
        into = p.value(option).toInt(&ok);
        return ok && into >= min;
    };
    if (!number(seconds, o.seconds, 1) || !number(clients, o.clients, 1) || !number(guards, o.guards, 0))
        return std::nullopt;
    o.url = p.value(url);
    o.db = p.value(db);
    o.server = p.isSet(server) ? p.value(server)
                               : QCoreApplication::applicationDirPath() + QStringLiteral("/velmora-devserver");
    if (p.isSet(key))
        o.prefsKey = p.value(key);
    if (p.isSet(password))
        o.demoPassword = p.value(password);
    o.ackedFile = p.value(acked);
    o.verifyFile = p.value(verify);
    // Still negative only when --guards was not given, since number refuses negative input. 300
    // clients give 30 guards; 5 clients give 0 by integer division, raised to 1 so that codes are
    // still validated.
    if (o.guards < 0)
        o.guards = std::max(1, o.clients / 10);
    // Keeps the resident count, clients minus guards, from going negative. With --clients 4
    // --guards 9 all four clients are guards, and no resident is left to make codes.
    o.guards = std::min(o.guards, o.clients);
    return o;
}

// Builds the login token: base64 of the UTF-8 "email:password", then encrypted with the
// preferences key. Key and password must be those of the server under load. A server started by
// main is handed the same two values; for one given by --url they have to be passed on the command
// line if they differ from the defaults.
QByteArray tokenOf(const QString& email, const Options& o)
{
    const QString inner = QString::fromLatin1((email + QLatin1Char(':') + o.demoPassword).toUtf8().toBase64());
    return PreferenceCipher::Encrypt(inner, o.prefsKey).toLatin1();
}

// Nearest rank, without interpolation; the vector must already be in ascending order. For 100
// samples and p = 0.99 the position is 0.99 * 99 + 0.5 = 98.51, cut to index 98. No samples give
// 0, so a kind that was never answered still prints a row.
double percentile(std::vector<double>& sorted, double p)
{
    if (sorted.empty())
        return 0;
    const size_t i = std::min(sorted.size() - 1, size_t(p * double(sorted.size() - 1) + 0.5));
    return sorted[i];
}

// Takes the measured duration, not the requested one, because the rates are divided by it.
void report(const Stats& stats, double seconds)
{
    std::printf("%-14s %9s %9s %8s %7s %9s %8s %8s\n", "kind", "requests", "ok", "refused", "failed", "per s", "p50 ms",
        "p99 ms");
    KindStats all;
    // Works on its own copy of the statistics, as percentile needs sorted latencies and the
    // caller's are const. The rate counts failed requests too, while the percentiles cover only
    // the answered ones, so a row with many failures can still show low latencies.
    const auto line = [&](const char* name, KindStats s) {
        std::sort(s.latenciesMs.begin(), s.latenciesMs.end());
        const long requests = s.ok + s.refused + s.failed;
        std::printf("%-14s %9ld %9ld %8ld %7ld %9.1f %8.1f %8.1f\n", name, requests, s.ok, s.refused, s.failed,
            double(requests) / seconds, percentile(s.latenciesMs, 0.50), percentile(s.latenciesMs, 0.99));
    };
    for (Kind kind : kKinds) {
        line(nameOf(kind), stats[size_t(kind)]);
        all.merge(stats[size_t(kind)]);
    }
    // The percentiles of this row are computed from the merged latencies; averaging those of the
    // four kinds would give a different figure.
    line("all", all);
    for (Kind kind : kKinds) {
        for (const auto& [why, count] : stats[size_t(kind)].failures)
            std::printf("failed %s: %ld %s\n", nameOf(kind), count, why.c_str());
    }
}

// Its result becomes the exit code in main. When the check itself could not be done, only the
// error is printed and the result is false, so an unreadable database never counts as a pass.
bool printDurability(const DurabilityCheck& check)
{
    if (!check.error.isEmpty()) {
        std::printf("durability: %s\n", qPrintable(check.error));
        return false;
    }
    std::printf("acknowledged codes checked: %ld, missing afterwards: %zu; integrity_check: %s\n", check.checked,
        check.missing.size(), qPrintable(check.integrity));
    // Lists at most ten of the missing codes; the full count is in the line above.
    for (size_t i = 0; i < std::min<size_t>(check.missing.size(), 10); ++i)
        std::printf("  missing: id %lld code %s\n", static_cast<long long>(check.missing[i].id),
            qPrintable(check.missing[i].code));
    return check.passed();
}

// The guard must stay last: runLoad takes it with last() and treats everything before it as
// residents. Ids and homes are still 0 here, until learnAccounts fills them in.
QList<Account> accountsFor(const Options& o)
{
    QList<Account> accounts;
    for (const QString& email : kResidents)
        accounts.append(Account { email, tokenOf(email, o) });
    accounts.append(Account { kGuard, tokenOf(kGuard, o), 0, 0, true });
    return accounts;
}

// Runs one thread per client and blocks until all have ended. Each thread writes only its own
// element of perClient, which is sized beforehand and never grows, so the results need no lock;
// they are read only after the joins.
Stats runLoad(const Options& o, const Target& target, const QList<Account>& accounts, Shared& shared)
{
    const bool stopOnFailure = !o.url.isEmpty(); // a server killed under the load: stop, don't spin
    // One deadline for all, fixed before the first thread starts, so clients started later run
    // slightly shorter instead of prolonging the load.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(o.seconds);
    std::atomic<bool> stop { false };
    std::vector<Stats> perClient(size_t(o.clients));
    std::vector<std::thread> threads;
    const qsizetype residents = accounts.size() - 1;
    for (int i = 0; i < o.clients; ++i) {
        // The first o.guards clients are guards, the rest take the residents in turn. With 30
        // guards, client 30 gets resident 0 and client 41 gets (41 - 30) % 10 = 1.
        const Account& account = i < o.guards ? accounts.last() : accounts.at((i - o.guards) % residents);
        // The index and the account are copied because they change with each turn of the loop. The
        // rest is captured by reference, which holds because the threads are joined before this
        // function returns.
        threads.emplace_back([&, i, account] {
            perClient[size_t(i)] = runClient(i, account, target, shared, deadline, stopOnFailure, stop);
        });
    }
    for (std::thread& t : threads)
        t.join();
    Stats total;
    for (const Stats& s : perClient) {
        for (size_t k = 0; k < total.size(); ++k)
            total[k].merge(s[k]);
    }
    return total;
}

} // namespace

// Exit codes: 0 when the codes are all there or the database is not known, 1 when the durability
// check does not pass, 2 when the options or the setup fail before any load.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const auto options = parse(app);
    if (!options) {
        std::fprintf(stderr, "bench_load: --seconds and --clients take whole numbers above 0\n");
        return 2;
    }
    const Options& o = *options;
    // Verification alone: no server is started and no load is run, so it can follow an earlier run
    // that wrote its codes with --acked.
    if (!o.verifyFile.isEmpty())
        return printDurability(checkDurability(o.db, readAckedFile(o.verifyFile))) ? 0 : 1;

    // Declared before the server so that it is destroyed after it: the directory, which may hold
    // the database, is removed only once the server object is gone.
    QTemporaryDir work;
    std::optional<LoadServer> ownServer;
    Target target { 0, "/api/Mobile/", o.demoPassword };
    QString dbPath = o.db;
    if (o.url.isEmpty()) {
        if (dbPath.isEmpty())
            dbPath = work.filePath(QStringLiteral("load.sqlite"));
        ownServer.emplace(o.server, dbPath, o.prefsKey, o.demoPassword);
        QString error;
        if (!ownServer->start(&error)) {
            std::fprintf(stderr, "bench_load: %s\n", qPrintable(error));
            return 2;
        }
        target.port = ownServer->port();
    } else {
        const QUrl url(o.url);
        target.port = url.port();
        target.apiPath = url.path().toLatin1();
        // The host is compared as text, so "localhost" is refused as well. QUrl::port() gives -1
        // for an address without a port, which the second test catches.
        if (url.host() != QLatin1String("127.0.0.1") || target.port <= 0) {
            std::fprintf(stderr,
                "bench_load: --url must be a loopback address with a port (http://127.0.0.1:PORT/api/Mobile/)\n");
            return 2;
        }
    }

    QList<Account> accounts = accountsFor(o);
    QString error;
    // Has to come before runLoad, whose threads each take a copy of their account with the id and
    // home learnt here.
    if (!learnAccounts(target, accounts, &error)) {
        std::fprintf(stderr, "bench_load: %s\n", qPrintable(error));
        return 2;
    }
    // Append mode keeps the codes of earlier runs in the file. Without --acked the pointer is
    // null.
    std::FILE* acked = o.ackedFile.isEmpty() ? nullptr : std::fopen(QFile::encodeName(o.ackedFile).constData(), "a");
    Shared shared(acked);
    std::printf(
        "bench_load: %d clients (%d guard stations) for %d s on 127.0.0.1:%d, each from its own loopback address\n",
        o.clients, o.guards, o.seconds, target.port);
    // Shows the line before the long wait even when the output goes to a pipe or a file, where
    // stdout is buffered.
    std::fflush(stdout);
    const auto started = std::chrono::steady_clock::now();
    const Stats stats = runLoad(o, target, accounts, shared);
    // Includes the time clients take to finish after the deadline, so the rates are not
    // overstated.
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // runLoad has joined its threads by now, so no client can still be appending.
    if (acked)
        std::fclose(acked);
    report(stats, elapsed);
    std::printf("elapsed: %.1f s\n", elapsed);
    std::fflush(stdout);

    // The program's own server is stopped before its database is read. One given by --url is left
    // running, and is checked only if --db names its database.
    if (ownServer)
        ownServer->stop();
    else if (dbPath.isEmpty())
        return 0; // a server of someone else's, database unknown: the --verify run checks it
    return printDurability(checkDurability(dbPath, shared.allAcknowledged())) ? 0 : 1;
}
