#pragma once

namespace httplib {
class Server;
}

namespace velmora::devserver {

class ApiRegistry;
class Database;

// One function per group of API endpoints; each adds its endpoints to the registry.
void addDiagnosticEndpoints(ApiRegistry& api); // Test, SecureTest
void addAccountEndpoints(ApiRegistry& api);    // LoginUser, UnlinkUser
void addPushEndpoints(ApiRegistry& api);       // UpdatePushNotification

// Every endpoint the server answers.
inline void addAllEndpoints(ApiRegistry& api)
{
    addDiagnosticEndpoints(api);
    addAccountEndpoints(api);
    addPushEndpoints(api);
}

// The desktop push delivery outside the API: GET /push/poll and POST /push/send.
void registerPushDelivery(httplib::Server& server, Database& db);

} // namespace velmora::devserver
