// Long lists scrolled on the software renderer: the guard's history of codes, a year of charges
// in the resident's statement, and the association's receivables. Each list is filled through
// its controller from answers a loopback server sends as the real server would, shown in its
// real view in a 360 x 640 window, and scrolled from top to bottom a fixed step per frame. A
// frame is everything the interface thread does for it: the scroll, the events, the deletions,
// polish, sync and render (a grab of the window). Reports the median, p99 and worst frame as
// ratios to one 60 Hz frame (16.7 ms), the budget being under one.
//
//   bench_lists [--step PX] [--passes N] [--history N] [--charges N] [--receivables N]
//               [--only history|statement|receivables] [--shots DIR]

#include "Answers.h"
#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestEnvironment.h"

#include "money/FinancesController.h"
#include "money/PaymentsController.h"
#include "security/AccessControlController.h"
#include "state/AppDataConfig.h"
#include "time/Clock.h"
#include "json/Json.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using namespace velmora;

namespace {

// One frame at 60 Hz, about 16.67 ms. It is the divisor of the ratios that are printed and also
// the limit a frame must stay under.
constexpr double kFrameMs = 1000.0 / 60.0;

// readOptions overwrites each of these fields with the parsed value, and its parser carries the
// same defaults as strings, so a changed default must be changed there too to take effect.
struct Options {
    int step = 100; // px a frame: 6,000 px a second, a brisk flick
    int passes = 1;
    int history = 3000;
    int chargesPerMonth = 250;
    int receivables = 2000;
    QString only;
    QString shots;
};

// Decodes as UTF-8 because the literals hold accented letters and a middle dot.
QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// ---- answers as the server sends them

QList<AccountReceivaible> receivableAccounts(int count, bool withAmounts)
{
    static const char* const accounts[]
        = { "Cuota de mantenimiento", "Fondo de reserva", "Agua", "Multa por ruido", "Renta del salón de eventos" };
    QList<AccountReceivaible> list;
    for (int i = 0; i < count; ++i) {
        AccountReceivaible account;
        account.Id = i + 1;
        // The names repeat every five accounts and the amounts every sixty, so a run is
        // reproducible. For i = 7 the account is "Agua · Casa 8" with 350 + 25 * 7 = 525.
        account.Account = QStringLiteral("%1 · Casa %2").arg(S(accounts[i % 5])).arg(i + 1);
        if (withAmounts)
            account.Amount = 350 + 25.0 * (i % 60);
        list.append(account);
    }
    return list;
}

// The object is serialised to JSON first and then placed in the envelope as a string value, so the
// answer holds JSON inside JSON.
QByteArray financesAnswer(int receivables)
{
    PublicFinances f;
    f.Pay = 3; // five homes: the receivables come in one page
    f.NoPay = 2;
    f.CurrentAmount = 48250;
    f.PayAmount = 15750;
    f.NoPayAmount = 9000;
    const auto line = [](const char* name, double amount) {
        FinancialResult result;
        result.Concept = S(name);
        result.Amount = amount;
        return result;
    };
    // The two incomes add up to PayAmount: 13500 + 2250 = 15750.
    f.In = JsonList<FinancialResult>({ line("Cuota de mantenimiento", 13500), line("Fondo de reserva", 2250) });
    f.Out
        = JsonList<FinancialResult>({ line("Vigilancia", 4800), line("Jardinería", 1800), line("Electricidad", 1200) });
    f.AccountsReceivables = JsonList<AccountReceivaible>(receivableAccounts(receivables, false));
    return test::envelope(S("Success"), {}, { { S("Finances"), QString::fromUtf8(json::toJson(f)) } });
}

// Uses the same generator as financesAnswer, so ids and names agree between the two answers; here
// the amounts are filled in as well.
QByteArray receivablesPage(int receivables)
{
    const JsonList<AccountReceivaible> page(receivableAccounts(receivables, true));
    return test::envelope(S("Success"), {}, { { S("Pagina"), QString::fromUtf8(json::toJson(page)) } });
}

// ---- the window

const char* const kWindow = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velmora

ApplicationWindow {
    width: 360
    height: 640
    visible: true
    Material.theme: Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    color: Theme.background
    property bool withBar: true
    function show(view, controller, bar) {
        withBar = bar
        loader.setSource(view, { "controller": controller })
    }
    function hide() { loader.source = "" }
    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        HeaderBar { visible: withBar; title: "Lista" }
        Loader { id: loader; Layout.fillWidth: true; Layout.fillHeight: true }
    }
}
)";

