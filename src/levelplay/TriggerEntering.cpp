/*
 * Schedules the removal of its own object at start, and until then logs the configured tag when a
 * collider whose object carries it enters.
 */
#include "levelplay/TriggerEntering.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"

namespace kes {

TriggerEntering* TriggerEntering::instance = nullptr;

TriggerEntering::TriggerEntering() {
    instance = this;
}

TriggerEntering::~TriggerEntering() {
    // A newer instance may hold the pointer by now and must keep it.
    if (instance == this) instance = nullptr;
}

void TriggerEntering::start() {
    engine().destroy(&gameObject(), lifetime);
}

void TriggerEntering::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag(Tag)) Log::info(Tag);
}

}  // namespace kes
