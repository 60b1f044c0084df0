// Cold start to the first frame of the login screen, and the peak memory at that point, as
// ratios to a bare Qt Quick Controls (Material) window measured in the same run.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Sample {
    double ms = 0;
    double rssKb = 0;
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
    const auto match = QRegularExpression(QStringLiteral("peak-rss-kb=(\\d+)")).match(QString::fromUtf8(output));
    if (!match.hasMatch())
        return false;
    out->rssKb = match.captured(1).toDouble();
    return true;
}

constexpr double kBudget = 1.2;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The ratio of each interleaved pair of runs, as min / median / max: how much of the median's
// distance to the budget a busy machine can eat.
void printRatioSpread(const char* indent, const std::vector<double>& app, const std::vector<double>& bare)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < app.size(); ++i)
        ratios.push_back(app[i] / bare[i]);
    std::sort(ratios.begin(), ratios.end());
    std::printf("%sratio of each run pair: min %.2f, median %.2f, max %.2f\n", indent, ratios.front(),
        ratios[ratios.size() / 2], ratios.back());
}

std::pair<double, double> range(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return { v.front(), v.back() };
}

// The medians of both programs with their spread, the ratio of the medians against the budget,
// and the spread of the ratios of the run pairs.
void reportMeasure(const char* what, const char* unit, const std::vector<double>& app, const std::vector<double>& bare)
{
    const double ratio = median(app) / median(bare);
    const auto [appMin, appMax] = range(app);
    const auto [bareMin, bareMax] = range(bare);
    std::printf("%s: velmora %.1f %s (%.1f to %.1f), bare window %.1f %s (%.1f to %.1f)\n", what, median(app), unit,
        appMin, appMax, median(bare), unit, bareMin, bareMax);
    std::printf("  ratio of the medians %.2f (budget %.2f) %s\n", ratio, kBudget,
        ratio <= kBudget ? "within budget" : "OVER BUDGET");
    printRatioSpread("  ", app, bare);
}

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

    std::vector<double> bareMs, bareKb, appMs, appKb;
    for (int i = 0; i < runs; ++i) { // interleaved, so both see the same machine state
        Sample bare, client;
        if (!runOnce(dir + QStringLiteral("/bench_bare_window"), {}, env, &bare)
            || !runOnce(clientProgram, { QStringLiteral("--bench-first-frame") }, env, &client)) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
        bareMs.push_back(bare.ms);
        bareKb.push_back(bare.rssKb);
        appMs.push_back(client.ms);
        appKb.push_back(client.rssKb);
    }
    reportMeasure("cold start to first frame", "ms", appMs, bareMs);
    reportMeasure("peak memory at first frame", "KiB", appKb, bareKb);
    return 0;
}
