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
};

// One thread that waits, for every open connection at once, until the headers of its next
// request have arrived, so that a client that sends them a byte at a time holds no worker.
// A connection whose headers are in (or too long to be headers, or late) is handed to ready();
// one that closes, or sends nothing within its idle time, to dropped().
class HeaderReader {
public:
    using Handler = std::function<void(WaitingConnection&&)>;

    HeaderReader(std::chrono::milliseconds requestDeadline, Handler ready, Handler dropped);
    ~HeaderReader();

    // From any thread; after stop(), the connection is dropped at once.
    void add(WaitingConnection connection);
    // Drops every waiting connection and ends the thread.
    void stop();

    // Where the headers of a request end in these bytes (0: not yet).
    static size_t endOfHeaders(const std::string& bytes);

private:
    void run();
    void readFrom(WaitingConnection& c, std::vector<WaitingConnection>& ready);
    bool isReady(const WaitingConnection& c) const;

    std::chrono::milliseconds m_requestDeadline;
    Handler m_ready;
    Handler m_dropped;
    int m_wake = -1;
    std::mutex m_mutex;
    std::vector<WaitingConnection> m_incoming;
    bool m_stopped = false;
    std::atomic<bool> m_stopping { false };
    std::thread m_thread;
};

} // namespace velmora::devserver
