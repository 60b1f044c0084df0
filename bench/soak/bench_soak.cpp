// A guard's day at the station and a resident's week, compressed, in one client process with
// the app's window and views (offscreen), against the stand-in server on loopback. Reports the
// resident set, the heap, the live QObjects and the open file descriptors at the start, after
// each tenth of each part and at its end; the growth per tenth after the first (budget 2 MiB and
// no object or descriptor); the worst stall of the interface thread through the whole run
// (budget 50 ms) and the time of each write of the guard's queue, the notification centre and
// the preferences. Figures only: it fails only when the run cannot go on.
//
//   bench_soak [--scale F] [--rounds N]

#include "Gauges.h"
#include "GuardDay.h"
#include "WriteTimes.h"

#include "DevServer.h"
#include "FrameWatchdog.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "account/LoginController.h"
#include "account/LogoutController.h"
#include "app/Navigator.h"
#include "app/PictureProvider.h"
#include "app/PushBridge.h"
#include "app/Screens.h"
#include "net/ConnectionState.h"
#include "net/ServerConnect.h"
#include "platform/LoopbackPushService.h"
#include "platform/NativeDialogDesktop.h"
#include "platform/PhotoPickerDesktop.h"
#include "platform/ShareServiceDesktop.h"
#include "security/AccessControlController.h"
#include "security/AlertWatch.h"
#include "state/AppDataConfig.h"
#include "state/EncryptedPreferences.h"
#include "state/NotificationCentre.h"
#include "state/PushNotificationsHandler.h"
#include "state/SecureToken.h"
#include "state/Settings.h"
#include "time/Clock.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <functional>

using namespace velmora;
using namespace velmora::soak;

namespace {

const QString kGuard = QStringLiteral("caseta@velmora.test");
const QString kResident = QStringLiteral("residente@velmora.test");
constexpr qint64 kGrowthBudgetKiB = 2 * 1024;
constexpr qint64 kStallBudgetMs = 50;
// The injected clock's time on each screen of the resident's week: below the 30 s after which
// the client gives a request up.
constexpr qint64 kScreenMs = 10 * 1000;
constexpr int kFrameMs = 16;

struct Options {
    double scale = 1.0;
    int rounds = 100;
};

Options parse(const QCoreApplication& app)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("A day at the gate and a resident's week in one client."));
    p.addHelpOption();
    const QCommandLineOption scale(QStringLiteral("scale"),
        QStringLiteral("The share of the guard's day and of the rounds of screens to run (1)."), QStringLiteral("F"));
    const QCommandLineOption rounds(
        QStringLiteral("rounds"), QStringLiteral("Rounds of every screen at scale 1 (100)."), QStringLiteral("N"));
    const QCommandLineOption classes(QStringLiteral("classes"),
        QStringLiteral("Also list by class the objects made after each part's first tenth and alive at its end."));
    p.addOptions({ scale, rounds, classes });
    p.process(app);
    Options o;
    if (p.isSet(scale))
        o.scale = std::clamp(p.value(scale).toDouble(), 0.001, 1.0);
    if (p.isSet(rounds))
        o.rounds = std::max(1, p.value(rounds).toInt());
    return o;
}

int scaled(int count, double scale)
{
    return std::max(1, int(std::lround(count * scale)));
}

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// One part of the run, gauged at its start, after each tenth of its steps and at its end.
class Part {
public:
    Part(QString name, std::function<void()> settle, std::function<QString()> note = {})
        : m_name(std::move(name))
        , m_settle(std::move(settle))
        , m_note(std::move(note))
    {
    }

    bool run(int steps, const std::function<bool(int)>& step)
    {
        say(QStringLiteral("%1: %2 steps").arg(m_name).arg(steps));
        m_marks.append(gauge());
        say(QStringLiteral("  start     ") + describe(m_marks.last()) + noted());
        int tenth = 1;
        quint64 afterFirstTenth = 0;
        for (int i = 0; i < steps; ++i) {
            if (!step(i))
                return false;
            while (tenth <= 10 && i + 1 >= steps * tenth / 10) {
                m_marks.append(gauge());
                say(QStringLiteral("  tenth %1  ").arg(tenth, 2) + describe(m_marks.last()) + noted());
                if (tenth == 1)
                    afterFirstTenth = objectSerial();
                ++tenth;
            }
        }
        const QMap<QString, int> young = youngClasses(afterFirstTenth);
        for (auto it = young.cbegin(); it != young.cend(); ++it)
            say(QStringLiteral("  kept since the first tenth: %1 %2").arg(it.value(), 6).arg(it.key()));
        return true;
    }

