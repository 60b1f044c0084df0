#include "account/LogoutController.h"
#include "app/DesktopPushRelay.h"
#include "app/FirstFrame.h"
#include "app/Navigator.h"
#include "app/PictureProvider.h"
#include "app/PushBridge.h"
#include "app/Screens.h"
#include "crypto/PreferenceCipher.h"
#include "net/ConnectionState.h"
#include "platform/DesktopNotifierDBus.h"
#include "platform/DesktopSocialSignIn.h"
#include "platform/LoopbackPushService.h"
#include "platform/NativeDialogDesktop.h"
#include "platform/PhotoPickerDesktop.h"
#include "platform/PositioningBackend.h"
#include "platform/ScreenCaptureWindow.h"
#include "platform/ShareServiceDesktop.h"
#include "security/AlertWatch.h"
#include "sharing/ExternalAddress.h"
#include "state/AppDataConfig.h"
#include "state/EncryptedPreferences.h"
#include "state/NotificationCentre.h"
#include "state/PushNotificationsHandler.h"
#include "state/SecureToken.h"
#include "state/SessionEvents.h"
#include "state/Settings.h"
#include "state/Singleton.h"
#include "text/DisplayText.h"
#include "text/QtTranslations.h"
#include "time/LocalZone.h"
#include "tours/Tour.h"
#include "ui/ThemeMode.h"

#include <QCommandLineParser>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QtQml/qqml.h>

#include <cstdio>
#include <memory>
#include <thread>

using namespace velmora;

namespace {

int fail(const QString& message, int code)
{
    std::fprintf(stderr, "velmora: %s\n", qPrintable(message));
    return code;
}

// The views have no variants by file selector: the selector the engine sets up on its first load
// would look for one at every address it resolves from then on (resource look-ups in every
// folder), time that the screens' first frames wait for.
void dropFileSelectors(QQmlEngine& engine)
{
    for (QQmlAbstractUrlInterceptor* interceptor : engine.urlInterceptors())
        engine.removeUrlInterceptor(interceptor);
}

// The preferences' cipher loads OpenSSL's providers the first time it runs. Whether they can be
// loaded at all is checked once the window has drawn its first frame, so that the check (a
// library and a configuration file read) does not delay it; without them the client stops.
void checkCipherAfterFirstFrame(QQuickWindow* window)
{
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    QString error;
                    if (!PreferenceCipher::LoadProviders(&error))
                        QCoreApplication::exit(fail(error, 1));
                },
                Qt::QueuedConnection);
        },
        Qt::SingleShotConnection);
}

// Qt's Spanish words (its dialogs' buttons) are read once the window has drawn its first frame:
// the login's first frame shows none of them, and the two catalogues read add some 200 KiB to
// the memory it is measured with. The file dialog and the like are made long after.
void installQtSpanishAfterFirstFrame(QQuickWindow* window)
{
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            QMetaObject::invokeMethod(
                qApp, [] { installQtSpanish(*qApp); }, Qt::QueuedConnection);
        },
        Qt::SingleShotConnection);
}

// Reading the system's fonts (the font configuration files and the list of faces) is the
// largest piece of work of the first frame that needs none of the rest, and it would wait for
// the first text the login lays out, on the interface thread, after the views are loaded. Read
// on a thread of its own from the start, it runs while the interface thread waits for the QML
// engine's loader; the font database is shared and locked, so the first text then finds it
// read, or waits for the read already under way. Joined when main ends.
std::jthread readFontsAhead()
{
    return std::jthread([] { (void)QFontDatabase::families(); });
}

} // namespace

