/*
 * Runs game objects through their life and through each frame. A component enters the lists when
 * attached, gets awake and onEnable from componentActivated, start from runStarts, and per-frame
 * calls from frame while runnable holds. Destroying takes two stages: destroy marks and queues,
 * then processDestroys runs the closing hooks, sets dead_ and has eraseDead free the memory. Until
 * that erase the raw pointers in the lists stay valid, so the loops test flags before they call.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/Log.h"

namespace kes {

namespace {
Engine* g_current = nullptr;
}

namespace detail {
std::int64_t currentFrame() {
    return g_current ? g_current->time().frameCount : 0;
}
std::int64_t currentFixedStep() {
    return g_current ? g_current->time().fixedStepCount : 0;
}
}  // namespace detail

Engine::Engine() : scenes_(*this), previous_(g_current) {
    g_current = this;
}

// The closing hooks run while objects and systems are all still there. Objects are then freed
// before systems, so a component's destructor can still reach a system.
Engine::~Engine() {
    shutdown();
    objects_.clear();
    systems_.clear();
    if (g_current == this) g_current = previous_;
}

Engine& Engine::current() {
    assert(g_current && "no engine");
    return *g_current;
}

bool Engine::hasCurrent() {
    return g_current != nullptr;
}

// ---------------------------------------------------------------- objects

GameObject* Engine::createObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* o = owned.get();
    // A child joins its parent's scene, so one made under a kept object is kept too; a root joins
    // the active scene.
    o->scene_ = parent ? parent->gameObject().scene_ : scenes_.activeSceneHandle();
    objects_.push_back(std::move(owned));
    if (parent) {
        o->transform_.parent_ = parent;  // a new transform is stale already
        parent->children_.push_back(&o->transform_);
        o->activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
        // A child of an object already going (even from its own onDestroy) goes with it.
        if (parent->gameObject().destroyRequested_) {
            o->destroyRequested_ = true;
            // Queued on its own because destroyNow may have collected the parent's subtree
            // already; if it has not, the child dies with the parent and processDestroys skips
            // this entry by its dead_ flag.
            objectsToDestroy_.push_back(o);
        }
    }
    return o;
}

GameObject* Engine::instantiate(const Prefab& prefab, const glm::vec3& position,
                                const glm::quat& rotation, Transform* parent) {
    GameObject* root = nullptr;
    // The scope holds back awake and onEnable until parent and position are set; inside an outer
    // scope they wait for that one to end.
    buildScope([&] {
        root = prefab(*this);
        if (!root) return;
        if (parent) root->transform().setParent(parent, false);
        root->transform().setPositionAndRotation(position, rotation);
    });
    return root;
}

void Engine::destroy(GameObject* object, double delay) {
    if (!object || object->destroyRequested_) return;
    // A delayed object is not marked yet, so it keeps running until countDelayedDestroys calls
    // back with no delay. Of several requests for one object, the first to fall due takes effect.
    if (delay > 0.0) {
        delayedDestroys_.push_back({object, delay});
        return;
    }
    std::vector<GameObject*> subtree;
    collectSubtree(object, subtree);
    // The whole subtree is marked at once, which stops its per-frame calls, but only the top is
    // queued, as destroyNow collects the descendants again.
    for (GameObject* o : subtree) o->destroyRequested_ = true;
    objectsToDestroy_.push_back(object);
}

void Engine::destroy(Component* component) {
    if (!component || component->destroyRequested_) return;
    component->destroyRequested_ = true;
    componentsToDestroy_.push_back(component);
}

void Engine::dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    std::vector<GameObject*> subtree;
    // Climbs to the root first, since destroyAllInScenes looks at the scene of roots only; moving
    // a child alone would not keep it.
    collectSubtree(&object->transform().root()->gameObject(), subtree);
    for (GameObject* o : subtree) o->scene_ = SceneManager::kKeptHandle;
}

void Engine::collectSubtree(GameObject* object, std::vector<GameObject*>& out) {
    out.push_back(object);
    for (Transform* c : object->transform_.children()) collectSubtree(&c->gameObject(), out);
}

GameObject* Engine::findWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyRequested_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::findGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyRequested_ && o->tag_ == tag)
            out.push_back(o.get());
    return out;
}

GameObject* Engine::find(const std::string& nameOrPath) const {
    const auto slash = nameOrPath.find('/');
    if (slash == std::string::npos) {
        for (auto& o : objects_)
            if (o->activeInHierarchy_ && !o->destroyRequested_ && o->name_ == nameOrPath)
                return o.get();
        return nullptr;
    }
    // "Canvas/Panel/Button" splits into "Canvas" and "Panel/Button", the rest being looked up
    // below each root of that name until one gives an active object.
    const std::string head = nameOrPath.substr(0, slash);
    for (auto& o : objects_) {
        if (o->transform_.parent() || o->destroyRequested_ || o->name_ != head) continue;
        Transform* t = o->transform_.find(nameOrPath.substr(slash + 1));
        if (t && t->gameObject().activeInHierarchy_) return &t->gameObject();
    }
    return nullptr;
}

// ---------------------------------------------------------------- lifecycle

void Engine::registerComponent(Component* c) {
    all_.push_back(c);
    if (c->hasUpdate_) updaters_.push_back(c);
    if (c->hasFixedUpdate_) fixedUpdaters_.push_back(c);
    if (c->hasLateUpdate_) lateUpdaters_.push_back(c);
    pendingStart_.push_back(c);
}

void Engine::componentActivated(Component* c) {
    if (c->destroyRequested_ || c->gameObject_->destroyRequested_) return;
    if (buildDepth_ > 0) {
        if (!c->queued_) {
            c->queued_ = true;
            awakeQueue_.push_back(c);
        }
        return;
    }
    if (!c->awoken_) {
        c->awoken_ = true;
        c->awake();
    }
    // awake may have disabled, deactivated or destroyed the component, so the conditions are
    // tested after it. enabledCalled_ pairs the hooks: no second onEnable comes before an
    // onDisable.
    if (c->enabled_ && !c->enabledCalled_ && c->gameObject_->activeInHierarchy_ &&
        !c->destroyRequested_) {
        c->enabledCalled_ = true;
        c->onEnable();
    }
}

void Engine::componentDeactivated(Component* c) {
    c->stopSequences();
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->onDisable();
    }
}

void Engine::flushAwakeQueue() {
    // Awake and onEnable in creation order; hooks may queue nothing more since the
    // scope has ended, so new components are handled at once.
    std::vector<Component*> queue;
    queue.swap(awakeQueue_);
    for (Component* c : queue) {
        // Cleared first so that a later scope can queue the component again. One on an inactive
        // object is passed over here and awoken when the object is switched on.
        c->queued_ = false;
        if (c->dead_) continue;
        if (c->gameObject_->activeInHierarchy_) componentActivated(c);
    }
}

void Engine::runStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Component*> pending;
    pending.swap(pendingStart_);
    std::vector<Component*> keep;
    for (Component* c : pending) {
        if (c->dead_ || c->destroyRequested_ || c->started_) continue;
        // A disabled or inactive component stays pending and gets start on the first pass after it
        // is switched on.
        if (!c->awoken_ || !c->isActiveAndEnabled() || c->gameObject_->destroyRequested_) {
            keep.push_back(c);
            continue;
        }
        c->started_ = true;
        c->start();
    }
    // Components added during these start() calls wait for the next pass.
    keep.insert(keep.end(), pendingStart_.begin(), pendingStart_.end());
    pendingStart_.swap(keep);
}

namespace {
// Asked just before each call, so a component that an earlier one disabled or destroyed in the
// same loop is skipped. Requiring started also holds back components appended during the loop
// until runStarts has seen them.
inline bool runnable(const Component* c) {
    return c->started() && c->enabled() && c->gameObject().activeInHierarchy() && !c->destroyed() &&
           !c->gameObject().destroyed();
}
}  // namespace

void Engine::frame(double realDt) {
    TimeState& t = time_;
    ++t.frameCount;
    // With maximumDeltaTime at 0.1 and timeScale at 0.5, a stall of 2 s moves time by 0.05 and
    // unscaledTime by 0.1, but realtimeSinceStartup by the full 2.
    const double capped = std::clamp(realDt, 0.0, t.maximumDeltaTime);
    t.unscaledDeltaTime = capped;
    t.deltaTime = capped * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += capped;
    t.realDeltaTime = std::max(0.0, realDt);
    t.realtimeSinceStartup += t.realDeltaTime;

    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].second->beginFrame(realDt);
    runStarts();

    fixedAccumulator_ += t.deltaTime;
    int steps = 0;
    // With a fixed step of 0.02, a deltaTime of 0.05 on an empty accumulator gives two steps,
    // limit permitting, and leaves 0.01 for the next frame. The 1e-9 lets a sum that rounding left
    // just short of a step still count.
    while (fixedAccumulator_ + 1e-9 >= t.fixedDeltaTime && steps < t.maxFixedStepsPerFrame) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        ++steps;
        ++t.fixedStepCount;
        t.inFixedStep = true;
        t.fixedTime += t.fixedDeltaTime;
        for (std::size_t i = 0; i < fixedUpdaters_.size(); ++i)
            if (runnable(fixedUpdaters_[i])) fixedUpdaters_[i]->fixedUpdate();
        // By index: a system may be added while the loop runs (physics on first use).
        for (std::size_t i = 0; i < systems_.size(); ++i)
            systems_[i].second->physicsStep(static_cast<float>(t.fixedDeltaTime));
        runFixedStepSequences();
        t.inFixedStep = false;
    }
    // Too far behind: drop the backlog rather than spiral.
    if (steps == t.maxFixedStepsPerFrame && fixedAccumulator_ >= t.fixedDeltaTime)
        fixedAccumulator_ = 0.0;

    // Components added or enabled during the fixed steps get start before their first update.
    runStarts();
    for (std::size_t i = 0; i < updaters_.size(); ++i)
        if (runnable(updaters_[i])) updaters_[i]->update();
    runSequencesAndInvokes();
    for (std::size_t i = 0; i < lateUpdaters_.size(); ++i)
        if (runnable(lateUpdaters_[i])) lateUpdaters_[i]->lateUpdate();

    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].second->endOfFrame();
    countDelayedDestroys();
    processDestroys();
    scenes_.endOfFrame();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].second->render();
}

void Engine::noteSequenceOwner(Component* c) {
    // The flag replaces a search of the list; runSequencesAndInvokes clears it when the owner has
    // no sequences left, so the owner can enter again.
    if (c->inSequenceOwners_) return;
    c->inSequenceOwners_ = true;
    sequenceOwners_.push_back(c);
}

void Engine::noteInvokeOwner(Component* c) {
    if (c->inInvokeOwners_) return;
    c->inInvokeOwners_ = true;
    invokeOwners_.push_back(c);
}

SequenceSet::Clock Engine::sequenceClock() const {
    return {time_.deltaTime, time_.realDeltaTime, time_.frameCount, time_.fixedStepCount};
}

void Engine::runFixedStepSequences() {
    const SequenceSet::Clock clock = sequenceClock();
    for (std::size_t i = 0; i < sequenceOwners_.size(); ++i) {
        Component* c = sequenceOwners_[i];
        if (c->dead_ || c->going()) continue;
        c->sequences_.step(clock, SequenceSet::Phase::FixedStep, [c] { return c->going(); });
    }
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i].second->sequences_.step(clock, SequenceSet::Phase::FixedStep, nullptr);
}

void Engine::runSequencesAndInvokes() {
    const SequenceSet::Clock clock = sequenceClock();
    // Nothing of an object marked for destroy runs again, whoever asked and when.
    for (std::size_t i = 0; i < sequenceOwners_.size(); ++i) {
        Component* c = sequenceOwners_[i];
        if (c->dead_ || c->going()) continue;
        c->sequences_.step(clock, SequenceSet::Phase::Frame, [c] { return c->going(); });
    }
    std::erase_if(sequenceOwners_, [](Component* c) {
        // One test serves two cases: a dead owner returns true and is dropped, a live one with
        // sequences returns false and stays. A live owner with none left falls through and is
        // dropped with its flag cleared.
        if (c->dead_ || !c->sequences_.empty()) return c->dead_;
        c->inSequenceOwners_ = false;
        return true;
    });
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i].second->sequences_.step(clock, SequenceSet::Phase::Frame, nullptr);
    for (std::size_t i = 0; i < invokeOwners_.size(); ++i) {
        Component* c = invokeOwners_[i];
        if (c->dead_ || c->going()) continue;
        c->stepInvokes(time_.deltaTime, clock.frame);
    }
    std::erase_if(invokeOwners_, [](Component* c) {
        if (c->dead_ || !c->invokes_.empty()) return c->dead_;
        c->inInvokeOwners_ = false;
        return true;
    });
}

// Once a frame: a load frame runs the destroy pass twice, and the second must not
// count the frame's time again.
void Engine::countDelayedDestroys() {
    for (auto& d : delayedDestroys_) {
        // A delay of 0.05 at 0.02 a frame leaves 0.03, 0.01, then -0.01, so it fires on the third
        // count; at time scale 0 it stands still. Calling destroy without a delay adds nothing to
        // this list, so the loop stays valid.
        d.remaining -= time_.deltaTime;
        if (d.remaining <= 1e-6 && d.object) destroy(d.object.get());
    }
    std::erase_if(delayedDestroys_,
                  [](const DelayedDestroy& d) { return !d.object || d.remaining <= 1e-6; });
}

void Engine::processDestroys() {
    // Hooks can request further destroys, so each round swaps the queues out and the loop runs
    // until both are empty. Erasing waits until after the loop, because later rounds can still
    // touch objects that died in earlier ones.
    while (!objectsToDestroy_.empty() || !componentsToDestroy_.empty()) {
        std::vector<Component*> comps;
        comps.swap(componentsToDestroy_);
        for (Component* c : comps) {
            if (c->dead_ || c->gameObject_->destroyRequested_) continue;  // goes with its object
            c->stopSequences();
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->onDisable();
            }
            if (c->awoken_) c->onDestroy();
            c->dead_ = true;
            deadPending_ = true;
        }
        std::vector<GameObject*> objs;
        objs.swap(objectsToDestroy_);
        for (GameObject* o : objs)
            if (!o->dead_) destroyNow(o);
    }
    if (deadPending_) eraseDead();
}

void Engine::destroyNow(GameObject* object) {
    std::vector<GameObject*> subtree;
    collectSubtree(object, subtree);
    // The onDisable calls of the whole subtree come before the first onDestroy. Marking again
    // covers children attached since destroy marked the tree.
    for (GameObject* o : subtree) {
        o->destroyRequested_ = true;
        for (auto& c : o->components_) {
            c->stopSequences();
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->onDisable();
            }
        }
    }
    for (GameObject* o : subtree)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            // Taken by index, since onDestroy may add a component here; the mark keeps it from
            // being awoken, so it just dies with the rest.
            Component* c = o->components_[i].get();
            if (c->awoken_ && !c->dead_) c->onDestroy();
            c->dead_ = true;
        }
    // Only the top needs unlinking, as links below it vanish with the subtree; left in place, the
    // parent would keep a pointer to a freed transform.
    if (Transform* p = object->transform_.parent()) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &object->transform_), sib.end());
        object->transform_.parent_ = nullptr;
        object->transform_.touch();
    }
    for (GameObject* o : subtree) o->dead_ = true;
    deadPending_ = true;
}

void Engine::eraseDead() {
    deadPending_ = false;
    auto dead = [](Component* c) { return c->dead_; };
    // Raw pointers go first: the test reads dead_ through them, which must happen before the
    // components are freed below.
    for (auto* list : {&updaters_, &fixedUpdaters_, &lateUpdaters_, &all_, &pendingStart_,
                       &sequenceOwners_, &invokeOwners_, &awakeQueue_})
        std::erase_if(*list, dead);
    for (auto& o : objects_)
        if (!o->dead_)
            std::erase_if(o->components_,
                          [](const std::unique_ptr<Component>& c) { return c->dead_; });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->dead_; });
}

void Engine::destroyAllInScenes(bool includeKept) {
    // What the closing objects' onDestroy creates belongs to the closing scenes and goes
    // with them; a round limit stops objects that keep making new ones.
    constexpr int kMaxRounds = 16;
    for (int round = 0; round < kMaxRounds; ++round) {
        std::vector<GameObject*> roots;
        for (auto& o : objects_)
            if (!o->transform_.parent() && !o->dead_ &&
                (includeKept || o->scene_ != SceneManager::kKeptHandle))
                roots.push_back(o.get());
        if (roots.empty()) return;
        for (GameObject* o : roots) destroy(o);
        processDestroys();
    }
    Log::error("objects kept being created in onDestroy while the scenes closed");
}

void Engine::shutdown() {
    if (shutDown_) return;
    // Set first, so a hook that calls shutdown, or the destructor after an explicit call, does not
    // repeat it.
    shutDown_ = true;
    // A copy, because onApplicationQuit may add components to all_. Disabled components are called
    // too, as long as their object is active.
    std::vector<Component*> comps = all_;
    for (Component* c : comps)
        if (!c->dead_ && c->awoken_ && c->gameObject_->activeInHierarchy_) c->onApplicationQuit();
    for (auto& [type, s] : systems_) s->applicationQuit();
    destroyAllInScenes(true);
}

}  // namespace kes
