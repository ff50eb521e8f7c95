#pragma once
// Application services of the desktop: open an address in the system browser and put
// text on the clipboard (a desktop has no share sheet). Addresses go to SDL_OpenURL as
// one argument, never through a shell, and only http and https addresses go at all.
// Without a window (the headless backend) requests are only recorded.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace kes {

class AppServices : public System {
public:
    // One request as the game made it, and whether the desktop was asked to carry it out.
    struct Request {
        std::string kind;  // "open" or "clipboard"
        std::string text;
        bool handed = false;
    };

    // The engine's services, added on first use.
    static AppServices& of(Engine& engine);

    // Whether an address may be opened: http or https, a host, no spaces or controls.
    static bool isOpenableAddress(const std::string& address);
    // Opens the address in the browser; false (and logged) for an address it refuses.
    bool openAddress(const std::string& address);
    // Replaces the clipboard text; false when the desktop refused it.
    bool copyToClipboard(const std::string& text);

    const std::vector<Request>& requests() const { return requests_; }

private:
    std::vector<Request> requests_;
};

}  // namespace kes