int main(int argc, char* argv[])
{
    ReadLocalZoneOnce();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("velmora"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Velmora"));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Velmora, the client of gated neighbour associations."));
    parser.addHelpOption();
    Settings::addOptions(parser);
    const QCommandLineOption selfTest(
        QStringLiteral("self-test"), QStringLiteral("Open every screen offscreen and fail on any QML warning."));
    const QCommandLineOption tour(QStringLiteral("screenshot-tour"),
        QStringLiteral("Render every screen with demo data to PNG files in the folder."), QStringLiteral("folder"));
    QCommandLineOption firstFrame(
        QStringLiteral("bench-first-frame"), QStringLiteral("Quit after the login screen's first frame."));
    firstFrame.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(selfTest);
    parser.addOption(tour);
    parser.addOption(firstFrame);
    parser.process(app);

    QString error;
    if (!Settings::current().applyOptions(parser, &error))
        return fail(error, 2);
    const std::jthread fontsRead = readFontsAhead();
    const bool checksRun = parser.isSet(selfTest) || parser.isSet(tour);
    if (checksRun && !PreferenceCipher::LoadProviders(&error))
        return fail(error, 1);
    if (checksRun)
        installQtSpanish(app); // the checks read every text as a user sees it

    AppDataConfig::Instance();
    const auto pushService
        = LoopbackPushService::KeptIn(preferencesFolder(), QUrl(Settings::current().serverUrl), 5000);
    pushService->SetTokenSource([] { return SecureToken::getToken(); });
    PushNotificationsHandler::setService(pushService.get());
    DesktopPhotoPicker photoPicker;
    PhotoPicker::install(&photoPicker);
    PluginLocationService locationService;
    LocationService::install(&locationService);
    DesktopShareService shareService;
    ShareService::install(&shareService);
    DesktopNativeDialog nativeDialog;
    NativeDialog::install(&nativeDialog);
    PushBridge pushBridge(pushService.get());
    DBusDesktopNotifier desktopNotifier;
    // No network manager is made before the first frame: each sign-in makes its own at its
    // first use.
    const Settings& settings = Settings::current();
    DesktopFacebookSignIn facebook(
        { QUrl(settings.facebookAuthorizeUrl), QUrl(settings.facebookTokenUrl), settings.facebookClientId,
            QStringLiteral("public_profile,email,user_birthday") },
        settings.facebookGraphUrl, nullptr, &ExternalAddress::OpenWebPage);
    FacebookSignIn::install(&facebook);
    DesktopAppleSignIn apple({ QUrl(settings.appleAuthorizeUrl), QUrl(settings.appleTokenUrl), settings.appleClientId,
                                 QStringLiteral("name email") },
        QUrl(settings.appleProfileUrl), nullptr, &ExternalAddress::OpenWebPage);
    AppleSignIn::install(&apple);

    SessionEvents::Instance()->installLogOut([] { LogoutController::Instance()->LogOutSession(); });

    int code = 0;
    {
        Navigator navigator(builtScreens());
        DisplayFormat displayFormat; // outlives the engine that reads it
        qmlRegisterSingletonInstance("Velmora", 1, 0, "Format", &displayFormat);
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        engine.addImageProvider(QStringLiteral("velmora"), new PictureProvider);
        engine.rootContext()->setContextProperty(QStringLiteral("navigator"), &navigator);
        engine.rootContext()->setContextProperty(QStringLiteral("push"), &pushBridge);
        engine.rootContext()->setContextProperty(QStringLiteral("alertWatch"), AlertWatch::Instance());
        engine.rootContext()->setContextProperty(QStringLiteral("notificationCentre"), NotificationCentre::Instance());
        engine.rootContext()->setContextProperty(QStringLiteral("photoPicker"), &photoPicker);
        engine.rootContext()->setContextProperty(QStringLiteral("shareSheet"), &shareService);
        engine.rootContext()->setContextProperty(QStringLiteral("nativeDialog"), &nativeDialog);
        engine.rootContext()->setContextProperty(QStringLiteral("connectionState"), ConnectionState::Instance());
        engine.rootContext()->setContextProperty(QStringLiteral("themeMode"), ThemeMode::Instance());
        if (parser.isSet(selfTest))
            CountQmlWarnings();
        engine.load(QUrl(QStringLiteral("qrc:/Velmora/Main.qml")));
        if (engine.rootObjects().isEmpty())
            return fail(QStringLiteral("the window could not be loaded"), 1);
        dropFileSelectors(engine);
        WindowScreenCapture screenCapture(qobject_cast<QQuickWindow*>(engine.rootObjects().first()));
        ScreenCapture::install(&screenCapture);

        if (parser.isSet(selfTest)) {
            code = runSelfTest(engine, navigator);
        } else if (parser.isSet(tour)) {
            code = runScreenshotTour(engine, navigator, parser.value(tour));
        } else {
            auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
            if (parser.isSet(firstFrame))
                quitAfterFirstFrame(window);
            checkCipherAfterFirstFrame(window);
            installQtSpanishAfterFirstFrame(window);
            QObject::connect(window, &QQuickWindow::frameSwapped, ThemeMode::Instance(), &ThemeMode::watchSystem,
                Qt::SingleShotConnection);
            const DesktopPushRelay desktopPush(pushService.get(), &desktopNotifier, window);
            navigator.OpenNow(QStringLiteral("Login"));
            code = app.exec();
        }
    }
    PushNotificationsHandler::setService(nullptr);
    LocationService::install(nullptr);
    ShareService::install(nullptr);
    NativeDialog::install(nullptr);
    SingletonRegistry::destroyAll();
    FacebookSignIn::install(nullptr);
    AppleSignIn::install(nullptr);
    return code;
}
