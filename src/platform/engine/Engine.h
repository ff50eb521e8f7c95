#pragma once
// The engine: owns every game object, runs the frame loop, the clocks, scenes
// and the systems (physics, rendering, audio, input, store) the backends add.
//
// One frame (frame(realDt)):
//   1. systems' beginFrame (input is read here)
//   2. pending start() calls
//   3. fixed steps: scaled time is accumulated and spent in steps of 0.02 s (at most
//      maxFixedStepsPerFrame; none while the time scale is 0); each step calls
//      fixedUpdate on every component, then the systems' physicsStep (physics and its
//      trigger/collision callbacks), then the sequences waiting for nextFixedStep()
//   4. pending start() calls, then update() on every component
//   5. timed sequences resumed (the components', then the systems'), then invokes due
//   6. lateUpdate()
//   7. systems' endOfFrame (marker drawing)
//   8. delayed destroys counted down, deferred destroys (onDisable, onDestroy), then
//      scene changes
//   9. systems' render
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

namespace kes {

// A part of the platform that takes part in the frame loop.
class System {
public:
    virtual ~System() = default;
    // Start of each frame, with the real (uncapped) frame time.
    virtual void beginFrame(double /*realDt*/) {}
    // After the fixedUpdate calls of each fixed step.
    virtual void physicsStep(float /*dt*/) {}
    // After lateUpdate, before deferred destroys.
    virtual void endOfFrame() {}
    // Last in the frame.
    virtual void render() {}
    // After scenes were replaced or one was added.
    virtual void sceneChanged() {}
    // When the application quits, after the components' onApplicationQuit.
    virtual void applicationQuit() {}

protected:
    // Timed sequences the system owns: resumed after the components' (step 5, or after
    // a fixed step for nextFixedStep()); they end when stopped or with the system.
    SequenceId startSequence(Sequence sequence) { return sequences_.start(std::move(sequence)); }
    void stopSequence(SequenceId id) { sequences_.stop(id); }
    void stopSequences() { sequences_.stopAll(); }
    int runningSequences() const { return sequences_.running(); }

private:
    friend class Engine;
    SequenceSet sequences_;
};

// Builds objects; returns the root it made.
using Prefab = std::function<GameObject*(Engine&)>;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the static helpers (Time, Random's owner, find...) refer to: the one
    // most recently created and still alive.
    static Engine& current();
    static bool hasCurrent();

    // --- Objects ---
    GameObject* createObject(std::string name = "GameObject", Transform* parent = nullptr);
    // Runs a prefab inside a build scope and places its root.
    GameObject* instantiate(const Prefab& prefab, const glm::vec3& position,
                            const glm::quat& rotation, Transform* parent = nullptr);
    // Destroys at the end of the frame (with children); the object gets no further
    // per-frame calls. With a delay, after that much scaled time.
    void destroy(GameObject* object, double delay = 0.0);
    void destroy(Component* component);
    // Keeps the object (a root) when scenes are replaced.
    void dontDestroyOnLoad(GameObject* object);
    // Runs fn; components added meanwhile are awoken and enabled when it returns,
    // so a builder can set their fields first. Scopes nest.
    template <class F>
    void buildScope(F&& fn) {
        ++buildDepth_;
        fn();
        if (--buildDepth_ == 0) flushAwakeQueue();
    }

    // --- Finding (active objects only, in creation order) ---
    template <class T>
    T* findObjectOfType() const;
    template <class T>
    std::vector<T*> findObjectsOfType() const;
    GameObject* findWithTag(const std::string& tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag) const;
    // By name, or by a path from a root ("Canvas/Panel/Button").
    GameObject* find(const std::string& nameOrPath) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // --- Frame loop ---
    void frame(double realDt);
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    SceneManager& scenes() { return scenes_; }

    // --- Systems ---
    template <class T>
    T* addSystem(std::unique_ptr<T> system);
    template <class T>
    T* system() const;

    // --- Parts registered by type (the level the kits ask, for example) ---
    Registry& registry() { return registry_; }
    const Registry& registry() const { return registry_; }

    // --- Quitting ---
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // onApplicationQuit on every component, the systems' applicationQuit, then every
    // object destroyed. Safe to call more than once.
    void shutdown();

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;

    void registerComponent(Component* c);
    void componentActivated(Component* c);  // awake / onEnable as the rules say
    void componentDeactivated(Component* c);
    void flushAwakeQueue();
    void runStarts();
    SequenceSet::Clock sequenceClock() const;
    void runFixedStepSequences();
    void runSequencesAndInvokes();
    void countDelayedDestroys();
    void processDestroys();
    void destroyNow(GameObject* object);
    void collectSubtree(GameObject* object, std::vector<GameObject*>& out);
    void destroyAllInScenes(bool includeKept);
    void eraseDead();
    void noteSequenceOwner(Component* c);
    void noteInvokeOwner(Component* c);

    TimeState time_;
    SceneManager scenes_;
    Registry registry_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> updaters_, fixedUpdaters_, lateUpdaters_, all_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> awakeQueue_;
    std::vector<Component*> sequenceOwners_, invokeOwners_;
    std::vector<Component*> componentsToDestroy_;
    std::vector<GameObject*> objectsToDestroy_;
    struct DelayedDestroy {
        Ref<GameObject> object;
        double remaining;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::pair<std::type_index, std::unique_ptr<System>>> systems_;
    double fixedAccumulator_ = 0.0;
    int buildDepth_ = 0;
    bool deadPending_ = false;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    Engine* previous_ = nullptr;
};

// ---- templates ----

template <class T>
T* Engine::findObjectOfType() const {
    for (auto& o : objects_) {
        if (!o->activeInHierarchy() || o->destroyed()) continue;
        if (auto* t = o->getComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType() const {
    std::vector<T*> out;
    for (auto& o : objects_) {
        if (!o->activeInHierarchy() || o->destroyed()) continue;
        auto found = o->getComponents<T>();
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

template <class T>
T* Engine::addSystem(std::unique_ptr<T> system) {
    T* raw = system.get();
    systems_.emplace_back(std::type_index(typeid(T)), std::move(system));
    return raw;
}

template <class T>
T* Engine::system() const {
    // Asked every frame by many objects: the registered type first, without a cast that
    // walks the class hierarchy; then by a base or an interface it has.
    if constexpr (std::is_base_of_v<System, T>) {
        const std::type_index wanted(typeid(T));
        for (auto& [type, s] : systems_)
            if (type == wanted) return static_cast<T*>(s.get());
    }
    for (auto& [type, s] : systems_)
        if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
}

}  // namespace kes