// The view's flickable with the most content: the list that scrolls.
QQuickItem* longestFlickable(QQuickWindow& root)
{
    QQuickItem* best = nullptr;
    // Starts below zero so that a visible flickable whose content is still 0 high can be chosen.
    // Null is returned only when no visible flickable exists.
    double most = -1;
    for (QQuickItem* item : root.findChildren<QQuickItem*>()) {
        // The type is matched by its class name because QQuickFlickable is not part of Qt's public
        // API; inherits() also accepts subclasses such as list views.
        if (!item->inherits("QQuickFlickable") || !item->isVisible())
            continue;
        const double height = item->property("contentHeight").toDouble();
        if (height > most) {
            most = height;
            best = item;
        }
    }
    return best;
}

// A frame's cost: the wall time, and the interface thread's own processor time, which a busy
// machine's other work does not inflate (a frame that waited for a processor shows in the first
// only).
struct FrameTime {
    double wallMs;
    double cpuMs;
};

// The clock counts the calling thread only, so both readings of a difference must come from the
// same thread. For example, 2 s and 500,000 ns give 2000.5 ms.
double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The interface thread's work for a frame, from the scroll to the rendered picture.
FrameTime frame(QQuickWindow& window, const std::function<void()>& scroll)
{
    QElapsedTimer clock;
    clock.start();
    const double cpuStart = threadCpuMs();
    scroll();
    QCoreApplication::processEvents();
    // processEvents() called by hand, outside a running event loop, leaves deferred deletions
    // queued. Without this line, objects released with deleteLater() would pile up and their cost
    // would be missing from the frame.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    (void)window.grabWindow();
    return { double(clock.nsecsElapsed()) / 1e6, threadCpuMs() - cpuStart };
}

// The two vectors are filled in pairs, so one index means the same frame in both; frames of later
// passes follow those of earlier ones.
struct Scroll {
    std::vector<double> frames; // wall time
    std::vector<double> cpu;
    double contentHeight = 0;
};

Scroll scrollTopToBottom(QQuickWindow& window, QQuickItem& list, const Options& options, const QString& shotName)
{
    Scroll run;
    // Computed anew for each frame, because a list view estimates its content height and origin
    // from the delegates it has built and may revise both while scrolling.
    const auto maxY = [&list] {
        return list.property("originY").toDouble() + list.property("contentHeight").toDouble() - list.height();
    };
    for (int pass = 0; pass < options.passes; ++pass) {
        // The top is originY, which need not be 0 in a list view.
        list.setProperty("contentY", list.property("originY"));
        // The jump back to the top is rendered here and its time dropped, so that it does not
        // count as a scrolling frame.
        frame(window, [] {});
        int shot = 0;
        // A list that fits its view is at its end at once and gives no frames. The cap of 200000
        // counts the frames of all passes together and ends the loop if the end is never reached.
        while (!list.property("atYEnd").toBool() && run.frames.size() < 200000) {
            const FrameTime spent = frame(window, [&] {
                const double y = list.property("contentY").toDouble() + options.step;
                // The last step is cut short to land exactly on the end: from 950 with a step of
                // 100 and a maximum of 1000, the list goes to 1000, not 1050.
                list.setProperty("contentY", std::min(y, maxY()));
            });
            run.frames.push_back(spent.wallMs);
            run.cpu.push_back(spent.cpuMs);
            // Pictures are taken after frames 1, 51, 101 and 151 of the first pass, numbered 0 to
            // 3. The extra grab comes after the frame was timed, so it adds nothing to that
            // frame's figures.
            if (!options.shots.isEmpty() && pass == 0 && run.frames.size() % 50 == 1 && shot < 4)
                window.grabWindow().save(
                    QDir(options.shots).filePath(QStringLiteral("%1-%2.png").arg(shotName).arg(shot++)));
        }
        if (!options.shots.isEmpty() && pass == 0)
            window.grabWindow().save(QDir(options.shots).filePath(QStringLiteral("%1-end.png").arg(shotName)));
    }
    run.contentHeight = list.property("contentHeight").toDouble();
    return run;
}

// Takes the nearest rank, not an interpolation: with 200 frames and p = 0.99, 0.99 * 199 + 0.5 =
// 197.51 gives index 197. The vector must not be empty, which report() ensures. It is passed by
// value so that sorting leaves the caller's frame order intact.
double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const size_t at = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[at];
}

