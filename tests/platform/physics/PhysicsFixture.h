#pragma once
// A headless engine with a physics world, and a component that writes down contacts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace kes::test {

class ContactLog : public Component {
public:
    std::vector<std::string> lines;
    std::vector<glm::vec3> normals;
    void onTriggerEnter(Collider& other) override { note("trigger+", other.gameObject()); }
    void onTriggerExit(Collider& other) override { note("trigger-", other.gameObject()); }
    void onCollisionEnter(const Collision& c) override {
        note("collision+", *c.gameObject);
        if (!c.contacts.empty()) normals.push_back(c.contacts[0].normal);
    }
    void onCollisionExit(const Collision& c) override { note("collision-", *c.gameObject); }
    int count(const std::string& line) const {
        int n = 0;
        for (auto& l : lines) n += l == line;
        return n;
    }

private:
    void note(const char* what, const GameObject& other) {
        lines.push_back(std::string(what) + other.name() + "/" + other.tag());
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    Engine engine;
    HeadlessBackend backend{engine};
    PhysicsWorld& world = PhysicsWorld::of(engine);

    GameObject* make(const std::string& name, glm::vec3 at) {
        GameObject* o = engine.createObject(name);
        o->transform().setPosition(at);
        return o;
    }
    // One fixed step per frame: the headless frame is 1/60 s and the step 0.02 s, so run
    // by steps where exact step counts matter.
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.physicsStep(0.02f);
    }
};

}  // namespace kes::test
