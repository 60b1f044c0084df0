#pragma once

#include "RequestReader.h"

#include <httplib.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace velmora::devserver {

// How much a client may take of the server.
struct ConnectionLimits {
    // Reading one request, its headers and its body together, must end within this time; a
    // client that sends a few bytes at a time is dropped when it runs out.
    std::chrono::milliseconds requestDeadline { 10000 };
    // Connections open at once from one address; the next ones are refused at once.
    int perAddress = 96;
    // Threads that serve requests. A connection reaches one only once its request has arrived
    // (RequestReader), so clients that send it slowly hold none, however many connections they
    // open; a quarter of them at most read large or chunked bodies.
    size_t workers = 128;
};

// httplib's server with every connection read under a whole-request deadline and a cap of
// connections per address. One thread waits for the requests of every connection (RequestReader);
// the workers serve the requests that have arrived and give kept-alive connections back to it. Each request's first
// bytes are kept while it is served, so that a refusal of the library (a broken request line) can still be told apart
// by its target.
class GuardedServer : public httplib::Server {
public:
    explicit GuardedServer(ConnectionLimits limits);
    ~GuardedServer() override;

    // True when the request being served on this thread targets this path prefix, judged from
    // its raw request line (for refusals that come before the line is parsed).
    static bool rawTargetStartsWith(const char* prefix);
    // The connection of the request being served on this thread ends after its answer (its body
    // is not read).
    static void closeAfterThisAnswer();

private:
    class Admission;

    bool process_and_close_socket(socket_t sock) override;
    void startServing();
    void stopServing();
    void serveWhileArrived(WaitingConnection&& connection, bool claimed);
    bool serveOne(WaitingConnection& connection);
    bool admit(const std::string& address);
    void leave(const std::string& address);

    ConnectionLimits m_limits;
    std::mutex m_mutex;
    std::map<std::string, int> m_open;
    std::unique_ptr<httplib::ThreadPool> m_workers;
    std::unique_ptr<RequestReader> m_reader;
};

} // namespace velmora::devserver
