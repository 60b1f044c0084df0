// The guard station hears every alert on whatever screen is open: a new SOS or neighbour-watch
// alert, learnt by the watch's own polling or at once by its push, sounds the alarm and raises a
// red banner that stays until the guard taps it or the alert is attended; muting quiets that
// alert only, and a resident's push stays quiet.

#include "AlertScreenFixture.h"

#include "security/AlertWatch.h"
#include "state/PushNotificationsHandler.h"

#include <QtTest>

using namespace velmora;
using namespace velmora::test;
using namespace velmora::test::alerts;

namespace {

PushNotification alertPush(const QString& kind)
{
    return { kind == QLatin1String("sos") ? QStringLiteral("S.O.S") : QStringLiteral("Vecino vigilante"),
        QStringLiteral("Robo en Casa club"), { { QStringLiteral("TypeNotification"), kind } } };
}

} // namespace

class TestAlertWatch : public AlertScreenFixture {
    Q_OBJECT

    // What the server holds active, by kind.
    QList<VigilantAlert> m_sos;
    QList<VigilantAlert> m_watch;

    AlertWatch& watch() { return *AlertWatch::Instance(); }

    void serveActiveAlerts()
    {
        server->replyBy("GetActiveAlert", [this](const CapturedRequest& request) {
            if (request.field(QStringLiteral("AssociationId")) != QString::number(kAssociation))
                return alertsAnswer({});
            return alertsAnswer(request.field(QStringLiteral("Type")) == AlertType::Sos ? m_sos : m_watch);
        });
        server->replyTo("GetDashboardPropertyNeighbor", 200, success());
    }

    // The guard on the dashboard, the watch started and its first answers in.
    void guardOnTheDashboard()
    {
        logIn(true);
        host = std::make_unique<RecordingSceneHost>(QStringLiteral("Dashboard"));
        watch().Watch();
        WAIT_COMPARE(count("GetActiveAlert"), 2);
        waitUntil([] { return false; }, 50);
    }

    // The next round of the watch's polling, on the injected clock.
    void nextPoll()
    {
        const int before = count("GetActiveAlert");
        Clock::advance(AlertWatch::kPollMs);
        WAIT_COMPARE(count("GetActiveAlert"), before + 2);
        waitUntil([] { return false; }, 50);
    }

private slots:
    void init()
    {
        setUp();
        Clock::useManualTime(QDateTime(QDate(2026, 12, 23), QTime(14, 0)));
        m_sos.clear();
        m_watch.clear();
        serveActiveAlerts();
    }
    void cleanup() { tearDown(); }

