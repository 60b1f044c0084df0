// From a visitor's QR picture in the guard's camera view to the ValidateAccessCode request
// leaving the client: how many camera frames and milliseconds it takes, with the file-fed camera
// and a loopback server. Two cases: the code is in view from the camera's first frame (20 runs;
// budget: the request leaves after that frame's pass, before the next frame), and the code enters
// the view later, on each of the frames 2 to 16 in turn (budget: the same, for the worst).

#include "LoopbackServer.h"
#include "QrPictures.h"
#include "RecordingSceneHost.h"
#include "TestEnvironment.h"

#include "net/ServerConnect.h"
#include "platform/FileCameraFeed.h"
#include "security/AccessControlController.h"
#include "state/AppDataConfig.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace velmora;

namespace {

constexpr int kRuns = 20;
constexpr int kFrameMs = 16; // a 60 Hz display
constexpr int kLastEntering = 16;
constexpr int kInViewBudget = 1; // the request leaves during the first frame's pass, before the second
constexpr int kEnteringBudget = 1; // every frame that comes while no pass runs is read

// The request leaves the client when ServerConnect builds it.
bool validationSent()
{
    return ServerConnect::Instance()->connection.endpoint == QLatin1String("ValidateAccessCode");
}

struct Run {
    int readOn = 0; // frames shown with the code in view, up to the one whose pass read it
    int shown = 0; // frames shown with the code in view until the request left
    double ms = 0; // from the first of them to the request
};

// Runs the event loop for one frame's time; it wakes on every event, so the end of a pass on the
// worker is handled when it comes.
void waitOneFrame()
{
    QEventLoop loop;
    QTimer::singleShot(kFrameMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// One run: the camera shows `empty` until frame `entering` (1 = the first frame after the scan
// starts), then `code`.
std::optional<Run> runOnce(const QImage& empty, const QImage& code, int entering)
{
    test::freshRun();
    test::LoopbackServer server;
    server.hang();
    test::RecordingSceneHost host(QStringLiteral("AccessControl"));
    AppDataConfig::Instance()->UrlServer = server.baseUrl();
    test::logInAsGuard();
    FileCameraFeed camera(entering > 1 ? QList<QImage> { empty, code } : QList<QImage> { code });
    AccessControlController screen;
    host.controller = &screen;
    screen.Start();
    screen.qrProController().setCamera(&camera);

    int frame = 0;
    int sampledFrame = 0; // the frame of the latest pass
    QElapsedTimer inView;
    std::optional<Run> run;
    // Connected after the screen's own handler, so the request is built when this runs.
    QObject::connect(&screen.qrProController(), &QRProController::onQRScanFinished, [&] {
        if (validationSent() && inView.isValid())
            run = Run { sampledFrame - entering + 1, frame - entering + 1, double(inView.nsecsElapsed()) / 1e6 };
    });
    screen.Scan();
    while (!run && frame < 600) {
        if (++frame == entering) {
            if (entering > 1)
                camera.advance();
            inView.start();
        }
        const int passes = screen.qrProController().decodePasses();
        screen.ScanFrame();
        if (screen.qrProController().decodePasses() > passes)
            sampledFrame = frame;
        waitOneFrame(); // frames come at the display's pace; the worker decodes meanwhile
    }
    screen.qrProController().setCamera(nullptr);
    return run;
}

template <class T> T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class T> T worst(const std::vector<T>& v)
{
    return *std::max_element(v.begin(), v.end());
}

struct Runs {
    std::vector<int> readOn, shown;
    std::vector<double> ms;
    void add(const Run& run)
    {
        readOn.push_back(run.readOn);
        shown.push_back(run.shown);
        ms.push_back(run.ms);
    }
};

// The budget holds for the median of the frames until the request, or for the worst of them.
void report(const char* what, const Runs& runs, int budget, bool onWorst)
{
    const int measured = onWorst ? worst(runs.shown) : median(runs.shown);
    std::printf("%s, %d runs at %d ms a frame:\n", what, int(runs.ms.size()), kFrameMs);
    std::printf("  frames in view until the request:  median %d, worst %d (budget %d for the %s) %s\n",
        median(runs.shown), worst(runs.shown), budget, onWorst ? "worst" : "median",
        measured <= budget ? "within budget" : "OVER BUDGET");
    std::printf("  frames in view up to the one read: median %d, worst %d\n", median(runs.readOn), worst(runs.readOn));
    std::printf("  time in view until the request:    median %.1f ms, min %.1f ms, worst %.1f ms\n", median(runs.ms),
        *std::min_element(runs.ms.begin(), runs.ms.end()), worst(runs.ms));
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("velmora.*.info=false"));
    const QImage code = test::frameAround(test::qrPicture(QStringLiteral("K7M2QX"), 256));
    QImage empty(code.size(), QImage::Format_RGB32);
    empty.fill(Qt::white);

    Runs inView;
    for (int i = 0; i < kRuns; ++i) {
        const std::optional<Run> run = runOnce(empty, code, 1);
        if (!run) {
            std::fprintf(stderr, "the code in view was never validated\n");
            return 1;
        }
        inView.add(*run);
    }
    report("QR in view from the camera's first frame to ValidateAccessCode sent", inView, kInViewBudget, false);

    Runs entering;
    for (int frame = 2; frame <= kLastEntering; ++frame) {
        const std::optional<Run> run = runOnce(empty, code, frame);
        if (!run) {
            std::fprintf(stderr, "the code entering on frame %d was never validated\n", frame);
            return 1;
        }
        entering.add(*run);
    }
    report("QR entering the view on frames 2 to 16 to ValidateAccessCode sent", entering, kEnteringBudget, true);
    return 0;
}
