#include "SeedData.h"

#include "PasswordHash.h"

#include "records/Neighbor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <optional>

namespace velmora::devserver {

namespace {

struct DemoProperty {
    const char* alias;
    const char* type;
    const char* street;
    int numExt;
    int numInt;
    const char* latitude;
    const char* longitude;
    const char* financialStatus;
};

struct DemoUser {
    const char* email;
    const char* name;
    const char* lastName;
    const char* birthday;
    const char* phone;
    const char* gender;
    std::optional<DemoProperty> property;
    bool isOwner;
    QStringList roles;
    QStringList areas;
};

QString jsonList(const QStringList& items)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(items)).toJson(QJsonDocument::Compact));
}

QList<DemoUser> demoUsers()
{
    return {
        {"residente@velmora.test", "Lucía", "Hernández Ruiz", "1986-03-14", "3312345601", "Mujer",
         DemoProperty{"Casa Olivo", "Casa", "Av. de las Palmas", 101, 0, "20.6736", "-103.4440", "Pay"}, true, {}, {}},
        {"inquilino@velmora.test", "Mateo", "Ortega Salinas", "1992-11-02", "3312345602", "Hombre",
         DemoProperty{"Casa Jacaranda", "Casa", "Calle Jacaranda", 12, 2, "20.6741", "-103.4452", "Debtor"}, false, {},
         {Area::Payments, Area::Voting}},
        {"admin@velmora.test", "Carmen", "Villalobos Treviño", "1975-06-21", "3312345603", "Mujer",
         DemoProperty{"Casa Ceiba", "Casa", "Av. de las Palmas", 115, 0, "20.6731", "-103.4436", "Pay"}, true,
         {Role::Administrator}, {}},
        {"secretaria@velmora.test", "Rosa María", "Delgado Pineda", "1980-09-08", "3312345604", "Mujer",
         DemoProperty{"Casa Laurel", "Casa", "Calle Laurel", 7, 0, "20.6748", "-103.4429", "Pay"}, true,
         {Role::Secretary}, {}},
        {"tesorero@velmora.test", "Javier", "Mendoza Ochoa", "1978-01-30", "3312345605", "Hombre",
         DemoProperty{"Casa Nogal", "Casa", "Calle Nogal", 23, 0, "20.6752", "-103.4461", "Pay"}, true,
         {Role::Treasurer}, {}},
        {"caseta@velmora.test", "Ramón", "Castillo Ibarra", "1983-12-05", "3312345606", "Hombre",
         DemoProperty{"Caseta principal", "Caseta", "Av. de las Palmas", 1, 0, "20.6725", "-103.4447", "Pay"}, false,
         {Role::Guard}, {}},
        {"nuevo@velmora.test", "Andrés", "Fuentes Lara", "1995-07-19", "3312345607", "Hombre", std::nullopt, false, {}, {}},
    };
}

qint64 insertAssociation(Database::Session& s)
{
    s.prepare("INSERT INTO associations (name, description, type, city, mun, province, country, status,"
              " enabled_financial, enabled_comments, enabled_name_neighbor, addon_share, enabled_image_dashboard,"
              " enabled_preloader, enabled_neighbor_chat)"
              " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)")
        .bindAll(QStringLiteral("Residencial Las Palmas"),
                 QStringLiteral("Coto privado de 120 casas con caseta de acceso y áreas comunes."),
                 QStringLiteral("Residencial"), QStringLiteral("Zapopan"), QStringLiteral("Zapopan"),
                 QStringLiteral("Jalisco"), QStringLiteral("México"), QStringLiteral("Active"), QStringLiteral("Show"),
                 QStringLiteral("Enabled"), QStringLiteral("Show"),
                 QStringLiteral("Presenta este código en la caseta de Residencial Las Palmas."), QStringLiteral("User"),
                 QStringLiteral("Show"), QStringLiteral("Enabled"))
        .run();
    return s.lastInsertId();
}

} // namespace

void seedDemoData(Database::Session& s, const SeedOptions& options)
{
    const qint64 associationId = insertAssociation(s);
    for (const DemoUser& u : demoUsers()) {
        s.prepare("INSERT INTO users (email, password_hash, name, last_name, birthday, phone, gender)"
                  " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
            .bindAll(u.email, PasswordHash::make(options.demoPassword), u.name, u.lastName, u.birthday, u.phone,
                     u.gender)
            .run();
        const qint64 userId = s.lastInsertId();
        if (!u.property)
            continue;
        const DemoProperty& p = *u.property;
        s.prepare("INSERT INTO properties (association_id, name, type, street, num_ext, num_int, zip_code, latitude,"
                  " longitude, financial_status) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)")
            .bindAll(associationId, p.alias, p.type, p.street, p.numExt, p.numInt, "45110", p.latitude, p.longitude,
                     p.financialStatus)
            .run();
        const qint64 propertyId = s.lastInsertId();
        s.prepare("INSERT INTO user_properties (user_id, property_id, is_owner, roles, areas)"
                  " VALUES (?1, ?2, ?3, ?4, ?5)")
            .bindAll(userId, propertyId, u.isOwner, jsonList(u.roles), jsonList(u.areas))
            .run();
    }
}

} // namespace velmora::devserver
