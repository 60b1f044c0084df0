// Pictures from the gallery and the camera: the size bound, failures, the owner's lifetime;
// and the desktop picker's files, dialog answers, camera, and what stands in for a missing one.

#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "images/Pictures.h"
#include "platform/PhotoPicker.h"
#include "platform/PhotoPickerDesktop.h"
#include "state/AppDataConfig.h"

#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace velmora;

namespace {

// A picker that keeps each request so that a case answers it when and how it likes.
class PickerDouble : public PhotoPicker {
public:
    struct Request {
        QString source; // "gallery" or "camera"
        int maxSize = 0;
        Done done;
    };
    // Nothing is answered inside the call; the request waits until the case calls answer(), which
    // lets a case delete the owner in between.
    void PickImage(int maxSize, Done done) override
    {
        requests.append({ QStringLiteral("gallery"), maxSize, std::move(done) });
    }
    void TakePicture(int maxSize, Done done) override
    {
        requests.append({ QStringLiteral("camera"), maxSize, std::move(done) });
    }
    bool HasCamera() const override { return true; }
    // Answers the oldest request first and takes it off the list before running its callback. A
    // request must be waiting, as takeFirst needs a list that is not empty.
    void answer(const QImage& picture, const QString& error = {}) { requests.takeFirst().done(picture, error); }

    QList<Request> requests;
};

// Lets one data row choose the entry point by name; any source other than "gallery" goes to the
// camera.
void acquire(const QString& source, QObject* owner, std::function<void(const QImage&)> onPicture)
{
    if (source == QLatin1String("gallery"))
        Pictures::FromGallery(owner, std::move(onPicture));
    else
        Pictures::FromCamera(owner, std::move(onPicture));
}

// One flat colour survives any scaling, so a single pixel is enough to tell whether the right
// picture came through.
QImage filled(const QSize& size, QColor colour = Qt::darkCyan)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// What a picker answered, once it has.
struct Answer {
    // Being optional, it tells "not answered yet" apart from an answer whose picture is null.
    std::optional<std::pair<QImage, QString>> value;
    PhotoPicker::Done done()
    {
        // Captures this, so an Answer has to stay in place until its callback has run; the cases
        // keep it as a local and wait before they leave.
        return [this](const QImage& picture, const QString& error) { value.emplace(picture, error); };
    }
};

} // namespace

// The first cases put PickerDouble behind Pictures and look at what Pictures itself does; the
// desktop cases use a DesktopPhotoPicker, directly or installed, with MultimediaDouble in place of
// the camera. The installed picker and the two environment variables belong to the whole process,
// so init and cleanup both reset them.
class TestPictures : public QObject {
    Q_OBJECT

    PickerDouble picker;
    // Optional so that init can build a new one for each case, and its settings and count of
    // stills do not carry over.
    std::optional<test::MultimediaDouble> multimedia;
    QTemporaryDir folder;

    QString writePicture(const QString& name, const QImage& picture,
        QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone)
    {
        const QString path = folder.filePath(name);
        QImageWriter writer(path);
        // Stores the turn beside the pixels instead of applying it; in a JPEG it becomes the EXIF
        // orientation.
        writer.setTransformation(turn);
        // QVERIFY returns without a value and so cannot be used in a function that returns a path;
        // qFatal ends the run instead.
        if (!writer.write(picture))
            qFatal("cannot write %s: %s", qPrintable(path), qPrintable(writer.errorString()));
        return path;
    }

private slots:
    void init()
    {
        test::freshRun();
        picker.requests.clear();
        PhotoPicker::install(&picker);
        // A value set in the shell that starts the tests would otherwise decide what the desktop
        // picker answers.
        qunsetenv("VELMORA_PICK_IMAGE");
        qunsetenv("VELMORA_CAMERA_FRAMES");
        multimedia.emplace();
    }
    void cleanup()
    {
        // Some cases install a picker that is a local of their own, so no pointer may stay
        // installed once the case is over.
        PhotoPicker::install(nullptr);
        multimedia.reset();
        qunsetenv("VELMORA_PICK_IMAGE");
        qunsetenv("VELMORA_CAMERA_FRAMES");
    }

