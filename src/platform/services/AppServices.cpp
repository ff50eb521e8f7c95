#include "platform/services/AppServices.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/engine/Log.h"

namespace kes {

namespace {

// Only a run with a window hands requests to the desktop; tests never start a browser.
bool desktopPresent() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

bool startsWith(const std::string& s, const char* prefix) {
    const std::string p(prefix);
    return s.size() > p.size() && std::equal(p.begin(), p.end(), s.begin(), [](char lower, char c) {
               return std::tolower(static_cast<unsigned char>(c)) == lower;
           });
}

}  // namespace

AppServices& AppServices::of(Engine& engine) {
    if (auto* s = engine.system<AppServices>()) return *s;
    return *engine.addSystem(std::make_unique<AppServices>());
}

bool AppServices::isOpenableAddress(const std::string& address) {
    std::size_t hostAt = 0;
    if (startsWith(address, "https://"))
        hostAt = 8;
    else if (startsWith(address, "http://"))
        hostAt = 7;
    else
        return false;
    if (hostAt >= address.size() || address[hostAt] == '/') return false;
    return std::none_of(address.begin(), address.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool AppServices::openAddress(const std::string& address) {
    if (!isOpenableAddress(address)) {
        Log::error("AppServices: refusing to open '", address, "': only http and https addresses");
        return false;
    }
    Request r{"open", address, false};
    if (desktopPresent()) {
        r.handed = SDL_OpenURL(address.c_str()) == 0;
        if (!r.handed) Log::error("AppServices: could not open ", address, ": ", SDL_GetError());
    }
    requests_.push_back(r);
    return true;
}

bool AppServices::copyToClipboard(const std::string& text) {
    Request r{"clipboard", text, false};
    bool ok = true;
    if (desktopPresent()) {
        r.handed = SDL_SetClipboardText(text.c_str()) == 0;
        ok = r.handed;
        if (!ok) Log::error("AppServices: clipboard refused the text: ", SDL_GetError());
    }
    requests_.push_back(r);
    return ok;
}

}  // namespace kes
