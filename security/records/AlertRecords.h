#pragma once

// Emergency alerts of the neighbour watch and SOS, and the places they refer to.
// Field names are the server's JSON keys, spelled as it spells them.

#include "records/Neighbor.h"
#include "json/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace velmora {

// A place of the association. Type "Default": Image is the key of a built-in picture;
// otherwise Image is the address of the place's own picture.
struct VigilantinPlace {
    int Id = 0;
    QString Name;
    QString Type;
    QString Image;

    VELMORA_RECORD(VigilantinPlace, Id, Name, Type, Image)
};

// One emergency alert. Latitude holds what the raising client sent as "Lat", Longuitude what it
// sent as "Lon", as received.
struct VigilantAlert {
    int Id = 0;
    QString Emergency;
    QString Type;
    QString Description;
    QDateTime RegisterDate;
    std::optional<VigilantinPlace> Place;
    QString Status;
    JsonList<QString> Images;
    std::optional<ProfileUserNeighbor> UserNeighbor;
    std::optional<NeighborProperty> Property;
    QDateTime ReportDate;
    QString Report;
    bool View = false;
    QString Latitude;
    QString Longuitude;

    VELMORA_RECORD(VigilantAlert, Id, Emergency, Type, Description, RegisterDate, Place, Status, Images, UserNeighbor,
        Property, ReportDate, Report, View, Latitude, Longuitude)
};

} // namespace velmora
