#include "GuardedServer.h"

#include "MemoryUse.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace velmora::devserver {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kIdleWait = std::chrono::seconds(2); // a kept-alive connection waiting for its next request
constexpr auto kWriteWait = std::chrono::seconds(5); // each write of an answer
constexpr auto kDrainWait = std::chrono::milliseconds(100);
constexpr int kFirstBytesWaitMs = 10;
constexpr size_t kRawLineKept = 64;

// The start of the request being served on this thread.
thread_local std::string t_rawLine;
// Set while answering a request whose body is left unread: the connection ends after the answer.
thread_local bool t_closeAfter = false;

int millisUntil(Clock::time_point end)
{
    // Clamped at 0 because poll takes a negative timeout as no timeout at all: a deadline 5 ms
    // gone gives 0, a look without waiting, and one 90 s ahead gives 60000.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return int(std::clamp<long long>(left, 0, 60000));
}

bool waitFor(int sock, short events, int timeoutMs)
{
    pollfd p { sock, events, 0 };
    int r;
    do {
        r = ::poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    return r > 0;
}

std::string addressOf(int sock, bool peer, int* port)
{
    sockaddr_storage addr {};
    socklen_t len = sizeof(addr);
    const int r = peer ? ::getpeername(sock, reinterpret_cast<sockaddr*>(&addr), &len)
                       : ::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
    if (r != 0)
        return {};
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&addr);
        ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof(text));
        *port = ntohs(in->sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&addr);
        ::inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof(text));
        *port = ntohs(in6->sin6_port);
    }
    return text;
}

// A connection whose reads all end at the deadline of the request being read, starting with
// what has already arrived of it.
class DeadlineStream : public httplib::Stream {
public:
    DeadlineStream(int sock, std::string arrived, Clock::time_point deadline)
        : m_sock(sock)
        , m_buffer(std::move(arrived))
        , m_deadline(deadline)
        , m_moved(m_buffer.size())
    {
    }

    bool is_readable() const override
    {
        return m_begin < m_buffer.size() || waitFor(m_sock, POLLIN, millisUntil(m_deadline));
    }
    bool is_writable() const override
    {
        return waitFor(m_sock, POLLOUT, int(std::chrono::duration_cast<std::chrono::milliseconds>(kWriteWait).count()));
    }

