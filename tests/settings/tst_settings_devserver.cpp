// The settings screen against the real stand-in server: the profile code it shows is one the
// guard station admits, also the day after the login handed back an old one; and the support
// page it opens (the web site's address and "Support") exists and draws its texts as text.

#include "AddressOpenerDouble.h"
#include "DevServer.h"
#include "RecordingSceneHost.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "account/LoginController.h"
#include "settings/ConfigurationController.h"
#include "state/AppDataConfig.h"
#include "state/Settings.h"
#include "time/Clock.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace velmora;
using namespace velmora::test;

using demo::kGuard;
using demo::kResident;

class TestSettingsDevServer : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<DevServer> server;

    void freshClientRun()
    {
        freshRun();
        AppDataConfig::Instance()->UrlServer = server->apiUrl();
    }

    // Logs in as the client does; the login's answer is what the screens then work on.
    void logInAs(const QString& user)
    {
        RecordingSceneHost host(QStringLiteral("Login"));
        LoginController login;
        login.LoginUser(user, demoPassword());
        QVERIFY(waitUntil([&] { return !host.opened.isEmpty(); }));
        QVERIFY(AppDataConfig::Instance()->CurrentProfileUser && AppDataConfig::Instance()->CurrentProperty);
    }

    // The code the settings screen shows once it settles, with the time it has left.
    std::pair<QString, QString> codeOnTheSettings()
    {
        ConfigurationController screen;
        screen.Start();
        screen.ViewProfileCode();
        waitUntil(
            [&] { return !screen.loader().shown() && !screen.ui(QStringLiteral("lblProfileCode")).text().isEmpty(); });
        return { screen.ui(QStringLiteral("lblProfileCode")).text(),
            screen.ui(QStringLiteral("lblProfileCodeTime")).text() };
    }

    // What the guard station answers for a typed code: the envelope's message.
    QString guardVerdict(const QString& code)
    {
        const auto login = postAs(*server, QString(), QStringLiteral("LoginUser"),
            Fields { { QStringLiteral("user"), kGuard }, { QStringLiteral("password"), demoPassword() } });
        if (!login || !login->IsSuccess())
            return QStringLiteral("<no guard>");
        const auto guard = login->Decode<ProfileUserNeighbor>(QStringLiteral("Profile"));
        const auto gate = login->Decode<NeighborProperty>(QStringLiteral("LastProperty"));
        if (!guard || !gate)
            return QStringLiteral("<no guard>");
        const auto answer = postAs(*server, kGuard, QStringLiteral("ValidateAccessCode"),
            Fields { { QStringLiteral("idUser"), QString::number(guard->Id) },
                { QStringLiteral("PropertyId"), QString::number(gate->Id) }, { QStringLiteral("AccessCode"), code } });
        return answer ? answer->Message : QStringLiteral("<no answer>");
    }

