/*
 * Watches connections whose next request has not fully arrived, and passes each on to the ready or
 * the dropped handler. add() puts a connection into m_incoming under the mutex and wakes the
 * thread; run() moves it to a list of its own, reads what has come and lets claim() decide.
 * claim() takes a place in m_streamed for a streamed request, and streamedDone() has to give it
 * back, or later ones would wait until they are late. The handlers run on the reader's thread,
 * except when add() drops a connection after stop().
 */
#include "RequestReader.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

namespace velmora::devserver {

namespace {

using Clock = std::chrono::steady_clock;

// The library refuses a longer request line; headers beyond this are handed over as they are,
// for the library to refuse.
constexpr size_t kLongestLine = 8192;
constexpr size_t kMostHeaderBytes = 64 * 1024;
constexpr int kLongestPollMs = 1000;
// What the reader holds of requests still arriving, in all.
constexpr size_t kBodiesHeld = 256 * 1024 * 1024;

// A deadline already past gives 0, so poll() returns at once; a negative timeout would make it
// wait without end.
int millisUntil(Clock::time_point end)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return int(std::clamp<long long>(left, 0, kLongestPollMs));
}

std::string_view trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Only a is lowered, so b must be written in lower case.
bool sameName(std::string_view a, const char* b)
{
    return a.size() == std::strlen(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == y;
    });
}

// How the body of a request with these headers is framed, as the server reads it.
struct BodyFraming {
    bool streamed = false; // chunked, awaited with 100-continue, or large
    std::optional<size_t> length; // a body of this many bytes follows the headers
};

BodyFraming framingOf(std::string_view headers)
{
    BodyFraming framing;
    std::optional<std::string_view> length;
    bool lengthsAgree = true;
    // Starts after the request line, which may hold a colon of its own.
    for (size_t from = headers.find('\n') + 1; from < headers.size();) {
        size_t end = headers.find('\n', from);
        if (end == std::string_view::npos)
            end = headers.size();
        const std::string_view line = headers.substr(from, end - from);
        from = end + 1;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view name = trimmed(line.substr(0, colon));
        const std::string_view value = trimmed(line.substr(colon + 1));
        if (sameName(name, "transfer-encoding") || sameName(name, "expect"))
            framing.streamed = true;
        else if (sameName(name, "content-length")) {
            // Repeated lengths must be the same text: 5 and 5 agree, 5 and 05 do not, and then no
            // length is set.
            lengthsAgree = lengthsAgree && (!length || *length == value);
            length = value;
        }
    }
    // A length the server refuses unread (see HttpServer) leaves no body to wait for.
    if (length && lengthsAgree && !length->empty() && length->size() <= 12
        && length->find_first_not_of("0123456789") == std::string_view::npos) {
        // At most 12 digits get here, so the conversion cannot overflow.
        const size_t bytes = std::stoull(std::string(*length));
        // A body of 1048576 bytes is still awaited whole; one byte more makes it streamed.
        framing.streamed = framing.streamed || bytes > RequestReader::kWholeBody;
        framing.length = bytes;
    }
    return framing;
}

} // namespace

RequestReader::RequestReader(
    std::chrono::milliseconds requestDeadline, size_t streamedAtOnce, Handler ready, Handler dropped)
    : m_requestDeadline(requestDeadline)
    , m_streamedAtOnce(streamedAtOnce)
    , m_ready(std::move(ready))
    , m_dropped(std::move(dropped))
    , m_wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    // Started in the body, once the handlers and the eventfd that run() uses are set.
    m_thread = std::thread([this] { run(); });
}

RequestReader::~RequestReader()
{
    // The thread has to be joined before the eventfd it polls is closed.
    stop();
    ::close(m_wake);
}

void RequestReader::add(WaitingConnection connection)
{
    {
        std::lock_guard lock(m_mutex);
        // Tested under the same lock as the push: a connection is either in the list before stop()
        // sets the flag, where run() finds it at its end, or it is dropped below.
        if (!m_stopped) {
            m_incoming.push_back(std::move(connection));
            // Moving leaves an int as it was, so -1 marks that the list has taken the connection.
            connection.sock = -1;
        }
    }
    if (connection.sock >= 0) {
        m_dropped(std::move(connection));
        return;
    }
    wake();
}

void RequestReader::streamedDone()
{
    // The place is freed before the wake, so that the thread sees it when it looks again at the
    // requests waiting for one.
    --m_streamed;
    wake();
}

void RequestReader::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    // Set after m_stopped, so that nothing can join m_incoming once run() has left its loop.
    m_stopping = true;
    wake();
    if (m_thread.joinable())
        m_thread.join();
}

void RequestReader::wake()
{
    // An eventfd takes 8-byte numbers and adds them up, so several wakes before a read merge into
    // one.
    const uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_wake, &one, sizeof(one));
}

// Gives the offset just past the empty line: "GET / HTTP/1.1\r\n\r\n" has its first LF at 15 and
// returns 18, where a body would begin.
size_t RequestReader::endOfHeaders(const std::string& bytes)
{
    // An empty line ends them, after CRLF or a bare LF.
    for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1)) {
        if (at + 1 < bytes.size() && bytes[at + 1] == '\n')
            return at + 2;
        if (at + 2 < bytes.size() && bytes[at + 1] == '\r' && bytes[at + 2] == '\n')
            return at + 3;
    }
    return 0;
}