    ssize_t read(char* ptr, size_t size) override
    {
        if (m_begin == m_buffer.size() && !fill())
            return -1;
        const size_t n = std::min(size, m_buffer.size() - m_begin);
        std::memcpy(ptr, m_buffer.data() + m_begin, n);
        m_begin += n;
        return ssize_t(n);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        if (!is_writable())
            return -1;
        ssize_t n;
        do {
            n = ::send(m_sock, ptr, size, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        if (n > 0)
            m_moved += size_t(n);
        return n;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { ip = addressOf(m_sock, true, &port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { ip = addressOf(m_sock, false, &port); }
    socket_t socket() const override { return m_sock; }

    // Bytes read and written.
    size_t bytesMoved() const { return m_moved; }
    // What arrived beyond the request served: the start of the next one.
    std::string leftover() const { return m_buffer.substr(m_begin); }

private:
    bool fill()
    {
        if (Clock::now() >= m_deadline || !waitFor(m_sock, POLLIN, millisUntil(m_deadline)))
            return false;
        std::array<char, 16 * 1024> chunk {};
        ssize_t n;
        do {
            n = ::recv(m_sock, chunk.data(), chunk.size(), 0);
        } while (n < 0 && errno == EINTR);
        if (n <= 0)
            return false;
        m_buffer.assign(chunk.data(), size_t(n));
        m_begin = 0;
        m_moved += size_t(n);
        if (t_rawLine.size() < kRawLineKept)
            t_rawLine.append(m_buffer, 0, kRawLineKept - t_rawLine.size());
        return true;
    }

    int m_sock;
    std::string m_buffer;
    size_t m_begin = 0;
    Clock::time_point m_deadline;
    size_t m_moved = 0;
};

// Sends what is left unsaid and lets the client's unread bytes go, so that closing does not
// reset the connection before the client has read the answer.
void closeGently(int sock)
{
    ::shutdown(sock, SHUT_WR);
    const auto until = Clock::now() + kDrainWait;
    std::array<char, 4096> sink {};
    while (waitFor(sock, POLLIN, millisUntil(until)) && ::recv(sock, sink.data(), sink.size(), 0) > 0) { }
    ::close(sock);
}

void refuseBusy(int sock)
{
    const std::string body
        = R"({"Type":"Error","Message":"Demasiadas conexiones abiertas","Source":"velmora-devserver","Data":[]})";
    const std::string answer = "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json; charset=utf-8\r\n"
                               "Connection: close\r\nContent-Length: "
        + std::to_string(body.size()) + "\r\n\r\n" + body;
    [[maybe_unused]] const auto sent = ::send(sock, answer.data(), answer.size(), MSG_NOSIGNAL);
}

} // namespace

bool GuardedServer::rawTargetStartsWith(const char* prefix)
{
    // For "GET /api/x" the space is at 3 and the comparison starts at 4. A line without a space,
    // or a target shorter than the prefix, gives false.
    const auto space = t_rawLine.find(' ');
    return space != std::string::npos && t_rawLine.compare(space + 1, std::strlen(prefix), prefix) == 0;
}

void GuardedServer::closeAfterThisAnswer()
{
    t_closeAfter = true;
}

bool GuardedServer::admit(const std::string& address)
{
    // Test and increment share one lock, so two connections cannot both take the last place. A
    // refused connection is not counted and must not call leave().
    std::lock_guard lock(m_mutex);
    int& open = m_open[address];
    if (open >= m_limits.perAddress)
        return false;
    ++open;
    return true;
}

void GuardedServer::leave(const std::string& address)
{
    std::lock_guard lock(m_mutex);
    if (--m_open[address] <= 0)
        m_open.erase(address);
}

// The library's accept loop hands each connection to this queue; it is admitted and left to the
// request reader at once, on the accepting thread, and reaches a worker once its request is in.
class GuardedServer::Admission : public httplib::TaskQueue {
public:
    explicit Admission(GuardedServer& server)
        : m_server(server)
    {
        m_server.startServing();
    }
    void enqueue(std::function<void()> admit) override { admit(); }
    void shutdown() override { m_server.stopServing(); }

private:
    GuardedServer& m_server;
};

GuardedServer::GuardedServer(ConnectionLimits limits)
    : m_limits(limits)
{
    new_task_queue = [this] { return new Admission(*this); };
}

GuardedServer::~GuardedServer()
{
    stopServing();
}

void GuardedServer::startServing()
{
    m_workers = std::make_unique<httplib::ThreadPool>(m_limits.workers);
    m_reader = std::make_unique<RequestReader>(
        m_limits.requestDeadline, m_limits.workers / 4,
        [this](WaitingConnection&& c) {
            m_workers->enqueue([this, c = std::move(c)]() mutable { serveWhileArrived(std::move(c), true); });
        },
        [this](WaitingConnection&& c) {
            leave(c.address);
            ::close(c.sock);
        });
}

void GuardedServer::stopServing()
{
    if (m_reader)
        m_reader->stop();
    if (m_workers)
        m_workers->shutdown();
    m_workers.reset();
    m_reader.reset();
}

bool GuardedServer::process_and_close_socket(socket_t sock)
{
    int port = 0;
    std::string address = addressOf(sock, true, &port);
    if (!admit(address)) {
        m_workers->enqueue([sock] {
            refuseBusy(sock);
            closeGently(sock);
        });
        return false;
    }
    WaitingConnection c { sock, std::move(address), {}, Clock::now() + kIdleWait, false, keep_alive_max_count_ };
    m_workers->enqueue([this, c = std::move(c)]() mutable {
        // A client sends its request right after connecting: worth a moment's wait here.
        waitFor(c.sock, POLLIN, kFirstBytesWaitMs);
        serveWhileArrived(std::move(c), false);
    });
    return true;
}

// Serves the connection's requests for as long as the next one has already arrived whole; one
// still arriving goes to the reader.
void GuardedServer::serveWhileArrived(WaitingConnection&& c, bool claimed)
{
    for (;; claimed = false) {
        if (!claimed) {
            m_reader->readAvailable(c);
            const RequestReader::Claim claim = m_reader->claim(c);
            if (claim == RequestReader::Claim::Drop) {
                leave(c.address);
                ::close(c.sock);
                return;
            }
            if (claim == RequestReader::Claim::Wait) {
                m_reader->add(std::move(c));
                return;
            }
        }
        if (!serveOne(c))
            return;
    }
}

// Serves the request that has arrived; false when the connection ended with it, otherwise the
// connection waits for its next one.
bool GuardedServer::serveOne(WaitingConnection& c)
{
    t_rawLine = c.bytes.substr(0, kRawLineKept);
    // Only a streamed body is read here; otherwise what arrived is all there is of the request.
    DeadlineStream stream(c.sock, std::move(c.bytes), c.streamed ? c.deadline : Clock::now());
    bool closed = false;
    const bool ok = process_request(stream, c.requestsLeft == 1, closed, nullptr);
    if (c.streamed)
        m_reader->streamedDone();
    MemoryUse::afterRequest(stream.bytesMoved());
    const bool keptAlive = ok && !closed && !t_closeAfter && c.requestsLeft > 1 && svr_sock_ != INVALID_SOCKET;
    t_rawLine.clear();
    t_closeAfter = false;
    if (!keptAlive) {
        leave(c.address);
        closeGently(c.sock);
        return false;
    }
    c.bytes = stream.leftover();
    c.started = !c.bytes.empty();
    c.deadline = Clock::now() + (c.started ? m_limits.requestDeadline : kIdleWait);
    c.streamed = false;
    --c.requestsLeft;
    return true;
}

} // namespace velmora::devserver
