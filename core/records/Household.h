/*
 * Holds the household side of a property as plain value records: staff, vehicles and pets.
 * NeighborProperty carries them in its Staff, Vehicules and Pets lists, so they travel with the
 * property. The structs have no logic of their own; the macro closing each one names its fields
 * for the JSON layer.
 */
#pragma once

#include "dates/CivilDateTime.h"
#include "json/Json.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

namespace velmora {

// One member of a household's staff.
struct StaffPerson {
    // Numbers and the flag get initialisers here because a default-constructed struct would leave
    // them indeterminate; the Qt types begin empty, null or invalid by themselves.
    int Id = 0;
    QString Name;
    QString LastName;
    int Age = 0;
    QString BloodType;
    QString Disease;
    QString SocialReg;
    QString Address;
    QString CellPhone;
    QString Phone;
    QString Recomended;
    QString Identification;
    QString Education;
    bool HasCar = false;
    QString CarPlates;
    QString CarColor;
    int CarYear = 0;
    QString CarModel;
    QString CarBrand;
    QString License;
    QString ImageProfile;
    QDateTime RegisterDate;
    QString TypeStaff;
    QJsonValue Code; // the member's access code, kept as the server sent it

    // A field added above has to be named here too, or it stays outside the record.
    VELMORA_RECORD(StaffPerson, Id, Name, LastName, Age, BloodType, Disease, SocialReg, Address, CellPhone, Phone,
        Recomended, Identification, Education, HasCar, CarPlates, CarColor, CarYear, CarModel, CarBrand, License,
        ImageProfile, RegisterDate, TypeStaff, Code)
};

struct Vehicle {
    int Id = 0;
    QString Name;
    QString Type;
    int Year = 0;
    QString Model;
    QString Brand;
    QString Color;
    QString Plates;
    QString ImageProfile;
    QDateTime RegisterDate;

    VELMORA_RECORD(Vehicle, Id, Name, Type, Year, Model, Brand, Color, Plates, ImageProfile, RegisterDate)
};

struct Pet {
    int Id = 0;
    QString Name;
    QString Specie;
    QString Breed;
    QString Gender;
    QString Specs;
    CivilDateTime Birthday; // a calendar day: its midnight in no zone, which exists in every zone
    QString NumRegister;
    QString Chip;
    QString Pedigree;
    QString Vaccine;
    QString ImageProfile;
    QDateTime RegisterDate;

    VELMORA_RECORD(Pet, Id, Name, Specie, Breed, Gender, Specs, Birthday, NumRegister, Chip, Pedigree, Vaccine,
        ImageProfile, RegisterDate)
};

} // namespace velmora
