// Every push a user receives is kept, newest first, in that user's own file: a restart finds the
// list again, only the newest 200 stay, each is read or unread, and tapping one opens the screen
// it names as its banner does. The dashboard's bell opens the list.

#include "RecordingSceneHost.h"
#include "TestEnvironment.h"
#include "text/DisplayText.h"

#include "home/DashboardController.h"
#include "state/AppDataConfig.h"
#include "state/NotificationCentre.h"
#include "state/PushNotificationsHandler.h"
#include "state/Settings.h"
#include "time/Clock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// The number goes into both title and body, so a test can tell which push ended up at which place
// in the list.
PushNotification aPush(int n, const QVariantMap& data = {})
{
    return { QStringLiteral("Aviso %1").arg(n), QStringLiteral("Texto %1").arg(n), data };
}

// Two minutes before the new year in UTC. Entries dated up to 205 s later therefore cross
// midnight, the last at 00:01:25 on 1 January 2027.
const QDateTime kStart(QDate(2026, 12, 31), QTime(23, 58), Qt::UTC);

} // namespace

// Covers the store on its own, working on a file the test names, and then the centre, which picks
// the file of the logged-in user and is fed by the push handler.
class TestNotificationCentre : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // The settings are shared by the whole process, so the earlier directory is remembered here
    // and put back in cleanup().
    QString m_previousConfigDir;

    QString file() const { return m_dir->filePath(QStringLiteral("kept.json")); }
    NotificationCentre& centre() { return *NotificationCentre::Instance(); }