    void picturesComeWithinTheThumbnailBound_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QSize>("returned");
        QTest::addColumn<QSize>("used");

        // The shorter side is truncated: 2000 x 1024 / 3000 = 682.7 gives 682.
        QTest::newRow("gallery, landscape too large") << "gallery" << QSize(3000, 2000) << QSize(1024, 682);
        // The same sum for the other side: 2000 x 1024 / 3000 = 682.7, cut to 682, is now the
        // width.
        QTest::newRow("camera, portrait too large") << "camera" << QSize(2000, 3000) << QSize(682, 1024);
        QTest::newRow("gallery, within the bound") << "gallery" << QSize(800, 600) << QSize(800, 600);
        QTest::newRow("camera, exactly the bound") << "camera" << QSize(1024, 1024) << QSize(1024, 1024);
        // 3 x 1024 / 5000 = 0.6 would be cut to 0 and leave an empty picture, so the shorter side
        // is kept at 1 at least.
        QTest::newRow("gallery, a sliver keeps one row") << "gallery" << QSize(5000, 3) << QSize(1024, 1);
    }
    void picturesComeWithinTheThumbnailBound()
    {
        QFETCH(QString, source);
        QFETCH(QSize, returned);
        QFETCH(QSize, used);

        QObject screen;
        QList<QImage> received;
        acquire(source, &screen, [&](const QImage& picture) { received.append(picture); });
        QCOMPARE(picker.requests.size(), 1);
        QCOMPARE(picker.requests.first().source, source);
        QCOMPARE(picker.requests.first().maxSize, 1024);

        // The double hands back a picture larger than the limit it was given, so the scaling seen
        // here is done by Pictures and not by the picker.
        picker.answer(filled(returned));
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.first().size(), used);
        QCOMPARE(received.first().pixelColor(used.width() / 2, used.height() / 2), QColor(Qt::darkCyan));
    }

    void theBoundIsTheApplicationsSetting()
    {
        // Set before the request, because the limit goes out with it; the same 300 then bounds the
        // answer, 400 x 300 / 600 = 200.
        AppDataConfig::Instance()->maxThumbnailSize = 300;
        QObject screen;
        QSize received;
        Pictures::FromGallery(&screen, [&](const QImage& picture) { received = picture.size(); });
        QCOMPARE(picker.requests.first().maxSize, 300);
        picker.answer(filled({ 600, 400 }));
        QCOMPARE(received, QSize(300, 200));
    }

    void failuresAreLoggedAndGoNoFurther_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("line");

        QTest::newRow("cancel") << "gallery"
                                << "cancelled"
                                << "failed to take a picture: cancelled";
        QTest::newRow("no camera") << "camera"
                                   << "no camera"
                                   << "failed to take a picture: no camera";
        QTest::newRow("service error") << "gallery"
                                       << "permission denied"
                                       << "failed to take a picture: permission denied";
        // A null picture is a failure even when the picker gives no reason; the log then puts "no
        // picture" in its place.
        QTest::newRow("no picture, no error") << "camera"
                                              << ""
                                              << "failed to take a picture: no picture";
    }
    void failuresAreLoggedAndGoNoFurther()
    {
        QFETCH(QString, source);
        QFETCH(QString, error);
        QFETCH(QString, line);

        QObject screen;
        int calls = 0;
        acquire(source, &screen, [&](const QImage&) { ++calls; });
        // Starts after the request has been made, so it holds what the answer causes, and exactly
        // one matching line is allowed.
        test::LogCapture log;
        picker.answer({}, error);
        QCOMPARE(log.matching(QStringLiteral("failed to take a picture")), QStringList { line });
        QCOMPARE(calls, 0);
    }

    // Both requests are still waiting when the owner is deleted, and the picker still holds their
    // callbacks. One is then answered with a picture and one with an error, so neither the success
    // path nor the logging may run.
    void nothingRunsOnceTheOwnerIsGone()
    {
        int calls = 0;
        auto* screen = new QObject;
        Pictures::FromGallery(screen, [&](const QImage&) { ++calls; });
        Pictures::FromCamera(screen, [&](const QImage&) { ++calls; });
        delete screen;

        test::LogCapture log;
        picker.answer(filled({ 50, 50 }));
        picker.answer({}, QStringLiteral("no camera"));
        QCOMPARE(calls, 0);
        QVERIFY(log.matching(QStringLiteral("failed to take a picture")).isEmpty());
    }

    void withoutAPickerTheFailureIsLogged()
    {
        // Takes out the double that init installed. The failure is then logged within the call
        // itself, which is why the case checks it without waiting.
        PhotoPicker::install(nullptr);
        QObject screen;
        int calls = 0;
        test::LogCapture log;
        Pictures::FromCamera(&screen, [&](const QImage&) { ++calls; });
        QCOMPARE(log.matching(QStringLiteral("failed to take a picture")),
            QStringList { QStringLiteral("failed to take a picture: no picture service") });
        QCOMPARE(calls, 0);
    }

    // The desktop picker answers on a later turn of the event loop, never inside the call.

    void desktopScriptedPickReadsTheFile()
    {
        // The file named here stands for the user's choice, so no dialog is needed.
        qputenv("VELMORA_PICK_IMAGE", writePicture(QStringLiteral("large.png"), filled({ 1500, 1000 })).toLocal8Bit());
        DesktopPhotoPicker desktop;
        Answer answer;
        desktop.PickImage(1024, answer.done());
        // Checked before the event loop has had a turn: an answer given inside the call would
        // already be there.
        QVERIFY(!answer.value);
        WAIT_VERIFY(answer.value);
        QCOMPARE(answer.value->second, QString());
        // The limit applies here too, with no Pictures in between: 1000 x 1024 / 1500 = 682.7, cut
        // to 682.
        QCOMPARE(answer.value->first.size(), QSize(1024, 682));

        qputenv("VELMORA_PICK_IMAGE", folder.filePath(QStringLiteral("missing.png")).toLocal8Bit());
        Answer missing;
        desktop.PickImage(1024, missing.done());
        WAIT_VERIFY(missing.value);
        QVERIFY(missing.value->first.isNull());
        // A failed read must give a reason, but its wording is left open.
        QVERIFY(!missing.value->second.isEmpty());
    }

    // The connection to pickRequested plays the part of the dialog, and the case answers for the
    // user through picked() or cancelled().
    void desktopDialogAnswersThePick()
    {
        DesktopPhotoPicker desktop;
        int dialogs = 0;
        connect(&desktop, &DesktopPhotoPicker::pickRequested, this, [&] { ++dialogs; });

        // A photo stored on its side with an EXIF orientation comes back upright.
        const QString sideways
            = writePicture(QStringLiteral("sideways.jpg"), filled({ 40, 20 }), QImageIOHandler::TransformationRotate90);
        Answer chosen;
        desktop.PickImage(1024, chosen.done());
        // The signal is sent within PickImage; what comes on a later turn is the answer.
        QCOMPARE(dialogs, 1);
        desktop.picked(QUrl::fromLocalFile(sideways));
        WAIT_VERIFY(chosen.value);
        QCOMPARE(chosen.value->second, QString());
        // Stored as 40 x 20 with a quarter turn noted beside it, the picture must have its sides
        // swapped once it is read.
        QCOMPARE(chosen.value->first.size(), QSize(20, 40));

        // A second pick while one waits: the first caller hears of a cancel.
        Answer first;
        Answer second;
        desktop.PickImage(1024, first.done());
        desktop.PickImage(1024, second.done());
        // One from the first pick and two from this pair: the pick that takes the place of a
        // waiting one still asks for a dialog of its own.
        QCOMPARE(dialogs, 3);
        // Ends the second pick alone; the first had its "cancelled" when the second took its
        // place.
        desktop.cancelled();
        WAIT_VERIFY(first.value && second.value);
        QCOMPARE(first.value->second, QStringLiteral("cancelled"));
        QCOMPARE(second.value->second, QStringLiteral("cancelled"));
        QVERIFY(second.value->first.isNull());
    }

    // Here nothing is connected to pickRequested, unlike the case above, and no file is named in
    // the environment, so the picker has to answer with an error instead of leaving the caller
    // waiting.
    void desktopWithoutDialogOrCameraFails()
    {
        DesktopPhotoPicker desktop;
        Answer pick;
        desktop.PickImage(1024, pick.done());
        WAIT_VERIFY(pick.value);
        QVERIFY(pick.value->first.isNull());
        QCOMPARE(pick.value->second, QStringLiteral("no file dialog to pick a picture with"));

        // Without a camera the picture is picked as from the gallery, and fails the same way.
        Answer shot;
        desktop.TakePicture(1024, shot.done());
        QVERIFY(!shot.value);
        WAIT_VERIFY(shot.value);
        QVERIFY(shot.value->first.isNull());
        QCOMPARE(shot.value->second, QStringLiteral("no file dialog to pick a picture with"));
    }

    // Every photo slot takes its picture through Pictures::FromCamera; on a desktop without a
    // camera the folder's pictures stand in for it, in name order, else a picked file does.
    void desktopWithoutCameraStillTakesPictures_data()
    {
        QTest::addColumn<QStringList>("frames"); // "name:width:height:colour" in the folder
        QTest::addColumn<bool>("folderSet");
        QTest::addColumn<QStringList>("taken"); // "width:height:colour" of three pictures in a row

        // Listed and written with b before a, so that the order of creation cannot pass for name
        // order. The third picture shows that the folder starts over after its last file, and b is
        // scaled from 2000 x 1500 to 1024 x 768.
        const QStringList two { "b.png:2000:1500:green", "a.png:300:200:red" };
        QTest::newRow("the folder's pictures in name order, then again")
            << two << true << QStringList { "300:200:red", "1024:768:green", "300:200:red" };
        QTest::newRow("no folder: the picked file")
            << QStringList {} << false << QStringList { "1024:682:blue", "1024:682:blue", "1024:682:blue" };
        // The folder is set but holds a text file alone; such a file must be passed over and the
        // picked one used.
        QTest::newRow("a folder without pictures: the picked file")
            << QStringList { "notes.txt:0:0:none" } << true
            << QStringList { "1024:682:blue", "1024:682:blue", "1024:682:blue" };
    }
    void desktopWithoutCameraStillTakesPictures()
    {
        QFETCH(QStringList, frames);
        QFETCH(bool, folderSet);
        QFETCH(QStringList, taken);

        QTemporaryDir frameFolder;
        for (const QString& frame : frames) {
            const QStringList f = frame.split(QLatin1Char(':'));
            if (f[3] == QLatin1String("none")) {
                QFile other(frameFolder.filePath(f[0]));
                QVERIFY(other.open(QIODevice::WriteOnly));
                other.write("not a picture");
            } else {
                QVERIFY(filled({ f[1].toInt(), f[2].toInt() }, QColor(f[3])).save(frameFolder.filePath(f[0])));
            }
        }
        if (folderSet)
            qputenv("VELMORA_CAMERA_FRAMES", frameFolder.path().toLocal8Bit());
        // Set for all the rows, the one with pictures in the folder included, which shows that the
        // folder goes before the picked file.
        qputenv("VELMORA_PICK_IMAGE",
            writePicture(QStringLiteral("picked.png"), filled({ 1500, 1000 }, QColor("blue"))).toLocal8Bit());

        DesktopPhotoPicker desktop;
        PhotoPicker::install(&desktop);
        QVERIFY(desktop.HasCamera()); // the slots' camera buttons are enabled
        QObject screen;
        QStringList received;
        for (int i = 0; i < taken.size(); ++i) {
            Pictures::FromCamera(&screen, [&](const QImage& picture) {
                received << QStringLiteral("%1:%2:%3")
                                .arg(picture.width())
                                .arg(picture.height())
                                .arg(picture.pixelColor(0, 0).name());
            });
            // Waits for each picture before asking for the next, so that the requests do not
            // overlap and the order received is the order asked.
            WAIT_COMPARE(received.size(), i + 1);
        }
        QStringList expected;
        for (const QString& picture : taken) {
            const QStringList p = picture.split(QLatin1Char(':'));
            // Passing the name through QColor gives the "#rrggbb" form that pixelColor().name()
            // yields, so "red" is compared as "#ff0000".
            expected << QStringLiteral("%1:%2:%3").arg(p[0], p[1], QColor(p[2]).name());
        }
        QCOMPARE(received, expected);
        // No still was asked of the camera double, so the pictures came from the files.
        QCOMPARE(multimedia->stills, 0);
    }

    // The last resort when init's cleared environment is left as it is: a camera request ends up
    // in the file dialog, and the chosen file is bounded as well, 1200 x 1024 / 2400 = 512.
    void desktopWithNeitherFolderNorFileOpensTheFileDialog()
    {
        DesktopPhotoPicker desktop;
        PhotoPicker::install(&desktop);
        int dialogs = 0;
        connect(&desktop, &DesktopPhotoPicker::pickRequested, this, [&] { ++dialogs; });
        QObject screen;
        QSize received;
        Pictures::FromCamera(&screen, [&](const QImage& picture) { received = picture.size(); });
        QCOMPARE(dialogs, 1);
        desktop.picked(QUrl::fromLocalFile(writePicture(QStringLiteral("chosen.png"), filled({ 1200, 2400 }))));
        WAIT_COMPARE(received, QSize(512, 1024));
    }

    void desktopCameraComesFirst()
    {
        multimedia->camera = true;
        multimedia->still = filled({ 3000, 2000 }, Qt::magenta);
        QTemporaryDir frameFolder;
        // Red in the folder and magenta from the camera: the colour of the answer tells which of
        // them was used.
        QVERIFY(filled({ 100, 100 }, Qt::red).save(frameFolder.filePath(QStringLiteral("a.png"))));
        qputenv("VELMORA_CAMERA_FRAMES", frameFolder.path().toLocal8Bit());

        DesktopPhotoPicker desktop;
        Answer shot;
        Answer meanwhile;
        desktop.TakePicture(1024, shot.done());
        // Asked while the first shot is still under way. It is refused with an error of its own
        // rather than queued, and the first must come through unharmed; the count of one still
        // confirms that the camera was used once.
        desktop.TakePicture(1024, meanwhile.done());
        WAIT_VERIFY(shot.value && meanwhile.value);
        QCOMPARE(shot.value->second, QString());
        QCOMPARE(shot.value->first.size(), QSize(1024, 682));
        QCOMPARE(shot.value->first.pixelColor(0, 0), QColor(Qt::magenta));
        QCOMPARE(meanwhile.value->second, QStringLiteral("the camera is taking another picture"));
        QCOMPARE(multimedia->stills, 1);

        // A null still stands for a camera that fails. The error goes to the caller although the
        // folder has a picture to offer, since the folder stands in for a missing camera and not
        // for a failing one. The count of 2 also shows that the camera is free again after the
        // first shot.
        multimedia->still = QImage();
        Answer failed;
        desktop.TakePicture(1024, failed.done());
        WAIT_VERIFY(failed.value);
        QCOMPARE(failed.value->second, QStringLiteral("camera failed"));
        QCOMPARE(multimedia->stills, 2);
    }
};

QTEST_MAIN(TestPictures)
#include "tst_images_pictures.moc"
