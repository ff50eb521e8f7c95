#pragma once
// A pool of marker elements of one kind, made from one template when the pool is created.
#include <vector>

#include "kits/indicators/Indicators.h"
#include "platform/engine/Engine.h"

namespace kes {

class IndicatorPool : public Component {
public:
    // Builds one marker object carrying an IndicatorMarker component.
    Prefab markerTemplate;
    // Markers made when the pool is created.
    int pooledAmount = 10;
    // Whether a pool with every marker in use may make one more.
    bool shouldExpand = true;

    // The first marker not in use, in the order they were made; a new one (hidden,
    // parented to the pool) when all are in use and the pool may grow; else nullptr.
    IndicatorMarker* GetPooledObject();
    int size() const { return static_cast<int>(markers_.size()); }

    void awake() override;

private:
    IndicatorMarker* make();
    std::vector<Ref<Component>> markers_;
};

}  // namespace kes
