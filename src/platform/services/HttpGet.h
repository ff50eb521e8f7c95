#pragma once
// A plain HTTP/1.0 GET with a time limit, for small documents such as the remote
// switches. It blocks: call it off the frame thread. https is refused (no TLS library in
// this build) with an error that says so.
#include <chrono>
#include <string>

namespace kes {

struct HttpResponse {
    int status = 0;  // the server's status code; 0 when there was no answer
    std::string body;
    std::string error;  // why there is no answer (empty when status is set)
};

HttpResponse httpGet(const std::string& address, std::chrono::milliseconds timeout,
                     std::size_t maxBytes = 1 << 20);

}  // namespace kes