private slots:
    void initTestCase()
    {
        server = std::make_unique<DevServer>(dir.filePath(QStringLiteral("settings.sqlite")));
        QVERIFY(server->start());
        // Markup in a text the support page draws.
        QVERIFY(executeSql(server->dbPath(),
            "UPDATE associations SET city = '<b>Zapopan</b> & <script>alert(1)</script>' WHERE name = 'Residencial Las "
            "Palmas'"));
    }
    void cleanup() { Clock::useSystemTime(); }

    void theProfileCodeShownIsOneTheGuardAdmits()
    {
        freshClientRun();
        logInAs(kResident);
        const auto [first, firstLeft] = codeOnTheSettings();
        QVERIFY(!first.isEmpty());
        QVERIFY2(
            firstLeft.startsWith(QStringLiteral("04:")) || firstLeft == QStringLiteral("05:00"), qPrintable(firstLeft));
        QCOMPARE(guardVerdict(first), QStringLiteral("IsNeighbor"));

        // A day later the login hands back that code, which the guard station now refuses.
        const auto restart = qScopeGuard([&] { QVERIFY(server->start()); });
        QVERIFY(server->start({ QStringLiteral("--today"), QDate::currentDate().addDays(1).toString(Qt::ISODate) }));
        QCOMPARE(guardVerdict(first), QStringLiteral("Expired"));
        freshClientRun();
        Clock::useManualTime(QDateTime::currentDateTimeUtc().addDays(1));
        logInAs(kResident);
        QCOMPARE(AppDataConfig::Instance()->CurrentProfileUser->AccessCode, first);
        const auto [second, secondLeft] = codeOnTheSettings();
        QVERIFY(!second.isEmpty());
        QVERIFY(second != first);
        QVERIFY(!secondLeft.isEmpty());
        QCOMPARE(guardVerdict(second), QStringLiteral("IsNeighbor"));
    }

    void theSupportPageTheSettingsOpenExists()
    {
        freshClientRun();
        const QString web = Settings::current().webUrl;
        const auto restore = qScopeGuard([&] { Settings::current().webUrl = web; });
        Settings::current().webUrl = server->baseUrl().toString() + QLatin1Char('/');
        logInAs(kResident);
        RecordingAddressOpener opener;
        {
            ConfigurationController screen;
            screen.Start();
            screen.Support();
        }
        QCOMPARE(opener.opened.size(), 1);
        const QUrl address = opener.opened.at(0);
        QCOMPARE(address.path(), QStringLiteral("/Support"));

        const HttpAnswer page = httpGet(address);
        QCOMPARE(page.status, 200);
        QCOMPARE(page.contentType, QByteArray("text/html; charset=utf-8"));
        const QString html = QString::fromUtf8(page.body);
        QVERIFY(html.contains(QStringLiteral("<title>Soporte Velmora</title>")));
        QVERIFY(html.contains(QStringLiteral("¿Olvidaste tu contraseña?")));
        QVERIFY(html.contains(QStringLiteral("Residencial Las Palmas")));
        QVERIFY(
            html.contains(QStringLiteral("&lt;b&gt;Zapopan&lt;/b&gt; &amp; &lt;script&gt;alert(1)&lt;/script&gt;")));
        QVERIFY(!html.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
        QVERIFY(!html.contains(QStringLiteral("<b>")));
    }

    // Debian's Chromium, headless, reads the page as a browser does: the association's markup
    // stays text, and the page builds no element beyond its own.
    void aRealBrowserDrawsTheSupportPage()
    {
        const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        if (chromium.isEmpty())
            QSKIP("chromium is not installed");
        QTemporaryDir profile;
        QProcess browser;
        // The browser keeps the machine's own clock: a calendar moved for the tests makes it spin.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : { "LD_PRELOAD", "FAKETIME", "FAKETIME_DONT_FAKE_MONOTONIC" })
            environment.remove(QString::fromLatin1(name));
        browser.setProcessEnvironment(environment);
        QStringList arguments { QStringLiteral("--headless"), QStringLiteral("--disable-gpu"),
            QStringLiteral("--no-first-run"), QStringLiteral("--disable-background-networking"),
            QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
            QStringLiteral("--user-data-dir=") + profile.path(), QStringLiteral("--dump-dom"),
            server->baseUrl().toString() + QStringLiteral("/Support") };
        // Chromium starts as root only without its sandbox; anyone else keeps it.
        if (::geteuid() == 0)
            arguments.prepend(QStringLiteral("--no-sandbox"));
        browser.start(chromium, arguments);
        QVERIFY(browser.waitForFinished(60000));
        const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
        QVERIFY2(dom.contains(QStringLiteral("<title>Soporte Velmora</title>")), qPrintable(dom.left(300)));
        QVERIFY(dom.contains(QStringLiteral("&lt;b&gt;Zapopan&lt;/b&gt;")));
        QVERIFY(!dom.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
        QVERIFY(!dom.contains(QStringLiteral("<b>")));
    }
};

QTEST_GUILESS_MAIN(TestSettingsDevServer)
#include "tst_settings_devserver.moc"
