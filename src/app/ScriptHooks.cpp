#include "app/ScriptHooks.h"

#include <sstream>
#include <vector>

#include "kits/touchinput/TouchInput.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiEvents.h"
#include "scripting/Autopilot.h"

namespace kes {

namespace {

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::istringstream in(path);
    for (std::string p; std::getline(in, p, '/');) parts.push_back(p);
    return parts;
}

bool matchesFromEnd(const GameObject& object, const std::vector<std::string>& parts) {
    const Transform* t = &object.transform();
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!t || t->gameObject().name() != *it) return false;
        t = t->parent();
    }
    return true;
}

}  // namespace

GameObject* findObjectByPath(Engine& engine, const std::string& nameOrPath) {
    const auto parts = splitPath(nameOrPath);
    if (parts.empty()) return nullptr;
    GameObject* hidden = nullptr;
    for (auto& o : engine.objects()) {
        if (o->destroyed() || !matchesFromEnd(*o, parts)) continue;
        if (o->activeInHierarchy()) return o.get();  // a shown match wins over a hidden one
        if (!hidden) hidden = o.get();
    }
    return hidden;
}

ScriptHooks makeScriptHooks(Engine& engine,
                            std::function<std::string(const std::string&)> screenshot) {
    ScriptHooks hooks;
    hooks.press = [&engine](const std::string& name) -> std::string {
        GameObject* target = findObjectByPath(engine, name);
        if (!target) return "no button named '" + name + "'";
        if (!target->activeInHierarchy()) return "button '" + name + "' is hidden";
        const UiResult r = UiEvents::click(*target);
        return r.ok ? std::string() : "button '" + name + "' " + r.reason;
    };
    hooks.hold = [&engine](const std::string& button, bool down) {
        TouchInput::of(engine).scriptHold(button, down);
        return std::string();
    };
    hooks.axis = [&engine](const std::string& axis, float value) {
        TouchInput::of(engine).scriptAxis(axis, value);
        return std::string();
    };
    hooks.autopilot = [&engine](bool on) {
        Autopilot* pilot = engine.system<Autopilot>();
        if (!pilot) pilot = engine.addSystem(std::make_unique<Autopilot>(engine));
        pilot->setOn(on);
        return std::string();
    };
    if (screenshot) hooks.screenshot = std::move(screenshot);
    return hooks;
}

}  // namespace kes
