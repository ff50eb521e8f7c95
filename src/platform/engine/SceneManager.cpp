/*
 * Records load requests during the frame and carries them out in endOfFrame, background loads
 * first and the pending replace last. Both paths end in build, which closes the old scenes for a
 * Single load, opens the new one and runs its builder. Handles count up from 1, so 0 can mean "no
 * scene".
 */
#include "platform/engine/SceneManager.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace kes {

void SceneManager::registerScene(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

bool SceneManager::isRegistered(const std::string& name) const {
    return builders_.count(name);
}

std::vector<std::string> SceneManager::registeredScenes() const {
    std::vector<std::string> names;
    for (auto& [name, b] : builders_) names.push_back(name);
    return names;
}

void SceneManager::loadScene(const std::string& name) {
    if (!isRegistered(name)) {
        Log::error("scene '", name, "' is not registered");
        return;
    }
    // A later call in the same frame overwrites this name, so the last request wins.
    pendingSingle_ = name;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(const std::string& name, LoadMode mode) {
    if (!isRegistered(name)) {
        Log::error("scene '", name, "' is not registered");
        return nullptr;
    }
    auto load = std::make_shared<AsyncLoad>();
    load->scene = name;
    load->mode = mode;
    loads_.push_back(load);
    return load;
}

int SceneManager::activeSceneHandle() const {
    // While a builder runs, its own scene is the active one even if older scenes stay open.
    if (building_) return building_;
    return open_.empty() ? 0 : open_.front().handle;
}

std::string SceneManager::activeSceneName() const {
    for (auto& s : open_)
        if (s.handle == activeSceneHandle()) return s.name;
    return "";
}

bool SceneManager::isOpen(const std::string& name) const {
    return std::any_of(open_.begin(), open_.end(), [&](auto& s) { return s.name == name; });
}

void SceneManager::endOfFrame() {
    // A replace this frame closes every open scene: the additive loads they began are
    // not built only to be torn down at once.
    if (!pendingSingle_.empty()) cancelLoads(true);

    // Background loads: "loading" takes three frames, then waits for activation.
    std::vector<std::shared_ptr<AsyncLoad>> loads = loads_;
    // Walks a copy, because building a scene can add to or erase from loads_.
    for (auto& load : loads) {
        if (load->isDone || load->cancelled) continue;
        load->progress = std::min(0.9f, load->progress + 0.3f);
        // Progress goes 0.3, 0.6, 0.9; the small tolerance keeps float rounding from costing a
        // fourth frame.
        if (load->progress >= 0.9f - 1e-6f && load->allowSceneActivation) {
            // Taken off the list first, or a Single build would mark this very load as cancelled.
            std::erase(loads_, load);
            build(load->scene, load->mode);
            load->progress = 1.0f;
            load->isDone = true;
        }
    }
    std::erase_if(loads_, [](auto& l) { return l->isDone || l->cancelled; });

    if (!pendingSingle_.empty()) {
        std::string name;
        // Emptied before building, so a loadScene call made by the builder is kept for the next
        // endOfFrame.
        name.swap(pendingSingle_);
        build(name, LoadMode::Single);
    }
}

void SceneManager::cancelLoads(bool additiveOnly) {
    for (auto& load : loads_)
        if (!load->isDone && (!additiveOnly || load->mode == LoadMode::Additive))
            load->cancelled = true;
    std::erase_if(loads_, [](auto& l) { return l->cancelled; });
}

void SceneManager::build(const std::string& name, LoadMode mode) {
    if (mode == LoadMode::Single) {
        // Loads begun by the scenes about to close (their onDestroy included) go with them.
        cancelLoads(false);
        engine_.destroyAllInScenes(false);
        cancelLoads(false);
        open_.clear();
    }
    const int handle = nextHandle_++;
    open_.push_back({name, handle});
    building_ = handle;
    // A copy, so the running builder survives being registered anew under its name.
    auto builder = builders_.at(name);
    engine_.buildScope([&] { builder(engine_); });
    building_ = 0;
    // Systems hear of the change once the builder is done and building_ is cleared.
    for (auto& [type, s] : engine_.systems_) s->sceneChanged();
}

}  // namespace kes
