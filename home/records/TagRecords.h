#pragma once

#include "json/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace velmora {

// An access tag of one of the property's vehicles (a sticker or a card read at the gate), with
// the resident's switch (`Status`), the association's switch for the property's tags
// (`PropertyStatus`) and whether the resident is told when it is used.
struct TagPropertyMobile {
    int Id = 0;
    QString Code;
    QString Reference;
    QString Status;
    QString PropertyStatus;
    QString CarBrand;
    QString CarModel;
    QString CarPlates;
    QString CarInfo;
    std::optional<QDateTime> LastActivity; // null when never used
    QDateTime RegisterDate;
    bool Notifications = false;

    VELMORA_RECORD(TagPropertyMobile, Id, Code, Reference, Status, PropertyStatus, CarBrand, CarModel, CarPlates,
        CarInfo, LastActivity, RegisterDate, Notifications)
};

} // namespace velmora