RequestReader::Readiness RequestReader::readiness(const WaitingConnection& c) const
{
    if (!c.started)
        return Readiness::Waiting;
    // Tested before the rest, so that a late request is handed over even while it waits for a
    // streamed place.
    if (Clock::now() >= c.deadline)
        return Readiness::AsItIs;
    const size_t headersEnd = endOfHeaders(c.bytes);
    if (headersEnd == 0) {
        const size_t firstLineEnd = c.bytes.find('\n');
        const size_t firstLine = firstLineEnd == std::string::npos ? c.bytes.size() : firstLineEnd;
        return firstLine > kLongestLine || c.bytes.size() > kMostHeaderBytes ? Readiness::AsItIs : Readiness::Waiting;
    }
    const BodyFraming framing = framingOf(std::string_view(c.bytes).substr(0, headersEnd));
    if (framing.streamed)
        return m_streamed < m_streamedAtOnce ? Readiness::Streamed : Readiness::Waiting;
    return c.bytes.size() >= headersEnd + framing.length.value_or(0) ? Readiness::Whole : Readiness::Waiting;
}

void RequestReader::readAvailable(WaitingConnection& c) const
{
    std::array<char, 16 * 1024> chunk;
    // The size is checked before each recv(), so the bytes can pass the limit by up to one chunk.
    while (!c.ended && c.bytes.size() <= kWholeBody + kMostHeaderBytes) {
        const ssize_t n = ::recv(c.sock, chunk.data(), chunk.size(), MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (n <= 0) {
            c.ended = true;
            return;
        }
        // Only the first byte swaps the idle deadline for the request deadline; later bytes do not
        // extend it, so sending slowly gains no time.
        if (!c.started) {
            c.started = true;
            c.deadline = Clock::now() + m_requestDeadline;
        }
        c.bytes.append(chunk.data(), size_t(n));
    }
}

RequestReader::Claim RequestReader::claim(WaitingConnection& c)
{
    const Readiness r = readiness(c);
    // An ended connection is dropped only if its request is not ready: a client may close its
    // sending side and still expect the answer.
    if (r == Readiness::Waiting)
        return c.ended || (!c.started && Clock::now() >= c.deadline) ? Claim::Drop : Claim::Wait;
    if (r == Readiness::Streamed) {
        size_t taken = m_streamed.load();
        // readiness() saw a free place but did not take it, and another thread may have done so
        // since. A failed exchange reloads taken, so the limit is tested again before each try.
        do {
            if (taken >= m_streamedAtOnce)
                return c.ended ? Claim::Drop : Claim::Wait;
        } while (!m_streamed.compare_exchange_weak(taken, taken + 1));
    }
    c.streamed = r == Readiness::Streamed;
    return Claim::Serve;
}

void RequestReader::takeIncoming(std::vector<WaitingConnection>& waiting)
{
    std::lock_guard lock(m_mutex);
    for (WaitingConnection& c : m_incoming)
        waiting.push_back(std::move(c));
    m_incoming.clear();
}

// Hands over every request that has arrived (or is late), and drops the connections that ended
// or stayed idle too long.
void RequestReader::handOverDue(std::vector<WaitingConnection>& waiting)
{
    for (WaitingConnection& c : waiting) {
        const Claim claimed = claim(c);
        if (claimed == Claim::Wait)
            continue;
        if (claimed == Claim::Serve)
            m_ready(std::move(c));
        else
            m_dropped(std::move(c));
        c.sock = -1;
    }
    std::erase_if(waiting, [](const WaitingConnection& c) { return c.sock < 0; });
}

void RequestReader::pollAndRead(std::vector<WaitingConnection>& waiting)
{
    std::vector<pollfd> fds { pollfd { m_wake, POLLIN, 0 } };
    Clock::time_point next = Clock::now() + std::chrono::milliseconds(kLongestPollMs);
    size_t held = 0;
    for (const WaitingConnection& c : waiting)
        held += c.bytes.size();
    for (const WaitingConnection& c : waiting) {
        // A body awaiting a worker stays in the connection until one is free; past the budget,
        // bodies stay there until they are late (their headers are still read).
        const bool full = c.ended || c.bytes.size() > kWholeBody + kMostHeaderBytes
            || (held > kBodiesHeld && c.bytes.size() > kMostHeaderBytes);
        // poll() skips a negative descriptor; keeping the entry leaves fds[i] matched with
        // waiting[i - 1].
        fds.push_back(pollfd { full ? -1 : c.sock, POLLIN, 0 });
        next = std::min(next, c.deadline);
    }
    if (::poll(fds.data(), fds.size(), millisUntil(next)) < 0)
        return;
    if (fds[0].revents & POLLIN) {
        uint64_t count = 0;
        // Reading sets the counter back to 0; otherwise each later poll() would return at once.
        [[maybe_unused]] const auto read = ::read(m_wake, &count, sizeof(count));
    }
    for (size_t i = 1; i < fds.size(); ++i) {
        if (fds[i].revents != 0)
            readAvailable(waiting[i - 1]);
    }
}

void RequestReader::run()
{
    std::vector<WaitingConnection> waiting;
    while (!m_stopping) {
        takeIncoming(waiting);
        // A connection just added may already hold a whole request, which would otherwise sit
        // through a poll.
        handOverDue(waiting);
        pollAndRead(waiting);
        handOverDue(waiting);
    }
    // Picks up what add() queued after the last pass, so that those connections reach dropped()
    // too.
    takeIncoming(waiting);
    for (WaitingConnection& c : waiting)
        m_dropped(std::move(c));
}

} // namespace velmora::devserver
