/*
 * Adds velocity times frame time to the position, so speed does not depend on frame rate.
 */
#include "enemies/Movement.h"

namespace kes {

void Movement::update() {
    transform().setPosition(transform().position() + movementVector * Time::deltaTime());
}

}  // namespace kes
