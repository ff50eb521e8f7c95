/*
 * Hands each finished line to the installed sink or, without one, to stderr with a level tag.
 */
#include "platform/engine/Log.h"

#include <cstdio>

namespace kes {

namespace {
bool g_enabled = true;
std::function<void(LogLevel, const std::string&)> g_sink;
}  // namespace

void Log::setEnabled(bool enabled) {
    g_enabled = enabled;
}
bool Log::enabled() {
    return g_enabled;
}
void Log::setSink(std::function<void(LogLevel, const std::string&)> sink) {
    g_sink = std::move(sink);
}

void Log::write(LogLevel level, const std::string& line) {
    // Checked before the sink, so switching the log off silences errors as well as info lines.
    if (!g_enabled) return;
    if (g_sink) {
        g_sink(level, line);
        return;
    }
    std::fprintf(stderr, "%s %s\n", level == LogLevel::Error ? "[error]" : "[info]", line.c_str());
}

}  // namespace kes
