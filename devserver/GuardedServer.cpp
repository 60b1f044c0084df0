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

constexpr auto kIdleWait = std::chrono::seconds(2);  // a kept-alive connection waiting for its next request
constexpr auto kWriteWait = std::chrono::seconds(5); // each write of an answer
constexpr auto kDrainWait = std::chrono::milliseconds(100);
constexpr size_t kRawLineKept = 64;

// The start of the request being read on this thread.
thread_local std::string t_rawLine;
// Set while answering a request whose body is left unread: the connection ends after the answer.
thread_local bool t_closeAfter = false;

int millisUntil(Clock::time_point end)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return int(std::clamp<long long>(left, 0, 60000));
}

bool waitFor(int sock, short events, int timeoutMs)
{
    pollfd p{sock, events, 0};
    int r;
    do {
        r = ::poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    return r > 0;
}

std::string addressOf(int sock, bool peer, int* port)
{
    sockaddr_storage addr{};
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

// A connection whose reads all end at the deadline of the request being read.
class DeadlineStream : public httplib::Stream {
public:
    explicit DeadlineStream(int sock) : m_sock(sock) {}

    void startRequest(Clock::time_point deadline)
    {
        m_deadline = deadline;
        t_rawLine.clear();
    }

    bool is_readable() const override { return m_begin < m_end || waitFor(m_sock, POLLIN, millisUntil(m_deadline)); }
    bool is_writable() const override
    {
        return waitFor(m_sock, POLLOUT, int(std::chrono::duration_cast<std::chrono::milliseconds>(kWriteWait).count()));
    }

    ssize_t read(char* ptr, size_t size) override
    {
        if (m_begin == m_end && !fill())
            return -1;
        const size_t n = std::min(size, m_end - m_begin);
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

    // Bytes read and written since the last call.
    size_t takeBytesMoved() { return std::exchange(m_moved, 0); }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { ip = addressOf(m_sock, true, &port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { ip = addressOf(m_sock, false, &port); }
    socket_t socket() const override { return m_sock; }

private:
    bool fill()
    {
        if (Clock::now() >= m_deadline || !waitFor(m_sock, POLLIN, millisUntil(m_deadline)))
            return false;
        ssize_t n;
        do {
            n = ::recv(m_sock, m_buffer.data(), m_buffer.size(), 0);
        } while (n < 0 && errno == EINTR);
        if (n <= 0)
            return false;
        m_begin = 0;
        m_end = size_t(n);
        m_moved += m_end;
        if (t_rawLine.size() < kRawLineKept)
            t_rawLine.append(m_buffer.data(), std::min(m_end, kRawLineKept - t_rawLine.size()));
        return true;
    }

    int m_sock;
    Clock::time_point m_deadline = Clock::now();
    std::array<char, 4096> m_buffer{};
    size_t m_begin = 0;
    size_t m_end = 0;
    size_t m_moved = 0;
};

// Sends what is left unsaid and lets the client's unread bytes go, so that closing does not
// reset the connection before the client has read the answer.
void closeGently(int sock)
{
    ::shutdown(sock, SHUT_WR);
    const auto until = Clock::now() + kDrainWait;
    std::array<char, 4096> sink{};
    while (waitFor(sock, POLLIN, millisUntil(until)) && ::recv(sock, sink.data(), sink.size(), 0) > 0) {
    }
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
    const auto space = t_rawLine.find(' ');
    return space != std::string::npos && t_rawLine.compare(space + 1, std::strlen(prefix), prefix) == 0;
}

void GuardedServer::closeAfterThisAnswer() { t_closeAfter = true; }

bool GuardedServer::admit(const std::string& address)
{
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

bool GuardedServer::process_and_close_socket(socket_t sock)
{
    int port = 0;
    const std::string address = addressOf(sock, true, &port);
    if (!admit(address)) {
        refuseBusy(sock);
        closeGently(sock);
        return false;
    }
    DeadlineStream stream(sock);
    bool ok = true;
    for (size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
        const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(kIdleWait).count();
        if (!stream.is_readable() && !waitFor(sock, POLLIN, int(idle)))
            break;
        stream.startRequest(Clock::now() + m_limits.requestDeadline);
        bool closed = false;
        ok = process_request(stream, left == 1, closed, nullptr);
        MemoryUse::afterRequest(stream.takeBytesMoved());
        if (!ok || closed || t_closeAfter)
            break;
    }
    t_rawLine.clear();
    t_closeAfter = false;
    leave(address);
    closeGently(sock);
    return ok;
}

} // namespace velmora::devserver
