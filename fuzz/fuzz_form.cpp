// The stand-in server's form reader as a request reaches it: the input is the body of a POST
// to a real HTTP server of the same library, in this process on loopback. The first byte picks
// the content type: multipart with a boundary, URL-encoded, or JSON.
#include "FuzzSupport.h"

#include "FormReader.h"

#include <httplib.h>

#include <thread>

namespace {

constexpr const char* kBoundary = "velmoraFuzzBoundary";

struct ServerUnderTest {
    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::unique_ptr<httplib::Client> client;

    ServerUnderTest()
    {
        server.Post("/api/Mobile/Form",
            [](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
                const auto form = velmora::devserver::readForm(req, reader, true);
                res.set_content(form ? "read" : "refused", "text/plain");
            });
        server.set_tcp_nodelay(true); // no 40 ms wait for the delayed acknowledgement
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::yield();
        client = std::make_unique<httplib::Client>("127.0.0.1", port);
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);
    }
};

ServerUnderTest& serverUnderTest()
{
    static ServerUnderTest* s = new ServerUnderTest; // lives as long as the process
    return *s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    velmora::fuzz::startOnce();
    if (size < 1)
        return 0;
    static const std::string multipart = std::string("multipart/form-data; boundary=") + kBoundary;
    const char* types[] = { multipart.c_str(), "application/x-www-form-urlencoded", "application/json" };
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    (void)serverUnderTest().client->Post("/api/Mobile/Form", body, types[data[0] % 3]);
    return 0;
}
