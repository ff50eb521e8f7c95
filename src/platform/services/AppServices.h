#pragma once
// Application services of the platform: open an address in the system browser, read the
// device's memory size, and the target frame rate the window backend keeps to. One per
// engine; the window backend gives it the desktop's address opener, and a headless run
// only logs the addresses it would open.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace kes {

class AppServices : public System {
public:
    using Opener = std::function<bool(const std::string& address)>;
    using MemoryProbe = std::function<int()>;

    AppServices();
    // The current engine's services, or nullptr.
    static AppServices* current();

    // Opens an http or https address; anything else (another scheme, spaces or control
    // characters, an empty host) is refused and logged. True when the opener took it.
    bool openAddress(const std::string& address);
    // The addresses handed to the opener, in order (tests, tools).
    const std::vector<std::string>& openedAddresses() const { return opened_; }
    // Set by the window backend; without one the address is only logged.
    void setOpener(Opener opener) { opener_ = std::move(opener); }

    // The device's memory in MB.
    int systemMemoryMegabytes() const { return memory_(); }
    void setMemoryProbe(MemoryProbe probe) { memory_ = std::move(probe); }

    // Frames per second the window backend keeps to; 0 leaves it to vsync.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps < 0 ? 0 : fps; }

private:
    Opener opener_;
    MemoryProbe memory_;
    std::vector<std::string> opened_;
    int targetFrameRate_ = 0;
};

// Whether an address is one the game may hand to the system: http:// or https://, a
// host, and no spaces or control characters. `why` says what is wrong otherwise.
bool isOpenableAddress(const std::string& address, std::string* why = nullptr);

}  // namespace kes
