// The guard station's alarm through the multimedia plug-in: it is on from start() to stop(), and on a
// machine without audio output it says so once in the log, however often it is started.

#include "TestDoubles.h"

#include "platform/MultimediaBackend.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QtTest>

using namespace velmora;

class TestAlarmPlayer : public QObject {
    Q_OBJECT

private slots:
    void withoutAudioOutputItLogsOnceAndStaysOn()
    {
        if (!QMediaDevices::audioOutputs().isEmpty())
            QSKIP("this machine has an audio output: the silent path cannot be reached here");
        test::LogCapture log;
        MultimediaBackend* backend = Multimedia();
        QVERIFY(backend);
        std::unique_ptr<AlarmPlayer> player = backend->openAlarm(AlarmSound::wav());
        QVERIFY(player);
        QVERIFY(!player->isPlaying());
        player->start();
        player->start();
        QVERIFY(player->isPlaying());
        player->stop();
        QVERIFY(!player->isPlaying());
        player->start();
        QCOMPARE(log.matching(QStringLiteral("no audio output")).size(), 1);
        player->stop();
    }
};

QTEST_MAIN(TestAlarmPlayer)
#include "tst_alarm_player.moc"
