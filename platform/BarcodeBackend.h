#pragma once

#include <QFlags>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <optional>

namespace velmora {

// The writer and reader of code pictures (ZXing) live in a plug-in of their own (see
// platform/ClientPlugin.h), loaded on the first code picture made or the first decoding pass, so
// that the process does not map ZXing at start-up: the login draws no code. Only the calls into
// the library are here; what is read of a camera frame is the QR component's (core/qr).
class BarcodeBackend {
public:
    enum class Symbology { QRCode = 0x1, Code39 = 0x2, Code128 = 0x4, EAN8 = 0x8, EAN13 = 0x10 };
    Q_DECLARE_FLAGS(Symbologies, Symbology)

    virtual ~BarcodeBackend() = default;

    // The black on white picture (Format_RGB32) of `text` (written as UTF-8) in `symbology`, of
    // `size` or larger when the symbol's modules do not fit in it; `errorCorrection` on the
    // writer's scale 0...8, for the symbologies that have one. Null when no symbol is possible,
    // and then `error` says why.
    virtual QImage Encode(const QString& text, Symbology symbology, QSize size, int errorCorrection, QString* error)
        = 0;
    // The text of a code of one of `symbologies` in a grey picture (Format_Grayscale8), read at
    // the picture's own size, with or without the harder search (every line, in four turns).
    // Nothing when it holds none, or when the reader failed, and then `error` says why. Safe to
    // call from any thread.
    virtual std::optional<QString> Read(
        const QImage& grey, Symbologies symbologies, bool tryHarder, QString* error) const = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(BarcodeBackend::Symbologies)

// The barcode plug-in, loaded on the first call; null when it cannot be loaded (the reason is
// logged once). It is looked for beside the executable, then in the build's output folder. Safe
// to call from any thread (a call during the loading waits for it), but the interface thread
// should make the first: the loader then belongs to the application.
BarcodeBackend* Barcodes();
// Whether the plug-in was loaded in this process, without loading it.
bool BarcodesLoaded();
// Replaces the backend for tests; null goes back to the plug-in.
void InstallBarcodes(BarcodeBackend* backend);
// For tests, before the first call: the file name of the plug-in to look for (a missing one
// leaves the process without barcodes).
void UseBarcodePlugin(const QString& name);

} // namespace velmora

#define VELMORA_BARCODE_BACKEND_IID "org.velmora.BarcodeBackend/1.0"
Q_DECLARE_INTERFACE(velmora::BarcodeBackend, VELMORA_BARCODE_BACKEND_IID)
