// Decoding answers into records, against a plain QJsonDocument parse of the same bytes (the
// envelope, then each JSON value inside it) in the same run:
//   - one large answer of 10,000 properties, also through a QJsonDocument (the reader before the
//     direct one);
//   - answers of the sizes the client receives: a login (2 KB), a statement (50 KB), a guard's
//     day of history (1 MB) and a list just under the answer limit (15 MB);
//   - the whole path on the interface thread from a network reply's bytes to the screen's rows,
//     for the statement and the guard's history.
// Prints the times and the ratios against the budgets; it is not a pass/fail test.
//
//   bench_json [--records N] [--runs N]

#include "Answers.h"
#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestEnvironment.h"

#include "money/PaymentsController.h"
#include "money/records/PaymentRecords.h"
#include "net/ResponseAPI.h"
#include "net/ServerConnect.h"
#include "records/AccessRecords.h"
#include "records/Neighbor.h"
#include "security/AccessControlController.h"
#include "state/AppDataConfig.h"
#include "time/LocalZone.h"
#include "json/Json.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace velmora;

namespace {

constexpr double kBudget = 1.0;
constexpr double kAim = 0.5;
constexpr double kSizesBudget = 0.5;
constexpr double kFrameMs = 1000.0 / 60.0;

// The baseline: what any client must do to read the payload at all, the envelope and every JSON
// value it carries. Returns the elements of the first one that is a list (or its keys).
qsizetype plainParse(const QByteArray& body)
{
    const QJsonDocument outer = QJsonDocument::fromJson(body);
    qsizetype first = -1;
    for (const QJsonValue entry : outer.object().value(QLatin1String("Data")).toArray()) {
        const QString value = entry.toObject().value(QLatin1String("Value")).toString();
        if (!value.startsWith(QLatin1Char('{')) && !value.startsWith(QLatin1Char('[')))
            continue;
        const QJsonDocument inner = QJsonDocument::fromJson(value.toUtf8());
        if (first < 0)
            first = inner.isArray() ? inner.array().size() : inner.object().size();
    }
    return first;
}

// Reads the envelope, then the list held as text in its Properties entry. A failure at either step
// gives -1, which cannot be mistaken for the size of an empty list.
qsizetype decodeRecords(const QByteArray& body)
{
    const auto envelope = ResponseAPI::Parse(body);
    if (!envelope)
        return -1;
    const auto list = envelope->Decode<JsonList<NeighborProperty>>(QStringLiteral("Properties"));
    return list ? list->size() : -1;
}

// The same decoding through a QJsonDocument first, as the client read answers before the direct
// reader: the "before" figure.
qsizetype decodeRecordsThroughDocument(const QByteArray& body)
{
    const auto envelope = json::fromJsonThroughDocument<ResponseAPI>(body);
    const auto value = envelope ? envelope->Entry(QStringLiteral("Properties")) : std::nullopt;
    if (!value)
        return -1;
    // The entry's text is turned back into UTF-8 for the second parse, a conversion that
    // plainParse pays for as well.
    const auto list = json::fromJsonThroughDocument<JsonList<NeighborProperty>>(value->toUtf8());
    return list ? list->size() : -1;
}

qsizetype decodeLogin(const QByteArray& body)
{
    const auto envelope = ResponseAPI::Parse(body);
    const auto profile = envelope ? envelope->Decode<ProfileUserNeighbor>(QStringLiteral("Profile")) : std::nullopt;
    const auto home = envelope ? envelope->Decode<NeighborProperty>(QStringLiteral("LastProperty")) : std::nullopt;
    return profile && home ? 1 : -1;
}

qsizetype decodeStatement(const QByteArray& body)
{
    const auto envelope = ResponseAPI::Parse(body);
    const auto data = envelope ? envelope->Decode<PaymentData>(QStringLiteral("PaymentData")) : std::nullopt;
    return data ? data->PaymentsDetails.size() : -1;
}

qsizetype decodeHistory(const QByteArray& body)
{
    const auto envelope = ResponseAPI::Parse(body);
    const auto codes = envelope ? envelope->Decode<JsonList<VisitCodeVigilant>>(QStringLiteral("Codes")) : std::nullopt;
    return codes ? codes->size() : -1;
}

struct Spread {
    double min;
    double median;
    double max;
};

Spread spreadOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return { v.front(), v[v.size() / 2], v.back() };
}

// The ratio of each run to the baseline of the same round.
std::vector<double> ratios(const std::vector<double>& times, const std::vector<double>& baseline)
{
    // Both vectors must have the same length, which holds because each round in main adds one time
    // to each.
    std::vector<double> out;
    for (std::size_t i = 0; i < times.size(); ++i)
        out.push_back(times[i] / baseline[i]);
    return out;
}

using Reader = qsizetype (*)(const QByteArray&);

