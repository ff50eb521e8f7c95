#pragma once
// Diagnostic log: info and error lines. The boot scene switches it off for the run.
#include <functional>
#include <sstream>
#include <string>

namespace kes {

enum class LogLevel { Info, Error };

class Log {
public:
    template <class... Args>
    static void info(const Args&... args) {
        write(LogLevel::Info, join(args...));
    }
    template <class... Args>
    static void error(const Args&... args) {
        write(LogLevel::Error, join(args...));
    }
    static void setEnabled(bool enabled);
    static bool enabled();
    // Replaces where lines go (stderr by default); an empty function restores it.
    static void setSink(std::function<void(LogLevel, const std::string&)> sink);
    static void write(LogLevel level, const std::string& line);

private:
    template <class... Args>
    static std::string join(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }
};

}  // namespace kes
