#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

namespace velmora {

class CameraFeed;
class Widget;

// The one place where screens make code pictures and read QR codes with the camera. A screen
// sets the fields, calls Open(), and listens to the two signals. Scanning samples the centred
// square of every frame that comes while no decoding pass runs, reads it on a worker thread,
// and reports a decoded text as soon as the pass ends, once, until the screen asks for the next
// one with StartDecode().
class QRProController : public QObject {
    Q_OBJECT

public:
    enum class Format { QRCode, Code39, Code128, EAN8, EAN13, None };
    Q_ENUM(Format)

    explicit QRProController(QObject* parent = nullptr);
    ~QRProController() override;

    // Settings, set by the screen before Open().
    bool enableDecoding = true;
    bool enableEncoding = false;
    bool nativeCamera = true;
    int e_QRCodeWidth = 512, e_QRCodeHeight = 512;
    Format eCodeFormat = Format::QRCode;
    QImage e_QRLogoTex;
    float e_EmbedLogoRatio = 0.2f;
    bool flashLight = false;
    Widget* textureCamera = nullptr; // where the preview goes, one picture a frame

    // Not owned; null means no camera.
    void setCamera(CameraFeed* camera);
    CameraFeed* camera() const;

    // The steps of a screen that opens: with enableEncoding the picture becomes square, its side
    // the smaller of the two bounded to 128...1024. The camera is the screen's to hand in with
    // setCamera(); makeDefaultCamera() makes the device's.
    void Open();
    // Makes the picture of `text` in eCodeFormat and raises onQREncodeFinished with it. Returns 0,
    // or a negative code, without raising anything, when the text does not suit the symbology:
    // -39 Code 39, -128 Code 128, -8 EAN-8, -13 EAN-13, -1 no symbology or no symbol possible.
    Q_INVOKABLE int Encode(const QString& text);
    Q_INVOKABLE void StartDecode();
    Q_INVOKABLE void StopDecode();
    Q_INVOKABLE void StartCamera();
    Q_INVOKABLE void StopCamera();
    Q_INVOKABLE void FlashLight(bool on);
    // One frame of the scanning loop; the view's frame tick or a timer calls it.
    Q_INVOKABLE void OnFrame();

    QString dataText() const { return m_dataText; }
    int blockWidth() const { return m_blockWidth; }
    // Decoding passes started so far, and whether one is still on the worker.
    int decodePasses() const { return m_passes; }
    bool isDecodePassRunning() const { return m_passRunning; }

    // What one decoding pass found; handed from the worker to the interface thread whole.
    struct PassResult {
        enum class Kind { NoSymbol, Found, Failed };
        Kind kind = Kind::NoSymbol;
        QString text;
    };
    // What a pass reads of a frame: its centred square of `side` pixels as a grey picture shrunk
    // to the reader's size and, when it was shrunk, the square's middle in full resolution.
    struct Sample {
        QImage square;
        QImage middle;
    };
    // The two halves of a decoding pass, public so that the benchmark times the very pass the
    // camera path runs: the sample taken from a frame (interface thread), then read on the worker.
    static Sample SampleSquare(const QImage& frame, int side);
    static PassResult DecodeSample(Sample sample);

signals:
    void onQREncodeFinished(const QImage& picture);
    void onQRScanFinished(const QString& text);

private:
    // Samples the camera's frame and reads it on the worker; nothing while the camera is still
    // starting (a tiny or missing frame).
    void startPass();
    void finishPass();
    void reportFound();
    void answerPermission(bool granted);
    void drawLogo(QImage& picture) const;

    QPointer<CameraFeed> m_camera;
    QMetaObject::Connection m_permissionAnswer;
    bool m_awaitingPermission = false;

    bool m_decoding = false; // a decoded text waits, or scanning is stopped
    bool m_tempDecodeing = false; // that text was reported
    QString m_dataText;
    int m_blockWidth = 350;
    bool m_blockWidthSet = false;
    QImage m_picture; // the latest symbol picture

    // Every StartDecode and StopDecode begins a new generation; a pass reports only into the
    // generation it was started in.
    quint64 m_generation = 0;
    quint64 m_passGeneration = 0;
    bool m_passRunning = false;
    int m_passes = 0;
    QFutureWatcher<PassResult> m_pass;
};

} // namespace velmora
