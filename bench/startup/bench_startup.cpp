// Cold start to the first frame of the login screen: the wall time, the processor time and the
// peak memory at that point, as ratios to a bare Qt Quick Controls (Material) window measured in
// the same run; and where the memory of both is at that frame.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// What each program prints at its first frame, "name=value" (app/FirstFrame.h), by name; and the
// wall time from its start to that line.
struct Sample {
    double ms = 0;
    QMap<QString, double> values;
};

// The time is taken when the child reports its first frame, not when it has ended: what it frees
// on the way out is no part of its start.
bool runOnce(const QString& program, const QStringList& args, const QProcessEnvironment& env, Sample* out)
{
    QProcess process;
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    process.start(program, args);
    QByteArray output;
    while (!output.contains('\n') && process.waitForReadyRead(60000))
        output += process.readAllStandardOutput();
    out->ms = double(clock.nsecsElapsed()) / 1e6;
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return false;
    output += process.readAllStandardOutput();
    static const QRegularExpression value(QStringLiteral("([a-z-]+)=([0-9.]+)(?=\\s)"));
    for (const auto& match : value.globalMatch(QString::fromUtf8(output)))
        out->values.insert(match.captured(1), match.captured(2).toDouble());
    return out->values.contains(QStringLiteral("peak-rss-kb")) && out->values.contains(QStringLiteral("cpu-ms"));
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::pair<double, double> range(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return { v.front(), v.back() };
}

// The ratio of each interleaved pair of runs, as min / median / max: how much of the median's
// distance to the budget a busy machine can eat.
void printRatioSpread(const std::vector<double>& app, const std::vector<double>& bare)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < app.size(); ++i)
        ratios.push_back(app[i] / bare[i]);
    std::sort(ratios.begin(), ratios.end());
    std::printf("  ratio of each run pair: min %.2f, median %.2f, max %.2f\n", ratios.front(),
        ratios[ratios.size() / 2], ratios.back());
}

// The medians of both programs with their spread, the ratio of the medians against the budget,
// and the spread of the ratios of the run pairs.
void reportMeasure(
    const char* what, const char* unit, double budget, const std::vector<double>& app, const std::vector<double>& bare)
{
    const double ratio = median(app) / median(bare);
    const auto [appMin, appMax] = range(app);
    const auto [bareMin, bareMax] = range(bare);
    std::printf("%s: velmora %.1f %s (%.1f to %.1f), bare window %.1f %s (%.1f to %.1f)\n", what, median(app), unit,
        appMin, appMax, median(bare), unit, bareMin, bareMax);
    std::printf("  ratio of the medians %.2f (budget %.2f) %s\n", ratio, budget,
        ratio <= budget ? "within budget" : "OVER BUDGET");
    printRatioSpread(app, bare);
}

std::vector<double> valuesOf(const std::vector<Sample>& samples, const QString& name)
{
    std::vector<double> values;
    for (const Sample& sample : samples)
        values.push_back(sample.values.value(name));
    return values;
}

// The medians of both programs for each of the values named, and the difference.
void reportMedians(
    const std::vector<Sample>& app, const std::vector<Sample>& bare, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        const double a = median(valuesOf(app, QLatin1String(name)));
        const double b = median(valuesOf(bare, QLatin1String(name)));
        std::printf("  %-16s %8.1f %8.1f %+8.1f\n", name, a, b, a - b);
    }
}

// Where the memory of both programs is at the first frame (medians, KiB), and how many pages
// each touched for the first time up to then (the kernel's share of the processor time is mostly
// theirs; its split of the time into user and system is sampled, too coarse to print here).
void reportSplit(const std::vector<Sample>& app, const std::vector<Sample>& bare)
{
    std::printf("memory at first frame, medians (KiB): velmora, bare window, difference\n");
    reportMedians(app, bare,
        { "program-kb", "libraries-kb", "fonts-kb", "other-files-kb", "anonymous-kb", "other-kb", "heap-in-use-kb",
            "heap-free-kb" });
    std::printf("page faults to first frame, medians: velmora, bare window, difference\n");
    reportMedians(app, bare, { "page-faults" });
}

// A program's pages that a start maps are counted in its resident memory, and how many pages one
// touch maps depends on how the file sits in the page cache: as the linker wrote it (large runs)
// or as a start read it. Dropping both programs' cached pages once makes them cached as a start
// reads them, whichever was built last.
void dropFromPageCache(const QString& program)
{
    const int fd = ::open(QFile::encodeName(program).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

constexpr double kWallBudget = 1.2;
constexpr double kProcessorBudget = 1.10;
constexpr double kMemoryBudget = 1.06;

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString dir = QCoreApplication::applicationDirPath();
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    // Another build of the client (an older one, to compare) may be named after the run count.
    const QString clientProgram = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir + QStringLiteral("/velmora");

    QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("VELMORA_SERVER_URL"), QStringLiteral("http://127.0.0.1:9/api/Mobile/"));

    const QString bareProgram = dir + QStringLiteral("/bench_bare_window");
    dropFromPageCache(bareProgram);
    dropFromPageCache(clientProgram);
    std::vector<Sample> bare, client;
    for (int i = 0; i < runs; ++i) { // interleaved, so both see the same machine state
        Sample b, c;
        if (!runOnce(bareProgram, {}, env, &b)
            || !runOnce(clientProgram, { QStringLiteral("--bench-first-frame") }, env, &c)) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
        bare.push_back(b);
        client.push_back(c);
    }
    std::vector<double> appMs, bareMs;
    for (int i = 0; i < runs; ++i) {
        appMs.push_back(client[i].ms);
        bareMs.push_back(bare[i].ms);
    }
    reportMeasure("cold start to first frame", "ms", kWallBudget, appMs, bareMs);
    reportMeasure("processor time to first frame", "ms", kProcessorBudget, valuesOf(client, QStringLiteral("cpu-ms")),
        valuesOf(bare, QStringLiteral("cpu-ms")));
    reportMeasure("peak memory at first frame", "KiB", kMemoryBudget, valuesOf(client, QStringLiteral("peak-rss-kb")),
        valuesOf(bare, QStringLiteral("peak-rss-kb")));
    reportSplit(client, bare);
    return 0;
}
