/*
 * Makes hidden markers from a template and hands out the first inactive one. Handing out records
 * nothing: a marker's own active state is the only bookkeeping, so the caller must activate it
 * before asking again, and hiding it gives it back.
 */
#include "kits/indicators/IndicatorPool.h"

#include "platform/engine/Log.h"

namespace kes {

namespace {

IndicatorMarker* asMarker(Component* c) {
    // IndicatorMarker does not derive from Component, so the object's real type has to be checked
    // at run time.
    return dynamic_cast<IndicatorMarker*>(c);
}

Component* markerComponent(GameObject& object) {
    for (auto* c : object.getComponentsInChildren<Component>(true))
        if (asMarker(c)) return c;
    return nullptr;
}

}  // namespace

void IndicatorPool::awake() {
    // Stops at the first failure, so a missing template is logged once here and not pooledAmount
    // times.
    for (int i = 0; i < pooledAmount; ++i)
        if (!make()) break;
}

IndicatorMarker* IndicatorPool::make() {
    if (!markerTemplate) {
        Log::error("IndicatorPool '", gameObject().name(), "' has no marker template");
        return nullptr;
    }
    GameObject* object = engine().instantiate(markerTemplate, transform().position(),
                                              glm::quat(1, 0, 0, 0), &transform());
    Component* marker = object ? markerComponent(*object) : nullptr;
    if (!marker) {
        Log::error("IndicatorPool '", gameObject().name(), "': the template makes no marker");
        // Removes the useless object, which would otherwise stay parented to the pool.
        if (object) engine().destroy(object);
        return nullptr;
    }
    object->setActive(false);
    markers_.emplace_back(marker);
    return asMarker(marker);
}

IndicatorMarker* IndicatorPool::GetPooledObject() {
    for (auto& ref : markers_)
        if (auto* marker = asMarker(ref.get()); marker && !marker->Active()) return marker;
    return shouldExpand ? make() : nullptr;
}

}  // namespace kes
