/*
 * Keeps a single pointer to hooks it does not own, so their owner must uninstall them before they
 * are destroyed.
 */
#include "kits/flightkit/LevelHooks.h"

namespace kes {

namespace {
LevelHooks g_none;
LevelHooks* g_installed = nullptr;
}  // namespace

LevelHooks& LevelHooks::current() {
    return g_installed ? *g_installed : g_none;
}

void LevelHooks::install(LevelHooks* hooks) {
    g_installed = hooks;
}

void LevelHooks::uninstall(LevelHooks* hooks) {
    // The comparison lets an old scene's late teardown leave newer hooks in place.
    if (g_installed == hooks) g_installed = nullptr;
}

}  // namespace kes
