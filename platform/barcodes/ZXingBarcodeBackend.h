#pragma once

#include "platform/BarcodeBackend.h"

#include <QObject>
#include <QtPlugin>

namespace velmora {

// The plug-in that holds the client's use of ZXing: code pictures written and read.
class ZXingBarcodeBackend : public QObject, public BarcodeBackend {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VELMORA_BARCODE_BACKEND_IID)
    Q_INTERFACES(velmora::BarcodeBackend)

public:
    QImage Encode(const QString& text, Symbology symbology, QSize size, int errorCorrection, QString* error) override;
    std::optional<QString> Read(
        const QImage& grey, Symbologies symbologies, bool tryHarder, QString* error) const override;
};

} // namespace velmora