    // The largest growth from one tenth to the next after the first, and whether it is in budget.
    bool report() const
    {
        qint64 rss = 0, heap = 0, objects = 0;
        int fds = 0;
        for (int i = 2; i < m_marks.size(); ++i) {
            rss = std::max(rss, m_marks[i].rssKiB - m_marks[i - 1].rssKiB);
            heap = std::max(heap, m_marks[i].heapKiB - m_marks[i - 1].heapKiB);
            objects = std::max(objects, m_marks[i].objects - m_marks[i - 1].objects);
            fds = std::max(fds, m_marks[i].descriptors - m_marks[i - 1].descriptors);
        }
        const Gauges& first = m_marks.value(1);
        const Gauges& last = m_marks.last();
        const bool within = rss <= kGrowthBudgetKiB && heap <= kGrowthBudgetKiB && objects <= 0 && fds <= 0;
        say(QStringLiteral("%1: worst growth per tenth after the first: rss %2 KiB, heap %3 KiB, objects %4, fds %5 "
                           "(budget 2048 KiB, 0, 0) %6")
                .arg(m_name)
                .arg(rss)
                .arg(heap)
                .arg(objects)
                .arg(fds)
                .arg(within ? QStringLiteral("within budget") : QStringLiteral("OVER BUDGET")));
        say(QStringLiteral("%1: from the first tenth to the end: rss %2 KiB, heap %3 KiB, objects %4, fds %5")
                .arg(m_name)
                .arg(last.rssKiB - first.rssKiB)
                .arg(last.heapKiB - first.heapKiB)
                .arg(last.objects - first.objects)
                .arg(last.descriptors - first.descriptors));
        return within;
    }

private:
    Gauges gauge() const
    {
        m_settle();
        return readGauges();
    }

    QString noted() const { return m_note ? QStringLiteral("  ") + m_note() : QString(); }

    QString m_name;
    std::function<void()> m_settle;
    std::function<QString()> m_note;
    QList<Gauges> m_marks;
};

// Logs the user in through the login screen, as a person does; the navigator goes on to the
// dashboard.
bool logIn(Navigator& navigator, const QString& user)
{
    if (AppDataConfig::Instance()->CurrentProfileUser) {
        LogoutController::Instance()->LogOutSession(); // opens the login on the next turn
        test::waitUntil([&] { return navigator.CurrentScene() == QLatin1String("Login"); }, 5000);
    }
    if (navigator.CurrentScene() != QLatin1String("Login"))
        navigator.OpenNow(QStringLiteral("Login"));
    auto* login = qobject_cast<LoginController*>(navigator.controller());
    if (!login)
        return false;
    login->LoginUser(user, test::demoPassword());
    if (test::waitUntil([&] { return navigator.CurrentScene() == QLatin1String("Dashboard"); }, 15000))
        return true;
    std::fprintf(stderr, "bench_soak: %s's login stays on %s: %s\n", qPrintable(user),
        qPrintable(navigator.CurrentScene()), qPrintable(navigator.controller()->alert().contentText()));
    return false;
}

// Opens the screen and lets it ask for what it shows.
bool openAndSettle(Navigator& navigator, const QString& name)
{
    navigator.OpenNow(name);
    ScreenController* screen = navigator.controller();
    QTest::qWait(kFrameMs); // a frame at least: its first requests are answered meanwhile
    return test::waitUntil(
        [&] { return !screen->loader().shown() && ServerConnect::Instance()->requestsInFlight() == 0; }, 10000);
}

} // namespace

