#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velmora::devserver {

// A connection between requests: what has arrived of its next request, and until when it may
// take to arrive.
struct WaitingConnection {
    int sock = -1;
    std::string address;
    std::string bytes;
    std::chrono::steady_clock::time_point deadline;
    bool started = false; // a byte of the next request has arrived
    size_t requestsLeft = 0; // on this connection, the next one included
    // Handed over with its headers only: the worker reads the body (a large or chunked one).
    bool streamed = false;
    bool ended = false; // the client sent its last byte
};

// One thread that waits, for every open connection at once, until its next request has arrived,
// so that a client that sends it a byte at a time holds no worker. (A worker first takes what has
// arrived of a new connection's request itself, and serves it at once when it is whole.) A
// request arrives whole: its headers and a body of up to kWholeBody bytes. A larger or chunked
// body, or one the client sends only once asked ("Expect: 100-continue"), is read by the worker,
// and at most `streamedAtOnce` such requests are handed over at a time. A request whose headers
// are too long to be headers, or that is late, is handed over as it is, for the library to
// refuse. Past 256 MB held in all, bodies still arriving are left in their connections until
// they are late. A connection that closes, or sends nothing within its idle time, goes to
// dropped().
class RequestReader {
public:
    using Handler = std::function<void(WaitingConnection&&)>;
    static constexpr size_t kWholeBody = 1024 * 1024;

    RequestReader(std::chrono::milliseconds requestDeadline, size_t streamedAtOnce, Handler ready, Handler dropped);
    ~RequestReader();

    // From any thread; after stop(), the connection is dropped at once.
    void add(WaitingConnection connection);

    enum class Claim { Serve, Wait, Drop };
    // Reads what the connection has sent so far, without waiting.
    void readAvailable(WaitingConnection& c) const;
    // Whether its request can be served now (it has arrived, or is late, or cannot be read as a
    // request: the library answers it); Drop when it ended or stayed idle too long. A streamed
    // request takes one of the places for those.
    Claim claim(WaitingConnection& c);
    // A worker has done with a streamed request.
    void streamedDone();
    // Drops every waiting connection and ends the thread.
    void stop();

    // Where the headers of a request end in these bytes (0: not yet).
    static size_t endOfHeaders(const std::string& bytes);

private:
    enum class Readiness { Waiting, Whole, Streamed, AsItIs };

    void run();
    void takeIncoming(std::vector<WaitingConnection>& waiting);
    void handOverDue(std::vector<WaitingConnection>& waiting);
    void pollAndRead(std::vector<WaitingConnection>& waiting);
    Readiness readiness(const WaitingConnection& c) const;
    void wake();

    std::chrono::milliseconds m_requestDeadline;
    size_t m_streamedAtOnce;
    Handler m_ready;
    Handler m_dropped;
    int m_wake = -1;
    std::mutex m_mutex;
    std::vector<WaitingConnection> m_incoming;
    bool m_stopped = false;
    std::atomic<bool> m_stopping { false };
    std::atomic<size_t> m_streamed { 0 };
    std::thread m_thread;
};

} // namespace velmora::devserver
