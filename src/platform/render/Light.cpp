/*
 * Keeps one process-wide list of enabled lights, in enabling order.
 */
#include "platform/render/Light.h"

#include <algorithm>

namespace kes {

namespace {
std::vector<Light*>& lights() {
    static std::vector<Light*> list;
    return list;
}
}  // namespace

const std::vector<Light*>& Light::activeLights() {
    return lights();
}
void Light::onEnable() {
    // Erasing first keeps a light listed once, however often it is enabled.
    std::erase(lights(), this);
    lights().push_back(this);
}
void Light::onDisable() {
    std::erase(lights(), this);
}
void Light::onDestroy() {
    std::erase(lights(), this);
}

}  // namespace kes
