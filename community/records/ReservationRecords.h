#pragma once

#include "json/Json.h"

#include <QDateTime>
#include <QString>

namespace velmora {

// One weekday's opening hours of a facility (DayWeek 0 is Sunday).
struct FacilityDisponibility {
    int DayWeek = 0;
    QString DayName;
    QDateTime StartTime;
    QDateTime FinishTime;

    VELMORA_RECORD(FacilityDisponibility, DayWeek, DayName, StartTime, FinishTime)
};

struct AssociationFacility {
    int Id = 0;
    QString Name;
    QString Image;
    QString Description;
    QString Type;
    QString Status;
    QDateTime RegisterDate;
    JsonList<FacilityDisponibility> Disponibility;
    double Price = 0;

    VELMORA_RECORD(AssociationFacility, Id, Name, Image, Description, Type, Status, RegisterDate, Disponibility, Price)
};

struct ReservationUser {
    int Id = 0;
    QDateTime DateStart;
    QDateTime DateFinish;
    int Time = 0;
    QString Description;
    QString Status;
    QDateTime RegisterDate;
    AssociationFacility Facility;

    VELMORA_RECORD(ReservationUser, Id, DateStart, DateFinish, Time, Description, Status, RegisterDate, Facility)
};

// One half-hour slot of the grid: "Enabled" free, "Busy" taken, "Disabled" closed.
struct MinDisponibility {
    QString MinLabel;
    QString Status;
    QDateTime TimeDisp;

    VELMORA_RECORD(MinDisponibility, MinLabel, Status, TimeDisp)
};

// One hour row of the grid: the slot at the full hour and the one at half past.
struct HourDisponibility {
    QString HourLabel;
    QString Status;
    QDateTime TimeDisp;
    MinDisponibility Oclock;
    MinDisponibility Half;

    VELMORA_RECORD(HourDisponibility, HourLabel, Status, TimeDisp, Oclock, Half)
};

namespace SlotStatus {
inline const QString Enabled = QStringLiteral("Enabled");
inline const QString Busy = QStringLiteral("Busy");
inline const QString Disabled = QStringLiteral("Disabled");
} // namespace SlotStatus

namespace ReservationStatus {
inline const QString Validated = QStringLiteral("Validated");
inline const QString Standby = QStringLiteral("Standby");

// The words a booking's state is shown with; a value the client does not know is shown as
// received.
inline QString ShownText(const QString& status)
{
    if (status == Validated)
        return QStringLiteral("Validada");
    if (status == Standby)
        return QStringLiteral("En revisión");
    return status;
}
} // namespace ReservationStatus

} // namespace velmora
