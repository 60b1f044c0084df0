/*
 * Holds open connections on one thread with poll() until the headers of their next request are in,
 * then passes them on through m_ready, or through m_dropped when they end without a request. add()
 * queues a connection in m_incoming under m_mutex and writes to the eventfd m_wake; run() then
 * moves it to its own waiting list, which needs no lock. A sock of -1 marks an entry already moved
 * out, and such entries are erased before the next poll. stop() ends the thread, which drops
 * whatever is still waiting.
 */
#include "HeaderReader.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace velmora::devserver {

namespace {

using Clock = std::chrono::steady_clock;

// The library refuses a longer request line; headers beyond this are handed over as they are,
// for the library to refuse.
constexpr size_t kLongestLine = 8192;
constexpr size_t kMostHeaderBytes = 64 * 1024;
constexpr int kLongestPollMs = 1000;

// A time already past gives 0, so poll() returns at once; 2500 ms left gives 1000.
int millisUntil(Clock::time_point end)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return int(std::clamp<long long>(left, 0, kLongestPollMs));
}

} // namespace

HeaderReader::HeaderReader(std::chrono::milliseconds requestDeadline, Handler ready, Handler dropped)
    : m_requestDeadline(requestDeadline)
    , m_ready(std::move(ready))
    , m_dropped(std::move(dropped))
    , m_wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    m_thread = std::thread([this] { run(); });
}

HeaderReader::~HeaderReader()
{
    // The thread polls m_wake, so it has to be joined before the descriptor is closed.
    stop();
    ::close(m_wake);
}

void HeaderReader::add(WaitingConnection connection)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_stopped) {
            m_incoming.push_back(std::move(connection));
            // Moving leaves the int as it was, so -1 is set by hand; it tells a queued connection
            // from one refused after stop().
            connection.sock = -1;
        }
    }
    if (connection.sock >= 0) {
        m_dropped(std::move(connection));
        return;
    }
    const uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_wake, &one, sizeof(one));
}

void HeaderReader::stop()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock and before m_stopping: an add() that got in earlier has already
        // queued its connection for the last sweep in run(), and a later one drops its own.
        m_stopped = true;
    }
    m_stopping = true;
    const uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_wake, &one, sizeof(one));
    if (m_thread.joinable())
        m_thread.join();
}

size_t HeaderReader::endOfHeaders(const std::string& bytes)
{
    // An empty line ends them, after CRLF or a bare LF.
    for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1)) {
        // In "A\n\n" the LF at 1 is followed by another, so the result is 3, the offset of the
        // first byte after the headers.
        if (at + 1 < bytes.size() && bytes[at + 1] == '\n')
            return at + 2;
        if (at + 2 < bytes.size() && bytes[at + 1] == '\r' && bytes[at + 2] == '\n')
            return at + 3;
    }
    return 0;
}

bool HeaderReader::isReady(const WaitingConnection& c) const
{
    // An idle connection is not ready even when its deadline has passed; run() drops it instead.
    // Once a byte has arrived, lateness makes it ready.
    if (!c.started)
        return false;
    const size_t firstLineEnd = c.bytes.find('\n');
    const size_t firstLine = firstLineEnd == std::string::npos ? c.bytes.size() : firstLineEnd;
    return firstLine > kLongestLine || c.bytes.size() > kMostHeaderBytes || endOfHeaders(c.bytes) > 0
        || Clock::now() >= c.deadline;
}

void HeaderReader::readFrom(WaitingConnection& c, std::vector<WaitingConnection>& ready)
{
    std::array<char, 16 * 1024> chunk {};
    ssize_t n;
    do {
        n = ::recv(c.sock, chunk.data(), chunk.size(), MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return;
    if (n <= 0) {
        m_dropped(std::move(c));
        c.sock = -1;
        return;
    }
    // The first byte replaces the idle deadline with the request's. Later bytes do not move it, so
    // sending slowly gains no time.
    if (!c.started) {
        c.started = true;
        c.deadline = Clock::now() + m_requestDeadline;
    }
    c.bytes.append(chunk.data(), size_t(n));
    if (isReady(c)) {
        ready.push_back(std::move(c));
        c.sock = -1;
    }
}

void HeaderReader::run()
{
    std::vector<WaitingConnection> waiting;
    std::vector<pollfd> fds;
    while (!m_stopping) {
        {
            std::lock_guard lock(m_mutex);
            for (WaitingConnection& c : m_incoming)
                waiting.push_back(std::move(c));
            m_incoming.clear();
        }
        std::vector<WaitingConnection> ready;
        // Due ones first: already complete (a request sent right behind the last), or late.
        for (WaitingConnection& c : waiting) {
            if (isReady(c)) {
                ready.push_back(std::move(c));
                c.sock = -1;
            } else if (!c.started && Clock::now() >= c.deadline) {
                m_dropped(std::move(c));
                c.sock = -1;
            }
        }
        std::erase_if(waiting, [](const WaitingConnection& c) { return c.sock < 0; });
        // Handlers run on this thread without m_mutex, so they may call add(); a slow one delays
        // the other connections.
        for (WaitingConnection& c : ready)
            m_ready(std::move(c));
        ready.clear();

        fds.assign(1, pollfd { m_wake, POLLIN, 0 });
        Clock::time_point next = Clock::now() + std::chrono::milliseconds(kLongestPollMs);
        for (const WaitingConnection& c : waiting) {
            fds.push_back(pollfd { c.sock, POLLIN, 0 });
            next = std::min(next, c.deadline);
        }
        if (::poll(fds.data(), fds.size(), millisUntil(next)) < 0 && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN) {
            uint64_t count = 0;
            [[maybe_unused]] const auto read = ::read(m_wake, &count, sizeof(count));
        }
        // fds[0] is m_wake, so fds[i] belongs to waiting[i - 1]. readFrom() only marks entries
        // with -1, since erasing here would break that pairing.
        for (size_t i = 1; i < fds.size(); ++i) {
            if (fds[i].revents != 0)
                readFrom(waiting[i - 1], ready);
        }
        std::erase_if(waiting, [](const WaitingConnection& c) { return c.sock < 0; });
        for (WaitingConnection& c : ready)
            m_ready(std::move(c));
    }
    // The lock is held while m_dropped runs here, so that handler must not call add().
    std::lock_guard lock(m_mutex);
    for (WaitingConnection& c : m_incoming)
        waiting.push_back(std::move(c));
    m_incoming.clear();
    for (WaitingConnection& c : waiting)
        m_dropped(std::move(c));
}

} // namespace velmora::devserver
