/*
 * Runs the game through a shell with both output streams merged, reads the pipe to its end, and
 * only then collects the status and turns it into an exit code.
 */
#include "support/RunGame.h"

#include <sys/wait.h>

#include <cstdio>

namespace kes::test {

RunResult runGame(const std::string& args, const std::string& env) {
    const std::string command =
        (env.empty() ? "" : "env " + env + " ") + KESTROVANE_BINARY + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "could not start " + command};
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string tail(const std::string& output, std::size_t chars) {
    // Output of exactly `chars` characters is returned whole.
    return output.size() > chars ? output.substr(output.size() - chars) : output;
}

}  // namespace kes::test