void reportTimes(const char* kind, const std::vector<double>& frames)
{
    const double median = percentile(frames, 0.5);
    const double p99 = percentile(frames, 0.99);
    const double worst = *std::max_element(frames.begin(), frames.end());
    // A frame of exactly the budget counts as over, which agrees with the verdict below: "ok"
    // appears only when this count is 0.
    const auto over = std::count_if(frames.begin(), frames.end(), [](double ms) { return ms >= kFrameMs; });
    // A zero-based index in the order the frames ran, which is why the frames must still be
    // unsorted here.
    const auto worstAt = std::max_element(frames.begin(), frames.end()) - frames.begin();
    std::printf("  %-4s median %6.2f ms (%.2f)  p99 %6.2f ms (%.2f)  worst %6.2f ms (%.2f, frame %td)  %td over  %s\n",
        kind, median, median / kFrameMs, p99, p99 / kFrameMs, worst, worst / kFrameMs, worstAt, over,
        worst < kFrameMs ? "ok" : "OVER");
}

void report(const char* what, const Scroll& run)
{
    // Must come before reportTimes, whose percentiles and maximum need at least one frame.
    if (run.frames.empty()) {
        std::printf("%-40s no frames: the list was not found or does not scroll\n", what);
        return;
    }
    std::printf("%s: %zu frames over %.0f px\n", what, run.frames.size(), run.contentHeight);
    reportTimes("wall", run.frames);
    reportTimes("cpu", run.cpu);
}

// Lets the event loop bring the answers in and the view lay them out.
void settle(QQuickWindow& window, const std::function<bool()>& done)
{
    test::waitUntil(done, 60000);
    // Data that has arrived may still need several rounds of events, polish and delegate creation.
    // Rendering a few frames here keeps that first layout out of the measured scroll.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        (void)window.grabWindow();
    }
}

// Shared by the three lists, which run one after another in the same window. The engine owns the
// window, so the raw pointer is valid only while the engine lives.
struct Bench {
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    test::LoopbackServer server;
    test::RecordingSceneHost host;

    Bench()
    {
        // Must precede loadData, since the window's QML imports the Velmora module.
        engine.addImportPath(S("qrc:/"));
        engine.loadData(kWindow);
        // When the QML fails to load there is no root object and the pointer stays null; main
        // checks this before any list is run.
        window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        AppDataConfig::Instance()->UrlServer = server.baseUrl();
    }

    void show(const char* view, ScreenController& controller, bool bar)
    {
        host.controller = &controller;
        // A QML function without typed parameters takes QVariant arguments, so each one is
        // wrapped, the controller as a plain QObject pointer.
        QMetaObject::invokeMethod(window, "show", Q_ARG(QVariant, QUrl(S(view))),
            Q_ARG(QVariant, QVariant::fromValue<QObject*>(&controller)), Q_ARG(QVariant, bar));
    }

    // Scrolls the shown list, then closes its view before its controller goes.
    Scroll scroll(const Options& options, const QString& name)
    {
        QQuickItem* list = longestFlickable(*window);
        // A view without a flickable yields an empty run, which report() prints as a message.
        Scroll run = list ? scrollTopToBottom(*window, *list, options, name) : Scroll {};
        QMetaObject::invokeMethod(window, "hide");
        // Emptying the loader only schedules the view's deletion. It is carried out now, while the
        // controller, a local of the calling function, is still alive for the view's bindings.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        host.controller = nullptr;
        return run;
    }
};

// The login and the prepared answer come before the request, and the view is shown before it too,
// so the list fills while on screen. The wait ends when the controller holds as many entries as
// were sent.
Scroll benchHistory(Bench& bench, const Options& options)
{
    test::logInAsGuard();
    bench.server.replyTo("GetHistoryVigilantCodes", 200, bench::historyAnswer(options.history));
    AccessControlController screen;
    bench.show("qrc:/Velmora/GuardStationHistory.qml", screen, true);
    screen.HistoryVigilantCodes();
    settle(*bench.window, [&] { return screen.history().count() == options.history; });
    return bench.scroll(options, S("history"));
}

Scroll benchStatement(Bench& bench, const Options& options)
{
    test::logInAs(42, 5, {});
    bench.server.replyTo("GetAllDetailPayments", 200, bench::statementAnswer(options.chargesPerMonth));
    PaymentsController screen;
    bench.show("qrc:/Velmora/PaymentsStatement.qml", screen, true);
    screen.Start();
    // Waits for the twelve months, not for a number of charges, so this condition does not depend
    // on the --charges option.
    settle(*bench.window, [&] { return screen.months().size() == 12; });
    return bench.scroll(options, S("statement"));
}

