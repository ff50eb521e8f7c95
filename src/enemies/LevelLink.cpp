/*
 * Answers two questions about the level through replaceable callbacks: a callback that is set
 * decides alone, and an empty one leaves the answer to the built-in lookup.
 */
#include "enemies/LevelLink.h"

#include "aircraft/PlayerController.h"
#include "kits/flightkit/LevelHooks.h"
#include "platform/engine/Engine.h"

namespace kes {

namespace {

std::function<bool()>& levelOverQuery() {
    // Built on first use, so the setters work even when called during static initialisation of
    // another source file.
    static std::function<bool()> query;
    return query;
}

std::function<GameObject*()>& playerFinder() {
    static std::function<GameObject*()> finder;
    return finder;
}

}  // namespace

bool LevelLink::levelOver() {
    if (auto& query = levelOverQuery()) return query();
    return LevelHooks::current().isComp();
}

GameObject* LevelLink::playerFlightObject() {
    // A nullptr from a set finder is final; the lookup below is not tried after it.
    if (auto& finder = playerFinder()) return finder();
    if (!Engine::hasCurrent()) return nullptr;
    const Engine& engine = Engine::current();
    if (auto* controller = engine.findObjectOfType<PlayerController>())
        return &controller->gameObject();
    return engine.findWithTag("Player");
}

void LevelLink::setLevelOver(std::function<bool()> query) {
    levelOverQuery() = std::move(query);
}

void LevelLink::setPlayerFinder(std::function<GameObject*()> finder) {
    playerFinder() = std::move(finder);
}

void LevelLink::reset() {
    // Assigning nullptr empties the function, which turns the defaults back on and releases
    // whatever it captured.
    levelOverQuery() = nullptr;
    playerFinder() = nullptr;
}

}  // namespace kes
