// Qt Multimedia is mapped into the process only when the camera is first asked for: the client's
// libraries do not link it, and the plug-in that holds it is found and loaded on first use.

#include "platform/CameraFeed.h"
#include "platform/MultimediaBackend.h"
#include "platform/QtCameraFeed.h"

#include <QFile>
#include <QTest>

using namespace velmora;

namespace {

bool multimediaMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/maps");
    return maps.readAll().contains("libQt6Multimedia");
}

} // namespace

class TestMultimediaLoading : public QObject {
    Q_OBJECT

private slots:
    void loadedOnFirstCameraUse()
    {
        if (!QFile::exists(QStringLiteral("/proc/self/maps")))
            QSKIP("no /proc on this system");
        QVERIFY(!multimediaMapped());
        QVERIFY(!MultimediaLoaded());

        QtCameraFeed::available(); // what the guard station asks first
        QVERIFY(Multimedia());
        QVERIFY(MultimediaLoaded());
        QVERIFY(multimediaMapped());

        // A camera feed made on a machine without a camera plays nothing and does not crash.
        QtCameraFeed feed;
        if (!QtCameraFeed::available()) {
            feed.play();
            QVERIFY(!feed.isPlaying());
            QVERIFY(feed.currentFrame().isNull());
            QCOMPARE(feed.size(), QSize());
        }
    }
};

QTEST_GUILESS_MAIN(TestMultimediaLoading)
#include "tst_multimedia_loading.moc"
