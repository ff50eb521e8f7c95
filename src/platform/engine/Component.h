#pragma once
// A behaviour attached to a game object. The engine calls the hooks below; see
// docs/ARCHITECTURE.md ("The engine contract") for their order.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Sequence.h"

namespace kes {

class Engine;
class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Engine& engine() const { return *engine_; }

    bool enabled() const { return enabled_; }
    // Enabling or disabling calls onEnable / onDisable when the object is active.
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyRequested_; }
    bool started() const { return started_; }

    template <class T>
    T* getComponent() const;

    // --- Hooks, called by the engine ---
    // Once, the first time the object is active in the hierarchy (after a scene build
    // finishes, when the component is added inside one).
    virtual void awake() {}
    // Each time the component becomes active and enabled.
    virtual void onEnable() {}
    // Each time it stops being active and enabled, and before onDestroy.
    virtual void onDisable() {}
    // Once, before the component's first fixedUpdate or update.
    virtual void start() {}
    // Every frame while active and enabled.
    virtual void update() {}
    // Every fixed step (0.02 s of scaled time) while active and enabled, before physics.
    virtual void fixedUpdate() {}
    // Every frame after update and the timed sequences.
    virtual void lateUpdate() {}
    // When the component or its object is destroyed (at the end of the frame).
    virtual void onDestroy() {}
    // When the application quits, before objects are destroyed.
    virtual void onApplicationQuit() {}
    // Physics callbacks, after each physics step.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    virtual void onCollisionExit(const Collision& /*collision*/) {}

    // --- Timed sequences ---
    // Runs the sequence at once up to its first wait; the component owns it from then on.
    SequenceId startSequence(Sequence sequence);
    void stopSequence(SequenceId id);
    void stopSequences();
    int runningSequences() const;

    // --- Invokes (scaled time; they keep running while the object is hidden) ---
    template <class T>
    void invoke(void (T::*method)(), double delay) {
        addInvoke(
            methodKey(method), [this, method] { (static_cast<T*>(this)->*method)(); }, delay, -1.0);
    }
    template <class T>
    void invokeRepeating(void (T::*method)(), double delay, double rate) {
        addInvoke(
            methodKey(method), [this, method] { (static_cast<T*>(this)->*method)(); }, delay, rate);
    }
    template <class T>
    void cancelInvoke(void (T::*method)()) {
        cancelInvokeKey(methodKey(method));
    }
    void cancelInvoke();
    template <class T>
    bool isInvoking(void (T::*method)()) const {
        return isInvokingKey(methodKey(method));
    }
    bool isInvoking() const;

    // --- Messages ---
    // Registers a handler for a named message sent to this component's object.
    void onMessage(std::string name, std::function<void(const std::any&)> handler);
    bool receiveMessage(const std::string& name, const std::any& arg);

private:
    friend class Engine;
    friend class GameObject;

    struct PendingInvoke {
        std::string key;
        std::function<void()> call;
        double remaining;
        double rate;
        std::int64_t startFrame;
        bool cancelled = false;
    };

    template <class M>
    static std::string methodKey(M method) {
        return std::string(reinterpret_cast<const char*>(&method), sizeof(method));
    }
    void addInvoke(std::string key, std::function<void()> call, double delay, double rate);
    void cancelInvokeKey(const std::string& key);
    bool isInvokingKey(const std::string& key) const;
    void stepInvokes(double scaledDt, std::int64_t frame);
    // Going: destroy asked for it or its object, so nothing of it runs any more.
    bool going() const;

    GameObject* gameObject_ = nullptr;
    Engine* engine_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran without a matching onDisable yet
    bool destroyRequested_ = false;
    bool dead_ = false;    // freed at the end of this frame's destroy step
    bool queued_ = false;  // waiting for its build scope to end
    bool inSequenceOwners_ = false, inInvokeOwners_ = false;
    bool hasUpdate_ = false, hasFixedUpdate_ = false, hasLateUpdate_ = false;
    SequenceSet sequences_;
    std::vector<PendingInvoke> invokes_;
    std::vector<std::pair<std::string, std::function<void(const std::any&)>>> messageHandlers_;
};

}  // namespace kes