Scroll benchReceivables(Bench& bench, const Options& options)
{
    test::logInAs(42, 5, { S("Finanzas") });
    bench.server.replyTo("GetPublicFinances", 200, financesAnswer(options.receivables));
    bench.server.replyTo("GetReceivablesAccounts", 200, receivablesPage(options.receivables));
    FinancesController screen;
    bench.show("qrc:/Velmora/Finances.qml", screen, false);
    screen.Start();
    // Both the accounts and the chart's months must be in before the receivables are opened below,
    // so that work still pending from Start() does not run into the scroll.
    settle(*bench.window, [&] {
        return screen.accounts().count() == options.receivables
            && screen.chartMonths().count() == FinancesController::kChartMonths;
    });
    screen.GetReceivablesAccountsHandled();
    settle(
        *bench.window, [&] { return screen.ui(S("btnReceivables")).enabled() && screen.ui(S("HeaderIn")).checked(); });
    return bench.scroll(options, S("receivables"));
}

Options readOptions(const QCoreApplication& app)
{
    QCommandLineParser parser;
    const QCommandLineOption step(S("step"), S("Pixels scrolled a frame."), S("px"), S("100"));
    const QCommandLineOption passes(S("passes"), S("Top-to-bottom passes of each list."), S("n"), S("1"));
    const QCommandLineOption history(S("history"), S("Entries of the guard's history."), S("n"), S("3000"));
    const QCommandLineOption charges(S("charges"), S("Charges in each of the 12 months."), S("n"), S("250"));
    const QCommandLineOption receivables(S("receivables"), S("Accounts receivable."), S("n"), S("2000"));
    const QCommandLineOption only(S("only"), S("One list: history, statement or receivables."), S("list"));
    const QCommandLineOption shots(
        S("shots"), S("Folder for a few screenshots of each list while it scrolls."), S("dir"));
    parser.addOptions({ step, passes, history, charges, receivables, only, shots });
    parser.addHelpOption();
    parser.process(app);
    Options o;
    // toInt() gives 0 for text that is not a number, so "--step abc" becomes 1. A step of 0 would
    // never reach the end of the list, and 0 passes would measure nothing.
    o.step = std::max(1, parser.value(step).toInt());
    o.passes = std::max(1, parser.value(passes).toInt());
    o.history = std::max(1, parser.value(history).toInt());
    o.chargesPerMonth = std::max(1, parser.value(charges).toInt());
    o.receivables = std::max(1, parser.value(receivables).toInt());
    o.only = parser.value(only);
    o.shots = parser.value(shots);
    // Saving an image does not create missing folders, so the folder is made beforehand.
    if (!o.shots.isEmpty())
        QDir().mkpath(o.shots);
    return o;
}

} // namespace

int main(int argc, char** argv)
{
    // The platform plugin is chosen when QGuiApplication is constructed, so this must be set
    // before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    // Rules already set in the environment win, so the program's logging can be turned on without
    // a rebuild.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "velmora.*=false");
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each list's line as soon as it is measured
    QGuiApplication app(argc, argv);
    // The style has to be chosen before any QML that imports Qt Quick Controls is loaded, which
    // happens in Bench's constructor.
    QQuickStyle::setStyle(S("Material"));
    const Options options = readOptions(app);
    test::freshRun();

    Bench bench;
    if (!bench.window) {
        std::fprintf(stderr, "bench_lists: the window could not be loaded\n");
        return 1;
    }
    std::printf("bench_lists: software renderer, 360 x 640, %d px a frame, %d pass(es); frame budget %.1f ms\n",
        options.step, options.passes, kFrameMs);
    // Without --only all three lists run; a name that matches none of them runs nothing and the
    // program still returns 0.
    const auto wanted = [&](const char* name) { return options.only.isEmpty() || options.only == QLatin1String(name); };
    if (wanted("history"))
        report(qPrintable(QStringLiteral("guard's history (%1 codes)").arg(options.history)),
            benchHistory(bench, options));
    if (wanted("statement"))
        report(qPrintable(QStringLiteral("statement (12 months x %1 charges)").arg(options.chargesPerMonth)),
            benchStatement(bench, options));
    if (wanted("receivables"))
        report(qPrintable(QStringLiteral("receivables (%1 accounts)").arg(options.receivables)),
            benchReceivables(bench, options));
    // The verdict is only printed: a list that is over budget does not change the exit code.
    return 0;
}