    void anAlertSoundsOnTheDashboard_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("byPush");
        QTest::addColumn<QString>("title");
        QTest::newRow("an SOS found by polling") << AlertType::Sos << false << "S.O.S";
        QTest::newRow("an SOS announced by push") << AlertType::Sos << true << "S.O.S";
        QTest::newRow("a neighbour-watch alert found by polling")
            << AlertType::NeighbourWatch << false << "Vecino vigilante";
        QTest::newRow("a neighbour-watch alert announced by push")
            << AlertType::NeighbourWatch << true << "Vecino vigilante";
    }
    void anAlertSoundsOnTheDashboard()
    {
        QFETCH(QString, kind);
        QFETCH(bool, byPush);
        QFETCH(QString, title);
        guardOnTheDashboard();
        QVERIFY(!alarm->playing);
        QVERIFY(!watch().bannerShown());
        const int countersAsked = count("GetDashboardPropertyNeighbor");

        (kind == AlertType::Sos ? m_sos : m_watch).append(anAlert(40, kNeighbour, kind, QStringLiteral("Robo")));
        if (byPush) {
            const PushNotification push
                = alertPush(kind == AlertType::Sos ? QStringLiteral("sos") : QStringLiteral("Vigilant"));
            QVERIFY(watch().claims({ { QStringLiteral("additionalData"), push.additionalData } }));
            PushNotificationsHandler::Instance()->HandleNotificationReceived(push);
            WAIT_VERIFY(alarm->playing); // no waiting for the next round
        } else {
            nextPoll();
        }
        QVERIFY(alarm->playing);
        QVERIFY(watch().bannerShown());
        QCOMPARE(watch().bannerTitle(), title);
        QCOMPARE(watch().bannerText(), QStringLiteral("Robo en Casa club"));
        QCOMPARE(host->opened, QStringList()); // the guard stays where they were
        // The dashboard's badges are asked for again at once.
        WAIT_COMPARE(count("GetDashboardPropertyNeighbor"), countersAsked + 1);
    }

    void aPushSoundsEvenWhenTheListCannotBeFetched()
    {
        guardOnTheDashboard();
        server->replyTo("GetActiveAlert", 503, QByteArray());
        const int before = count("GetActiveAlert");
        PushNotificationsHandler::Instance()->HandleNotificationReceived(alertPush(QStringLiteral("sos")));
        QVERIFY(alarm->playing); // at once, before any answer
        WAIT_COMPARE(count("GetActiveAlert"), before + 2);
        waitUntil([] { return false; }, 50);
        QVERIFY(alarm->playing);
        QCOMPARE(watch().bannerTitle(), QStringLiteral("S.O.S"));
        QCOMPARE(watch().bannerText(), QStringLiteral("Robo en Casa club"));

        // Muted before the list came: the alert it stood for stays muted once it is known.
        watch().MuteBanner();
        QVERIFY(!alarm->playing);
        m_sos.append(anAlert(40, kNeighbour, AlertType::Sos, QStringLiteral("Robo")));
        serveActiveAlerts();
        nextPoll();
        QVERIFY(!alarm->playing);
        QVERIFY(watch().IsMuted(40));
        QCOMPARE(watch().alerts().size(), 1);
        QVERIFY(watch().bannerShown());
    }

    void mutingOneAlertLeavesTheNextSounding()
    {
        guardOnTheDashboard();
        m_sos.append(anAlert(40, kNeighbour, AlertType::Sos, QStringLiteral("Robo")));
        nextPoll();
        QVERIFY(alarm->playing);

        watch().MuteBanner();
        QVERIFY(!alarm->playing);
        QVERIFY(watch().bannerShown()); // muted, still waiting for the guard
        QVERIFY(watch().bannerMuted());
        nextPoll();
        QVERIFY(!alarm->playing); // the muted alert stays quiet

        m_watch.append(anAlert(41, kNeighbour, AlertType::NeighbourWatch, QStringLiteral("Incendio")));
        nextPoll();
        QVERIFY(alarm->playing);
        QCOMPARE(watch().bannerTitle(), QStringLiteral("Vecino vigilante"));
        QVERIFY(!watch().bannerMuted());
        QCOMPARE(watch().othersWaiting(), 1);
        QVERIFY(watch().IsMuted(40));
        QVERIFY(!watch().IsMuted(41));
    }

    void theBannerStaysUntilTappedOrAttended_data()
    {
        QTest::addColumn<bool>("tapped");
        QTest::newRow("tapped: it opens the alert") << true;
        QTest::newRow("attended elsewhere") << false;
    }
    void theBannerStaysUntilTappedOrAttended()
    {
        QFETCH(bool, tapped);
        guardOnTheDashboard();
        m_sos.append(anAlert(40, kNeighbour, AlertType::Sos, QStringLiteral("Robo")));
        nextPoll();
        // Minutes go by: it does not vanish by itself.
        for (int round = 0; round < 3; ++round)
            nextPoll();
        QVERIFY(watch().bannerShown());

        if (tapped) {
            watch().OpenBanner();
            QCOMPARE(host->opened, QStringList { QStringLiteral("sos") });
            QVERIFY(!watch().bannerShown());
            QVERIFY(alarm->playing); // opened is not attended: the alert still sounds
        } else {
            m_sos.clear();
            nextPoll();
            QVERIFY(!watch().bannerShown());
            QVERIFY(!alarm->playing);
            QCOMPARE(host->opened, QStringList());
        }
    }

    void leavingTheAlertScreenKeepsAnUnmutedAlertSounding()
    {
        guardOnTheDashboard();
        m_sos.append(anAlert(40, kNeighbour, AlertType::Sos, QStringLiteral("Robo")));
        m_watch.append(anAlert(41, kNeighbour, AlertType::NeighbourWatch, QStringLiteral("Incendio")));
        nextPoll();
        watch().OpenBanner(); // the neighbour-watch alert, the newest

        auto screen = open<sosController>(m_sos);
        QVERIFY(alarm->playing);
        QVERIFY(screen->alarmPlaying());
        screen.reset(); // back to the dashboard, nothing muted
        QVERIFY(alarm->playing);

        screen = open<sosController>(m_sos);
        // The guard silences the SOS screen's alarm: the SOS is muted, the other alert sounds on.
        screen->ui(QStringLiteral("tglSound")).setChecked(false);
        screen->SoundAlert();
        QVERIFY(watch().IsMuted(40));
        QVERIFY(!watch().IsMuted(41));
        QVERIFY(alarm->playing);
        screen.reset(); // back to the dashboard
        QVERIFY(alarm->playing);
    }

    void anAlertMutedByItsBannerStaysQuietOnItsScreen()
    {
        guardOnTheDashboard();
        m_sos.append(anAlert(40, kNeighbour, AlertType::Sos, QStringLiteral("Robo")));
        nextPoll();
        watch().MuteBanner();
        watch().OpenBanner();
        auto screen = open<sosController>(m_sos);
        QVERIFY(screen->ui(QStringLiteral("pnlAlarm")).shown()); // still shown as active
        QVERIFY(!alarm->playing);
        QVERIFY(!screen->ui(QStringLiteral("tglSound")).checked());
    }

    void aResidentsAlertPushStaysQuiet()
    {
        logIn(false);
        watch().Watch();
        QVERIFY(!watch().watching());
        m_sos.append(anAlert(40, kNeighbour, AlertType::Sos, QStringLiteral("Robo")));
        const PushNotification push = alertPush(QStringLiteral("sos"));
        QVERIFY(!watch().claims({ { QStringLiteral("additionalData"), push.additionalData } }));
        PushNotificationsHandler::Instance()->HandleNotificationReceived(push);
        Clock::advance(AlertWatch::kPollMs);
        waitUntil([] { return false; }, 100);
        QCOMPARE(count("GetActiveAlert"), 0);
        QCOMPARE(alarm->starts, 0);
        QVERIFY(!watch().bannerShown());
    }

    void theStationOfAnotherAssociationStartsAfresh()
    {
        guardOnTheDashboard();
        m_sos.append(anAlert(40, kNeighbour, AlertType::Sos, QStringLiteral("Robo")));
        nextPoll();
        QVERIFY(alarm->playing);

        // The guard selects the gate of another association: its dashboard opens.
        AssociationNeighbor other;
        other.Id = kAssociation + 1;
        AppDataConfig::Instance()->CurrentProperty->Assocation = other;
        const int before = count("GetActiveAlert");
        watch().Watch();
        QVERIFY(!alarm->playing);
        QVERIFY(!watch().bannerShown());
        WAIT_COMPARE(count("GetActiveAlert"), before + 2);
        QCOMPARE(server->requests().last().field(QStringLiteral("AssociationId")), QString::number(other.Id));
        waitUntil([] { return false; }, 50);
        QVERIFY(!alarm->playing);
    }

    void aLogoutSilencesTheStation()
    {
        guardOnTheDashboard();
        m_sos.append(anAlert(40, kNeighbour, AlertType::Sos, QStringLiteral("Robo")));
        nextPoll();
        QVERIFY(alarm->playing);
        watch().Stop();
        QVERIFY(!alarm->playing);
        QVERIFY(!watch().bannerShown());
        const int before = count("GetActiveAlert");
        Clock::advance(AlertWatch::kPollMs * 3);
        waitUntil([] { return false; }, 100);
        QCOMPARE(count("GetActiveAlert"), before);
    }
};

QTEST_MAIN(TestAlertWatch)
#include "tst_alert_watch.moc"
