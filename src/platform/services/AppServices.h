#pragma once
// Application services of the platform: open an address in the system browser, put text
// on the clipboard (a desktop has no share sheet), read the device's memory size, and the
// target frame rate the window backend keeps to. One per engine. The window backend gives
// it the desktop's address opener and clipboard; a headless run only records requests,
// so tests never start a browser.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace kes {

class AppServices : public System {
public:
    using Opener = std::function<bool(const std::string& address)>;
    using Clipboard = std::function<bool(const std::string& text)>;
    using MemoryProbe = std::function<int()>;

    // One request as the game made it, and whether the desktop was asked to carry it out.
    struct Request {
        std::string kind;  // "open" or "clipboard"
        std::string text;
        bool handed = false;
    };

    AppServices();
    // The current engine's services, or nullptr.
    static AppServices* current();
    // The engine's services, added on first use.
    static AppServices& of(Engine& engine);

    // Opens an http or https address; anything else (another scheme, spaces or control
    // characters, no plain host) is refused and logged. True unless refused or the
    // desktop's opener failed.
    bool openAddress(const std::string& address);
    // Replaces the clipboard text; false when the desktop refused it.
    bool copyToClipboard(const std::string& text);
    // Every request accepted so far, in order (tests, tools).
    const std::vector<Request>& requests() const { return requests_; }
    // The addresses among them.
    std::vector<std::string> openedAddresses() const;

    // Set by the window backend; without them requests are only recorded and logged.
    void setOpener(Opener opener) { opener_ = std::move(opener); }
    void setClipboard(Clipboard clipboard) { clipboard_ = std::move(clipboard); }

    // The device's memory in MB.
    int systemMemoryMegabytes() const { return memory_(); }
    void setMemoryProbe(MemoryProbe probe) { memory_ = std::move(probe); }

    // Frames per second the window backend keeps to; 0 leaves it to vsync.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps < 0 ? 0 : fps; }

private:
    Opener opener_;
    Clipboard clipboard_;
    MemoryProbe memory_;
    std::vector<Request> requests_;
    int targetFrameRate_ = 0;
};

// Whether an address is one the game may hand to the system: http:// or https://, a
// plain host, and no spaces or control characters. `why` says what is wrong otherwise.
bool isOpenableAddress(const std::string& address, std::string* why = nullptr);

}  // namespace kes
