#pragma once

#include <QByteArray>
#include <QString>

namespace velmora::devserver {

class MediaStore;

// The pictures of the demo data, drawn by the server itself (shapes only: no fonts are needed,
// so no GUI application). The demo rows name them; they are written into the media folder at
// start-up when missing, so a database and its pictures never drift apart.
namespace DemoPictures {

// Stored names, relative to the media folder.
inline const QString kLasPalmas = QStringLiteral("demo/residencial-las-palmas.png");
inline const QString kLosArcos = QStringLiteral("demo/condominio-los-arcos.png");
inline const QString kCasaOlivo = QStringLiteral("demo/casa-olivo.png");
inline const QString kCasaJacaranda = QStringLiteral("demo/casa-jacaranda.png");
inline const QString kCasaCeiba = QStringLiteral("demo/casa-ceiba.png");
inline const QString kCasaLaurel = QStringLiteral("demo/casa-laurel.png");
inline const QString kCasaNogal = QStringLiteral("demo/casa-nogal.png");
inline const QString kCaseta = QStringLiteral("demo/caseta-principal.png");
inline const QString kCasaAlmendro = QStringLiteral("demo/casa-almendro.png");
inline const QString kTorreMagnolia = QStringLiteral("demo/torre-magnolia.png");
inline const QString kLucia = QStringLiteral("demo/lucia-hernandez.png");
inline const QString kCasaEncino = QStringLiteral("demo/casa-encino.png");
// Payment receipts and a meter reading of the money demo.
inline const QString kReceiptTransfer = QStringLiteral("demo/recibo-transferencia.png");
inline const QString kReceiptDeposit = QStringLiteral("demo/recibo-deposito.png");
inline const QString kWaterMeter = QStringLiteral("demo/medidor-agua.png");
// Casa Olivo's household: the nurse, the cleaner, the family car, the dog.
inline const QString kStaffRosa = QStringLiteral("demo/staff-rosa.png");
inline const QString kStaffCarmen = QStringLiteral("demo/staff-carmen.png");
inline const QString kFamilyCar = QStringLiteral("demo/auto-familiar.png");
inline const QString kCanela = QStringLiteral("demo/canela.png");

// Writes every demo picture that is not in the folder yet. Returns how many were written;
// throws std::runtime_error when one cannot be written.
int ensure(const MediaStore& media);

// The PNG bytes of one demo picture (empty for an unknown name).
QByteArray render(const QString& name);

} // namespace DemoPictures

} // namespace velmora::devserver
