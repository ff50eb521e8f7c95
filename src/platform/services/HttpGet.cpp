/*
 * Fetches one document over a plain socket, in a straight line: check and split the address,
 * connect, send the request, read until the server closes, then take the status and body apart.
 * One deadline covers these steps, and waitFor() applies it before the socket is written or read.
 * Failures return through the fail lambda, which leaves the status at 0 and puts the address in
 * front of the reason.
 */
#include "platform/services/HttpGet.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace kes {

namespace {

using Clock = std::chrono::steady_clock;

// Owns the connected descriptor, so the early returns during sending and reading close it too.
struct Socket {
    int fd = -1;
    ~Socket() {
        if (fd >= 0) ::close(fd);
    }
};

// Clamped at 0 because poll() takes a negative timeout as "wait for ever".
int msLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool waitFor(int fd, short events, Clock::time_point deadline) {
    pollfd p{fd, events, 0};
    for (;;) {
        // The time left is worked out again on every pass, so a wait interrupted by signals does
        // not outlast the deadline.
        const int n = ::poll(&p, 1, msLeft(deadline));
        if (n > 0) return true;
        if (n == 0) return false;
        if (errno != EINTR) return false;
    }
}

}  // namespace

HttpResponse httpGet(const std::string& address, std::chrono::milliseconds timeout,
                     std::size_t maxBytes) {
    HttpResponse r;
    auto fail = [&](std::string why) {
        r.error = address + ": " + std::move(why);
        return r;
    };
    if (address.rfind("https://", 0) == 0)
        return fail("https is not available in this build (no TLS library); use http or a file");
    if (address.rfind("http://", 0) != 0) return fail("not an http address");
    const std::string rest = address.substr(7);
    // A line break let through here would end the request line early and add header lines of its
    // own.
    for (unsigned char c : rest)
        if (c <= 0x20 || c == 0x7f) return fail("the address holds a space or a control character");
    const auto slash = rest.find('/');
    std::string hostPort = rest.substr(0, slash);
    const std::string path = slash == std::string::npos ? "/" : rest.substr(slash);
    if (hostPort.empty() || hostPort.find('@') != std::string::npos)
        return fail("the address has no plain host");
    std::string host = hostPort, port = "80";
    // "host:8080" splits into "host" and "8080". The whole text after the colon must be a number
    // from 1 to 65535, so "80x" and an empty port are refused.
    if (const auto colon = hostPort.rfind(':'); colon != std::string::npos) {
        host = hostPort.substr(0, colon);
        port = hostPort.substr(colon + 1);
        int n = 0;
        auto [p, ec] = std::from_chars(port.data(), port.data() + port.size(), n);
        if (ec != std::errc() || p != port.data() + port.size() || n <= 0 || n > 65535)
            return fail("bad port");
    }
    const auto deadline = Clock::now() + timeout;

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int e = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found); e != 0)
        return fail(std::string("cannot find the host (") + ::gai_strerror(e) + ")");
    Socket s;
    std::string lastError = "no address to connect to";
    for (addrinfo* a = found; a && s.fd < 0; a = a->ai_next) {
        // Non-blocking, so connect() returns at once with EINPROGRESS and the waiting is done in
        // poll(), where the deadline holds.
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0 ||
            (errno == EINPROGRESS && waitFor(fd, POLLOUT, deadline))) {
            // A writable socket means the attempt has ended, not that it worked; SO_ERROR holds
            // the outcome.
            int err = 0;
            socklen_t len = sizeof err;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
            if (err == 0) {
                // Ownership passes to s here, and the break skips the close() below, which is for
                // attempts that failed.
                s.fd = fd;
                break;
            }
            lastError = std::strerror(err);
        } else {
            lastError = msLeft(deadline) == 0 ? "timed out connecting" : std::strerror(errno);
        }
        ::close(fd);
    }
    ::freeaddrinfo(found);
    if (s.fd < 0) return fail("cannot connect: " + lastError);

    const std::string request = "GET " + path + " HTTP/1.0\r\nHost: " + hostPort +
                                "\r\nAccept: application/json\r\nConnection: close\r\n\r\n";
    for (std::size_t sent = 0; sent < request.size();) {
        if (!waitFor(s.fd, POLLOUT, deadline)) return fail("timed out sending the request");
        // send() may take part of the request, so the loop goes on from what was sent.
        // MSG_NOSIGNAL turns a closed connection into an error return instead of a SIGPIPE that
        // would end the process.
        const ssize_t n = ::send(s.fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return fail(std::string("cannot send: ") + std::strerror(errno));
        if (n > 0) sent += static_cast<std::size_t>(n);
    }
    std::string reply;
    char buf[4096];
    for (;;) {
        if (!waitFor(s.fd, POLLIN, deadline)) return fail("timed out waiting for the answer");
        const ssize_t n = ::recv(s.fd, buf, sizeof buf, 0);
        // The request asks for the connection to be closed, so the end of the stream marks the end
        // of the answer.
        if (n == 0) break;
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            return fail(std::string("cannot read the answer: ") + std::strerror(errno));
        }
        reply.append(buf, static_cast<std::size_t>(n));
        // The limit counts the headers as well as the body.
        if (reply.size() > maxBytes) return fail("the answer is too large");
    }
    const auto headerEnd = reply.find("\r\n\r\n");
    if (reply.rfind("HTTP/", 0) != 0 || headerEnd == std::string::npos)
        return fail("the answer is not HTTP");
    const auto space = reply.find(' ');
    int status = 0;
    // For "HTTP/1.0 200 OK" parsing starts after the first space and stops at the next, giving
    // 200. With no space at all, npos + 1 wraps to 0, the parse fails on the 'H' and status stays
    // 0, which is refused below.
    std::from_chars(reply.data() + space + 1, reply.data() + reply.size(), status);
    if (status < 100 || status > 599) return fail("the answer has no status");
    // A 404 counts as an answer too, with its body and no error; judging the code is left to the
    // caller.
    r.status = status;
    r.body = reply.substr(headerEnd + 4);
    return r;
}

}  // namespace kes
