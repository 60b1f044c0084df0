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

bool runOnce(const QString& program, const QStringList& args, const QProcessEnvironment& env, Sample* out)
{
    QProcess process;
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return false;
    out->ms = double(clock.nsecsElapsed()) / 1e6;
    const auto match = QRegularExpression(QStringLiteral("peak-rss-kb=(\\d+)")).match(QString::fromUtf8(process.readAllStandardOutput()));
    if (!match.hasMatch())
        return false;
    out->rssKb = match.captured(1).toDouble();
    return true;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The ratio of each interleaved pair of runs, as min / median / max: how much of the median's
// distance to the budget a busy machine can eat.
void printRatioSpread(const char* what, const std::vector<double>& app, const std::vector<double>& bare)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < app.size(); ++i)
        ratios.push_back(app[i] / bare[i]);
    std::sort(ratios.begin(), ratios.end());
    std::printf("  %s ratio of each run pair: min %.2f, median %.2f, max %.2f\n", what, ratios.front(),
        ratios[ratios.size() / 2], ratios.back());
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString dir = QCoreApplication::applicationDirPath();
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;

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
            || !runOnce(dir + QStringLiteral("/velmora"), {QStringLiteral("--bench-first-frame")}, env, &client)) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
        bareMs.push_back(bare.ms);
        bareKb.push_back(bare.rssKb);
        appMs.push_back(client.ms);
        appKb.push_back(client.rssKb);
    }
    const double timeRatio = median(appMs) / median(bareMs);
    const double memoryRatio = median(appKb) / median(bareKb);
    std::printf("cold start to first frame: velmora %.1f ms, bare window %.1f ms, ratio %.2f (budget 1.50) %s\n",
                median(appMs), median(bareMs), timeRatio, timeRatio <= 1.5 ? "within budget" : "OVER BUDGET");
    printRatioSpread("time", appMs, bareMs);
    std::printf("peak memory at first frame: velmora %.0f KiB, bare window %.0f KiB, ratio %.2f (budget 1.50) %s\n",
                median(appKb), median(bareKb), memoryRatio, memoryRatio <= 1.5 ? "within budget" : "OVER BUDGET");
    printRatioSpread("memory", appKb, bareKb);
    return 0;
}
