/*
 * Plays the server for an alert screen, opens that screen against it and lets a test look at the
 * requests that came in. setUp() has to run first, since the server, the host and the logged-in
 * user it creates are what the other helpers work on. The alert and place builders feed the
 * scripted answers, open() starts a screen on them, and count(), last() and fieldNames() read back
 * what the server recorded. raiseSos() goes one step further and needs a screen that open() has
 * already filled with places.
 */
#pragma once

// What the tests of the two alert screens share: a scripted server, a screen host, the alarm
// double, a logged-in resident or guard, alerts and places as the server sends them, and the
// requests as they arrived.

#include "AddressOpenerDouble.h"
#include "AlarmPlayerDouble.h"
#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "records/AccessValues.h"
#include "security/VigilantController.h"
#include "security/sosController.h"
#include "state/AppDataConfig.h"
#include "time/Clock.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace velmora::test::alerts {

// logIn() signs in with kMe, so an alert built with kMe as its raiser is the user's own and one
// built with kNeighbour is somebody else's.
inline constexpr int kMe = 5;
inline constexpr int kNeighbour = 8;
inline constexpr int kAssociation = 4;
inline constexpr int kProperty = 21;

inline VigilantinPlace aPlace(int id, const QString& name, const QString& key)
{
    return { id, name, PlaceType::Default, key };
}

inline VigilantAlert anAlert(int id, int raiser, const QString& type, const QString& emergency)
{
    VigilantAlert a;
    a.Id = id;
    a.Type = type;
    a.Emergency = emergency;
    a.Description = QStringLiteral("Humo en la terraza");
    // A fixed moment keeps everything shown or compared from this alert the same on whichever day
    // the tests run.
    a.RegisterDate = QDateTime(QDate(2026, 12, 23), QTime(14, 5));
    a.Place = aPlace(3, QStringLiteral("Casa club"), PlacePictureKey::Club);
    a.Status = AlertStatus::Active;
    ProfileUserNeighbor who;
    who.Id = raiser;
    who.Name = QStringLiteral("Mateo");
    who.LastName = QStringLiteral("Ortega");
    a.UserNeighbor = who;
    NeighborProperty home;
    home.Street = QStringLiteral("Calle Jacaranda");
    home.NumExt = 12;
    a.Property = home;
    a.Latitude = QStringLiteral("-99.1");
    a.Longuitude = QStringLiteral("19.4");
    return a;
}

// The list is serialized first and handed to envelope() as text under "listAlert". An empty list
// still gives a "Success" answer, which is how a test scripts a screen without active alerts.
inline QByteArray alertsAnswer(const QList<VigilantAlert>& alerts)
{
    const JsonList<VigilantAlert> list(alerts);
    return envelope(
        QStringLiteral("Success"), {}, { { QStringLiteral("listAlert"), QString::fromUtf8(json::toJson(list)) } });
}

inline QByteArray placesAnswer(const QList<VigilantinPlace>& places)
{
    const JsonList<VigilantinPlace> list(places);
    return envelope(
        QStringLiteral("Success"), {}, { { QStringLiteral("listPlaces"), QString::fromUtf8(json::toJson(list)) } });
}

inline QByteArray success()
{
    return envelope(QStringLiteral("Success"), QStringLiteral("ok"));
}

// Names keep the order in which the parts arrived and are not merged when repeated, so comparing
// the result with an expected list checks order and duplicates too.
inline QStringList fieldNames(const test::CapturedRequest& request)
{
    QStringList names;
    for (const auto& part : request.parts)
        names.append(part.name);
    return names;
}

// The base of the alert screens' test classes: init() calls setUp(), cleanup() tearDown().
class AlertScreenFixture : public QObject {
protected:
    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<RecordingSceneHost> host;
    std::unique_ptr<AlarmPlayerDouble> alarm;

    void setUp()
    {
        // The order matters: the server must exist before its address goes into AppDataConfig, and
        // the address is in place before a screen can send anything. Each test gets a new server,
        // so its request counts start at zero.
        freshRun();
        server = std::make_unique<LoopbackServer>();
        host = std::make_unique<RecordingSceneHost>(QStringLiteral("Vigilant"));
        alarm = std::make_unique<AlarmPlayerDouble>();
        AppDataConfig::Instance()->UrlServer = server->baseUrl();
        logIn(false);
    }
    void tearDown()
    {
        // A test may have fixed the clock, which is shared by the whole process. Without this the
        // next test would inherit that time.
        Clock::useSystemTime();
        host.reset();
        alarm.reset();
        server.reset();
    }

    // A resident is simply a user with an empty role list. logInAs() comes first because the
    // association is written into CurrentProperty, which is dereferenced here without a check.
    // setUp() logs in a resident; a guard test calls this again with true before open().
    void logIn(bool guard)
    {
        logInAs(kMe, kProperty, guard ? QStringList { Role::Guard } : QStringList {});
        AssociationNeighbor association;
        association.Id = kAssociation;
        AppDataConfig::Instance()->CurrentProperty->Assocation = association;
    }

    template <class Screen>
    std::unique_ptr<Screen> open(const QList<VigilantAlert>& active, const QList<VigilantinPlace>& places = {})
    {
        // Both answers are scripted before Start(), because the requests it leads to would
        // otherwise find no reply prepared.
        server->replyTo("GetActiveAlert", 200, alertsAnswer(active));
        server->replyTo("GetPlaceVigilant", 200, placesAnswer(places));
        auto screen = std::make_unique<Screen>();
        // The host gets a plain pointer while the caller owns the screen through the returned
        // unique_ptr, so the host's controller must not be used once the caller lets the screen
        // go.
        host->controller = screen.get();
        screen->Start();
        // These counts rise when the requests arrive, which is before the screen has dealt with
        // the answers. The second wait has a condition that is never true, so it runs to its full
        // limit and gives the screen that time.
        waitUntil([&] { return count("GetActiveAlert") >= 1 && count("GetPlaceVigilant") >= 1; });
        waitUntil([] { return false; }, 50); // both answers handled
        return screen;
    }

    int count(const QByteArray& endpoint)
    {
        int n = 0;
        for (const auto& r : server->requests())
            n += r.endpoint() == endpoint ? 1 : 0;
        return n;
    }

    // Searching from the end finds the newest request to the endpoint; nullptr means none has
    // arrived. The pointer leads into the server's list, so read it before causing further
    // requests.
    const CapturedRequest* last(const QByteArray& endpoint)
    {
        const auto& all = server->requests();
        for (qsizetype i = all.size() - 1; i >= 0; --i)
            if (all.at(i).endpoint() == endpoint)
                return &all.at(i);
        return nullptr;
    }

    // Raises an SOS "Robo" at the first place, sends it without waiting for the countdown and
    // returns the request sent.
    const CapturedRequest* raiseSos(sosController& screen)
    {
        // Pressing place 0 requires open() to have been given at least one place. The wait below
        // asks for exactly one request, so this suits the first SOS of a test: a second would
        // bring the count to 2 and never meet it.
        server->replyTo("CreateVigilantAlert", 200, success());
        screen.ui(QStringLiteral("tglThief")).setChecked(true);
        screen.SelectEmergency();
        screen.PlaceButton(0);
        screen.SendNow();
        waitUntil([&] { return count("CreateVigilantAlert") == 1; });
        return last("CreateVigilantAlert");
    }
};

} // namespace velmora::test::alerts