// The milliseconds of each reader on the same bytes, run after run in turn, so that all see the
// same state of the machine.
std::vector<std::vector<double>> interleavedTimes(
    const QByteArray& body, std::initializer_list<Reader> readers, int runs)
{
    std::vector<std::vector<double>> times(readers.size());
    QElapsedTimer clock;
    for (int run = 0; run < runs; ++run) {
        std::size_t i = 0;
        for (const Reader read : readers) {
            clock.start();
            read(body);
            times[i++].push_back(clock.nsecsElapsed() / 1e6);
        }
    }
    return times;
}

// Interleaves a plain parse and a decoding of the same bytes, run after run, so that both see
// the same state of the machine; prints their medians and the ratio, and returns the ratio of
// the medians.
double compareWithPlainParse(const char* what, const QByteArray& body, Reader decode, int runs, double budget)
{
    const auto times = interleavedTimes(body, { plainParse, decode }, runs);
    const std::vector<double>& baseline = times[0];
    const std::vector<double>& decoding = times[1];
    const Spread base = spreadOf(baseline);
    const Spread decoded = spreadOf(decoding);
    const Spread ratio = spreadOf(ratios(decoding, baseline));
    const double result = decoded.median / base.median;
    std::printf("%-34s %9.1f KB  plain %8.3f ms  decoding %8.3f ms  ratio %.2f (per run %.2f / %.2f / %.2f)  %s\n",
        what, body.size() / 1024.0, base.median, decoded.median, result, ratio.min, ratio.median, ratio.max,
        result <= budget ? "within budget" : "OVER BUDGET");
    return result;
}

// The interface thread's work from the moment a reply's bytes are all in to the moment the
// screen's rows hold them: reading the reply, the envelope, the records and the rows. The
// network manager announces a finished reply before the request's completion runs, in the same
// turn of the event loop; a call queued at that moment runs once the turn (and so the
// completion) is over.
class ReplyToRows {
public:
    ReplyToRows()
    {
        ServerConnect::Instance()->setNetwork(&m_network);
        QObject::connect(&m_network, &QNetworkAccessManager::finished, &m_network, [this] {
            m_clock.start();
            QTimer::singleShot(0, &m_network, [this] { m_spentMs = m_clock.nsecsElapsed() / 1e6; });
        });
    }
    ~ReplyToRows() { ServerConnect::Instance()->setNetwork(nullptr); }

    // Runs the request the screen makes and returns the milliseconds, or -1 if no rows came.
    double measure(const std::function<void()>& request, const std::function<bool()>& rowsShown)
    {
        m_spentMs = -1;
        request();
        if (!test::waitUntil([&] { return m_spentMs >= 0 && rowsShown(); }, 60000))
            return -1;
        return m_spentMs;
    }

private:
    QNetworkAccessManager m_network;
    QElapsedTimer m_clock;
    double m_spentMs = -1;
};

void reportPath(const char* what, const QByteArray& body, const std::vector<double>& spent)
{
    if (std::any_of(spent.begin(), spent.end(), [](double ms) { return ms < 0; })) {
        std::printf("%-34s the rows did not come\n", what);
        return;
    }
    const Spread s = spreadOf(spent);
    std::printf("%-34s %9.1f KB  reply to rows %7.2f ms (%.2f / %.2f / %.2f of a frame)  %s\n", what,
        body.size() / 1024.0, s.median, s.min / kFrameMs, s.median / kFrameMs, s.max / kFrameMs,
        s.median <= kFrameMs ? "within a frame" : "OVER A FRAME");
}

void benchWholePaths(int runs)
{
    test::LoopbackServer server;
    test::RecordingSceneHost host;
    AppDataConfig::Instance()->UrlServer = server.baseUrl();
    ReplyToRows path;

    const int charges = bench::recordsForSize(50 * 1024, bench::statementAnswer);
    const QByteArray statement = bench::statementAnswer(charges);
    server.replyTo("GetAllDetailPayments", 200, statement);
    test::logInAs(42, 5, {});
    std::vector<double> spent;
    for (int run = 0; run < runs; ++run) {
        PaymentsController screen;
        host.controller = &screen;
        spent.push_back(path.measure([&] { screen.Start(); }, [&] { return screen.months().size() == 12; }));
        host.controller = nullptr;
    }
    reportPath(qPrintable(QStringLiteral("statement (12 x %1 charges)").arg(charges)), statement, spent);

    const int codes = bench::recordsForSize(1 << 20, bench::historyAnswer);
    const QByteArray history = bench::historyAnswer(codes);
    server.replyTo("GetHistoryVigilantCodes", 200, history);
    test::logInAsGuard();
    spent.clear();
    for (int run = 0; run < runs; ++run) {
        AccessControlController screen;
        host.controller = &screen;
        spent.push_back(
            path.measure([&] { screen.HistoryVigilantCodes(); }, [&] { return screen.history().count() == codes; }));
        host.controller = nullptr;
    }
    reportPath(qPrintable(QStringLiteral("guard's history (%1 codes)").arg(codes)), history, spent);
}