int main(int argc, char* argv[])
{
    countObjects();
    const bool classes = std::any_of(argv, argv + argc, [](const char* a) { return qstrcmp(a, "--classes") == 0; });
    if (classes)
        trackObjects();
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("velmora"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QLoggingCategory::setFilterRules(qEnvironmentVariableIsSet("SOAK_VERBOSE")
            ? QStringLiteral("velmora.*.info=true")
            : QStringLiteral("velmora.*.info=false"));
    const Options options = parse(app);
    if (test::DevServer::program().isEmpty())
        qputenv("VELMORA_DEVSERVER",
            (QCoreApplication::applicationDirPath() + QStringLiteral("/velmora-devserver")).toUtf8());

    QTemporaryDir dir;
    test::DevServer server(dir.filePath(QStringLiteral("soak.sqlite")));
    if (!server.start(test::serverOnSharedToday())) {
        std::fprintf(stderr, "bench_soak: the stand-in server did not start\n");
        return 1;
    }
    // The client as it runs on a phone: its preferences and files on disk, in a folder of this run.
    test::freshRun();
    installPreferenceStore(nullptr);
    AppDataConfig::Instance()->UrlServer = server.apiUrl();
    Clock::useManualTime(QDateTime(test::sharedToday(), QTime(7, 0)));

    const auto pushService = LoopbackPushService::KeptIn(preferencesFolder(), server.baseUrl(), 5000);
    pushService->SetTokenSource([] { return SecureToken::getToken(); });
    PushNotificationsHandler::setService(pushService.get());
    DesktopPhotoPicker photoPicker;
    test::CameraDouble camera; // the guard's photos, installed in place of the desktop's picker
    DesktopShareService shareService;
    ShareService::install(&shareService);
    DesktopNativeDialog nativeDialog;
    NativeDialog::install(&nativeDialog);
    PushBridge pushBridge(pushService.get());

    int code = 0;
    {
        Navigator navigator(builtScreens());
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        engine.addImageProvider(QStringLiteral("velmora"), new PictureProvider);
        QQmlContext* context = engine.rootContext();
        context->setContextProperty(QStringLiteral("navigator"), &navigator);
        context->setContextProperty(QStringLiteral("push"), &pushBridge);
        context->setContextProperty(QStringLiteral("alertWatch"), AlertWatch::Instance());
        context->setContextProperty(QStringLiteral("notificationCentre"), NotificationCentre::Instance());
        context->setContextProperty(QStringLiteral("photoPicker"), &photoPicker);
        context->setContextProperty(QStringLiteral("shareSheet"), &shareService);
        context->setContextProperty(QStringLiteral("nativeDialog"), &nativeDialog);
        context->setContextProperty(QStringLiteral("connectionState"), ConnectionState::Instance());
        engine.load(QUrl(QStringLiteral("qrc:/Velmora/Main.qml")));
        if (engine.rootObjects().isEmpty()) {
            std::fprintf(stderr, "bench_soak: the window could not be loaded\n");
            return 1;
        }

        // Before each reading: what is already let go (objects deleted later, the views' script
        // garbage) is gone, so that what is left is what the client keeps.
        const auto settle = [&engine] {
            engine.collectGarbage();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        WriteTimes writes;
        test::FrameWatchdog watchdog;
        const DayPlan plan { scaled(2000, options.scale), scaled(200, options.scale), scaled(50, options.scale) };
        GuardDay day(server, plan, writes, watchdog);
        QString error;
        if (!logIn(navigator, kResident) || !day.prepare(&error) || !logIn(navigator, kGuard)) {
            std::fprintf(
                stderr, "bench_soak: %s\n", qPrintable(error.isEmpty() ? QStringLiteral("a login failed") : error));
            return 1;
        }
        say(QStringLiteral("A guard's day: %1 validations (%2 of them for entries), %2 entries and exits, %3 alerts")
                .arg(plan.validations)
                .arg(plan.entries)
                .arg(plan.alerts));
        navigator.OpenNow(QStringLiteral("AccessControl"));
        auto* station = qobject_cast<AccessControlController*>(navigator.controller());
        watchdog.restart();
        // The history holds the day's codes, one row (a view state and its widgets) each: it grows
        // with the visits of the day, as it should, and its size is shown beside the figures.
        Part guard(QStringLiteral("guard's day"), settle,
            [station] { return QStringLiteral("history rows %1").arg(station->history().count()); });
        bool ok = guard.run(day.acts(), [&](int i) {
            if (i % 25 == 0)
                writes.time(QStringLiteral("preferences: one value written"), [] {
                    EncryptedPreferences::Write(QStringLiteral("soak.lastAct"), Clock::now().toString(Qt::ISODate));
                });
            return day.act(i, *station, &error);
        });

        const QList<ScreenEntry> screens = navigator.screens();
        const int rounds = scaled(options.rounds, options.scale);
        Part resident(QStringLiteral("resident's week"), settle);
        if (ok) {
            watchdog.beginOwnWork(); // the change of user is no part of either
            ok = logIn(navigator, kResident);
            watchdog.endOwnWork();
            say(QStringLiteral("A resident's week: every one of %1 screens opened and closed %2 times in turn")
                    .arg(screens.size())
                    .arg(rounds));
        }
        if (ok) {
            // A step is a round of every screen, so that each reading is taken on the same one.
            ok = resident.run(rounds, [&](int) {
                for (const ScreenEntry& entry : screens) {
                    if (entry.name == QLatin1String("Login") || entry.name == QLatin1String("TokenRegister")
                        || entry.name == QLatin1String("Register"))
                        continue; // the screens of a person logged out
                    Clock::advance(kScreenMs);
                    if (!openAndSettle(navigator, entry.name))
                        say(QStringLiteral("  %1 did not settle").arg(entry.name));
                }
                return true;
            });
        }
        if (!ok) {
            std::fprintf(
                stderr, "bench_soak: %s\n", qPrintable(error.isEmpty() ? QStringLiteral("a login failed") : error));
            code = 1;
        } else {
            guard.report();
            resident.report();
            say(QStringLiteral("worst stall of the interface thread: %1 ms (budget %2 ms, scaled by the machine's "
                               "slowness %3: %4 ms) %5; worst gap in wall-clock time %6 ms")
                    .arg(watchdog.worstStallMs())
                    .arg(kStallBudgetMs)
                    .arg(test::FrameWatchdog::slowness(), 0, 'f', 2)
                    .arg(kStallBudgetMs * test::FrameWatchdog::slowness(), 0, 'f', 0)
                    .arg(watchdog.worstStallMs() <= kStallBudgetMs * test::FrameWatchdog::slowness()
                            ? QStringLiteral("within budget")
                            : QStringLiteral("OVER BUDGET"))
                    .arg(watchdog.worstGapMs()));
            say(QStringLiteral("writes on the interface thread:"));
            for (const QString& line : writes.report())
                say(QStringLiteral("  ") + line);
        }
        navigator.OpenNow(QStringLiteral("Login"));
    }
    PushNotificationsHandler::setService(nullptr);
    ShareService::install(nullptr);
    NativeDialog::install(nullptr);
    return code;
}
