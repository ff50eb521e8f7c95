/*
 * Checks and carries out requests to the desktop, and keeps a list of them. An address must pass
 * isOpenableAddress() before it is recorded and given to the opener; clipboard text goes to its
 * handler unchecked. With no handler set, a request is recorded and counts as a success.
 */
#include "platform/services/AppServices.h"

#include <SDL.h>

#include <cctype>

#include "platform/engine/Log.h"

namespace kes {

AppServices::AppServices() : memory_([] { return SDL_GetSystemRAM(); }) {}

AppServices* AppServices::current() {
    return Engine::hasCurrent() ? Engine::current().system<AppServices>() : nullptr;
}

AppServices& AppServices::of(Engine& engine) {
    if (auto* s = engine.system<AppServices>()) return *s;
    return *engine.addSystem(std::make_unique<AppServices>());
}

bool isOpenableAddress(const std::string& address, std::string* why) {
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    // Schemes are case-insensitive ("HTTP://" is http).
    std::string scheme = address.substr(0, address.find("://"));
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string rest;
    if (scheme == "https" && address.size() >= 8)
        rest = address.substr(8);
    else if (scheme == "http" && address.size() >= 7)
        rest = address.substr(7);
    else
        return fail("only http and https addresses are opened");
    // Read as unsigned so that UTF-8 bytes above 0x7f are not negative and taken for control
    // characters.
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7f) return fail("the address holds a space or a control character");
    const auto hostEnd = rest.find_first_of("/?#");
    const std::string host = rest.substr(0, hostEnd);
    if (host.empty() || host.find('@') != std::string::npos)
        return fail("the address has no plain host");
    return true;
}

bool AppServices::openAddress(const std::string& address) {
    std::string why;
    if (!isOpenableAddress(address, &why)) {
        Log::error("not opening '", address, "': ", why);
        return false;
    }
    Request r{"open", address, false};
    if (!opener_) {
        Log::info("would open ", address, " (no browser in this run)");
        requests_.push_back(r);
        return true;
    }
    // Marks that the desktop was asked, not that it succeeded: the entry stays in the list even
    // when the opener returns false.
    r.handed = true;
    requests_.push_back(r);
    if (!opener_(address)) {
        Log::error("the system could not open ", address);
        return false;
    }
    return true;
}

bool AppServices::copyToClipboard(const std::string& text) {
    Request r{"clipboard", text, false};
    bool ok = true;
    if (clipboard_) {
        r.handed = true;
        ok = clipboard_(text);
        if (!ok) Log::error("the clipboard refused the text");
    }
    requests_.push_back(r);
    return ok;
}

std::vector<std::string> AppServices::openedAddresses() const {
    std::vector<std::string> out;
    for (const auto& r : requests_)
        if (r.kind == "open") out.push_back(r.text);
    return out;
}

}  // namespace kes
