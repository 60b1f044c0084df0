#pragma once

namespace velmora {

// One reading of the device's position, in decimal degrees.
struct GeoFix {
    double longitude = 0;
    double latitude = 0;
    bool valid = false;
};

// The device's location service, run for one request at a time: Start(), watch status()
// until it leaves Initializing, read lastFix(), Stop(). One service is installed for the run
// (the app's by CreateLocationService, a scripted one by the tests); GPSController reaches it
// through current().
class LocationService {
public:
    enum class Status { Stopped, Initializing, Running, Failed };

    virtual ~LocationService() = default;

    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual Status status() const = 0;
    // The latest position since Start(); not valid before the first one.
    virtual GeoFix lastFix() const = 0;
    // Whether the user has location turned on. Only informative: Start() is tried anyway.
    virtual bool isEnabledByUser() const { return true; }

    static LocationService* current();
    static void install(LocationService* service);
};

} // namespace velmora
