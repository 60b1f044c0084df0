// From a visitor's QR picture coming into the guard's camera view to the ValidateAccessCode
// request leaving the client: how many camera frames and milliseconds it takes, with the
// file-fed camera and a loopback server, over 20 runs. Budget: one decoding interval (15 frames)
// plus one pass.

#include "LoopbackServer.h"
#include "QrPictures.h"
#include "RecordingSceneHost.h"
#include "TestEnvironment.h"

#include "platform/FileCameraFeed.h"
#include "security/AccessControlController.h"
#include "net/ServerConnect.h"
#include "state/AppDataConfig.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace velmora;

namespace {

constexpr int kRuns = 20;
constexpr int kFrameMs = 16; // a 60 Hz display
constexpr int kBudgetFrames = 15 + 1;


// The request leaves the client when ServerConnect builds it.
bool validationSent() { return ServerConnect::Instance()->connection.endpoint == QLatin1String("ValidateAccessCode"); }

struct Run {
    int frames = 0;
    double ms = 0;
};

// One run: the camera shows an empty scene, then the QR picture from the first counted frame on.
Run runOnce(const QImage& frame)
{
    test::freshRun();
    test::LoopbackServer server;
    server.hang();
    test::RecordingSceneHost host(QStringLiteral("AccessControl"));
    AppDataConfig::Instance()->UrlServer = server.baseUrl();
    test::logInAsGuard();
    FileCameraFeed camera(QList<QImage>{frame});
    AccessControlController screen;
    host.controller = &screen;
    screen.Start();
    screen.qrProController().setCamera(&camera);
    screen.Scan();

    Run run;
    QElapsedTimer clock;
    clock.start();
    while (run.frames < 600) {
        screen.ScanFrame();
        ++run.frames;
        if (validationSent())
            break;
        QTest::qWait(kFrameMs); // frames come at the display's pace; the worker decodes meanwhile
    }
    run.ms = double(clock.nsecsElapsed()) / 1e6;
    screen.qrProController().setCamera(nullptr);
    return run;
}

template <class T>
T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    const QImage frame = test::frameAround(test::qrPicture(QStringLiteral("K7M2QX"), 256));
    std::vector<int> frames;
    std::vector<double> ms;
    for (int i = 0; i < kRuns; ++i) {
        const Run run = runOnce(frame);
        frames.push_back(run.frames);
        ms.push_back(run.ms);
    }
    const int worst = *std::max_element(frames.begin(), frames.end());
    std::printf("QR in view to ValidateAccessCode sent, %d runs at %d ms a frame:\n", kRuns, kFrameMs);
    std::printf("  frames: median %d, worst %d (budget %d) %s\n", median(frames), worst, kBudgetFrames,
                worst <= kBudgetFrames ? "within budget" : "OVER BUDGET");
    std::printf("  time:   median %.1f ms, worst %.1f ms\n", median(ms), *std::max_element(ms.begin(), ms.end()));
    return 0;
}
