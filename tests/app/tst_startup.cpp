// What the client loads before the login's first frame: none of the libraries the login does
// not use (their plug-ins load them on first use), none of the other screens' views or hidden
// panels. And the positioning plug-in loading on the first position request, the barcode plug-in
// on the first code picture.

#include "app/FirstFrame.h"
#include "platform/BarcodeBackend.h"
#include "platform/LocationService.h"
#include "platform/PositioningBackend.h"
#include "qr/QRProController.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;

namespace {

// A first start of the client, offscreen, its preferences in `config`, its server unreachable.
QProcessEnvironment clientEnvironment(const QString& config)
{
    // Starts from the test's own environment, so the client keeps the search paths it needs; the
    // inserts below replace values of the same name.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("VELMORA_SERVER_URL"), QStringLiteral("http://127.0.0.1:9/api/Mobile/"));
    return env;
}

// Names are compared by their beginning because a mapped library carries a version after ".so".
// The ".so" in the prefix matters: "libQt6Quick.so" matches "libQt6Quick.so.6" but not
// "libQt6QuickControls2.so.6".
bool anyStartsWith(const QStringList& names, const QString& prefix)
{
    for (const QString& name : names) {
        if (name.startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace

// initTestCase() runs the client once, and the two table tests only read what it kept. The plug-in
// tests at the end load libraries into the test process itself and first check that they are
// absent, so no earlier test here may load them.
class TestStartup : public QObject {
    Q_OBJECT

    QStringList m_libraries;
    // The client's whole error output, searched as plain text for the address of a view.
    QString m_importTrace;

private slots:
    // One start of the client to the login's first frame, with the QML imports traced.
    void initTestCase()
    {
        // The list of mapped libraries depends on this file. A skip in initTestCase() skips all
        // the tests of the class.
        if (!QFile::exists(QStringLiteral("/proc/self/maps")))
            QSKIP("no /proc on this system");
        QTemporaryDir config;
        QProcessEnvironment env = clientEnvironment(config.path());
        // Makes the QML engine write the imports and files it resolves to the error output, which
        // is read below.
        env.insert(QStringLiteral("QML_IMPORT_TRACE"), QStringLiteral("1"));
        QProcess client;
        client.setProcessEnvironment(env);
        client.start(QStringLiteral(VELMORA_CLIENT), { QStringLiteral("--bench-first-frame") });
        // False if the client could not start or is still running after a minute. The exit code
        // means something only once this has passed.
        QVERIFY(client.waitForFinished(60000));
        QCOMPARE(client.exitCode(), 0);
        const QString output = QString::fromLocal8Bit(client.readAllStandardOutput());
        const qsizetype at = output.indexOf(QStringLiteral("first-frame libraries="));
        QVERIFY(at >= 0);
        // Takes what follows the first "=", cuts it at the end of the line and splits it at the
        // commas: "first-frame libraries=liba.so,libb.so" gives the two names. `at` is checked
        // first because mid(-1) would return the whole output.
        m_libraries = output.mid(at)
                          .section(QLatin1Char('='), 1)
                          .section(QLatin1Char('\n'), 0, 0)
                          .split(QLatin1Char(','), Qt::SkipEmptyParts);
        // With an empty list every "not mapped" row would pass without proving anything.
        QVERIFY(anyStartsWith(m_libraries, QStringLiteral("libQt6Quick.so"))); // the list is real
        m_importTrace = QString::fromLocal8Bit(client.readAllStandardError());
        // The same guard for the trace: without a view known to load, an empty trace would satisfy
        // all the "not loaded" rows.
        QVERIFY(m_importTrace.contains(QStringLiteral("qrc:/Velmora/Main.qml")));
    }

    void librariesMappedAtTheFirstFrame_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<bool>("mapped");
        // The one library expected to be there; the other rows must find nothing.
        QTest::newRow("Qt Quick Controls") << "libQt6QuickControls2.so" << true;
        QTest::newRow("Qt Multimedia") << "libQt6Multimedia.so" << false;
        QTest::newRow("Qt Quick Layouts") << "libQt6QuickLayouts.so" << false;
        QTest::newRow("Qt Positioning") << "libQt6Positioning.so" << false;
        QTest::newRow("Qt Network Authorization") << "libQt6NetworkAuth.so" << false;
        QTest::newRow("OpenSSL's libcrypto") << "libcrypto.so" << false;
        QTest::newRow("the multimedia plug-in") << "libvelmora_multimedia.so" << false;
        QTest::newRow("the positioning plug-in") << "libvelmora_positioning.so" << false;
        QTest::newRow("the sign-in plug-in") << "libvelmora_signin.so" << false;
        QTest::newRow("ZXing") << "libZXing.so" << false;
        QTest::newRow("the barcode plug-in") << "libvelmora_barcodes.so" << false;
    }
    void librariesMappedAtTheFirstFrame()
    {
        QFETCH(QString, library);
        QFETCH(bool, mapped);
        QCOMPARE(anyStartsWith(m_libraries, library), mapped);
    }

    void viewsLoadedForTheFirstFrame_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("the login") << "qrc:/Velmora/account/Login.qml" << true;
        QTest::newRow("the login's buttons") << "qrc:/Velmora/ActionButton.qml" << true;
        QTest::newRow("another screen") << "qrc:/Velmora/home/Dashboard.qml" << false;
        QTest::newRow("the hidden alert") << "qrc:/Velmora/AlertPanel.qml" << false;
        QTest::newRow("the hidden busy overlay") << "qrc:/Velmora/LoaderOverlay.qml" << false;
        // This view comes from the Material style and not from the client's own resources, so only
        // the end of its path is given. The search is for a substring, so that is enough.
        QTest::newRow("the busy indicator") << "/Material/BusyIndicator.qml" << false;
        QTest::newRow("a dialog not asked for") << "qrc:/Velmora/ShareSheet.qml" << false;
        QTest::newRow("the offline bar, while the server answers") << "qrc:/Velmora/OfflineBar.qml" << false;
        QTest::newRow("the guard's alert banner") << "qrc:/Velmora/AlertBanner.qml" << false;
        QTest::newRow("the login's new password form") << "qrc:/Velmora/LoginNewPassword.qml" << false;
        QTest::newRow("the login's forgotten-password sheet") << "qrc:/Velmora/LoginForgotPassword.qml" << false;
    }
    void viewsLoadedForTheFirstFrame()
    {
        QFETCH(QString, view);
        QFETCH(bool, loaded);
        QCOMPARE(m_importTrace.contains(view), loaded);
    }

    // The loader looks for the client's libraries in the system's folders only: never in the
    // working directory, where a library left there would be loaded.
    void librariesAreNotLookedForInTheWorkingDirectory()
    {
        // The working directory is a fresh, empty folder separate from the preferences, so nothing
        // in it can affect the start. Both folders are deleted when the test ends, after the
        // client has finished.
        QTemporaryDir config, workingDirectory;
        QProcessEnvironment env = clientEnvironment(config.path());
        // Makes the dynamic loader write each path it tries to the error output, on a line with
        // "trying file=".
        env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
        QProcess client;
        client.setProcessEnvironment(env);
        client.setWorkingDirectory(workingDirectory.path());
        client.start(QStringLiteral(VELMORA_CLIENT), { QStringLiteral("--bench-first-frame") });
        QVERIFY(client.waitForFinished(60000));
        QCOMPARE(client.exitCode(), 0);
        const QStringList tried = QString::fromLocal8Bit(client.readAllStandardError())
                                      .split(QLatin1Char('\n'))
                                      .filter(QStringLiteral("trying file="));
        QVERIFY(!tried.isEmpty()); // the loader's trace is there
        // A path that starts with "/" does not depend on the working directory. "trying
        // file=/usr/lib/liba.so" passes, while "trying file=./liba.so" or a bare name would fail
        // and be printed.
        for (const QString& line : tried)
            QVERIFY2(line.section(QStringLiteral("trying file="), 1).startsWith(QLatin1Char('/')), qPrintable(line));
    }

    void positioningLoadsOnTheFirstPositionRequest()
    {
        // Latitude, then longitude. Set before Start(), which is expected to have this position
        // ready as its first fix.
        qputenv("VELMORA_POSITION", "19.4326,-99.1332");
        PluginLocationService service;
        QVERIFY(!service.loaded());
        // Looks at the test process itself, so this program must not be linked with Qt
        // Positioning, or the library would be mapped from the beginning.
        QVERIFY(!anyStartsWith(mappedLibraries(), QStringLiteral("libQt6Positioning.so")));
        QCOMPARE(service.status(), LocationService::Status::Stopped);

        // Loading, starting and the first fix are all complete when Start() returns; the checks
        // below run without the event loop.
        service.Start();
        QVERIFY(service.loaded());
        QVERIFY(anyStartsWith(mappedLibraries(), QStringLiteral("libQt6Positioning.so")));
        QCOMPARE(service.status(), LocationService::Status::Running);
        QCOMPARE(service.lastFix().latitude, 19.4326);
        QCOMPARE(service.lastFix().longitude, -99.1332);
        // Stopping also drops the last position, so an old fix is not taken for a current one.
        service.Stop();
        QCOMPARE(service.status(), LocationService::Status::Stopped);
        QVERIFY(!service.lastFix().valid);
        // Removes the setting again, so that tests run later in this process do not inherit it.
        qunsetenv("VELMORA_POSITION");
    }

    void barcodesLoadOnTheFirstCodePicture()
    {
        // Checked before the controller exists, so that the load can be put down to the steps
        // below.
        QVERIFY(!BarcodesLoaded());
        QVERIFY(!anyStartsWith(mappedLibraries(), QStringLiteral("libZXing.so")));
        QRProController qr;
        qr.enableEncoding = true;
        qr.Open();
        // Attached before Encode(), because the signal comes during that call: one emission is
        // expected straight after it, with no wait.
        QSignalSpy finished(&qr, &QRProController::onQREncodeFinished);
        QCOMPARE(qr.Encode(QStringLiteral("K7Q2ZX")), 0);
        QCOMPARE(finished.count(), 1);
        // The picture is the signal's first argument. Its size shows that a real image was made,
        // not an empty one.
        QCOMPARE(finished.at(0).at(0).value<QImage>().size(), QSize(512, 512));
        QVERIFY(BarcodesLoaded());
        QVERIFY(anyStartsWith(mappedLibraries(), QStringLiteral("libZXing.so")));
    }
};

// A QCoreApplication is enough: the client draws its frame in a process of its own, and a QImage
// needs no display.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
