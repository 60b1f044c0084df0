/*
 * Small builders turn an id into a record with fixed text, home() gathers such records in a
 * property, and logIn() stores it with a user in the AppDataConfig singleton, which is the state
 * the tests share with the controller. Screen supplies the server and the scene host. Call init()
 * first, since it starts the fresh run and sets UrlServer, then logIn(), then open(). Afterwards
 * lastTo() finds a captured request and recordSent() decodes a record from one of its fields.
 */
#pragma once

// The household registry's test fixture: records and homes to log in with, and the settings
// screen opened against a scripted loopback server.

#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestEnvironment.h"

#include "records/AccessRecords.h"
#include "settings/ConfigurationController.h"
#include "state/AppDataConfig.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <ctime>
#include <memory>

namespace velmora::test::household {

inline StaffPerson member(int id, const QString& kind, const QString& code = QString())
{
    StaffPerson m;
    m.Id = id;
    m.Name = QStringLiteral("Persona %1").arg(id);
    m.CellPhone = QStringLiteral("33155501%1").arg(id);
    m.TypeStaff = kind;
    // The Code field holds the whole encoded VisitCodeVigilant, not the bare code; without a code
    // it keeps its default.
    if (!code.isEmpty()) {
        VisitCodeVigilant c;
        c.Code = code;
        c.Description = QStringLiteral("para Persona %1").arg(id);
        m.Code = json::encodeValue(c);
    }
    return m;
}

inline Vehicle vehicle(int id)
{
    Vehicle v;
    v.Id = id;
    v.Name = QStringLiteral("Auto %1").arg(id);
    v.Brand = QStringLiteral("Mazda");
    v.Model = QStringLiteral("3");
    v.Year = 2021;
    v.Type = QStringLiteral("Automóvil");
    return v;
}

inline Pet pet(int id)
{
    Pet p;
    p.Id = id;
    p.Name = QStringLiteral("Canela");
    p.Specie = QStringLiteral("Perro");
    p.Breed = QStringLiteral("Labrador");
    p.Gender = QStringLiteral("Hembra");
    return p;
}

inline void logIn(const NeighborProperty& property)
{
    ProfileUserNeighbor user;
    user.Id = 42;
    user.Name = QStringLiteral("Lucía");
    AppDataConfig::Instance()->CurrentProfileUser = user;
    AppDataConfig::Instance()->CurrentProperty = property;
}

// With std::nullopt the vehicles or pets keep their default, while an empty list is assigned as a
// list, so a test can choose between the two. The staff list is assigned even when empty.
inline NeighborProperty home(QList<StaffPerson> staff = {}, std::optional<QList<Vehicle>> vehicles = std::nullopt,
    std::optional<QList<Pet>> pets = std::nullopt, const QString& addon = QString())
{
    NeighborProperty p;
    p.Id = 5;
    p.Name = QStringLiteral("Casa Olivo");
    p.Staff = staff;
    if (vehicles)
        p.Vehicules = *vehicles;
    if (pets)
        p.Pets = *pets;
    AssociationNeighbor a;
    a.AddonShare = addon;
    p.Assocation = a;
    return p;
}

template <class Record> QString listJson(const QList<Record>& list)
{
    return QString::fromUtf8(json::toJson(JsonList<Record>(list)));
}

// A field that is not a JSON object gives an empty object here, not an error.
inline QJsonObject recordSent(const test::CapturedRequest& request, const QString& field)
{
    return QJsonDocument::fromJson(request.field(field).toUtf8()).object();
}

// Switches the process's local time zone (POSIX TZ) for the time of a test.
class ZoneSwitch {
public:
    explicit ZoneSwitch(const QByteArray& zone)
        : m_old(qgetenv("TZ"))
        , m_had(qEnvironmentVariableIsSet("TZ"))
    {
        set(zone);
    }
    ~ZoneSwitch()
    {
        // m_had tells a TZ that was set but empty, which is put back, from one that was absent,
        // which is removed.
        if (m_had)
            set(m_old);
        else {
            qunsetenv("TZ");
            tzset();
        }
    }
    static void set(const QByteArray& zone)
    {
        // The C library rereads TZ on tzset(), so the variable has to change first.
        qputenv("TZ", zone);
        tzset();
    }

private:
    QByteArray m_old;
    bool m_had;
};

// The settings screen against a fresh run and a scripted server.
class Screen {
public:
    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<RecordingSceneHost> host;

    void init()
    {
        freshRun();
        server = std::make_unique<LoopbackServer>();
        host = std::make_unique<RecordingSceneHost>(QStringLiteral("Configuration"));
        AppDataConfig::Instance()->UrlServer = server->baseUrl();
    }
    void cleanup()
    {
        host.reset();
        server.reset();
    }

    std::unique_ptr<ConfigurationController> open()
    {
        auto screen = std::make_unique<ConfigurationController>();
        // The host learns its controller before Start() runs; ownership stays with the returned
        // pointer.
        host->controller = screen.get();
        screen->Start();
        return screen;
    }

    static QStringList summaryTitles(ConfigurationController& screen)
    {
        QStringList titles;
        for (int row = 0; row < screen.summary().count(); ++row)
            titles << screen.summary().item(row)(QStringLiteral("Title")).text();
        return titles;
    }

    // Searches from the newest request back, and gives null when none matches. The result points
    // into the server's own list, so use it before further requests arrive.
    const CapturedRequest* lastTo(const QByteArray& endpoint) const
    {
        for (auto it = server->requests().crbegin(); it != server->requests().crend(); ++it) {
            if (it->endpoint() == endpoint)
                return &*it;
        }
        return nullptr;
    }

    // The date parts are passed as text, so a test can also enter incomplete or impossible dates.
    void fillPet(ConfigurationController& screen, const QString& day, const QString& month, const QString& year)
    {
        screen.SelectPet();
        screen.ui(QStringLiteral("txtPetName")).setText(QStringLiteral("Canela"));
        screen.ui(QStringLiteral("txtPetDay")).setText(day);
        screen.ui(QStringLiteral("txtPetMonth")).setText(month);
        screen.ui(QStringLiteral("txtPetYear")).setText(year);
    }
};

} // namespace velmora::test::household
