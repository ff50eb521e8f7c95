#pragma once
// Runs the game's own binary as a player or a harness would, for end-to-end tests.
#include <string>

namespace kes::test {

struct RunResult {
    int code;            // exit code, or -1 when the game did not exit normally
    std::string output;  // stdout and stderr together
};

// `args` go to the binary; `env` ("NAME=value ...") is set for it.
RunResult runGame(const std::string& args, const std::string& env = "");

// The end of a long output, for failure messages.
std::string tail(const std::string& output, std::size_t chars = 3000);

}  // namespace kes::test