void benchSizes(int runs)
{
    struct Size {
        const char* what;
        QByteArray body;
        Reader decode;
    };
    const int charges = bench::recordsForSize(50 * 1024, bench::statementAnswer);
    const int codes = bench::recordsForSize(1 << 20, bench::historyAnswer);
    const int properties = bench::recordsForSize(15 << 20, bench::propertiesAnswer);
    const Size sizes[] = {
        { "login (2 KB)", bench::loginAnswer(), decodeLogin },
        { "statement (50 KB)", bench::statementAnswer(charges), decodeStatement },
        { "guard's day of history (1 MB)", bench::historyAnswer(codes), decodeHistory },
        { "properties (15 MB)", bench::propertiesAnswer(properties), decodeRecords },
    };
    std::printf(
        "\nanswers of the sizes the client receives, %d interleaved runs each; budget %.2f of the plain parse\n", runs,
        kSizesBudget);
    for (const Size& size : sizes) {
        // The small answers are read many times a run, so that a run is long enough to time.
        const int repeat = int(std::clamp<qsizetype>((4 << 20) / std::max<qsizetype>(1, size.body.size()), 1, 2000));
        const int sizeRuns = size.body.size() > (4 << 20) ? std::max(3, runs / 3) : runs * repeat;
        compareWithPlainParse(size.what, size.body, size.decode, sizeRuns, kSizesBudget);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    ReadLocalZoneOnce(); // as the client does at start-up
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "velmora.*=false");
    QGuiApplication app(argc, argv);
    test::freshRun();
    const QStringList args = app.arguments();
    const auto option = [&](const char* name, int fallback) {
        const qsizetype i = args.indexOf(QLatin1String(name));
        return i >= 0 && i + 1 < args.size() ? args.at(i + 1).toInt() : fallback;
    };
    const int records = option("--records", 10000);
    const int runs = std::max(1, option("--runs", 15));

    const QByteArray body = bench::propertiesAnswer(records);
    std::printf("answer: %d properties, %.1f MB\n", records, body.size() / 1e6);
    if (plainParse(body) != records || decodeRecords(body) != records
        || decodeRecordsThroughDocument(body) != records) {
        std::fprintf(stderr, "bench_json: the answer does not decode to %d records\n", records);
        return 1;
    }

    const auto times = interleavedTimes(body, { plainParse, decodeRecords, decodeRecordsThroughDocument }, runs);
    const std::vector<double>& baseline = times[0];
    const std::vector<double>& decoding = times[1];
    const std::vector<double>& throughDocument = times[2];
    const Spread base = spreadOf(baseline);
    const Spread decode = spreadOf(decoding);
    const Spread before = spreadOf(throughDocument);
    const Spread ratio = spreadOf(ratios(decoding, baseline));
    const Spread beforeRatio = spreadOf(ratios(throughDocument, baseline));
    std::printf("plain QJsonDocument parse (envelope + inner value): median %.1f ms (%.1f to %.1f) over %d runs\n",
        base.median, base.min, base.max, runs);
    std::printf(
        "decoding into records, direct reader (envelope + NeighborProperty list): median %.1f ms (%.1f to %.1f)\n",
        decode.median, decode.min, decode.max);
    std::printf("decoding into records through a QJsonDocument (before): median %.1f ms (%.1f to %.1f)\n",
        before.median, before.min, before.max);
    std::printf("ratio of the medians %.2f (per run %.2f to %.2f, median %.2f); through a document %.2f (per run %.2f "
                "to %.2f)\n",
        decode.median / base.median, ratio.min, ratio.max, ratio.median, before.median / base.median, beforeRatio.min,
        beforeRatio.max);
    const double result = decode.median / base.median;
    std::printf("budget %.2f (aim %.2f): %s\n", kBudget, kAim, result <= kBudget ? "within budget" : "OVER BUDGET");
    // With TZ unset, glibc checks /etc/localtime again at every local-time conversion (one per
    // date-time with an offset): that alone costs about 0.08 of the ratio here.
    std::printf("TZ %s\n",
        qEnvironmentVariableIsSet("TZ") ? qPrintable(QStringLiteral("is \"%1\"").arg(qEnvironmentVariable("TZ")))
                                        : "is unset (see bench/README.md)");

    benchSizes(runs);
    std::printf(
        "\nthe whole path on the interface thread, %d runs each; budget one frame (%.1f ms) for the statement\n", runs,
        kFrameMs);
    benchWholePaths(runs);
    return 0;
}
