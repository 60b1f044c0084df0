#pragma once

#include "GuardedServer.h"

#include <httplib.h>

namespace velmora::devserver {

class ApiRegistry;
class Auth;
class Database;
struct ServerContext;

// The HTTP side: the API under /api/Mobile/<Endpoint>, the desktop push delivery under /push/
// and the pictures under /media/, on 127.0.0.1 only. Every API answer is HTTP 200 with an
// envelope, whatever went wrong.
class HttpServer {
public:
    HttpServer(
        Database& db, const Auth& auth, const ApiRegistry& api, ServerContext& context, ConnectionLimits limits = {});

    // Binds 127.0.0.1:port (0 picks a free port) and sets the media's address to that port.
    // Returns the port, or -1 when it cannot.
    int bind(int port);
    // Serves until stop(); false when the server could not run.
    bool run();
    // Safe from any thread.
    void stop();

    static constexpr const char* kHost = "127.0.0.1";
    static constexpr const char* kApiPrefix = "/api/Mobile/";
    static constexpr const char* kMediaPrefix = "/media/";
    // The largest request body taken; a longer announced Content-Length is refused unread.
    static constexpr size_t kMaxBody = 64 * 1024 * 1024;

private:
    void serveApi(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader);
    void serveMedia(const httplib::Request& req, httplib::Response& res);

    Database& m_db;
    const Auth& m_auth;
    const ApiRegistry& m_api;
    ServerContext& m_context;
    GuardedServer m_server;
    int m_listeningSocket = -1;
};

} // namespace velmora::devserver
