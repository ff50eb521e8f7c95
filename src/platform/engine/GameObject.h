#pragma once
// A named, tagged object in a scene with a transform and components.
#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace kes {

class Engine;

class GameObject : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return *engine_; }
    int sceneHandle() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    // Itself and all its parents are active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Shows or hides the object; components of the subtree get onEnable/onDisable.
    void setActive(bool active);
    bool destroyed() const { return destroyRequested_; }

    // Adds a component. Outside a scene build it is awoken (and enabled) at once when
    // the object is active; inside one, when the build ends.
    template <class T, class... Args>
    T* addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // First T on this object or a descendant (active ones unless includeInactive).
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the handlers registered for `message` on this object's components.
    // Returns whether any handler received it.
    bool sendMessage(const std::string& message, const std::any& arg = {});
    // The same for this object and every descendant.
    void broadcastMessage(const std::string& message, const std::any& arg = {});

private:
    friend class Engine;
    friend class Transform;
    void attach(std::unique_ptr<Component> c, bool hasUpdate, bool hasFixed, bool hasLate);
    void refreshActiveInHierarchy();

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    int scene_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool dead_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates ----

template <class T, class... Args>
T* GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    // A component that does not override a per-frame hook is left out of that loop.
    constexpr bool hasUpdate = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
    constexpr bool hasFixed = !std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>;
    constexpr bool hasLate = !std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>;
    attach(std::move(owned), hasUpdate, hasFixed, hasLate);
    return raw;
}

template <class T>
T* GameObject::getComponent() const {
    for (auto& c : components_)
        if (!c->destroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto* child : transform_.children())
        if (auto* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    auto mine = getComponents<T>();
    out.insert(out.end(), mine.begin(), mine.end());
    for (auto* child : transform_.children()) {
        auto sub = child->gameObject().getComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return gameObject_->getComponent<T>();
}

}  // namespace kes
