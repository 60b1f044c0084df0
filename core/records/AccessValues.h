#pragma once

// The closed sets of texts that access codes, guests and alerts carry, and the texts the
// screens show for them. Every comparison with them is exact.

#include <QString>

namespace velmora {

// Kind of access (VisitCodeVigilant::Type); shown unchanged.
namespace AccessType {
inline const QString Personal = QStringLiteral("Personal");
inline const QString Service = QStringLiteral("Servicio");
inline const QString Delivery = QStringLiteral("Entrega");
inline const QString Party = QStringLiteral("Fiesta");
inline const QString Works = QStringLiteral("Obra");
inline const QString Permanent = QStringLiteral("Permanente");
} // namespace AccessType

// On/off state of a permanent code (VisitCodeVigilant::StatusCode).
namespace CodeStatus {
inline const QString Active = QStringLiteral("Active");
inline const QString Disabled = QStringLiteral("Disabled");
} // namespace CodeStatus

// Where a visit stands at the gate (VisitCodeVigilant::StatusVigilant); empty while unused.
namespace GateStatus {
inline const QString Validated = QStringLiteral("Validated");
inline const QString CheckinOut = QStringLiteral("CheckinOut");
inline const QString GetOut = QStringLiteral("GetOut");
} // namespace GateStatus

// A guest of a party or works code (AuthorizedPersonAccess::Status).
namespace GuestStatus {
inline const QString Standby = QStringLiteral("Standby");
inline const QString Validated = QStringLiteral("Validated");
} // namespace GuestStatus

// VigilantAlert::Status.
namespace AlertStatus {
inline const QString Active = QStringLiteral("Active");
inline const QString Done = QStringLiteral("Done");
} // namespace AlertStatus

// VigilantAlert::Type: the neighbour watch or SOS.
namespace AlertType {
inline const QString NeighbourWatch = QStringLiteral("Vigilante");
inline const QString Sos = QStringLiteral("sos");
} // namespace AlertType

// VigilantAlert::Emergency; also the name of the sprite that pictures it. An SOS alert may
// carry any text typed for another emergency instead.
namespace Emergency {
inline const QString SuspiciousActivity = QStringLiteral("ActSopechosa");
inline const QString ToxicLeak = QStringLiteral("FugaToxica");
inline const QString Fire = QStringLiteral("Incendio");
inline const QString Robbery = QStringLiteral("Robo");
inline const QString Medical = QStringLiteral("Medica");
inline const QString OtherUnnamed = QStringLiteral("Otra emergencia"); // another emergency, none typed
} // namespace Emergency

// VigilantAlert::Report written by a resident who acknowledges an alert.
namespace AlertReport {
inline const QString Acknowledged = QStringLiteral("Enterado");
} // namespace AlertReport

// VigilantinPlace::Type of a place pictured by a built-in picture, and the built-in keys.
namespace PlaceType {
inline const QString Default = QStringLiteral("Default");
} // namespace PlaceType

namespace PlacePictureKey {
inline const QString House = QStringLiteral("house");
inline const QString Tennis = QStringLiteral("tennis");
inline const QString Gym = QStringLiteral("gym");
inline const QString Park = QStringLiteral("park");
inline const QString Club = QStringLiteral("club");
inline const QString Pool = QStringLiteral("pool");
inline const QString Golf = QStringLiteral("golf");
} // namespace PlacePictureKey

// Texts the code lists and alert lists show.
namespace AccessText {
inline const QString Validated = QStringLiteral("Validado");
inline const QString GotOut = QStringLiteral("Salida");
inline const QString Unused = QStringLiteral("Sin usar");
inline const QString NotValidated = QStringLiteral("No se ha validado");
inline const QString NotGoneOut = QStringLiteral("No ha salido");
inline const QString GetOutLabel = QStringLiteral("Salida:");
inline const QString NoValidity = QStringLiteral("Sin vigencia");
inline const QString NoTracking = QStringLiteral("No hay historial de validaciones");
inline const QString AlertActive = QStringLiteral("Activa");
inline const QString AlertDone = QStringLiteral("Atendida");
} // namespace AccessText

} // namespace velmora
