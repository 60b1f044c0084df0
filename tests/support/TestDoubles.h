#pragma once

#include "net/Feedback.h"
#include "platform/MultimediaBackend.h"
#include "platform/PhotoPicker.h"

#include <QBuffer>
#include <QColor>
#include <QImage>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtGlobal>

namespace velmora::test {

// A screen as the completion step sees it: records the alerts it is asked to show and how
// often its loader is hidden. Being a QObject, it can also own requests.
class FeedbackSpy : public QObject, public Feedback {
    Q_OBJECT
public:
    struct Alert {
        QString title;
        QString content;
        int type = -1;
        friend bool operator==(const Alert&, const Alert&) = default;
    };

    using QObject::QObject;
    void HideLoader() override { ++loaderHides; }
    void ShowAlert(const QString& title, const QString& content, int type) override
    {
        alerts.append({ title, content, type });
    }

    QList<Alert> alerts;
    int loaderHides = 0;
};

// Records every log line written while it lives, and passes each one on to the handler that
// was installed before (so QTest::ignoreMessage and the test log keep working).
class LogCapture {
public:
    struct Line {
        QtMsgType type;
        QString category;
        QString text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QList<Line>& lines() const { return m_lines; }
    QStringList texts() const;
    // Lines containing the fragment.
    QStringList matching(const QString& fragment) const;
    bool contains(const QString& fragment) const { return !matching(fragment).isEmpty(); }

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text);
    QList<Line> m_lines;
    QtMessageHandler m_previous = nullptr;
};

// The device's camera for the time of a test: each picture taken is `next`, and a null `next`
// is a failed capture. The gallery always fails.
class CameraDouble : public PhotoPicker {
public:
    CameraDouble() { install(this); }
    ~CameraDouble() override
    {
        if (current() == this)
            install(nullptr);
    }
    void PickImage(int, Done done) override { done(QImage(), QStringLiteral("no gallery")); }
    void TakePicture(int, Done done) override
    {
        done(next, next.isNull() ? QStringLiteral("camera failed") : QString());
    }
    bool HasCamera() const override { return true; }
    QImage next;
};

// A small photo of one colour.
inline QImage aPhoto(QColor color, QSize size = QSize(40, 30))
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(color);
    return picture;
}

// The multimedia plug-in for the time of a test: a machine with or without a camera (without by
// default), whose camera's stills are `still` (null: a failed capture).
class MultimediaDouble : public MultimediaBackend {
public:
    MultimediaDouble() { InstallMultimedia(this); }
    ~MultimediaDouble() override { InstallMultimedia(nullptr); }
    bool hasCamera() const override { return camera; }
    std::unique_ptr<CameraDevice> openCamera() override { return nullptr; }
    void takePicture(QObject* context, PictureDone done) override
    {
        ++stills;
        QTimer::singleShot(0, context, [this, done = std::move(done)] {
            done(still, still.isNull() ? QStringLiteral("camera failed") : QString());
        });
    }
    std::unique_ptr<AlarmPlayer> openAlarm(const QByteArray&) override { return nullptr; }
    bool camera = false;
    QImage still;
    int stills = 0;
};
// A picture as a server sends it: PNG bytes.
inline QByteArray pngOf(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

} // namespace velmora::test
