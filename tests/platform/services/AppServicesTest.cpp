// The application services: which addresses may be opened, and the remote switches
// fetched over http from a server on this machine.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/AppServices.h"
#include "platform/services/HttpGet.h"
#include "platform/services/RemoteSettings.h"

namespace kes {
namespace {

// Runs a table of addresses through openAddress and compares three things for each: the returned
// value, whether the opener was called, and whether exactly one error was logged.
TEST(AppServices, OnlyPlainHttpAndHttpsAddressesReachTheOpener) {
    Engine engine;
    auto* app = engine.addSystem(std::make_unique<AppServices>());
    std::vector<std::string> opened;
    app->setOpener([&](const std::string& a) {
        opened.push_back(a);
        return true;
    });
    std::vector<std::string> errors;
    // Only errors are collected, so lines of other levels do not disturb the count.
    Log::setSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    struct Case {
        const char* address;
        bool opens;
    };
    // The refused cases cover other schemes, a missing host, a space, a line break, a user name
    // before the host and an empty string. The upper-case HTTPS entry shows that the scheme is
    // matched without regard to case.
    for (const Case c :
         {Case{"https://kestrovane.example.org/privacy", true}, Case{"http://example.org", true},
          Case{"https://example.org/a?b=c#d", true}, Case{"file:///etc/passwd", false},
          Case{"javascript:alert(1)", false}, Case{"ftp://example.org", false},
          Case{"https://", false}, Case{"https://exa mple.org", false},
          Case{"https://example.org/\n--flag", false}, Case{"https://user@evil.example", false},
          Case{"HTTPS://example.org", true}, Case{"", false}}) {
        errors.clear();
        // The list of opened addresses grows over the whole table, so each case is measured
        // against its size just before the call.
        const std::size_t before = opened.size();
        EXPECT_EQ(app->openAddress(c.address), c.opens) << c.address;
        EXPECT_EQ(opened.size(), before + (c.opens ? 1 : 0)) << c.address;
        EXPECT_EQ(errors.size(), c.opens ? 0u : 1u) << "a refusal is logged: " << c.address;
    }
    // The log sink holds references to this test's locals and has to be removed before they go out
    // of scope.
    Log::setSink({});
}

TEST(AppServices, WithoutAnOpenerTheAddressIsOnlyLogged) {
    Engine engine;
    auto* app = engine.addSystem(std::make_unique<AppServices>());
    std::vector<std::string> lines;
    Log::setSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    // With no opener set the call still reports success, and the single log line is the only trace
    // of it.
    EXPECT_TRUE(app->openAddress("https://example.org"));
    Log::setSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("https://example.org"), std::string::npos);
    EXPECT_GT(app->systemMemoryMegabytes(), 0) << "the device's own memory size";
}

// One connection on 127.0.0.1: reads the request, answers with `reply` (or nothing).
class OneShotServer {
public:
    // Binds to port 0, so the system picks a free port, and reads the chosen one back with
    // getsockname. Listening starts before the thread does, so a client that connects straight
    // after construction waits in the queue instead of being refused.
    explicit OneShotServer(std::string reply, bool answer = true) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(fd_, 1);
        // The reply is moved into the thread's own closure because the constructor's parameter is
        // gone once the constructor returns.
        thread_ = std::thread([this, reply = std::move(reply), answer] {
            const int c = ::accept(fd_, nullptr, nullptr);
            // Accept fails when the destructor shuts the socket down before a client came; the
            // thread then just ends.
            if (c < 0) return;
            char buf[2048];
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n > 0) request_.assign(buf, static_cast<std::size_t>(n));
            if (answer) {
                ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
            } else {
                // Holds the line until the client gives up.
                while (::recv(c, buf, sizeof buf, 0) > 0) {
                }
            }
            ::close(c);
        });
    }
    // The shutdown wakes a thread still blocked in accept, without which the join could wait
    // forever. The descriptor is closed only after the join, so the thread never uses a closed or
    // reused number.
    ~OneShotServer() {
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }
    std::string address(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    const std::string& request() const { return request_; }  // after join

private:
    int fd_ = -1;
    int port_ = 0;
    std::string request_;
    std::thread thread_;
};

// Follows one fetch through its two stages: the network part runs away from the main loop, then a
// frame step delivers the completion and makes the new values readable.
TEST(RemoteOverHttp, SwitchesFetchedFromAServerAreActivatedOffTheFrameThread) {
    OneShotServer server(
        "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n\r\n"
        R"({"show_banner": true, "kestrovane_pause_home_inter_ad_active": false})");
    Engine engine;
    HeadlessBackend backend(engine);
    auto* remote = engine.addSystem(
        std::make_unique<RemoteSettings>(remoteSourceFor(server.address("/s"), "")));
    RemoteSettings::Completion seen;
    bool done = false;
    remote->FetchAndActivate([&](const RemoteSettings::Completion& c) {
        seen = c;
        done = true;
    });
    // Waiting ends the network part but runs no frame, so the completion must still be pending
    // here. The step below delivers it.
    remote->waitForNetworkFetch();
    EXPECT_FALSE(done) << "the answer is taken on the main loop";
    backend.step();
    ASSERT_TRUE(done);
    EXPECT_EQ(seen.fetch.status, FetchStatus::Success) << seen.fetch.error;
    EXPECT_TRUE(remote->GetBool("show_banner"));
}

TEST(RemoteOverHttp, AFailedFetchSaysWhyAndLeavesTheSwitchesOff) {
    struct Case {
        const char* what;
        std::string reply;
        const char* error;
    };
    // Each reply fails at a different stage: a valid response with an error status, a good status
    // with a body that does not parse, and bytes with no HTTP status line at all.
    for (const Case& c : {Case{"server error", "HTTP/1.0 500 Oops\r\n\r\n", "answered 500"},
                          Case{"not JSON", "HTTP/1.0 200 OK\r\n\r\n{ nope", "not JSON"},
                          Case{"not HTTP", "hello", "not HTTP"}}) {
        // The server takes a single connection, so every case needs a fresh one, with a fresh
        // engine so that no switches carry over.
        OneShotServer server(c.reply);
        Engine engine;
        HeadlessBackend backend(engine);
        auto* remote = engine.addSystem(
            std::make_unique<RemoteSettings>(remoteSourceFor(server.address("/"), "")));
        RemoteSettings::Completion seen;
        remote->FetchAndActivate([&](const RemoteSettings::Completion& x) { seen = x; });
        remote->waitForNetworkFetch();
        backend.step();
        EXPECT_EQ(seen.fetch.status, FetchStatus::Failure) << c.what;
        // Looks for a fragment only, which leaves the rest of the message free to change.
        EXPECT_NE(seen.fetch.error.find(c.error), std::string::npos) << seen.fetch.error;
        EXPECT_FALSE(remote->GetBool("show_banner"));
    }
}

TEST(RemoteOverHttp, HttpsIsRefusedAsNotAvailableAndASilentServerTimesOut) {
    const HttpResponse tls = httpGet("https://example.org/s.json", std::chrono::seconds(1));
    // Status 0 means that no HTTP answer was obtained; the reason is in the error text.
    EXPECT_EQ(tls.status, 0);
    EXPECT_NE(tls.error.find("https is not available"), std::string::npos) << tls.error;

    // This server accepts and reads but never replies, so only the client's 100 ms limit can end
    // the call. Its thread keeps reading until the client closes the connection, and the
    // destructor's join relies on that.
    OneShotServer silent("", false);
    const HttpResponse r = httpGet(silent.address("/"), std::chrono::milliseconds(100));
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace kes
