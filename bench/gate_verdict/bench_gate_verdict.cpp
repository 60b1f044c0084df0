// From a visitor's code entering the guard's camera view to the frame that draws the verdict:
// the camera's pictures at 60 frames a second, the scan's decoding passes, ValidateAccessCode
// against the stand-in server on loopback, and the guard station's real view drawn in a 360 x 640
// offscreen window with the software renderer. Each run slides a code made by a resident into the
// view from its right edge, frame by frame, and holds it there; it counts frames from the first
// one that holds the whole code in the square the scan reads (1: the verdict is drawn at the end
// of that very frame). Budget: the worst run within 3 frames.

#include "DevServer.h"
#include "GateScenes.h"
#include "RecordingSceneHost.h"
#include "TestEnvironment.h"

#include "account/LoginController.h"
#include "account/LogoutController.h"
#include "app/PictureProvider.h"
#include "platform/FileCameraFeed.h"
#include "security/AccessControlController.h"
#include "state/AppDataConfig.h"
#include "ui/Widget.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace velmora;

namespace {

constexpr double kFrameMs = 1000.0 / 60;
constexpr int kRuns = 30;
constexpr int kBudgetFrames = 3;
constexpr int kMostFrames = 120; // two seconds: a run that takes longer failed
// The band's colours, as the guard station sets them.
const QColor kAllowedBand(0x2e, 0x7d, 0x32);
const QColor kRefusedBand(0xc6, 0x28, 0x28);
const QString kResident = QStringLiteral("residente@velmora.test");
const QString kGuard = QStringLiteral("caseta@velmora.test");

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

// The camera's pictures of one run: the gate without a code for `before` frames, then the code
// coming in from the right: cut by the frame's edge, then by the edge of the square the scan
// reads (twice), then whole inside it, where it stays.
struct Feed {
    QList<QImage> frames;
    int firstWhole = 0; // the index of the first frame that holds the whole code
};

Feed enteringCode(const QString& code, int before)
{
    Feed feed;
    const QImage empty = test::gateScene();
    for (int i = 0; i < before; ++i)
        feed.frames.append(empty);
    for (const int x : { 660, 480, 300, 120 }) {
        test::CodeShot shot;
        shot.offset = QPoint(x, 0);
        feed.frames.append(test::shotOf(code, shot));
    }
    feed.firstWhole = int(feed.frames.size()) - 1;
    return feed;
}

bool logIn(test::RecordingSceneHost& host, const QString& user)
{
    if (AppDataConfig::Instance()->CurrentProfileUser)
        LogoutController::Instance()->LogOutSession();
    LoginController login;
    const qsizetype before = host.opened.size();
    login.LoginUser(user, test::demoPassword());
    return test::waitUntil(
        [&] { return host.opened.size() > before && host.opened.last() == QStringLiteral("Dashboard"); }, 30000);
}

// A personal code the logged-in resident makes through the client, as the app does.
QString makeCode(test::RecordingSceneHost& host)
{
    AccessControlController resident;
    host.controller = &resident;
    resident.Start();
    resident.ui(QStringLiteral("tglPersonal")).setChecked(true);
    resident.SelectAccess();
    resident.ui(QStringLiteral("txtDescription")).setText(QStringLiteral("Visita de prueba"));
    resident.GetAccessCodeHandled();
    test::waitUntil([&] { return !resident.currentCode.isEmpty(); }, 10000);
    host.controller = nullptr;
    return resident.currentCode;
}

// Runs the event loop until `endMs` on the run's clock: the worker's pass ends and the server's
// answer comes in meanwhile, each handled as it arrives.
void runEventsUntil(const QElapsedTimer& clock, double endMs)
{
    const double left = endMs - double(clock.nsecsElapsed()) / 1e6;
    if (left >= 1) {
        QEventLoop loop;
        QTimer::singleShot(int(left), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QCoreApplication::processEvents();
}

// Frames counted from the first that holds the whole code; 1 is that frame.
struct Run {
    QImage picture; // the frame that shows the verdict
    int read = 0; // the frame whose scan reported the code
    int drawn = 0; // the frame whose picture shows the verdict
    double shownMs = 0; // from the start of the first frame that holds the whole code to the verdict set
    double ms = 0; // from the same moment to the picture that shows it
    bool allowed = false;
    QString verdict;
};

// The guard station on its own screen controller, its view in the window.
class Station {
public:
    Station(QQmlEngine& engine, QQuickWindow& window, test::RecordingSceneHost& host)
        : m_host(host)
    {
        host.controller = &m_screen;
        m_screen.Start();
        auto* context = new QQmlContext(&engine, &m_screen);
        context->setContextProperty(QStringLiteral("theScreen"), &m_screen);
        QQmlComponent component(&engine);
        component.setData(
            "import QtQuick\nimport Velmora\nGuardStation { width: 360; height: 640; controller: theScreen }",
            QUrl(QStringLiteral("qrc:/bench_gate_verdict.qml")));
        m_view.reset(qobject_cast<QQuickItem*>(component.create(context)));
        if (!m_view) {
            std::fprintf(stderr, "bench_gate_verdict: %s\n", qPrintable(component.errorString()));
            return;
        }
        m_view->setParentItem(window.contentItem());
        // The bench's own frames deliver the camera's pictures, one scan loop each.
        if (auto* tick = m_view->findChild<QObject*>(QStringLiteral("cameraFrameTick")))
            tick->setProperty("interval", 1000000);
    }
    ~Station() { m_host.controller = nullptr; }

    bool ready() const { return bool(m_view); }
    AccessControlController& screen() { return m_screen; }

private:
    test::RecordingSceneHost& m_host;
    AccessControlController m_screen;
    std::unique_ptr<QQuickItem> m_view;
};

// One run, frame by frame at 60 fps on the wall clock: at a frame's start the camera delivers its
// next picture and the scan loop runs once; the rest of the frame goes to the event loop; at its
// end the window is drawn (polish, sync and render: a grab).
std::optional<Run> runOnce(QQuickWindow& window, Station& station, const Feed& feed)
{
    FileCameraFeed camera(feed.frames);
    AccessControlController& screen = station.screen();
    screen.qrProController().setCamera(&camera);
    int scannedAt = 0;
    int frame = 0;
    QObject::connect(&screen.qrProController(), &QRProController::onQRScanFinished, &window,
        [&] { scannedAt = scannedAt ? scannedAt : frame; });
    QElapsedTimer clock;
    double shownAtMs = 0;
    Widget& verdict = screen.ui(QStringLiteral("pnlVerdict"));
    QObject::connect(&verdict, &Widget::changed, &window, [&] {
        if (verdict.shown() && shownAtMs == 0)
            shownAtMs = double(clock.nsecsElapsed()) / 1e6;
    });
    (void)window.grabWindow();
    screen.Scan();

    std::optional<Run> run;
    clock.start();
    for (frame = 1; frame <= kMostFrames && !run; ++frame) {
        if (frame > 1 && camera.frameIndex() < camera.frameCount() - 1)
            camera.advance();
        screen.ScanFrame();
        runEventsUntil(clock, frame * kFrameMs);
        const QImage picture = window.grabWindow();
        const QColor band = picture.pixelColor(4, 4);
        if (band == kAllowedBand || band == kRefusedBand) {
            const double wholeMs = feed.firstWhole * kFrameMs;
            run = Run { picture, scannedAt - feed.firstWhole, frame - feed.firstWhole, shownAtMs - wholeMs,
                double(clock.nsecsElapsed()) / 1e6 - wholeMs, band == kAllowedBand,
                screen.panel(QStringLiteral("pnlVerdict"))(QStringLiteral("lblVerdict")).text() };
        }
    }
    QObject::disconnect(&screen.qrProController(), nullptr, &window, nullptr);
    QObject::disconnect(&verdict, nullptr, &window, nullptr);
    screen.qrProController().setCamera(nullptr);
    return run;
}

template <class T> T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Runs {
    std::vector<int> read, drawn;
    std::vector<double> shownMs, ms;
    void add(const Run& run)
    {
        shownMs.push_back(run.shownMs);
        read.push_back(run.read);
        drawn.push_back(run.drawn);
        ms.push_back(run.ms);
    }
};

void report(const Runs& runs)
{
    const int worst = *std::max_element(runs.drawn.begin(), runs.drawn.end());
    std::printf("%d runs at 60 fps (%.1f ms a frame), frames from the first that holds the whole code:\n",
        int(runs.drawn.size()), kFrameMs);
    std::printf("  to the verdict drawn: median %d, worst %d (budget %d for the worst) %s\n", median(runs.drawn), worst,
        kBudgetFrames, worst <= kBudgetFrames ? "within budget" : "OVER BUDGET");
    std::printf("  to the code read:     median %d, worst %d\n", median(runs.read),
        *std::max_element(runs.read.begin(), runs.read.end()));
    std::printf("  time to the verdict set:   median %.1f ms, min %.1f ms, worst %.1f ms\n", median(runs.shownMs),
        *std::min_element(runs.shownMs.begin(), runs.shownMs.end()),
        *std::max_element(runs.shownMs.begin(), runs.shownMs.end()));
    std::printf("  time to the verdict drawn: median %.1f ms, min %.1f ms, worst %.1f ms\n", median(runs.ms),
        *std::min_element(runs.ms.begin(), runs.ms.end()), *std::max_element(runs.ms.begin(), runs.ms.end()));
    std::printf("  runs by frames to the verdict:");
    for (int frames = *std::min_element(runs.drawn.begin(), runs.drawn.end()); frames <= worst; ++frames)
        std::printf(" %d: %d", frames, int(std::count(runs.drawn.begin(), runs.drawn.end(), frames)));
    std::printf("\n");
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("velmora.*=false"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // [runs] [picture]: the number of counted runs, and where to save the frame of the last verdict.
    const int runs = argc > 1 ? std::max(QByteArray(argv[1]).toInt(), 1) : kRuns;
    const QString shot = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    std::printf("bench_gate_verdict: load average %s at the start\n", qPrintable(loadAverage()));

    // The stand-in server beside the bench, unless the environment names another.
    if (qEnvironmentVariableIsEmpty("VELMORA_DEVSERVER"))
        qputenv(
            "VELMORA_DEVSERVER", QFile::encodeName(app.applicationDirPath() + QStringLiteral("/velmora-devserver")));
    test::freshRun();
    QTemporaryDir folder;
    test::DevServer server(folder.filePath(QStringLiteral("gate.sqlite")));
    if (!server.start()) {
        std::fprintf(stderr, "bench_gate_verdict: the stand-in server did not start\n");
        return 1;
    }
    AppDataConfig::Instance()->UrlServer = server.apiUrl();
    test::RecordingSceneHost host(QStringLiteral("Login"));

    // One code a run and one for the first, cold run, which is not counted.
    if (!logIn(host, kResident)) {
        std::fprintf(stderr, "bench_gate_verdict: the resident could not log in\n");
        return 1;
    }
    QStringList codes;
    for (int i = 0; i <= runs; ++i) {
        codes << makeCode(host);
        if (codes.last().isEmpty()) {
            std::fprintf(stderr, "bench_gate_verdict: the resident's code %d was not made\n", i + 1);
            return 1;
        }
    }
    if (!logIn(host, kGuard)) {
        std::fprintf(stderr, "bench_gate_verdict: the guard could not log in\n");
        return 1;
    }

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.addImageProvider(QStringLiteral("velmora"), new PictureProvider);
    QQuickWindow window;
    window.resize(360, 640);
    window.show();

    Runs counted;
    for (int i = 0; i <= runs; ++i) {
        Station station(engine, window, host);
        if (!station.ready())
            return 1;
        const std::optional<Run> run = runOnce(window, station, enteringCode(codes.at(i), 3 + i % 15));
        if (!run) {
            std::fprintf(stderr, "bench_gate_verdict: run %d drew no verdict within %d frames\n", i, kMostFrames);
            return 1;
        }
        if (!run->allowed) {
            std::fprintf(stderr, "bench_gate_verdict: run %d: the code was refused: %s\n", i, qPrintable(run->verdict));
            return 1;
        }
        if (i == 0)
            std::printf(
                "cold run (not counted): code read on frame %d, verdict drawn on frame %d\n", run->read, run->drawn);
        else
            counted.add(*run);
        if (i == runs && !shot.isEmpty())
            run->picture.save(shot);
    }
    report(counted);
    std::printf("bench_gate_verdict: load average %s at the end\n", qPrintable(loadAverage()));
    return 0;
}
