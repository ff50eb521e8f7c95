/*
 * Carries active state and messages down the object tree. Switching an object passes its
 * components to the engine, which calls the hooks, and attach hands new components over the same
 * way. The walks go over copies, since handlers may alter the lists.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"

namespace kes {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

void GameObject::refreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    // Under an inactive parent, setActive(true) changes activeSelf_ but calls no hooks; they come
    // when the parent is switched on and its walk reaches this object.
    const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        // Hooks may add or remove components and children: walk copies.
        std::vector<Component*> comps;
        for (auto& c : components_) comps.push_back(c.get());
        for (Component* c : comps) {
            if (now)
                engine_->componentActivated(c);
            else
                engine_->componentDeactivated(c);
        }
    }
    std::vector<Transform*> kids = transform_.children();
    for (Transform* k : kids) k->gameObject().refreshActiveInHierarchy();
}

void GameObject::attach(std::unique_ptr<Component> c, bool hasUpdate, bool hasFixed, bool hasLate) {
    Component* raw = c.get();
    // These fields must be set before registerComponent, which sorts the component into the
    // per-frame lists by them.
    raw->gameObject_ = this;
    raw->engine_ = engine_;
    raw->hasUpdate_ = hasUpdate;
    raw->hasFixedUpdate_ = hasFixed;
    raw->hasLateUpdate_ = hasLate;
    components_.push_back(std::move(c));
    engine_->registerComponent(raw);
    if (activeInHierarchy_ && !destroyRequested_) engine_->componentActivated(raw);
}

bool GameObject::sendMessage(const std::string& message, const std::any& arg) {
    std::vector<Component*> comps;
    for (auto& c : components_) comps.push_back(c.get());
    bool received = false;
    // receiveMessage stands left of the ||, so later components still get the message once one has
    // taken it.
    for (Component* c : comps)
        if (!c->destroyed()) received = c->receiveMessage(message, arg) || received;
    return received;
}

void GameObject::broadcastMessage(const std::string& message, const std::any& arg) {
    sendMessage(message, arg);
    std::vector<Transform*> kids = transform_.children();
    for (Transform* k : kids) k->gameObject().broadcastMessage(message, arg);
}

}  // namespace kes