private slots:
    // The settings point to the temporary directory before anyone logs in, so that the centre
    // reads and writes user 5's file there and not in the real configuration directory.
    void init()
    {
        freshRun();
        m_dir = std::make_unique<QTemporaryDir>();
        m_previousConfigDir = Settings::current().configDir;
        Settings::current().configDir = m_dir->path();
        Clock::useManualTime(kStart);
        logInAs(5, 21, {});
    }
    // The settings must stop pointing to the temporary directory before it goes, because
    // QTemporaryDir deletes its folder when it is destroyed.
    void cleanup()
    {
        Settings::current().configDir = m_previousConfigDir;
        Clock::useSystemTime();
        m_dir.reset();
    }

    // The inner block ends the first store, so the second can know the list only from the file.
    // That stands in for a restart of the app.
    void theListIsKeptAcrossARestart()
    {
        {
            NotificationStore store(file());
            store.Add(aPush(1, { { QStringLiteral("TypeNotification"), QStringLiteral("sos") } }), kStart);
            store.Add(aPush(2), kStart.addSecs(90));
            // Index 1 is the older push, "Aviso 1", because the newest stands at index 0.
            store.MarkRead(1);
        }
        // The file holds personal messages, so its permissions must give access to its owner
        // alone.
        QVERIFY(isOwnerOnly(file()));
        const NotificationStore again(file());
        QCOMPARE(again.entries().size(), 2);
        const KeptNotification& newest = again.entries().at(0);
        QCOMPARE(newest.push.title, QStringLiteral("Aviso 2"));
        QCOMPARE(newest.receivedUtc, kStart.addSecs(90));
        QVERIFY(!newest.read);
        const KeptNotification& oldest = again.entries().at(1);
        QCOMPARE(oldest.push.body, QStringLiteral("Texto 1"));
        QCOMPARE(
            oldest.push.additionalData.value(QStringLiteral("TypeNotification")).toString(), QStringLiteral("sos"));
        QVERIFY(oldest.read);
        QCOMPARE(again.unread(), 1);
    }

    // With a limit of 200, 205 pushes are received. "Aviso 205" must come first and 205 - 200 + 1
    // = 6 last, both in memory and after reading the file again.
    void onlyTheNewestAreKept()
    {
        const int received = NotificationStore::kKept + 5;
        {
            NotificationStore store(file());
            for (int n = 1; n <= received; ++n)
                store.Add(aPush(n), kStart.addSecs(n));
            QCOMPARE(store.entries().size(), NotificationStore::kKept);
        }
        const NotificationStore again(file());
        QCOMPARE(again.entries().size(), NotificationStore::kKept);
        QCOMPARE(again.entries().first().push.title, QStringLiteral("Aviso %1").arg(received));
        QCOMPARE(
            again.entries().last().push.title, QStringLiteral("Aviso %1").arg(received - NotificationStore::kKept + 1));
    }

    // Three ways for the content to be unusable: no JSON, valid JSON of the wrong kind, and a list
    // that breaks off in the middle of an entry.
    void aDamagedFileStartsAnEmptyList_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not JSON") << QByteArray("{{{ nope");
        QTest::newRow("an object, not a list") << QByteArray("{\"title\":\"x\"}");
        QTest::newRow("cut in the middle") << QByteArray("[{\"title\":\"Aviso\",\"bo");
    }
    void aDamagedFileStartsAnEmptyList()
    {
        QFETCH(QByteArray, content);
        QFile damaged(file());
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(content);
        damaged.close();
        NotificationStore store(file());
        QVERIFY(store.entries().isEmpty());
        // A damaged file must not block later pushes: this one replaces the content, and a fresh
        // store then finds exactly one entry.
        store.Add(aPush(1), kStart);
        QCOMPARE(NotificationStore(file()).entries().size(), 1);
    }

    // The centre follows the current user. User 8 starts with an empty list, and the push received
    // then must not appear when user 5 comes back.
    void everyPushReceivedIsKeptForItsUser()
    {
        PushNotificationsHandler::Instance()->HandleNotificationReceived(aPush(1));
        QCOMPARE(centre().unread(), 1);
        const QVariantMap shown = centre().entries().first().toMap();
        QCOMPARE(shown.value(QStringLiteral("title")).toString(), QStringLiteral("Aviso 1"));
        // The time is kept in UTC and shown in local time, so the expected text is converted the
        // same way and holds in any time zone.
        QCOMPARE(shown.value(QStringLiteral("time")).toString(), display::DateTime(kStart.toLocalTime()));
        QCOMPARE(shown.value(QStringLiteral("read")).toBool(), false);
        QVERIFY(QFile::exists(NotificationCentre::FileFor(5)));

        // Another user on this phone sees only their own.
        logInAs(8, 30, {});
        QVERIFY(centre().entries().isEmpty());
        PushNotificationsHandler::Instance()->HandleNotificationReceived(aPush(2));
        logInAs(5, 21, {});
        QCOMPARE(centre().entries().size(), 1);
        QCOMPARE(
            centre().entries().first().toMap().value(QStringLiteral("title")).toString(), QStringLiteral("Aviso 1"));

        // Nobody logged in: nothing is kept.
        AppDataConfig::Instance()->CurrentProfileUser.reset();
        PushNotificationsHandler::Instance()->HandleNotificationReceived(aPush(3));
        QVERIFY(centre().entries().isEmpty());
    }

    // The screen is named either by the kind of notification or directly by "LoadScene". The names
    // can differ: "payment" leads to the "Payments" scene. The access codes also set a section for
    // the screen to open.
    void tappingOneOpensItsScreen_data()
    {
        QTest::addColumn<QVariantMap>("data");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("section");
        QTest::newRow("an SOS") << QVariantMap { { "TypeNotification", "sos" } } << "sos"
                                << "";
        QTest::newRow("a neighbour-watch alert") << QVariantMap { { "TypeNotification", "Vigilant" } } << "Vigilant"
                                                 << "";
        QTest::newRow("a payment") << QVariantMap { { "TypeNotification", "payment" } } << "Payments"
                                   << "";
        QTest::newRow("the access codes") << QVariantMap { { "LoadScene", "AccessControl" } } << "AccessControl"
                                          << "ViewCodes";
        QTest::newRow("a notice that names no screen") << QVariantMap {} << ""
                                                       << "";
    }
    void tappingOneOpensItsScreen()
    {
        QFETCH(QVariantMap, data);
        QFETCH(QString, screen);
        QFETCH(QString, section);
        RecordingSceneHost host(QStringLiteral("Dashboard"));
        PushNotificationsHandler::Instance()->HandleNotificationReceived(aPush(1, data));
        PushNotificationsHandler::Instance()->HandleNotificationReceived(aPush(2));
        QCOMPARE(centre().unread(), 2);

        // There are two unread entries, and the one that is not on top is opened, so marking the
        // wrong entry would show. It becomes read even in the row that opens no screen.
        centre().Open(1); // the older one
        QCOMPARE(host.opened, screen.isEmpty() ? QStringList() : QStringList { screen });
        QCOMPARE(AppDataConfig::Instance()->InternalSection, section);
        QCOMPARE(centre().unread(), 1);
        QVERIFY(centre().entries().at(1).toMap().value(QStringLiteral("read")).toBool());
        QVERIFY(!centre().entries().at(0).toMap().value(QStringLiteral("read")).toBool());
    }

    // The banner hands over the push itself, not its place in the list, so the centre has to find
    // the matching entry. A newer push lies on top to show that the match is not simply the first
    // one.
    void tappingItsBannerMarksItRead()
    {
        RecordingSceneHost host(QStringLiteral("Dashboard"));
        const PushNotification push = aPush(1, { { QStringLiteral("TypeNotification"), QStringLiteral("payment") } });
        PushNotificationsHandler::Instance()->HandleNotificationReceived(push);
        PushNotificationsHandler::Instance()->HandleNotificationReceived(aPush(2));
        PushNotificationsHandler::Instance()->HandleNotificationOpened(push);
        QCOMPARE(host.opened, QStringList { QStringLiteral("Payments") });
        QCOMPARE(centre().unread(), 1);
        QVERIFY(centre().entries().at(1).toMap().value(QStringLiteral("read")).toBool());
    }

    // The list is a panel of the dashboard, not a scene of its own. Return() must close it and go
    // back to the "Main" section.
    void theBellOpensTheListAndBackClosesIt()
    {
        RecordingSceneHost host(QStringLiteral("Dashboard"));
        DashboardController dashboard;
        host.controller = &dashboard;
        QVERIFY(!dashboard.ui(QStringLiteral("pnlNotifications")).shown());
        dashboard.ShowNotifications();
        QVERIFY(dashboard.ui(QStringLiteral("pnlNotifications")).shown());
        dashboard.Return();
        QVERIFY(!dashboard.ui(QStringLiteral("pnlNotifications")).shown());
        QCOMPARE(dashboard.currentSection(), QStringLiteral("Main"));
    }
};

QTEST_MAIN(TestNotificationCentre)
#include "tst_notification_centre.moc"
